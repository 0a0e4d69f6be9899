// The recovery journal: its file read back exactly or refused as damaged,
// its folder and modes, the lock a running program holds, and the tool's
// recover command.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "format/recovery_journal.h"
#include "format/writer.h"
#include "support/as_user.h"
#include "support/cli_run.h"
#include "support/default_device.h"

using namespace zavro;
namespace fs = std::filesystem;

namespace {

// Every field gets a non-default value. The file path contains non-ASCII letters and a line break,
// the stamp holds a 64-bit number, and the two configuration texts differ only in device name. A
// round trip that drops, truncates or swaps any field therefore fails the equality check.
JournalState SampleState() {
    JournalState s;
    s.sequence = 42;
    s.time = "2026-12-13 16:20:05";
    s.pid = 1234;
    s.kind = 1;
    s.file = "/home/монтажник/объект\nс переводом строки.ini";
    s.stamp = {true, 31000, 1765642805123456789LL};
    T_Command_DEVICE d = testing_support::Defaults();
    s.unchanged = ConfigurationText(d);
    d.Set_DeviceName("\xCF\xF0\xE8\xE1\xEE\xF0 1"); // Прибор 1 in Windows-1251
    s.text = ConfigurationText(d);
    return s;
}

// The mask keeps the permission bits, including setuid, setgid and sticky, so 0700 and 0600
// compare exactly regardless of file type bits.
unsigned ModeOf(const fs::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st.st_mode & 07777;
}

class JournalFolder : public testing::Test {
  protected:
    void SetUp() override {
        // The folder name carries the process id and the test name, so parallel runs and different
        // tests never share a folder. root_ lies several levels below it and is not created here;
        // Create must make the whole chain.
        dir_ = fs::temp_directory_path() / ("zavro-recovery-" + std::to_string(::getpid()) + "-" +
                                            testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        root_ = (dir_ / "state/Ordavel/ZAVRO6IP/recovery").string();
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
    std::string root_;
};

} // namespace

TEST(RecoveryJournalFormat, ReadsBackEveryFieldExactly) {
    const JournalState s = SampleState();
    const std::optional<JournalState> back = ParseJournal(SerializeJournal(s));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, s);
    // A state with all fields but time left default must survive the round trip too.
    JournalState defaults;
    defaults.time = "2026-01-01 00:00:00";
    EXPECT_EQ(ParseJournal(SerializeJournal(defaults)), defaults);
}

TEST(RecoveryJournalFormat, RefusesEveryCutAndEveryChangedByte) {
    const std::string bytes = SerializeJournal(SampleState());
    // Every prefix is refused. Each of the first 400 lengths is tried, then every 97th, to keep
    // the run short over a journal that holds two whole configuration texts.
    for (std::size_t cut = 0; cut < bytes.size(); cut += cut < 400 ? 1 : 97)
        EXPECT_FALSE(ParseJournal(std::string_view(bytes).substr(0, cut))) << "cut at " << cut;
    for (std::size_t at = 0; at < bytes.size(); at += 13) {
        std::string changed = bytes;
        // XOR with 0x20 flips one bit, for example changing a letter's case. Every 13th byte is
        // changed, and each change alone must make the journal unreadable.
        changed[at] = static_cast<char>(changed[at] ^ 0x20);
        EXPECT_FALSE(ParseJournal(changed)) << "byte " << at;
    }
    // One byte past the end is refused as well, so the length must match exactly.
    EXPECT_FALSE(ParseJournal(bytes + "x"));
}

TEST(RecoveryJournalFormat, FolderFollowsXdgStateHome) {
    struct Case {
        const char* state;
        const char* home;
        const char* root;
    } cases[] = {
        {"/s", "/h", "/s/Ordavel/ZAVRO6IP/recovery"},
        {nullptr, "/h", "/h/.local/state/Ordavel/ZAVRO6IP/recovery"},
        {"", "/h", "/h/.local/state/Ordavel/ZAVRO6IP/recovery"},
        {"relative", "/h", "/h/.local/state/Ordavel/ZAVRO6IP/recovery"},
    };
    // The state folder is used only when it is set, non-empty and absolute. A null, empty or
    // relative value falls back to .local/state under the home folder.
    for (const Case& c : cases) EXPECT_EQ(RecoveryRoot(c.state, c.home), c.root);
}

TEST_F(JournalFolder, WrittenOwnerOnlyAndRemovedWithItsLock) {
    int error = 0;
    std::unique_ptr<RecoveryJournal> j = RecoveryJournal::Create(root_, error);
    ASSERT_TRUE(j) << error;
    // Create makes the missing folders and leaves the last one at 0700 regardless of umask.
    EXPECT_EQ(ModeOf(root_), 0700u);
    ASSERT_TRUE(j->Write(SampleState(), error));
    EXPECT_EQ(ModeOf(j->Path()), 0600u);
    const std::vector<JournalEntry> listed = ListJournals(root_);
    ASSERT_EQ(listed.size(), 1u);
    // The entry is listed as running because this process still holds its lock.
    EXPECT_TRUE(listed[0].running);
    EXPECT_EQ(listed[0].state, SampleState());
    ASSERT_TRUE(j->Remove(error));
    EXPECT_TRUE(ListJournals(root_).empty());
    // Releasing the journal object drops its lock file, so after Remove nothing is left.
    j.reset();
    // Nothing is left once a run ends with its journal removed.
    EXPECT_TRUE(fs::is_empty(root_));
}

TEST_F(JournalFolder, RunningProgramsJournalIsNeverClaimedAndAGoneOnesIs) {
    int error = 0;
    std::unique_ptr<RecoveryJournal> running = RecoveryJournal::Create(root_, error);
    ASSERT_TRUE(running);
    ASSERT_TRUE(running->Write(SampleState(), error));
    // A journal whose program is gone: its lock file is there and free.
    std::unique_ptr<RecoveryJournal> gone = RecoveryJournal::Create(root_, error);
    ASSERT_TRUE(gone);
    JournalState older = SampleState();
    older.time = "2026-12-12 10:00:00";
    ASSERT_TRUE(gone->Write(older, error));
    const std::string goneId = gone->Id();
    gone.reset(); // the lock goes; the journal stays, as after a kill

    // Only the journal with a free lock is claimed; the running one is skipped.
    std::vector<ClaimedJournal> claimed = ClaimJournals(root_, "another");
    ASSERT_EQ(claimed.size(), 1u);
    EXPECT_EQ(claimed[0].entry.id, goneId);
    // While claimed, a second start finds nothing to offer.
    EXPECT_TRUE(ClaimJournals(root_, "third").empty());
    // Listing is not affected by claims and still shows both journals.
    EXPECT_EQ(ListJournals(root_).size(), 2u);
    ASSERT_TRUE(RemoveClaimedJournal(claimed[0], error));
    const std::vector<JournalEntry> left = ListJournals(root_);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].id, running->Id());
}

