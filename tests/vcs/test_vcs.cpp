// The history of a work folder on real repositories in temporary folders:
// which folder becomes a repository, what a save's version holds and says,
// a version that cannot be made, and the tool's init, log, show and apply.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <git2.h>
#include <gtest/gtest.h>

#include "format/patch.h"
#include "format/writer.h"
#include "model/cp1251.h"
#include "support/cli_run.h"
#include "support/default_device.h"
#include "support/json_reader.h"
#include "vcs/versioning.h"

namespace zavro {
namespace {

namespace fs = std::filesystem;
using testing_support::CliResult;
using testing_support::Json;
using testing_support::JsonReader;
using testing_support::Slurp;

// A site's configuration: the defaults with a file key and a name, changed.
std::string SiteText(const std::function<void(T_Command_DEVICE&)>& change = {}) {
    // Every site text starts from the same defaults with a file key, a name and an ident, and the
    // change runs last, so a test's lambda can override any of the three; the ident "0012AB340000"
    // shows in version subjects as "0012-AB34-0000".
    T_Command_DEVICE d = testing_support::Defaults();
    d.Set_FileKey("site-key");
    d.Set_DeviceName("Sklad");
    d.Set_Ident("0012AB340000");
    if (change) change(d);
    return ConfigurationText(d);
}

class History : public testing_support::CliTest {
  protected:
    // The three fields are the work folder, the home folder and the removable disks: the work
    // folder is the test's own, the home is a path that does not exist so the two never match, and
    // no folder counts as a removable disk.
    vcs::FolderRules Rules() const { return {dir_.string(), "/nonexistent-home", {}}; }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    // A save as the program makes it: the repository first, then the
    // file written, then its version.
    bool Save(const std::string& name, const std::string& text, std::string& error) {
        // The repository is found or made before the file is written, so a new file cannot be in
        // the folder's first version and gets a version of its own; when no repository comes back
        // the file is still written and false is returned with the error.
        auto repository = vcs::RepositoryForSave(Path(name), Rules(), author_, error);
        Write(name, text);
        return repository && vcs::CommitSave(*repository, Path(name), author_, error);
    }

    std::vector<vcs::VersionInfo> Versions(const std::string& name) {
        std::string error;
        auto repository = vcs::OpenRepository(Path(name), error);
        EXPECT_TRUE(repository) << error;
        // Log lists the newest version first, so index 0 is the latest save and the last index is
        // the folder's first version.
        return repository ? repository->Log(name, error) : std::vector<vcs::VersionInfo>{};
    }

    vcs::Signature author_{"Иван Петров", "ivan@office"};
};

TEST_F(History, FirstSaveMakesTheWorkFolderARepositoryOfItsConfigurationsOnly) {
    Write("old.ini", SiteText());
    // The explicit length keeps all ten bytes, including the leading control bytes, so site.cry is
    // not text yet is still expected to be tracked, while notes.ini, which does not parse as a
    // configuration, is not.
    Write("site.cry", std::string("\x01\x02 not text", 10));
    Write("notes.ini", "hello, not a configuration\r\n");
    Write("readme.txt", "notes");
    std::string error;
    ASSERT_TRUE(Save("new.ini", SiteText([](T_Command_DEVICE& d) { d.Set_DeviceName("Ofis"); }), error))
        << error;

    auto repository = vcs::OpenRepository(Path("new.ini"), error);
    ASSERT_TRUE(repository);
    // WorkTree ends in a slash, so both sides are compared as paths with a trailing slash.
    EXPECT_EQ(fs::path(repository->WorkTree()), fs::path(dir_.string() + "/"));
    for (const char* tracked : {"old.ini", "site.cry", "new.ini"})
        EXPECT_TRUE(repository->Read("HEAD", tracked, error)) << tracked;
    for (const char* untracked : {"notes.ini", "readme.txt"})
        EXPECT_FALSE(repository->Read("HEAD", untracked, error)) << untracked;

    // The first version holds the folder as it was; the save is the next.
    const auto versions = Versions("old.ini");
    ASSERT_EQ(versions.size(), 1u);
    EXPECT_EQ(versions[0].subject, "Начало истории рабочей папки");
    const auto saved = Versions("new.ini");
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].subject, "new.ini: Ofis 0012-AB34-0000");
    EXPECT_EQ(saved[0].body, "Новый файл конфигурации");
    EXPECT_EQ(saved[0].author.name, "Иван Петров");
    EXPECT_EQ(saved[0].author.email, "ivan@office");
}

