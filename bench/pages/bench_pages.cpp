// Redraw_All followed by UnLoad_All of a full configuration (250 keys with
// names and codes, every phone and server set) in the main window with
// every registered page, and the same for each page alone, to find the
// page that costs most; and what tracking the user's changes costs: one
// change recorded (UnLoad of every page and the comparison of the texts)
// and one undo (every page redrawn), with 250 keys filled; the decision
// before the window closes (what the user has in hand committed, UnLoad of
// every page, the comparison with the unchanged text); and what the
// recovery journal costs the window's thread per change, and how long a
// change takes to be on disk.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>

#include "model/cp1251.h"
#include "model/device.h"
#include "ui/change_tracker.h"
#include "ui/mainwindow.h"
#include "ui/pages/pages.h"
#include "ui/recovery.h"

using namespace zavro;
using namespace zavro::ui;

namespace {

void FillFull(T_Command_DEVICE& d) {
    d.SetDefaults();
    d.Set_DeviceName(Utf8ToCp1251("Склад 17"));
    d.Set_Ident("0123456789AB");
    d.Set_FileKey("key17");
    for (int k = 1; k <= 250; ++k) {
        d.Set_KeyName(k, Utf8ToCp1251("Ключ ") + std::to_string(k));
        d.Set_KeyCode(k, "0A" + std::to_string(1000000000 + k));
        d.Set_KeyParts(k, PartSet{1 + k % 16});
    }
    for (int i = 1; i <= 9; ++i) {
        d.Set_SmsPhone(i, "+7900123456" + std::to_string(i));
        d.Set_SmsKPhone(i, "+7900223456" + std::to_string(i));
        d.Set_GsmPhone(i, "+7900323456" + std::to_string(i));
    }
    d.Set_GprsActive(true);
    d.Set_LanMode(1);
    for (int n = 1; n <= 3; ++n) {
        d.Set_GprsServer(1, n, "192,168,001,00" + std::to_string(n));
        d.Set_GprsServer(2, n, "srv" + std::to_string(n) + ",example,ru");
        d.Set_LanServer(n, "010,000,000,00" + std::to_string(n));
    }
    d.Set_LanIP("192,168,001,005");
    d.Set_LanMask("255,255,255,000");
    d.Set_LanGateway("192,168,001,001");
    d.Set_LanDNS("008,008,008,008");
}

struct Program {
    std::unique_ptr<TProgram> program;
    TFormMain* form = nullptr;
    Program() {
        program = StartProgram({}, AllPages());
        form = program->FormMain.get();
        form->show();
        QApplication::processEvents();
    }
};

Program& Window() {
    // Qt draws on its offscreen platform, with settings of its own.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QTemporaryDir settings;
    if (qEnvironmentVariableIsEmpty("ZAVRO6IP_SETTINGS"))
        qputenv("ZAVRO6IP_SETTINGS", settings.filePath(QStringLiteral("settings.ini")).toLocal8Bit());
    static int argc = 1;
    static char name[] = "zavro_bench_pages";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    benchmark::DoNotOptimize(app);
    static Program* window = new Program();
    return *window;
}

void BM_RedrawAllUnLoadAll(benchmark::State& state) {
    Program& p = Window();
    T_Command_DEVICE& work = *p.form->WorkDevice();
    for (auto _ : state) {
        state.PauseTiming();
        FillFull(work);
        state.ResumeTiming();
        p.form->Redraw_All();
        p.form->UnLoad_All();
    }
}
BENCHMARK(BM_RedrawAllUnLoadAll)->Unit(benchmark::kMillisecond);

const char* const kPageNames[kEditorPageCount] = {"Common", "Mode", "Indic", "Shleifs", "Rele", "Keys", "SMS",
                                                  "SMSK",   "GSM",  "ZV4",   "GPRS",    "LAN",  "485"};

void BM_PageRedrawUnLoad(benchmark::State& state) {
    Program& p = Window();
    const auto id = static_cast<PageId>(state.range(0));
    EditorPage* page = p.form->Page(id);
    state.SetLabel(std::string(kPageNames[state.range(0)]) + (page == nullptr ? " (not registered)" : ""));
    if (page == nullptr) {
        for (auto _ : state) {
        }
        return;
    }
    T_Command_DEVICE& work = *p.form->WorkDevice();
    FillFull(work);
    p.form->Redraw_All();
    for (auto _ : state) {
        page->Redraw(work);
        page->UnLoad(work);
    }
}
BENCHMARK(BM_PageRedrawUnLoad)->DenseRange(0, kEditorPageCount - 1)->Unit(benchmark::kMicrosecond);

// The window with a full configuration shown and its changes tracked.
TChangeTracker& StartedChanges() {
    Program& p = Window();
    FillFull(*p.form->WorkDevice());
    p.form->Redraw_All();
    TChangeTracker& changes = *p.form->Changes();
    changes.Start();
    return changes;
}

// One change of the password edit, as the user leaving it reports it, recorded.
void BM_RecordChange(benchmark::State& state) {
    TChangeTracker& changes = StartedChanges();
    auto* edit = Window().form->findChild<QLineEdit*>(QStringLiteral("E_Common_Password"));
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        edit->setText(QString::number(10000 + (n++ % 2)));
        state.ResumeTiming();
        changes.Report(edit);
        changes.Flush();
    }
    if (changes.History().UndoSteps() == 0) state.SkipWithError("nothing was recorded");
}
BENCHMARK(BM_RecordChange)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

