// Character filters: the character tables of every set, typed keys, pasted
// text and the typing limit.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QtTest>

#include "widgets/filters.h"

using namespace zavro::ui;

namespace {

// Any name not matched, "Port" among them, falls back to SetPortDigits.
const CharSet& SetByName(const QString& name) {
    if (name == "TextSpace") return SetTextSpace();
    if (name == "Text") return SetText();
    if (name == "Phone") return SetPhoneNumber();
    if (name == "Digital") return SetDigital();
    if (name == "Hex") return SetHex();
    if (name == "HexStar") return SetHexAndStar();
    if (name == "FileKey") return SetFileKey();
    if (name == "FileName") return SetFileNameChars();
    if (name == "Community") return SetCommunity();
    return SetPortDigits();
}

// Types one character as a real key press with that text.
void TypeChar(QWidget* w, const QString& ch) {
    // The key code is Qt::Key_unknown, so the filters must judge the event by its text; this also
    // lets letters such as Ж be typed, which have no Qt key of their own.
    QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, ch, Qt::NoModifier);
}

} // namespace

class FiltersTest : public QObject {
    Q_OBJECT
private slots:
    void characterTable_data();
    void characterTable();
    void backspaceAcceptedByAll_data();
    void backspaceAcceptedByAll();
    void filterChars_data();
    void filterChars();
    void filterCharsOfConfigurationBytes();
    void filterEditTextPutsCaretAtEnd();
    void pastedTextIsCleaned();
    void programTextIsNotFiltered();
    void typedLengthLimit();
    void shownTextKeptAsSet_data();
    void shownTextKeptAsSet();
    void dropObeysSetAndLimit();
};

// Each row pairs one character with one set and is checked three ways by characterTable: the set
// itself, a typed key and a pasted change.
void FiltersTest::characterTable_data() {
    QTest::addColumn<QString>("set");
    QTest::addColumn<QString>("ch");
    QTest::addColumn<bool>("accepted");
    struct Row {
        const char* set;
        const char* ch;
        bool accepted;
    };
    // TextSpace refuses {, @, -, +, ., Ё, ё and 中 but takes the blank; Text refuses the blank and
    // the colon but takes Ё, ё, № and €; the CJK character is refused in every set that lists it.
    const Row rows[] = {
        {"TextSpace", " ", true},   {"TextSpace", "0", true},  {"TextSpace", "9", true},
        {"TextSpace", "A", true},   {"TextSpace", "[", true},  {"TextSpace", "_", true},
        {"TextSpace", "z", true},   {"TextSpace", "{", false}, {"TextSpace", "@", false},
        {"TextSpace", "-", false},  {"TextSpace", "+", false}, {"TextSpace", ".", false},
        {"TextSpace", "А", true},   {"TextSpace", "я", true},  {"TextSpace", "Ё", false},
        {"TextSpace", "ё", false},  {"TextSpace", "中", false},
        {"Text", " ", false},       {"Text", "-", false},      {"Text", "5", true},
        {"Text", "A", true},        {"Text", "~", true},       {"Text", "Ё", true},
        {"Text", "ё", true},        {"Text", "№", true},       {"Text", "€", true},
        {"Text", "\u0098", false},  {"Text", "中", false},     {"Text", ":", false},
        {"Phone", "+", true},       {"Phone", "-", false},     {"Phone", "#", true},
        {"Phone", "*", true},       {"Phone", ",", false},     {"Phone", "7", true},
        {"Phone", "a", false},
        {"Digital", "0", true},     {"Digital", "9", true},    {"Digital", "a", false},
        {"Digital", "٣", false},
        {"Hex", "F", true},         {"Hex", "f", true},        {"Hex", "G", false},
        {"Hex", "*", false},        {"Hex", "А", false},
        {"HexStar", "*", true},     {"HexStar", "c", true},    {"HexStar", "g", false},
        {"FileKey", "+", false},    {"FileKey", ".", false},   {"FileKey", "_", true},
        {"FileKey", "Ж", true},     {"FileKey", " ", true},
        {"FileName", "?", false},   {"FileName", "*", false},  {"FileName", "/", false},
        {"FileName", "\\", false},  {"FileName", ":", false},  {"FileName", "\"", false},
        {"FileName", "<", false},   {"FileName", ">", false},  {"FileName", "|", false},
        {"FileName", "Ж", true},    {"FileName", "-", true},   {"FileName", ".", true},
        {"FileName", "中", false},
        {"Port", "3", true},        {"Port", "a", false},
        {"Community", ".", false},  {"Community", ";", false}, {"Community", ",", true},
        {"Community", "-", true},   {"Community", " ", true},  {"Community", "Ж", true},
        {"Community", "\t", false}, {"Community", "中", false},
    };
    // The row name joins the set and the character, so each row is named by its own character.
    for (const Row& r : rows)
        QTest::addRow("%s %s", r.set, r.ch) << QString(r.set) << QString::fromUtf8(r.ch) << r.accepted;
}

