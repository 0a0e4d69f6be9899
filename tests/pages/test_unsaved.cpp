// Nothing the user did is lost on close, and nothing he did not do is
// asked about: the mark and the question follow the configuration the pages
// show, whatever the control, and whatever the user still has in hand when
// the window goes (an open grid editor or pop-up list, typing in an edit of
// a window that is not the active one, text dropped into an edit). A wheel
// changes only a focused control, an up-down held down is one step, the
// balance period cannot take a value that would not be stored, an open
// editor is dropped by an undo, and the session's end asks as closing does.
#include <QAbstractButton>
#include <QComboBox>
#include <QListWidget>
#include <QSlider>
#include <QTest>

#include <string>

#include "model/device.h"
#include "pages/changes_fixture.h"
#include "pages/user_input.h"
#include "ui/change_tracker.h"
#include "ui/leave_guard.h"
#include "widgets/messages/error_message.h"
#include "widgets/row_layout.h"

using namespace changes_fixture;
using user_input::DropText;
using user_input::HoldKey;
using user_input::Wheel;

namespace {

std::size_t Steps(const TFormMain& f) { return f.Changes()->History().UndoSteps(); }

} // namespace

class TestUnsaved : public QObject {
    Q_OBJECT
private slots:
    // A wheel turn on a focused track bar is a change, marked and asked
    // about; over a bar that has not the focus it changes nothing and goes
    // on to the page.
    void wheelOnATrackBar_data() {
        QTest::addColumn<QString>("bar");
        QTest::addColumn<int>("page");
        QTest::newRow("Громкость встроенного зуммера") << "TB_Indic_IntZummer" << int(PageId::Indic);
        QTest::newRow("Режимы: ускорение") << "TB_Mode_Accel" << int(PageId::Mode);
    }
    void wheelOnATrackBar() {
        QFETCH(QString, bar);
        QFETCH(int, page);
        Opened o;
        QVERIFY(o.f != nullptr);
        TFormMain& f = *o.f;
        auto* slider = f.findChild<QSlider*>(bar);
        QVERIFY(slider != nullptr);
        Enter(f, static_cast<PageId>(page), nullptr);
        f.setFocus();
        const int before = slider->value();
        const int notch = before < slider->maximum() ? -1 : 1; // down the wheel moves a bar up
        QVERIFY(!Wheel(slider, notch));                          // not focused: passed on
        QCOMPARE(slider->value(), before);
        QVERIFY(!Marked(f));

        Enter(f, static_cast<PageId>(page), slider);
        Wheel(slider, notch);
        QVERIFY(slider->value() != before);
        QVERIFY2(Marked(f), qPrintable(f.windowTitle()));
        QCOMPARE(Steps(f), std::size_t(1));
        const CloseSeen seen = TryClose(f);
        QVERIFY(seen.asked);
        QVERIFY(!seen.closed);
        Undo(f);
        QCOMPARE(slider->value(), before);
        QVERIFY(!Marked(f));
    }

    // A list turns with the wheel only while focused, and the turn is a change.
    void wheelOnAList() {
        Opened o;
        QVERIFY(o.f != nullptr);
        TFormMain& f = *o.f;
        auto* list = o.W<QComboBox>("CB_Indic_Mode");
        Enter(f, PageId::Indic, nullptr);
        f.setFocus();
        const int before = list->currentIndex();
        const int notch = before + 1 < list->count() ? -1 : 1;
        Wheel(list, notch);
        QCOMPARE(list->currentIndex(), before);
        Enter(f, PageId::Indic, list);
        Wheel(list, notch);
        QVERIFY(list->currentIndex() != before);
        QVERIFY(Marked(f));
        QCOMPARE(Steps(f), std::size_t(1));
    }

    // An up-down's number steps with the wheel while its edit has the focus.
    void wheelOnAnUpDown() {
        Opened o;
        QVERIFY(o.f != nullptr);
        TFormMain& f = *o.f;
        auto* edit = o.W<QLineEdit>("E_Indic_Sirena");
        auto* upDown = o.W<TUpDown>("UD_Indic_Sirena");
        Enter(f, PageId::Indic, nullptr);
        f.setFocus();
        const QString before = edit->text();
        QVERIFY(!Wheel(upDown, 1));
        QCOMPARE(edit->text(), before);
        Enter(f, PageId::Indic, edit);
        Wheel(edit, 1);
        Wheel(upDown, 1);
        QCOMPARE(edit->text().toInt(), before.toInt() + 2);
        QVERIFY(Marked(f));
        QCOMPARE(Steps(f), std::size_t(2)); // a notch a step, as a key press
    }