TEST_F(History, EverySaveIsAVersionWithItsDifferencesAndNoSecretInClear) {
    std::string error;
    ASSERT_TRUE(Save("a.ini", SiteText(), error)) << error;
    ASSERT_TRUE(Save("a.ini", SiteText([](T_Command_DEVICE& d) {
                         d.Set_DeviceName("Ofis");
                         d.Set_FileKey("new-secret-key");
                     }),
                     error))
        << error;
    // Saving the same again makes no empty version.
    ASSERT_TRUE(Save("a.ini", Slurp(dir_ / "a.ini"), error)) << error;

    const auto versions = Versions("a.ini");
    ASSERT_EQ(versions.size(), 2u);
    EXPECT_EQ(versions[0].subject, "a.ini: Ofis 0012-AB34-0000");
    EXPECT_NE(versions[0].body.find("\"Sklad\" -> \"Ofis\""), std::string::npos) << versions[0].body;
    EXPECT_NE(versions[0].body.find(": изменён"), std::string::npos) << versions[0].body;
    EXPECT_EQ(versions[0].body.find("new-secret-key"), std::string::npos);
    EXPECT_EQ(versions[0].body.find("site-key"), std::string::npos);
    // rfind with position 0 only matches at the start, so this checks that the body begins with
    // the first page's name.
    EXPECT_EQ(versions[0].body.rfind("Общие", 0), 0u) << "page by page: " << versions[0].body;

    // Every version can be read back as it was saved.
    auto repository = vcs::OpenRepository(Path("a.ini"), error);
    // versions[1] is the older of the two saves, which must read back byte for byte as the first
    // text.
    EXPECT_TRUE(repository->Read(versions[1].id, "a.ini", error) == SiteText());
    EXPECT_TRUE(repository->Read("HEAD", "a.ini", error) == Slurp(dir_ / "a.ini"));
}

TEST_F(History, RepositoriesAreMadeOnlyOfTheWorkFolder) {
    fs::create_directories(dir_ / "work");
    fs::create_directories(dir_ / "elsewhere");
    const std::string work = Path("work");
    struct Case {
        const char* what;
        vcs::FolderRules rules;
        std::string file;
    } cases[] = {
        {"a file outside the work folder", {work, "/nonexistent-home", {}}, Path("elsewhere/a.ini")},
        {"the work folder is the home folder", {work, work, {}}, Path("work/a.ini")},
        {"the work folder is on a removable disk", {work, "/nonexistent-home", {Path("")}},
         Path("work/a.ini")},
        {"no work folder", {"", "/nonexistent-home", {}}, Path("work/a.ini")},
    };
    for (const Case& c : cases) {
        std::string error;
        // Each case must be refused with an empty error, because a refusal is not a failure, and
        // must leave no .git in either folder.
        EXPECT_FALSE(vcs::RepositoryForSave(c.file, c.rules, author_, error)) << c.what;
        EXPECT_TRUE(error.empty()) << c.what << ": " << error;
        EXPECT_FALSE(fs::exists(dir_ / "work/.git")) << c.what;
        EXPECT_FALSE(fs::exists(dir_ / "elsewhere/.git")) << c.what;
    }
    // The root folder gets a reason for refusal even with no removable disks listed.
    EXPECT_FALSE(vcs::RefusalToMake("/", {}).empty());

    // A folder already inside a repository is used as it is, wherever it is.
    std::string error;
    // With the test folder itself made a repository, the file in elsewhere lies inside it and is
    // used even though the rules would refuse to make one there.
    ASSERT_TRUE(vcs::InitRepository(dir_.string(), error));
    auto repository = vcs::RepositoryForSave(Path("elsewhere/a.ini"), cases[0].rules, author_, error);
    ASSERT_TRUE(repository) << error;
    EXPECT_EQ(fs::path(repository->WorkTree()), fs::path(dir_.string() + "/"));
    EXPECT_FALSE(fs::exists(dir_ / "work/.git"));
}

