// The recovery journal: the unsaved working state of a running program,
// kept on disk as it is made, so that a crash, a kill or a flat battery
// loses nothing. The next start offers it back.
//
//   $XDG_STATE_HOME/Ordavel/ZAVRO6IP/recovery/       (0700; ~/.local/state
//       <id>.journal    the last state written        when the variable is
//       <id>.lock       held by the running program    unset or relative)
//
// One journal per running program. The program holds an exclusive lock
// (flock) on its <id>.lock for its whole run; the kernel lets it go however
// the process ends. A journal whose lock is free belongs to a program that
// is no longer running and may be offered back; a journal whose lock is held
// belongs to a running program and is never touched by another.
//
// A journal file is replaced whole (temporary file, flush, rename, folder
// flushed), so it is always the last state written completely or the one
// before it. It holds codes and keys: the files are 0600, the folder 0700.
//
// The file is a series of fields, each "<name> <length>\n<bytes>\n", after
// the line "ZAVRO6IP-RECOVERY 1", and ends with the field "check" holding
// a checksum of everything before it: a file that does not parse, or whose
// checksum does not match, is damaged. The program names a damaged journal
// and keeps it; it never deletes one.
//
// Standard library and POSIX only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zavro {

// The file a configuration was opened from, as it was when opened (or as it
// is now): whether it exists, its size and its modification time.
struct FileStamp {
    bool exists = false;
    long long size = 0;
    long long mtimeNs = 0; // nanoseconds since the epoch

    bool operator==(const FileStamp&) const = default;
};
FileStamp StampOf(const std::string& path);

// One state of the working configuration.
struct JournalState {
    std::uint64_t sequence = 0; // counts the states of one program's run
    std::string time;           // local time of the change: 2026-12-13 16:20:05
    int pid = 0;                // the program that wrote it
    int kind = 0;               // the status kind: 0 defaults, 1 saved file, 2 device's
    std::string file;           // the file it belongs to (file system bytes); empty: defaults
    FileStamp stamp;            // that file as opened
    std::string text;           // the configuration text (Windows-1251)
    std::string unchanged;      // the unchanged text it is compared with

    bool operator==(const JournalState&) const = default;
};

// The local time now in the journal's form.
std::string JournalTimeNow();

// The file's bytes, and the state read back from them (none when damaged).
std::string SerializeJournal(const JournalState& state);
std::optional<JournalState> ParseJournal(std::string_view bytes);

// The journals' folder: $XDG_STATE_HOME/Ordavel/ZAVRO6IP/recovery, where an
// unset, empty or relative XDG_STATE_HOME stands for ~/.local/state.
std::string RecoveryRoot();
std::string RecoveryRoot(const char* stateHome, const char* home);

inline constexpr const char* kJournalSuffix = ".journal";
inline constexpr const char* kLockSuffix = ".lock";

// The one place where a journal reaches the disk: the file at path replaced
// whole by bytes through the program's one file writer, created 0600.
// error gets errno on a failure.
bool WriteJournalFile(const std::string& path, std::string_view bytes, int& error);

// An exclusive lock on a journal's lock file, held while the object lives.
class JournalLock {
  public:
    JournalLock() = default;
    JournalLock(JournalLock&& other) noexcept : fd_(other.fd_), path_(std::move(other.path_)) { other.fd_ = -1; }
    JournalLock& operator=(JournalLock&& other) noexcept;
    JournalLock(const JournalLock&) = delete;
    JournalLock& operator=(const JournalLock&) = delete;
    ~JournalLock();

    // Takes the lock without waiting, making the lock file (0600) when it is
    // missing. None when another process holds it or it cannot be made.
    static std::optional<JournalLock> Try(const std::string& lockPath, int& error);

    bool Held() const { return fd_ >= 0; }
    const std::string& Path() const { return path_; }
    // Removes the lock file (still holding the lock), then lets it go.
    void RemoveAndRelease();
    void Release();

  private:
    int fd_ = -1;
    std::string path_;
};

// The file a state belongs to, as it is on disk now.
enum class FileNow {
    Defaults, // the state belongs to no file (the defaults)
    Same,     // as it was when opened
    Changed,  // changed on disk since it was opened
    Missing,  // no longer there
};
FileNow CompareFileNow(const JournalState& state);
// The file's name in a list: the name after the last "/", or, for the
// defaults, Конфигурация "по-умолчанию" (UTF-8 for the defaults; the file
// system's bytes otherwise).
std::string JournalFileName(const JournalState& state);
inline constexpr const char* kDefaultsConfigurationName = "Конфигурация \"по-умолчанию\"";

// One journal found in the folder.
struct JournalEntry {
    std::string id;      // the name without ".journal"
    std::string path;    // the journal file
    bool running = false; // its program is still running (its lock is held)
    std::optional<JournalState> state; // none: damaged or unreadable
    long long fileMtimeNs = 0; // the journal file's own time, for ordering
};

// Every journal of the folder, newest first (damaged ones included).
std::vector<JournalEntry> ListJournals(const std::string& root);

// The journals of programs no longer running, with their locks held by the
// caller until it lets them go, so that a second program starting at the
// same time does not offer them too.
struct ClaimedJournal {
    JournalEntry entry;
    JournalLock lock;
};
std::vector<ClaimedJournal> ClaimJournals(const std::string& root, const std::string& ownId);

// Removes a claimed journal: the journal file, then its lock file; the
// folder is flushed. False (and error) when the journal stays.
bool RemoveClaimedJournal(ClaimedJournal& journal, int& error);

// The journal of this program's run: made with its lock at start, written
// after each change, removed when nothing is unsaved any more.
class RecoveryJournal {
  public:
    // Makes the folder (0700) and takes this run's lock. None (and error)
    // when the folder cannot be used.
    static std::unique_ptr<RecoveryJournal> Create(const std::string& root, int& error);
    ~RecoveryJournal();

    const std::string& Id() const { return id_; }
    const std::string& Path() const { return path_; }
    const std::string& Root() const { return root_; }

    // Replaces the journal by this state. Not for two threads at once.
    bool Write(const JournalState& state, int& error);
    // Removes the journal file (a missing one is no failure).
    bool Remove(int& error);
    // Whether a journal file is there now.
    bool Present() const { return present_; }

  private:
    RecoveryJournal() = default;
    std::string root_;
    std::string id_;
    std::string path_;
    JournalLock lock_;
    bool present_ = false;
};

} // namespace zavro
