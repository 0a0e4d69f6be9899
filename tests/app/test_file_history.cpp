// The history window driven as an installer drives it: Ctrl+H on the open
// file, a version chosen with the mouse, its differences, "Сравнить с
// текущей", "Открыть эту версию"; the version saved, and found as a new
// version of the file. git's configuration is the test's own.
#define QTEST_QPA_MOUSE_HANDLING
#include <QTest>

#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "document_fixture.h"
#include "model/cp1251.h"
#include "services/work_settings.h"
#include "ui/history_window.h"
#include "vcs/versioning.h"

using namespace zavro;
using namespace zavro::ui;
using namespace fixture;

namespace {

// Clicks the centre of a top-level row with the mouse, which makes that row the list's current
// item.
void ClickRow(QTreeWidget* list, int row) {
    const QRect rect = list->visualItemRect(list->topLevelItem(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
}

// A work folder whose site.ini has two versions: "Склад 7", then "Склад 8".
std::unique_ptr<vcs::Repository> TwoVersions(const QTemporaryDir& work) {
    // site.ini is written with one name before the repository is made, then committed again with
    // the other name. The test below expects two log entries from this. Any failure returns null,
    // so the caller's QVERIFY fails.
    const QString site = work.filePath(QStringLiteral("site.ini"));
    const vcs::Signature author{"Иван Петров", "ivan@office"};
    std::string error;
    WriteBytes(site, ConfigText("Склад 7"));
    auto repository = vcs::MakeFolderRepository(work.path().toStdString(), &author, error);
    if (!repository) return nullptr;
    WriteBytes(site, ConfigText("Склад 8"));
    if (!vcs::CommitSave(*repository, site.toStdString(), author, error)) return nullptr;
    return repository;
}

} // namespace

class TestFileHistory : public QObject {
    Q_OBJECT
    QTemporaryDir home_;

private slots:
    // Set once for the whole test case, before any test creates a repository.
    void initTestCase() { PinGitConfiguration(home_); }

    void aVersionOpenedAndSavedIsANewVersion() {
        QTemporaryDir work;
        const QString site = work.filePath(QStringLiteral("site.ini"));
        const std::string file = site.toStdString();
        std::string error;
        auto repository = TwoVersions(work);
        QVERIFY(repository);

        const auto before = repository->Log("site.ini", error);
        QCOMPARE(before.size(), std::size_t(2));

        auto program = Start({file});
        QVERIFY(program);
        TFormMain& f = *program->FormMain;
        // The work folder, with its trailing slash, and the history name that the save below must
        // record as the new version's author.
        ParamWork.ListPathSave = work.path().toStdString() + "/";
        ParamWork.KeepHistory = true;
        ParamWork.HistoryName = "Пётр Сидоров";

        QString newest, oldest, compared;
        int rows = 0;
        ModalScript script;
        // The whole visit happens inside one step because the history window is modal. Each text
        // is captured before the next click changes the differences shown.
        script.Then([&](QWidget* w) {
            auto* window = qobject_cast<THistoryWindow*>(w);
            QVERIFY2(window != nullptr, "the history window was expected");
            rows = window->ListVersions->topLevelItemCount();
            QCOMPARE(rows, 2);
            QCOMPARE(window->ListVersions->topLevelItem(0)->text(1), QStringLiteral("Иван Петров"));
            newest = window->MemoDifferences->toPlainText(); // the newest is chosen at first
            ClickRow(window->ListVersions, 1);
            oldest = window->MemoDifferences->toPlainText();
            // The current file still holds the newer name, so comparing the older version with it
            // shows the same change as the newest entry.
            QTest::mouseClick(window->B_CompareCurrent, Qt::LeftButton);
            compared = window->MemoDifferences->toPlainText();
            QTest::mouseClick(window->B_OpenVersion, Qt::LeftButton);
        });
        QTest::keyClick(&f, Qt::Key_H, Qt::ControlModifier);
        QVERIFY(Finish(script));
        QVERIFY2(newest.contains(QStringLiteral("\"Склад 7\" -> \"Склад 8\"")), qPrintable(newest));
        QVERIFY2(oldest.contains(QStringLiteral("Первая версия файла")), qPrintable(oldest));
        QVERIFY2(compared.contains(QStringLiteral("\"Склад 7\" -> \"Склад 8\"")), qPrintable(compared));

        // The version is the working configuration, a change of the open file.
        QCOMPARE(program->WorkDevice->Get_DeviceName(), Utf8ToCp1251("Склад 7"));
        // An asterisk in the title marks the opened version as an unsaved change of the file.
        QVERIFY(f.windowTitle().contains(QLatin1Char('*')));

        OkSeen done;
        ModalScript save;
        // Saving over the same path needs the file dialog, the overwrite question and then the
        // confirmation, in that order.
        save.Then(ChooseFile(site)).Then(ConfirmOverwrite()).Then(AnswerOk(&done));
        Push(f.B_Save);
        QVERIFY(Finish(save));
        QVERIFY(!f.windowTitle().contains(QLatin1Char('*')));

        const auto versions = repository->Log("site.ini", error);
        // The save added one version on top: index 0 is the new one, and the two earlier ones
        // follow in their old order.
        QCOMPARE(versions.size(), std::size_t(3));
        QCOMPARE(versions[0].author.name, std::string("Пётр Сидоров"));
        // Its message records the change from the newer name back to the older one.
        QVERIFY2(QString::fromStdString(versions[0].body).contains(QStringLiteral("\"Склад 8\" -> \"Склад 7\"")),
                 versions[0].body.c_str());
        // Nothing of the history was rewritten.
        QCOMPARE(versions[1].id, before[0].id);
        QCOMPARE(versions[2].id, before[1].id);
    }

    void fromListModeForTheChosenRow() {
        QTemporaryDir work;
        const QString site = work.filePath(QStringLiteral("site.ini"));
        QVERIFY(TwoVersions(work));

        auto program = Start({});
        QVERIFY(program);
        TFormMain& f = *program->FormMain;
        // In list mode, Open is expected to fill ListFileConfig with the one file of the work
        // folder.
        ParamWork.ListModeOpenSave = true;
        ParamWork.ListPathSave = work.path().toStdString() + "/";
        Push(f.B_Open);
        QTRY_COMPARE(f.ListFileConfig->topLevelItemCount(), 1);
        f.ListFileConfig->setFocus();
        f.ListFileConfig->setCurrentItem(f.ListFileConfig->topLevelItem(0));

        int rows = 0;
        ModalScript script;
        script.Then([&](QWidget* w) {
            auto* window = qobject_cast<THistoryWindow*>(w);
            QVERIFY2(window != nullptr, "the history window was expected");
            rows = window->ListVersions->topLevelItemCount();
            ClickRow(window->ListVersions, 1);
            QTest::mouseClick(window->B_OpenVersion, Qt::LeftButton);
        });
        // Ctrl+H is sent to the list, so the history shown belongs to its current row.
        QTest::keyClick(f.ListFileConfig, Qt::Key_H, Qt::ControlModifier);
        QVERIFY(Finish(script));
        QCOMPARE(rows, 2);
        // The row's file is open, with the older version as its change.
        QVERIFY(!f.ListFileConfig->isVisible());
        QVERIFY(f.windowTitle().contains(site));
        QVERIFY(f.windowTitle().contains(QLatin1Char('*')));
        QCOMPARE(program->WorkDevice->Get_DeviceName(), Utf8ToCp1251("Склад 7"));
        // ParamWork is shared by the test functions, so list mode is switched back off for the
        // next ones.
        ParamWork.ListModeOpenSave = false;
    }

    void aFileWithoutHistorySaysSo() {
        QTemporaryDir work;
        const QString site = work.filePath(QStringLiteral("site.ini"));
        WriteBytes(site, ConfigText("Склад 7"));
        // This work folder has no repository, so no history can be shown for the file.
        auto program = Start({site.toStdString()});
        QVERIFY(program);
        ErrorSeen error;
        ModalScript script;
        script.Then(AnswerError(&error));
        QTest::keyClick(program->FormMain.get(), Qt::Key_H, Qt::ControlModifier);
        QVERIFY(Finish(script));
        QCOMPARE(error.message, QStringLiteral("История изменений недоступна"));
    }
};

// Creates the application and runs the private slots in order, starting with initTestCase.
QTEST_MAIN(TestFileHistory)
#include "test_file_history.moc"
