// The list of the configurations of a work folder.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "format/crypto_container.h"
#include "format/file_list.h"
#include "format/reader.h"
#include "format/text_buffer.h"
#include "format/writer.h"
#include "model/cp1251.h"

using namespace zavro;
namespace fs = std::filesystem;

namespace {

// Fixture giving each test its own empty temporary work folder; probe_ is the device object handed
// to Build and TestTick, which the list uses to read text configurations.
class FileListTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name both go into the folder name, so parallel test
        // processes and different tests never share a folder.
        dir_ = fs::temp_directory_path() /
               ("zavro-list-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clearing first removes anything left by an earlier run that stopped before TearDown.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    void Put(const std::string& name, const std::string& bytes) {
        // Binary mode keeps \r, \n and NUL bytes as written; the temporary stream closes at the
        // end of the statement, so the file is complete before the next step reads it.
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    std::string Folder() const { return dir_.string(); }

    fs::path dir_;
    T_Command_DEVICE probe_;
};

// Builds 25 text configurations c00.ini to c24.ini; Build tests only rows 0 to 8 and leaves rows 9
// to 24 with the untested mark and placeholder texts until ticks reach them.
TEST_F(FileListTest, FirstNineOfEachKindAreTestedAtOnceTheRestByTicks) {
    for (int i = 0; i < 25; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "c%02d.ini", i);
        Put(name, "oa-Panel " + std::to_string(i) + "\r\ngi-12ab\r\n");
    }
    // A file named sub.ini is created and removed so a folder can take the name; a listed name
    // alone does not make it a row.
    Put("sub.ini", "");
    fs::remove(dir_ / "sub.ini");
    fs::create_directory(dir_ / "sub.ini"); // a folder is not listed
    Put("notes.txt", "oa-X");
    FileList list;
    list.Build(Folder(), probe_);
    // Only the 25 .ini files count: the folder named sub.ini and the .txt file are not listed.
    ASSERT_EQ(list.Rows().size(), 25u);
    EXPECT_EQ(list.Rows()[0].alias, "Panel 0");
    // The ident line "gi-12ab" shows as "12ab-0000-0000": the read characters, then groups of
    // zeros up to three groups of four.
    EXPECT_EQ(list.Rows()[8].ident, "12ab-0000-0000");
    EXPECT_EQ(list.Rows()[8].mark, kListTested);
    EXPECT_EQ(list.Rows()[9].mark, kListUntested);
    EXPECT_EQ(list.Rows()[9].alias, "??????????");
    EXPECT_EQ(list.Rows()[9].ident, kListIdentPlaceholder);
    // A tick tests at least two rows, from the top, and more while its time lasts.
    EXPECT_EQ(list.TestTick(probe_, 2, std::chrono::microseconds(0)), 2);
    // The zero-time tick tested rows 9 and 10, so row 10 now has its alias while row 11 is still
    // untested.
    EXPECT_EQ(list.Rows()[10].alias, "Panel 10");
    EXPECT_EQ(list.Rows()[11].mark, kListUntested);
    // With a ten second budget, one tick takes every remaining row: 25 rows, less 9 from Build and
    // 2 from the first tick, leaves 14.
    EXPECT_EQ(list.TestTick(probe_, 2, std::chrono::seconds(10)), 14);
    EXPECT_FALSE(list.HasUntested());
    // A tick with no untested rows left returns 0.
    EXPECT_EQ(list.TestTick(probe_, 2, std::chrono::seconds(10)), 0);
}

