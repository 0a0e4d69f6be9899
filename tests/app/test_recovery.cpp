// The recovery journal in the program as main() assembles it: the journal
// follows the changes (and typing after a pause) and goes when nothing is
// unsaved; at start the journals of programs gone are offered in the
// window "Восстановление несохранённых изменений" against their files as
// they are on disk now; a running program's journal is left alone; a
// damaged one is named and kept; a folder where no journal can be kept is
// said once and the program works on. Each test has a state folder of its
// own.
#include <QTemporaryDir>
#include <QTest>

#include "app/document_fixture.h"
#include "app/program.h"
#include "format/reader.h"
#include "format/recovery_journal.h"
#include "model/device.h"
#include "ui/change_tracker.h"
#include "ui/leave_guard.h"
#include "ui/mainwindow.h"
#include "ui/recovery.h"
#include "ui/recovery_window.h"
#include "widgets/language.h"

using namespace zavro;
using namespace zavro::ui;
using namespace fixture;

namespace {

// What the recovery window showed.
struct RecoverySeen {
    QStringList rows; // "name | time | file on disk"
    QString note;
    QStringList lines;
    bool restoreEnabled = false;
    bool removeEnabled = false;
};

ModalScript::Step AnswerRecovery(RecoverySeen* seen, Qt::Key key) {
    return [seen, key](QWidget* w) {
        auto* dlg = qobject_cast<TFormRecovery*>(w);
        QVERIFY2(dlg != nullptr, "the recovery window was expected");
        QCOMPARE(dlg->windowTitle(), QStringLiteral("Восстановление несохранённых изменений"));
        if (seen != nullptr) {
            for (int i = 0; i < dlg->TV_Journals->topLevelItemCount(); ++i) {
                const QTreeWidgetItem* row = dlg->TV_Journals->topLevelItem(i);
                seen->rows << row->text(0) + " | " + row->text(1) + " | " + row->text(2);
            }
            seen->note = dlg->ST_Note->text();
            seen->lines = dlg->Lines();
            seen->restoreEnabled = dlg->B_Restore->isEnabled();
            seen->removeEnabled = dlg->B_Remove->isEnabled();
        }
        Press(dlg, key);
    };
}

T_Command_DEVICE Opened(const std::string& text) {
    T_Command_DEVICE d;
    OpenConfiguration(text, std::string(), d);
    return d;
}

} // namespace

class TestRecovery : public QObject {
    Q_OBJECT
  private:
    QTemporaryDir* dir_ = nullptr;
    std::string root_;

    QString Path(const char* name) const { return dir_->filePath(QString::fromUtf8(name)); }

    // A journal left by a program that is gone: the state of a file.
    std::string GoneJournal(const QString& file, const std::string& opened, const std::string& text,
                            const char* time = "2026-12-13 10:00:00") {
        int error = 0;
        std::unique_ptr<RecoveryJournal> j = RecoveryJournal::Create(root_, error);
        if (!j) return {};
        JournalState s;
        s.sequence = 7;
        s.time = time;
        s.kind = file.isEmpty() ? 0 : 1;
        s.file = file.toStdString();
        s.stamp = StampOf(s.file);
        s.unchanged = ConfigurationText(Opened(opened));
        s.text = ConfigurationText(Opened(text));
        j->Write(s, error);
        return j->Path();
    }

    struct Running {
        app::AssembledProgram assembled;
        TFormMain& Form() { return *assembled.program->FormMain; }
    };
    std::unique_ptr<Running> Start(const std::vector<std::string>& args) {
        auto r = std::make_unique<Running>();
        r->assembled = app::AssembleProgram(args);
        r->Form().show();
        if (!QTest::qWaitFor([&] { return r->Form().StartupDone(); }, 10000)) return nullptr;
        return r;
    }

    // The program on sklad.ini holding a configuration of that alias.
    std::unique_ptr<Running> StartOnFile(const char* alias) {
        WriteBytes(Path("sklad.ini"), ConfigText(alias));
        return Start({Path("sklad.ini").toStdString()});
    }

    // The alias edit of the "SMS" page, focused.
    static QLineEdit* NameEdit(TFormMain& f) {
        f.GotoItem("Tab_SMS", "E_SMS_Name");
        return f.findChild<QLineEdit*>(QStringLiteral("E_SMS_Name"));
    }

    // The journals of the folder now.
    std::vector<JournalEntry> Journals() const { return ListJournals(root_); }

  private slots:
    void initTestCase() { InstallRussian(); }

