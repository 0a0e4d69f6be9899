// The command revoke-key: a lost key taken away from every panel that
// accepts it.
//
//   zavro6ip-cli revoke-key CODE PATH... [--key KEY | --key-file F]
//                           [--dry-run] [-o OUT] [--json]
//
// CODE is written as the Keys page shows it (separators ignored). Each
// configuration (a PATH folder gives its *.ini, then its *.cry files) is
// opened as convert opens it; every key holding the code gets an empty code
// (its slot, name, mode and partitions stay, so that the installer sees the
// slot freed), and the result is written as apply writes: the whole
// configuration text as the writer makes it, in place through the safe
// writer, an encrypted container only to -o. A lost key must not wait for
// unrelated repairs: a configuration that already failed validation is still
// written when no rule fails that did not fail before; its line then names
// the rules that fail. A rule that fails only after the revocation keeps the
// file as it is.
//
// One line per target: "<path>: ключ удалён (№017)", "<path>: нет ключа" or
// "<path>: ошибка". Exit status 0 when a key was revoked, 1 when it was
// found nowhere or a target fails validation, 2 on trouble.
#include <algorithm>
#include <iostream>
#include <map>
#include <optional>
#include <set>

#include "cli/apply.h"
#include "cli/cli.h"
#include "cli/find.h"
#include "cli/json.h"
#include "cli/plain_text.h"
#include "cli/report.h"
#include "cli/texts.h"
#include "format/crypto_container.h"
#include "format/file_list.h"
#include "format/reader.h"
#include "format/writer.h"
#include "items/search.h"
#include "model/cp1251.h"
#include "validation/validation.h"

namespace zavro::cli {

namespace {

constexpr int kRevoked = 0;
constexpr int kNotRevoked = 1;
constexpr int kTrouble = 2;

constexpr const char* kRemoved = "ключ удалён";
constexpr const char* kAbsent = "нет ключа";
constexpr const char* kFailed = "ошибка";

struct Options {
    std::string code; // the normal form
    std::vector<std::string> targets;
    InputSpec keys;
    bool dryRun = false;
    bool json = false;
    std::string out;
};

struct Outcome {
    enum Status { Revoked, Absent, Error } status = Absent;
    std::vector<int> keys;
    const char* problem = nullptr; // unreadable, encrypted, invalid, unwritable
    // The rules the result fails: all of them when it is written, those it
    // newly fails when it is not.
    std::vector<validation::FailureReport> failures;
    std::string output;
};

std::set<std::string> Rules(const std::vector<validation::FailureReport>& failures) {
    std::set<std::string> rules;
    for (const auto& failure : failures) rules.insert(failure.rule);
    return rules;
}

Outcome RevokeIn(const Options& options, const std::string& target, TargetWrite& write) {
    Outcome outcome;
    InputSpec input = options.keys;
    input.path = target;
    std::string text;
    std::string key;
    const bool readable = !(IsEncryptedFileName(target) && !options.keys.key && !options.keys.keyFile);
    if (!readable)
        std::cerr << "zavro6ip-cli: revoke-key: " << Tr(Text::EncryptedInFolderNeedsKey, {target}) << "\n";
    if (!readable || LoadInput(input, text, key) != kExitOk) {
        outcome.status = Outcome::Error;
        outcome.problem = "unreadable";
        return outcome;
    }
    T_Command_DEVICE device;
    OpenConfiguration(text, key, device);
    SecureWipe(text);
    SecureWipe(key);
    const std::set<std::string> before = Rules(validation::ListFailures(device));
    outcome.keys = items::RevokeKeyCode(device, options.code);
    if (outcome.keys.empty()) {
        return outcome;
    }
    outcome.status = Outcome::Revoked;
    outcome.failures = validation::ListFailures(device);
    const auto isNew = [&](const validation::FailureReport& f) { return before.count(f.rule) == 0; };
    if (std::any_of(outcome.failures.begin(), outcome.failures.end(), isNew)) {
        std::erase_if(outcome.failures, [&](const auto& f) { return !isNew(f); });
        outcome.status = Outcome::Error;
        outcome.problem = "invalid";
        return outcome;
    }
    if (options.dryRun) {
        return outcome;
    }
    if ((outcome.problem = RefuseContainerInPlace("revoke-key", target, options.out))) {
        outcome.status = Outcome::Error;
        return outcome;
    }
    outcome.output = options.out.empty() ? target : options.out;
    write = TargetWrite{outcome.output, ConfigurationText(device)};
    return outcome;
}

std::string KeysText(const std::vector<int>& keys) {
    std::string text;
    for (const int k : keys) text += (text.empty() ? "" : ", ") + items::KeyNumberText(k);
    return text;
}

void PrintOutcome(const std::string& target, const Outcome& outcome) {
    std::cout << PlainFileName(target) << ": ";
    switch (outcome.status) {
    case Outcome::Revoked: std::cout << kRemoved << " (" << KeysText(outcome.keys) << ")"; break;
    case Outcome::Absent: std::cout << kAbsent; break;
    case Outcome::Error: std::cout << kFailed; break;
    }
    if (outcome.status == Outcome::Revoked && !outcome.failures.empty()) {
        std::cout << "; не проходит проверку:";
        for (const auto& failure : outcome.failures) std::cout << ' ' << failure.rule;
    }
    std::cout << '\n';
    // A refusal for a rule that fails only now shows that rule's block.
    if (outcome.status == Outcome::Error)
        for (const auto& failure : outcome.failures) PrintFailure(std::cout, failure);
    std::cout.flush();
}

void WriteOutcome(JsonWriter& json, const std::string& target, const Outcome& outcome) {
    static constexpr const char* kStatus[] = {"revoked", "absent", "error"};
    json.BeginObject();
    json.Field("path", FileNameText(target));
    json.Field("status", kStatus[outcome.status]);
    json.Key("keys");
    json.BeginArray();
    for (const int k : outcome.keys) json.Number(k);
    json.EndArray();
    json.Key("problem");
    if (outcome.problem) json.String(outcome.problem);
    else json.Null();
    json.Key("failures");
    json.BeginArray();
    for (const auto& failure : outcome.failures) WriteFailure(json, failure);
    json.EndArray();
    json.Key("output");
    if (!outcome.output.empty()) json.String(FileNameText(outcome.output));
    else json.Null();
    json.EndObject();
}

} // namespace

int CmdRevokeKey(const std::vector<std::string>& args) {
    Options options;
    std::optional<std::string> code;
    std::vector<std::string> paths;
    std::string problem;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (ParseInputOption(args, i, options.keys, problem) || ParseOutputOption(args, i, options.out, problem)) {
            if (!problem.empty()) return UsageError("revoke-key: " + problem);
        } else if (a == "--dry-run") {
            options.dryRun = true;
        } else if (a == "--json") {
            options.json = true;
        } else if (a.size() > 1 && a[0] == '-') {
            return UsageError("revoke-key: " + Tr(Text::UnknownOption, {a}));
        } else if (!code) {
            code = a;
        } else {
            paths.push_back(a);
        }
    }
    if (!code) return UsageError("revoke-key: " + Tr(Text::NoKeyCode));
    const std::optional<std::string> normal = items::NormalKeyCode(Utf8ToCp1251(*code));
    if (!normal) return UsageError("revoke-key: " + Tr(Text::BadKeyCode, {*code}));
    options.code = *normal;
    if (paths.empty()) return UsageError("revoke-key: " + Tr(Text::NoPath));
    if (options.keys.key && options.keys.keyFile)
        return UsageError("revoke-key: " + Tr(Text::KeyOptionsExclude));
    for (const std::string& path : paths) {
        if (path.empty()) return UsageError("revoke-key: " + Tr(Text::EmptyTargetName));
        for (std::string& target : ConfigurationPaths(path)) options.targets.push_back(std::move(target));
    }
    if (!options.out.empty() && options.targets.size() != 1)
        return UsageError("revoke-key: " + Tr(Text::OutputOnlyWithOneTarget));
    if (options.out == "-") return UsageError("revoke-key: " + Tr(Text::OutputNotStandardOutput));