TEST_F(History, AVersionThatCannotBeMadeLeavesTheSavedFileAndTheHistoryAsTheyWere) {
    std::string error;
    ASSERT_TRUE(Save("a.ini", SiteText(), error)) << error;
    // Another program holds the index.
    Write(".git/index.lock", "");
    const std::string changed = SiteText([](T_Command_DEVICE& d) { d.Set_DeviceName("Ofis"); });
    EXPECT_FALSE(Save("a.ini", changed, error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(Slurp(dir_ / "a.ini") == changed);
    fs::remove(dir_ / ".git/index.lock");
    EXPECT_EQ(Versions("a.ini").size(), 1u);
    // The next save records it.
    ASSERT_TRUE(Save("a.ini", changed, error)) << error;
    EXPECT_EQ(Versions("a.ini").size(), 2u);
}

TEST_F(History, ToolInitLogAndShow) {
    Write("a.ini", SiteText());
    CliResult r = Run("init .");
    ASSERT_EQ(r.status, 0) << r.err;
    // a.ini is the only file in the folder at this point, and the output must name a count of 1.
    EXPECT_NE(r.out.find(": 1"), std::string::npos) << r.out;
    r = Run("init .");
    EXPECT_EQ(r.status, 0) << r.err;
    // A second init on a folder that is already a repository succeeds without nesting a new
    // repository inside .git.
    EXPECT_FALSE(fs::exists(dir_ / ".git/.git"));

    std::string error;
    const std::string second = SiteText([](T_Command_DEVICE& d) { d.Set_DeviceName("Ofis"); });
    ASSERT_TRUE(Save("a.ini", second, error)) << error;
    ASSERT_TRUE(Save("a.ini", SiteText([](T_Command_DEVICE& d) { d.Set_DeviceName("Dom"); }), error))
        << error;

    r = Run("log a.ini --json");
    ASSERT_EQ(r.status, 0) << r.err;
    const Json log = JsonReader::Parse(r.out);
    ASSERT_EQ(log["versions"].Items().size(), 3u);
    EXPECT_EQ(log["versions"][0]["subject"].String(), "a.ini: Dom 0012-AB34-0000");
    EXPECT_EQ(log["versions"][0]["author"].String(), "Иван Петров");
    // The first version is the author's git names (the tests' own home).
    EXPECT_EQ(log["versions"][2]["author"].String(), "Тест Установщик");
    // 25 characters is the length of a date and time to the second followed by a zone offset
    // written with a colon.
    EXPECT_EQ(log["versions"][2]["time"].String().size(), 25u);

    r = Run("log a.ini");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("    a.ini: Ofis 0012-AB34-0000\n"), std::string::npos) << r.out;

    r = Run("show HEAD~1 a.ini -o old.ini");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Slurp(dir_ / "old.ini") == second);
    // The first eight characters of the first version's id serve as a short revision.
    r = Run("show " + log["versions"][2]["id"].String().substr(0, 8) + " a.ini");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out == SiteText());

    // Status 1 is a failure at run time, such as an unknown revision, an untracked file or a
    // folder that is not a configuration; status 2 is a command line missing its arguments.
    struct Failure {
        const char* args;
        int status;
    } failures[] = {
        {"show NOSUCHREV a.ini", 1},
        {"show HEAD readme.txt", 1},
        {"log /tmp", 1},
        {"log", 2},
        {"show HEAD", 2},
        {"init", 2},
    };
    // readme.txt exists but was never tracked, so showing it at HEAD must fail with 1.
    Write("readme.txt", "x");
    for (const Failure& f : failures) EXPECT_EQ(Run(f.args).status, f.status) << f.args;
}