// One undo: the configuration put back and every page redrawn.
void BM_Undo(benchmark::State& state) {
    TChangeTracker& changes = StartedChanges();
    auto* edit = Window().form->findChild<QLineEdit*>(QStringLiteral("E_Common_Password"));
    edit->setText(QStringLiteral("54321"));
    changes.Report(edit);
    changes.Flush();
    for (auto _ : state) {
        if (!changes.Undo()) state.SkipWithError("nothing to undo");
        state.PauseTiming();
        changes.Redo();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Undo)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

// The decision before closing: once with nothing to commit, once with the
// password edit's typing in hand (committed and recorded as a change).
void BM_DecideBeforeClose(benchmark::State& state) {
    TChangeTracker& changes = StartedChanges();
    auto* edit = Window().form->findChild<QLineEdit*>(QStringLiteral("E_Common_Password"));
    const bool typing = state.range(0) != 0;
    state.SetLabel(typing ? "typing in hand" : "nothing in hand");
    int n = 0;
    bool changed = false;
    for (auto _ : state) {
        if (typing) {
            state.PauseTiming();
            edit->setText(QString::number(10000 + (n++ % 2)));
            edit->setModified(true);
            state.ResumeTiming();
        }
        changed = changes.Changed();
        benchmark::DoNotOptimize(changed);
    }
    if (typing && !changed) state.SkipWithError("the typing was not seen");
}
BENCHMARK(BM_DecideBeforeClose)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

// The window's recovery journal, kept in a folder of its own; the writer's
// events tell when a state is on disk.
struct Journaled {
    QTemporaryDir dir;
    TRecovery* recovery = nullptr;
    std::mutex mutex;
    std::condition_variable written;
    std::uint64_t handed = 0;
    std::uint64_t done = 0;

    void WaitWritten() {
        std::unique_lock<std::mutex> lock(mutex);
        written.wait(lock, [this] { return done >= handed; });
    }
};

Journaled& Journal() {
    static Journaled* j = [] {
        auto* journaled = new Journaled();
        journaled->recovery = new TRecovery(*Window().form, journaled->dir.filePath(QStringLiteral("state")).toStdString());
        journaled->recovery->OnTestEvent = [journaled](const char* event, std::uint64_t n) {
            const std::lock_guard<std::mutex> lock(journaled->mutex);
            if (std::string(event) == "state") journaled->handed = n;
            if (std::string(event) == "written" || std::string(event) == "failed") journaled->done = n;
            journaled->written.notify_all();
        };
        return journaled;
    }();
    return *j;
}

// A full configuration with one change recorded, so that it is unsaved.
TChangeTracker& ChangedWithJournal() {
    Journaled& j = Journal();
    TChangeTracker& changes = StartedChanges();
    auto* edit = Window().form->findChild<QLineEdit*>(QStringLiteral("E_Common_Password"));
    edit->setText(QStringLiteral("54321"));
    changes.Report(edit);
    changes.Flush();
    j.WaitWritten();
    if (!j.recovery->Journaling() || !changes.History().Changed()) std::abort();
    return changes;
}

// What the journal costs the window's thread per change: the state taken
// from the history and handed to the writer's thread.
void BM_JournalChange(benchmark::State& state) {
    ChangedWithJournal();
    Journaled& j = Journal();
    for (auto _ : state) j.recovery->JournalChange();
    j.WaitWritten();
}
BENCHMARK(BM_JournalChange)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

// From a change handed over to the journal replaced on disk (flushed, the
// folder flushed).
void BM_JournalChangeOnDisk(benchmark::State& state) {
    ChangedWithJournal();
    Journaled& j = Journal();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        j.recovery->JournalChange();
        j.WaitWritten();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(BM_JournalChangeOnDisk)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

} // namespace