    bool revoked = false;
    bool invalid = false;
    bool trouble = false;
    RunVersion version; // the files written
    std::optional<JsonWriter> json;
    if (options.json) {
        json.emplace(std::cout);
        json->BeginObject();
        json->Field("code", Cp1251ToUtf8(options.code));
        json->Field("dryRun", options.dryRun);
        json->Key("targets");
        json->BeginArray();
    }
    const int signal = WriteTargets<Outcome>(
        "revoke-key", options.targets,
        [&](const std::string& target, TargetWrite& write) { return RevokeIn(options, target, write); },
        [&](const std::string& target, Outcome& outcome, const char* failure) {
            if (failure != nullptr) {
                outcome.status = Outcome::Error;
                outcome.problem = failure;
                outcome.output.clear();
            }
            if (outcome.status == Outcome::Revoked && !outcome.output.empty())
                version.Add(outcome.output, outcome.output + ": " + kRemoved + " (" + KeysText(outcome.keys) + ")");
            if (outcome.status == Outcome::Revoked) revoked = true;
            if (outcome.status == Outcome::Revoked && !outcome.failures.empty()) invalid = true;
            if (outcome.status == Outcome::Error) {
                if (outcome.problem == std::string("invalid")) invalid = true;
                else trouble = true;
            }
            if (json) WriteOutcome(*json, target, outcome);
            else PrintOutcome(target, outcome);
        });
    version.Record("revoke-key", "revoke-key " + options.code + ": " + kRemoved + " " +
                                     std::to_string(version.Files()));
    if (json) {
        json->EndArray();
        if (signal != 0) json->Field("stopped", static_cast<long long>(signal));
        json->EndObject();
        json.reset();
    }
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "zavro6ip-cli: revoke-key: " << Tr(Text::CannotWriteStandardOutput) << "\n";
        return kTrouble;
    }
    if (signal != 0) return StoppedStatus(signal);
    if (trouble) return kTrouble;
    return revoked && !invalid ? kRevoked : kNotRevoked;
}

} // namespace zavro::cli
