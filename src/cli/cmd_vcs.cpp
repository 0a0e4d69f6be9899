// The commands of a work folder's history (git):
//
//   zavro6ip-cli init DIR
//   zavro6ip-cli log FILE [--json]
//   zavro6ip-cli show REV FILE [-o OUT]
//   zavro6ip-cli sync [DIR] [--key-file F] [--keep-local | --take-office] [--json]
//
// init makes a repository of DIR with a first version of its configuration
// files, as the program does at the first save into its work folder; a
// folder already inside a repository is left as it is. log lists the
// versions of FILE newest first: name, time, author, subject and the
// differences page by page (secrets never shown). show writes FILE as the
// version REV holds it (a commit's name or its prefix, HEAD, HEAD~2), to
// standard output or OUT through the safe writer. sync keeps the repository
// of DIR (default: the current folder) in step with the office's: the
// remote "office" the program set, else a clone's "origin"; ssh keys come
// from ssh-agent or the key file F. Items changed differently on both sides
// are conflicts, listed page by page with both values; --keep-local or
// --take-office settles every one of them that way.
//
// Exit statuses: 0 done, 1 trouble with the folder, the file or the
// repository (reported on standard error), 2 usage. sync: 0 merged and
// pushed, 1 conflicts left (nothing changed), 2 trouble (offline included).
#include <ctime>
#include <iostream>

#include "cli/cli.h"
#include "cli/json.h"
#include "cli/texts.h"
#include "model/cp1251.h"
#include "vcs/versioning.h"

namespace zavro::cli {

namespace {

int Trouble(const char* command, const std::string& problem) {
    std::cerr << "zavro6ip-cli: " << command << ": " << problem << "\n";
    return kExitFileError;
}

// Splits off the options of a command with plain arguments; an unknown one
// is a usage error.
struct Arguments {
    std::vector<std::string> plain;
    bool json = false;
    std::string out;
};

int ParseArguments(const char* command, const std::vector<std::string>& args, bool takesJson,
                   bool takesOutput, Arguments& parsed) {
    std::string problem;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (takesOutput && ParseOutputOption(args, i, parsed.out, problem)) {
            if (!problem.empty()) return UsageError(std::string(command) + ": " + problem);
            continue;
        }
        if (takesJson && args[i] == "--json") {
            parsed.json = true;
            continue;
        }
        if (args[i].size() > 1 && args[i][0] == '-')
            return UsageError(std::string(command) + ": " + Tr(Text::UnknownOption, {args[i]}));
        parsed.plain.push_back(args[i]);
    }
    return kExitOk;
}

// The version's time as its author's clock showed it: "2026-12-13 16:20 +0300"
// (iso: "2026-12-13T16:20:00+03:00").
std::string TimeText(const vcs::VersionInfo& v, bool iso) {
    const std::time_t local = static_cast<std::time_t>(v.time + v.offsetMinutes * 60LL);
    std::tm tm{};
    gmtime_r(&local, &tm);
    char text[40];
    std::strftime(text, sizeof text, iso ? "%Y-%m-%dT%H:%M:%S" : "%Y-%m-%d %H:%M", &tm);
    const int offset = v.offsetMinutes < 0 ? -v.offsetMinutes : v.offsetMinutes;
    char zone[12];
    std::snprintf(zone, sizeof zone, iso ? "%c%02d:%02d" : " %c%02d%02d",
                  v.offsetMinutes < 0 ? '-' : '+', offset / 60, offset % 60);
    return std::string(text) + zone;
}

// The repository holding a file and the file's path in it; on failure the
// reason is reported and the status returned.
int OpenFileRepository(const char* command, const std::string& file,
                       std::unique_ptr<vcs::Repository>& repository, std::string& relative) {
    std::string error;
    repository = vcs::OpenRepository(file, error);
    if (!repository)
        return Trouble(command, error.empty() ? Tr(Text::NotInRepository, {file}) : file + ": " + error);
    const std::optional<std::string> path = repository->RelativePath(file);
    if (!path) return Trouble(command, Tr(Text::NotInRepository, {file}));
    relative = *path;
    return kExitOk;
}

} // namespace

