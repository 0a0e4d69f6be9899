// The commands of a work folder's history (git):
//
//   zavro6ip-cli init DIR
//   zavro6ip-cli log FILE [--json]
//   zavro6ip-cli show REV FILE [-o OUT]
//
// init makes a repository of DIR with a first version of its configuration
// files, as the program does at the first save into its work folder; a
// folder already inside a repository is left as it is. log lists the
// versions of FILE newest first: name, time, author, subject and the
// differences page by page (secrets never shown). show writes FILE as the
// version REV holds it (a commit's name or its prefix, HEAD, HEAD~2), to
// standard output or OUT through the safe writer.
//
// Exit statuses: 0 done, 1 trouble with the folder, the file or the
// repository (reported on standard error), 2 usage.
#include <ctime>
#include <iostream>

#include "cli/cli.h"
#include "cli/json.h"
#include "cli/texts.h"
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
