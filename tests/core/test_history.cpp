// The history of the panel writes: its folder, the names of the kept files,
// what a panel's disk holds, the listing, and the tool's history command.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "format/history.h"
#include "format/writer.h"
#include "model/cp1251.h"
#include "support/default_device.h"

using namespace zavro;
namespace fs = std::filesystem;

namespace {

// Builds a default configuration's text with the given alias and identifier. The alias is stored
// in CP1251, so readers compare it after Cp1251ToUtf8.
std::string Text(const std::string& aliasUtf8, const std::string& ident) {
    T_Command_DEVICE d = testing_support::Defaults();
    d.Set_DeviceName(Utf8ToCp1251(aliasUtf8));
    d.Set_Ident(ident);
    return ConfigurationText(d);
}

// Gives each test its own empty folder under the system temporary directory and removes it
// afterwards.
class HistoryTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep runs and tests apart. The remove_all clears
        // anything left by an earlier run that stopped before TearDown.
        dir_ = fs::temp_directory_path() /
               ("zavro-history-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Writes bytes at a path relative to the folder, creating its parent folders, and returns the
    // full path. The stream is a temporary, so the file is closed before the path is returned.
    fs::path Put(const fs::path& relative, const std::string& bytes) {
        fs::create_directories((dir_ / relative).parent_path());
        std::ofstream(dir_ / relative, std::ios::binary) << bytes;
        return dir_ / relative;
    }
    std::string Folder() const { return dir_.string(); }

    fs::path dir_;
};

// HistoryRoot takes the XDG data home and the home folder. An absolute data home is used as the
// base. A null, empty or relative one falls back to home/.local/share, as the XDG base directory
// rules require.
TEST(HistoryNames, RootFollowsXdgDataHome) {
    EXPECT_EQ(HistoryRoot("/data", "/home/u"), "/data/Ordavel/ZAVRO6IP/history");
    // Unset, empty or relative: the default of the XDG rules.
    for (const char* dataHome : {static_cast<const char*>(nullptr), "", "relative/data"})
        EXPECT_EQ(HistoryRoot(dataHome, "/home/u"), "/home/u/.local/share/Ordavel/ZAVRO6IP/history");
}

// HistoryIdentName upper-cases the stored identifier, pads it on the left with zeros to twelve
// digits, keeps the first twelve and joins them in three groups of four with hyphens. For example,
// "12AB" becomes "0000000012AB" and then "0000-0000-12AB". Blank or empty input gives the "без
// идентификатора" folder.
TEST(HistoryNames, PanelFolderIsTheIdentifierAsThePageShowsIt) {
    const struct {
        const char* stored;
        const char* folder;
    } cases[] = {
        {"0012ab340000", "0012-AB34-0000"},
        {"12AB", "0000-0000-12AB"},              // padded on the left as the page does
        {"0012AB340000FFFF", "0012-AB34-0000"},  // the first twelve digits
        {"", "без идентификатора"},
        {"   ", "без идентификатора"},
    };
    // The stored value is streamed on failure, so a failing case names its input.
    for (const auto& c : cases) EXPECT_EQ(HistoryIdentName(c.stored), c.folder) << c.stored;
}

TEST(HistoryNames, KeptNamesReadBack) {
    // The fields are year, month, day, hour, minute and second. In the stamp each is zero-padded,
    // so 3 becomes "03".
    const HistoryTime t{2026, 3, 7, 9, 5, 1};
    EXPECT_EQ(HistoryStamp(t), "2026-03-07_09-05-01");
    // A sequence above one is appended as "-N". Sequence one has only the bare form, which is why
    // a spelled-out "-1" name is rejected further down.
    EXPECT_EQ(HistoryStamp(t, 2), "2026-03-07_09-05-01-2");
    EXPECT_EQ(KeptFileName(HistoryStamp(t), KeptKind::Panel, ".cry"), "2026-03-07_09-05-01_прибор.cry");
    // This round trip covers both kinds, both extensions and a two-digit sequence. The parsed time
    // must give back the bare stamp, so the sequence is kept apart from the time.
    for (const auto& [sequence, kind, ext] :
         {std::tuple{1, KeptKind::Panel, ".ini"}, std::tuple{2, KeptKind::Written, ".ini"},
          std::tuple{12, KeptKind::Panel, ".cry"}}) {
        const auto parsed = ParseKeptFileName(KeptFileName(HistoryStamp(t, sequence), kind, ext));
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->sequence, sequence);
        EXPECT_EQ(parsed->kind, kind);
        EXPECT_EQ(parsed->extension, ext);
        EXPECT_EQ(HistoryStamp(parsed->time), "2026-03-07_09-05-01");
    }
    // Each of these names must fail: no stamp at all, a wrong extension, an unknown kind word, an
    // explicit "-1", a non-digit in the time, a trailing suffix, and a blank where the underscore
    // belongs.
    for (const char* other : {"config.ini", "2026-03-07_09-05-01_прибор.txt", "2026-03-07_09-05-01_копия.ini",
                              "2026-03-07_09-05-01-1_прибор.ini", "2026-03-07_09-05-0x_прибор.ini",
                              "2026-03-07_09-05-01_прибор.ini.tmp", "2026-03-07 09-05-01_прибор.ini"})
        EXPECT_FALSE(ParseKeptFileName(other)) << other;
}

