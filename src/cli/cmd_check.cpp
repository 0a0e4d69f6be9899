// The "check" command: validates a configuration the way a save does.
//
//   zavro6ip-cli check IN [--key KEY|--key-file F] [-v] [--all] [--repair -o OUT] [--json]
//
// Without options the checks run in the save's order and stop at the first
// failure, as if "Исправить" were answered. With --all every rule is
// evaluated on the configuration as read and every failure is listed. With
// --repair the default is taken wherever a rule offers it; a configuration
// that then passes is written to OUT.
//
// A failure is printed on standard output (UTF-8) as one block of four lines:
//
//   Страница: <caption of the page>
//   Ошибка: <message>
//   Рекомендация: <recommendation>
//   Элемент: <control>                        e.g. E_Common_KEY
//   Элемент: <grid>, строка <r>, столбец <c>  e.g. SG_Keys, строка 7, столбец 3
//
// With --all the blocks follow one another separated by an empty line.
// A valid configuration prints nothing, or with -v the line
// "Ошибок не найдено". With --repair -v each default put in is noted on
// standard error as "По умолчанию: <caption>: <message>".
//
// With --json the result is one JSON object instead (see the README).
//
// Exit status: 0 valid (or repaired and written), 3 invalid, 2 usage,
// 1 file error.
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/json.h"
#include "cli/report.h"
#include "cli/texts.h"
#include "validation/validation.h"

namespace zavro::cli {

int CmdCheck(const std::vector<std::string>& args);

namespace v = zavro::validation;

int CmdCheck(const std::vector<std::string>& args) {
    InputSpec input;
    bool verbose = false;
    bool all = false;
    bool repair = false;
    bool json = false;
    std::optional<std::string> outPath;

    std::string problem;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (ParseInputOption(args, i, input, problem)) {
            if (!problem.empty()) return UsageError(problem);
        } else if (a == "-o" || a == "--output") {
            if (i + 1 >= args.size() || args[i + 1].empty())
                return UsageError("check: " + Tr(Text::OptionNeedsValue, {a}));
            if (outPath) return UsageError("check: " + Tr(Text::MoreThanOneOutput));
            outPath = args[++i];
        } else if (a == "-v") {
            verbose = true;
        } else if (a == "--all") {
            all = true;
        } else if (a == "--repair") {
            repair = true;
        } else if (a == "--json") {
            json = true;
        } else if (a.size() > 1 && a[0] == '-') {
            return UsageError("check: " + Tr(Text::UnknownOption, {a}));
        } else if (!input.path.empty()) {
            return UsageError("check: " + Tr(Text::MoreThanOneInput));
        } else {
            input.path = a;
        }
    }
    problem = CheckInputSpec(input);
    if (!problem.empty()) return UsageError("check: " + problem);
    if (all && repair) return UsageError("check: " + Tr(Text::AllAndRepairExclude));
    if (repair && !outPath) return UsageError("check: " + Tr(Text::RepairNeedsOutput));
    if (!repair && outPath) return UsageError("check: " + Tr(Text::OutputOnlyWithRepair));
    if (json && repair && *outPath == "-")
        return UsageError("check: " + Tr(Text::JsonNeedsStandardOutput));

    T_Command_DEVICE device;
    if (const int status = OpenInput(input, device); status != kExitOk) return status;

    std::vector<v::FailureReport> failures;
    std::vector<v::FailureReport> defaults;
    if (all) {
        failures = v::ListFailures(device);
    } else {
        std::optional<v::FailureReport> failure =
            v::ValidateUnattended(device, repair, [&](const v::FailureReport& report) {
                if (json) defaults.push_back(report);
                else if (verbose)
                    std::cerr << "По умолчанию: " << report.caption << ": " << report.message << '\n';
            });
        if (failure) failures.push_back(std::move(*failure));
    }
    // A repaired configuration that passes is written before anything is
    // reported, so that a failed write is what the status tells.
    if (repair && failures.empty()) {
        // "-" writes the repaired configuration to standard output.
        if (const int status = WriteOutput(device, *outPath == "-" ? std::string() : *outPath);
            status != kExitOk)
            return status;
    }

    if (json) {
        JsonWriter out(std::cout);
        out.BeginObject();
        out.Field("path", FileNameText(input.path));
        out.Field("valid", failures.empty());
        out.Key("failures");
        out.BeginArray();
        for (const v::FailureReport& f : failures) WriteFailure(out, f);
        out.EndArray();
        if (repair) {
            out.Key("defaults");
            out.BeginArray();
            for (const v::FailureReport& f : defaults) WriteFailure(out, f);
            out.EndArray();
            out.Key("output");
            if (failures.empty()) out.String(FileNameText(*outPath));
            else out.Null();
        }
        out.EndObject();
    } else {
        for (std::size_t i = 0; i < failures.size(); ++i) {
            if (i > 0) std::cout << '\n';
            PrintFailure(std::cout, failures[i]);
        }
        if (failures.empty() && verbose && !(repair && *outPath == "-"))
            std::cout << "Ошибок не найдено\n";
    }
    std::cout.flush();
    return failures.empty() ? kExitOk : kExitInvalid;
}

} // namespace zavro::cli
