// Speed of the key grid, which an installer scrolls and types in: the Keys
// page's Redraw of 250 keys with names, codes and partitions, and one full
// paint of the grid's visible rows. Runs on the offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "model/cp1251.h"
#include "model/device.h"
#include "ui/mainwindow.h"
#include "ui/pages/page_keys.h"
#include "ui/pages/pages.h"
#include "widgets/grid/string_grid.h"

using namespace zavro;
using namespace zavro::ui;

namespace {

// 250 keys with names, modes, codes and partitions; variant shifts them so
// that two configurations differ in every cell.
void FillKeys(T_Command_DEVICE& d, int variant) {
    for (int k = 1; k <= 250; ++k) {
        d.Set_KeyType(k, (k + variant) % 3);
        d.Set_KeyName(k, Utf8ToCp1251("Польз") + std::to_string(k + variant * 1000));
        char code[13];
        std::snprintf(code, sizeof code, "%04X%02X", (k * 7919 + variant) & 0xFFFF, k & 0xFF);
        d.Set_KeyCode(k, code);
        PartSet parts;
        for (int p = 1; p <= 16; ++p)
            if ((k + p + variant) % 3 == 0) parts.Insert(p);
        d.Set_KeyParts(k, parts);
    }
}

struct Program {
    std::unique_ptr<TProgram> program;
    TFormMain* form = nullptr;
    KeysPage* page = nullptr;
    grid::TStringGrid* grid = nullptr;
    T_Command_DEVICE a, b;

    Program() {
        program = StartProgram({}, AllPages());
        form = program->FormMain.get();
        form->show();
        form->GotoItem(form->Tab(PageId::Keys), nullptr);
        page = FindKeysPage(*form);
        grid = form->findChild<grid::TStringGrid*>(QStringLiteral("SG_Keys"));
        a.SetDefaults();
        b.SetDefaults();
        FillKeys(a, 0);
        FillKeys(b, 1);
        *form->WorkDevice() = a;
        form->Redraw_All();
        QApplication::processEvents();
    }
};

// Made after the application and gone before it.
std::unique_ptr<Program> g_program;

Program& TheProgram() {
    if (!g_program) g_program = std::make_unique<Program>();
    return *g_program;
}

void BM_RedrawKeys(benchmark::State& state) {
    Program& p = TheProgram();
    bool second = false;
    for (auto _ : state) {
        // Every cell changes from one Redraw to the next.
        p.page->Redraw(second ? p.b : p.a);
        second = !second;
    }
    p.page->Redraw(p.a);
    QApplication::processEvents();
}
BENCHMARK(BM_RedrawKeys)->Unit(benchmark::kMillisecond);

// One full paint of the visible rows, codes hidden (state 0) or shown (1),
// with the grid focused on a code cell so that the lit cell is drawn too.
void BM_PaintKeysGrid(benchmark::State& state) {
    Program& p = TheProgram();
    p.form->HideKeyCodes = state.range(0) == 0;
    p.grid->setFocus();
    p.grid->setCurrentCell(3, 3);
    QApplication::processEvents();
    QWidget* viewport = p.grid->viewport();
    QImage image(viewport->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        viewport->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["rows"] = static_cast<double>(viewport->height() / p.grid->DefaultRowHeight());
    p.form->HideKeyCodes = true;
}
BENCHMARK(BM_PaintKeysGrid)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("ZAVRO6IP_SETTINGS"))
        qputenv("ZAVRO6IP_SETTINGS", QByteArray("/tmp/zavro_bench_pages_settings.ini"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_program.reset();
    return 0;
}
