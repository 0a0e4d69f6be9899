// The one writer: a table of targets, each checked for what it holds
// afterwards and for no temporary file left beside it; batches; signals.
#include <algorithm>
#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "format/replace_file.h"
#include "support/as_user.h"
#include "support/cli_run.h"

namespace zavro {
namespace {

namespace fs = std::filesystem;
using testing_support::Slurp;

// The two contents differ, so every check can tell a replaced file from a kept one.
const std::string kNew = "new contents\r\n";
const std::string kOld = "old contents\r\n";

// The temporary stream closes at the end of the statement, so the file is complete when Put
// returns.
void Put(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// lstat describes a symbolic link itself, not what it points to. On failure the test is marked
// failed and a zeroed struct is returned.
struct stat StatOf(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
    return st;
}

// The names in a folder, hidden ones included.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class ReplaceFileTest : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("zavro-replace-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // The small disk is detached first, even if still busy, so remove_all deletes the real
        // folder and not just the mounted one's contents.
        if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
        fs::remove_all(dir_);
    }
    // A file system of 64 KiB of its own on the test's folder, when the
    // process may mount one.
    bool MountSmallDisk() {
        // Mounting needs privilege. Where it fails, mounted_ stays false, TearDown skips
        // unmounting, and the caller skips its test.
        mounted_ = ::mount("tmpfs", dir_.c_str(), "tmpfs", 0, "size=64k,mode=0755") == 0;
        return mounted_;
    }