void FiltersTest::characterTable() {
    QFETCH(QString, set);
    QFETCH(QString, ch);
    QFETCH(bool, accepted);
    const CharSet& chars = SetByName(set);

    // The set itself.
    QCOMPARE(InSet(ch.toUcs4().at(0), chars), accepted);

    // A key press in an edit with the key filter.
    QLineEdit edit;
    // The key filter judges key presses; a refused key must leave the edit empty.
    InstallKeyFilter(&edit, chars);
    edit.show();
    TypeChar(&edit, ch);
    QCOMPARE(edit.text(), accepted ? ch : QString());

    // The same character among others, pasted and removed by the change filter.
    QLineEdit pasted;
    // This path uses the change filter, which judges text already inserted rather than key events.
    InstallEditFilter(&pasted, chars);
    // Adding "0" makes the insert a multi-character change, like a paste; only the presence of ch
    // is checked, so whether "0" survives does not matter.
    pasted.insert(ch + "0");
    QCOMPARE(pasted.text().contains(ch), accepted);
}

// FileName and Community are not listed here.
void FiltersTest::backspaceAcceptedByAll_data() {
    QTest::addColumn<QString>("set");
    for (const char* name :
         {"TextSpace", "Text", "Phone", "Digital", "Hex", "HexStar", "FileKey", "Port"})
        QTest::newRow(name) << QString(name);
}

void FiltersTest::backspaceAcceptedByAll() {
    QFETCH(QString, set);
    // Each listed set holds kBackspace, and with the key filter the Backspace key still removes
    // the last character of "12".
    QVERIFY(SetByName(set).test(kBackspace));
    QLineEdit edit;
    InstallKeyFilter(&edit, SetByName(set));
    edit.setText("12");
    edit.show();
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QCOMPARE(edit.text(), QString("1"));
}

// The rows expect FilterChars to keep only characters of the set, in order, with no length cap:
// the 301-character row comes back whole.
void FiltersTest::filterChars_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("set");
    QTest::addColumn<QString>("result");
    QTest::newRow("digits") << "12a3" << "Digital" << "123";
    QTest::newRow("empty") << "" << "Digital" << "";
    QTest::newRow("nothing kept") << "abc" << "Digital" << "";
    // For Phone, blanks, parentheses and minus signs are dropped, leaving the plus and the digits.
    QTest::newRow("phone") << "+7 (900) 123-45-67" << "Phone" << "+79001234567";
    // The CJK character is dropped while the blank between the words is kept.
    QTest::newRow("no cp1251 code") << "Ключ中 1" << "TextSpace" << "Ключ 1";
    QTest::newRow("long text") << QString(300, 'a') + "b" << "Hex" << QString(300, 'a') + "b";
}

void FiltersTest::filterChars() {
    QFETCH(QString, text);
    QFETCH(QString, set);
    QFETCH(QString, result);
    // FilterChars changes the string in place.
    FilterChars(text, SetByName(set));
    QCOMPARE(text, result);
}

void FiltersTest::filterCharsOfConfigurationBytes() {
    // Windows-1251 bytes: "Ёж" then the unassigned byte 0x98, a blank and "1".
    std::string text = "\xA8\xE6\x98 1";
    // The byte overload: Text drops the unassigned byte and the blank but keeps both letters.
    FilterChars(text, SetText());
    QCOMPARE(text, std::string("\xA8\xE6" "1"));
    text = "\xA8\xE6 1";
    // TextSpace drops Ё's byte but keeps the blank, mirroring what the character table expects for
    // Ё and the blank.
    FilterChars(text, SetTextSpace());
    QCOMPARE(text, std::string("\xE6 1"));
}

