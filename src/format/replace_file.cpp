#include "format/replace_file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

#include <fcntl.h>
#include <pthread.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

// The fault build compiles libfiu's failure points into every call below
// that touches the medium; scripts/faults enables them at random.
#ifdef ZAVRO_FAULTS
#include <fiu.h> // FIU_ENABLE is set by the fault build
#define ZAVRO_FAULT(name) (fiu_fail(name) != 0)
#else
#define ZAVRO_FAULT(name) false
#endif

namespace zavro {

namespace {

// ---- The temporary files the signal handler removes
//
// A fixed table, so that the handler reads it without locks or allocation:
// a slot is free (0), being filled (1), holds a temporary file (2), or is
// taken by the handler (3).
constexpr int kSlots = 1024;
struct Slot {
    std::atomic<int> state{0};
    char path[PATH_MAX];
};
Slot g_slots[kSlots];
std::atomic<int> g_nextSlot{0};

int TrackTemp(const std::string& temp) {
    if (temp.size() >= PATH_MAX) return -1;
    const int start = g_nextSlot.fetch_add(1, std::memory_order_relaxed);
    for (int k = 0; k < kSlots; ++k) {
        Slot& s = g_slots[(start + k) % kSlots];
        int expected = 0;
        if (!s.state.compare_exchange_strong(expected, 1)) continue;
        std::memcpy(s.path, temp.c_str(), temp.size() + 1);
        s.state.store(2, std::memory_order_release);
        return static_cast<int>(&s - g_slots);
    }
    return -1;
}

void UntrackTemp(int slot) {
    if (slot < 0) return;
    int expected = 2;
    // A slot the handler took stays taken: the process is ending.
    g_slots[slot].state.compare_exchange_strong(expected, 0);
}

void RemoveTrackedTemps() {
    for (Slot& s : g_slots) {
        int expected = 2;
        if (s.state.compare_exchange_strong(expected, 3)) ::unlink(s.path);
    }
}

// ---- The signal handler

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction g_previous[NSIG];
std::atomic<InterruptHook> g_hook{nullptr};
std::atomic<int> g_signalsSeen{0};
std::once_flag g_installed;

void OnSignal(int signal) {
    const int savedErrno = errno;
    const InterruptHook hook = g_hook.load();
    const bool first = g_signalsSeen.fetch_add(1) == 0;
    if (first && hook != nullptr && hook(signal)) {
        errno = savedErrno;
        return;
    }
    RemoveTrackedTemps();
    ::sigaction(signal, &g_previous[signal], nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(signal);
    errno = savedErrno;
}

void Install() {
    for (const int signal : kSignals) {
        struct sigaction old {};
        if (::sigaction(signal, nullptr, &old) != 0) continue;
        // A signal the process was told to ignore stays ignored.
        if (!(old.sa_flags & SA_SIGINFO) && old.sa_handler == SIG_IGN) continue;
        g_previous[signal] = old;
        struct sigaction action {};
        action.sa_handler = OnSignal;
        sigemptyset(&action.sa_mask);
        for (const int other : kSignals)
            sigaddset(&action.sa_mask, other);
        action.sa_flags = SA_RESTART;
        ::sigaction(signal, &action, nullptr);
    }
}

// ---- The calls that touch the medium, each with its failure point

int OpenTemp(const char* path, mode_t mode) {
    if (ZAVRO_FAULT("zavro/open")) {
        errno = EIO;
        return -1;
    }
    return ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
}

bool WriteAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        if (ZAVRO_FAULT("zavro/write")) {
            errno = ENOSPC;
            return false;
        }
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

int Fsync(int fd) {
    if (ZAVRO_FAULT("zavro/fsync")) {
        errno = EIO;
        return -1;
    }
    return ::fsync(fd);
}

int Close(int fd) {
    const int result = ::close(fd);
    if (ZAVRO_FAULT("zavro/close")) {
        errno = EIO;
        return -1;
    }
    return result;
}

int Rename(const char* from, const char* to) {
    if (ZAVRO_FAULT("zavro/rename")) {
        errno = EIO;
        return -1;
    }
    return ::rename(from, to);
}

// ---- Targets

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a path names, its symbolic links followed (also a link to a file
// that does not exist yet, which is then created).
std::string FollowLinks(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        std::string link(PATH_MAX, '\0');
        const ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
        if (n <= 0) return path;
        link.resize(static_cast<std::size_t>(n));
        if (link.front() == '/' || path.find('/') == std::string::npos)
            path = link;
        else
            path = path.substr(0, path.rfind('/') + 1) + link;
    }
    return path;
}

std::string RandomSuffix() {
    static constexpr char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char random[6] = {};
    static std::atomic<unsigned> counter{0};
    if (::getrandom(random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random)) {
        unsigned v = counter.fetch_add(1) * 2654435761u ^ static_cast<unsigned>(::getpid());
        for (unsigned char& c : random) {
            c = static_cast<unsigned char>(v);
            v = v * 1103515245u + 12345u;
        }
    }
    std::string suffix;
    for (const unsigned char c : random)
        suffix += kLetters[c % (sizeof kLetters - 1)];
    return suffix;
}

struct Prepared {
    ReplaceResult result;
    std::string temp;
    int fd = -1;
    int slot = -1;
};

ReplaceResult Failure(ReplaceStatus status, int error, const std::string& target) {
    return ReplaceResult{status, error, target};
}

// Removes a temporary file that will not replace its target.
void Discard(int& fd, const std::string& temp, int& slot) {
    if (fd >= 0) ::close(fd);
    fd = -1;
    if (!temp.empty()) ::unlink(temp.c_str());
    UntrackTemp(slot);
    slot = -1;
}

// Checks the target and writes the bytes to a temporary file beside it.
Prepared Prepare(const std::string& path, std::string_view bytes, mode_t newFileMode) {
    InstallInterruptHandler();
    Prepared p;
    const std::string target = FollowLinks(path);
    p.result.target = target;
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) {
        p.result = Failure(ReplaceStatus::CannotCreate, errno, target);
        return p;
    }
    if (exists && !S_ISREG(st.st_mode)) {
        p.result = Failure(ReplaceStatus::NotRegular, S_ISDIR(st.st_mode) ? EISDIR : EINVAL, target);
        return p;
    }
    if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
        p.result = Failure(ReplaceStatus::NotWritable, errno, target);
        return p;
    }
    // The temporary file's name stays within a name's length.
    const std::string folder = FolderOf(target);
    const std::string name = NameOf(target).substr(0, 200);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string temp = folder + "/." + name + "." + RandomSuffix();
        p.slot = TrackTemp(temp);
        if (p.slot < 0) {
            p.result = Failure(ReplaceStatus::CannotCreate,
                               temp.size() >= PATH_MAX ? ENAMETOOLONG : EMFILE, target);
            return p;
        }
        // A new file gets the mode of any new file; a replaced one its own,
        // set below once the owner is.
        p.fd = OpenTemp(temp.c_str(), exists ? 0600 : newFileMode);
        if (p.fd >= 0) {
            p.temp = std::move(temp);
            break;
        }
        const int error = errno;
        UntrackTemp(p.slot);
        p.slot = -1;
        if (error != EEXIST) {
            p.result = Failure(ReplaceStatus::CannotCreate, error, target);
            return p;
        }
    }
    if (p.fd < 0) {
        p.result = Failure(ReplaceStatus::CannotCreate, EEXIST, target);
        return p;
    }
    if (exists) {
        struct stat mine {};
        if (::fstat(p.fd, &mine) == 0 && (mine.st_uid != st.st_uid || mine.st_gid != st.st_gid)) {
            // The owner where the process may set it (root), else the group
            // where the user belongs to it; otherwise the file becomes the
            // user's, as any file the user writes anew.
            if (::fchown(p.fd, st.st_uid, st.st_gid) != 0)
                (void)!::fchown(p.fd, static_cast<uid_t>(-1), st.st_gid);
        }
        if (::fchmod(p.fd, st.st_mode & 07777) != 0) {
            p.result = Failure(ReplaceStatus::CannotWrite, errno, target);
            Discard(p.fd, p.temp, p.slot);
            return p;
        }
    }
    if (!WriteAll(p.fd, bytes)) {
        p.result = Failure(ReplaceStatus::CannotWrite, errno, target);
        Discard(p.fd, p.temp, p.slot);
        return p;
    }
    return p;
}

