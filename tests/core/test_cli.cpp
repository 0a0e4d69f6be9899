// The command-line tool, run as installers run it.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/wait.h>

#include <gtest/gtest.h>

#include "model/cp1251.h"
#include "support/cli_run.h"
#include "support/container_builder.h"

namespace fs = std::filesystem;

namespace {

using zavro::testing_support::Slurp;
using Result = zavro::testing_support::CliResult;
using Cli = zavro::testing_support::CliTest;

// With no -o, "new" writes to standard output. The same bytes must then appear in the file named
// by -o, so both paths share one writer.
TEST_F(Cli, NewWritesTheDefaultConfiguration) {
    const Result r = Run("new");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.size(), 658u * 47u);
    EXPECT_EQ(r.out.substr(0, 32), "Korvant-Config GSM4 soft v.3.0  ");
    EXPECT_NE(r.out.find("\r\nsa-000,000,000,000.162 "), std::string::npos); // reads back with port 162
    EXPECT_EQ(Run("new -o " + (dir_ / "n.ini").string()).status, 0);
    EXPECT_EQ(Slurp(dir_ / "n.ini"), r.out);
}

TEST_F(Cli, ConvertReadsAndWrites) {
    // The input mixes LF and a lone CR as line ends. The output is checked for CR LF before each
    // command, so both are accepted as line ends.
    const fs::path in = Write("in.gsm", "oa-\xCE\xE1\xFA\xE5\xEA\x74\nst-1000\rla3-Hall");
    const Result r = Run("convert " + in.string());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.size(), 658u * 47u);
    EXPECT_NE(r.out.find("oa-\xCE\xE1\xFA\xE5\xEA\x74    "), std::string::npos);
    // The siren time 1000 is beyond its range of 0..999 and does not survive: the output carries
    // st-90 instead.
    EXPECT_NE(r.out.find("\r\nst-90 "), std::string::npos);
    EXPECT_NE(r.out.find("\r\nla3-Hall "), std::string::npos);
    EXPECT_NE(r.out.find("Korvant-??????"), std::string::npos);
    // An existing output is replaced whole.
    const fs::path out = Write("out.ini", "old");
    EXPECT_EQ(Run("convert " + in.string() + " -o " + out.string()).status, 0);
    EXPECT_EQ(Slurp(out), r.out);
}

// A missing input gives exit 1 and a single error line naming the file. The existing output keeps
// its bytes. A folder as input, and an output inside a missing folder, also give 1.
TEST_F(Cli, MissingInputLeavesTheOutputAlone) {
    const fs::path out = Write("out.ini", "previous");
    const Result r = Run("convert " + (dir_ / "absent.ini").string() + " -o " + out.string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("absent.ini"), std::string::npos);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
    EXPECT_EQ(Slurp(out), "previous");
    EXPECT_EQ(Run("convert " + dir_.string()).status, 1); // a folder
    const fs::path in = Write("in.ini", "oa-X\r\n");
    EXPECT_EQ(Run("convert " + in.string() + " -o " + (dir_ / "no" / "x.ini").string()).status, 1);
}

