// Changes tracked as the user makes them: every kind of control marks the
// caption with "*" when the user changes it, undo puts the configuration
// back (and the page and control where it was changed in view), redo makes
// the change again; opening marks nothing; list mode keeps the edits; the
// window is torn down with any editor focused without running a handler on
// a destroyed page.
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QSlider>
#include <QTest>

#include <functional>
#include <string>

#include "pages/changes_fixture.h"
#include "format/writer.h"
#include "services/work_settings.h"
#include "ui/change_tracker.h"
#include "ui/pages/pages.h"
#include "widgets/grid/string_grid.h"

using namespace fixture;
using namespace changes_fixture;
using namespace zavro;
using namespace zavro::ui;

namespace {

// Opens the editor of a grid cell, types, Enter.
void EditCell(TFormMain& f, const char* page, const char* grid, int row, int column, const char* typed) {
    // QVERIFY inside this void helper only returns from the helper: QTest records the failure, but
    // the calling test goes on to its next line.
    QVERIFY(f.GotoItem(page, grid, row, column));
    // Enter on the grid that GotoItem left focused opens the current cell's editor, and the focus
    // moves into that editor.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QWidget* editor = QApplication::focusWidget();
    // If the focus is still on a table, no editor opened and the typing below would go to the grid
    // itself.
    QVERIFY(editor != nullptr && qobject_cast<QTableWidget*>(editor) == nullptr);
    QTest::keyClicks(editor, typed);
    QTest::keyClick(editor, Qt::Key_Return);
    // Settle follows the closing Enter, as after every action in these tests, before the caller
    // looks at the configuration or the caption.
    Settle();
}

// One control of each kind, each on a page of its own, and what a user does to it.
struct ControlCase {
    // Row name of the data table that everyKindOfControlIsUndoneAndRedone builds from these cases.
    const char* name;
    PageId page;
    // Object name of the control, looked up through the fixture's W.
    const char* control;
    // A row above 0 marks a grid case: the control is not entered beforehand, and after undo the
    // grid must hold the focus with this cell current.
    int row, column; // a grid's cell
    // Receives the form and the control found by name. It must change the configuration, whatever
    // value the control starts with.
    std::function<void(TFormMain&, QWidget*)> act;
};

// The function-local static is built on the first call; the data rows keep indices into it, so its
// order must stay fixed.
const std::vector<ControlCase>& ControlCases() {
    static const std::vector<ControlCase> cases = {
        {"edit", PageId::Common, "E_Common_Password", 0, 0,
         [](TFormMain& f, QWidget*) { TypePassword(f, "777"); }},
        {"check box", PageId::P485, "CB_485_Tinmar_Active", 0, 0,
         [](TFormMain&, QWidget* w) { QTest::keyClick(w, Qt::Key_Space); }},
        {"radio button", PageId::SMS, "RB_SMS_Translit", 0, 0,
         [](TFormMain& f, QWidget* w) {
             // Space on a radio button that is already checked changes nothing. So when Translit
             // is checked, the press goes to Cyrillic instead.
             auto* translit = static_cast<QAbstractButton*>(w);
             QWidget* target = translit->isChecked() ? f.findChild<QWidget*>(QStringLiteral("RB_SMS_Cyrillic")) : w;
             // Enter shows the SMS page and focuses the chosen button, so that the key press
             // reaches it.
             Enter(f, PageId::SMS, target);
             QTest::keyClick(target, Qt::Key_Space);
         }},
        {"list", PageId::Indic, "CB_Indic_Mode", 0, 0,
         [](TFormMain&, QWidget* w) {
             auto* list = static_cast<QComboBox*>(w);
             // Down selects the next item unless the current one is last; then Up selects the one
             // before. With 3 items and index 2, Up gives index 1.
             QTest::keyClick(w, list->currentIndex() + 1 < list->count() ? Qt::Key_Down : Qt::Key_Up);
         }},
        {"up-down", PageId::Shleifs, "E_Shleif_ExitDelay", 0, 0,
         [](TFormMain&, QWidget* w) { QTest::keyClick(w, Qt::Key_Up); }},
        {"track bar", PageId::Mode, "TB_Mode_Accel", 0, 0,
         [](TFormMain&, QWidget* w) {
             auto* bar = static_cast<QSlider*>(w);
             // As with the list, the step goes towards the side that has room: at the maximum,
             // Left lowers the value instead.
             QTest::keyClick(w, bar->value() < bar->maximum() ? Qt::Key_Right : Qt::Key_Left);
         }},
        {"grid editor", PageId::Keys, "SG_Keys", 3, 1,
         [](TFormMain& f, QWidget*) { EditCell(f, "Tab_Keys", "SG_Keys", 3, 1, "Ivan"); }},
        {"page button", PageId::ZV4, "B_ZV4_KeyGenerate", 0, 0,
         [](TFormMain&, QWidget* w) { QTest::keyClick(w, Qt::Key_Space); }},
    };
    return cases;
}

} // namespace

