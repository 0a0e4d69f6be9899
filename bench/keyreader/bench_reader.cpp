// The iButton reader's cost while the key-code editor has the focus: the
// program's share of one core over two seconds of its event loop, with the
// reader polling every 50 ms. Scenarios (the benchmark's argument):
//   0  no adapter in the settings;
//   1  a USB adapter in the settings but none plugged in (OWFS fails to
//      initialise at every poll);
//   2  a serial adapter in the settings whose device does not exist;
//   3  OWFS's simulated bus with an iButton held on it (typed once).
// Counters: core_percent (process CPU time / wall time × 100) and polls
// per second.
//
// The reader finding an adapter again after it dropped out, with a key held
// on the reader all the while and a second key touched when the adapter is
// back: recovery_ms, from the adapter's return to the second key typed;
// failed_polls while it was away; typed, the codes typed (two when the held
// key is not typed again). Over a bus double whose adapter is away for the
// benchmark's argument in milliseconds, and over an owserver (with OWFS's
// simulated bus) killed and started again after that long. Last, the
// reader opened on an owserver that only starts after that long:
// recovery_ms from the server's start to the key typed.
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM is set.
#include <benchmark/benchmark.h>

#include <ctime>
#include <mutex>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include "keyreader/key_reader.h"
#include "keyreader/owfs_bus.h"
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

Rom KeyRom(std::uint8_t last) {
    Rom rom{kKeyFamily, 0x10, 0x20, 0x30, 0x40, 0x50, last, 0};
    rom[7] = OneWireCrc8(rom.data(), 7);
    return rom;
}

// A bus whose adapter can be taken away: sessions then fail.
struct DoubleState {
    std::mutex mutex;
    bool adapter = true;
    std::vector<Rom> present;
};

class DoubleBus : public OneWireBus {
public:
    explicit DoubleBus(std::shared_ptr<DoubleState> s) : s_(std::move(s)) {}
    bool OpenSession() override {
        const std::lock_guard lock(s_->mutex);
        return s_->adapter;
    }
    bool Setup() override { return true; }
    SearchResult Next(Rom& rom) override {
        const std::lock_guard lock(s_->mutex);
        if (cursor_ < s_->present.size()) {
            rom = s_->present[cursor_++];
            return SearchResult::Device;
        }
        cursor_ = 0;
        return SearchResult::End;
    }
    void EndSession() override {}

private:
    std::shared_ptr<DoubleState> s_;
    std::size_t cursor_ = 0;
};

// Runs the event loop until the reader has typed `count` codes or the time is up.
bool WaitTyped(const int& typed, int count, int ms) {
    QElapsedTimer t;
    t.start();
    while (typed < count && t.elapsed() < ms) RunEventLoop(5);
    return typed >= count;
}

// From the adapter's return until the second key is typed: the iteration's
// time and the counters of a recovery.
void RecordRecovery(benchmark::State& state, const TKeyReader& reader, const int& typed,
                    std::uint64_t failedBefore, int ms) {
    QElapsedTimer back;
    back.start();
    WaitTyped(typed, 2, ms);
    const double recovery = static_cast<double>(back.elapsed());
    RunEventLoop(200);
    state.SetIterationTime(recovery / 1000.0);
    state.counters["recovery_ms"] = recovery;
    state.counters["failed_polls"] = static_cast<double>(reader.FailedPollCount() - failedBefore);
    state.counters["typed"] = typed;
}

void BM_RecoveryBusDouble(benchmark::State& state) {
    for (auto _ : state) {
        auto bus = std::make_shared<DoubleState>();
        bus->present = {KeyRom(1)};
        TKeyReader reader([bus](const std::string&) { return std::make_unique<DoubleBus>(bus); });
        reader.Open("double");
        QLineEdit editor;
        editor.show();
        editor.setFocus();
        int typed = 0;
        QObject::connect(&reader, &TKeyReader::codeTyped, [&typed] { ++typed; });
        reader.StartPolling(&editor);
        if (!WaitTyped(typed, 1, 2000)) {
            state.SkipWithError("the held key was not typed");
            return;
        }
        {
            const std::lock_guard lock(bus->mutex);
            bus->adapter = false;
        }
        const std::uint64_t failedBefore = reader.FailedPollCount();
        RunEventLoop(static_cast<int>(state.range(0)));
        {
            const std::lock_guard lock(bus->mutex);
            bus->adapter = true;
            bus->present = {KeyRom(1), KeyRom(2)};
        }
        RecordRecovery(state, reader, typed, failedBefore, 5000);
        reader.StopPolling();
    }
}
BENCHMARK(BM_RecoveryBusDouble)->Arg(500)->Arg(2000)->Arg(5000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

bool ServerUp(quint16 port) {
    for (int i = 0; i < 100; ++i) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (socket.waitForConnected(100)) return true;
        RunEventLoop(20);
    }
    return false;
}

