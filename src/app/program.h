// The whole program as it runs: the main window with every page, the print
// command and the iButton reader. main() and the tests of the typical job
// assemble it the same way.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/mainwindow.h"

namespace zavro::print {
class TPrintCommand;
}
namespace zavro::keyreader {
class TKeyReader;
}
namespace zavro::ui {
class TRecovery;
}

namespace zavro::app {

struct AssembledProgram {
    std::unique_ptr<ui::TProgram> program;
    print::TPrintCommand* printing = nullptr;  // owned by the main window
    keyreader::TKeyReader* reader = nullptr;   // owned by the main window
    ui::TRecovery* recovery = nullptr;         // owned by the main window
};

// The program's arguments after its own name, as the bytes the system gave
// them (argv after QApplication has taken its own options out). A file
// manager passes a file's name as the file system holds it, which need not
// be UTF-8 (a name written by another system on the panel's disk), and the
// start file must open under exactly that name.
std::vector<std::string> ProgramArguments(int argc, const char* const* argv);

// Starts the program on its arguments (after its own name). The window is
// not shown yet.
AssembledProgram AssembleProgram(const std::vector<std::string>& arguments);

} // namespace zavro::app
