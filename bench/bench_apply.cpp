// One patch applied to a fleet of 1,000 configurations by the tool itself,
// as an installer runs it: every target read, patched, validated and
// written back through the safe writer. Target: at most 2 s.
//
// The files are written and flushed to the disk before each run, as a
// folder of panels' configurations lies on the disk; replacing a file that
// is on the disk costs the file system more than one written just before.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "format/writer.h"
#include "model/device.h"

namespace {

namespace fs = std::filesystem;
using namespace zavro;

constexpr int kFleet = 1000;

void BM_ApplyPatchToThousandConfigurations(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / ("zavro-bench-apply-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "fleet");
    // A different configuration per site: name, key and APN of its own.
    auto siteText = [](int n) {
        T_Command_DEVICE d;
        d.SetDefaults();
        d.Set_FileKey("site-key");
        d.Set_DeviceName("Site " + std::to_string(n));
        d.Set_GprsAPN(1, "apn" + std::to_string(n % 7));
        d.Set_KeyName(1, "!Guard");
        d.Set_KeyCode(1, "0000" + std::to_string(10000000 + n));
        d.Set_KeyParts(1, PartSet{1});
        return ConfigurationText(d);
    };
    std::ofstream(dir / "p.txt", std::ios::binary) << "ga1-m2m,operator,ru\r\nsa-010,000,000,001.162\r\n";
    std::string command = std::string(ZAVRO_CLI) + " apply " + (dir / "p.txt").string();
    for (int n = 1; n <= kFleet; ++n) command += " " + (dir / "fleet" / (std::to_string(n) + ".ini")).string();
    command += " >/dev/null";

    for (auto _ : state) {
        state.PauseTiming();
        for (int n = 1; n <= kFleet; ++n)
            std::ofstream(dir / "fleet" / (std::to_string(n) + ".ini"), std::ios::binary) << siteText(n);
        ::sync();
        state.ResumeTiming();
        if (std::system(command.c_str()) != 0) state.SkipWithError("apply failed");
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_ApplyPatchToThousandConfigurations)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// A lost key looked for in a folder of 10,000 configurations, as the list
// reads the folder: every file read and indexed by the list's workers, the
// key in every hundredth. Target: at most 1 s. Counter: tool_cpu_ms, the
// processor time of one run of the tool (its threads together), which a
// machine shared with other work does not stretch as it does the real time.
void BM_FindKeyInTenThousandConfigurations(benchmark::State& state) {
    constexpr int kFiles = 10000;
    const fs::path dir = fs::temp_directory_path() / ("zavro-bench-find-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (int n = 0; n < kFiles; ++n) {
        T_Command_DEVICE d;
        d.SetDefaults();
        d.Set_FileKey("site-key");
        d.Set_DeviceName("Site " + std::to_string(n));
        d.Set_GprsServer(1, 1, "010,000,000," + std::to_string(100 + n % 100));
        d.Set_SmsPhone(1, "+7900" + std::to_string(1000000 + n));
        for (int k = 1; k <= 20; ++k) {
            d.Set_KeyName(k, "User " + std::to_string(k));
            d.Set_KeyCode(k, std::to_string(100000000000LL + n * 100 + k));
            d.Set_KeyParts(k, PartSet{1});
        }
        if (n % 100 == 0) d.Set_KeyCode(21, "766C963715FF");
        std::ofstream(dir / ("site" + std::to_string(n) + ".ini"), std::ios::binary) << ConfigurationText(d);
    }
    const std::string command =
        std::string(ZAVRO_CLI) + " find --code 766C-9637-15FF " + dir.string() + " >/dev/null";
    const auto childCpuMs = [] {
        rusage usage{};
        ::getrusage(RUSAGE_CHILDREN, &usage);
        const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + t.tv_usec / 1e3; };
        return ms(usage.ru_utime) + ms(usage.ru_stime);
    };
    const double cpuBefore = childCpuMs();
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("find found nothing");
    state.counters["tool_cpu_ms"] = (childCpuMs() - cpuBefore) / static_cast<double>(state.iterations());
    fs::remove_all(dir);
}
BENCHMARK(BM_FindKeyInTenThousandConfigurations)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
