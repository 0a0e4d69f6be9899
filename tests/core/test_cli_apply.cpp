// One change for many panels: diff --patch, apply, and the --json output of
// check, list, diff and apply, run as installers run them.
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <thread>
#include <string>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "format/reader.h"
#include "format/text_buffer.h"
#include "format/writer.h"
#include "model/cp1251.h"
#include "support/as_user.h"
#include "support/cli_run.h"
#include "support/container_builder.h"
#include "support/default_device.h"
#include "support/json_reader.h"

namespace zavro {
namespace {

namespace fs = std::filesystem;
using testing_support::CliResult;
using testing_support::Json;
using testing_support::JsonReader;
using testing_support::Slurp;

// A valid configuration of a site: the defaults with a file key, changed.
std::string SiteText(const std::function<void(T_Command_DEVICE&)>& change = {}) {
    // SiteText starts from the test defaults and sets a file key, which check requires (bad.ini
    // below fails on E_Common_KEY without one). It then runs the optional change; an empty
    // function is skipped. The device is rendered in the writer's form.
    T_Command_DEVICE d = testing_support::Defaults();
    d.Set_FileKey("site-key");
    if (change) change(d);
    return ConfigurationText(d);
}

// KeyPetrov fills key 1 with a name, a code and parts 1 and 2. Tests use it to build a site on
// which a patch's key collides with key 1.
void KeyPetrov(T_Command_DEVICE& d) {
    d.Set_KeyName(1, "!Petrov");
    d.Set_KeyCode(1, "00000000ABCD");
    d.Set_KeyParts(1, PartSet{1, 2});
}

// The fixture adds folder snapshots to CliTest, which supplies dir_, Write and Run.
class Apply : public testing_support::CliTest {
  protected:
    // Every file of the folder with its bytes, temporary files included.
    std::map<std::string, std::string> Snapshot() {
        // .out and .err are left out because the forked run in SignalStopsTheRunCleanly writes its
        // streams there. Every other file is captured, leftover temporaries included, so equal
        // snapshots mean no file was added, removed or changed.
        std::map<std::string, std::string> files;
        for (const auto& e : fs::directory_iterator(dir_)) {
            const std::string name = e.path().filename().string();
            if (name != ".out" && name != ".err") files[name] = Slurp(e.path());
        }
        return files;
    }
};

// ---- The table of patches: apply(diff --patch A B) to A gives B

struct Site {
    // The name is used only in the trace of each case.
    const char* name;
    std::string text; // what the panel's file holds
};

// The change is applied to the device opened from the site's converted text.
struct Change {
    const char* name;
    std::function<void(T_Command_DEVICE&)> change;
};

// The test covers 3 sites and 5 changes, giving 15 cases. Each checks diff --patch, apply, the
// concatenation rule and that applying the patch twice changes nothing.
TEST_F(Apply, PatchOfTwoConfigurationsTurnsTheFirstIntoTheSecond) {
    const Site sites[] = {
        {"default", SiteText()},
        {"keys", SiteText([](T_Command_DEVICE& d) {
             KeyPetrov(d);
             d.Set_DeviceName(Utf8ToCp1251("Склад 7"));
             d.Set_GprsAPN(1, "internet,operator,ru");
             d.Set_SmsType(2, 1);
             d.Set_SmsPhone(2, "+79001234567");
         })},
        // Written by hand: LF line ends, a comment, most commands left out.
        {"hand", "; site 12\nks1-site-key\noa-Hall\nlm3-2.90\nsn2-1.+79007654321\nga1-old,apn\n"},
    };
    const Change changes[] = {
        {"GPRS server address",
         [](T_Command_DEVICE& d) { d.Set_GprsServer(1, 1, "010,000,000,001"); }},
        {"APN", [](T_Command_DEVICE& d) { d.Set_GprsAPN(1, "m2m,operator,ru"); }},
        {"key added",
         [](T_Command_DEVICE& d) {
             d.Set_KeyName(5, "!Sidorov");
             d.Set_KeyCode(5, "0000001234EF");
             d.Set_KeyParts(5, PartSet{3});
         }},
        {"loop type", [](T_Command_DEVICE& d) { d.Set_ShleifType(3, 6); }},
        {"phone removed",
         [](T_Command_DEVICE& d) {
             d.Set_SmsType(2, 0);
             d.Set_SmsPhone(2, "");
         }},
    };
    for (const Site& site : sites) {
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(site.name) + ", " + change.name);
            Write("a.ini", site.text);
            // B: A opened, changed and saved as the window does.
            const std::string opened = Run("convert a.ini").out;
            T_Command_DEVICE b;
            OpenConfiguration(LoadTextBuffer(opened), "", b);
            change.change(b);
            const std::string expected = ConfigurationText(b);
            Write("b.ini", expected);
            // When the change leaves the converted text as it was, diff must exit 0. apply then
            // reports no change and keeps A's original bytes, even a hand-written layout.
            const bool same = opened == expected;

            const CliResult patch = Run("diff a.ini b.ini --patch -o p.txt");
            EXPECT_EQ(patch.status, same ? 0 : 1) << patch.err;

            // The patch is applied to a copy, so a.ini stays the source for the concatenation
            // check below.
            fs::copy_file(dir_ / "a.ini", dir_ / "t.ini", fs::copy_options::overwrite_existing);
            const CliResult applied = Run("apply p.txt t.ini");
            EXPECT_EQ(applied.status, 0) << applied.out << applied.err;
            EXPECT_EQ(applied.out, same ? "t.ini: без изменений\n" : "t.ini: изменено\n");
            EXPECT_EQ(Slurp(dir_ / "t.ini"), same ? site.text : expected);

            // The result is convert of A's text followed by the patch's lines.
            Write("c.ini", site.text + Slurp(dir_ / "p.txt"));
            EXPECT_EQ(Run("convert c.ini").out, expected);
            // Applied to B the patch changes nothing.
            EXPECT_EQ(Run("apply p.txt b.ini").out, "b.ini: без изменений\n");
        }
    }
}

