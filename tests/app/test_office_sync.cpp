// "Синхронизировать" (F5) in the program: the work folder kept in step with
// an office's bare repository in a temporary folder, another installer's
// folder beside it. A change of the open file synchronised in is shown at
// once; items changed differently on both sides are chosen one by one, and
// the merge is sent; an office out of reach is said so and changes nothing.
#define QTEST_QPA_MOUSE_HANDLING
#include <QTest>

#include <QTemporaryDir>
#include <QTreeWidget>

#include <git2.h>

#include "document_fixture.h"
#include "model/cp1251.h"
#include "services/work_settings.h"
#include "ui/office_sync.h"
#include "vcs/versioning.h"

using namespace zavro;
using namespace zavro::ui;
using namespace fixture;

// The slots run in the order they are declared and share one office repository, one work folder
// and the other installer's folder, so each builds on the history the one before it left: the
// first brings a rename in, the second commits a rename here against another at the office, and
// the third checks that site.ini keeps what the second merged.
class TestOfficeSync : public QObject {
    Q_OBJECT
    QTemporaryDir home_;
    // root_ holds the bare office.git, the other installer's folder other/ and the work folder
    // work/. home_ is only handed to PinGitConfiguration before libgit2 is started, so nothing
    // from the user's own git configuration takes part.
    QTemporaryDir root_;
    // other_ stays open for the whole run, so each OtherSends and the final check of the merge use
    // the same repository object.
    std::unique_ptr<vcs::Repository> other_; // the other installer's folder
    QString work_;
    // Every commit and synchronisation in these slots, on both sides, is made with this one
    // signature.
    const vcs::Signature author_{"Анна", "anna@office"};

    // The office is addressed by the bare repository's file path, so synchronising needs no
    // network; anOfficeOutOfReachChangesNothing swaps in a path where no repository exists.
    vcs::Office Office() const { return {root_.filePath(QStringLiteral("office.git")).toStdString(), ""}; }

    // The other installer saves site.ini anew and sends it.
    void OtherSends(const char* alias) {
        // The file is saved, committed and synchronised in that order, so the office holds the new
        // alias before the program under test presses F5.
        const QString file = root_.filePath(QStringLiteral("other/site.ini"));
        WriteBytes(file, ConfigText(alias));
        std::string error;
        // A failing QVERIFY here leaves only this helper and records the failure; the calling slot
        // then goes on and fails on its own checks.
        QVERIFY(vcs::CommitSave(*other_, file.toStdString(), author_, error));
        QVERIFY(other_->Sync(Office(), author_, nullptr, nullptr).pushed);
    }

private slots:
    void initTestCase() {
        PinGitConfiguration(home_);
        // libgit2 has to be initialised before any git_* call, including the git_repository_init
        // just below.
        git_libgit2_init();
        git_repository* bare = nullptr;
        // The last argument 1 makes the repository bare, with no working folder, as an office
        // repository that is only pushed to and pulled from.
        QCOMPARE(git_repository_init(&bare, root_.filePath(QStringLiteral("office.git")).toUtf8().constData(), 1), 0);
        git_repository_free(bare);
        QVERIFY(QDir(root_.path()).mkdir(QStringLiteral("other")));
        QVERIFY(QDir(root_.path()).mkdir(QStringLiteral("work")));
        WriteBytes(root_.filePath(QStringLiteral("other/site.ini")), ConfigText("Склад 7"));
        std::string error;
        // other/ already holds site.ini, which becomes its first commit; the Sync after it pushes
        // that commit, so the office is no longer empty.
        other_ = vcs::MakeFolderRepository(root_.filePath(QStringLiteral("other")).toStdString(), &author_, error);
        QVERIFY(other_);
        QVERIFY(other_->Sync(Office(), author_, nullptr, nullptr).pushed);
        work_ = root_.filePath(QStringLiteral("work"));
        // The work folder starts as an empty repository; synchronising it merges the office's
        // history in, which brings site.ini with the alias "Склад 7" that the next slot expects.
        auto mine = vcs::InitRepository(work_.toStdString(), error);
        QCOMPARE(int(mine->Sync(Office(), author_, nullptr, nullptr).status), int(vcs::SyncStatus::Merged));
    }