    void init() {
        dir_ = new QTemporaryDir();
        qputenv("XDG_STATE_HOME", Path("state").toLocal8Bit());
        qputenv("ZAVRO6IP_SETTINGS", Path("settings.ini").toLocal8Bit());
        root_ = RecoveryRoot();
    }
    void cleanup() {
        delete dir_;
        dir_ = nullptr;
    }

    void restoredAgainstItsFileWithTheMark() {
        const QString file = Path("sklad.ini");
        WriteBytes(file, ConfigText("Склад 7"));
        const std::string journal = GoneJournal(file, ConfigText("Склад 7"), ConfigText("Склад 8"));
        RecoverySeen seen;
        ModalScript script;
        script.Then(AnswerRecovery(&seen, Qt::Key_Return)); // "Восстановить" has the focus
        std::unique_ptr<Running> r = Start({file.toStdString()});
        QVERIFY(r);
        QVERIFY(Finish(script));
        QCOMPARE(seen.rows, QStringList{"sklad.ini | 2026-12-13 10:00:00 | не изменялся"});
        QVERIFY2(seen.lines.contains(QStringLiteral("  Псевдоним: \"Склад 7\" -> \"Склад 8\"")),
                 qPrintable(seen.lines.join('\n')));
        // The recovered configuration against its file, changed.
        QCOMPARE(r->Form().WorkDevice()->Get_DeviceName(), W("Склад 8"));
        QVERIFY(r->Form().windowTitle().endsWith(file + "*"));
        // This run's journal holds it now; the old one is gone.
        QVERIFY(!QFile::exists(QString::fromStdString(journal)));
        const std::vector<JournalEntry> now = Journals();
        QCOMPARE(now.size(), std::size_t(1));
        QVERIFY(now[0].running && now[0].state);
        QCOMPARE(now[0].state->text, ConfigurationText(*r->Form().WorkDevice()));
        // Undo goes back to the file.
        QVERIFY(r->Form().Changes()->Undo());
        QCOMPARE(r->Form().WorkDevice()->Get_DeviceName(), W("Склад 7"));
        QVERIFY(QTest::qWaitFor([&] { return Journals().empty(); }, 2000));
    }

    void fileChangedOnDiskIsSaidAndLaterKeepsTheJournal() {
        const QString file = Path("sklad.ini");
        WriteBytes(file, ConfigText("Склад 7"));
        const std::string journal = GoneJournal(file, ConfigText("Склад 7"), ConfigText("Склад 8"));
        WriteBytes(file, ConfigText("Склад 9", "12AB", "Другой ключ"));
        RecoverySeen seen;
        ModalScript script;
        script.Then(AnswerRecovery(&seen, Qt::Key_Escape)); // "Позже"
        std::unique_ptr<Running> r = Start({file.toStdString()});
        QVERIFY(r);
        QVERIFY(Finish(script));
        QCOMPARE(seen.rows, QStringList{"sklad.ini | 2026-12-13 10:00:00 | изменён на диске"});
        QVERIFY2(seen.note.contains(QStringLiteral("изменён на диске")), qPrintable(seen.note));
        QVERIFY(seen.lines.contains(QStringLiteral("  Псевдоним: \"Склад 9\" -> \"Склад 8\"")));
        // A changed secret is not shown, only said to be changed.
        QVERIFY2(seen.lines.filter(QStringLiteral("изменён")).size() >= 1, qPrintable(seen.lines.join('\n')));
        QVERIFY(!seen.lines.join('\n').contains(QStringLiteral("Другой ключ")));
        // The start file is opened as always; the journal waits for the next start.
        QCOMPARE(r->Form().WorkDevice()->Get_DeviceName(), W("Склад 9"));
        QVERIFY(!r->Form().windowTitle().endsWith('*'));
        QVERIFY(QFile::exists(QString::fromStdString(journal)));
        QVERIFY(!Journals().front().running);
    }

