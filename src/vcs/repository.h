// The version store of a work folder: a git repository, reached through
// this small interface of our own (the program and the tool need only these
// few operations). The real store is libgit2's (OpenRepository,
// InitRepository); tests may give doubles of their own.
//
// Paths are the file system's own bytes; texts (names, messages) UTF-8.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zavro::vcs {

// Who made a version.
struct Signature {
    std::string name;
    std::string email;
};

// One version of a file: the commit that changed it.
struct VersionInfo {
    std::string id;           // the commit's full hexadecimal name
    std::int64_t time = 0;    // seconds since 1970, UTC
    int offsetMinutes = 0;    // the author's time zone
    Signature author;
    std::string subject;      // the message's first line
    std::string body;         // the message after the blank line
};

// The office's repository a working tree is kept in step with: an ssh
// address (ssh://host/path or user@host:path) authenticated by the key
// file named, or without one by ssh-agent; or a path.
struct Office {
    std::string url;
    std::string keyFile;
};

// How far a synchronisation has come, reported while it runs: the stage
// ("fetch", "push") and the objects done of the total. Returning false
// cancels it.
using SyncProgress = std::function<bool(const std::string& stage, unsigned done, unsigned total)>;

// A file changed on both sides that git cannot merge line by line: the
// common version (none when the file is new on both sides), ours and
// theirs. The merge writes the merged bytes and returns true, or returns
// false: the file is a conflict.
using FileMerge = std::function<bool(const std::string& file, const std::optional<std::string>& base,
                                     const std::string& ours, const std::string& theirs,
                                     std::string& merged)>;

enum class SyncStatus {
    UpToDate,  // nothing new on either side (anything local pushed)
    Merged,    // the office's versions merged (and ours pushed)
    Conflicts, // files changed on both sides could not be merged: nothing changed
    Offline,   // the office could not be reached: nothing changed
    Cancelled, // cancelled by the user: nothing changed
    Trouble,   // anything else (reason in error)
};

struct SyncResult {
    SyncStatus status = SyncStatus::Trouble;
    bool pushed = false;
    std::vector<std::string> changed;   // files of the working tree the merge changed
    std::vector<std::string> conflicts; // files left conflicting
    std::string error;
};

class Repository {
public:
    virtual ~Repository() = default;

    // The folder of the working tree, with a trailing separator.
    virtual std::string WorkTree() const = 0;

    // The path of a file relative to the working tree ("a/b.ini"), or none
    // when the file lies outside it.
    virtual std::optional<std::string> RelativePath(const std::string& path) const = 0;

    // Records these files (paths relative to the working tree) as they are
    // on disk now, a file gone from the disk as removed, in one new version
    // on the current branch. Nothing changed: no version is made and
    // made is false. False with a reason in error when the version could
    // not be made: the history is then as it was (files already staged stay
    // staged, and the next version takes them).
    virtual bool Commit(const std::vector<std::string>& files, const Signature& author,
                        const std::string& message, bool& made, std::string& error) = 0;

    // The file's bytes in a revision ("HEAD", a commit's name or its
    // prefix, "HEAD~2"); none with a reason in error when the revision is
    // unknown or does not hold the file.
    virtual std::optional<std::string> Read(const std::string& revision, const std::string& file,
                                            std::string& error) const = 0;

    // The versions that changed a file, newest first. An unknown file or
    // an empty repository gives none.
    virtual std::vector<VersionInfo> Log(const std::string& file, std::string& error) const = 0;

    // The identity git's own configuration gives (user.name and
    // user.email), or none when it names nobody.
    virtual std::optional<Signature> ConfiguredAuthor() const = 0;

    // Keeps the current branch in step with the office's branch of the same
    // name: fetches it, merges it (a fast-forward, or a merge version whose
    // files git merges, those it cannot merge through merge), updates the
    // working tree and pushes the result. A merge that leaves a conflict,
    // or anything that fails before the push, changes nothing here. The
    // office is remembered as the remote "office".
    virtual SyncResult Sync(const Office& office, const Signature& author, const FileMerge& merge,
                            const SyncProgress& progress) = 0;

    // The address of the remote "office", else of "origin" (a clone's); empty
    // when there is neither.
    virtual std::string OfficeUrl() const = 0;
};

// The repository whose working tree holds path (a file or a folder), or
// none when there is no such repository; a bare repository has no working
// tree and is none too. A repository that cannot be opened puts its reason
// into error.
std::unique_ptr<Repository> OpenRepository(const std::string& path, std::string& error);

// Makes a new repository of folder (which must exist). None with a reason
// in error when it cannot be made.
std::unique_ptr<Repository> InitRepository(const std::string& folder, std::string& error);

} // namespace zavro::vcs
