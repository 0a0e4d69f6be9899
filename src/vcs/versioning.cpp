/*
 * Decides which folder becomes a repository, makes its first version, and records saves, tool runs
 * and office syncs as versions. RepositoryForSave opens the repository that holds a file. Failing
 * that, and only inside the work folder and past RefusalToMake, MakeFolderRepository creates one
 * and commits what FolderConfigurations lists. CommitSave then parses both the file on disk and
 * its HEAD version, and commits with a SaveMessage built from their item differences.
 * CommitToolRun groups paths by working tree so each repository gets one commit. SyncWithOffice
 * gives Repository::Sync a per-file merger and collects a FileConflict for each file it cannot
 * merge.
 */
#include "vcs/versioning.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "format/file_list.h"
#include "format/reader.h"
#include "format/text_buffer.h"
#include "items/items.h"
#include "vcs/item_merge.h"
#include "model/cp1251.h"

namespace zavro::vcs {

namespace {

namespace fs = std::filesystem;

// Makes the path absolute and resolves what exists of it, then strips trailing slashes except a
// lone root, so equal folders compare equal as strings. On a filesystem error the path is kept as
// given. A result of "/work/" becomes "/work", while "/" stays "/".
std::string Canonical(const std::string& path) {
    std::error_code ec;
    const fs::path p = fs::weakly_canonical(fs::absolute(fs::path(path), ec), ec);
    std::string text = ec ? path : p.string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

// Whether path is folder or lies inside it (both canonical).
bool Within(const std::string& path, const std::string& folder) {
    if (path == folder) return true;
    // The separator keeps a sibling with the same prefix out: with folder "/work", "/work/x" is
    // inside but "/work2/x" is not. For the root the prefix stays "/" rather than "//".
    const std::string prefix = folder == "/" ? folder : folder + "/";
    return path.compare(0, prefix.size(), prefix) == 0;
}

// The part after the last slash, or the whole path when it has none: "dir/a.ini" gives "a.ini".
std::string FileNameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

// The account name comes from the password database. When the account cannot be looked up or has
// no name, it falls back to $USER, then to "user". An empty full name is replaced by that account
// name.
Signature SystemAuthor() {
    Signature s;
    std::string user;
    if (const passwd* pw = getpwuid(getuid())) {
        user = pw->pw_name ? pw->pw_name : "";
        // The full name is the first field of the comment ("Иван Петров,,,").
        std::string gecos = pw->pw_gecos ? pw->pw_gecos : "";
        s.name = gecos.substr(0, gecos.find(','));
    }
    if (user.empty()) {
        const char* env = getenv("USER");
        user = env && *env ? env : "user";
    }
    if (s.name.empty()) s.name = user;
    char host[256] = {};
    // The buffer is zeroed and gethostname gets one byte less than its size, so the name stays
    // terminated even if truncated. On failure or an empty name the host is "localhost".
    if (gethostname(host, sizeof host - 1) != 0 || host[0] == '\0') std::snprintf(host, sizeof host, "localhost");
    s.email = user + "@" + host;
    return s;
}

// Each non-empty argument replaces the matching system value, so AuthorOr("", "") equals
// SystemAuthor().
Signature AuthorOr(const std::string& name, const std::string& email) {
    Signature s = SystemAuthor();
    if (!name.empty()) s.name = name;
    if (!email.empty()) s.email = email;
    return s;
}

// The checks run in this order: missing or not a directory, the root, the home folder itself, then
// any folder at or below a removable mount. The first match gives its reason; passing all gives an
// empty string. Home is compared for equality only, so a subfolder of home passes.
std::string RefusalToMake(const std::string& folder, const FolderRules& rules) {
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec)) return "папки нет";
    const std::string f = Canonical(folder);
    if (f == "/") return "корневая папка";
    if (!rules.home.empty() && f == Canonical(rules.home)) return "домашняя папка";
    for (const std::string& mount : rules.removable)
        if (Within(f, Canonical(mount))) return "съёмный диск";
    return {};
}

// A file of the first listing counts only when it can be read and ReadConfiguration on it returns
// more than zero. Files of the second listing are added without being read. Both kinds are then
// sorted together.
std::vector<std::string> FolderConfigurations(const std::string& folder) {
    std::vector<std::string> names;
    T_Command_DEVICE probe;
    for (const std::string& name : FindConfigFiles(folder, false)) {
        std::string bytes;
        std::string error;
        if (!ReadFileBytes(JoinPath(folder, name), bytes, error)) continue;
        // The same probe is reused for every file, so it is reset to defaults before each parse to
        // give each file the same starting state.
        probe.SetDefaults();
        if (ReadConfiguration(LoadTextBuffer(bytes), probe) > 0) names.push_back(name);
    }
    for (const std::string& name : FindConfigFiles(folder, true)) names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

// A failed InitRepository passes its null and error on unchanged. A folder with no configurations
// is returned as a repository without a commit. A failed first commit gives null, with the reason
// in error.
std::unique_ptr<Repository> MakeFolderRepository(const std::string& folder, const Signature* author,
                                                 std::string& error) {
    const std::vector<std::string> files = FolderConfigurations(folder);
    std::unique_ptr<Repository> repository = InitRepository(folder, error);
    if (!repository || files.empty()) return repository;
    std::string message = "Начало истории рабочей папки\n\nКонфигураций: " +
                          std::to_string(files.size()) + "\n";
    bool made = false;
    // An explicit author wins; otherwise the repository's configured author, and only then the
    // system user.
    const Signature who =
        author ? *author : repository->ConfiguredAuthor().value_or(SystemAuthor());
    if (!repository->Commit(files, who, message, made, error)) return nullptr;
    return repository;
}

// OpenRepository's null with an empty error means no repository, which goes on to making one. Null
// with an error set is a failure and ends here.
std::unique_ptr<Repository> RepositoryForSave(const std::string& path, const FolderRules& rules,
                                              const Signature& author, std::string& error) {
    if (std::unique_ptr<Repository> existing = OpenRepository(path, error)) return existing;
    if (!error.empty()) return nullptr;
    // The file's own folder must lie in the work folder, but the repository is made of the work
    // folder itself. A save into /work/sub therefore makes /work a repository.
    const std::string folder = Canonical(fs::path(path).parent_path().string());
    if (rules.workFolder.empty() || !Within(folder, Canonical(rules.workFolder))) return nullptr;
    if (!RefusalToMake(rules.workFolder, rules).empty()) return nullptr;
    return MakeFolderRepository(Canonical(rules.workFolder), &author, error);
}

void OpenBytes(const std::string& bytes, T_Command_DEVICE& device) {
    OpenConfiguration(LoadTextBuffer(bytes), std::string(), device);
}

// The first line names the file, the device name converted to UTF-8 and the identifier text. The
// body covers one of three cases: no earlier version, no item differences, or the differences as
// DifferencesText gives them.
std::string SaveMessage(const std::string& fileName, const T_Command_DEVICE* before,
                        const T_Command_DEVICE& after) {
    std::string message = fileName + ": " + Cp1251ToUtf8(after.Get_DeviceName()) + " " +
                          ListIdentText(after.Get_Ident()) + "\n\n";
    if (before == nullptr) return message + "Новый файл конфигурации\n";
    const std::vector<items::ItemDifference> differences =
        items::CompareConfigurations(*before, after);
    if (differences.empty()) return message + "Без изменений конфигурации\n";
    return message + items::DifferencesText(differences, false);
}

// A path the repository does not place in its tree is refused before any read. The file is read
// back from disk, so the version describes what was written. When Read finds nothing at HEAD,
// before stays null, the message calls the file new, and Read's error text is discarded.
bool CommitSave(Repository& repository, const std::string& path, const Signature& author,
                std::string& error) {
    const std::optional<std::string> relative = repository.RelativePath(path);
    if (!relative) {
        error = "файл вне рабочей папки репозитория";
        return false;
    }
    std::string bytes;
    if (!ReadFileBytes(path, bytes, error)) return false;
    auto after = std::make_unique<T_Command_DEVICE>();
    OpenBytes(bytes, *after);
    std::unique_ptr<T_Command_DEVICE> before;
    std::string unused;
    if (const std::optional<std::string> old = repository.Read("HEAD", *relative, unused)) {
        before = std::make_unique<T_Command_DEVICE>();
        OpenBytes(*old, *before);
    }
    const std::string message = SaveMessage(FileNameOf(path), before.get(), *after);
    bool made = false;
    // The outcome depends on Commit's return alone; made is not examined.
    return repository.Commit({*relative}, author, message, made, error);
}

// A path with no repository is skipped silently unless opening it failed, which is reported with
// the path. A path the repository does not place in its tree is skipped too. The first Repository
// opened for a tree is kept and later ones are dropped. Body lines match paths by index, and a
// missing line adds nothing.
std::vector<std::string> CommitToolRun(const std::vector<std::string>& paths,
                                       const std::string& subject,
                                       const std::vector<std::string>& bodyLines) {
    struct Group {
        std::unique_ptr<Repository> repository;
        std::vector<std::string> files;
        std::string body;
    };
    // Keyed by working tree, so each tree gets exactly one commit and the commits run in the map's
    // sorted order.
    std::map<std::string, Group> groups; // by working tree
    std::vector<std::string> problems;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        std::string error;
        std::unique_ptr<Repository> repository = OpenRepository(paths[i], error);
        if (!repository) {
            if (!error.empty()) problems.push_back(paths[i] + ": " + error);
            continue;
        }
        const std::optional<std::string> relative = repository->RelativePath(paths[i]);
        if (!relative) continue;
        Group& group = groups[repository->WorkTree()];
        if (!group.repository) group.repository = std::move(repository);
        group.files.push_back(*relative);
        if (i < bodyLines.size()) group.body += bodyLines[i] + "\n";
    }
    for (auto& [tree, group] : groups) {
        // Each commit's author is its own repository's configured one, else the system user.
        const Signature author = group.repository->ConfiguredAuthor().value_or(SystemAuthor());
        std::string error;
        bool made = false;
        // The message is the subject, a blank line, then the collected body, which may be empty.
        if (!group.repository->Commit(group.files, author, subject + "\n\n" + group.body, made, error))
            problems.push_back(tree + ": " + error);
    }
    return problems;
}

// The merger captures report, so each file handed to it that it cannot merge is appended to
// report.conflicts while Sync runs.
SyncReport SyncWithOffice(Repository& repository, const Office& office, const Signature& author,
                          const SyncProgress& progress, const ConflictChoice& choose) {
    SyncReport report;
    const FileMerge byItem = [&report, &choose](const std::string& file, const std::optional<std::string>& base,
                                                const std::string& ours, const std::string& theirs,
                                                std::string& merged) {
        FileConflict conflict{file, {}, std::nullopt};
        // Only .ini and .gsm files whose names IsEncryptedFileName does not flag are merged by
        // item. Any other file becomes a conflict with no items.
        if (!IsEncryptedFileName(file) && (HasExtension(file, ".ini") || HasExtension(file, ".gsm"))) {
            ItemChoice itemChoice;
            // The file name is bound in, so the caller's choice sees which file each item belongs
            // to.
            if (choose) itemChoice = [&](const items::ItemDifference& d) { return choose(file, d); };
            ItemMerge merge = MergeConfigurationTexts(base, ours, theirs, itemChoice);
            // A merged text goes back to Sync through merged and records no conflict. Otherwise
            // the item conflicts and any validation failure are kept.
            if (merge.merged) {
                merged = std::move(merge.text);
                return true;
            }
            conflict.items = std::move(merge.conflicts);
            conflict.invalid = std::move(merge.invalid);
        }
        report.conflicts.push_back(std::move(conflict));
        return false;
    };
    report.result = repository.Sync(office, author, byItem, progress);
    // Files git itself could not merge (removed on one side) are conflicts too.
    for (const std::string& file : report.result.conflicts) {
        // Files Sync lists as conflicts but that the merger never recorded are added with no
        // items, each once.
        bool listed = false;
        for (const FileConflict& c : report.conflicts) listed = listed || c.file == file;
        if (!listed) report.conflicts.push_back({file, {}, std::nullopt});
    }
    // Conflicts survive only under the Conflicts status; any other status clears what the merger
    // recorded.
    if (report.result.status != SyncStatus::Conflicts) report.conflicts.clear();
    return report;
}

// A validation failure gives a single line of caption and message instead of items. Otherwise a
// page caption is printed whenever an item's page differs from the previous one, so items must
// arrive page by page for each caption to appear once. Secret items show a fixed phrase instead of
// values, and a file with no items gets one whole-file line.
std::string ConflictsText(const FileConflict& conflict) {
    std::string text;
    if (conflict.invalid)
        return "  слияние не проходит проверку: " + conflict.invalid->caption + ": " + conflict.invalid->message + "\n";
    const items::Page* page = nullptr;
    for (const items::ItemDifference& d : conflict.items) {
        if (!page || *page != d.page) {
            page = &d.page;
            text += std::string("  ") + items::PageCaption(d.page) + "\n";
        }
        text += "    " + d.label + ": ";
        text += d.secret ? std::string("изменён по-разному")
                         : "здесь \"" + Cp1251ToUtf8(d.a) + "\", в офисе \"" + Cp1251ToUtf8(d.b) + "\"";
        text += "\n";
    }
    if (conflict.items.empty()) text += "  файл изменён с обеих сторон\n";
    return text;
}

} // namespace zavro::vcs