    fs::path dir_;
    bool mounted_ = false;
};

// ---- The table of targets

struct Target {
    const char* name;
    // Makes what the folder holds before the write; returns the path written.
    std::function<fs::path(const fs::path& dir)> make;
    // The status ReplaceFile must return for this target.
    ReplaceStatus expected;
    // Checks the folder afterwards (beyond "no temporary file").
    std::function<void(const fs::path& dir)> check;
};

std::vector<Target> Targets() {
    return {
        {"new file", [](const fs::path& d) { return d / "config.ini"; }, ReplaceStatus::Replaced,
         [](const fs::path& d) {
             EXPECT_EQ(Slurp(d / "config.ini"), kNew);
             // umask can only be read by setting it, so it is set and restored at once. With a
             // umask of 022, the expected mode is 0644.
             const mode_t mask = ::umask(0);
             ::umask(mask);
             EXPECT_EQ(StatOf(d / "config.ini").st_mode & 07777, 0666 & ~mask);
         }},
        {"existing file, its mode kept",
         [](const fs::path& d) {
             Put(d / "config.ini", kOld);
             ::chmod((d / "config.ini").c_str(), 0640);
             return d / "config.ini";
         },
         ReplaceStatus::Replaced,
         [](const fs::path& d) {
             EXPECT_EQ(Slurp(d / "config.ini"), kNew);
             EXPECT_EQ(StatOf(d / "config.ini").st_mode & 07777, 0640u);
         }},
        {"folder",
         [](const fs::path& d) {
             fs::create_directory(d / "config.ini");
             return d / "config.ini";
         },
         ReplaceStatus::NotRegular, [](const fs::path& d) { EXPECT_TRUE(fs::is_directory(d / "config.ini")); }},
        {"no such folder", [](const fs::path& d) { return d / "missing" / "config.ini"; },
         ReplaceStatus::CannotCreate, [](const fs::path& d) { EXPECT_FALSE(fs::exists(d / "missing")); }},
        {"link: the file it names is replaced",
         [](const fs::path& d) {
             fs::create_directory(d / "real");
             Put(d / "real" / "config.ini", kOld);
             // The relative link and the file it names sit in different folders. The check on
             // real/ shows no temporary file was left there either.
             fs::create_symlink("real/config.ini", d / "config.ini");
             return d / "config.ini";
         },
         ReplaceStatus::Replaced,
         [](const fs::path& d) {
             EXPECT_TRUE(fs::is_symlink(d / "config.ini"));
             EXPECT_EQ(Slurp(d / "real" / "config.ini"), kNew);
             EXPECT_EQ(Names(d / "real"), std::vector<std::string>{"config.ini"});
         }},
        {"link to a file not there yet",
         [](const fs::path& d) {
             // The link points to a name that does not exist yet. The file is created at that
             // name, and the link stays a link.
             fs::create_symlink("made.ini", d / "config.ini");
             return d / "config.ini";
         },
         ReplaceStatus::Replaced,
         [](const fs::path& d) {
             EXPECT_TRUE(fs::is_symlink(d / "config.ini"));
             EXPECT_EQ(Slurp(d / "made.ini"), kNew);
         }},
        {"hard-linked file: the link is split",
         [](const fs::path& d) {
             Put(d / "config.ini", kOld);
             // The new contents go to a new file put in config.ini's place, so other.ini keeps the
             // old contents and config.ini has one link.
             fs::create_hard_link(d / "config.ini", d / "other.ini");
             return d / "config.ini";
         },
         ReplaceStatus::Replaced,
         [](const fs::path& d) {
             EXPECT_EQ(Slurp(d / "config.ini"), kNew);
             EXPECT_EQ(Slurp(d / "other.ini"), kOld);
             EXPECT_EQ(StatOf(d / "config.ini").st_nlink, 1u);
         }},
        {"owner and group kept",
         [](const fs::path& d) {
             Put(d / "config.ini", kOld);
             ::chmod((d / "config.ini").c_str(), 0604);
             // Only root can give the file to another owner. The check then requires the new file
             // to carry that owner, group and mode.
             if (::geteuid() == 0) {
                 EXPECT_EQ(::chown((d / "config.ini").c_str(), testing_support::kOrdinaryUid,
                                   testing_support::kOrdinaryGid),
                           0);
             }
             return d / "config.ini";
         },
         ReplaceStatus::Replaced,
         [](const fs::path& d) {
             const struct stat st = StatOf(d / "config.ini");
             EXPECT_EQ(st.st_uid, testing_support::OrdinaryUid());
             EXPECT_EQ(st.st_gid, testing_support::OrdinaryGid());
             EXPECT_EQ(st.st_mode & 07777, 0604u);
             EXPECT_EQ(Slurp(d / "config.ini"), kNew);
         }},
    };
}

TEST_F(ReplaceFileTest, TableOfTargets) {
    for (const Target& t : Targets()) {
        SCOPED_TRACE(t.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        const fs::path path = t.make(dir_);
        // The names are taken before the write, so a failed write can be shown to add nothing to
        // the folder.
        std::vector<std::string> before = Names(dir_);
        const ReplaceResult r = ReplaceFile(path.string(), kNew);
        EXPECT_EQ(r.status, t.expected) << "errno " << r.error;
        EXPECT_EQ(r.Ok(), t.expected == ReplaceStatus::Replaced);
        if (!r.Ok()) {
            EXPECT_NE(r.error, 0);
            EXPECT_EQ(Names(dir_), before); // nothing beside the target
        }
        t.check(dir_);
        // Any name starting with a dot, at any depth, counts as a temporary file left by the
        // writer.
        for (const auto& e : fs::recursive_directory_iterator(dir_))
            EXPECT_NE(e.path().filename().string().front(), '.') << "temporary file left: " << e.path();
    }
}

// A file of codes and keys is created for its user alone.
TEST_F(ReplaceFileTest, NewFileWithAModeOfItsOwn) {
    EXPECT_TRUE(ReplaceFile((dir_ / "kept.ini").string(), kNew, 0600).Ok());
    EXPECT_EQ(StatOf(dir_ / "kept.ini").st_mode & 07777, 0600u);
    EXPECT_EQ(Slurp(dir_ / "kept.ini"), kNew);
}

// A 0444 file in the user's own folder is refused as an ordinary user
// (root may write any file, so the write runs as "nobody").
TEST_F(ReplaceFileTest, ReadOnlyFileRefusedForOrdinaryUser) {
    const fs::path target = dir_ / "config.ini";
    Put(target, kOld);
    ::chmod(target.c_str(), 0444);
    ::chmod(dir_.c_str(), 0755);
    if (::geteuid() == 0) {
        // As root, the folder and file are given to the ordinary user. The folder stays writable
        // by its owner, so the refusal must come from the file's 0444 mode.
        ASSERT_EQ(::chown(dir_.c_str(), testing_support::kOrdinaryUid, testing_support::kOrdinaryGid), 0);
        ASSERT_EQ(::chown(target.c_str(), testing_support::kOrdinaryUid, testing_support::kOrdinaryGid), 0);
    }
    const int status = testing_support::RunAsOrdinaryUser(
        [&] { return static_cast<int>(ReplaceFile(target.string(), kNew).status); });
    EXPECT_EQ(status, static_cast<int>(ReplaceStatus::NotWritable));
    EXPECT_EQ(Slurp(target), kOld);
    EXPECT_EQ(Names(dir_), std::vector<std::string>{"config.ini"});
}

// A full file system: the write fails, the old file stays, nothing is left.
TEST_F(ReplaceFileTest, FullDiskKeepsTheOldFile) {
    if (!MountSmallDisk()) GTEST_SKIP() << "no small file system can be mounted here";
    const fs::path target = dir_ / "config.ini";
    Put(target, kOld);
    // 256 KiB cannot fit on the 64 KiB disk, so the write fails with ENOSPC partway through.
    const std::string big(256 * 1024, 'x');
    const ReplaceResult r = ReplaceFile(target.string(), big);
    EXPECT_EQ(r.status, ReplaceStatus::CannotWrite);
    EXPECT_EQ(r.error, ENOSPC);
    EXPECT_EQ(Slurp(target), kOld);
    EXPECT_EQ(Names(dir_), std::vector<std::string>{"config.ini"});
    // And a write that fits still works on the same disk.
    EXPECT_TRUE(ReplaceFile(target.string(), kNew).Ok());
    EXPECT_EQ(Slurp(target), kNew);
}

// ---- Batches

TEST_F(ReplaceFileTest, BatchCommitsEveryStagedFileAndReportsEachFailure) {
    fs::create_directory(dir_ / "folder.ini");
    ReplaceBatch batch;
    EXPECT_TRUE(batch.Stage((dir_ / "a.ini").string(), "A").Ok());
    // A folder target fails at staging time and is not counted, so Staged is 2 and Commit returns
    // results only for the staged files, in staging order.
    EXPECT_EQ(batch.Stage((dir_ / "folder.ini").string(), "F").status, ReplaceStatus::NotRegular);
    EXPECT_TRUE(batch.Stage((dir_ / "b.ini").string(), "B").Ok());
    EXPECT_EQ(batch.Staged(), 2u);
    // Until the commit, the targets are untouched.
    EXPECT_FALSE(fs::exists(dir_ / "a.ini"));
    const std::vector<ReplaceResult> results = batch.Commit();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(results[0].Ok() && results[1].Ok());
    EXPECT_EQ(results[1].target, (dir_ / "b.ini").string());
    EXPECT_EQ(Slurp(dir_ / "a.ini"), "A");
    EXPECT_EQ(Slurp(dir_ / "b.ini"), "B");
    EXPECT_EQ(Names(dir_), (std::vector<std::string>{"a.ini", "b.ini", "folder.ini"}));
}

TEST_F(ReplaceFileTest, AbandonedBatchLeavesNothing) {
    Put(dir_ / "a.ini", kOld);
    {
        ReplaceBatch batch;
        EXPECT_TRUE(batch.Stage((dir_ / "a.ini").string(), kNew).Ok());
        EXPECT_TRUE(batch.Stage((dir_ / "b.ini").string(), kNew).Ok());
        // Each staged target gets one temporary file in its own folder as soon as it is staged.
        EXPECT_EQ(Names(dir_).size(), 3u); // a.ini and two temporary files
    }
    // When an uncommitted batch leaves its scope, its temporary files are removed and a.ini is
    // left as it was.
    EXPECT_EQ(Names(dir_), std::vector<std::string>{"a.ini"});
    EXPECT_EQ(Slurp(dir_ / "a.ini"), kOld);
}

// ---- Folders

TEST_F(ReplaceFileTest, MakeFolderWithItsMode) {
    int error = 0;
    EXPECT_TRUE(MakeFolder((dir_ / "kept").string(), 0700, error));
    EXPECT_EQ(StatOf(dir_ / "kept").st_mode & 07777, 0700u);
    // A folder that already exists counts as success.
    EXPECT_TRUE(MakeFolder((dir_ / "kept").string(), 0700, error)); // already there
    Put(dir_ / "file", "x");
    EXPECT_FALSE(MakeFolder((dir_ / "file").string(), 0700, error));
    EXPECT_EQ(error, EEXIST);
    // Missing parent folders are not made, so the call fails with ENOENT.
    EXPECT_FALSE(MakeFolder((dir_ / "no" / "such").string(), 0700, error));
    EXPECT_EQ(error, ENOENT);
}

// ---- Signals: a child stages files, then a signal arrives

std::atomic<int> g_stopSignal{0};
// The signal number is stored in an atomic, since the hook runs on the signal's arrival. Returning
// true lets the child survive its own kill and reach the code after it.
bool StopByItself(int signal) {
    g_stopSignal = signal;
    return true;
}

// Runs stage-then-signal in a child; returns its wait status.
int ChildStagingThenSignalled(const fs::path& dir, int signal, InterruptHook hook) {
    // Only the child stages files and is signalled; the parent waits and inspects how it ended.
    const pid_t child = ::fork();
    if (child == 0) {
        SetInterruptHook(hook);
        ReplaceBatch batch;
        for (int i = 0; i < 20; ++i)
            batch.Stage((dir / ("t" + std::to_string(i) + ".ini")).string(), kNew);
        ::kill(::getpid(), signal);
        // With a hook that stops the program by itself, it gets here: the
        // batch is dropped and the program ends as after that signal.
        if (g_stopSignal != 0) {
            // _exit skips destructors, so the batch's temporary files are removed explicitly
            // first. Exiting with 128 plus the signal number follows the shell's convention for a
            // program ended by that signal.
            batch.Abandon();
            ::_exit(128 + g_stopSignal);
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

TEST_F(ReplaceFileTest, SignalRemovesTemporaryFiles) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        // With no hook, the child must die by the very signal sent, after the twenty temporary
        // files have been removed.
        const int status = ChildStagingThenSignalled(dir_, signal, nullptr);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_TRUE(Names(dir_).empty());
    }
}

TEST_F(ReplaceFileTest, HookLetsTheProgramStopByItself) {
    const int status = ChildStagingThenSignalled(dir_, SIGTERM, StopByItself);
    ASSERT_TRUE(WIFEXITED(status));
    // With the hook, the child exits normally with the code it chose, and nothing is left in the
    // folder.
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
    EXPECT_TRUE(Names(dir_).empty());
}

} // namespace
} // namespace zavro
