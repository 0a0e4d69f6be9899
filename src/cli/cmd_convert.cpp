// The commands new and convert.
#include <iostream>

#include "cli/cli.h"
#include "cli/texts.h"

namespace zavro::cli {

// Only output options are accepted here, and any other argument is a usage error. The defaults are
// written with the output path left empty when no option names one, the same empty path that check
// passes for "-".
int CmdNew(const std::vector<std::string>& args) {
    std::string out;
    std::string problem;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (ParseOutputOption(args, i, out, problem)) {
            if (!problem.empty()) return UsageError(problem);
            continue;
        }
        return UsageError("new: " + Tr(Text::UnexpectedArgument, {args[i]}));
    }
    T_Command_DEVICE device;
    device.SetDefaults();
    return WriteOutput(device, out);
}

int CmdConvert(const std::vector<std::string>& args) {
    InputSpec input;
    std::string out;
    std::string problem;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // The output parser is tried first, and the || stops at the first parser that takes the
        // argument, so an argument is never read twice.
        if (ParseOutputOption(args, i, out, problem) || ParseInputOption(args, i, input, problem)) {
            if (!problem.empty()) return UsageError(problem);
            continue;
        }
        // A lone "-" is not an option, so it falls through and becomes the input path.
        if (args[i].size() > 1 && args[i][0] == '-')
            return UsageError("convert: " + Tr(Text::UnknownOption, {args[i]}));
        if (!input.path.empty()) return UsageError("convert: " + Tr(Text::MoreThanOneInput));
        input.path = args[i];
    }
    problem = CheckInputSpec(input);
    if (!problem.empty()) return UsageError("convert: " + problem);
    T_Command_DEVICE device;
    // A failed open returns OpenInput's own status, so nothing is written.
    if (const int status = OpenInput(input, device); status != kExitOk) return status;
    return WriteOutput(device, out);
}

} // namespace zavro::cli