void FiltersTest::filterEditTextPutsCaretAtEnd() {
    QLineEdit edit;
    edit.setText("12a3");
    edit.setCursorPosition(1);
    // Filtering "12a3" with the caret at 1 gives "123" and leaves the caret at the end, 3, not
    // where it was; on an empty edit the caret stays at 0.
    FilterEditText(&edit, SetDigital());
    QCOMPARE(edit.text(), QString("123"));
    QCOMPARE(edit.cursorPosition(), 3);
    edit.clear();
    FilterEditText(&edit, SetDigital());
    QCOMPARE(edit.text(), QString());
    QCOMPARE(edit.cursorPosition(), 0);
}

void FiltersTest::pastedTextIsCleaned() {
    QLineEdit edit;
    InstallEditFilter(&edit, SetDigital());
    edit.show();
    QApplication::clipboard()->setText("4b5");
    // The test skips when the clipboard did not keep the text, since the paste could not be made.
    if (QApplication::clipboard()->text() != "4b5") QSKIP("no clipboard on this platform");
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit.text(), QString("45"));
    // After the paste the caret sits after the two kept digits.
    QCOMPARE(edit.cursorPosition(), 2);
}

void FiltersTest::programTextIsNotFiltered() {
    // A value shown by the program (a key read from a file) keeps characters
    // the filter would refuse from the user; only what is typed or pasted
    // is judged.
    QLineEdit edit;
    InstallEditFilter(&edit, SetTextSpace());
    edit.show();
    // setText is not judged by the filter, so minus and point stay.
    edit.setText("ab-c.d");
    QCOMPARE(edit.text(), QString("ab-c.d"));
    QTest::keyClick(&edit, Qt::Key_End);
    // Of the typed "-e", the minus is refused and only e is added.
    QTest::keyClicks(&edit, "-e");
    QCOMPARE(edit.text(), QString("ab-c.de"));
    edit.setCursorPosition(0);
    // An insert is judged like a paste: "x.y" loses its point, the program's own "-" and "."
    // further on stay, and the caret ends after "xy", at 2.
    edit.insert("x.y");
    QCOMPARE(edit.text(), QString("xyab-c.de"));
    QCOMPARE(edit.cursorPosition(), 2);
}

void FiltersTest::typedLengthLimit() {
    QLineEdit edit;
    // With a limit of 3, typing "abcd" keeps "abc".
    InstallTypedLengthLimit(&edit, 3);
    edit.show();
    QTest::keyClicks(&edit, "abcd");
    QCOMPARE(edit.text(), QString("abc"));
    // A longer text set by the program stays; typing cannot make it longer,
    // but it can be shortened.
    edit.setText("123456");
    QTest::keyClick(&edit, Qt::Key_End);
    // The text is already 6 long against a limit of 3, so the typed 7 is refused, while Backspace
    // still shortens it.
    QTest::keyClick(&edit, '7');
    QCOMPARE(edit.text(), QString("123456"));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QCOMPARE(edit.text(), QString("12345"));
    // A pasted text is cut to the room left.
    edit.setText("a");
    QApplication::clipboard()->setText("xyz");
    if (QApplication::clipboard()->text() != "xyz") QSKIP("no clipboard on this platform");
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    // "a" leaves room for 2 more under the limit of 3, so the pasted "xyz" is cut to "xy".
    QCOMPARE(edit.text(), QString("axy"));
}

namespace {

// The caller checks afterwards whether the clipboard really held the text.
void Paste(QLineEdit* edit, const QString& text) {
    QApplication::clipboard()->setText(text);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
}

// Drops a text at the end of an edit, as a drag from another program does.
void DropAtEnd(QLineEdit* edit, const QString& text) {
    QMimeData data;
    data.setText(text);
    // The point lies 4 pixels from the right edge at mid-height, so the drop lands after the last
    // character.
    const QPointF at(edit->width() - 4, edit->height() / 2.0);
    // The drag-enter event goes first so the edit accepts the drop that follows; data lives on the
    // stack, which suffices because sendEvent delivers both events before returning.
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &drop);
}

} // namespace