    void damagedJournalIsNamedAndKept() {
        GoneJournal(QString(), ConfigText("A"), ConfigText("B"));
        const QString broken = QString::fromStdString(root_) + "/broken.journal";
        WriteBytes(broken, "ZAVRO6IP-RECOVERY 1\nsequence 3\n");
        RecoverySeen seen, after;
        ModalScript script;
        // The newest first: the damaged one has no time and comes last.
        script.Then([&](QWidget* w) {
            auto* dlg = qobject_cast<TFormRecovery*>(w);
            QVERIFY(dlg != nullptr);
            QTest::keyClick(dlg->TV_Journals, Qt::Key_Down);
            AnswerRecovery(&seen, Qt::Key_Escape)(w);
        });
        std::unique_ptr<Running> r = Start({});
        QVERIFY(r);
        QVERIFY(Finish(script));
        QCOMPARE(seen.rows.size(), 2);
        QCOMPARE(seen.rows[0], QStringLiteral("Конфигурация \"по-умолчанию\" | 2026-12-13 10:00:00 | -"));
        QCOMPARE(seen.rows[1], QStringLiteral("broken | - | -"));
        QVERIFY2(seen.note.contains(QStringLiteral("повреждён")) && seen.note.contains(broken), qPrintable(seen.note));
        QVERIFY(!seen.restoreEnabled && !seen.removeEnabled);
        QVERIFY(QFile::exists(broken));
    }

    void removalIsConfirmedFirst() {
        const std::string a = GoneJournal(QString(), ConfigText("A"), ConfigText("B"), "2026-12-13 10:00:00");
        const std::string b = GoneJournal(QString(), ConfigText("A"), ConfigText("C"), "2026-12-13 11:00:00");
        OkSeen question;
        int rowsAfterRefusal = -1;
        ModalScript script;
        script.Then([&](QWidget* w) {
            auto* dlg = qobject_cast<TFormRecovery*>(w);
            QVERIFY(dlg != nullptr);
            script.Stop(); // the confirmations are the inner script's
            ModalScript answers;
            answers.Then(AnswerOk(&question, Qt::Key_Escape)); // "Отказаться"
            Push(dlg->B_Remove);
            rowsAfterRefusal = dlg->TV_Journals->topLevelItemCount();
            answers.Then(AnswerOk(nullptr, Qt::Key_Return)); // "Продолжить"
            Push(dlg->B_Remove);
            QCOMPARE(dlg->TV_Journals->topLevelItemCount(), 1);
            answers.Then(AnswerOk(nullptr, Qt::Key_Return));
            Push(dlg->B_Remove); // the last one: the window closes by itself
            QVERIFY(Finish(answers));
        });
        std::unique_ptr<Running> r = Start({});
        QVERIFY(r);
        QVERIFY(QTest::qWaitFor([&] { return script.Done(); }, 5000));
        QCOMPARE(question.question, QStringLiteral("Удалить несохранённые изменения из журнала?"));
        QCOMPARE(rowsAfterRefusal, 2);
        QVERIFY(!QFile::exists(QString::fromStdString(a)) && !QFile::exists(QString::fromStdString(b)));
        QVERIFY(Journals().empty());
    }

    void runningProgramsJournalIsLeftAlone() {
        int error = 0;
        std::unique_ptr<RecoveryJournal> other = RecoveryJournal::Create(root_, error);
        QVERIFY(other);
        JournalState s;
        s.time = "2026-12-13 12:00:00";
        s.text = ConfigText("Другая программа");
        QVERIFY(other->Write(s, error));
        const std::string before = ReadBytes(QString::fromStdString(other->Path()));
        ModalScript script; // no window is expected
        std::unique_ptr<Running> r = Start({});
        QVERIFY(r);
        QVERIFY(Finish(script));
        QCOMPARE(ReadBytes(QString::fromStdString(other->Path())), before);
        const std::vector<JournalEntry> all = Journals();
        QCOMPARE(all.size(), std::size_t(1));
        QVERIFY(all[0].running);
    }

    void journalFollowsTypingAndGoesWithNotSaving() {
        const QString file = Path("sklad.ini");
        std::unique_ptr<Running> r = StartOnFile("Склад 7");
        QVERIFY(r);
        TFormMain& f = r->Form();
        QVERIFY(Journals().empty());
        QLineEdit* name = NameEdit(f);
        QVERIFY(name != nullptr && name->hasFocus());
        QTest::keyClick(name, Qt::Key_End);
        TypeText(name, QStringLiteral("А"));
        QTest::keyClick(name, Qt::Key_Tab); // a change
        QVERIFY(QTest::qWaitFor([&] { return !Journals().empty(); }, 2000));
        QCOMPARE(Opened(Journals()[0].state->text).Get_DeviceName(), W("Склад 7А"));
        QCOMPARE(Journals()[0].state->file, file.toStdString());
        // Typing left in the edit reaches the journal after a pause, as no undo step.
        const std::size_t steps = f.Changes()->History().UndoSteps();
        name->setFocus();
        QTest::keyClick(name, Qt::Key_End);
        TypeText(name, QStringLiteral("Б"));
        QTest::qWait(TRecovery::kTypingPauseMs / 2);
        QCOMPARE(Opened(Journals()[0].state->text).Get_DeviceName(), W("Склад 7А"));
        QVERIFY(QTest::qWaitFor(
            [&] { return Opened(Journals()[0].state->text).Get_DeviceName() == W("Склад 7АБ"); }, 3000));
        QCOMPARE(f.Changes()->History().UndoSteps(), steps);
        // "Не сохранять": nothing is left.
        ModalScript script;
        script.Then([](QWidget* w) {
            auto* dlg = qobject_cast<TFormSaveQuestion*>(w);
            QVERIFY(dlg != nullptr);
            Push(dlg->BitBtnDiscard);
        });
        f.close();
        QVERIFY(Finish(script));
        QVERIFY(!f.isVisible());
        QVERIFY(Journals().empty());
    }

