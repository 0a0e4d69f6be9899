// find and revoke-key over a folder of generated configurations: a key in
// some, a phone in others, a server in others; run as installers run them.
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "format/reader.h"
#include "format/writer.h"
#include "model/cp1251.h"
#include "support/cli_run.h"
#include "support/default_device.h"

namespace zavro {
namespace {

namespace fs = std::filesystem;
using testing_support::Slurp;

using Change = std::function<void(T_Command_DEVICE&)>;

// The key code that Site writes for every index divisible by 3. It is written in upper case for
// odd indices and lower case for even ones, so a search has to ignore case to find all the
// holders.
constexpr const char* kCode = "766C963715FF";

// Builds site i from the defaults, and i % 3 decides what it holds. For 0 it holds the key
// "Ivanov" in slot i % 250 + 1, for 1 an SMS phone, and for 2 a GPRS server. For example, i = 3
// gives slot 4 with kCode in upper case, and i = 6 gives slot 7 in lower case. With valid false no
// file key is set, so the configuration fails validation.
T_Command_DEVICE Site(int i, bool valid = true) {
    T_Command_DEVICE d = testing_support::Defaults();
    if (valid) d.Set_FileKey("site-key");
    d.Set_DeviceName("Site " + std::to_string(i));
    switch (i % 3) {
    case 0:
        d.Set_KeyName(i % 250 + 1, "Ivanov");
        // Written in either case: the page stores what is typed.
        d.Set_KeyCode(i % 250 + 1, i % 2 ? kCode : "766c963715ff");
        d.Set_KeyParts(i % 250 + 1, PartSet{1});
        break;
    case 1: d.Set_SmsPhone(3, "+79001234567"); break;
    default:
        d.Set_GprsServer(1, 1, "010,000,000,001");
        d.Set_GprsPort(1, 1, 5000);
        break;
    }
    // Another key in every site.
    d.Set_KeyCode(200, "ABCD00000000");
    // Slot 200 never collides with the holders' slots, which are 1 to 12 for the twelve sites. A
    // search for kCode must not report this key, while a search for ABCD finds it in any file.
    d.Set_KeyParts(200, PartSet{1});
    return d;
}

// What the writer makes of a configuration file with a key's code emptied.
std::string Revoked(const std::string& bytes, int key) {
    T_Command_DEVICE d;
    OpenConfiguration(bytes, {}, d);
    d.Set_KeyCode(key, "");
    return ConfigurationText(d);
}

// Sets up twelve files, sites/s0.ini to sites/s11.ini, in the fixture's directory. The base
// fixture provides dir_, Write and Run.
class Find : public testing_support::CliTest {
  protected:
    static constexpr int kSites = 12;
    void SetUp() override {
        CliTest::SetUp();
        fs::create_directories(dir_ / "sites");
        // The indices are not zero-padded, so sorting by name gives s0, s1, s10, s11, s2 and so
        // on.
        for (int i = 0; i < kSites; ++i) Write("sites/s" + std::to_string(i) + ".ini", ConfigurationText(Site(i)));
    }
    // The expected result of a search for one kind of site: Files(0) is s0, s3, s6 and s9.
    static std::set<std::string> Files(int remainder) {
        std::set<std::string> files;
        for (int i = 0; i < kSites; ++i)
            if (i % 3 == remainder) files.insert("sites/s" + std::to_string(i) + ".ini");
        return files;
    }
    // The files named by the first column of the lines.
    static std::set<std::string> Listed(const std::string& out) {
        std::set<std::string> files;
        std::istringstream lines(out);
        // Each line is cut at its first tab, so a line without a tab counts as a whole.
        for (std::string line; std::getline(lines, line);) files.insert(line.substr(0, line.find('\t')));
        return files;
    }
    // Maps every file name in sites to its bytes. Comparing two snapshots catches changed, added
    // and removed files alike.
    std::map<std::string, std::string> Snapshot() {
        std::map<std::string, std::string> files;
        for (const auto& e : fs::directory_iterator(dir_ / "sites")) files[e.path().filename().string()] = Slurp(e.path());
        return files;
    }
};

TEST_F(Find, FindsExactlyTheHolders) {
    struct Case {
        const char* args;
        int status;
        std::set<std::string> files;
    };
    // Status 0 means at least one hit and 1 means none. The cases show that codes are matched
    // regardless of separators and case, phones regardless of formatting, and servers regardless
    // of zero padding, with or without a port. Giving two criteria at once finds nothing.
    const Case cases[] = {
        {"--code 76:6c:96:37:15:ff sites", 0, Files(0)},
        {"--code '766C 9637 15FF' sites/s0.ini sites/s1.ini", 0, {"sites/s0.ini"}},
        {"--phone '+7 (900) 123-45-67' sites", 0, Files(1)},
        {"--server 10.0.0.1 sites", 0, Files(2)},
        {"--server 010.000.000.001:5000 sites", 0, Files(2)},
        {"--server 10.0.0.1:5001 sites", 1, {}},
        {"--text ivanov sites", 0, Files(0)},
        {"--code 766C963715FF --phone +79001234567 sites", 1, {}},
        {"--code 123 sites", 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const auto r = Run(std::string("find ") + c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(Listed(r.out), c.files);
    }
}

TEST_F(Find, LinesAndTrouble) {
    // Each matching field gives one tab-separated line. Matching a server together with its port
    // gives two lines, one for the stored address and one for the port.
    auto r = Run("find --server 10.0.0.1:5000 sites/s2.ini");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "sites/s2.ini\t0000-0000-0000\tSite 2\tGPRS\tSIM-карта №1, сервер №1, адрес\t010.000.000.001\n"
                     "sites/s2.ini\t0000-0000-0000\tSite 2\tGPRS\tSIM-карта №1, сервер №1, UDP-порт\t5000\n");
    // In s1 only slot 200's code contains ABCD, so the JSON reports exactly one hit.
    r = Run("find --code ABCD --json sites/s1.ini");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("\"value\": \"ABCD00000000\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"found\": 1"), std::string::npos) << r.out;
    // An unreadable file makes the status 2, but the hits in the other files are still listed.
    r = Run("find --code ABCD sites/missing.ini sites/s1.ini");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(Listed(r.out), std::set<std::string>{"sites/s1.ini"});
    // A code that is not hexadecimal, or a missing criterion, is a usage error with status 2.
    EXPECT_EQ(Run("find --code XYZ sites").status, 2);
    EXPECT_EQ(Run("find sites").status, 2);
}

TEST_F(Find, RevokeChangesExactlyTheHolders) {
    const auto before = Snapshot();
    // The code is given with dashes and in lower case, yet it must match both spellings that Site
    // writes.
    auto r = Run("revoke-key 766c-9637-15ff sites");
    EXPECT_EQ(r.status, 0) << r.err;
    const auto after = Snapshot();
    std::string expectedLines;
    // Files that hold no such key stay byte for byte the same. The holders become exactly what
    // Revoked makes of them.
    for (int i = 0; i < Find::kSites; ++i) {
        const std::string name = "s" + std::to_string(i) + ".ini";
        SCOPED_TRACE(name);
        if (i % 3 != 0) {
            EXPECT_EQ(after.at(name), before.at(name));
            continue;
        }
        EXPECT_EQ(after.at(name), Revoked(before.at(name), i % 250 + 1));
    }
    // Lines in the order of the folder's files (by name).
    for (const auto& [name, bytes] : before) {
        // stoi stops at the dot, so "10.ini" gives 10.
        const int i = std::stoi(name.substr(1));
        char number[8];
        // The slot is printed with three digits, so s9 reports slot 010.
        std::snprintf(number, sizeof number, "%03d", i % 250 + 1);
        expectedLines += "sites/" + name + ": " +
                         (i % 3 == 0 ? std::string("ключ удалён (№") + number + ")" : std::string("нет ключа")) + "\n";
    }
    EXPECT_EQ(r.out, expectedLines);
    // Found nowhere now.
    r = Run("revoke-key 766C963715FF sites");
    // A second revocation finds nothing, which gives status 1 and leaves every file untouched.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(Snapshot(), after);
}

TEST_F(Find, ALostKeyDoesNotWaitForUnrelatedRepairs) {
    // A site that already fails validation (no file key): written all the same.
    const std::string invalid = ConfigurationText(Site(0, false));
    Write("sites/old.ini", invalid);
    // A dry run leaves the invalid file unchanged. Status 1 is expected here as well as in the
    // real run below.
    auto r = Run("revoke-key 766C963715FF --dry-run sites/old.ini sites/s3.ini");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(Slurp(dir_ / "sites/old.ini"), invalid);
    // The key is removed even though the file fails a check. The check's name is appended to that
    // file's line.
    r = Run("revoke-key 766C963715FF sites/old.ini sites/s3.ini");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_EQ(r.out, "sites/old.ini: ключ удалён (№001); не проходит проверку: Check_Common_KeyCrypto\n"
                     "sites/s3.ini: ключ удалён (№004)\n");
    EXPECT_EQ(Slurp(dir_ / "sites/old.ini"), Revoked(invalid, 1));
    // An encrypted container is never written in place, as apply refuses it.
    Write("sites/box.cry", "not a container");
    r = Run("revoke-key 766C963715FF sites/box.cry");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "sites/box.cry: ошибка\n");
}

} // namespace
} // namespace zavro
