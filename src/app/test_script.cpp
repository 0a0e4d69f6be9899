/*
 * Runs the test script. StartTestScript reads the file's non-empty lines into a heap-allocated
 * Runner's queue, and a 5 ms timer calls Tick, which hands commands to Step in order. When Step
 * returns false, the command stays at the front and is retried on a later tick rather than
 * dropped. A pause changes the timer's interval, which ends the current tick, and the next Tick
 * sets the interval back to 5. Journal events and the final "done" go to standard output through
 * Say.
 */
#include "app/test_script.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>

#include "format/reader.h"
#include "format/writer.h"
#include "model/device.h"
#include "ui/change_tracker.h"
#include "ui/mainwindow.h"
#include "ui/recovery.h"

namespace zavro::app {

namespace {

void Say(const std::string& line) {
    const std::string text = line + "\n";
    // Unbuffered, and safe on the journal's thread.
    (void)!::write(STDOUT_FILENO, text.data(), text.size());
}

struct Runner {
    Runner(ui::TProgram& p, ui::TRecovery* r) : program(p), recovery(r) {}
    ui::TProgram& program;
    ui::TRecovery* recovery;
    std::deque<std::string> commands;
    QTimer timer;

    // Runs the next command when it can; false while it waits.
    bool Step() {
        ui::TFormMain& form = *program.FormMain;
        // Copied rather than referenced, since Tick pops the front once Step returns.
        const std::string command = commands.front();
        // The verb is the text before the first blank and arg is the rest: "pause 200" gives
        // "pause" and "200", while a bare "undo" gives an empty arg.
        const auto blank = command.find(' ');
        const std::string verb = command.substr(0, blank);
        const std::string arg = blank == std::string::npos ? std::string() : command.substr(blank + 1);
        if (verb == "click") {
            QWidget* modal = QApplication::activeModalWidget();
            auto* button = modal != nullptr ? modal->findChild<QAbstractButton*>(QString::fromStdString(arg)) : nullptr;
            // With no modal window, no button of that name, or a disabled button, the command
            // keeps waiting. click is the only command that runs while a modal window is up.
            if (button == nullptr || !button->isEnabled()) return false;
            button->click();
            return true;
        }
        // Every other command waits until start-up is done and no modal window is shown.
        if (!form.StartupDone() || QApplication::activeModalWidget() != nullptr) return false;
        T_Command_DEVICE& work = *form.WorkDevice();
        if (verb == "line") {
            // The line is given a CRLF ending before it is read. The pages are then redrawn, and
            // the change is reported and flushed so the tracker records it.
            ReadConfiguration(arg + "\r\n", work);
            form.Redraw_All();
            form.Changes()->Report(form.PagesParam);
            form.Changes()->Flush();
        } else if (verb == "undo") {
            form.Changes()->Undo();
        } else if (verb == "redo") {
            form.Changes()->Redo();
        } else if (verb == "pause") {
            // atoi gives 0 for a missing or non-numeric value, so the timer fires again as soon as
            // it can.
            timer.setInterval(std::atoi(arg.c_str()));
            return true;
        } else if (verb == "dump") {
            form.Changes()->Flush();
            std::ofstream(arg, std::ios::binary) << ConfigurationText(work);
        } else if (verb == "keep") {
            if (recovery != nullptr) recovery->KeepInJournalNow();
        } else if (verb == "exit") {
            ::_exit(std::atoi(arg.c_str()));
        }
        return true;
    }

    void Tick() {
        timer.setInterval(5);
        while (!commands.empty()) {
            if (!Step()) return;
            commands.pop_front();
            // Any interval other than 5 must come from pause, so the tick ends and the remaining
            // commands wait for the timer. "pause 5" therefore does not stop the loop.
            if (timer.interval() != 5) return; // a pause
        }
        // Stops only once the queue is empty, so "done" is printed exactly once.
        timer.stop();
        Say("done");
    }
};

} // namespace

void StartTestScript(ui::TProgram& program, ui::TRecovery* recovery) {
    const char* path = std::getenv("ZAVRO6IP_TEST_SCRIPT");
    // When the variable is unset or empty, no runner is made and the program is left untouched.
    if (path == nullptr || path[0] == '\0') return;
    auto* runner = new Runner(program, recovery);
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) runner->commands.push_back(line);
    if (recovery != nullptr)
        recovery->OnTestEvent = [](const char* event, std::uint64_t sequence) {
            Say(std::string(event) + " " + std::to_string(sequence));
        };
    QObject::connect(&runner->timer, &QTimer::timeout, [runner] { runner->Tick(); });
    // The runner lives as long as the program.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [runner] { delete runner; });
    runner->timer.start(5);
}

} // namespace zavro::app
