// The program: starts the windows and runs the message loop until the main
// window closes.
//
// With the environment variable ZAVRO6IP_STARTUP_BENCHMARK set the program
// quits as soon as its window has been shown (used to measure start-up).
// ZAVRO6IP_TEST_SCRIPT is for tests only (see app/test_script.h).
#include <QApplication>
#include <QIcon>
#include <QTimer>

#include "app/program.h"
#include "app/test_script.h"
#include "widgets/language.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // Russian whatever the system's locale: Qt's own dialogs and menus too.
    zavro::ui::InstallRussian();
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("zavro6ip")));

    // QApplication has removed its own options from argc and argv; what is
    // left are the program's, kept as the bytes they came as.
    const zavro::app::AssembledProgram assembled =
        zavro::app::AssembleProgram(zavro::app::ProgramArguments(argc, argv));
    zavro::ui::TFormMain& form = *assembled.program->FormMain;
    zavro::app::StartTestScript(*assembled.program, assembled.recovery);
    if (qEnvironmentVariableIsSet("ZAVRO6IP_STARTUP_BENCHMARK"))
        QObject::connect(&form, &zavro::ui::TFormMain::firstShown, &app,
                         [] { QTimer::singleShot(0, qApp, &QCoreApplication::quit); });
    // The message loop runs until the main window closes.
    form.show();
    return QApplication::exec();
}
