// The work folder's history:
//   - a save with its version in a repository of 10,000 configurations
//     (target: median at most 50 ms): the repository found, the file
//     written, its version made with the differences from the last one;
//   - the versions of a file with 1,000 of them, as log lists them (target:
//     at most 200 ms);
//   - a sync that merges 100 files changed at the office with a change of
//     our own, over the local transport (target: at most 2 s): fetch, merge
//     version, working tree updated, push.
// The repositories are made once, in temporary folders, with git's
// configuration of the benchmark's own home. The 9,999 other files of the
// large folder are short configurations: what a save costs grows with the
// number of files in the index and the tree, not with their size.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <benchmark/benchmark.h>
#include <git2.h>

#include "format/writer.h"
#include "model/device.h"
#include "vcs/versioning.h"

namespace {

namespace fs = std::filesystem;
using namespace zavro;

constexpr int kFolderSize = 10000;
constexpr int kVersions = 1000;

fs::path TempFolder(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / ("zavro-bench-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

void PinGitConfiguration(const fs::path& home) {
    fs::create_directories(home);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    setenv("GIT_CONFIG_NOSYSTEM", "1", 1);
}

std::string SiteText(int n, int version) {
    T_Command_DEVICE d;
    d.SetDefaults();
    d.Set_FileKey("site-key");
    d.Set_DeviceName("Site " + std::to_string(n));
    d.Set_SirenTime(1 + version % 200);
    return ConfigurationText(d);
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

const vcs::Signature kAuthor{"Иван Петров", "ivan@office"};

void BM_SaveWithVersionInTenThousandConfigurations(benchmark::State& state) {
    const fs::path dir = TempFolder("vcs-save");
    PinGitConfiguration(dir / "home");
    const fs::path work = dir / "work";
    fs::create_directories(work);
    for (int n = 1; n < kFolderSize; ++n)
        WriteFile(work / ("site" + std::to_string(n) + ".ini"),
                  "oa-Site " + std::to_string(n) + "\r\nst-" + std::to_string(n % 200) + "\r\n");
    const fs::path saved = work / "site0.ini";
    WriteFile(saved, SiteText(0, 0));
    std::string error;
    if (!vcs::MakeFolderRepository(work.string(), &kAuthor, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const vcs::FolderRules rules{work.string(), "/nonexistent-home", {}};
    int version = 0;
    for (auto _ : state) {
        auto repository = vcs::RepositoryForSave(saved.string(), rules, kAuthor, error);
        WriteFile(saved, SiteText(0, ++version));
        if (!repository || !vcs::CommitSave(*repository, saved.string(), kAuthor, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_SaveWithVersionInTenThousandConfigurations)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

void BM_LogOfAThousandVersions(benchmark::State& state) {
    const fs::path dir = TempFolder("vcs-log");
    PinGitConfiguration(dir / "home");
    const fs::path work = dir / "work";
    fs::create_directories(work);
    const fs::path file = work / "site.ini";
    WriteFile(file, SiteText(1, 0));
    std::string error;
    auto repository = vcs::MakeFolderRepository(work.string(), &kAuthor, error);
    for (int v = 1; repository && v < kVersions; ++v) {
        WriteFile(file, SiteText(1, v));
        if (!vcs::CommitSave(*repository, file.string(), kAuthor, error)) repository.reset();
    }
    if (!repository) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        auto opened = vcs::OpenRepository(file.string(), error);
        const auto versions = opened->Log("site.ini", error);
        if (versions.size() != kVersions) state.SkipWithError("not every version listed");
        benchmark::DoNotOptimize(versions.data());
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_LogOfAThousandVersions)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_SyncMergingHundredChangedFiles(benchmark::State& state) {
    constexpr int kFiles = 200;
    constexpr int kChanged = 100;
    const fs::path dir = TempFolder("vcs-sync");
    PinGitConfiguration(dir / "home");
    git_libgit2_init();
    git_repository* bare = nullptr;
    git_repository_init(&bare, (dir / "office.git").c_str(), 1);
    git_repository_free(bare);
    const vcs::Office office{(dir / "office.git").string(), ""};
    fs::create_directories(dir / "anna");
    fs::create_directories(dir / "boris");
    for (int n = 0; n < kFiles; ++n) WriteFile(dir / "anna" / ("site" + std::to_string(n) + ".ini"), SiteText(n, 0));
    std::string error;
    auto anna = vcs::MakeFolderRepository((dir / "anna").string(), &kAuthor, error);
    auto boris = vcs::InitRepository((dir / "boris").string(), error);
    if (!anna || !boris || !anna->Sync(office, kAuthor, nullptr, nullptr).pushed ||
        boris->Sync(office, kAuthor, nullptr, nullptr).status != vcs::SyncStatus::Merged) {
        state.SkipWithError("the office could not be set up");
        return;
    }
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Anna changes 100 files and sends them; Boris changes one of his own.
        ++round;
        std::vector<std::string> files;
        for (int n = 0; n < kChanged; ++n) {
            const std::string name = "site" + std::to_string(n) + ".ini";
            WriteFile(dir / "anna" / name, SiteText(n, round));
            files.push_back(name);
        }
        bool made = false;
        anna->Commit(files, kAuthor, "100 files\n", made, error);
        anna->Sync(office, kAuthor, nullptr, nullptr);
        const std::string own = "site" + std::to_string(kFiles - 1) + ".ini";
        WriteFile(dir / "boris" / own, SiteText(kFiles - 1, round));
        boris->Commit({own}, kAuthor, "own\n", made, error);
        state.ResumeTiming();
        const vcs::SyncResult result = boris->Sync(office, kAuthor, nullptr, nullptr);
        if (result.status != vcs::SyncStatus::Merged || result.changed.size() != kChanged || !result.pushed) {
            state.SkipWithError(("not merged: " + result.error).c_str());
            break;
        }
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_SyncMergingHundredChangedFiles)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
