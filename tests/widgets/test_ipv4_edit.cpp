// The IPv4 edit typed, pasted, dropped and edited with real key presses:
// groups filled from the right, "." ending a group, Backspace and Delete
// inside and across groups, selections, undo, and the stored forms.
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QtTest>

#include "widgets/ipv4_edit.h"

using namespace zavro::ui;

namespace {

// Runs a script of user steps on the edit:
//   "type TEXT"    each character of TEXT as a key press with that text
//   "keypad"       the numeric keypad's decimal key (giving "," as in Russian layouts)
//   "home", "end", "right", "left", "bs", "del", "all" (Ctrl+A), "undo" (Ctrl+Z)
//   "paste TEXT"   TEXT through the clipboard and Ctrl+V
//   "select A N"   N characters selected from A with Shift+arrows
//   "cut"          Ctrl+X
void Run(TIpv4Edit& edit, const QString& script) {
    // The script is split on single spaces only, so a word may keep tabs or newlines inside it,
    // which the paste row with "\t10,0,0,1\n" relies on. A step that takes an argument reads the
    // next word through ++i.
    const QStringList words = script.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString& w = words[i];
        if (w == "type") {
            // Each character is sent with Qt::Key_unknown and only its text, so the edit has to
            // act on the event's text and not on a key code. For example, "type 10" sends the two
            // presses "1" and "0".
            for (QChar c : words[++i])
                QTest::sendKeyEvent(QTest::Click, &edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
        } else if (w == "space") {
            QTest::keyClick(&edit, Qt::Key_Space);
        } else if (w == "keypad") {
            // The decimal key arrives as Key_Comma with the keypad modifier and the text ",". The
            // keypad row expects it to end a group just as "." does.
            QTest::sendKeyEvent(QTest::Click, &edit, Qt::Key_Comma, QStringLiteral(","), Qt::KeypadModifier);
        } else if (w == "home") {
            QTest::keyClick(&edit, Qt::Key_Home);
        } else if (w == "end") {
            QTest::keyClick(&edit, Qt::Key_End);
        } else if (w == "right") {
            QTest::keyClick(&edit, Qt::Key_Right);
        } else if (w == "left") {
            QTest::keyClick(&edit, Qt::Key_Left);
        } else if (w == "bs") {
            QTest::keyClick(&edit, Qt::Key_Backspace);
        } else if (w == "del") {
            QTest::keyClick(&edit, Qt::Key_Delete);
        } else if (w == "all") {
            QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
        } else if (w == "undo") {
            QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
        } else if (w == "cut") {
            QTest::keyClick(&edit, Qt::Key_X, Qt::ControlModifier);
        } else if (w == "paste") {
            // The clipboard is filled just before Ctrl+V. editing() first checks that a write to
            // the clipboard reads back, and skips paste rows when it does not.
            QApplication::clipboard()->setText(words[++i]);
            QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        } else if (w == "select") {
            // The caret goes Home and then A characters to the right, and Shift+Right then selects
            // N characters. "select 4 0" therefore only puts the caret at index 4, the start of
            // the second group.
            const int from = words[++i].toInt();
            const int count = words[++i].toInt();
            QTest::keyClick(&edit, Qt::Key_Home);
            for (int k = 0; k < from; ++k) QTest::keyClick(&edit, Qt::Key_Right);
            for (int k = 0; k < count; ++k) QTest::keyClick(&edit, Qt::Key_Right, Qt::ShiftModifier);
        } else {
            // Any word not handled above fails the row, so a misspelt script cannot count as a
            // pass.
            QFAIL(qPrintable("unknown step " + w));
        }
    }
}

} // namespace

