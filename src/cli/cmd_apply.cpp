// The command apply: one patch (the lines that diff --patch writes) read
// over the configurations of many panels.
//
//   zavro6ip-cli apply P TARGET... [--key KEY | --key-file F] [--dry-run] [-o OUT] [--json]
//
// P is checked first: every line must be one command the reader takes,
// its values within their commands' ranges; otherwise nothing is touched. Each target in turn is then opened as
// convert opens it, with P's lines read after its configuration text, and
// the result is validated as a save validates. A result that passes is
// written in place (through the core writer, as WriteRun writes) or to OUT
// when only one target is given; one that fails is left unwritten and its
// rule printed as check prints it. Refused, each named with its reason and
// left byte for byte as it was: a target holding no command of the
// configuration table, a result over the read limit, a target that is not
// a regular file or that its user may not write, an encrypted container
// without -o. With --dry-run the differences are printed and nothing is
// written. SIGINT and SIGTERM stop the run: what was replaced is reported,
// nothing half-made is left, exit 128 + the signal.
//
// One line per target on standard output: "<path>: изменено",
// "<path>: без изменений" or "<path>: ошибка". Exit status 0 when every
// target was applied or unchanged, 1 when a result failed validation (the
// others are still written), 2 on trouble (a bad patch, a target that
// cannot be read or written: reported, the others still done).
#include <algorithm>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/apply.h"
#include "cli/cli.h"
#include "cli/json.h"
#include "cli/plain_text.h"
#include "cli/report.h"
#include "cli/texts.h"
#include "format/crypto_container.h"
#include "format/file_list.h"
#include "format/patch.h"
#include "format/reader.h"
#include "format/text_buffer.h"
#include "format/writer.h"
#include "items/items.h"
#include "model/cp1251.h"
#include "validation/validation.h"

namespace zavro::cli {

int CmdApply(const std::vector<std::string>& args);

namespace {

constexpr int kApplyInvalid = 1;
constexpr int kApplyTrouble = 2;

// The result of a target in the line printed for it. These are results
// about a configuration, so they are the configurator's Russian words
// whatever the locale; --json gives the English field values instead.
constexpr const char* kChanged = "изменено";
constexpr const char* kUnchanged = "без изменений";
constexpr const char* kFailed = "ошибка";

struct Options {
    std::string patch;
    std::vector<std::string> targets;
    InputSpec key; // the key options; the path is each target's
    bool dryRun = false;
    bool json = false;
    std::string out;
};

// What became of one target.
struct Outcome {
    enum Status { Changed, Unchanged, Error } status = Unchanged;
    // invalid, unreadable (also: no command of the configuration), unwritable
    // (also: a result over the read limit), encrypted
    const char* problem = nullptr;
    std::optional<validation::FailureReport> failure;
    std::vector<items::ItemDifference> differences; // --dry-run only
    std::string output;                             // the file written, if any
};

int Trouble(const std::string& problem) {
    std::cerr << "zavro6ip-cli: apply: " << problem << "\n";
    return kApplyTrouble;
}

Outcome ApplyTo(const Options& options, const std::string& target, const std::string& patch, TargetWrite& write) {
    Outcome outcome;
    InputSpec input = options.key;
    input.path = target;
    std::string text;
    std::string key;
    if (LoadInput(input, text, key) != kExitOk) {
        outcome.status = Outcome::Error;
        outcome.problem = "unreadable";
        return outcome;
    }
    T_Command_DEVICE device;
    if (OpenConfiguration(text, key, device) == 0) {
        // Another program's file, a note, an empty file: not a panel's.
        std::cerr << "zavro6ip-cli: apply: " << Tr(Text::NoConfigurationCommand, {target}) << "\n";
        SecureWipe(text);
        SecureWipe(key);
        outcome.status = Outcome::Error;
        outcome.problem = "unreadable";
        return outcome;
    }
    const std::string before = ConfigurationText(device);
    OpenPatched(text, patch, key, device);
    const std::string after = ConfigurationText(device);
    const bool changed = before != after;
    outcome.status = changed ? Outcome::Changed : Outcome::Unchanged;

    if (options.dryRun && changed) {
        T_Command_DEVICE old;
        OpenConfiguration(text, key, old);
        outcome.differences = items::CompareConfigurations(old, device);
    }
    SecureWipe(text);
    SecureWipe(key);
    // Nothing to write: the target stays as it is, whatever its text.
    if (!changed && options.out.empty()) return outcome;

    outcome.failure = validation::ValidateUnattended(device);
    if (outcome.failure) {
        outcome.status = Outcome::Error;
        outcome.problem = "invalid";
        return outcome;
    }
    if (options.dryRun) return outcome;
    if ((outcome.problem = RefuseContainerInPlace("apply", target, options.out))) {
        outcome.status = Outcome::Error;
        return outcome;
    }
    outcome.output = options.out.empty() ? target : options.out;
    write = TargetWrite{outcome.output, after};
    return outcome;
}

// The patch's file name without its folder, for the run's version.
std::string PatchName(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

const char* StatusWord(const Outcome& outcome) {
    switch (outcome.status) {
    case Outcome::Changed: return kChanged;
    case Outcome::Unchanged: return kUnchanged;
    case Outcome::Error: break;
    }
    return kFailed;
}

const char* StatusField(const Outcome& outcome) {
    switch (outcome.status) {
    case Outcome::Changed: return "changed";
    case Outcome::Unchanged: return "unchanged";
    case Outcome::Error: break;
    }
    return "error";
}

void PrintOutcome(const std::string& target, const Outcome& outcome) {
    std::cout << PlainFileName(target) << ": " << StatusWord(outcome) << "\n";
    PrintDifferences(std::cout, outcome.differences, false);
    if (outcome.failure) PrintFailure(std::cout, *outcome.failure);
    std::cout.flush();
}

void WriteOutcome(JsonWriter& json, const std::string& target, const Outcome& outcome,
                  bool dryRun) {
    json.BeginObject();
    json.Field("path", FileNameText(target));
    json.Field("status", StatusField(outcome));
    json.Key("problem");
    if (outcome.problem)
        json.String(outcome.problem);
    else
        json.Null();
    json.Key("failure");
    if (outcome.failure)
        WriteFailure(json, *outcome.failure);
    else
        json.Null();
    json.Key("output");
    if (!outcome.output.empty())
        json.String(FileNameText(outcome.output));
    else
        json.Null();
    if (dryRun) {
        json.Key("differences");
        WriteDifferences(json, outcome.differences, false);
    }
    json.EndObject();
}

} // namespace

int CmdApply(const std::vector<std::string>& args) {
    Options options;
    std::string problem;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (ParseInputOption(args, i, options.key, problem) ||
            ParseOutputOption(args, i, options.out, problem)) {
            if (!problem.empty()) return UsageError("apply: " + problem);
        } else if (a == "--dry-run") {
            options.dryRun = true;
        } else if (a == "--json") {
            options.json = true;
        } else if (a.size() > 1 && a[0] == '-') {
            return UsageError("apply: " + Tr(Text::UnknownOption, {a}));
        } else if (options.patch.empty()) {
            options.patch = a;
        } else {
            options.targets.push_back(a);
        }
    }
    if (options.patch.empty()) return UsageError("apply: " + Tr(Text::NoPatch));
    if (options.targets.empty()) return UsageError("apply: " + Tr(Text::NoTarget));
    if (options.key.key && options.key.keyFile)
        return UsageError("apply: " + Tr(Text::KeyOptionsExclude));
    if (!options.out.empty() && options.targets.size() > 1)
        return UsageError("apply: " + Tr(Text::OutputOnlyWithOneTarget));
    if (options.out == "-") return UsageError("apply: " + Tr(Text::OutputNotStandardOutput));
    for (const std::string& target : options.targets) {
        if (target.empty()) return UsageError("apply: " + Tr(Text::EmptyTargetName));
        if (IsEncryptedFileName(target) && !options.key.key && !options.key.keyFile)
            return UsageError("apply: " + target + ": " + Tr(Text::EncryptedNeedsKey));
    }