// Every malformed invocation exits 2: no command, an unknown command, a missing or extra operand,
// -o without a name, an unknown option, or an extra argument to "new". Help and version exit 0.
TEST_F(Cli, Usage) {
    EXPECT_EQ(Run("").status, 2);
    EXPECT_EQ(Run("frobnicate").status, 2);
    EXPECT_EQ(Run("convert").status, 2);
    EXPECT_EQ(Run("convert a.ini b.ini").status, 2);
    EXPECT_EQ(Run("convert a.ini -o").status, 2);
    EXPECT_EQ(Run("convert a.ini --bogus").status, 2);
    EXPECT_EQ(Run("convert a.CRY").status, 2); // an encrypted file needs its key
    EXPECT_EQ(Run("new extra").status, 2);
    const Result help = Run("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("convert IN"), std::string::npos);
    EXPECT_EQ(Run("convert --help").status, 0);
    const Result version = Run("--version");
    EXPECT_EQ(version.status, 0);
    // The version line must begin with the tool's name followed by a space.
    EXPECT_EQ(version.out.rfind("zavro6ip-cli ", 0), 0u);
}

// ---- diff

TEST_F(Cli, DiffFindsTheSameConfigurationInDifferentText) {
    const fs::path a = Write("a.ini", "st-30\r\nla3-Hall\r\nua12-Ivan.DCBA\r\n");
    // Other order, padding, a comment, a default written out, LF line ends.
    const fs::path b = Write("b.gsm", "ua12-Ivan      .DCBA   \n; note\nbv-1\nla3-Hall     \nst-30\n");
    // Status 0 with both streams empty means diff compared the parsed configurations, not the
    // bytes of the two files.
    const Result r = Run("diff " + a.string() + " " + b.string());
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
}

// File B sets items on four pages and a key. The old GPRS password value "old" must appear
// nowhere.
TEST_F(Cli, DiffListsTheItemsPageByPage) {
    const fs::path a = Write("a.ini", "gp1-old\r\n");
    const fs::path b = Write("b.ini", "ip1-192,168,1,5\r\nrz2-1,2,3,5\r\nlm3-6.0\r\ngp1-new\r\n"
                                      "ua12-.DCBA\r\n");
    const Result r = Run("diff " + a.string() + " " + b.string());
    ASSERT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.err, "");
    const std::string expected[] = {
        "Шлейфы\n  шлейф №3, Тип шлейфа: \"охранный без задержки\" -> \"охранный КТС\"\n",
        "Реле\n",
        "  реле №2, Разделы: \"",
        "\" -> \"1-3,5\"\n",
        "Ключи\n  ключ №12, Код управления: \"\" -> \"00000000ABCD\"\n",
        "GPRS\n  SIM-карта №1, Пароль: изменён\n",
        "Ethernet\n  IP-адрес: \"000.000.000.000\" -> \"192.168.001.005\"\n",
    };
    // Each expected part is searched for from the end of the previous match, so the pages must
    // come in this order. The relay item is split in two so that its old value, which is left
    // unpinned, can be anything.
    std::size_t at = 0;
    for (const std::string& part : expected) {
        const std::size_t found = r.out.find(part, at);
        ASSERT_NE(found, std::string::npos) << part << "\nin:\n" << r.out;
        at = found + part.size();
    }
    // Without --show-secrets, neither password value is printed; the item shows "изменён" instead.
    EXPECT_EQ(r.out.find("old"), std::string::npos);
    EXPECT_EQ(r.out.find("new"), std::string::npos);
    // Exactly the five changed items, each under its page caption.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 10);

    // The same diff with --show-secrets prints both password values in quotes, and the status is
    // still 1.
    const Result shown = Run("diff --show-secrets " + a.string() + " " + b.string());
    EXPECT_EQ(shown.status, 1);
    EXPECT_NE(shown.out.find("SIM-карта №1, Пароль: \"old\" -> \"new\"\n"), std::string::npos);
}

TEST_F(Cli, DiffExitStatuses) {
    const fs::path a = Write("a.ini", "oa-X\r\n");
    // oneLine holds when standard error contains exactly one newline.
    auto oneLine = [](const Result& r) { return std::count(r.err.begin(), r.err.end(), '\n') == 1; };
    // Trouble: 2 with one line on standard error.
    for (const std::string& args : {std::string("diff"), "diff " + a.string(),
                                   "diff " + a.string() + " " + (dir_ / "absent.ini").string(),
                                   "diff " + a.string() + " " + dir_.string(),
                                   "diff " + a.string() + " " + a.string() + " " + a.string(),
                                   "diff --bogus " + a.string() + " " + a.string(),
                                   "diff " + a.string() + " " + a.string() + " --key-a",
                                   "diff " + a.string() + " " + (dir_ / "b.cry").string()}) {
        // Each of these calls must exit 2: no files, one file, an absent or folder operand, three
        // files, an unknown option, --key-a with no value, or a .cry file with no key.
        const Result r = Run(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_TRUE(oneLine(r)) << args << "\n" << r.err;
    }

    // Containers: the same statuses as every command.
    using namespace zavro;
    const std::string key = "k-2024";
    // The container is the header converted to Windows-1251 followed by the enciphered payload,
    // built by the test helpers.
    const std::string header = Utf8ToCp1251("ЗАВРО КОРВАЛ IP/GPRS 8") + "\r\nSklad     0123456789AB";
    const fs::path good = Write("good.cry", header + testing_support::EncipherPayload(
                                                          testing_support::MakePayload("oa-Y\r\n"), key));
    const fs::path junk = Write("junk.cry", "not a container\r\n");
    EXPECT_EQ(Run("diff " + a.string() + " " + good.string() + " --key-b " + key).status, 1);
    // The key is accepted both as "--key-a=K" and as "--key-b K". Two copies of one container
    // compare equal.
    EXPECT_EQ(Run("diff --key-a=" + key + " " + good.string() + " --key-b " + key + " " + good.string()).status, 0);
    // A wrong key and an unreadable container each get their own status, apart from the usage
    // status 2.
    EXPECT_EQ(Run("diff " + a.string() + " " + good.string() + " --key-b wrong").status, 14);
    EXPECT_EQ(Run("diff " + junk.string() + " " + a.string() + " --key-a " + key).status, 11);
    // The key is given for side B while the container is side A, so A cannot be read. This counts
    // as usage (2), and so does a key of one space.
    EXPECT_EQ(Run("diff " + good.string() + " " + a.string() + " --key-b " + key).status, 2);
    EXPECT_EQ(Run("diff " + a.string() + " " + good.string() + " --key-b ' '").status, 2);
}

} // namespace