    void savedLeavesNoJournal() {
        std::unique_ptr<Running> r = StartOnFile("Склад 7");
        QVERIFY(r);
        TFormMain& f = r->Form();
        QLineEdit* name = NameEdit(f);
        TypeText(name, QStringLiteral("1"));
        QTest::keyClick(name, Qt::Key_Tab);
        QVERIFY(QTest::qWaitFor([&] { return !Journals().empty(); }, 2000));
        ModalScript script;
        script.Then(ChooseFile(Path("copy.ini"))).Then(AnswerOk(nullptr));
        Push(f.B_Save);
        QVERIFY(Finish(script));
        QVERIFY(QTest::qWaitFor([&] { return Journals().empty(); }, 2000));
    }

    void keptForALogoutStaysWhenTheWindowCloses() {
        std::unique_ptr<Running> r = Start({});
        QVERIFY(r);
        TFormMain& f = r->Form();
        QLineEdit* name = NameEdit(f);
        QVERIFY(name != nullptr && name->hasFocus());
        TypeText(name, QStringLiteral("Выход")); // still in the edit
        QVERIFY(KeepUnsavedInJournal(f));
        const std::vector<JournalEntry> kept = Journals();
        QCOMPARE(kept.size(), std::size_t(1));
        QCOMPARE(Opened(kept[0].state->text).Get_DeviceName(), W("Выход"));
        ModalScript script;
        script.Then([](QWidget* w) { Push(qobject_cast<TFormSaveQuestion*>(w)->BitBtnDiscard); });
        f.close();
        QVERIFY(Finish(script));
        QCOMPARE(Journals().size(), std::size_t(1));
    }

    // The session manager's end without interaction: no question, the
    // typing kept in the journal, and the window closing with the session
    // neither asks nor removes it.
    void aLogoutWithoutQuestionsKeepsTheJournal() {
        std::unique_ptr<Running> r = Start({});
        QVERIFY(r);
        TFormMain& f = r->Form();
        QLineEdit* name = NameEdit(f);
        QVERIFY(name != nullptr && name->hasFocus());
        TypeText(name, QStringLiteral("Сеанс")); // still in the edit
        QVERIFY(f.LeaveGuard()->CommitData(false));
        const std::vector<JournalEntry> kept = Journals();
        QCOMPARE(kept.size(), std::size_t(1));
        QCOMPARE(Opened(kept[0].state->text).Get_DeviceName(), W("Сеанс"));
        QVERIFY(f.close());
        QCOMPARE(Journals().size(), std::size_t(1));
    }

    void unusableFolderIsSaidOnceAndTheProgramWorksOn() {
        // A file where the folder should be: no user, root included, makes
        // a folder under it.
        WriteBytes(Path("state"), "not a folder");
        ErrorSeen seen;
        ModalScript script;
        script.Then(AnswerError(&seen, Qt::Key_Return));
        std::unique_ptr<Running> r = Start({});
        QVERIFY(r);
        QVERIFY(Finish(script));
        QCOMPARE(seen.message, QStringLiteral("Журнал несохранённых изменений вести невозможно"));
        QVERIFY(seen.continueShown && !seen.fixShown);
        TFormMain& f = r->Form();
        ModalScript quiet; // said once only
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QLineEdit* name = NameEdit(f);
        QVERIFY(name != nullptr && name->hasFocus());
        TypeText(name, QStringLiteral("X"));
        QTest::keyClick(name, Qt::Key_Tab);
        QTRY_VERIFY(f.windowTitle().endsWith('*'));
        QVERIFY(Finish(quiet));
    }
};

QTEST_MAIN(TestRecovery)
#include "test_recovery.moc"
