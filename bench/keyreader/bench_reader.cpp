// The iButton reader's cost while the key-code editor has the focus: the
// program's share of one core over two seconds of its event loop, with the
// reader polling every 50 ms. Scenarios (the benchmark's argument):
//   0  no adapter in the settings;
//   1  a USB adapter in the settings but none plugged in (OWFS fails to
//      initialise at every poll);
//   2  a serial adapter in the settings whose device does not exist;
//   3  OWFS's simulated bus with an iButton held on it (typed once).
// Counters: core_percent (process CPU time / wall time × 100) and polls
// per second. Runs on the offscreen platform unless QT_QPA_PLATFORM is set.
#include <benchmark/benchmark.h>

#include <ctime>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QTimer>

#include "keyreader/key_reader.h"
#include "keyreader/owfs_text.h"

using namespace zavro::keyreader;

namespace {

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void RunEventLoop(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void BM_ReaderFocusedEditor(benchmark::State& state) {
    const char* adapters[] = {"", "usb", "/dev/ttyUSB99", "--fake=01"};
    const std::string options = OwfsInitText(adapters[state.range(0)], "");
    QLineEdit editor;
    editor.show();
    editor.activateWindow();
    editor.setFocus();
    TKeyReader reader;
    reader.Open(options);
    reader.StartPolling(&editor);
    RunEventLoop(200); // the first initialisation and typing
    for (auto _ : state) {
        const std::uint64_t polls = reader.PollCount();
        const double cpu = ProcessCpuSeconds();
        QElapsedTimer wall;
        wall.start();
        RunEventLoop(2000);
        const double seconds = static_cast<double>(wall.nsecsElapsed()) * 1e-9;
        state.SetIterationTime(seconds);
        state.counters["core_percent"] = (ProcessCpuSeconds() - cpu) / seconds * 100.0;
        state.counters["polls_per_s"] = static_cast<double>(reader.PollCount() - polls) / seconds;
    }
    reader.StopPolling();
}
BENCHMARK(BM_ReaderFocusedEditor)->DenseRange(0, 3)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
