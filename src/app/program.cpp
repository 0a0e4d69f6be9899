/*
 * Turns the arguments the system passed into strings and assembles the running program. The window
 * with every page is built first, and the print command, key reader and recovery are then attached
 * to it.
 */
#include "app/program.h"

#include <utility>

#include "keyreader/program_reader.h"
#include "print/print_command.h"
#include "ui/pages/pages.h"
#include "ui/recovery.h"

namespace zavro::app {

std::vector<std::string> ProgramArguments(int argc, const char* const* argv) {
    std::vector<std::string> arguments;
    // Starts at 1 to skip the program's own name and skips null entries. Each other argument is
    // copied byte for byte, so {"prog", "a.cfg"} gives {"a.cfg"}.
    for (int i = 1; i < argc; ++i)
        if (argv[i] != nullptr) arguments.emplace_back(argv[i]);
    return arguments;
}

AssembledProgram AssembleProgram(const std::vector<std::string>& arguments) {
    AssembledProgram assembled;
    assembled.program = ui::StartProgram(arguments, ui::AllPages());
    // StartProgram must run first, because each later attachment dereferences program and its
    // FormMain.
    assembled.printing = print::AttachPrinting(*assembled.program->FormMain);
    assembled.reader = keyreader::AttachKeyReader(*assembled.program);
    assembled.recovery = ui::AttachRecovery(*assembled.program);
    return assembled;
}

} // namespace zavro::app
