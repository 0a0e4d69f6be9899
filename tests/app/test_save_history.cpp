// A save into a work folder under version control: the work folder made a
// repository at its first save and the saved file a version of it at once;
// a version that cannot be made reported in the status line, the file saved
// all the same. git's configuration is the test's own (a home of its own).
#define QTEST_QPA_MOUSE_HANDLING
#include <QTest>

#include <QMessageBox>
#include <QTemporaryDir>

#include "document_fixture.h"
#include "services/work_settings.h"
#include "ui/save_history.h"
#include "vcs/versioning.h"
#include "widgets/look.h"

using namespace zavro;
using namespace zavro::ui;
using namespace fixture;

class TestSaveHistory : public QObject {
    Q_OBJECT
    QTemporaryDir home_;

private slots:
    void initTestCase() { PinGitConfiguration(home_); }

    void saveRecordsAVersion_data() {
        QTest::addColumn<bool>("indexHeld"); // another program holds git's index
        QTest::newRow("recorded") << false;
        QTest::newRow("the index is held") << true;
    }
    void saveRecordsAVersion() {
        QFETCH(bool, indexHeld);
        QTemporaryDir work;
        const QString source = work.filePath(QStringLiteral("source.ini"));
        WriteBytes(source, ConfigText("Склад 7"));
        std::string error;
        if (indexHeld) {
            QVERIFY(vcs::MakeFolderRepository(work.path().toStdString(), nullptr, error));
            WriteBytes(work.filePath(QStringLiteral(".git/index.lock")), "");
        }
        auto program = Start({source.toStdString()});
        QVERIFY(program);
        // The settings as "Параметры работы" would leave them (the start
        // has read the test's own settings file).
        ParamWork.ListPathSave = work.path().toStdString() + "/";
        ParamWork.KeepHistory = true;
        ParamWork.HistoryName = "Иван Петров";
        ParamWork.HistoryEmail = "ivan@office";
        TFormMain& f = *program->FormMain;
        const QString statusBefore = f.StaticTextStatus->text();

        const QString target = work.filePath(QStringLiteral("saved.ini"));
        OkSeen done;
        ModalScript script;
        script.Then(ChooseFile(target)).Then(AnswerOk(&done));
        Push(f.B_Save);
        QVERIFY(Finish(script));
        // Saved either way.
        QCOMPARE(done.explanation, QStringLiteral("Конфигурация сохранена"));
        QCOMPARE(ReadBytes(target), ConfigurationText(*program->WorkDevice));

        auto repository = vcs::OpenRepository(target.toStdString(), error);
        QVERIFY(repository);
        QVERIFY(repository->Read("HEAD", "source.ini", error)); // the folder's first version
        const auto versions = repository->Log("saved.ini", error);
        if (indexHeld) {
            QVERIFY(versions.empty());
            QCOMPARE(f.StaticTextStatus->text().left(HistoryProblemText("").size()), HistoryProblemText(""));
            QCOMPARE(TextColor(f.StaticTextStatus), Red());
        } else {
            QCOMPARE(versions.size(), std::size_t(1));
            QVERIFY(QString::fromStdString(versions[0].subject).startsWith(QStringLiteral("saved.ini: Склад 7 ")));
            QCOMPARE(versions[0].author.name, std::string("Иван Петров"));
            QCOMPARE(f.StaticTextStatus->text(), statusBefore);
        }
    }

    void noHistoryWhenSwitchedOff() {
        QTemporaryDir work;
        const QString source = work.filePath(QStringLiteral("source.ini"));
        WriteBytes(source, ConfigText("Склад 7"));
        auto program = Start({source.toStdString()});
        QVERIFY(program);
        ParamWork.ListPathSave = work.path().toStdString() + "/";
        ParamWork.KeepHistory = false;
        OkSeen done;
        ModalScript script;
        script.Then(ChooseFile(work.filePath(QStringLiteral("saved.ini")))).Then(AnswerOk(&done));
        Push(program->FormMain->B_Save);
        QVERIFY(Finish(script));
        QVERIFY(!QFileInfo::exists(work.filePath(QStringLiteral(".git"))));
    }
};

QTEST_MAIN(TestSaveHistory)
#include "test_save_history.moc"