    void aChangeOfTheOpenFileIsShownAtOnce() {
        const QString site = work_ + QStringLiteral("/site.ini");
        auto program = Start({site.toStdString()});
        QVERIFY(program);
        // The work folder and the office address are set after Start, so the program reads them
        // only when F5 is pressed.
        ParamWork.ListPathSave = work_.toStdString() + "/";
        ParamWork.OfficeUrl = Office().url;
        QCOMPARE(program->WorkDevice->Get_DeviceName(), Utf8ToCp1251("Склад 7"));

        // The other installer renames the site and synchronises.
        OtherSends("Склад 8");

        OkSeen done;
        ModalScript script;
        script.Then(AnswerOk(&done));
        // F5 synchronises; the one message box that follows is answered by the script, and its
        // text reports one changed file.
        QTest::keyClick(program->FormMain.get(), Qt::Key_F5);
        QVERIFY(Finish(script));
        QCOMPARE(done.explanation, QStringLiteral("Синхронизация выполнена: изменено файлов: 1"));
        QCOMPARE(program->WorkDevice->Get_DeviceName(), Utf8ToCp1251("Склад 8"));
        // No asterisk in the caption: the file brought in by the synchronisation is loaded as
        // saved, not as an unsaved change.
        QVERIFY(!program->FormMain->windowTitle().contains(QLatin1Char('*')));
    }

    void aConflictIsChosenItemByItem() {
        const QString site = work_ + QStringLiteral("/site.ini");
        std::string error;
        // Here the site is renamed one way, at the office another.
        auto mine = vcs::OpenRepository(site.toStdString(), error);
        QVERIFY(mine);
        // The common base is "Склад 8", left by the previous slot; here it becomes "Склад 10" and
        // at the office "Склад 9", so the same item differs on both sides.
        WriteBytes(site, ConfigText("Склад 10"));
        QVERIFY(vcs::CommitSave(*mine, site.toStdString(), author_, error));
        OtherSends("Склад 9");

        auto program = Start({site.toStdString()});
        QVERIFY(program);
        ParamWork.ListPathSave = work_.toStdString() + "/";
        ParamWork.OfficeUrl = Office().url;
        QString here, office;
        OkSeen done;
        ModalScript script;
        script
            .Then([&](QWidget* w) {
                auto* window = qobject_cast<TSyncConflicts*>(w);
                QVERIFY2(window != nullptr, "the conflicts were expected");
                // The first conflict sits two levels down in the tree; column 1 shows the value
                // here and column 2 the office's value.
                QTreeWidgetItem* row = window->ListConflicts->topLevelItem(0)->child(0)->child(0);
                here = row->text(1);
                office = row->text(2);
                window->ListConflicts->setFocus();
                // Space toggles the check box of the current item in the current column, here
                // column 2, so the office's value is the one chosen.
                window->ListConflicts->setCurrentItem(row, 2);
                QTest::keyClick(window->ListConflicts, Qt::Key_Space);
                QCOMPARE(row->checkState(2), Qt::Checked);
                QTest::mouseClick(window->B_Merge, Qt::LeftButton);
            })
            .Then(AnswerOk(&done));
        QTest::keyClick(program->FormMain.get(), Qt::Key_F5);
        QVERIFY(Finish(script));
        QCOMPARE(here, QStringLiteral("Склад 10"));
        QCOMPARE(office, QStringLiteral("Склад 9"));
        QCOMPARE(program->WorkDevice->Get_DeviceName(), Utf8ToCp1251("Склад 9"));
        // Sent: the other installer gets the merge.
        QCOMPARE(int(other_->Sync(Office(), author_, nullptr, nullptr).status), int(vcs::SyncStatus::Merged));
    }

    void anOfficeOutOfReachChangesNothing() {
        const QString site = work_ + QStringLiteral("/site.ini");
        const std::string before = ReadBytes(site);
        auto program = Start({site.toStdString()});
        QVERIFY(program);
        ParamWork.ListPathSave = work_.toStdString() + "/";
        // No repository exists at nowhere.git, so the synchronisation fails before anything in the
        // work folder is touched.
        ParamWork.OfficeUrl = root_.filePath(QStringLiteral("nowhere.git")).toStdString();
        ErrorSeen error;
        ModalScript script;
        script.Then(AnswerError(&error));
        QTest::keyClick(program->FormMain.get(), Qt::Key_F5);
        QVERIFY(Finish(script));
        QCOMPARE(error.message, QStringLiteral("Нет связи с репозиторием офиса: ничего не изменено"));
        // The bytes of site.ini read before synchronising must match exactly afterwards.
        QCOMPARE(ReadBytes(site), before);
    }
};

// QTEST_MAIN builds the application object and runs every private slot.
QTEST_MAIN(TestOfficeSync)
#include "test_office_sync.moc"
