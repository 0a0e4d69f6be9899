// Two installers and one office: a bare repository as the office and two
// work folders as the installers' laptops, all in temporary folders. What
// one saves reaches the other through sync; changes to different items of
// one file merge, even the two items of one command; an item changed on
// both sides, or a merge that fails validation, is a conflict listed with
// both values that changes nothing; an office that cannot be reached
// changes nothing.
#include <filesystem>
#include <string>

#include <git2.h>
#include <gtest/gtest.h>

#include "format/writer.h"
#include "model/device.h"
#include "support/cli_run.h"
#include "support/default_device.h"
#include "support/json_reader.h"
#include "vcs/versioning.h"

namespace zavro {
namespace {

namespace fs = std::filesystem;
using testing_support::Slurp;

std::string Site(const std::string& name, int siren = 90) {
    T_Command_DEVICE d = testing_support::Defaults();
    d.Set_FileKey("site-key");
    d.Set_DeviceName(name);
    d.Set_SirenTime(siren);
    return ConfigurationText(d);
}

// A configuration text as the program writes it after opening it (the
// version line is written as read), which is how a merged file is written.
std::string Resaved(const std::string& text) {
    T_Command_DEVICE d;
    vcs::OpenBytes(text, d);
    return ConfigurationText(d);
}

class Sync : public testing_support::CliTest {
  protected:
    void SetUp() override {
        CliTest::SetUp();
        git_repository* bare = nullptr;
        ASSERT_EQ(git_repository_init(&bare, (dir_ / "office.git").c_str(), 1), 0);
        git_repository_free(bare);
        office_.url = (dir_ / "office.git").string();
        fs::create_directories(dir_ / "anna");
        fs::create_directories(dir_ / "boris");
        // Anna's folder is the first: its configurations start the office's history.
        Write("anna/a.ini", Site("A"));
        Write("anna/b.ini", Site("B"));
        std::string error;
        anna_ = vcs::MakeFolderRepository((dir_ / "anna").string(), &annaAuthor_, error);
        ASSERT_TRUE(anna_) << error;
        const vcs::SyncResult started = SyncOf(*anna_); // the office was empty: pushed
        ASSERT_EQ(started.status, vcs::SyncStatus::UpToDate) << started.error;
        ASSERT_TRUE(started.pushed);
        boris_ = vcs::InitRepository((dir_ / "boris").string(), error);
        ASSERT_TRUE(boris_) << error;
        const vcs::SyncResult first = SyncOf(*boris_);
        ASSERT_EQ(first.status, vcs::SyncStatus::Merged) << first.error;
        ASSERT_TRUE(Slurp(dir_ / "boris/a.ini") == Site("A"));
    }

    vcs::SyncResult SyncOf(vcs::Repository& repository) { return Report(repository).result; }
    vcs::SyncReport Report(vcs::Repository& repository) {
        return vcs::SyncWithOffice(repository, office_, annaAuthor_, nullptr);
    }

    // A save as the program makes it.
    void Save(vcs::Repository& repository, const std::string& file, const std::string& text) {
        Write(file, text);
        std::string error;
        ASSERT_TRUE(vcs::CommitSave(repository, (dir_ / file).string(), annaAuthor_, error)) << error;
    }

    std::string Head(vcs::Repository& repository) {
        std::string error;
        const auto versions = repository.Log("a.ini", error);
        return versions.empty() ? std::string() : versions.front().id;
    }