TEST_F(JournalFolder, LeftoversOfProgramsGoneAreCleared) {
    int error = 0;
    std::unique_ptr<RecoveryJournal> running = RecoveryJournal::Create(root_, error);
    ASSERT_TRUE(running);
    const fs::path root(root_);
    // A write of the running program under way, and what gone ones left.
    const fs::path ownTemp = root / ("." + running->Id() + ".journal.Ab12Cd");
    std::ofstream(ownTemp) << "half";
    std::ofstream(root / ".gone-1.journal.Xy34Zw") << "half";
    std::ofstream(root / "gone-1.lock");
    std::ofstream(root / "gone-2.lock");
    std::ofstream(root / "gone-3.journal"); // made for a first write that did not complete
    // ClaimJournals clears the other program's temporary file, both stale locks, and the empty
    // journal. Since the running journal was never written, only its own lock and temporary file
    // remain.
    EXPECT_TRUE(ClaimJournals(root_, "own").empty());
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(root)) left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{ownTemp.filename().string(), running->Id() + ".lock"}));
}

TEST_F(JournalFolder, DamagedJournalIsListedAndKept) {
    int error = 0;
    ASSERT_TRUE(RecoveryJournal::Create(root_, error)); // makes the folder
    std::ofstream(fs::path(root_) / "broken.journal") << "ZAVRO6IP-RECOVERY 1\nsequence 1\n";
    std::vector<ClaimedJournal> claimed = ClaimJournals(root_, "own");
    ASSERT_EQ(claimed.size(), 1u);
    // A journal that fails to parse is still offered, with no state.
    EXPECT_FALSE(claimed[0].entry.state);
    // Dropping the claim leaves the damaged file in place.
    claimed.clear();
    EXPECT_TRUE(fs::exists(fs::path(root_) / "broken.journal"));
}