TEST_F(FileListTest, EncryptedRowsShowTheirPlainSummary) {
    const std::string header = Utf8ToCp1251("  завро корвал ip/gprs 8 \r\n\r\n");
    Put("a.cry", header + Utf8ToCp1251("Склад 12  ") + "00a0B1c2d3e4" + std::string(16, 'x'));
    Put("b.CRY", Utf8ToCp1251("ЗАВРО КОРВАЛ IP/GPRS 16\r\n") + std::string(40, 'x'));
    Put("c.cry", header + "short");
    Put("z.ini", "");
    FileList list;
    list.Build(Folder(), probe_);
    ASSERT_EQ(list.Rows().size(), 4u);
    // z.ini sorts last by name yet comes first, because text files are placed before containers.
    EXPECT_EQ(list.Rows()[0].fileName, "z.ini"); // text files first
    EXPECT_EQ(list.Rows()[0].icon, kListIconText);
    EXPECT_EQ(list.Rows()[0].alias, "");
    // An empty text file is still tested, so it shows an empty alias and an all-zero ident rather
    // than the placeholders.
    EXPECT_EQ(list.Rows()[0].ident, "0000-0000-0000");
    EXPECT_EQ(list.Rows()[1].icon, kListIconCrypto);
    EXPECT_EQ(Cp1251ToUtf8(list.Rows()[1].alias), "Склад 12  ");
    EXPECT_EQ(list.Rows()[1].ident, "00a0-B1c2-d3e4");
    for (int i : {2, 3}) {
        EXPECT_EQ(list.Rows()[i].alias, "");
        EXPECT_EQ(list.Rows()[i].ident, "0000-0000-0000");
    }
}

TEST_F(FileListTest, FileGoneBeforeItsTestKeepsThePlaceholdersAndIsNotRetried) {
    for (int i = 0; i < 12; ++i) Put("f" + std::to_string(10 + i) + ".ini", "oa-X\r\n");
    FileList list;
    list.Build(Folder(), probe_);
    // Rows go f10 to f21 in name order, so f20 is row 10, outside the nine Build tests, and is
    // still untested when its file disappears.
    fs::remove(dir_ / "f20.ini");
    // The remaining rows f19, f20 and f21 are all tested in one tick, the missing one included.
    EXPECT_EQ(list.TestTick(probe_, 2, std::chrono::seconds(1)), 3);
    const FileListRow& gone = list.Rows()[10];
    EXPECT_EQ(gone.fileName, "f20.ini");
    EXPECT_EQ(gone.mark, kListTested);
    EXPECT_EQ(gone.alias, "??????????");
    // The missing file counts as tested, so no later tick picks it up again.
    EXPECT_EQ(list.TestTick(probe_, 2, std::chrono::seconds(1)), 0);
}

TEST_F(FileListTest, MissingFolderGivesAnEmptyList) {
    FileList list;
    list.Build((dir_ / "absent").string(), probe_);
    EXPECT_TRUE(list.Rows().empty());
}

// CompareRows takes a column number (0 for the icon, 1 for the alias, 3 for the file name here)
// and returns -1, 0 or 1 from byte comparison after upper-casing.
TEST(FileListSort, ByColumnUpperCasedBytes) {
    const auto row = [](int icon, const char* alias, const char* file) {
        FileListRow r;
        r.icon = icon;
        r.alias = Utf8ToCp1251(alias);
        r.fileName = file;
        return r;
    };
    // In CP1251 the lower-case and upper-case forms compare equal once upper-cased.
    EXPECT_EQ(CompareRows(row(0, "бета", "a"), row(0, "БЕТА", "b"), 1), 0);
    EXPECT_EQ(CompareRows(row(0, "Я", "a"), row(0, "z", "b"), 1), 1); // high bytes after ASCII
    // A shorter string that is a prefix of the longer one sorts first.
    EXPECT_EQ(CompareRows(row(0, "ab", "a"), row(0, "abc", "b"), 1), -1);
    EXPECT_EQ(CompareRows(row(1, "", "a"), row(0, "", "b"), 0), 1);
    FileList list;
    list.Rows() = {row(0, "b", "2.ini"), row(1, "a", "3.cry"), row(0, "c", "1.ini")};
    // Direction -1 sorts descending, so aliases c, b, a.
    list.Sort(1, -1);
    EXPECT_EQ(list.Rows()[0].alias, "c");
    EXPECT_EQ(list.Rows()[2].alias, "a");
    list.Sort(3, 1);
    EXPECT_EQ(list.Rows()[0].fileName, "1.ini");
    EXPECT_EQ(list.Rows()[2].fileName, "3.cry");
}

