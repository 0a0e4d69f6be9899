// Work done as an ordinary user: CI runs as root, for whom every file may be
// written, so the tests of refusals drop to the user "nobody" in a child
// process of their own. When the tests already run as an ordinary user the
// work runs as that user.
#pragma once

#include <functional>
#include <string>
#include <sys/types.h>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zavro::testing_support {

inline constexpr uid_t kOrdinaryUid = 65534; // nobody
inline constexpr gid_t kOrdinaryGid = 65534; // nogroup

// The owner of files an ordinary user's work must reach: nobody as root,
// the user otherwise.
inline uid_t OrdinaryUid() { return ::geteuid() == 0 ? kOrdinaryUid : ::geteuid(); }
inline gid_t OrdinaryGid() { return ::geteuid() == 0 ? kOrdinaryGid : ::getegid(); }

// Runs work in a child process as an ordinary user; its result (0..255), or
// -1 when the child could not drop its privileges or did not end normally.
inline int RunAsOrdinaryUser(const std::function<int()>& work) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kOrdinaryGid) != 0 || ::setuid(kOrdinaryUid) != 0))
            ::_exit(255);
        ::_exit(work() & 0xff);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status) == 255 ? -1 : WEXITSTATUS(status);
}

// A shell prefix that runs a command as an ordinary user ("" when the tests
// already run as one).
inline std::string AsOrdinaryUserPrefix() {
    return ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
}

} // namespace zavro::testing_support