// A text the program shows (a stored value) keeps characters outside the set
// and its length beyond the limit: only what the user adds is judged.
void FiltersTest::shownTextKeptAsSet_data() {
    QTest::addColumn<QString>("set");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("shown");
    // "type" and "paste" take the next word as their text; several steps can follow one another,
    // separated by blanks.
    QTest::addColumn<QString>("action"); // "type X", "paste X", "backspace", "undo"
    QTest::addColumn<QString>("result");
    QTest::newRow("untouched") << "TextSpace" << 32 << "ab,cd12" << "" << "ab,cd12";
    QTest::newRow("typed at the end") << "TextSpace" << 32 << "ab,cd12" << "type x-y" << "ab,cd12xy";
    // The shown "*1A00#" keeps A, which Phone refuses, while the pasted "2B#" loses its B.
    QTest::newRow("pasted at the end") << "Phone" << 16 << "*1A00#" << "paste 2B#" << "*1A00#2#";
    QTest::newRow("backspace") << "Phone" << 16 << "*1A00#" << "backspace" << "*1A00";
    // Undoing the user's deletion restores the shown text with its A, so an undo is not judged as
    // new input.
    QTest::newRow("undone") << "Phone" << 16 << "*1A00#" << "undo" << "*1A00#";
    // The shown text is 7 long against a limit of 5, so typed h is refused and the text stays as
    // shown.
    QTest::newRow("longer than the limit") << "Text" << 5 << "abcdefg" << "type h" << "abcdefg";
    QTest::newRow("paste over the limit") << "Text" << 5 << "abcdefg" << "paste hi" << "abcdefg";
    // Three backspaces turn "abcdef" into "abc", which leaves room for 2 under the limit of 5, so
    // "xyz" pastes as "xy".
    QTest::newRow("shortened, then room") << "Text" << 5 << "abcdef" << "backspace backspace backspace paste xyz"
                                         << "abcxy";
    // Community drops the point and the semicolon from the pasted text.
    QTest::newRow("community") << "Community" << 16 << "pub" << "paste a.b;c" << "pubabc";
}

void FiltersTest::shownTextKeptAsSet() {
    QFETCH(QString, set);
    QFETCH(int, limit);
    QFETCH(QString, shown);
    QFETCH(QString, action);
    QFETCH(QString, result);
    QLineEdit edit;
    InstallEditFilter(&edit, SetByName(set));
    InstallTypedLengthLimit(&edit, limit);
    edit.show();
    edit.setText(shown);
    QCOMPARE(edit.text(), shown);
    // The edit needs the focus for the key clicks to reach it, and End puts the caret after the
    // shown text so every step appends.
    edit.setFocus();
    QTest::keyClick(&edit, Qt::Key_End);
    // SkipEmptyParts makes the empty action of the "untouched" row run no step.
    const QStringList words = action.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (words[i] == "type") {
            for (QChar ch : words[++i]) TypeChar(&edit, ch);
        } else if (words[i] == "paste") {
            Paste(&edit, words[++i]);
            // The clipboard is checked after the paste; if it did not hold the text, the row is
            // skipped rather than failed.
            if (QApplication::clipboard()->text() != words[i]) QSKIP("no clipboard on this platform");
        } else if (words[i] == "backspace") {
            QTest::keyClick(&edit, Qt::Key_Backspace);
        } else if (words[i] == "undo") {
            // The whole text deleted by the user and the deletion undone.
            edit.selectAll();
            QTest::keyClick(&edit, Qt::Key_Delete);
            QCOMPARE(edit.text(), QString());
            QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
        }
    }
    QCOMPARE(edit.text(), result);
}

void FiltersTest::dropObeysSetAndLimit() {
    QLineEdit edit;
    InstallEditFilter(&edit, SetDigital());
    InstallTypedLengthLimit(&edit, 5);
    edit.show();
    edit.setText("1a2");
    // "3b456" loses b, leaving "3456"; the shown "1a2" counts 3 against the limit of 5, 'a'
    // included, so only "34" fits.
    DropAtEnd(&edit, "3b456");
    QCOMPARE(edit.text(), QString("1a234"));
    // The text is now at the limit, so a dropped 7 is refused.
    DropAtEnd(&edit, "7");
    QCOMPARE(edit.text(), QString("1a234"));
}

// QTEST_MAIN creates the application object that the clipboard and the widgets need, then runs
// every private slot.
QTEST_MAIN(FiltersTest)
#include "test_filters.moc"