class Ipv4EditTest : public QObject {
    Q_OBJECT
private slots:
    void editing_data() {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("result");
        const QString zero = QStringLiteral("000.000.000.000");
        const QString stored = QStringLiteral("192.168.001.005");
        // Digits fill a group from the right and "." moves on to the next group: "10" shows as
        // "010", and each "0" and the "1" become "000" and "001".
        QTest::newRow("typed 10.0.0.1") << zero << "home type 10.0.0.1" << "010.000.000.001";
        QTest::newRow("typed 192.168.1.5") << zero << "home type 192.168.1.5" << stored;
        QTest::newRow("typed over everything") << stored << "all type 10.0.0.1" << "010.000.000.001";
        QTest::newRow("keypad decimal and comma") << zero << "home type 10 keypad type 5,7" << "010.005.007.000";
        // Once a group holds three digits, the next digit goes to the following group: 1921681
        // gives 192, then 168, then 1, shown as "001".
        QTest::newRow("full group moves on") << zero << "home type 1921681" << "192.168.001.000";
        // A "." after a "." ends an empty group, so the 2 lands in the third group.
        QTest::newRow("two dots skip a group") << zero << "home type 1..2" << "001.000.002.000";
        // The last group takes 456, and the 7 has no group left to go to, so it is dropped.
        QTest::newRow("nothing after the last group") << zero << "home type 1.2.3.4567" << "001.002.003.456";
        // Only the digits 1 and 2 get through, and both land in the first group, giving "012".
        QTest::newRow("other characters refused") << zero << "home type 1a-2/b space" << "012.000.000.000";
        // With the caret after the first digit of 192, the typed 7 replaces the 9 instead of being
        // inserted, and the group keeps three digits.
        QTest::newRow("digit inside a group") << stored << "home right type 7" << "172.168.001.005";
        QTest::newRow("backspace at the end") << stored << "end bs" << "192.168.001.000";
        // By the expected value, the first Backspace takes the 5 (005 to 000), the second the 1 of
        // 001, and the third the 8 of 168, which shifts right to 016.
        QTest::newRow("backspace on into the group before") << stored << "end bs bs bs" << "192.016.000.000";
        QTest::newRow("backspace then retyped") << stored << "end bs type 7" << "192.168.001.007";
        // "10" shows as 010. Backspace removes the typed 0, leaving 001, and the 2 then gives 012.
        QTest::newRow("backspace of a typed zero") << zero << "home type 10 bs type 2" << "012.000.000.000";
        // Five presses of Right put the caret after the "1" of 168. Backspace removes that 1, and
        // "68" is right-aligned as 068.
        QTest::newRow("backspace inside a group") << stored << "home right right right right right bs"
                                                  << "192.068.001.005";
        // With the caret at the start of the second group, Backspace reaches into the group before
        // it: 192 loses its 2 and becomes 019.
        QTest::newRow("backspace at a group's start") << stored << "select 4 0 bs" << "019.168.001.005";
        // Each Delete removes the digit after the caret: first the 1 and then the 6 of 168,
        // leaving 008.
        QTest::newRow("delete inside a group") << stored << "select 4 0 del del" << "192.008.001.005";
        // The caret sits before the dot, so Delete removes the first digit of the next group and
        // 168 becomes 068.
        QTest::newRow("delete at a group's end") << stored << "select 3 0 del" << "192.068.001.005";
        // The selection covers exactly "168", so the typed 5 replaces the whole group.
        QTest::newRow("selected group typed over") << stored << "select 4 3 type 5" << "192.005.001.005";
        // The selection runs from index 2 to index 8, that is "2.168.0". By the expected value,
        // the selected digits turn into zeros in place: 192 becomes 190, 168 becomes 000, and 001
        // is unchanged because its selected digit was already 0.
        QTest::newRow("selection deleted") << stored << "select 2 7 del" << "190.000.001.005";
        // Indexes 8 to 14 hold "001.005", so the last two groups become 000.
        QTest::newRow("selection cut") << stored << "select 8 7 cut" << "192.168.000.000";
        // A whole address pasted with the caret at the end replaces all four groups, whatever the
        // caret position.
        QTest::newRow("paste of a whole address") << "172.016.000.001" << "end paste 192.168.1.5" << stored;
        // There is no "home" step here. The tab, the newline and the commas around a full address
        // are accepted.
        QTest::newRow("paste with blanks and commas") << zero << "paste \t10,0,0,1\n" << "010.000.000.001";
        // A paste of bare digits acts like typing them: 192 fills the first group and 16 goes into
        // the second.
        QTest::newRow("paste of digits is typed") << zero << "home paste 19216" << "192.016.000.000";
        QTest::newRow("paste of letters") << stored << "end paste abc" << stored;
        QTest::newRow("undo") << stored << "all type 1 undo" << stored;
        // One undo reverses only the second Backspace, so the state after the first one comes
        // back.
        QTest::newRow("undo step by step") << stored << "end bs bs undo" << "192.168.001.000";
    }
    void editing() {
        QFETCH(QString, shown);
        QFETCH(QString, script);
        QFETCH(QString, result);
        TIpv4Edit edit;
        // The edit is shown and focused so that the key presses from Run reach it as they would
        // from a user.
        edit.show();
        edit.setFocus();
        // The starting address is checked before the script runs, so a row fails on its own setup
        // rather than on the edit.
        edit.SetAddress(shown);
        QCOMPARE(edit.Address(), shown);
        // A marker text written to the clipboard and read back shows whether this platform has a
        // working clipboard.
        QApplication::clipboard()->setText(QStringLiteral("x"));
        if (script.contains("paste") && QApplication::clipboard()->text() != "x")
            QSKIP("no clipboard on this platform");
        // textEdited records changes made by the user. The program's own SetAddress above has
        // already run before the spy is created.
        QSignalSpy edited(&edit, &QLineEdit::textEdited);
        Run(edit, script);
        QCOMPARE(edit.Address(), result);
        QCOMPARE(edit.text(), result);
        // Any row that changes the address must have emitted textEdited at least once. Scripts
        // with "undo" are left out of this check.
        if (result != shown && !script.contains("undo")) QVERIFY(edited.count() > 0);
    }