TEST_F(History, ApplyMakesOneVersionPerRun) {
    Write("a.ini", SiteText());
    Write("b.ini", SiteText([](T_Command_DEVICE& d) { d.Set_DeviceName("Ofis"); }));
    ASSERT_EQ(Run("init .").status, 0);
    T_Command_DEVICE from = testing_support::Defaults();
    T_Command_DEVICE to = testing_support::Defaults();
    // The patch changes only the siren time, which both files hold at the default, so both change
    // and the run makes one version for both, hence the equal ids.
    to.Set_SirenTime(from.Get_SirenTime() + 1);
    Write("p.txt", MakePatch(from, to));
    const CliResult r = Run("apply p.txt a.ini b.ini");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const auto a = Versions("a.ini");
    const auto b = Versions("b.ini");
    ASSERT_EQ(a.size(), 2u);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(a[0].id, b[0].id);
    EXPECT_EQ(a[0].subject, "apply p.txt: изменено 2");
    EXPECT_EQ(a[0].body, "a.ini: изменено\nb.ini: изменено");
    EXPECT_EQ(a[0].author.name, "Тест Установщик");
}

TEST_F(History, RevokeKeyMakesOneVersionOfTheHolders) {
    // The key is stored in lower case while revoke-key below is given it in upper case, so the
    // holders are expected to be found regardless of letter case; 17 appears in the body as
    // "№017".
    const auto holding = [](T_Command_DEVICE& d) { d.Set_KeyCode(17, "766c963715ff"); };
    Write("a.ini", SiteText(holding));
    Write("b.ini", SiteText([](T_Command_DEVICE& d) { d.Set_DeviceName("Ofis"); }));
    Write("c.ini", SiteText(holding));
    ASSERT_EQ(Run("init .").status, 0);
    const CliResult r = Run("revoke-key 766C963715FF a.ini b.ini c.ini");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const auto a = Versions("a.ini");
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(Versions("b.ini").size(), 1u); // not a holder: untouched, not in the version
    EXPECT_EQ(Versions("c.ini")[0].id, a[0].id);
    EXPECT_EQ(a[0].subject, "revoke-key 766C963715FF: ключ удалён 2");
    EXPECT_EQ(a[0].body, "a.ini: ключ удалён (№017)\nc.ini: ключ удалён (№017)");
}

} // namespace
} // namespace zavro

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    testing::InitGoogleTest(&argc, argv);
    // git's configuration is the tests' own: a home of their own whose
    // .gitconfig names the author, and no system file; the tool run by the
    // tests inherits it.
    const fs::path home = fs::temp_directory_path() / ("zavro-vcs-home-" + std::to_string(::getpid()));
    fs::create_directories(home / "system");
    std::ofstream(home / ".gitconfig") << "[user]\n\tname = Тест Установщик\n\temail = test@office\n";
    // HOME and XDG_CONFIG_HOME are set before git_libgit2_init, so libgit2 and the tool's child
    // processes find only the test .gitconfig with its author.
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    // GIT_CONFIG_NOSYSTEM keeps git programs from reading a system file, while the search path set
    // below points libgit2's system level at the empty folder so it reads none in this process.
    setenv("GIT_CONFIG_NOSYSTEM", "1", 1);
    git_libgit2_init();
    git_libgit2_opts(GIT_OPT_SET_SEARCH_PATH, GIT_CONFIG_LEVEL_SYSTEM, (home / "system").c_str());
    const int result = RUN_ALL_TESTS();
    // The home is removed after all tests, and RUN_ALL_TESTS's result is still returned as the
    // exit status.
    fs::remove_all(home);
    return result;
}