// Runs work(0) .. work(count - 1) on a few threads: each flush and each
// rename mostly waits for the medium, so several run at once.
void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& work) {
    constexpr std::size_t kThreads = 32;
    std::atomic<std::size_t> next{0};
    auto run = [&] {
        for (std::size_t i = next++; i < count; i = next++)
            work(i);
    };
    std::vector<std::thread> threads;
    for (std::size_t t = 1; t < std::min(kThreads, count); ++t)
        threads.emplace_back(run);
    run();
    for (std::thread& t : threads)
        t.join();
}

} // namespace

void InstallInterruptHandler() { std::call_once(g_installed, Install); }

InterruptHook SetInterruptHook(InterruptHook hook) {
    InstallInterruptHandler();
    g_signalsSeen.store(0);
    return g_hook.exchange(hook);
}

bool FlushFolder(const std::string& folder, int& error) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return false;
    }
    int result = ZAVRO_FAULT("zavro/fsyncdir") ? (errno = EIO, -1) : ::fsync(fd);
    // A file system that keeps no folder data of its own has nothing to flush.
    if (result != 0 && (errno == EINVAL || errno == ENOTSUP)) result = 0;
    error = result == 0 ? 0 : errno;
    ::close(fd);
    return result == 0;
}

bool MakeFolder(const std::string& path, unsigned mode, int& error) {
    error = 0;
    const int made = ZAVRO_FAULT("zavro/mkdir") ? (errno = EIO, -1)
                                                : ::mkdir(path.c_str(), static_cast<mode_t>(mode));
    if (made != 0) {
        error = errno;
        struct stat st {};
        if (error == EEXIST && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            error = 0;
            return true;
        }
        return false;
    }
    return FlushFolder(FolderOf(path), error);
}

