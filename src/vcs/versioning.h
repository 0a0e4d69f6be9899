// The history of a work folder's configurations: which folder becomes a
// repository, what a saved configuration's version says, and the first
// version of a folder. Plain C++ over the version store (repository.h) and
// the item table.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/device.h"
#include "items/items.h"
#include "validation/validation.h"
#include "vcs/repository.h"

namespace zavro::vcs {

// The system user as an author: the full name of the account (its name
// when the account has none) and user@host.
Signature SystemAuthor();

// The author named by the settings, each empty part from the system user.
Signature AuthorOr(const std::string& name, const std::string& email);

// Where a repository may be made of a work folder.
struct FolderRules {
    std::string workFolder;                 // the work folder of the settings
    std::string home;                       // the user's home folder
    std::vector<std::string> removable;     // mount points of removable disks
};

// Why a folder may not become a repository: the root, the home folder
// itself, a folder on a removable disk, a folder that is not there; empty
// when it may.
std::string RefusalToMake(const std::string& folder, const FolderRules& rules);

// The configuration files of a folder that its first version holds: every
// *.ini the program reads as a configuration (at least one command), every
// *.cry. Names without the folder, sorted.
std::vector<std::string> FolderConfigurations(const std::string& folder);

// Makes a repository of folder with a first version of its configurations
// (FolderConfigurations); other files stay untracked. None with a reason in
// error. A folder with no configuration still becomes a repository, its
// history beginning with the first save. Without an author the version is
// the one git's configuration names, or the system user's.
std::unique_ptr<Repository> MakeFolderRepository(const std::string& folder, const Signature* author,
                                                 std::string& error);

// The repository a save into path records its version in: the one already
// holding path, else (when path lies in the work folder and the rules allow)
// the work folder made a repository; none when the file is not versioned.
// A failure (a repository that cannot be opened or made) leaves a reason in
// error and gives none.
std::unique_ptr<Repository> RepositoryForSave(const std::string& path, const FolderRules& rules,
                                              const Signature& author, std::string& error);

// The message of a saved configuration's version:
//   <file name>: <alias> <identifier>
//
//   <the differences from the version before, page by page, as diff
//   prints them; secrets never shown>
// before is none for a file new to the history.
std::string SaveMessage(const std::string& fileName, const T_Command_DEVICE* before,
                        const T_Command_DEVICE& after);

// A configuration's bytes opened as the program opens a text file.
void OpenBytes(const std::string& bytes, T_Command_DEVICE& device);

// Records the saved file at path (as it is on disk now) as a new version of
// the repository, with SaveMessage against its last version. False with a
// reason in error when the version could not be made.
bool CommitSave(Repository& repository, const std::string& path, const Signature& author,
                std::string& error);

// Records the files one run of the tool changed in the repositories that
// hold them, one version per repository, with this subject and a body of
// one line per file. Files outside any repository are left as they are.
// The reasons of versions not made are returned, one per repository.
std::vector<std::string> CommitToolRun(const std::vector<std::string>& paths,
                                       const std::string& subject,
                                       const std::vector<std::string>& bodyLines);

// A file the office's versions could not be merged with.
struct FileConflict {
    std::string file; // in the working tree
    // The items changed differently on both sides, page by page (a = local,
    // b = the office's); empty when the file cannot be merged by item at all
    // (an encrypted or foreign file) or when the merge failed validation.
    std::vector<items::ItemDifference> items;
    std::optional<validation::FailureReport> invalid;
};

struct SyncReport {
    SyncResult result;
    std::vector<FileConflict> conflicts;
};

// Which side an item changed differently on both sides takes: true the
// office's value, false the local one; none: such items are conflicts.
using ConflictChoice = std::function<bool(const std::string& file, const items::ItemDifference& item)>;

// Synchronises the repository with the office; configurations changed on
// both sides are merged item by item (MergeConfigurationTexts), items in
// conflict as choose says.
SyncReport SyncWithOffice(Repository& repository, const Office& office, const Signature& author,
                          const SyncProgress& progress, const ConflictChoice& choose = {});

// The conflicts of a file page by page (UTF-8): each page caption once, then
// "  <item>: здесь "<local>", в офисе "<office>"" (a secret: "изменён по-разному").
std::string ConflictsText(const FileConflict& conflict);

} // namespace zavro::vcs
