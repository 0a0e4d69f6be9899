// The one way this program replaces a file: every writer (saving, the panel
// write and its history copies, the PDF, the tool's apply and convert -o,
// the recovery journal) goes through here, so that each rule holds for all
// of them and each fault is mended once.
//
// A file is replaced whole or not at all. The new bytes go to a temporary
// file beside the target (".<name>.XXXXXX", created exclusively, with the
// target's mode, owner and group where the process may keep them), are
// flushed to the medium, replace the target in one rename, and the folder is
// flushed so that the rename is on the medium too. Whenever a write stops,
// the target is either the old file or the new one.
//
// - A target that is not a regular file (a folder, a device), or that its
//   user may not write, is refused before anything is written.
// - A symbolic link is followed: the file it names is replaced, the link
//   stays.
// - A hard-linked target is replaced by rename like any other file, never
//   written in place: the link is split (the other names keep the old
//   bytes). The promise "old or new, never half" outweighs the link.
// - A temporary file is removed on every failure, and on SIGINT, SIGTERM and
//   SIGHUP through the one signal handler below.
//
// Outcomes are values (ReplaceStatus and the system's errno); the window and
// the tool each turn them into texts of their own.
//
// Standard library and POSIX only.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zavro {

enum class ReplaceStatus {
    Replaced,
    NotRegular,       // the target exists and is not a regular file (a folder, a device)
    NotWritable,      // the target exists and its user may not write it
    CannotCreate,     // the temporary file could not be made (no folder, no permission)
    CannotWrite,      // the bytes could not be written or flushed (a full disk, an I/O error)
    CannotRename,     // the temporary file could not replace the target
    FolderNotFlushed, // the target was replaced, but its folder could not be flushed:
                      // the new file may not be on the medium
};

struct ReplaceResult {
    ReplaceStatus status = ReplaceStatus::Replaced;
    int error = 0;      // errno of the call that failed, 0 when none did
    std::string target; // the file replaced or meant to be (a link followed)

    bool Ok() const { return status == ReplaceStatus::Replaced; }
    // Whether the target now holds the new bytes (also when its folder
    // could not be flushed).
    bool Renamed() const {
        return status == ReplaceStatus::Replaced || status == ReplaceStatus::FolderNotFlushed;
    }
};

// Replaces (or creates) the file at path by exactly these bytes.
ReplaceResult ReplaceFile(const std::string& path, std::string_view bytes);
// The same, a new file created with newFileMode (less the umask) instead of
// the usual 0666: 0600 for files that hold codes and keys.
ReplaceResult ReplaceFile(const std::string& path, std::string_view bytes, unsigned newFileMode);

// Several files replaced together: each is staged (written to its temporary
// file) and then all are committed at once, so that the medium takes them in
// a few flushes instead of one per file. Whatever is staged and not
// committed is removed when the batch is destroyed.
class ReplaceBatch {
  public:
    ReplaceBatch() = default;
    ReplaceBatch(const ReplaceBatch&) = delete;
    ReplaceBatch& operator=(const ReplaceBatch&) = delete;
    ~ReplaceBatch();

    // Checks the target and writes the bytes to its temporary file. On a
    // failure nothing is staged for path and the result says why.
    ReplaceResult Stage(const std::string& path, std::string_view bytes);
    ReplaceResult Stage(const std::string& path, std::string_view bytes, unsigned newFileMode);

    // Flushes every staged file and renames it over its target, then flushes
    // the folders. One result per staged file, in staging order. The batch
    // is empty afterwards. Safe to run on a thread of its own.
    std::vector<ReplaceResult> Commit();

    // Removes every staged temporary file without replacing anything.
    void Abandon();

    std::size_t Staged() const { return staged_.size(); }

  private:
    struct Entry {
        std::string target;
        std::string temp;
        int fd = -1;
        int slot = -1; // in the signal handler's table of temporary files
    };
    std::vector<Entry> staged_;
};

// Makes a folder with this mode (parents must exist); true when it was made
// or already is a folder. error gets errno on a failure. Then flushes the
// parent so that the new entry is on the medium.
bool MakeFolder(const std::string& path, unsigned mode, int& error);

// Creates an empty file (0600) that must not exist yet: a reservation only
// one program can take. False (and error, EEXIST when it was there).
bool CreateExclusively(const std::string& path, int& error);

// Flushes a folder's entries to the medium; false (and error) on a failure.
bool FlushFolder(const std::string& folder, int& error);

// ---- Signals
//
// One handler for SIGINT, SIGTERM and SIGHUP serves the whole program. It is
// installed on the first write (or by InstallInterruptHandler, idempotent);
// a signal the process ignores (nohup) stays ignored.
//
// On a signal the handler calls the hook, if one is set:
// - the hook returns true: the program stops by itself. The handler does
//   nothing more; the program must soon abandon (or destroy) its batches,
//   which removes their temporary files, finish its own work (report what
//   it replaced, complete its recovery journal) and exit, with 128 + the
//   signal by convention. A second signal takes the path below.
// - no hook, or it returns false: the handler removes every temporary file
//   of every batch and every ReplaceFile in flight, and ends the process by
//   the signal (the disposition the program had before is restored and the
//   signal raised again).
//
// The hook runs inside the signal handler: only async-signal-safe work (set
// a std::sig_atomic_t or lock-free atomic flag, write(2) to a pipe or to a
// file already open). It may run on any thread.
using InterruptHook = bool (*)(int signal);
void InstallInterruptHandler();
// Sets the hook (nullptr for none) and installs the handler; returns the
// previous hook, so that a command can hook in for its run and restore it.
InterruptHook SetInterruptHook(InterruptHook hook);

} // namespace zavro