// The dry run reports all three targets and exits 1 because b.ini would fail. It changes no file.
TEST_F(Apply, DryRunPrintsTheDifferencesAndLeavesEveryByte) {
    Write("p.txt", "ga1-m2m\r\nua02-!Sidorov    .DCBA\r\n");
    Write("a.ini", SiteText());
    Write("b.ini", SiteText(KeyPetrov)); // key 2 would repeat key 1's code
    Write("c.gsm", "ks1-k\noa-X\nga1-m2m\n");
    const auto before = Snapshot();
    // The modification time is checked besides the bytes: rewriting the same bytes would leave the
    // snapshot equal but move the time.
    const auto times = fs::last_write_time(dir_ / "a.ini");
    const CliResult r = Run("apply --dry-run p.txt a.ini b.ini c.gsm");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_TRUE(Snapshot() == before);
    EXPECT_EQ(fs::last_write_time(dir_ / "a.ini"), times);
    // Targets are reported in command-line order, so a.ini's line starts the output. Its
    // differences follow, indented by two spaces.
    EXPECT_EQ(r.out.find("a.ini: изменено\n"), 0u) << r.out;
    EXPECT_NE(r.out.find("  SIM-карта №1, APN-сервер: \"\" -> \"m2m\"\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("b.ini: ошибка\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Страница: Ключи\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("c.gsm: изменено\n"), std::string::npos) << r.out;
}

// One target fails and another succeeds. The run exits 1, the failing file keeps its bytes, and
// the other file is written.
TEST_F(Apply, AFailingResultLeavesItsFileWhileTheOthersAreWritten) {
    Write("p.txt", "ua02-!Sidorov    .DCBA\r\n");
    const std::string dup = Write("dup.ini", SiteText(KeyPetrov)), ok = Write("ok.ini", SiteText());
    const std::string before = Slurp(dup);
    const CliResult r = Run("apply p.txt dup.ini ok.ini");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(Slurp(dup), before);
    EXPECT_NE(Slurp(ok), SiteText());
    EXPECT_NE(Slurp(ok).find("ua02-!Sidorov"), std::string::npos);
    // The rule's block as check prints it, after the target's line.
    EXPECT_EQ(r.out.rfind("dup.ini: ошибка\nСтраница: Ключи\nОшибка: ", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("Элемент: SG_Keys, строка 1, столбец 3"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("ok.ini: изменено\n"), std::string::npos);

    // A target that is missing or cannot be read is trouble; the others are still done.
    Write("ok2.ini", SiteText());
    // A target that cannot be read raises the status to 2. The targets after it are still written
    // and reported, in order.
    const CliResult t = Run("apply p.txt absent.ini ok2.ini");
    EXPECT_EQ(t.status, 2);
    EXPECT_EQ(t.out, "absent.ini: ошибка\nok2.ini: изменено\n");
    EXPECT_NE(t.err.find("absent.ini"), std::string::npos);
}

TEST_F(Apply, ABadPatchLineTouchesNothing) {
    Write("a.ini", SiteText());
    Write("b.ini", "oa-X\r\n");
    Write("p.txt", "ga1-m2m\r\n\r\nst-30 garbage\r\nsd-60\r\n");
    const auto before = Snapshot();
    const CliResult r = Run("apply p.txt a.ini b.ini");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("p.txt:3:"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("st-30 garbage"), std::string::npos) << r.err;
    EXPECT_TRUE(Snapshot() == before);
    // A patch file that does not exist is also trouble (2), and no target is touched.
    EXPECT_EQ(Run("apply absent.txt a.ini").status, 2);
    EXPECT_TRUE(Snapshot() == before);
}

// A container cannot be replaced in place. With a key but no -o the run exits 2 and keeps the
// container's bytes. With -o, the patched plain text goes to the named file.
TEST_F(Apply, ContainersAreWrittenOnlyToOut) {
    const std::string key = "k-2024";
    const std::string header =
        Utf8ToCp1251("ЗАВРО КОРВАЛ IP/GPRS 8") + "\r\nSklad     0123456789AB";
    const std::string container =
        header + testing_support::EncipherPayload(testing_support::MakePayload("oa-Y\r\n"), key);
    const fs::path cry = Write("site.cry", container);
    Write("p.txt", "ga1-m2m\r\n");
    EXPECT_EQ(Run("apply p.txt site.cry").status, 2); // no key: usage
    const CliResult inPlace = Run("apply p.txt site.cry --key " + key);
    EXPECT_EQ(inPlace.status, 2);
    EXPECT_EQ(inPlace.out, "site.cry: ошибка\n");
    EXPECT_EQ(Slurp(cry), container);
    const CliResult out = Run("apply p.txt site.cry --key " + key + " -o site.ini");
    EXPECT_EQ(out.status, 0) << out.err;
    EXPECT_EQ(out.out, "site.cry: изменено\n");
    EXPECT_EQ(Slurp(cry), container);
    const std::string text = Slurp(dir_ / "site.ini");
    EXPECT_NE(text.find("oa-Y "), std::string::npos);
    EXPECT_NE(text.find("ga1-m2m "), std::string::npos);
    // The result carries the container's key as its file key.
    EXPECT_NE(text.find("ks1-k-2024 "), std::string::npos); // the file-key rule
    // With a wrong key the output file is never created.
    EXPECT_EQ(Run("apply p.txt site.cry --key wrong -o x.ini").status, 2);
    EXPECT_FALSE(fs::exists(dir_ / "x.ini"));
    // -o takes exactly one target.
    Write("a.ini", SiteText());
    // -o with two targets is refused, and so is a patch with no targets.
    EXPECT_EQ(Run("apply p.txt a.ini site.ini -o x.ini").status, 2);
    EXPECT_EQ(Run("apply p.txt").status, 2);
}

// The target already holds ga1-m2m, so the result equals its parsed content. It is not rewritten:
// its LF line ends and its modification time remain.
TEST_F(Apply, UnchangedTargetsAreNotWritten) {
    const fs::path a = Write("a.ini", "oa-X\nga1-m2m\n");
    Write("p.txt", "ga1-m2m\r\n");
    const auto time = fs::last_write_time(a);
    const CliResult r = Run("apply p.txt a.ini");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "a.ini: без изменений\n");
    EXPECT_EQ(Slurp(a), "oa-X\nga1-m2m\n");
    EXPECT_EQ(fs::last_write_time(a), time);
}

// The target is a symlink. apply writes through it into real.ini, and the link stays a link.
// real.ini keeps its 0640 mode.
TEST_F(Apply, AFileReplacedInPlaceKeepsItsLinkAndPermissions) {
    const fs::path real = Write("real.ini", SiteText());
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink("real.ini", dir_ / "link.ini");
    Write("p.txt", "ga1-m2m\r\n");
    const CliResult r = Run("apply p.txt link.ini");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.ini"));
    EXPECT_NE(Slurp(real).find("ga1-m2m "), std::string::npos);
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // No temporary file is left behind.
    EXPECT_TRUE(Snapshot().size() == 3u);
}

// 600 targets are written in batches, with target 300 failing. The test expects every line in
// order, and s300's block equal to what check prints for it.
TEST_F(Apply, ManyTargetsAreWrittenInBatchesAndReportedInOrder) {
    // More targets than one batch of the writer holds, one of them failing
    // in the middle of a batch.
    Write("p.txt", "ga1-m2m\r\n");
    std::string targets;
    std::string expected;
    for (int n = 1; n <= 600; ++n) {
        const std::string name = "s" + std::to_string(n) + ".ini";
        // Target 300 has no "ks1-" line, so it fails the file-key rule and must stay as written.
        Write(name, n == 300 ? "oa-no key\r\n" : "ks1-k\r\noa-" + std::to_string(n) + "\r\n");
        targets += " " + name;
        expected += name + (n == 300 ? ": ошибка\n" : ": изменено\n");
        // check's output for s300 is appended after s300's error line, which pins apply's failure
        // block to check's exact text.
        if (n == 300) expected += Run("check s300.ini").out;
    }
    const CliResult r = Run("apply p.txt" + targets);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.out, expected);
    EXPECT_EQ(Slurp(dir_ / "s300.ini"), "oa-no key\r\n");
    EXPECT_NE(Slurp(dir_ / "s600.ini").find("ga1-m2m "), std::string::npos);
    EXPECT_NE(Slurp(dir_ / "s1.ini").find("oa-1 "), std::string::npos);
    // 601 files are the 600 targets plus p.txt, so no temporary file is left after the batches.
    EXPECT_EQ(Snapshot().size(), 601u);
}

// ---- What apply refuses: named with its reason, exit 2, every byte kept

struct Refusal {
    const char* name;
    std::map<std::string, std::string> files; // besides a.ini, a valid site
    const char* command;
    const char* reason; // in standard error
};

// Each refusal starts from an emptied folder holding a valid a.ini plus its own files. It must
// exit 2, name its reason on standard error, report no target as changed, and leave the snapshot
// equal.
TEST_F(Apply, RefusalsNameTheTargetAndTouchNothing) {
    // The line is 1040005 bytes, under 1048576. The refusal reported is about a.ini's result, not
    // about reading the patch.
    const std::string hugeName = "oa-" + std::string(1040000, 'N') + "\r\n";
    const std::vector<Refusal> refusals = {
        {"not a configuration",
         {{"notes.txt", "buy milk\r\n"}, {"other.ini", "[window]\r\nwidth=640\r\n"}, {"empty.ini", ""},
          {"p.txt", "ga1-m2m\r\n"}},
         "apply p.txt notes.txt other.ini empty.ini", "no command of the configuration"},
        {"siren time out of range", {{"p.txt", "ga1-m2m\r\nst-5000\r\n"}}, "apply p.txt a.ini",
         "p.txt:2: value 5000 outside its range 0..999"},
        {"duty message out of range", {{"p.txt", "om-480\r\n"}}, "apply p.txt a.ini", "0..48"},
        {"loop mode out of range", {{"p.txt", "lm1-99\r\n"}}, "apply p.txt a.ini", "1..16"},
        {"result over the read limit", {{"p.txt", hugeName}}, "apply p.txt a.ini", "a.ini: the result would be over 1048576 bytes"},
        {"empty -o", {{"p.txt", "ga1-m2m\r\n"}}, "apply p.txt a.ini -o ''", "-o needs a file name"},
        {"a folder", {{"p.txt", "ga1-m2m\r\n"}}, "apply p.txt a.ini -o .", "not a regular file"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        Write("a.ini", SiteText());
        for (const auto& [name, bytes] : r.files)
            Write(name, bytes);
        const auto before = Snapshot();
        const CliResult result = Run(r.command);
        EXPECT_EQ(result.status, 2) << result.err;
        EXPECT_NE(result.err.find(r.reason), std::string::npos) << result.err;
        EXPECT_EQ(result.out.find(": изменено"), std::string::npos) << result.out;
        EXPECT_TRUE(Snapshot() == before);
    }
}

// A file its user may not write is refused as the window refuses it (as an
// ordinary user: root may write any file); one it may write keeps its
// owner, group and mode.
TEST_F(Apply, ReadOnlyTargetRefusedOwnerAndModeKept) {
    // ro.ini gets mode 0444 and rw.ini 0640. The folder is made 0755 and, with the files, is given
    // to the ordinary user. chown must succeed, so the test needs rights to change ownership.
    const fs::path ro = Write("ro.ini", SiteText());
    const fs::path rw = Write("rw.ini", SiteText());
    Write("p.txt", "ga1-m2m\r\n");
    fs::permissions(ro, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(rw, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    for (const fs::path& p : {dir_, ro, rw, dir_ / "p.txt"})
        ASSERT_EQ(::chown(p.c_str(), testing_support::OrdinaryUid(), testing_support::OrdinaryGid()), 0);
    const std::string old = Slurp(ro);

    // The command runs under the prefix that switches to the ordinary user. That user may not
    // write ro.ini, so it is refused with exit 2 and keeps its bytes.
    const CliResult asUser = Run("apply p.txt ro.ini", testing_support::AsOrdinaryUserPrefix());
    EXPECT_EQ(asUser.status, 2) << asUser.err;
    EXPECT_EQ(asUser.out, "ro.ini: ошибка\n");
    EXPECT_NE(asUser.err.find("ro.ini: the file may not be written"), std::string::npos) << asUser.err;
    EXPECT_EQ(Slurp(ro), old);

    // Written by root (or the user), the file stays the user's.
    const CliResult written = Run("apply p.txt rw.ini");
    EXPECT_EQ(written.status, 0) << written.err;
    struct stat st {};
    ASSERT_EQ(::stat(rw.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, testing_support::OrdinaryUid());
    EXPECT_EQ(st.st_gid, testing_support::OrdinaryGid());
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(Snapshot().size(), 3u);
}

// SIGINT and SIGTERM stop a long run: no temporary file is left, every
// target replaced is reported and every other one is as it was.
TEST_F(Apply, SignalStopsTheRunCleanly) {
    // The test runs once for SIGTERM and once for SIGINT, each in a fresh folder.
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        Write("p.txt", "ga1-m2m\r\n");
        // 3000 targets keep the run going long enough to be interrupted after the first batch is
        // reported and before the last one.
        constexpr int kTargets = 3000;
        for (int n = 0; n < kTargets; ++n)
            Write("s" + std::to_string(n) + ".ini", "ks1-k\r\noa-" + std::to_string(n) + "\r\n");
        std::vector<std::string> argv = {ZAVRO_CLI, "apply", "p.txt"};
        for (int n = 0; n < kTargets; ++n)
            argv.push_back("s" + std::to_string(n) + ".ini");
        // The child changes into the folder, exiting 120 if that fails. It sends its streams to
        // .out and .err and executes the tool with relative names, exiting 121 if execv returns.
        // These statuses differ from the tool's own.
        const pid_t child = ::fork();
        if (child == 0) {
            if (::chdir(dir_.c_str()) != 0) ::_exit(120);
            (void)!::freopen(".out", "w", stdout);
            (void)!::freopen(".err", "w", stderr);
            std::vector<char*> raw;
            for (std::string& a : argv)
                raw.push_back(a.data());
            raw.push_back(nullptr);
            ::execv(raw[0], raw.data());
            ::_exit(121);
        }
        // Once the first batch is reported, the run is in the middle.
        for (int i = 0; i < 2000 && Slurp(dir_ / ".out").empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ::kill(child, signal);
        // Before the signal, the poll above waits up to 2000 × 5 ms, that is 10 s, for .out to
        // become non-empty.
        int raw = 0;
        ::waitpid(child, &raw, 0);
        // The tool must exit on its own, with status 128 plus the signal number, instead of dying
        // from the signal. Status 0 means it finished first, and the rest of the test is skipped.
        ASSERT_TRUE(WIFEXITED(raw));
        if (WEXITSTATUS(raw) == 0) GTEST_SKIP() << "the run ended before the signal came";
        EXPECT_EQ(WEXITSTATUS(raw), 128 + signal);
        const std::string out = Slurp(dir_ / ".out");
        const std::string err = Slurp(dir_ / ".err");
        EXPECT_NE(err.find("stopped by signal"), std::string::npos) << err;
        // For every target, being listed as changed must match holding ga1-m2m, so no replaced
        // file goes unreported. The count must lie strictly between 0 and 3000.
        int reported = 0;
        for (int n = 0; n < kTargets; ++n) {
            const std::string name = "s" + std::to_string(n) + ".ini";
            const bool listed = out.find(name + ": изменено\n") != std::string::npos;
            const bool changed = Slurp(dir_ / name).find("ga1-m2m") != std::string::npos;
            EXPECT_EQ(listed, changed) << name;
            reported += listed;
        }
        EXPECT_GT(reported, 0);
        EXPECT_LT(reported, kTargets);
        EXPECT_EQ(Snapshot().size(), static_cast<std::size_t>(kTargets) + 1) << "temporary files left";
    }
}

// ---- Plain text on the terminal

TEST_F(Apply, PlainTextShowsControlBytesAndForeignNamesEscaped) {
    const std::string cp1251Name = "\xd1\xea\xeb\xe0\xe4.ini"; // "Склад.ini" in Windows-1251
    // The device name holds a tab and an escape sequence, which the plain-text output must not
    // send raw to the terminal.
    Write(cp1251Name, SiteText([](T_Command_DEVICE& d) { d.Set_DeviceName("A\tB\x1b[31m"); }));
    const CliResult list = Run("list .");
    // In list's tab-separated line, the alias shows its tab as \t and its escape byte as \x1b.
    // Name bytes that are not UTF-8 are shown as \xNN.
    EXPECT_EQ(list.out, "0\tA\\tB\\x1b[31m\t0000-0000-0000\t\\xd1\\xea\\xeb\\xe0\\xe4.ini\n");
    Write("p.txt", "ga1-m2m\r\n");
    const CliResult apply = Run("apply p.txt " + cp1251Name);
    EXPECT_EQ(apply.out, "\\xd1\\xea\\xeb\\xe0\\xe4.ini: изменено\n") << apply.err;
    Write("b.ini", SiteText());
    const CliResult diff = Run("diff b.ini " + cp1251Name);
    EXPECT_NE(diff.out.find("A\\tB\\x1b[31m"), std::string::npos) << diff.out;
    // Diff shows the same escaped name and no raw escape byte.
    EXPECT_EQ(diff.out.find('\x1b'), std::string::npos);
    // --json stays as it was: JSON's own escapes, the name read as Windows-1251.
    const Json l = JsonReader::Parse(Run("list . --json").out);
    // In --json the alias keeps its raw tab and escape byte under JSON's own escaping. The file
    // name is decoded from Windows-1251.
    EXPECT_EQ(l["configurations"][1]["alias"].String(), "A\tB\x1b[31m");
    EXPECT_EQ(l["configurations"][0]["file"].String(), "b.ini");
    EXPECT_EQ(l["configurations"][1]["file"].String(), "Склад.ini");
}

// ---- --json, parsed back

TEST_F(Apply, JsonOfEveryCommandParsesBack) {
    Write("a.ini",
          SiteText([](T_Command_DEVICE& d) { d.Set_DeviceName(Utf8ToCp1251("Склад \"7\"")); }));
    Write("b.ini", SiteText([](T_Command_DEVICE& d) {
              d.Set_GprsAPN(1, "m2m");
              d.Set_GprsPassword(1, "secret");
              KeyPetrov(d);
          }));
    // bad.ini has no ks line, so check reports exactly one failure, the missing file key.
    Write("bad.ini", "st-30\r\n"); // no file key

    // An invalid configuration makes check exit 3. The failure gives page, element and message,
    // and row is null when the rule has no grid row.
    const CliResult check = Run("check bad.ini --json");
    EXPECT_EQ(check.status, 3);
    const Json c = JsonReader::Parse(check.out);
    EXPECT_EQ(c["path"].String(), "bad.ini");
    EXPECT_FALSE(c["valid"].Bool());
    ASSERT_EQ(c["failures"].Items().size(), 1u);
    EXPECT_EQ(c["failures"][0]["page"].String(), "Общие");
    EXPECT_EQ(c["failures"][0]["element"].String(), "E_Common_KEY");
    EXPECT_EQ(c["failures"][0]["message"].String(), "Не задан ключ шифрования файла конфигурации");
    EXPECT_TRUE(c["failures"][0]["row"].IsNull());
    EXPECT_TRUE(JsonReader::Parse(Run("check a.ini --json").out)["valid"].Bool());

    // list finds the three files, with a.ini first. Its alias is decoded, its quotes survive, and
    // it is marked unencrypted.
    const Json l = JsonReader::Parse(Run("list . --json").out);
    ASSERT_EQ(l["configurations"].Items().size(), 3u);
    EXPECT_EQ(l["configurations"][0]["file"].String(), "a.ini");
    EXPECT_EQ(l["configurations"][0]["alias"].String(), "Склад \"7\"");
    EXPECT_FALSE(l["configurations"][0]["encrypted"].Bool());
    EXPECT_EQ(l["configurations"][0]["ident"].String(), "0000-0000-0000");

    // A secret item has new set to null and text set to "изменён". --show-secrets does not change
    // how many differences are listed.
    const CliResult diff = Run("diff a.ini b.ini --json");
    EXPECT_EQ(diff.status, 1);
    const Json d = JsonReader::Parse(diff.out);
    EXPECT_FALSE(d["equal"].Bool());
    bool sawApn = false, sawPassword = false;
    for (const Json& item : d["differences"].Items()) {
        if (item["item"].String() == "SIM-карта №1, APN-сервер") {
            sawApn = true;
            EXPECT_EQ(item["page"].String(), "GPRS");
            EXPECT_EQ(item["old"].String(), "");
            EXPECT_EQ(item["new"].String(), "m2m");
        }
        if (item["item"].String() == "SIM-карта №1, Пароль") {
            sawPassword = true;
            EXPECT_TRUE(item["secret"].Bool());
            EXPECT_TRUE(item["new"].IsNull()); // a secret is not shown
            EXPECT_EQ(item["text"].String(), "изменён");
        }
    }
    EXPECT_TRUE(sawApn && sawPassword) << diff.out;
    EXPECT_EQ(JsonReader::Parse(Run("diff a.ini b.ini --json --show-secrets").out)["differences"]
                  .Items()
                  .size(),
              d["differences"].Items().size());

    Run("diff a.ini b.ini --patch -o p.txt");
    fs::copy_file(dir_ / "a.ini", dir_ / "t.ini");
    // The dry run lists three targets with their own problem kinds: t.ini changed with
    // differences, bad.ini invalid with check's failure, and absent.ini unreadable.
    const Json dry =
        JsonReader::Parse(Run("apply p.txt t.ini bad.ini absent.ini --dry-run --json").out);
    EXPECT_TRUE(dry["dryRun"].Bool());
    ASSERT_EQ(dry["targets"].Items().size(), 3u);
    EXPECT_EQ(dry["targets"][0]["status"].String(), "changed");
    EXPECT_FALSE(dry["targets"][0]["differences"].Items().empty());
    EXPECT_EQ(dry["targets"][1]["status"].String(), "error");
    EXPECT_EQ(dry["targets"][1]["problem"].String(), "invalid");
    EXPECT_EQ(dry["targets"][1]["failure"]["element"].String(), "E_Common_KEY");
    EXPECT_EQ(dry["targets"][2]["problem"].String(), "unreadable");

    // A real run carries an output path for each target and omits the differences key. badLine is
    // null when the patch parsed.
    const CliResult applied = Run("apply p.txt t.ini --json");
    EXPECT_EQ(applied.status, 0);
    const Json a = JsonReader::Parse(applied.out);
    EXPECT_TRUE(a["badLine"].IsNull());
    EXPECT_EQ(a["targets"][0]["path"].String(), "t.ini");
    EXPECT_EQ(a["targets"][0]["status"].String(), "changed");
    EXPECT_EQ(a["targets"][0]["output"].String(), "t.ini");
    EXPECT_FALSE(a["targets"][0].Has("differences"));

    // For an unparsable patch, the JSON gives the line number and text under badLine, and the
    // target list is empty because nothing is processed.
    Write("bad.txt", "nonsense\r\n");
    const Json bad = JsonReader::Parse(Run("apply bad.txt t.ini --json").out);
    EXPECT_EQ(bad["badLine"]["line"].Number(), 1);
    EXPECT_EQ(bad["badLine"]["text"].String(), "nonsense");
    EXPECT_TRUE(bad["targets"].Items().empty());
}

} // namespace
} // namespace zavro