// A key function passed to Sort replaces the file name in comparisons; rows with equal keys keep
// their previous relative order in either direction.
TEST(FileListSort, FileNamesByTheGivenKeysEqualOnesInTheirOrder) {
    FileList list;
    for (const char* name : {"b2.ini", "B1.ini", "a.ini", "b1.ini"}) {
        FileListRow r;
        r.fileName = name;
        list.Rows().push_back(r);
    }
    const FileNameKey lower = [](const std::string& name) {
        std::string key = name;
        for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return key;
    };
    for (const int direction : {-1, 1}) {
        // The second, ascending pass starts from the descending result, in which B1.ini still
        // precedes b1.ini, so the stable sort keeps that order again.
        list.Sort(3, direction, lower);
        std::vector<std::string> names;
        for (const FileListRow& r : list.Rows()) names.push_back(r.fileName);
        if (direction > 0) EXPECT_EQ(names, (std::vector<std::string>{"a.ini", "B1.ini", "b1.ini", "b2.ini"}));
        else EXPECT_EQ(names, (std::vector<std::string>{"b2.ini", "B1.ini", "b1.ini", "a.ini"}));
    }
}

// A work folder of every kind of file the list meets: written
// configurations, damaged and empty texts, one at the size bound and one past
// it, containers whole, short and foreign, a name that is not UTF-8, a link,
// a dangling link and a folder.
class FileListMixedTest : public FileListTest {
protected:
    // Cycles six kinds of file by i modulo 6, then adds one name in CP1251, eight line-end
    // variants, two size-bound files, a link, a dangling link and a folder; with 60 configurations
    // that gives 72 listed rows.
    void MakeMixedFolder(int configurations) {
        T_Command_DEVICE device;
        device.SetDefaults();
        const std::string header = Utf8ToCp1251("ЗАВРО КОРВАЛ IP/GPRS 8\r\n");
        for (int i = 0; i < configurations; ++i) {
            const std::string n = std::to_string(i);
            switch (i % 6) {
            case 0:
                device.Set_DeviceName(Utf8ToCp1251("Объект ") + n);
                // Each written configuration gets its own ident, for example i equal to 6 gives
                // 4096 + 222 = 4318.
                device.Set_Ident(std::to_string(4096 + i * 37));
                Put("w" + n + ".ini", ConfigurationText(device));
                break;
            // The NUL byte sits before a second alias line, so the rows show what the loader makes
            // of text after a NUL.
            case 1: Put("d" + n + ".INI", "oa-Damaged " + n + "\r\nla3.-\r\n;;;\r\n" + std::string(1, '\0') + "oa-After NUL");
                break;
            case 2: Put("c" + n + ".cry", header + "Alias " + n + "    00000000ab" + n + std::string(80, 'x')); break;
            case 3: Put("s" + n + ".Cry", header + "short"); break;
            case 4: Put("f" + n + ".cry", "no signature at all " + std::string(200, 'y')); break;
            default: Put("e" + n + ".ini", ""); break;
            }
        }
        Put(Utf8ToCp1251("Склад.ini"), "oa-" + Utf8ToCp1251("Склад") + "\r\ngi-00ff\r\n");
        // Line ends of every kind, read as the text buffer reads them.
        const std::string lines[] = {"oa-Lf\ngi-01\n", "oa-Cr\rgi-02\r", "oa-NoEnd\r\ngi-03",
                                     "oa-CrCr\r\r\ngi-04\r\n", "oa-LfCr\n\rgi-05\r\n", "\r\n",
                                     "oa-Tail\r\ngi-06\r\n\r", "oa-Mixed\r\ngi-07\n\r\n"};
        for (std::size_t i = 0; i < std::size(lines); ++i) Put("lines" + std::to_string(i) + ".ini", lines[i]);
        // "oa-Bound\r\n" is 10 bytes, so this file is exactly kMaxConfigurationFileSize bytes
        // long.
        Put("bound.ini", "oa-Bound\r\n" + std::string(kMaxConfigurationFileSize - 10, ';'));
        // "oa-Past\r\n" is 9 bytes, so this file is one byte over kMaxConfigurationFileSize.
        Put("past.ini", "oa-Past\r\n" + std::string(kMaxConfigurationFileSize - 8, ';'));
        fs::create_symlink(dir_ / "w0.ini", dir_ / "link.ini");
        fs::create_symlink(dir_ / "absent.ini", dir_ / "dangling.ini");
        fs::create_directory(dir_ / "folder.ini");
    }