    // A name typed into a grid cell and the window closed without Enter:
    // the typing is asked about, and is in the configuration.
    void openGridEditorOnClose_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::newRow("Ключи, Пользователь") << "Tab_Keys" << "SG_Keys" << 1 << "Ivan";
        QTest::newRow("SMS") << "Tab_SMS" << "SG_SMS" << 1 << "+79001234567";
        QTest::newRow("SMS-К") << "Tab_SMSK" << "SG_SMSK" << 1 << "+79001234568";
        QTest::newRow("GSM-дозвон") << "Tab_GSM" << "SG_GSM" << 1 << "+79001234569";
    }
    void openGridEditorOnClose() {
        QFETCH(QString, page);
        QFETCH(QString, grid);
        QFETCH(int, column);
        QFETCH(QString, typed);
        Opened o;
        QVERIFY(o.f != nullptr);
        TFormMain& f = *o.f;
        QWidget* editor = OpenCell(f, qPrintable(page), qPrintable(grid), 5, column);
        QVERIFY(editor != nullptr);
        QTest::keyClicks(editor, qPrintable(typed));
        const CloseSeen seen = TryClose(f);
        QVERIFY2(seen.asked, "the typing in the open cell was not asked about");
        QVERIFY(!seen.closed);
        QVERIFY(Marked(f));
        QVERIFY(Text(f).find(typed.toStdString()) != std::string::npos);
    }

    // The siren partitions' pop-up open with "Раздел 5" ticked: closing asks.
    // Ctrl+Z with the pop-up open drops its ticks, and nothing it held
    // comes back when it has closed.
    void sirenPartitionsPopup() {
        Opened o;
        QVERIFY(o.f != nullptr);
        TFormMain& f = *o.f;
        auto* cell = o.W<QTableWidget>("SG_Indic_Sirena_Parts");
        const PartSet opened = f.WorkDevice()->Get_SirenParts();
        const std::string openedText = f.Changes()->ShownText();
        const auto tick = [&](int item) {
            Enter(f, PageId::Indic, cell);
            QTest::keyClick(cell, Qt::Key_Return);
            auto* popup = qobject_cast<QListWidget*>(QApplication::focusWidget());
            QVERIFY2(popup != nullptr && popup->isVisible(), QApplication::focusWidget() ? qPrintable(QApplication::focusWidget()->objectName()) : "none");
            popup->setCurrentRow(item);
            QTest::keyClick(popup, Qt::Key_Space);
            QVERIFY(popup->item(item)->checkState() == Qt::Checked);
        };
        tick(4); // "Раздел 5", left open
        const CloseSeen seen = TryClose(f);
        QVERIFY2(seen.asked, "the open pop-up's ticks were not asked about");
        QVERIFY(!seen.closed);
        const std::string ticked = Text(f);
        QVERIFY(f.WorkDevice()->Get_SirenParts() != opened);

        tick(5); // "Раздел 6", open when Ctrl+Z comes
        Undo(f);
        QVERIFY(!Marked(f));
        Settle();
        QCOMPARE(f.WorkDevice()->Get_SirenParts(), opened);
        QCOMPARE(f.Changes()->ShownText(), openedText);
        Redo(f);
        QCOMPARE(Text(f), ticked);
    }

    // Typing in an edit of a window that is not the active one (closed from
    // the task bar: no focus widget) is committed and asked about.
    void typingInAnInactiveWindow() {
        Opened o;
        QVERIFY(o.f != nullptr);
        TFormMain& f = *o.f;
        TypePassword(f, "24680", false);
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(QApplication::focusWidget() != o.W("E_Common_Password"));
        const CloseSeen seen = TryClose(f);
        QVERIFY2(seen.asked, "typing in the inactive window was not asked about");
        QCOMPARE(f.WorkDevice()->Get_SmsPassword(), std::string("24680"));
        QCOMPARE(Steps(f), std::size_t(1));
    }

    // Text dropped into an edit that has not the focus is a change of its own.
    void textDroppedIntoAnEdit() {
        Opened o;
        QVERIFY(o.f != nullptr);
        TFormMain& f = *o.f;
        auto* edit = o.W<QLineEdit>("E_SMS_Name");
        QVERIFY(edit != nullptr);
        Enter(f, PageId::SMS, nullptr);
        f.setFocus();
        QVERIFY(!edit->hasFocus());
        DropText(edit, QStringLiteral("Do"), QPoint(edit->width() - 4, edit->height() / 2));
        QVERIFY(edit->text().contains(QStringLiteral("Do")));
        QVERIFY(Marked(f));
        QCOMPARE(Steps(f), std::size_t(1));
        Undo(f);
        QVERIFY(!edit->text().contains(QStringLiteral("Do")));
        QVERIFY(!Marked(f));
    }

    // An up-down's arrow held down, by the key or the mouse, is one step.
    void heldUpDownIsOneStep() {
        Opened o;
        QVERIFY(o.f != nullptr);
        TFormMain& f = *o.f;
        auto* edit = o.W<QLineEdit>("E_Indic_Sirena");
        auto* upDown = o.W<TUpDown>("UD_Indic_Sirena");
        Enter(f, PageId::Indic, edit);
        const int before = edit->text().toInt();
        HoldKey(edit, Qt::Key_Up, 30);
        QCOMPARE(edit->text().toInt(), before + 31);
        QCOMPARE(Steps(f), std::size_t(1));
        QVERIFY(Marked(f));

        const int keyed = edit->text().toInt();
        QTest::mousePress(upDown, Qt::LeftButton, {}, QPoint(upDown->width() / 2, 3));
        QTest::qWait(700); // the arrow repeats after 400 ms, then every 60 ms
        QTest::mouseRelease(upDown, Qt::LeftButton, {}, QPoint(upDown->width() / 2, 3));
        Settle();
        QVERIFY(edit->text().toInt() > keyed + 2);
        QCOMPARE(Steps(f), std::size_t(2));
        Undo(f);
        QCOMPARE(edit->text().toInt(), keyed);
        Undo(f);
        QCOMPARE(edit->text().toInt(), before);
        QVERIFY(!Marked(f));
    }

    // A file the pages rewrite when they take it back (a new file, a delay
    // loop with delay 0): typing "1", BackSpace and Tab, or ticking a box
    // twice, leaves no mark and no question.
    void noFalseMark_data() {
        QTest::addColumn<QByteArray>("text");
        T_Command_DEVICE d;
        d.SetDefaults();
        QTest::newRow("zavro6ip-cli new") << QByteArray::fromStdString(ConfigurationText(d));
        d.Set_FileKey("key");
        d.Set_ShleifType(1, 1);
        d.Set_ShleifDelay(1, 0);
        QTest::newRow("delay loop with delay 0") << QByteArray::fromStdString(ConfigurationText(d));
    }
    void noFalseMark() {
        QFETCH(QByteArray, text);
        Opened o(text.toStdString());
        QVERIFY(o.f != nullptr);
        TFormMain& f = *o.f;
        auto* edit = o.W<QLineEdit>("E_SMS_Name");
        Enter(f, PageId::SMS, edit);
        QTest::keyClick(edit, Qt::Key_End);
        QTest::keyClick(edit, Qt::Key_1);
        Settle();
        QVERIFY(Marked(f)); // the mark follows the typing
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClick(edit, Qt::Key_Tab);
        Settle();
        QVERIFY2(!Marked(f), qPrintable(f.windowTitle()));
        auto* box = o.W<QAbstractButton>("CB_485_Tinmar_Active");
        Enter(f, PageId::P485, box);
        QTest::keyClick(box, Qt::Key_Space);
        Settle();
        QVERIFY(Marked(f));
        QTest::keyClick(box, Qt::Key_Space);
        Settle();
        QVERIFY2(!Marked(f), qPrintable(f.windowTitle()));
        const CloseSeen seen = TryClose(f);
        QVERIFY(!seen.asked);
        QVERIFY(seen.closed);
    }

    // A value validation puts in during a save that goes no further (the
    // file chooser cancelled) is a step of its own: undo takes it back to
    // what was typed, redo brings it again.
    void defaultPutInBySaveIsAStep() {
        Opened o;
        QVERIFY(o.f != nullptr);
        TFormMain& f = *o.f;
        auto* edit = o.W<QLineEdit>("E_Shleif_ExitDelay");
        Enter(f, PageId::Shleifs, edit);
        edit->selectAll();
        QTest::keyClicks(edit, "901");
        QTest::keyClick(edit, Qt::Key_Tab);
        Settle();
        {
            ModalScript script;
            script.Then([](QWidget* w) {
                auto* dlg = qobject_cast<TFormErrorMessage*>(w);
                QVERIFY2(dlg != nullptr, "the validation report was expected");
                Push(dlg->B_Default);
            });
            script.Then([](QWidget* w) { Press(w, Qt::Key_Escape); }); // the file chooser
            Push(f.B_Save);
            QVERIFY(Finish(script));
        }
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        const QString repaired = edit->text();
        QVERIFY(repaired != QStringLiteral("901"));
        Undo(f);
        QCOMPARE(edit->text(), QStringLiteral("901"));
        Redo(f);
        QCOMPARE(edit->text(), repaired);
    }

    // The balance period of a card is enabled only with its request code;
    // emptied, the code leaves the period at 0, which is what is stored.
    void balancePeriodFollowsItsCode_data() {
        QTest::addColumn<int>("card");
        QTest::newRow("SIM-карта №1") << 1;
        QTest::newRow("SIM-карта №2") << 2;
    }
    void balancePeriodFollowsItsCode() {
        QFETCH(int, card);
        Opened o;
        QVERIFY(o.f != nullptr);
        TFormMain& f = *o.f;
        const QByteArray n = QByteArray::number(card);
        auto* code = o.W<QLineEdit>(("E_Common_BalancePhone" + n).constData());
        auto* period = o.W<QLineEdit>(("E_Common_BalanceDelay" + n).constData());
        Enter(f, PageId::Common, code);
        code->selectAll();
        QTest::keyClick(code, Qt::Key_Backspace);
        QTest::keyClick(code, Qt::Key_Tab);
        Settle();
        QVERIFY(!period->isEnabled());
        QCOMPARE(period->text(), QStringLiteral("0"));
        QTest::mouseClick(period, Qt::LeftButton);
        QTest::keyClicks(period, "7");
        QCOMPARE(period->text(), QStringLiteral("0"));

        Enter(f, PageId::Common, code);
        QTest::keyClicks(code, "*100#");
        QTest::keyClick(code, Qt::Key_Tab);
        Settle();
        QVERIFY(period->isEnabled());
        Enter(f, PageId::Common, period);
        period->selectAll();
        QTest::keyClicks(period, "7");
        QTest::keyClick(period, Qt::Key_Tab);
        Settle();
        QCOMPARE(f.WorkDevice()->Get_BalanceDelay(card), 7);
        // Every change an undo step of its own, and back again.
        const std::size_t steps = Steps(f);
        for (std::size_t i = 0; i < steps; ++i) Undo(f);
        QVERIFY(!Marked(f));
        for (std::size_t i = 0; i < steps; ++i) Redo(f);
        QCOMPARE(f.WorkDevice()->Get_BalanceDelay(card), 7);
        QCOMPARE(period->text(), QStringLiteral("7"));
    }

    // The session's end: with unsaved changes the question comes, asked
    // anyway when the session allows none (nothing keeps the changes yet);
    // "Отмена" cancels the end; an end answered lets the window close
    // without asking again; something that keeps the changes takes over
    // when no question is allowed.
    void sessionEnd() {
        Opened o;
        QVERIFY(o.f != nullptr);
        TFormMain& f = *o.f;
        TLeaveGuard& guard = *f.LeaveGuard();
        QVERIFY(guard.CommitData(false)); // nothing changed: no question
        TypePassword(f, "11223", false);
        for (bool allowed : {true, false}) {
            bool asked = false;
            ModalScript script;
            script.Then([&asked](QWidget* w) {
                auto* dlg = qobject_cast<TFormSaveQuestion*>(w);
                asked = dlg != nullptr;
                if (dlg != nullptr) Push(dlg->BitBtnCancel);
            });
            QVERIFY(!guard.CommitData(allowed));
            QVERIFY(Finish(script));
            QVERIFY(asked);
        }
        {
            ModalScript script;
            script.Then([](QWidget* w) {
                auto* dlg = qobject_cast<TFormSaveQuestion*>(w);
                QVERIFY(dlg != nullptr);
                Push(dlg->BitBtnDiscard);
            });
            QVERIFY(guard.CommitData(true));
            QVERIFY(Finish(script));
        }
        QVERIFY(f.close()); // answered already
        f.show();
        TypePassword(f, "33221");
        bool kept = false;
        guard.KeepUnsavedWithoutAsking = [&kept] { return kept = true; };
        QVERIFY(guard.CommitData(false));
        QVERIFY(kept);
        QVERIFY(f.close());
    }

};

QTEST_MAIN(TestUnsaved)
#include "test_unsaved.moc"