bool CreateExclusively(const std::string& path, int& error) {
    const int fd = OpenTemp(path.c_str(), 0600);
    if (fd < 0) {
        error = errno;
        return false;
    }
    ::close(fd);
    error = 0;
    return true;
}

ReplaceResult ReplaceFile(const std::string& path, std::string_view bytes) {
    return ReplaceFile(path, bytes, 0666);
}

ReplaceResult ReplaceFile(const std::string& path, std::string_view bytes, unsigned newFileMode) {
    ReplaceBatch batch;
    const ReplaceResult staged = batch.Stage(path, bytes, newFileMode);
    if (!staged.Ok()) return staged;
    return batch.Commit().front();
}

ReplaceBatch::~ReplaceBatch() { Abandon(); }

void ReplaceBatch::Abandon() {
    for (Entry& e : staged_)
        Discard(e.fd, e.temp, e.slot);
    staged_.clear();
}

ReplaceResult ReplaceBatch::Stage(const std::string& path, std::string_view bytes) {
    return Stage(path, bytes, 0666);
}

ReplaceResult ReplaceBatch::Stage(const std::string& path, std::string_view bytes, unsigned newFileMode) {
    Prepared p = Prepare(path, bytes, static_cast<mode_t>(newFileMode & 07777));
    if (p.fd >= 0) staged_.push_back({p.result.target, std::move(p.temp), p.fd, p.slot});
    return p.result;
}

std::vector<ReplaceResult> ReplaceBatch::Commit() {
    const std::size_t n = staged_.size();
    std::vector<ReplaceResult> results(n);
    for (std::size_t i = 0; i < n; ++i)
        results[i].target = staged_[i].target;
    // The renames come after every flush: a rename between two flushes
    // makes the next flush commit the file system's journal again.
    ParallelFor(n, [&](std::size_t i) {
        Entry& e = staged_[i];
        const bool synced = Fsync(e.fd) == 0;
        const int syncErrno = errno;
        const bool closed = Close(e.fd) == 0;
        const int closeErrno = errno;
        e.fd = -1;
        if (!synced || !closed) {
            results[i].status = ReplaceStatus::CannotWrite;
            results[i].error = synced ? closeErrno : syncErrno;
            ::unlink(e.temp.c_str());
            UntrackTemp(e.slot);
            e.slot = -1;
            e.temp.clear();
        }
    });
    ParallelFor(n, [&](std::size_t i) {
        Entry& e = staged_[i];
        if (e.temp.empty()) return;
        if (Rename(e.temp.c_str(), e.target.c_str()) != 0) {
            results[i].status = ReplaceStatus::CannotRename;
            results[i].error = errno;
            ::unlink(e.temp.c_str());
        }
        UntrackTemp(e.slot);
        e.slot = -1;
        e.temp.clear();
    });
    std::set<std::string> folders;
    for (std::size_t i = 0; i < n; ++i)
        if (results[i].Ok()) folders.insert(FolderOf(staged_[i].target));
    for (const std::string& folder : folders) {
        int error = 0;
        if (FlushFolder(folder, error)) continue;
        for (std::size_t i = 0; i < n; ++i) {
            if (results[i].Ok() && FolderOf(staged_[i].target) == folder) {
                results[i].status = ReplaceStatus::FolderNotFlushed;
                results[i].error = error;
            }
        }
    }
    staged_.clear();
    return results;
}

} // namespace zavro