    // The rows with every row tested as the list has always done it: a text
    // file through the text buffer's loader, a container through its summary.
    std::vector<FileListRow> Reference() {
        // Build supplies the row order and icons; every row is then refilled independently of what
        // Build or any tick produced.
        FileList list;
        list.Build(Folder(), probe_);
        std::vector<FileListRow> rows = list.Rows();
        for (FileListRow& row : rows) {
            row.mark = kListTested;
            const std::string path = JoinPath(Folder(), row.fileName);
            // Placeholders go in first, so a container without a summary or a text that fails to
            // load keeps them while still marked tested.
            row.alias = kListAliasPlaceholder;
            row.ident = kListIdentPlaceholder;
            if (row.icon == kListIconCrypto) {
                if (const auto summary = ReadCryptoSummaryFile(path)) {
                    // The alias is cut at its first NUL, as the list shows it.
                    row.alias = summary->alias.substr(0, summary->alias.find('\0'));
                    row.ident = ListIdentText(summary->ident);
                }
                continue;
            }
            std::string text;
            std::string error;
            if (!LoadTextFile(path, text, error)) continue;
            // Resetting probe_ before each file keeps values read from the previous file from
            // showing up in this one.
            probe_.SetDefaults();
            ReadConfiguration(text, probe_);
            ApplyFileKeyRule(probe_, std::string());
            row.alias = probe_.Get_DeviceName().substr(0, probe_.Get_DeviceName().find('\0'));
            row.ident = ListIdentText(probe_.Get_Ident());
        }
        return rows;
    }

    // Flattens each row to one string of icon, alias, ident, file name and mark joined by '|', so
    // whole lists compare in one assertion and print readably on failure.
    static std::vector<std::string> Texts(const std::vector<FileListRow>& rows) {
        std::vector<std::string> texts;
        for (const FileListRow& r : rows)
            texts.push_back(std::to_string(r.icon) + "|" + r.alias + "|" + r.ident + "|" + r.fileName + "|" +
                            std::to_string(r.mark));
        return texts;
    }

