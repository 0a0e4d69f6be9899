// The printed form: PaintConfigurationForm on a recording canvas, and the
// whole PDF of a configuration whose 250 different keys take several pages.
#include <string>

#include <benchmark/benchmark.h>

#include "model/cp1251.h"
#include "print/form.h"
#include "print/recording_canvas.h"

#ifdef ZAVRO_BENCH_PDF
#include "bench_qt_app.h"
#include "print/pdf_form.h"
#endif

using namespace zavro;

namespace {

// Every key different, so that no run collapses and every key is a row.
const T_Command_DEVICE& KeysConfiguration() {
    static const T_Command_DEVICE device = [] {
        T_Command_DEVICE d;
        d.SetDefaults();
        d.Set_DeviceName(Utf8ToCp1251("Склад 17"));
        d.Set_Ident("0123456789AB");
        for (int k = 1; k <= 250; ++k) {
            d.Set_KeyName(k, Utf8ToCp1251("Ключ ") + std::to_string(k));
            d.Set_KeyCode(k, "0A" + std::to_string(1000 + k));
            d.Set_KeyParts(k, PartSet{1 + k % 16});
        }
        return d;
    }();
    return device;
}

void BM_PaintConfigurationFormRecording(benchmark::State& state) {
    const T_Command_DEVICE& device = KeysConfiguration();
    for (auto _ : state) {
        print::RecordingCanvas canvas;
        const int pages = print::PaintConfigurationForm(canvas, device, "12.12.2026");
        benchmark::DoNotOptimize(pages);
        benchmark::DoNotOptimize(canvas.Ops().data());
    }
}
BENCHMARK(BM_PaintConfigurationFormRecording)->Unit(benchmark::kMillisecond);

#ifdef ZAVRO_BENCH_PDF
void BM_PrintFormPdf250Keys(benchmark::State& state) {
    // Qt draws on its offscreen platform, as the tool does.
    bench::EnsureQtApplication();
    const T_Command_DEVICE& device = KeysConfiguration();
    int pages = 0;
    for (auto _ : state) {
        const print::PdfResult pdf =
            print::RenderFormPdf(device, QStringLiteral("ZAVRO"), QStringLiteral("12.12.2026"));
        if (!pdf.ok) state.SkipWithError("the PDF could not be made");
        pages = pdf.pages;
        benchmark::DoNotOptimize(pdf.bytes.data());
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_PrintFormPdf250Keys)->Unit(benchmark::kMillisecond);
#endif

} // namespace