class TestChanges : public QObject {
    Q_OBJECT
private slots:
    // Runs after every test function and every data row. It turns off list mode, which
    // listModeKeepsTheEditsAndTheCaption switches on in the shared ParamWork settings.
    void cleanup() { ParamWork.ListModeOpenSave = false; }

    void everyKindOfControlIsUndoneAndRedone_data() {
        QTest::addColumn<int>("index");
        // One data row per case, named after it and carrying its index into ControlCases.
        for (int i = 0; i < static_cast<int>(ControlCases().size()); ++i)
            QTest::newRow(ControlCases()[static_cast<std::size_t>(i)].name) << i;
    }
    void everyKindOfControlIsUndoneAndRedone() {
        QFETCH(int, index);
        const ControlCase& c = ControlCases()[static_cast<std::size_t>(index)];
        Opened o;
        QVERIFY(o.f != nullptr);
        TFormMain& f = *o.f;
        // The configuration text as opened; undo must bring back exactly this text.
        const std::string opened = Text(f);
        QWidget* control = o.W(c.control);
        QVERIFY(control != nullptr);
        // A grid case reaches its cell inside its own act, through EditCell and GotoItem.
        if (c.row == 0) Enter(f, c.page, control);
        // Entering a page or focusing a control must not mark the caption.
        QVERIFY(!Marked(f));

        c.act(f, control);
        Settle();
        // On failure, the message shows the window title that lacked the mark.
        QVERIFY2(Marked(f), qPrintable(f.windowTitle()));
        const std::string changed = Text(f);
        QVERIFY(changed != opened);

        // Undo from another page: the page and the control come back.
        Enter(f, c.page == PageId::LAN ? PageId::Rele : PageId::LAN, nullptr);
        Undo(f);
        QCOMPARE(Text(f), opened);
        QVERIFY(!Marked(f));
        // Undo must show the page of the undone change again.
        QCOMPARE(f.PagesParam->currentWidget(), f.Tab(c.page));
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus != nullptr && f.Tab(c.page)->isAncestorOf(focus));
        if (c.row > 0) {
            // In a grid case the focus is on the grid itself, with its editor closed.
            QCOMPARE(focus, control);
            auto* grid = static_cast<QTableWidget*>(control);
            QCOMPARE(grid->currentRow(), c.row);
            QCOMPARE(grid->currentColumn(), c.column);
        }