// FreeHistoryStamp returns the first stamp for the given time that no kept file in the folder
// uses, whatever that file's kind: bare first, then -2, then -3.
TEST_F(HistoryTest, TwoWritesInOneSecondGetDistinctStamps) {
    const HistoryTime t{2026, 12, 13, 10, 0, 0};
    EXPECT_EQ(FreeHistoryStamp(Folder(), t), "2026-12-13_10-00-00");
    // A written file alone is enough to take the bare stamp.
    Put("2026-12-13_10-00-00_записано.ini", "x"); // a write without a panel copy
    EXPECT_EQ(FreeHistoryStamp(Folder(), t), "2026-12-13_10-00-00-2");
    Put("2026-12-13_10-00-00-2_прибор.ini", "x");
    EXPECT_EQ(FreeHistoryStamp(Folder(), t), "2026-12-13_10-00-00-3");
    // A different second starts again from the bare stamp, so the sequence counts within one
    // second only.
    EXPECT_EQ(FreeHistoryStamp(Folder(), {2026, 12, 13, 10, 0, 1}), "2026-12-13_10-00-01");
}

// ReadPanelDisk looks at config.ini and config.cry in a panel's disk folder. A missing ini gives
// NoConfiguration, a parsable one gives Read, and text with no command, an empty file or a folder
// named config.ini gives Unreadable.
TEST_F(HistoryTest, PanelDisk) {
    const std::string config = Text("Склад 7", "0012AB340000");
    const struct {
        const char* name;
        const char* ini; // nullptr: none; "/": a folder
        PanelDiskState state;
    } cases[] = {
        {"empty disk", nullptr, PanelDiskState::NoConfiguration},
        {"a configuration", "config", PanelDiskState::Read},
        {"no command in it", "Hello, world\r\n\x01\x02", PanelDiskState::Unreadable},
        {"an empty file", "", PanelDiskState::Unreadable},
        {"a folder", "/", PanelDiskState::Unreadable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder, so a file from one case cannot leak into the
        // next.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // The marker "config" is replaced by a real configuration text. A null ini gives empty
        // bytes, which are never written.
        const std::string bytes = c.ini == nullptr ? std::string() : std::string(c.ini) == "config" ? config : c.ini;
        if (c.ini != nullptr && bytes == "/") fs::create_directory(dir_ / "config.ini");
        else if (c.ini != nullptr) Put("config.ini", bytes);
        const PanelDisk disk = ReadPanelDisk(Folder());
        EXPECT_EQ(disk.state, c.state);
        // iniPresent only reports that something named config.ini exists, even when it is a folder
        // or an empty file.
        EXPECT_EQ(disk.iniPresent, c.ini != nullptr);
        // The bytes are kept whenever a file could be read, even when they are not a
        // configuration. A folder yields no bytes.
        const bool readable = c.ini != nullptr && bytes != "/";
        ASSERT_EQ(disk.iniBytes.has_value(), readable);
        if (readable) {
            EXPECT_EQ(*disk.iniBytes, bytes);
        }
        EXPECT_FALSE(disk.cryPresent);
        if (c.state == PanelDiskState::Read) {
            EXPECT_EQ(Cp1251ToUtf8(disk.device.Get_DeviceName()), "Склад 7");
            // When the disk was read, the identifier comes from the disk's configuration rather
            // than from the one passed in.
            EXPECT_EQ(HistoryIdentFor(disk, testing_support::Defaults()), "0012-AB34-0000");
        }
    }
    // An encrypted configuration beside it is kept as it is, unread.
    const std::string cry("\x01\x02\r\n\0binary", 11);
    // Put writes in binary mode, so the embedded NUL and the CR LF survive. cryBytes must match
    // them byte for byte.
    Put("config.cry", cry);
    const PanelDisk disk = ReadPanelDisk(Folder());
    ASSERT_TRUE(disk.cryPresent && disk.cryBytes);
    EXPECT_EQ(*disk.cryBytes, cry);
}

// HistoryIdentFor chooses the folder for a write. A disk without a configuration takes the written
// identifier. An unreadable disk goes to the no-identifier folder even though the written
// configuration has one. A read disk uses its own identifier, here empty.
TEST_F(HistoryTest, TheFolderOfAWrite) {
    T_Command_DEVICE written = testing_support::Defaults();
    written.Set_Ident("00AA00BB00CC");
    // A default-constructed PanelDisk counts as a disk with no configuration.
    PanelDisk disk;
    // No configuration on the disk: the written one becomes the panel's.
    EXPECT_EQ(HistoryIdentFor(disk, written), "00AA-00BB-00CC");
    disk.state = PanelDiskState::Unreadable;
    EXPECT_EQ(HistoryIdentFor(disk, written), "без идентификатора");
    disk.state = PanelDiskState::Read;
    disk.device = testing_support::Defaults(); // the panel's own, empty
    EXPECT_EQ(HistoryIdentFor(disk, written), "без идентификатора");
}

// ListHistory walks each panel folder under the root and returns the kept files newest first.
// Names that do not parse are skipped. In this data, entries with the same time come in a fixed
// order: sequence 2 before the bare stamp, written before panel, and .ini before .cry.
TEST_F(HistoryTest, ListNewestFirst) {
    const std::string a = "0012-AB34-0000/";
    Put(a + "2026-12-13_10-00-00_прибор.ini", Text("Склад 7", "0012AB340000"));
    // A .cry entry is listed with an empty alias.
    Put(a + "2026-12-13_10-00-00_прибор.cry", "not a container");
    Put(a + "2026-12-13_10-00-00_записано.ini", Text("Склад 8", "0012AB340000"));
    Put(a + "2026-12-13_10-00-00-2_записано.ini", Text("Склад 9", "0012AB340000"));
    Put(a + "notes.txt", "the installer's own file");
    // An ini that is not a configuration is still listed, with an empty alias.
    Put("без идентификатора/2026-12-12_23-59-59_прибор.ini", "garbage");
    Put("без идентификатора/2027-01-01_00-00-00_записано.ini", Text("Новый", ""));

    const auto all = ListHistory(Folder());
    std::vector<std::string> order;
    // The listed time uses a space and colons rather than the file name's underscore and hyphens.
    // The alias is converted back from CP1251.
    for (const HistoryEntry& e : all) order.push_back(e.ident + "|" + e.time + "|" + Cp1251ToUtf8(e.alias) + "|" + KeptKindWord(e.name.kind));
    EXPECT_EQ(order, (std::vector<std::string>{
                         "без идентификатора|2027-01-01 00:00:00|Новый|записано",
                         "0012-AB34-0000|2026-12-13 10:00:00|Склад 9|записано",
                         "0012-AB34-0000|2026-12-13 10:00:00|Склад 8|записано",
                         "0012-AB34-0000|2026-12-13 10:00:00|Склад 7|прибор",
                         "0012-AB34-0000|2026-12-13 10:00:00||прибор",
                         "без идентификатора|2026-12-12 23:59:59||прибор",
                     }));
    // Entries carry the full path of the kept file.
    EXPECT_EQ(all[1].path, (dir_ / a / "2026-12-13_10-00-00-2_записано.ini").string());
    EXPECT_EQ(all[4].name.extension, ".cry");

    // The identifier filter accepts the stored form, the folder form or lower case. Each matches
    // the four kept files of that panel and never notes.txt.
    for (const char* ident : {"0012-AB34-0000", "0012AB340000", "0012-ab34-0000"})
        EXPECT_EQ(ListHistory(Folder(), ident).size(), 4u) << ident;
    EXPECT_EQ(ListHistory(Folder(), "без идентификатора").size(), 2u);
    EXPECT_TRUE(ListHistory(Folder(), "FFFF-0000-0000").empty());
    // A missing root gives an empty list rather than an error.
    EXPECT_TRUE(ListHistory((dir_ / "absent").string()).empty());
}

// Runs the built tool through the shell with XDG_DATA_HOME pointed at the test folder, so its
// listing reads only the files put here.
TEST_F(HistoryTest, CommandLineHistory) {
    const fs::path data = dir_ / "data";
    const fs::path panel = data / "Ordavel/ZAVRO6IP/history/0012-AB34-0000";
    Put("data/Ordavel/ZAVRO6IP/history/0012-AB34-0000/2026-12-13_10-00-00_прибор.ini", Text("Склад 7", "0012AB340000"));
    Put("data/Ordavel/ZAVRO6IP/history/0012-AB34-0000/2026-12-13_10-00-00_записано.ini", Text("Склад 7", "0012AB340000"));
    Put("data/Ordavel/ZAVRO6IP/history/0000-0000-0001/2026-12-13_11-00-00_записано.ini", Text("Офис", "1"));
    // run sends stdout to a file and discards stderr. It returns the exit code, or -1 when the
    // shell did not exit normally.
    auto run = [&](const std::string& args, std::string& out) {
        const fs::path file = dir_ / "out.txt";
        // The single quotes keep blanks in the temporary path from splitting the shell argument.
        const std::string cmd = "XDG_DATA_HOME='" + data.string() + "' " + ZAVRO_CLI + " history " + args + " >" +
                                file.string() + " 2>/dev/null";
        // std::system returns a wait status rather than the exit code, hence WIFEXITED and
        // WEXITSTATUS.
        const int raw = std::system(cmd.c_str());
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        out = s.str();
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    };
    std::string out;
    // With no argument, every kept file is printed on one line: tab-separated time, identifier,
    // alias, kind word and path, newest first.
    ASSERT_EQ(run("", out), 0);
    EXPECT_EQ(out, "2026-12-13 11:00:00\t0000-0000-0001\tОфис\tзаписано\t" +
                       (data / "Ordavel/ZAVRO6IP/history/0000-0000-0001/2026-12-13_11-00-00_записано.ini").string() +
                       "\n"
                       "2026-12-13 10:00:00\t0012-AB34-0000\tСклад 7\tзаписано\t" +
                       (panel / "2026-12-13_10-00-00_записано.ini").string() +
                       "\n"
                       "2026-12-13 10:00:00\t0012-AB34-0000\tСклад 7\tприбор\t" +
                       (panel / "2026-12-13_10-00-00_прибор.ini").string() + "\n");
    // An identifier argument limits the output to that panel's two files.
    ASSERT_EQ(run("0012AB340000", out), 0);
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2);
    // An unknown option and two arguments both end with exit status 2.
    EXPECT_EQ(run("--json", out), 2);
    EXPECT_EQ(run("A B", out), 2);
}

} // namespace
