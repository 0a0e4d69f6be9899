// The SMS-К page in the main window on the offscreen platform: opening the
// key check list of a phone (250 items with the keys' captions, laid out and
// painted), and Redraw_SMSK, which refreshes all 250 captions.
#ifdef ZAVRO_BENCH_WIDGETS
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTableWidget>

#include "bench_qt_app.h"
#include "model/cp1251.h"
#include "model/device.h"
#include "ui/mainwindow.h"
#include "ui/pages/page_phones.h"
#include "ui/pages/pages.h"
#include "widgets/grid/grid_editors.h"

using namespace zavro;
using namespace zavro::ui;

namespace {

// The window with every page, showing a configuration whose 250 keys all
// have names, on the SMS-К page; made once.
TFormMain& Window() {
    static std::unique_ptr<TProgram> program = [] {
        bench::EnsureQtApplication();
        if (qEnvironmentVariableIsEmpty("ZAVRO6IP_SETTINGS"))
            qputenv("ZAVRO6IP_SETTINGS", QDir::temp().filePath(QStringLiteral("zavro_bench_settings.ini")).toUtf8());
        auto p = StartProgram({}, AllPages());
        p->FormMain->show();
        T_Command_DEVICE& work = *p->FormMain->WorkDevice();
        for (int k = 1; k <= 250; ++k) work.Set_KeyName(k, Utf8ToCp1251("Польз" + std::to_string(k)));
        work.Set_SmsKKeys(3, KeySet{12, 120, 250});
        p->FormMain->Redraw_All();
        p->FormMain->GotoItem(p->FormMain->Tab(PageId::SMSK), nullptr);
        QCoreApplication::processEvents();
        return p;
    }();
    return *program->FormMain;
}

SMSKPage& Page() { return *dynamic_cast<SMSKPage*>(Window().Page(PageId::SMSK)); }

void BM_SmsKKeyListOpen(benchmark::State& state) {
    TFormMain& window = Window();
    auto* grid = window.findChild<QTableWidget*>(QStringLiteral("SG_SMSK"));
    grid::TGridCheckList* list = Page().KeyList();
    for (auto _ : state) {
        grid->setFocus();
        grid->setCurrentCell(3, 2);
        grid::SG_Open_Edit(grid);
        list->viewport()->repaint(); // laid out and painted before it counts as open
        state.PauseTiming();
        list->Close();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    if (list->count() != 250) state.SkipWithError("the key list does not hold 250 items");
}
BENCHMARK(BM_SmsKKeyListOpen)->Unit(benchmark::kMillisecond);

void BM_Redraw_SMSK(benchmark::State& state) {
    TFormMain& window = Window();
    T_Command_DEVICE& work = *window.WorkDevice();
    SMSKPage& page = Page();
    for (auto _ : state) page.Redraw(work);
    if (page.KeyList()->item(249)->text() != QStringLiteral("Ключ №250(\"Польз250\")"))
        state.SkipWithError("the captions were not refreshed");
}
BENCHMARK(BM_Redraw_SMSK)->Unit(benchmark::kMillisecond);

} // namespace
#endif