// A free port of the loopback for an owserver of its own.
quint16 FreePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Starts owserver with a simulated adapter (fake: its --fake= devices) on
// the address and waits until it takes connections.
bool StartOwserver(QProcess& server, const QString& address, quint16 port, const char* fake) {
    server.start(QStringLiteral("owserver"), {QString::fromLatin1(fake), QStringLiteral("-p"), address,
                                              QStringLiteral("--foreground")});
    return server.waitForStarted() && ServerUp(port);
}

void BM_RecoveryOwserver(benchmark::State& state) {
    if (QStandardPaths::findExecutable(QStringLiteral("owserver")).isEmpty() || !LoadOwfsApi()) {
        state.SkipWithError("owserver or libowcapi is not installed");
        return;
    }
    for (auto _ : state) {
        const quint16 port = FreePort();
        const QString address = QStringLiteral("127.0.0.1:%1").arg(port);
        QProcess server;
        if (!StartOwserver(server, address, port, "--fake=01")) {
            state.SkipWithError("owserver did not start");
            return;
        }
        TKeyReader reader;
        reader.Open(OwfsInitText(address.toStdString(), ""));
        QLineEdit editor;
        editor.show();
        editor.setFocus();
        int typed = 0;
        QObject::connect(&reader, &TKeyReader::codeTyped, [&typed] { ++typed; });
        reader.StartPolling(&editor);
        if (!WaitTyped(typed, 1, 5000)) {
            state.SkipWithError("the held key was not typed");
            return;
        }
        server.kill();
        server.waitForFinished();
        const std::uint64_t failedBefore = reader.FailedPollCount();
        RunEventLoop(static_cast<int>(state.range(0)));
        if (!StartOwserver(server, address, port, "--fake=01,01")) {
            state.SkipWithError("owserver did not start again");
            return;
        }
        RecordRecovery(state, reader, typed, failedBefore, 10000);
        reader.StopPolling();
        server.kill();
        server.waitForFinished();
    }
}
void BM_RecoveryOwserverLateStart(benchmark::State& state) {
    if (QStandardPaths::findExecutable(QStringLiteral("owserver")).isEmpty() || !LoadOwfsApi()) {
        state.SkipWithError("owserver or libowcapi is not installed");
        return;
    }
    for (auto _ : state) {
        const quint16 port = FreePort();
        const QString address = QStringLiteral("127.0.0.1:%1").arg(port);
        TKeyReader reader;
        reader.Open(OwfsInitText(address.toStdString(), ""));
        QLineEdit editor;
        editor.show();
        editor.setFocus();
        int typed = 0;
        QObject::connect(&reader, &TKeyReader::codeTyped, [&typed] { ++typed; });
        reader.StartPolling(&editor);
        RunEventLoop(static_cast<int>(state.range(0)));
        QProcess server;
        if (!StartOwserver(server, address, port, "--fake=01")) {
            state.SkipWithError("owserver did not start");
            return;
        }
        QElapsedTimer back;
        back.start();
        WaitTyped(typed, 1, 10000);
        const double recovery = static_cast<double>(back.elapsed());
        state.SetIterationTime(recovery / 1000.0);
        state.counters["recovery_ms"] = recovery;
        state.counters["typed"] = typed;
        reader.StopPolling();
        server.kill();
        server.waitForFinished();
    }
}
BENCHMARK(BM_RecoveryOwserverLateStart)->Arg(2000)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK(BM_RecoveryOwserver)->Arg(500)->Arg(2000)->Arg(5000)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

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