        // Odd indices (check box, list, track bar, page button) pass true, even ones false, so
        // that each redo shortcut is used by half the cases.
        Redo(f, index % 2 == 1); // Ctrl+Y and Ctrl+Shift+Z alike
        QCOMPARE(Text(f), changed);
        QVERIFY(Marked(f));
    }

    void openingAndRedrawingMarkNothing() {
        // A delay loop with delay 0 stays 0 until the configuration is
        // stored: opening it, showing its page or waiting changes nothing.
        T_Command_DEVICE d;
        // Loop 1 gets type 1 and delay 0. This is the delay-loop-with-delay-0 case the comment
        // above describes.
        d.SetDefaults();
        d.Set_FileKey("key");
        d.Set_ShleifType(1, 1);
        d.Set_ShleifDelay(1, 0);
        Opened o(ConfigurationText(d));
        QVERIFY(o.f != nullptr);
        TFormMain& f = *o.f;
        Enter(f, PageId::Shleifs, nullptr);
        // Gives timers and deferred handlers 700 ms to run, in case one of them rewrites the
        // delay.
        QTest::qWait(700);
        auto* grid = o.W<grid::TStringGrid>("SG_Shleifs");
        QCOMPARE(grid->Cell(1, 2), QStringLiteral("0"));
        QCOMPARE(f.WorkDevice()->Get_ShleifDelay(1), 0);
        QVERIFY(!Marked(f));
        // Neither the documents nor the undo history may record anything from opening or showing
        // the page.
        QVERIFY(!f.Documents()->HasChanges());
        QVERIFY(!f.Changes()->History().CanUndo());
    }

    void anEditUndoesItsOwnTypingFirst() {
        Opened o;
        QVERIFY(o.f != nullptr);
        TFormMain& f = *o.f;
        auto* edit = o.W<QLineEdit>("E_Common_Password");
        const QString before = edit->text();
        // This call commits "12"; the next passes false, so "3" stays typed in the edit without
        // being committed.
        TypePassword(f, "12");
        TypePassword(f, "3", false); // typed, not yet left
        QCOMPARE(edit->text(), QStringLiteral("3"));
        // The first undo only takes back the typing still held in the edit; the history keeps its
        // one committed step.
        Undo(f); // the edit's own typing
        QCOMPARE(edit->text(), QStringLiteral("12"));
        QVERIFY(f.Changes()->History().CanUndo());
        QCOMPARE(f.Changes()->History().UndoSteps(), std::size_t(1));
        Undo(f); // then the change committed
        QCOMPARE(edit->text(), before);
        QVERIFY(!Marked(f));
        // Redo gives "12", not "3": the uncommitted typing never entered the history.
        Redo(f);
        QCOMPARE(edit->text(), QStringLiteral("12"));
    }

    void typingNotYetCommittedIsAskedAboutOnClose() {
        Opened o;
        QVERIFY(o.f != nullptr);
        TFormMain& f = *o.f;
        TypePassword(f, "13579", false); // the edit still has the focus
        // The caption is marked before the typing is committed, because the mark follows what the
        // pages show.
        QVERIFY(Marked(f)); // the mark follows what the pages show
        QString question;
        {
            ModalScript script;
            script.Then([&question](QWidget* w) {
                auto* dlg = qobject_cast<TFormSaveQuestion*>(w);
                QVERIFY2(dlg != nullptr, "the save question was expected");
                question = dlg->StaticTextMessage->text();
                Press(dlg, Qt::Key_Escape); // "Отмена"
            });
            // Cancelling the question refuses the close, so close returns false.
            QVERIFY(!f.close());
            QVERIFY(Finish(script));
        }
        QCOMPARE(question, QStringLiteral("Сохранить изменения в конфигурации?"));
        QVERIFY(Marked(f));
        // Asking on close has passed the typed text on to the working device, even though the
        // close was cancelled.
        QCOMPARE(f.WorkDevice()->Get_SmsPassword(), std::string("13579"));
    }

    void aHundredStepsAreUndone() {
        Opened o;
        QVERIFY(o.f != nullptr);
        TFormMain& f = *o.f;
        const std::string opened = Text(f);
        auto* edit = o.W<QLineEdit>("E_Common_Password");
        Enter(f, PageId::Common, edit);
        // The loop alternates 111 and 222, so every commit differs from the one before it and adds
        // its own step. The last run, i = 99, types 222.
        for (int i = 0; i < 100; ++i) {
            // Selecting all makes the typed digits replace the old text instead of being added to
            // it.
            edit->selectAll();
            QTest::keyClicks(edit, QByteArray::number(i % 2 == 0 ? 111 : 222).constData());
            QTest::keyClick(edit, Qt::Key_Return); // Enter commits, as leaving does
            Settle();
        }
        // All 100 commits are kept as separate steps in the history.
        QCOMPARE(f.Changes()->History().UndoSteps(), std::size_t(100));
        for (int i = 0; i < 100; ++i) Undo(f);
        QCOMPARE(Text(f), opened);
        QVERIFY(!Marked(f));
        // An undo with nothing left to undo must leave the configuration as it is.
        Undo(f); // nothing more to take back
        QCOMPARE(Text(f), opened);
        for (int i = 0; i < 100; ++i) Redo(f);
        QCOMPARE(edit->text(), QStringLiteral("222"));
    }

    void defaultsAreUndone() {
        Opened o;
        QVERIFY(o.f != nullptr);
        TFormMain& f = *o.f;
        const std::string opened = Text(f);
        const QString status = f.StaticTextStatus->text();
        {
            ModalScript script;
            // Answers the confirmation that the defaults button asks for.
            script.Then(AnswerOk(nullptr));
            Push(f.B_Default);
            QVERIFY(Finish(script));
        }
        // After defaults the caption names no file.
        QCOMPARE(f.windowTitle(), MainCaption(QString()));
        QVERIFY(Text(f) != opened);
        Undo(f);
        QCOMPARE(Text(f), opened);
        // Undo also brings back the caption with the opened file's name and the former status
        // text.
        QCOMPARE(f.windowTitle(), MainCaption(o.file));
        QCOMPARE(f.StaticTextStatus->text(), status);
        Redo(f);
        QCOMPARE(f.windowTitle(), MainCaption(QString()));
        QCOMPARE(f.StaticTextStatus->text(), QStringLiteral("Конфигурация \"по-умолчанию\""));
    }

    void undoGoesBackAcrossPages() {
        Opened o;
        QVERIFY(o.f != nullptr);
        TFormMain& f = *o.f;
        TypePassword(f, "999");
        EditCell(f, "Tab_Keys", "SG_Keys", 5, 1, "Petr");
        auto* keys = o.W<QTableWidget>("SG_Keys");
        Enter(f, PageId::Mode, nullptr);
        // The first undo takes back the later change, the key cell, and brings back the Keys page
        // with row 5 current.
        Undo(f);
        QCOMPARE(f.PagesParam->currentWidget(), f.Tab(PageId::Keys));
        QCOMPARE(QApplication::focusWidget(), keys);
        QCOMPARE(keys->currentRow(), 5);
        // The cell may have been empty before the edit, so undo can leave no item at all in it.
        QVERIFY(keys->item(5, 1) == nullptr || keys->item(5, 1)->text() != QStringLiteral("Petr"));
        Undo(f);
        QCOMPARE(f.PagesParam->currentWidget(), f.Tab(PageId::Common));
        QCOMPARE(QApplication::focusWidget(), o.W("E_Common_Password"));
        QVERIFY(!Marked(f));
    }

    void savingMovesTheUnchangedPoint() {
        Opened o;
        QVERIFY(o.f != nullptr);
        TFormMain& f = *o.f;
        TypePassword(f, "54321");
        QVERIFY(Marked(f));
        const QString target = o.dir.filePath(QStringLiteral("b.ini"));
        {
            ModalScript script;
            // The first dialog gets the target file name and the second one is answered with Ok.
            script.Then(ChooseFile(target)).Then(AnswerOk(nullptr));
            Push(f.B_Save);
            QVERIFY(Finish(script));
        }
        // Saving moves the unchanged point to the state that was saved, which clears the mark.
        QVERIFY(!Marked(f));
        Undo(f); // the history is kept: back to what was opened, which is not what was saved
        QVERIFY(Marked(f));
        Redo(f);
        // Redo returns to the saved state, so the mark goes away again.
        QVERIFY(!Marked(f));
    }

    void listModeKeepsTheEditsAndTheCaption() {
        Opened o;
        QVERIFY(o.f != nullptr);
        TFormMain& f = *o.f;
        // Writes a second configuration file into the directory that the list mode shows.
        WriteBytes(o.dir.filePath(QStringLiteral("b.ini")), ConfigText("Склад 2"));
        TypePassword(f, "4444");
        const std::string edited = Text(f);
        QCOMPARE(f.windowTitle(), MainCaption(o.file + QStringLiteral("*")));
        ParamWork.ListModeOpenSave = true;
        // The trailing slash is kept, since the path is given as a directory prefix.
        ParamWork.ListPathSave = o.dir.path().toStdString() + "/";
        {
            ModalScript script; // the list is shown without a question
            Push(f.B_Open);
            QVERIFY(Finish(script));
        }
        QVERIFY(f.ListFileConfig->isVisible());
        // Escape hides the list without a question and leaves both the edits and the marked
        // caption.
        QTest::keyClick(f.ListFileConfig, Qt::Key_Escape);
        QVERIFY(!f.ListFileConfig->isVisible());
        QCOMPARE(f.windowTitle(), MainCaption(o.file + QStringLiteral("*")));
        QCOMPARE(Text(f), edited);

        // Enter in the list asks; "Отмена" (Escape) leaves the list as it was.
        Push(f.B_Open);
        QVERIFY(f.ListFileConfig->isVisible());
        {
            ModalScript script;
            script.Then([](QWidget* w) {
                auto* dlg = qobject_cast<TFormSaveQuestion*>(w);
                QVERIFY2(dlg != nullptr, "the save question was expected");
                QCOMPARE(dlg->StaticTextMessage->text(), QStringLiteral("Сохранить изменения в конфигурации?"));
                Press(dlg, Qt::Key_Escape);
            });
            // Gives the list the focus so that Return reaches it.
            f.ListFileConfig->setFocus();
            QTest::keyClick(f.ListFileConfig, Qt::Key_Return);
            QVERIFY(Finish(script));
        }
        QVERIFY(f.ListFileConfig->isVisible());
        QCOMPARE(Text(f), edited);
        // Closing the list by its cancel button keeps the edited configuration and its caption.
        Push(f.B_CancelOpenList);
        QCOMPARE(f.windowTitle(), MainCaption(o.file + QStringLiteral("*")));

        // "Выбрать файл "в ручную"" asks before its dialog; "Отмена" comes
        // back to the edited configuration under its own caption.
        Push(f.B_Open);
        {
            ModalScript script;
            script.Then([](QWidget* w) {
                auto* dlg = qobject_cast<TFormSaveQuestion*>(w);
                QVERIFY2(dlg != nullptr, "the save question was expected");
                Push(dlg->BitBtnCancel);
            });
            // Opening a file directly asks the save question before its file dialog; cancelling
            // that question leaves the pages in view.
            Push(f.B_OpenDirectly);
            QVERIFY(Finish(script));
        }
        QVERIFY(!f.ListFileConfig->isVisible() && f.PagesParam->isVisible());
        QCOMPARE(f.windowTitle(), MainCaption(o.file + QStringLiteral("*")));
        QCOMPARE(Text(f), edited);

        // Closing asks too.
        {
            ModalScript script;
            script.Then([](QWidget* w) {
                auto* dlg = qobject_cast<TFormSaveQuestion*>(w);
                QVERIFY2(dlg != nullptr, "the save question was expected");
                Push(dlg->BitBtnCancel);
            });
            // Cancelling the question refuses the close.
            QVERIFY(!f.close());
            QVERIFY(Finish(script));
        }
        QVERIFY(f.isVisible());
        QCOMPARE(Text(f), edited);
    }

    // Tearing the window down with an editor focused (its typing not yet
    // committed) runs no handler on a page already destroyed.
    void teardownWithAnEditorFocused_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("control");
        // Each row gives a page's object name and a control's name. E_ZV4_Ident is a line edit;
        // every other control is a grid.
        QTest::newRow("SMS") << "Tab_SMS" << "SG_SMS";
        QTest::newRow("SMS-К") << "Tab_SMSK" << "SG_SMSK";
        QTest::newRow("GSM-дозвон") << "Tab_GSM" << "SG_GSM";
        QTest::newRow("IP/UDP") << "Tab_ZV4" << "E_ZV4_Ident";
        QTest::newRow("Ключи") << "Tab_Keys" << "SG_Keys";
    }
    void teardownWithAnEditorFocused() {
        QFETCH(QString, page);
        QFETCH(QString, control);
        Opened o;
        QVERIFY(o.f != nullptr);
        // Goes to row 1, column 1; for the line edit these numbers are not used as a cell.
        QVERIFY(o.f->GotoItem(page.toStdString(), control.toStdString(), 1, 1));
        QWidget* w = QApplication::focusWidget();
        // A grid needs Enter to open its cell editor, while the line edit already has the focus.
        if (qobject_cast<QTableWidget*>(w) != nullptr) {
            QTest::keyClick(w, Qt::Key_Return);
            w = QApplication::focusWidget();
            QVERIFY(qobject_cast<QTableWidget*>(w) == nullptr); // the editor is open
        }
        // The typed digits stay uncommitted, so tearing the window down runs the commit path with
        // an editor still focused.
        QTest::keyClicks(w, "12");
        // Destroys the whole program with the editor still focused.
        o.program.reset(); // a handler run on a freed page fails under the sanitizers
        QVERIFY(!o.program);
    }
};

// QTEST_MAIN creates the application object and runs every private slot of TestChanges in turn.
QTEST_MAIN(TestChanges)
#include "test_changes.moc"