    void caretAndSelection() {
        TIpv4Edit edit;
        edit.show();
        edit.setFocus();
        Run(edit, "home type 1");
        QCOMPARE(edit.cursorPosition(), 3); // at the end of the group being filled
        Run(edit, "type 92");
        QCOMPARE(edit.selectionStart(), 4); // the next group, selected
        QCOMPARE(edit.selectedText(), QStringLiteral("000"));
        Run(edit, "type 168.");
        // "168" fills the second group, so the third group becomes selected at index 8. The "."
        // typed right after that does not move the selection on to the fourth group.
        QCOMPARE(edit.selectionStart(), 8);
        // The two empty groups at the end are passed over, so this Backspace removes the 8 of 168.
        Run(edit, "end bs");
        QCOMPARE(edit.Address(), QStringLiteral("192.016.000.000"));
        QCOMPARE(edit.cursorPosition(), 7); // on into the groups before
    }

    void setAndStoredForms_data() {
        QTest::addColumn<QString>("set");
        QTest::addColumn<QString>("shown");
        QTest::newRow("shown form") << "192.168.001.005" << "192.168.001.005";
        // A comma-separated form is read the same way as the dotted one.
        QTest::newRow("stored form") << "192,168,001,005" << "192.168.001.005";
        QTest::newRow("empty") << "" << "000.000.000.000";
        // Bare digits are right-aligned across the twelve places: 10001 becomes 000000010001,
        // shown as 000.000.010.001.
        QTest::newRow("digits of a stored text") << "10001" << "000.000.010.001";
        QTest::newRow("short groups") << "10,0,0,1" << "010.000.000.001";
        // Only the first twelve of the thirteen digits are kept: 123456789012.
        QTest::newRow("more than twelve digits") << "1234567890123" << "123.456.789.012";
    }
    void setAndStoredForms() {
        QFETCH(QString, set);
        QFETCH(QString, shown);
        TIpv4Edit edit;
        edit.SetAddress(set);
        QCOMPARE(edit.Address(), shown);
        // Address() given a separator writes that character between the groups and leaves the
        // digits as they are.
        QCOMPARE(edit.Address(QLatin1Char(',')), QString(shown).replace('.', ','));
        // Group() gives a group as a number, so "010" becomes 10.
        QCOMPARE(edit.Group(0), shown.left(3).toInt());
        QVERIFY(!edit.isUndoAvailable()); // the program's value is not the user's change
        // A text put in by other means is brought to the address form.
        edit.setText(QStringLiteral("1.2"));
        QCOMPARE(edit.Address(), QStringLiteral("000.000.001.002"));
    }

    void parseAddress() {
        // Spaces around the text are trimmed, and each group is padded to three digits.
        QCOMPARE(TIpv4Edit::ParseAddress(" 10.0.0.1 "), std::optional<QString>("010.000.000.001"));
        QCOMPARE(TIpv4Edit::ParseAddress("1,22,333,4"), std::optional<QString>("001.022.333.004"));
        // Unlike setText above, ParseAddress needs exactly four groups, each of one to three
        // digits.
        QCOMPARE(TIpv4Edit::ParseAddress("1.2.3"), std::nullopt);
        QCOMPARE(TIpv4Edit::ParseAddress("1.2.3.4444"), std::nullopt);
        QCOMPARE(TIpv4Edit::ParseAddress("1.2.3.x"), std::nullopt);
    }

    void drop() {
        TIpv4Edit edit;
        edit.show();
        edit.SetAddress(QStringLiteral("172.016.000.001"));
        QMimeData data;
        data.setText(QStringLiteral("192.168.1.5"));
        const QPoint at(edit.width() / 2, edit.height() / 2);
        // A drag enter is sent before the drop, as a real drag would send it. Both events use the
        // middle of the widget.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&edit, &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // The dropped text replaces the whole address, just as a pasted full address does.
        QApplication::sendEvent(&edit, &drop);
        QCOMPARE(edit.Address(), QStringLiteral("192.168.001.005"));
    }

    void contextMenuPaste() {
        TIpv4Edit edit;
        edit.show();
        edit.SetAddress(QStringLiteral("172.016.000.001"));
        QApplication::clipboard()->setText(QStringLiteral("10.0.0.1"));
        if (QApplication::clipboard()->text() != "10.0.0.1") QSKIP("no clipboard on this platform");
        // The event is sent directly, so the test does not depend on a real right click.
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(4, 4), edit.mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(&edit, &menuEvent);
        QMenu* menu = nullptr;
        // The menu opens as its own top-level popup, so it is looked for among the visible
        // top-level widgets.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<QMenu*>(w); m != nullptr && m->isVisible()) menu = m;
        QVERIFY(menu != nullptr);
        QAction* paste = nullptr;
        for (QAction* a : menu->actions())
            if (a->text().startsWith(QLineEdit::tr("&Paste"))) paste = a;
        QVERIFY(paste != nullptr);
        paste->trigger();
        // The menu is closed so that no popup is left open when the test ends.
        menu->close();
        QCOMPARE(edit.Address(), QStringLiteral("010.000.000.001"));
    }
};

QTEST_MAIN(Ipv4EditTest)
#include "test_ipv4_edit.moc"