int CmdInit(const std::vector<std::string>& args) {
    Arguments parsed;
    if (const int status = ParseArguments("init", args, false, false, parsed); status != kExitOk)
        return status;
    if (parsed.plain.size() != 1) return UsageError("init: " + Tr(Text::OneFolderNeeded));
    const std::string& folder = parsed.plain.front();
    std::string error;
    if (auto existing = vcs::OpenRepository(folder, error)) {
        std::cout << Tr(Text::AlreadyInRepository, {folder, existing->WorkTree()}) << "\n";
        return kExitOk;
    }
    if (!error.empty()) return Trouble("init", folder + ": " + error);
    const std::string refusal = vcs::RefusalToMake(folder, {});
    if (!refusal.empty()) return Trouble("init", Tr(Text::RepositoryNotMade, {folder, refusal}));
    const std::size_t count = vcs::FolderConfigurations(folder).size();
    // The first version's author is the one git's configuration names, or
    // the system user.
    if (!vcs::MakeFolderRepository(folder, nullptr, error))
        return Trouble("init", Tr(Text::RepositoryNotMade, {folder, error}));
    std::cout << Tr(Text::RepositoryMade, {folder, std::to_string(count)}) << "\n";
    return kExitOk;
}

int CmdLog(const std::vector<std::string>& args) {
    Arguments parsed;
    if (const int status = ParseArguments("log", args, true, false, parsed); status != kExitOk)
        return status;
    if (parsed.plain.size() != 1) return UsageError("log: " + Tr(Text::OneFileNeeded));
    const std::string& file = parsed.plain.front();
    std::unique_ptr<vcs::Repository> repository;
    std::string relative;
    if (const int status = OpenFileRepository("log", file, repository, relative); status != kExitOk)
        return status;
    std::string error;
    const std::vector<vcs::VersionInfo> versions = repository->Log(relative, error);
    if (!error.empty()) return Trouble("log", file + ": " + error);
    if (parsed.json) {
        JsonWriter json(std::cout);
        json.BeginObject();
        json.Field("file", FileNameText(file));
        json.Field("path", FileNameText(relative));
        json.Key("versions");
        json.BeginArray();
        for (const vcs::VersionInfo& v : versions) {
            json.BeginObject();
            json.Field("id", v.id);
            json.Field("time", TimeText(v, true));
            json.Field("author", v.author.name);
            json.Field("email", v.author.email);
            json.Field("subject", v.subject);
            json.Field("body", v.body);
            json.EndObject();
        }
        json.EndArray();
        json.EndObject();
    } else {
        for (const vcs::VersionInfo& v : versions) {
            std::cout << v.id.substr(0, 12) << "  " << TimeText(v, false) << "  " << v.author.name
                      << " <" << v.author.email << ">\n    " << v.subject << "\n";
            std::size_t start = 0;
            while (start < v.body.size()) {
                const std::size_t end = v.body.find('\n', start);
                const std::string line = v.body.substr(start, end - start);
                std::cout << (line.empty() ? "" : "    ") << line << "\n";
                if (end == std::string::npos) break;
                start = end + 1;
            }
            std::cout << "\n";
        }
    }
    std::cout.flush();
    return std::cout ? kExitOk : Trouble("log", Tr(Text::CannotWriteStandardOutput));
}