    // Tests every row on workers, taking their results as the window's
    // timer does; the rows must fill from the top, in order.
    void TestOnWorkers(FileList& list, int workers) {
        // Polls TakeTested, which appends the indices of newly filled rows; since filled keeps
        // every index taken, the order check also spans separate polls.
        list.StartTesting(workers);
        std::vector<std::size_t> filled;
        while (list.Testing()) {
            const std::size_t before = filled.size();
            list.TakeTested(filled);
            for (std::size_t i = before; i < filled.size(); ++i) {
                EXPECT_EQ(list.Rows()[filled[i]].mark, kListTested);
                if (i > 0) {
                    EXPECT_LT(filled[i - 1], filled[i]);
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Nothing may be left to take once Testing() reports false, so the loop must already have
        // collected every result.
        EXPECT_EQ(list.TakeTested(filled), 0u);
    }
};

// Ticks on the caller's thread and workers in counts of one, two and four must all produce exactly
// the rows of the reference.
TEST_F(FileListMixedTest, RowsTestedOnWorkersAreThoseTestedOneByOne) {
    MakeMixedFolder(60);
    const std::vector<std::string> expected = Texts(Reference());
    // 60 configurations plus the CP1251 name, the two size-bound files and the link, plus the
    // eight line-end files.
    ASSERT_EQ(expected.size(), 60u + 4u + 8u); // and the folder and the dangling link left out
    FileList sequential;
    sequential.Build(Folder(), probe_);
    // A zero-time tick tests exactly two rows, so the loop ends on the first tick that finds fewer
    // left.
    while (sequential.TestTick(probe_, 2, std::chrono::microseconds(0)) == 2) {
    }
    EXPECT_EQ(Texts(sequential.Rows()), expected);
    for (const int workers : {1, 2, 4}) {
        FileList list;
        list.Build(Folder(), probe_);
        TestOnWorkers(list, workers);
        EXPECT_FALSE(list.HasUntested());
        EXPECT_EQ(Texts(list.Rows()), expected) << workers << " workers";
    }
}

// Sorting while workers run must move pending work with the rows, so each result still lands on
// its own file after the reorder.
TEST_F(FileListMixedTest, SortWhileWorkersRunGoesOnInTheNewOrder) {
    MakeMixedFolder(300);
    std::vector<FileListRow> expected = Reference();
    FileList reference;
    reference.Rows() = expected;
    reference.Sort(3, -1);
    FileList list;
    list.Build(Folder(), probe_);
    list.StartTesting(2);
    list.Sort(3, -1);
    // The sort takes effect at once, before any worker result has been taken.
    EXPECT_EQ(list.Rows().front().fileName, reference.Rows().front().fileName);
    TestOnWorkers(list, 2);
    EXPECT_EQ(Texts(list.Rows()), Texts(reference.Rows()));
}

TEST_F(FileListMixedTest, StoppingOrLeavingWhileWorkersRunIsSafe) {
    MakeMixedFolder(600);
    const std::vector<std::string> expected = Texts(Reference());
    // Stopped at once: each row is either tested as it should be or untested.
    FileList list;
    list.Build(Folder(), probe_);
    list.StartTesting(2);
    // StopTesting returns only once testing has ended, so the rows can be read right after it.
    list.StopTesting();
    EXPECT_FALSE(list.Testing());
    for (std::size_t i = 0; i < list.Rows().size(); ++i) {
        const FileListRow& row = list.Rows()[i];
        if (row.mark == kListTested) EXPECT_EQ(Texts({row}).front(), expected[i]);
        else EXPECT_EQ(row.alias, kListAliasPlaceholder);
    }
    // Going on by ticks on the caller's thread, or by workers again.
    EXPECT_EQ(list.TestTick(probe_, 2, std::chrono::microseconds(0)), 2);
    TestOnWorkers(list, 2);
    EXPECT_EQ(Texts(list.Rows()), expected);
    // Built again, and destroyed, with workers running.
    for (int round = 0; round < 3; ++round) {
        FileList gone;
        gone.Build(Folder(), probe_);
        gone.StartTesting(2);
        // Building again while workers run ends their testing before the rows are replaced.
        gone.Build(Folder(), probe_);
        EXPECT_FALSE(gone.Testing());
        gone.StartTesting(2);
        // Round 1 waits briefly so the list is destroyed while workers are mid-way; the other
        // rounds destroy it at once.
        if (round == 1) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// The only row is tested during Build, so StartTesting with its default worker count has nothing
// to do.
TEST_F(FileListTest, NothingUntestedStartsNoWorkers) {
    Put("a.ini", "oa-A\r\n");
    FileList list;
    list.Build(Folder(), probe_);
    list.StartTesting();
    EXPECT_FALSE(list.Testing());
    std::vector<std::size_t> filled;
    EXPECT_EQ(list.TakeTested(filled), 0u);
    EXPECT_GE(ListWorkerCount(), 1);
    EXPECT_LE(ListWorkerCount(), kListWorkersMax);
}

// Runs the command-line tool on a folder of 12 text files and one foreign container; it prints one
// tab-separated line per row with icon, alias, ident and file name, every row tested.
TEST_F(FileListTest, CommandLineListsEveryRowTested) {
    for (int i = 0; i < 12; ++i) Put("k" + std::to_string(10 + i) + ".ini", "oa-\xCE\xE1\xFA\r\n");
    Put("a.cry", "nothing");
    const std::string out = (dir_ / "out.txt").string();
    // ZAVRO_CLI gives the tool's path; the shell sends its standard output to out.txt.
    const int raw = std::system((std::string(ZAVRO_CLI) + " list " + Folder() + " >" + out).c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 0);
    std::ifstream in(out);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    ASSERT_EQ(lines.size(), 13u);
    // The CP1251 alias bytes come out as the UTF-8 text given here, and a file with no ident line
    // shows the all-zero ident.
    EXPECT_EQ(lines[0], "0\tОбъ\t0000-0000-0000\tk10.ini");
    EXPECT_EQ(lines[11], "0\tОбъ\t0000-0000-0000\tk21.ini");
    EXPECT_EQ(lines[12], "1\t\t0000-0000-0000\ta.cry");
    // Without a folder argument the tool exits with status 2; shifting the system() result right
    // by eight extracts that status.
    EXPECT_EQ(std::system((std::string(ZAVRO_CLI) + " list >/dev/null 2>&1").c_str()) >> 8, 2);
}

} // namespace
