// The list of a work folder of 10,000 and of 100,000 configurations: how long
// until every row is tested, the longest tick of the window's thread, and the
// memory the list takes.
//
// BM_FileList runs the ticks on the caller's thread back to back (20 ms of
// testing a tick); BM_FileListTimer paces the same ticks as the window's
// 50 ms timer does. BM_FileListWorkers is what the window does now: the rows
// are tested by worker threads and each 50 ms tick takes what they have
// finished, and index each configuration's searchable values for the
// list's search field. The paced times are what the user waits. Counters:
// longest_tick_ms (Build counted as a tick too), build_ms, heap_mb (the heap
// the list holds once every row is tested) and peak_rss_mb (the process's
// high-water mark; run one case at a time with --benchmark_filter='/10000/'
// to read it for that case).
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "format/file_list.h"
#include "items/search.h"
#include "list_folder.h"

using namespace zavro;
using zavro::bench::Folder;

namespace {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::duration<double, std::milli>;

// The heap in use, large blocks (mapped on their own) included.
double HeapMb() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

double PeakRssMb() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

enum class Way { Ticks, PacedTicks, Workers };

struct Figures {
    double longestTick = 0;
    double build = 0;
};

// Lists the folder and tests every row: Build, then ticks; paced, a tick
// starts at most every 50 ms.
Figures ListFolder(const std::string& folder, FileList& list, T_Command_DEVICE& probe, Way way) {
    Figures figures;
    const auto build = Clock::now();
    list.Build(folder, probe);
    if (way == Way::Workers) list.StartTesting();
    figures.build = figures.longestTick = Ms(Clock::now() - build).count();
    auto due = build;
    std::vector<std::size_t> filled;
    for (;;) {
        if (way != Way::Ticks) {
            due += std::chrono::milliseconds(50);
            std::this_thread::sleep_until(due);
        }
        const auto start = Clock::now();
        bool done = false;
        if (way == Way::Workers) {
            filled.clear();
            list.TakeTested(filled);
            done = !list.Testing();
        } else {
            done = list.TestTick(probe, 2, std::chrono::milliseconds(20)) < 2;
        }
        const auto end = Clock::now();
        figures.longestTick = std::max(figures.longestTick, Ms(end - start).count());
        if (end > due) due = end; // a timer does not catch up ticks it missed
        if (done) break;
    }
    return figures;
}

void Run(benchmark::State& state, Way way) {
    const int files = static_cast<int>(state.range(0));
    const std::string folder = Folder(files).string();
    T_Command_DEVICE probe;
    Figures worst;
    double heap = 0;
    for (auto _ : state) {
        const double before = HeapMb();
        FileList list;
        if (way == Way::Workers) list.SetIndexer(items::BuildSearchIndex);
        const Figures figures = ListFolder(folder, list, probe, way);
        worst.longestTick = std::max(worst.longestTick, figures.longestTick);
        worst.build = std::max(worst.build, figures.build);
        heap = std::max(heap, HeapMb() - before);
        if (list.HasUntested()) state.SkipWithError("rows left untested");
        benchmark::DoNotOptimize(list.Rows().data());
    }
    state.counters["longest_tick_ms"] = worst.longestTick;
    state.counters["build_ms"] = worst.build;
    state.counters["heap_mb"] = heap;
    state.counters["peak_rss_mb"] = PeakRssMb();
}

void BM_FileList(benchmark::State& state) { Run(state, Way::Ticks); }
void BM_FileListTimer(benchmark::State& state) { Run(state, Way::PacedTicks); }
void BM_FileListWorkers(benchmark::State& state) { Run(state, Way::Workers); }

BENCHMARK(BM_FileList)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_FileList)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_FileListTimer)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_FileListTimer)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_FileListWorkers)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_FileListWorkers)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace
