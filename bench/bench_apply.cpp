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

} // namespace
