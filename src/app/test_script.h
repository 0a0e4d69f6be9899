// For tests only: drives the running program from a script named by the
// environment variable ZAVRO6IP_TEST_SCRIPT, so that a test can start the
// real program as a child process, make changes, and kill it at any moment.
// Not for installers; nothing in the window changes without the variable.
//
// One command a line, run in order on the window's thread:
//   line TEXT     merges a configuration line (la1-Zone) into the working
//                 configuration as a change made on the pages
//   undo, redo    as Ctrl+Z and Ctrl+Y
//   pause MS      waits
//   click NAME    presses the button NAME of the modal window shown (waits
//                 for it), e.g. B_Restore of the recovery window
//   dump PATH     writes the working configuration's text to PATH
//   keep          keeps the state in the journal now (as at a logout)
//   exit N        ends the program at once with status N
// The journal's events are printed to standard output as they happen:
// "state N" (handed to the writer), "written N", "removed 0", "failed 0";
// "done" once the script has run.
#pragma once

#include <string>

namespace zavro::ui {
struct TProgram;
class TRecovery;
} // namespace zavro::ui

namespace zavro::app {

// Starts the script's runner when the variable is set; nothing otherwise.
void StartTestScript(ui::TProgram& program, ui::TRecovery* recovery);

} // namespace zavro::app
