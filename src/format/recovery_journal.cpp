#include "format/recovery_journal.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "format/file_list.h"
#include "format/history.h"
#include "format/replace_file.h"
#include "format/text_buffer.h"

namespace zavro {

namespace {

constexpr std::string_view kMagic = "ZAVRO6IP-RECOVERY 1\n";

// FNV-1a, 64 bits: enough to tell a damaged file from a whole one.
std::uint64_t Checksum(std::string_view bytes) {
    std::uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    return h;
}

void Field(std::string& out, std::string_view name, std::string_view value) {
    out.append(name);
    out.push_back(' ');
    out.append(std::to_string(value.size()));
    out.push_back('\n');
    out.append(value);
    out.push_back('\n');
}

// Reads the field `name` at pos; false when the bytes there are not it.
bool ReadField(std::string_view bytes, std::size_t& pos, std::string_view name, std::string_view& value) {
    if (bytes.substr(pos, name.size()) != name) return false;
    pos += name.size();
    if (pos >= bytes.size() || bytes[pos] != ' ') return false;
    ++pos;
    const std::size_t end = bytes.find('\n', pos);
    if (end == std::string_view::npos) return false;
    std::size_t length = 0;
    const auto [p, ec] = std::from_chars(bytes.data() + pos, bytes.data() + end, length);
    if (ec != std::errc() || p != bytes.data() + end) return false;
    pos = end + 1;
    if (length > bytes.size() - pos || pos + length >= bytes.size() || bytes[pos + length] != '\n') return false;
    value = bytes.substr(pos, length);
    pos += length + 1;
    return true;
}

template <typename T>
bool Number(std::string_view text, T& value) {
    const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && p == text.data() + text.size() && !text.empty();
}

bool FlushFolderOf(const std::string& folder, int& error) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    if (!ok) error = errno;
    ::close(fd);
    return ok;
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// Makes each missing folder of path; the last one (the journals' own) 0700.
bool MakeFolders(const std::string& path, int& error) {
    std::size_t pos = 1;
    for (;;) {
        const std::size_t slash = path.find('/', pos);
        const std::string part = path.substr(0, slash);
        const bool last = slash == std::string::npos;
        if (::mkdir(part.c_str(), last ? 0700 : 0755) != 0 && errno != EEXIST) {
            error = errno;
            return false;
        }
        if (last) break;
        pos = slash + 1;
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        error = errno;
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        error = ENOTDIR;
        return false;
    }
    // A folder made by someone else with wider rights is narrowed.
    if ((st.st_mode & 0077) != 0 && ::chmod(path.c_str(), 0700) != 0) {
        error = errno;
        return false;
    }
    return true;
}

} // namespace

FileStamp StampOf(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return {};
    return {true, static_cast<long long>(st.st_size),
            static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

FileNow CompareFileNow(const JournalState& state) {
    if (state.file.empty()) return FileNow::Defaults;
    const FileStamp now = StampOf(state.file);
    if (!now.exists) return FileNow::Missing;
    return now == state.stamp ? FileNow::Same : FileNow::Changed;
}

std::string JournalFileName(const JournalState& state) {
    if (state.file.empty()) return kDefaultsConfigurationName;
    return state.file.substr(state.file.rfind('/') + 1);
}

std::string JournalTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

std::string SerializeJournal(const JournalState& s) {
    std::string out;
    out.reserve(s.text.size() + s.unchanged.size() + s.file.size() + 256);
    out.append(kMagic);
    Field(out, "sequence", std::to_string(s.sequence));
    Field(out, "time", s.time);
    Field(out, "pid", std::to_string(s.pid));
    Field(out, "kind", std::to_string(s.kind));
    Field(out, "file", s.file);
    Field(out, "file-exists", s.stamp.exists ? "1" : "0");
    Field(out, "file-size", std::to_string(s.stamp.size));
    Field(out, "file-mtime", std::to_string(s.stamp.mtimeNs));
    Field(out, "text", s.text);
    Field(out, "unchanged", s.unchanged);
    char check[17];
    std::snprintf(check, sizeof check, "%016llx", static_cast<unsigned long long>(Checksum(out)));
    Field(out, "check", check);
    return out;
}

std::optional<JournalState> ParseJournal(std::string_view bytes) {
    if (bytes.substr(0, kMagic.size()) != kMagic) return std::nullopt;
    std::size_t pos = kMagic.size();
    JournalState s;
    std::string_view v;
    auto text = [&](const char* name, std::string& out) {
        if (!ReadField(bytes, pos, name, v)) return false;
        out.assign(v);
        return true;
    };
    auto number = [&](const char* name, auto& out) { return ReadField(bytes, pos, name, v) && Number(v, out); };
    std::string exists;
    if (!number("sequence", s.sequence) || !text("time", s.time) || !number("pid", s.pid) ||
        !number("kind", s.kind) || !text("file", s.file) || !text("file-exists", exists) ||
        !number("file-size", s.stamp.size) || !number("file-mtime", s.stamp.mtimeNs) ||
        !text("text", s.text) || !text("unchanged", s.unchanged))
        return std::nullopt;
    if (exists != "0" && exists != "1") return std::nullopt;
    s.stamp.exists = exists == "1";
    const std::size_t checked = pos;
    std::string check;
    if (!text("check", check) || pos != bytes.size()) return std::nullopt;
    char expected[17];
    std::snprintf(expected, sizeof expected, "%016llx",
                  static_cast<unsigned long long>(Checksum(bytes.substr(0, checked))));
    if (check != expected) return std::nullopt;
    return s;
}

std::string RecoveryRoot(const char* stateHome, const char* home) {
    return XdgFolder(stateHome, home, "/.local/state", "Ordavel/ZAVRO6IP/recovery");
}

std::string RecoveryRoot() { return RecoveryRoot(std::getenv("XDG_STATE_HOME"), std::getenv("HOME")); }

bool WriteJournalFile(const std::string& path, std::string_view bytes, int& error) {
    // A new journal is made 0600 from its first byte: it holds codes and keys.
    const ReplaceResult result = ReplaceFile(path, bytes, 0600);
    error = result.error;
    return result.Ok();
}

// ---- Locks

JournalLock& JournalLock::operator=(JournalLock&& other) noexcept {
    if (this != &other) {
        Release();
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
    }
    return *this;
}

JournalLock::~JournalLock() { Release(); }

std::optional<JournalLock> JournalLock::Try(const std::string& lockPath, int& error) {
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error = errno;
        return std::nullopt;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        error = errno;
        ::close(fd);
        return std::nullopt;
    }
    JournalLock lock;
    lock.fd_ = fd;
    lock.path_ = lockPath;
    return lock;
}

void JournalLock::RemoveAndRelease() {
    if (fd_ >= 0) ::unlink(path_.c_str());
    Release();
}

void JournalLock::Release() {
    if (fd_ >= 0) ::close(fd_); // closing lets the lock go
    fd_ = -1;
}

// ---- The folder

namespace {

std::vector<std::string> JournalIds(const std::string& root) {
    std::vector<std::string> ids;
    DIR* dir = ::opendir(root.c_str());
    if (dir == nullptr) return ids;
    const std::string_view suffix = kJournalSuffix;
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view name = e->d_name;
        if (name.empty() || name[0] == '.' || !EndsWith(name, suffix) || name.size() == suffix.size()) continue;
        ids.emplace_back(name.substr(0, name.size() - suffix.size()));
    }
    ::closedir(dir);
    return ids;
}

// Whether the journal file holds anything: an empty one was made for a
// first write that did not complete, and holds no state.
bool HoldsState(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && st.st_size > 0;
}

JournalEntry ReadEntry(const std::string& root, const std::string& id) {
    JournalEntry e;
    e.id = id;
    e.path = JoinPath(root, id + kJournalSuffix);
    e.fileMtimeNs = StampOf(e.path).mtimeNs;
    std::string bytes;
    std::string error;
    if (ReadFileBytes(e.path, bytes, error)) e.state = ParseJournal(bytes);
    return e;
}

void NewestFirst(std::vector<JournalEntry>& entries) {
    std::stable_sort(entries.begin(), entries.end(), [](const JournalEntry& a, const JournalEntry& b) {
        const std::string& ta = a.state ? a.state->time : std::string();
        const std::string& tb = b.state ? b.state->time : std::string();
        if (ta != tb) return ta > tb;
        if (a.fileMtimeNs != b.fileMtimeNs) return a.fileMtimeNs > b.fileMtimeNs;
        return a.id < b.id;
    });
}

// Whether the lock of a journal is held by a running program. Tried with a
// descriptor of our own, which a lock of ours elsewhere does not hinder.
bool LockHeld(const std::string& lockPath) {
    const int fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false; // no lock file: nobody holds it
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

} // namespace

std::vector<JournalEntry> ListJournals(const std::string& root) {
    std::vector<JournalEntry> entries;
    for (const std::string& id : JournalIds(root)) {
        if (!HoldsState(JoinPath(root, id + kJournalSuffix))) continue;
        JournalEntry e = ReadEntry(root, id);
        e.running = LockHeld(JoinPath(root, id + kLockSuffix));
        entries.push_back(std::move(e));
    }
    NewestFirst(entries);
    return entries;
}

namespace {

// What programs gone have left beside their journals: a lock file without a
// journal (a run that ended without one), and a temporary file of a write
// stopped halfway (".<id>.journal.XXXXXX"). Only those whose lock is free go.
void RemoveLeftovers(const std::string& root, const std::string& ownId) {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(root.c_str())) {
        while (const dirent* e = ::readdir(dir)) names.emplace_back(e->d_name);
        ::closedir(dir);
    }
    const std::string_view lockSuffix = kLockSuffix;
    const std::string journalInfix = std::string(kJournalSuffix) + ".";
    for (const std::string& name : names) {
        std::string id;
        bool temporary = false;
        if (name.size() > 1 && name[0] == '.' && name.find(journalInfix) != std::string::npos) {
            id = name.substr(1, name.rfind(journalInfix) - 1);
            temporary = true;
        } else if (name[0] != '.' && EndsWith(name, lockSuffix)) {
            id = name.substr(0, name.size() - lockSuffix.size());
            struct stat st {};
            if (::lstat(JoinPath(root, id + kJournalSuffix).c_str(), &st) == 0) continue; // a journal's
        } else {
            continue;
        }
        if (id.empty() || id == ownId) continue;
        int error = 0;
        std::optional<JournalLock> lock = JournalLock::Try(JoinPath(root, id + kLockSuffix), error);
        if (!lock) continue; // its program runs
        if (temporary) ::unlink(JoinPath(root, name).c_str());
        // The lock file goes with its journal, not before.
        if (::access(JoinPath(root, id + kJournalSuffix).c_str(), F_OK) != 0) lock->RemoveAndRelease();
    }
}

} // namespace

std::vector<ClaimedJournal> ClaimJournals(const std::string& root, const std::string& ownId) {
    RemoveLeftovers(root, ownId);
    std::vector<ClaimedJournal> claimed;
    for (const std::string& id : JournalIds(root)) {
        if (id == ownId) continue;
        int error = 0;
        std::optional<JournalLock> lock = JournalLock::Try(JoinPath(root, id + kLockSuffix), error);
        if (!lock) continue; // its program runs, or another start has claimed it
        const std::string path = JoinPath(root, id + kJournalSuffix);
        if (!HoldsState(path)) {
            // Nothing to offer: what is left of it goes.
            ::unlink(path.c_str());
            lock->RemoveAndRelease();
            continue;
        }
        // Read once the lock is held: the program may have ended just now.
        claimed.push_back({ReadEntry(root, id), std::move(*lock)});
    }
    std::vector<JournalEntry> order;
    for (const ClaimedJournal& c : claimed) order.push_back(c.entry);
    NewestFirst(order);
    std::vector<ClaimedJournal> sorted;
    for (const JournalEntry& e : order)
        for (ClaimedJournal& c : claimed)
            if (c.lock.Held() && c.entry.id == e.id) sorted.push_back(std::move(c));
    return sorted;
}

bool RemoveClaimedJournal(ClaimedJournal& journal, int& error) {
    if (::unlink(journal.entry.path.c_str()) != 0 && errno != ENOENT) {
        error = errno;
        return false;
    }
    journal.lock.RemoveAndRelease();
    return FlushFolderOf(FolderOf(journal.entry.path), error);
}

// ---- This run's journal

std::unique_ptr<RecoveryJournal> RecoveryJournal::Create(const std::string& root, int& error) {
    if (!MakeFolders(root, error)) return nullptr;
    // Owner-only access is also checked by trying: a folder the process may
    // not write fails here, whatever the mode bits say.
    if (::access(root.c_str(), W_OK | X_OK) != 0) {
        error = errno;
        return nullptr;
    }
    std::unique_ptr<RecoveryJournal> journal(new RecoveryJournal());
    journal->root_ = root;
    // The id: the start's time and the process, unique on this machine.
    const std::string base = JournalTimeNow().substr(0, 19);
    std::string stamp;
    for (char c : base) stamp.push_back(c == ' ' || c == ':' ? '-' : c);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string id = stamp + "-" + std::to_string(::getpid());
        if (attempt > 0) id += "-" + std::to_string(attempt);
        const std::string lockPath = JoinPath(root, id + kLockSuffix);
        const std::string path = JoinPath(root, id + kJournalSuffix);
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 || ::lstat(lockPath.c_str(), &st) == 0) continue;
        std::optional<JournalLock> lock = JournalLock::Try(lockPath, error);
        if (!lock) return nullptr;
        journal->id_ = std::move(id);
        journal->path_ = path;
        journal->lock_ = std::move(*lock);
        return journal;
    }
    error = EEXIST;
    return nullptr;
}

RecoveryJournal::~RecoveryJournal() {
    // A journal left on disk (a signal, a kept state) keeps its lock file,
    // which is free once this process is gone; without one nothing is left.
    if (present_) lock_.Release();
    else lock_.RemoveAndRelease();
}

bool RecoveryJournal::Write(const JournalState& state, int& error) {
    const bool ok = WriteJournalFile(path_, SerializeJournal(state), error);
    // Renamed in place and only its folder not flushed is there all the same.
    present_ = ok || StampOf(path_).exists;
    return ok;
}

bool RecoveryJournal::Remove(int& error) {
    if (!present_) return true;
    if (::unlink(path_.c_str()) != 0 && errno != ENOENT) {
        error = errno;
        return false;
    }
    present_ = false;
    return FlushFolderOf(root_, error);
}

} // namespace zavro
