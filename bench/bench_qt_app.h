// The one Qt application object of the benchmarks that need Qt, made by the
// first of them that runs, on the offscreen platform: a widget application
// when the pages are built, else a plain GUI application.
#pragma once

#include <QCoreApplication>

#ifdef ZAVRO_BENCH_WIDGETS
#include <QApplication>
#else
#include <QGuiApplication>
#endif

namespace zavro::bench {

inline void EnsureQtApplication() {
    if (QCoreApplication::instance() != nullptr) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "zavro_bench";
    static char* argv[] = {name, nullptr};
#ifdef ZAVRO_BENCH_WIDGETS
    new QApplication(argc, argv);
#else
    new QGuiApplication(argc, argv);
#endif
}

} // namespace zavro::bench
