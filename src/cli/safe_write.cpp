#include "cli/safe_write.h"
#include "cli/texts.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <set>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zavro::cli {

namespace {

std::string ReportLine(const std::string& path, const std::string& reason) {
    return "zavro6ip-cli: " + path + ": " + reason;
}

void Report(const std::string& path, const std::string& reason) {
    std::cerr << ReportLine(path, reason) << "\n";
}

bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Flushes a folder's entries to the medium, so that a rename in it is there.
bool SyncFolder(const std::string& folder) {
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    int result = ::fsync(fd);
    // A file system that keeps no folder data of its own has nothing to flush.
    if (result != 0 && (errno == EINVAL || errno == ENOTSUP)) result = 0;
    ::close(fd);
    return result == 0;
}

// Runs work(0) .. work(count - 1) on a few threads.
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

std::string FolderOf(const std::string& target) {
    return std::filesystem::path(target).parent_path().string();
}

} // namespace

SafeWriteBatch::~SafeWriteBatch() {
    for (Entry& e : staged_) {
        if (e.fd >= 0) ::close(e.fd);
        ::unlink(e.temp.c_str());
    }
}

bool SafeWriteBatch::Stage(const std::string& path, const std::string& bytes) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path target(path);
    if (fs::is_symlink(target, ec)) {
        const fs::path resolved = fs::canonical(target, ec);
        if (!ec) target = resolved;
    }
    if (fs::is_directory(target, ec)) {
        Report(path, SystemReason(std::make_error_code(std::errc::is_a_directory).message()));
        return false;
    }
    std::string temp =
        (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        Report(path, Tr(Text::CannotCreateFile) + ": " + SystemReason(std::strerror(errno)));
        return false;
    }
    // A file replaced in place keeps its permissions; a new one gets those
    // of any new file.
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0) {
        ::fchmod(fd, old.st_mode & 07777);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    if (!WriteAll(fd, bytes)) {
        Report(path, Tr(Text::WriteFailed) + ": " + SystemReason(std::strerror(errno)));
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    staged_.push_back({path, target.string(), std::move(temp), fd});
    return true;
}

SafeWriteBatch::Result SafeWriteBatch::CommitQuietly() {
    const std::size_t n = staged_.size();
    // vector<bool> packs its values, so the workers write to plain chars.
    std::vector<char> flushed(n, 0);
    std::vector<char> renamed(n, 0);
    std::vector<std::string> problems(n);
    // Each flush and each rename mostly waits for the medium (a rename
    // frees the replaced file's blocks), so several run at once; the
    // renames come after every flush, since a rename between two flushes
    // makes the next flush commit the journal again.
    ParallelFor(n, [&](std::size_t i) {
        Entry& e = staged_[i];
        const bool synced = ::fsync(e.fd) == 0;
        const int syncErrno = errno;
        const bool closed = ::close(e.fd) == 0;
        const int closeErrno = errno;
        e.fd = -1;
        if (synced && closed)
            flushed[i] = 1;
        else
            problems[i] = Tr(Text::WriteFailed) + ": " +
                          SystemReason(std::strerror(synced ? closeErrno : syncErrno));
    });
    ParallelFor(n, [&](std::size_t i) {
        Entry& e = staged_[i];
        if (!flushed[i]) return;
        if (::rename(e.temp.c_str(), e.target.c_str()) != 0) {
            problems[i] = SystemReason(std::strerror(errno));
            return;
        }
        e.temp.clear();
        renamed[i] = 1;
    });
    Result result;
    std::vector<bool>& done = result.written;
    done.assign(n, false);
    for (std::size_t i = 0; i < n; ++i) {
        done[i] = renamed[i] != 0;
        if (!problems[i].empty())
            result.reports.push_back(ReportLine(staged_[i].path, problems[i]));
    }
    std::set<std::string> folders;
    for (std::size_t i = 0; i < staged_.size(); ++i)
        if (done[i]) folders.insert(FolderOf(staged_[i].target));
    for (const std::string& folder : folders) {
        if (SyncFolder(folder)) continue;
        for (std::size_t i = 0; i < staged_.size(); ++i) {
            if (done[i] && FolderOf(staged_[i].target) == folder) {
                result.reports.push_back(ReportLine(staged_[i].path, Tr(Text::FolderNotFlushed)));
                done[i] = false;
            }
        }
    }
    for (Entry& e : staged_)
        if (!e.temp.empty()) ::unlink(e.temp.c_str());
    staged_.clear();
    return result;
}

std::vector<bool> SafeWriteBatch::Commit() {
    Result result = CommitQuietly();
    for (const std::string& line : result.reports)
        std::cerr << line << "\n";
    return std::move(result.written);
}

} // namespace zavro::cli