int CmdSync(const std::vector<std::string>& args) {
    std::vector<std::string> rest;
    vcs::Office office;
    bool json = false;
    bool keepLocal = false;
    bool takeOffice = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--json") {
            json = true;
        } else if (args[i] == "--keep-local") {
            keepLocal = true;
        } else if (args[i] == "--take-office") {
            takeOffice = true;
        } else if (args[i] == "--key-file" || args[i].rfind("--key-file=", 0) == 0) {
            if (args[i] == "--key-file") {
                if (i + 1 >= args.size()) return UsageError("sync: " + Tr(Text::OptionNeedsValue, {args[i]}));
                office.keyFile = args[++i];
            } else {
                office.keyFile = args[i].substr(11);
            }
        } else if (args[i].size() > 1 && args[i][0] == '-') {
            return UsageError("sync: " + Tr(Text::UnknownOption, {args[i]}));
        } else {
            rest.push_back(args[i]);
        }
    }
    if (rest.size() > 1) return UsageError("sync: " + Tr(Text::MoreThanOneFolder));
    if (keepLocal && takeOffice) return UsageError("sync: " + Tr(Text::KeepLocalAndTakeOfficeExclude));
    const std::string folder = rest.empty() ? std::string(".") : rest.front();
    std::string error;
    std::unique_ptr<vcs::Repository> repository = vcs::OpenRepository(folder, error);
    if (!repository) {
        std::cerr << "zavro6ip-cli: sync: "
                  << (error.empty() ? Tr(Text::NotInRepository, {folder}) : folder + ": " + error) << "\n";
        return kExitUsage;
    }
    const vcs::Signature author = repository->ConfiguredAuthor().value_or(vcs::SystemAuthor());
    vcs::ConflictChoice choose;
    if (keepLocal || takeOffice)
        choose = [takeOffice](const std::string&, const items::ItemDifference&) { return takeOffice; };
    const vcs::SyncReport report = vcs::SyncWithOffice(*repository, office, author, nullptr, choose);
    const vcs::SyncResult& result = report.result;
    static constexpr const char* kStatus[] = {"up-to-date", "merged", "conflicts", "offline", "cancelled", "trouble"};
    if (json) {
        JsonWriter out(std::cout);
        out.BeginObject();
        out.Field("status", kStatus[static_cast<int>(result.status)]);
        out.Field("pushed", result.pushed);
        out.Key("changed");
        out.BeginArray();
        for (const std::string& f : result.changed) out.String(FileNameText(f));
        out.EndArray();
        out.Key("conflicts");
        out.BeginArray();
        for (const vcs::FileConflict& c : report.conflicts) {
            out.BeginObject();
            out.Field("file", FileNameText(c.file));
            out.Key("items");
            out.BeginArray();
            for (const items::ItemDifference& d : c.items) {
                out.BeginObject();
                out.Field("page", items::PageCaption(d.page));
                out.Field("item", d.label);
                out.Field("secret", d.secret);
                out.Key("local");
                if (d.secret) out.Null();
                else out.String(Cp1251ToUtf8(d.a));
                out.Key("office");
                if (d.secret) out.Null();
                else out.String(Cp1251ToUtf8(d.b));
                out.EndObject();
            }
            out.EndArray();
            out.Key("invalid");
            if (c.invalid) out.String(c.invalid->message);
            else out.Null();
            out.EndObject();
        }
        out.EndArray();
        out.Key("error");
        if (result.error.empty()) out.Null();
        else out.String(result.error);
        out.EndObject();
    } else {
        switch (result.status) {
        case vcs::SyncStatus::UpToDate: std::cout << Tr(Text::SyncUpToDate) << "\n"; break;
        case vcs::SyncStatus::Merged:
            std::cout << Tr(Text::SyncMerged, {std::to_string(result.changed.size())}) << "\n";
            for (const std::string& f : result.changed) std::cout << "  " << f << "\n";
            break;
        case vcs::SyncStatus::Conflicts:
            for (const vcs::FileConflict& c : report.conflicts)
                std::cout << Tr(Text::SyncConflict, {c.file}) << "\n" << vcs::ConflictsText(c);
            break;
        case vcs::SyncStatus::Offline:
            std::cerr << "zavro6ip-cli: sync: " << Tr(Text::SyncOffline, {result.error}) << "\n";
            break;
        case vcs::SyncStatus::Cancelled:
        case vcs::SyncStatus::Trouble:
            std::cerr << "zavro6ip-cli: sync: " << Tr(Text::SyncTrouble, {result.error}) << "\n";
            break;
        }
    }
    std::cout.flush();
    switch (result.status) {
    case vcs::SyncStatus::UpToDate:
    case vcs::SyncStatus::Merged: return kExitOk;
    case vcs::SyncStatus::Conflicts: return 1;
    default: return 2;
    }
}

int CmdShow(const std::vector<std::string>& args) {
    Arguments parsed;
    if (const int status = ParseArguments("show", args, false, true, parsed); status != kExitOk)
        return status;
    if (parsed.plain.size() != 2) return UsageError("show: " + Tr(Text::RevisionAndFileNeeded));
    const std::string& revision = parsed.plain[0];
    const std::string& file = parsed.plain[1];
    std::unique_ptr<vcs::Repository> repository;
    std::string relative;
    if (const int status = OpenFileRepository("show", file, repository, relative); status != kExitOk)
        return status;
    std::string error;
    const std::optional<std::string> bytes = repository->Read(revision, relative, error);
    if (!bytes) return Trouble("show", error);
    return WriteBytes(*bytes, parsed.out == "-" ? std::string() : parsed.out);
}

} // namespace zavro::cli