    // The patch first: a patch that cannot be read whole touches nothing.
    std::string patch;
    std::string error;
    if (!ReadFileBytes(options.patch, patch, error)) return Trouble(options.patch + ": " + error);
    const std::optional<PatchLineProblem> bad = FindBadPatchLine(patch);
    if (bad) {
        if (bad->outOfRange)
            Trouble(Tr(Text::PatchValueOutOfRange,
                       {options.patch, std::to_string(bad->number), Cp1251ToUtf8(bad->text),
                        std::to_string(bad->outOfRange->value), std::to_string(bad->outOfRange->min),
                        std::to_string(bad->outOfRange->max)}));
        else
            Trouble(Tr(Text::BadPatchLine,
                       {options.patch, std::to_string(bad->number), Cp1251ToUtf8(bad->text)}));
        if (options.json) {
            JsonWriter json(std::cout);
            json.BeginObject();
            json.Field("patch", FileNameText(options.patch));
            json.Field("dryRun", options.dryRun);
            json.Key("badLine");
            json.BeginObject();
            json.Field("line", static_cast<long long>(bad->number));
            json.Field("text", Cp1251ToUtf8(bad->text));
            json.EndObject();
            json.Key("targets");
            json.BeginArray();
            json.EndArray();
            json.EndObject();
        }
        return kApplyTrouble;
    }

    int status = kExitOk;
    RunVersion version; // the files written
    std::optional<JsonWriter> json;
    if (options.json) {
        json.emplace(std::cout);
        json->BeginObject();
        json->Field("patch", FileNameText(options.patch));
        json->Field("dryRun", options.dryRun);
        json->Key("badLine");
        json->Null();
        json->Key("targets");
        json->BeginArray();
    }
    // The line of each target is printed, in order, when its file is in place.
    const int signal = WriteTargets<Outcome>(
        "apply", options.targets,
        [&](const std::string& target, TargetWrite& write) { return ApplyTo(options, target, patch, write); },
        [&](const std::string& target, Outcome& outcome, const char* failure) {
            if (failure != nullptr) {
                outcome.status = Outcome::Error;
                outcome.problem = failure;
                outcome.output.clear();
            }
            if (outcome.status == Outcome::Error)
                status = std::max(status, outcome.failure ? kApplyInvalid : kApplyTrouble);
            if (!outcome.output.empty()) version.Add(outcome.output, outcome.output + ": " + StatusWord(outcome));
            if (json)
                WriteOutcome(*json, target, outcome, options.dryRun);
            else
                PrintOutcome(target, outcome);
        });
    if (signal != 0) status = StoppedStatus(signal);
    version.Record("apply", "apply " + PatchName(options.patch) + ": " + kChanged + " " +
                                std::to_string(version.Files()));
    if (json) {
        json->EndArray();
        if (signal != 0) json->Field("stopped", static_cast<long long>(signal));
        json->EndObject();
        json.reset();
    }
    std::cout.flush();
    return std::cout ? status : Trouble(Tr(Text::CannotWriteStandardOutput));
}

} // namespace zavro::cli