    vcs::Office office_;
    vcs::Signature annaAuthor_{"Анна", "anna@office"};
    std::unique_ptr<vcs::Repository> anna_;
    std::unique_ptr<vcs::Repository> boris_;
};

TEST_F(Sync, ChangesOfBothInstallersMeetInTheOffice) {
    Save(*anna_, "anna/a.ini", Site("A", 120));            // Anna: a.ini's siren
    Save(*boris_, "boris/b.ini", Site("B2"));              // Boris: b.ini's name
    Save(*boris_, "boris/a.ini", Site("A2"));              // and a.ini's name, another item
    ASSERT_EQ(SyncOf(*anna_).status, vcs::SyncStatus::UpToDate); // pushed, nothing new
    const vcs::SyncResult merged = SyncOf(*boris_);
    ASSERT_EQ(merged.status, vcs::SyncStatus::Merged) << merged.error;
    EXPECT_TRUE(merged.pushed);
    EXPECT_EQ(merged.changed, std::vector<std::string>{"a.ini"});
    EXPECT_TRUE(Slurp(dir_ / "boris/a.ini") == Resaved(Site("A2", 120)));
    const vcs::SyncResult forward = SyncOf(*anna_);
    ASSERT_EQ(forward.status, vcs::SyncStatus::Merged) << forward.error;
    EXPECT_EQ(forward.changed, (std::vector<std::string>{"a.ini", "b.ini"}));
    EXPECT_TRUE(Slurp(dir_ / "anna/a.ini") == Resaved(Site("A2", 120)));
    EXPECT_TRUE(Slurp(dir_ / "anna/b.ini") == Site("B2"));
    EXPECT_EQ(SyncOf(*boris_).status, vcs::SyncStatus::UpToDate);
}

TEST_F(Sync, TheTwoItemsOfOneCommandMergeEachOnItsOwn) {
    // The SIM card's balance period and request code share one command line.
    auto balance = [](const char* code, int period) {
        T_Command_DEVICE d = testing_support::Defaults();
        d.Set_FileKey("site-key");
        d.Set_DeviceName("A");
        d.Set_SirenTime(90);
        d.Set_BalancePhone(1, code);
        d.Set_BalanceDelay(1, period);
        return ConfigurationText(d);
    };
    Save(*anna_, "anna/a.ini", balance("*100#", 0));
    ASSERT_EQ(SyncOf(*anna_).status, vcs::SyncStatus::UpToDate);
    ASSERT_EQ(SyncOf(*boris_).status, vcs::SyncStatus::Merged);
    Save(*anna_, "anna/a.ini", balance("*102#", 0)); // Anna: the request code
    ASSERT_EQ(SyncOf(*anna_).status, vcs::SyncStatus::UpToDate);
    Save(*boris_, "boris/a.ini", balance("*100#", 24)); // Boris: the period
    const vcs::SyncResult merged = SyncOf(*boris_);
    ASSERT_EQ(merged.status, vcs::SyncStatus::Merged) << merged.error;
    EXPECT_TRUE(Slurp(dir_ / "boris/a.ini") == Resaved(balance("*102#", 24)));
}

TEST_F(Sync, OneItemChangedOnBothSidesIsAConflictListedWithBothValues) {
    Save(*anna_, "anna/a.ini", Site("Anna", 120));
    ASSERT_EQ(SyncOf(*anna_).status, vcs::SyncStatus::UpToDate);
    Save(*boris_, "boris/a.ini", Site("Boris", 120)); // the same siren: one change
    const std::string before = Head(*boris_);
    const vcs::SyncReport report = Report(*boris_);
    EXPECT_EQ(report.result.status, vcs::SyncStatus::Conflicts);
    EXPECT_FALSE(report.result.pushed);
    ASSERT_EQ(report.conflicts.size(), 1u);
    EXPECT_EQ(report.conflicts[0].file, "a.ini");
    ASSERT_EQ(report.conflicts[0].items.size(), 1u);
    EXPECT_EQ(report.conflicts[0].items[0].a, "Boris");
    EXPECT_EQ(report.conflicts[0].items[0].b, "Anna");
    EXPECT_NE(vcs::ConflictsText(report.conflicts[0]).find("здесь \"Boris\", в офисе \"Anna\""), std::string::npos)
        << vcs::ConflictsText(report.conflicts[0]);
    EXPECT_EQ(Head(*boris_), before);
    EXPECT_TRUE(Slurp(dir_ / "boris/a.ini") == Site("Boris", 120));

    // Boris gives the name to the office: the merge is made and sent.
    std::vector<std::string> asked;
    const vcs::SyncReport chosen = vcs::SyncWithOffice(
        *boris_, office_, annaAuthor_, nullptr, [&](const std::string& file, const items::ItemDifference& d) {
            asked.push_back(file + ": " + d.label);
            return true;
        });
    ASSERT_EQ(chosen.result.status, vcs::SyncStatus::Merged) << chosen.result.error;
    EXPECT_TRUE(chosen.result.pushed);
    EXPECT_EQ(asked, std::vector<std::string>{"a.ini: Псевдоним"});
    EXPECT_TRUE(Slurp(dir_ / "boris/a.ini") == Resaved(Site("Anna", 120)));
    EXPECT_EQ(SyncOf(*anna_).status, vcs::SyncStatus::Merged);
}

TEST_F(Sync, TheToolResolvesConflictsOneWay) {
    Save(*anna_, "anna/a.ini", Site("Anna"));
    ASSERT_EQ(SyncOf(*anna_).status, vcs::SyncStatus::UpToDate);
    Save(*boris_, "boris/a.ini", Site("Boris"));
    testing_support::CliResult r = Run("sync boris");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.out.find("здесь \"Boris\", в офисе \"Anna\""), std::string::npos) << r.out;
    r = Run("sync boris --keep-local --json");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_TRUE(Slurp(dir_ / "boris/a.ini") == Resaved(Site("Boris")));
    EXPECT_EQ(Run("sync boris --keep-local --take-office").status, 2);
}

TEST_F(Sync, AMergeThatFailsValidationIsAConflict) {
    // Anna's change is valid; Boris's file lost its file key (written by
    // hand: no save allows it). Items of their own each, so they merge;
    // the result fails validation as a save would, and is a conflict.
    Save(*anna_, "anna/a.ini", Site("A", 120));
    ASSERT_EQ(SyncOf(*anna_).status, vcs::SyncStatus::UpToDate);
    T_Command_DEVICE d = testing_support::Defaults();
    d.Set_DeviceName("A");
    d.Set_SirenTime(90);
    Save(*boris_, "boris/a.ini", ConfigurationText(d));
    const vcs::SyncReport report = Report(*boris_);
    EXPECT_EQ(report.result.status, vcs::SyncStatus::Conflicts);
    ASSERT_EQ(report.conflicts.size(), 1u);
    EXPECT_TRUE(report.conflicts[0].invalid.has_value());
}

TEST_F(Sync, AnOfficeOutOfReachChangesNothing) {
    Save(*boris_, "boris/a.ini", Site("Boris"));
    const std::string before = Head(*boris_);
    for (const char* url : {"ssh://127.0.0.1:1/office.git", "/nonexistent/office.git"}) {
        const vcs::SyncResult result = boris_->Sync({url, ""}, annaAuthor_, nullptr, nullptr);
        EXPECT_EQ(result.status, vcs::SyncStatus::Offline) << url << ": " << result.error;
        EXPECT_FALSE(result.error.empty());
        EXPECT_EQ(Head(*boris_), before);
    }
}

TEST_F(Sync, ProgressIsReportedAndCancelChangesNothing) {
    Save(*anna_, "anna/a.ini", Site("Anna"));
    ASSERT_EQ(SyncOf(*anna_).status, vcs::SyncStatus::UpToDate);
    const std::string before = Head(*boris_);
    int reports = 0;
    const vcs::SyncResult result =
        boris_->Sync(office_, annaAuthor_, nullptr, [&](const std::string& stage, unsigned, unsigned) {
            EXPECT_EQ(stage, "fetch");
            ++reports;
            return false;
        });
    EXPECT_EQ(result.status, vcs::SyncStatus::Cancelled) << result.error;
    EXPECT_GT(reports, 0);
    EXPECT_EQ(Head(*boris_), before);
}

TEST_F(Sync, TheToolSyncsTheFolder) {
    Save(*anna_, "anna/a.ini", Site("Anna"));
    ASSERT_EQ(SyncOf(*anna_).status, vcs::SyncStatus::UpToDate);
    testing_support::CliResult r = Run("sync boris --json");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const auto json = testing_support::JsonReader::Parse(r.out);
    EXPECT_EQ(json["status"].String(), "merged");
    EXPECT_TRUE(json["pushed"].Bool());
    EXPECT_EQ(json["changed"][0].String(), "a.ini");
    r = Run("sync boris");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Run("sync").status, 2); // the test's folder is in no repository
}

} // namespace
} // namespace zavro