TEST_F(JournalFolder, UnusableFolderIsRefused) {
    fs::create_directories(dir_ / "state/Ordavel/ZAVRO6IP");
    std::ofstream(root_) << "a file where the folder should be";
    int error = 0;
    EXPECT_FALSE(RecoveryJournal::Create(root_, error));
    // A regular file where the last folder should be is refused with ENOTDIR rather than replaced.
    EXPECT_EQ(error, ENOTDIR);
}

TEST_F(JournalFolder, ReadOnlyFolderIsRefusedToAnOrdinaryUser) {
    // The folder belongs to the ordinary user, who may not write it.
    fs::create_directories(root_);
    // Every folder from root_ up to dir_ is given to the ordinary user, because the loop stops at
    // dir_'s parent. The refusal then comes from the read-only mode, not from ownership.
    for (fs::path p = root_; p != dir_.parent_path(); p = p.parent_path())
        ASSERT_EQ(::chown(p.c_str(), testing_support::OrdinaryUid(), testing_support::OrdinaryGid()), 0);
    fs::permissions(root_, fs::perms::owner_read | fs::perms::owner_exec);
    const int refused = testing_support::RunAsOrdinaryUser([&] {
        int error = 0;
        // Create runs in the ordinary user's context, and the result travels back as 0 or 1.
        return !RecoveryJournal::Create(root_, error) && error == EACCES ? 0 : 1;
    });
    EXPECT_EQ(refused, 0);
    // Write permission is restored so TearDown can remove the folder.
    fs::permissions(root_, fs::perms::owner_all);
}

TEST_F(JournalFolder, FileOnDiskComparedWithTheOneOpened) {
    fs::create_directories(dir_);
    const std::string file = (dir_ / "a.ini").string();
    std::ofstream(file) << "one";
    JournalState s = SampleState();
    s.file = file;
    s.stamp = StampOf(file);
    EXPECT_EQ(CompareFileNow(s), FileNow::Same);
    std::ofstream(file) << "two, longer";
    EXPECT_EQ(CompareFileNow(s), FileNow::Changed);
    fs::remove(file);
    EXPECT_EQ(CompareFileNow(s), FileNow::Missing);
    // An empty path stands for a configuration started from defaults and gets the defaults name.
    s.file.clear();
    EXPECT_EQ(CompareFileNow(s), FileNow::Defaults);
    EXPECT_EQ(JournalFileName(s), kDefaultsConfigurationName);
}

// ---- The tool

class RecoverCommand : public testing_support::CliTest {};

TEST_F(RecoverCommand, ListsAndWritesOutAJournal) {
    // The home folder does not exist, so the root comes only from dir_/state. The env string
    // points the tool at the same folder through XDG_STATE_HOME.
    const std::string root = RecoveryRoot((dir_ / "state").c_str(), "/nonexistent");
    int error = 0;
    std::unique_ptr<RecoveryJournal> j = RecoveryJournal::Create(root, error);
    ASSERT_TRUE(j);
    JournalState s = SampleState();
    s.file = (dir_ / "объект.ini").string();
    ASSERT_TRUE(j->Write(s, error));
    const std::string env = "XDG_STATE_HOME='" + (dir_ / "state").string() + "'";

    testing_support::CliResult r = Run("recover --list", env);
    ASSERT_EQ(r.status, 0) << r.err;
    // The line holds tab-separated fields: index 1, time, program state, the stored file name, the
    // file's state on disk, and the journal path. The file was never created, so it is reported as
    // absent.
    EXPECT_EQ(r.out, "1\t2026-12-13 16:20:05\tпрограмма работает\t" + s.file + "\tфайла нет\t" + j->Path() + "\n");
    // Dropping the object frees the lock, so the JSON below reports running false.
    j.reset(); // the program is gone
    r = Run("recover --list --json", env);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"running\": false"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"file_now\": \"missing\""), std::string::npos) << r.out;

    r = Run("recover 1 -o out.ini", env);
    ASSERT_EQ(r.status, 0) << r.err;
    // out.ini is looked for in dir_, and the written file holds the stored text, not the unchanged
    // one.
    EXPECT_EQ(testing_support::Slurp(dir_ / "out.ini"), s.text);

    struct Bad {
        const char* args;
        int status;
    } bad[] = {{"recover", 2}, {"recover 2", 1}, {"recover 0", 1}, {"recover 1 --json", 2}, {"recover --list x", 2}};
    for (const Bad& b : bad) EXPECT_EQ(Run(b.args, env).status, b.status) << b.args;
}
