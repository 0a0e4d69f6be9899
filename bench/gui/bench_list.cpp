// List mode in the main window (offscreen) on a work folder of 10,000 and of
// 100,000 configurations: "Открыть" is pressed, and the time runs until the
// last row is tested (the background timer stops). Counters:
// longest_event_ms, the longest the window's thread went without a turn of
// an event loop (the press itself included), so the longest the window did
// not answer: a timer of 2 ms on that thread measures the gaps between its
// turns, in nested loops as well; longest_dispatch_ms, the longest a single
// event of the thread's own loop lasted, nested loops run inside it included;
// peak_rss_mb, the process's high-water mark (run one size at a time with
// --benchmark_filter to read it for that size).
#include <sys/resource.h>

#include <algorithm>
#include <chrono>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>

#include "../list_folder.h"
#include "services/work_settings.h"
#include "ui/document_ops.h"
#include "ui/mainwindow.h"

using namespace zavro;
using namespace zavro::ui;

namespace {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::duration<double, std::milli>;

// Times every event the thread's loop hands out (not the nested ones).
class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        if (depth_ > 0) return QApplication::notify(receiver, event);
        ++depth_;
        const auto start = Clock::now();
        const bool result = QApplication::notify(receiver, event);
        longest_ = std::max(longest_, Ms(Clock::now() - start).count());
        --depth_;
        return result;
    }
    void Reset() { longest_ = 0; }
    double Longest() const { return longest_; }

private:
    int depth_ = 0;
    double longest_ = 0;
};

double PeakRssMb() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_ListModeWindow(benchmark::State& state) {
    const int files = static_cast<int>(state.range(0));
    const std::string folder = bench::Folder(files).string();
    auto* app = static_cast<TimedApplication*>(QApplication::instance());
    std::unique_ptr<TProgram> program = StartProgram({});
    TFormMain& form = *program->FormMain;
    form.show();
    QEventLoop settle;
    QTimer::singleShot(200, &settle, &QEventLoop::quit);
    settle.exec();
    ParamWork.ListModeOpenSave = true;
    ParamWork.ListPathSave = folder + "/";
    double longest = 0;
    double longestDispatch = 0;
    for (auto _ : state) {
        app->Reset();
        // The gaps between turns of whichever loop runs.
        double longestGap = 0;
        Clock::time_point lastTurn = Clock::now();
        QTimer probe;
        probe.setTimerType(Qt::PreciseTimer);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            const Clock::time_point now = Clock::now();
            longestGap = std::max(longestGap, Ms(now - lastTurn).count());
            lastTurn = now;
        });
        probe.start(2);
        QEventLoop loop;
        QTimer::singleShot(0, &form, [&form] { form.B_OpenClick(); });
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (form.ListFileConfig->isVisible() && !form.TimerTestListConfig->isActive()) loop.quit();
        });
        poll.start(10);
        loop.exec();
        probe.stop();
        longest = std::max(longest, longestGap);
        longestDispatch = std::max(longestDispatch, app->Longest());
        state.PauseTiming();
        // Back to the normal view for the next round.
        form.ButtonVisible(true);
        form.ListFileConfig->hide();
        state.ResumeTiming();
    }
    state.counters["rows"] = form.ListFileConfig->topLevelItemCount();
    state.counters["longest_event_ms"] = longest;
    state.counters["longest_dispatch_ms"] = longestDispatch;
    state.counters["peak_rss_mb"] = PeakRssMb();
    program.reset();
}
BENCHMARK(BM_ListModeWindow)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The search field of list mode over a folder whose rows are all tested:
// each character typed filters the list and the window draws it. Counters:
// longest_char_ms and mean_char_ms, from the key press to the list drawn.
void BM_ListSearchTyping(benchmark::State& state) {
    const int files = static_cast<int>(state.range(0));
    const std::string folder = bench::Folder(files).string();
    std::unique_ptr<TProgram> program = StartProgram({});
    TFormMain& form = *program->FormMain;
    form.show();
    ParamWork.ListModeOpenSave = true;
    ParamWork.ListPathSave = folder + "/";
    form.B_OpenClick();
    while (form.TimerTestListConfig->isActive()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    auto* field = form.findChild<QLineEdit*>(QStringLiteral("E_ListSearch"));
    field->setFocus();
    QCoreApplication::processEvents();
    const QString typed = QStringLiteral("object 12");
    double longest = 0;
    double total = 0;
    int characters = 0;
    for (auto _ : state) {
        for (const QChar c : typed) {
            const auto start = Clock::now();
            QKeyEvent press(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(field, &press);
            form.ListFileConfig->viewport()->repaint();
            QCoreApplication::processEvents();
            const double ms = Ms(Clock::now() - start).count();
            longest = std::max(longest, ms);
            total += ms;
            ++characters;
        }
        state.PauseTiming();
        field->clear();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["longest_char_ms"] = longest;
    state.counters["mean_char_ms"] = total / std::max(1, characters);
    program.reset();
}
BENCHMARK(BM_ListSearchTyping)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("ZAVRO6IP_SETTINGS"))
        qputenv("ZAVRO6IP_SETTINGS", QByteArray("/tmp/zavro_bench_list_settings.ini"));
    TimedApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
