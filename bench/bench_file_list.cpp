// The list of a work folder of 10,000 and of 100,000 configurations: how long
// until every row is tested, the longest tick of the window's thread, and the
// memory the list takes.
//
// BM_FileList runs the background ticks back to back (20 ms of testing a
// tick); BM_FileListTimer paces them as the window's 50 ms timer does, so its
// time is what the user waits. Counters: longest_tick_ms (Build counted as a
// tick too), heap_mb (the heap the list holds once every row is tested) and
// peak_rss_mb (the process's high-water mark; run one case at a time with
// --benchmark_filter to read it for that case).
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include <benchmark/benchmark.h>

#include "format/file_list.h"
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

// Lists the folder and tests every row as the window does: Build, then
// ticks; paced, a tick starts at most every 50 ms. Returns the longest tick.
double ListFolder(const std::string& folder, FileList& list, T_Command_DEVICE& probe, bool paced) {
    const auto build = Clock::now();
    list.Build(folder, probe);
    double longest = Ms(Clock::now() - build).count();
    auto due = build;
    for (;;) {
        if (paced) {
            due += std::chrono::milliseconds(50);
            std::this_thread::sleep_until(due);
        }
        const auto start = Clock::now();
        const int tested = list.TestTick(probe, 2, std::chrono::milliseconds(20));
        const auto end = Clock::now();
        longest = std::max(longest, Ms(end - start).count());
        if (paced && end > due) due = end; // a timer does not catch up ticks it missed
        if (tested < 2) break;
    }
    return longest;
}

void Run(benchmark::State& state, bool paced) {
    const int files = static_cast<int>(state.range(0));
    const std::string folder = Folder(files).string();
    T_Command_DEVICE probe;
    double longestTick = 0;
    double heap = 0;
    for (auto _ : state) {
        const double before = HeapMb();
        FileList list;
        longestTick = std::max(longestTick, ListFolder(folder, list, probe, paced));
        heap = std::max(heap, HeapMb() - before);
        benchmark::DoNotOptimize(list.Rows().data());
    }
    state.counters["longest_tick_ms"] = longestTick;
    state.counters["heap_mb"] = heap;
    state.counters["peak_rss_mb"] = PeakRssMb();
}

void BM_FileList(benchmark::State& state) { Run(state, false); }
void BM_FileListTimer(benchmark::State& state) { Run(state, true); }

BENCHMARK(BM_FileList)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_FileList)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_FileListTimer)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_FileListTimer)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace
