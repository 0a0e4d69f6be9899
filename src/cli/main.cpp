// zavro6ip-cli: the configurator's command-line tool.
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/find.h"
#include "cli/texts.h"

namespace zavro::cli {

int CmdCheck(const std::vector<std::string>& args);
int CmdList(const std::vector<std::string>& args);
int CmdDiff(const std::vector<std::string>& args);
int CmdHistory(const std::vector<std::string>& args);
int CmdApply(const std::vector<std::string>& args);
int CmdRecover(const std::vector<std::string>& args);
int CmdInit(const std::vector<std::string>& args);
int CmdLog(const std::vector<std::string>& args);
int CmdShow(const std::vector<std::string>& args);
int CmdSync(const std::vector<std::string>& args);

namespace {

// A name matched exactly and case-sensitively against argv[1], and the function that receives the
// remaining arguments; its return value becomes the process's exit status.
struct Command {
    const char* name;
    int (*run)(const std::vector<std::string>& args);
};

// The commands of the tool, in the order the usage text lists them.
const Command kCommands[] = {
    {"new", CmdNew},
    {"convert", CmdConvert},
    {"check", CmdCheck},
    {"list", CmdList},
    {"print", CmdPrint},
    {"diff", CmdDiff},
    {"history", CmdHistory},
    {"apply", CmdApply},
    {"find", CmdFind},
    {"revoke-key", CmdRevokeKey},
    {"recover", CmdRecover},
    {"init", CmdInit},
    {"log", CmdLog},
    {"show", CmdShow},
    {"sync", CmdSync},
};

} // namespace

} // namespace zavro::cli

int main(int argc, char** argv) {
    using namespace zavro::cli;
    // Unties the C++ streams from C stdio, so they buffer their output on their own instead of
    // passing each operation through to stdio.
    std::ios::sync_with_stdio(false);
    if (argc < 2) return UsageError(Tr(Text::NoCommand));
    const std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        PrintUsage(std::cout);
        return kExitOk;
    }
    if (name == "--version") {
        std::cout << "zavro6ip-cli " << ZAVRO_VERSION << "\n";
        return kExitOk;
    }
    // Everything after the command name, in order; argv[0] and the name itself are left out.
    const std::vector<std::string> args(argv + 2, argv + argc);
    // Any argument equal to --help or -h shows the usage instead of running the command, even one
    // meant as an option's value, such as --text -h.
    for (const std::string& a : args) {
        if (a == "--help" || a == "-h") {
            PrintUsage(std::cout);
            return kExitOk;
        }
    }
    // Searched in table order; a name that matches no row falls through to the usage error below.
    for (const Command& c : kCommands)
        if (name == c.name) return c.run(args);
    return UsageError(Tr(Text::UnknownCommand, {name}));
}
