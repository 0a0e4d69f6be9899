// The binding of the page Keys without widgets: code normalisation, the
// drawing of codes, duplicate refusal, the name and mode interplay, the
// clearing of partitions, Redraw and the row colours.
#include <QTest>

#include "format/writer.h"
#include "model/catalogues.h"
#include "model/cp1251.h"
#include "model/device.h"
#include "ui/pages/page_keys.h"
#include "support/default_device.h"

using namespace zavro;
using namespace zavro::ui;
using zavro::testing_support::Defaults;

// Registers PartSet as a Qt metatype so the data functions below can use it as a QTest column type
// and QFETCH can read it back.
Q_DECLARE_METATYPE(PartSet)

namespace {


} // namespace

// Runs KeysBinding directly against a T_Command_DEVICE built by Defaults(). Each test calls Redraw
// first so that b.rows, indexed by key number, mirrors the device before any Keys_Save or KEY_
// method changes both.
class TestKeysBindings : public QObject {
    Q_OBJECT

private slots:
    // The stored form is twelve characters: shorter input is padded on the right with '0', and
    // empty input stays empty. For example "12AB" gets eight zeros.
    void normaliseCode_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("empty stays empty") << "" << "";
        QTest::newRow("four digits padded") << "12AB" << "12AB00000000";
        QTest::newRow("one zero") << "0" << "000000000000";
        QTest::newRow("twelve kept") << "0123456789AB" << "0123456789AB";
        // A single star anywhere turns the whole code into twelve stars, and the typed digits are
        // lost.
        QTest::newRow("a star anywhere") << "12*4" << "************";
        QTest::newRow("a star alone") << "*" << "************";
    }
    void normaliseCode() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QCOMPARE(QString::fromStdString(NormaliseKeyCode(typed.toStdString())), stored);
    }

    // dark is the text drawn in the normal colour and red is the run of trailing zeros drawn red.
    // lit is the selected cell of the focused grid. A hidden code that is not lit shows stars; a
    // lit one is drawn as if shown. For example "123456000000" splits into "123456" and "000000".
    void codeLook_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("hide");
        QTest::addColumn<bool>("lit");
        QTest::addColumn<QString>("dark");
        QTest::addColumn<QString>("red");
        QTest::newRow("hidden") << "12AB00000000" << true << false << "************" << "";
        QTest::newRow("hidden, selected cell") << "12AB00000000" << true << true << "12AB" << "00000000";
        QTest::newRow("shown") << "123456000000" << false << false << "123456" << "000000";
        QTest::newRow("hidden empty") << "" << true << false << "" << "";
        // A hidden all-zero code draws nothing at all, not stars, while a shown one puts all
        // twelve zeros in red.
        QTest::newRow("hidden all zeros") << "000000000000" << true << false << "" << "";
        QTest::newRow("shown all zeros") << "000000000000" << false << false << "" << "000000000000";
        // Only trailing zeros go red; the leading zeros of "0000000000A1" stay in the dark part.
        QTest::newRow("no trailing zero") << "0000000000A1" << false << false << "0000000000A1" << "";
        QTest::newRow("stars hidden") << "************" << true << false << "************" << "";
        // Stars never get a red part, whatever the hide and lit flags are.
        QTest::newRow("stars shown") << "************" << false << true << "************" << "";
    }
    void codeLook() {
        QFETCH(QString, code);
        QFETCH(bool, hide);
        QFETCH(bool, lit);
        QFETCH(QString, dark);
        QFETCH(QString, red);
        const KeyCodeLook look = KeyCodeLookOf(code.toStdString(), hide, lit);
        QCOMPARE(QString::fromStdString(look.text), dark);
        QCOMPARE(QString::fromStdString(look.zeros), red);
    }

    // refusedBy is the number of the key that already holds the normalised code, or 0 when the
    // code is accepted. The fixture gives key 3 "12AB", key 4 twelve zeros and key 6 stars.
    void duplicateCodes_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("refusedBy");
        QTest::newRow("another key's code") << 5 << "12AB" << 3;
        QTest::newRow("the key's own code") << 3 << "12AB" << 0;
        // "12AB0" pads to "12AB00000000", key 3's stored code, so the comparison is made after
        // normalising.
        QTest::newRow("padded to another key's code") << 9 << "12AB0" << 3;
        // Key 4 already holds all zeros, yet the same code is still accepted for key 9; the next
        // row does the same with key 6's stars.
        QTest::newRow("all zeros never repeat") << 9 << "0" << 0;
        QTest::newRow("stars never repeat") << 9 << "*" << 0;
        QTest::newRow("empty never repeats") << 9 << "" << 0;
        QTest::newRow("a new code") << 5 << "77" << 0;
    }
    void duplicateCodes() {
        QFETCH(int, key);
        QFETCH(QString, typed);
        QFETCH(int, refusedBy);
        T_Command_DEVICE d = Defaults();
        d.Set_KeyCode(3, "12AB");
        d.Set_KeyCode(4, "000000000000");
        d.Set_KeyCode(6, "************");
        // Gives "55" to whichever of keys 5 and 9 is not under test, so the edited key never
        // starts with this code.
        d.Set_KeyCode(key == 5 ? 9 : 5, "55");
        KeysBinding b;
        b.Redraw(d);
        const std::string before = d.Get_KeyCode(key);
        // The row is copied so that a refusal can be shown to leave both the device and the row
        // exactly as they were.
        const KeyRow row = b.rows[static_cast<std::size_t>(key)];
        // The return value is the conflicting key's number, or 0. On 0 the normalised code is
        // written to both the device and the row.
        QCOMPARE(b.Keys_SaveCode(d, key, typed.toStdString()), refusedBy);
        if (refusedBy != 0) {
            QCOMPARE(d.Get_KeyCode(key), before);
            QCOMPARE(b.rows[static_cast<std::size_t>(key)], row);
        } else {
            const std::string code = NormaliseKeyCode(typed.toStdString());
            QCOMPARE(d.Get_KeyCode(key), code);
            QCOMPARE(b.rows[static_cast<std::size_t>(key)].code, code);
        }
        QCOMPARE(QString::fromStdString(DuplicateCodeMessage(3)), QStringLiteral("Повтор (ключ №3)"));
    }

    void nameAndMode() {
        T_Command_DEVICE d = Defaults();
        KeysBinding b;
        b.Redraw(d);
        // Names go in as UTF-8 and are stored in the device as CP1251, while the row keeps the
        // UTF-8 text.
        b.Keys_SaveName(d, 8, "Иванов1234");
        QCOMPARE(d.Get_KeyName(8), Utf8ToCp1251("Иванов1234"));
        QCOMPARE(b.rows[8].name, std::string("Иванов1234"));
        // Mode 1 takes a prefix: the name is shortened to nine characters.
        b.Keys_SaveType(d, 8, 1);
        QCOMPARE(d.Get_KeyType(8), 1);
        // "Иванов1234" has ten characters, so switching to mode 1 drops the last one.
        QCOMPARE(d.Get_KeyName(8), Utf8ToCp1251("Иванов123"));
        QCOMPARE(b.rows[8].name, std::string("Иванов123"));
        QCOMPARE(b.rows[8].mode, 1);
        QCOMPARE(b.rows[8].modeText, KeyTypeText(1));
        // A name committed under mode 2 keeps the prefix.
        b.Keys_SaveType(d, 8, 2);
        b.Keys_SaveName(d, 8, "Петров");
        // Command index 7 is key 8. Its Text1 stores the mode as a leading character, '*' for mode
        // 2, in front of the name.
        QCOMPARE(d.Commands(K_Key)[7].Text1, std::string("*") + Utf8ToCp1251("Петров"));
        b.Keys_SaveType(d, 8, 0);
        // Back in mode 0 the prefix is gone, and the six-character name fits without cutting.
        QCOMPARE(d.Get_KeyName(8), Utf8ToCp1251("Петров"));
        QCOMPARE(b.rows[8].mode, 0);
    }

    // Besides the keys set in clearParts, every key holds partition 1 from Defaults. Clearing 2
    // and 3 turns {1,2,3} into {1}, turns {2} into {}, and leaves {4,16} alone.
    void clearParts_data() {
        QTest::addColumn<PartSet>("clear");
        QTest::addColumn<PartSet>("key1");
        QTest::addColumn<PartSet>("key2");
        QTest::addColumn<PartSet>("key250");
        QTest::newRow("2 and 3") << PartSet{2, 3} << PartSet{1} << PartSet{} << PartSet{4, 16};
        QTest::newRow("nothing ticked") << PartSet{} << PartSet{1, 2, 3} << PartSet{2} << PartSet{4, 16};
        QTest::newRow("all") << PartSet{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16} << PartSet{}
                             << PartSet{} << PartSet{};
    }
    void clearParts() {
        QFETCH(PartSet, clear);
        QFETCH(PartSet, key1);
        QFETCH(PartSet, key2);
        QFETCH(PartSet, key250);
        T_Command_DEVICE d = Defaults();
        d.Set_KeyParts(1, PartSet{1, 2, 3});
        d.Set_KeyParts(2, PartSet{2});
        d.Set_KeyParts(250, PartSet{4, 16});
        KeysBinding b;
        b.Redraw(d);
        // Removes the given partitions from every key and refreshes each row's parts text.
        b.KEY_ClearParts(d, clear);
        QCOMPARE(d.Get_KeyParts(1), key1);
        QCOMPARE(d.Get_KeyParts(2), key2);
        QCOMPARE(d.Get_KeyParts(250), key250);
        QCOMPARE(b.rows[1].parts, PartsToText(key1));
        QCOMPARE(b.rows[250].parts, PartsToText(key250));
        // Key 100 stands for the keys the fixture did not touch. It empties only when partition 1
        // is among those cleared.
        QCOMPARE(d.Get_KeyParts(100), clear.Has(1) ? PartSet{} : PartSet{1});
    }

    void saveParts() {
        T_Command_DEVICE d = Defaults();
        KeysBinding b;
        b.Redraw(d);
        b.Keys_SaveParts(d, 17, PartSet{1, 2, 3, 5});
        QCOMPARE(d.Get_KeyParts(17), (PartSet{1, 2, 3, 5}));
        // Consecutive partitions join with a dash and runs are separated by commas, so {1,2,3,5}
        // becomes "1-3,5".
        QCOMPARE(b.rows[17].parts, std::string("1-3,5"));
    }

    void redraw() {
        T_Command_DEVICE d = Defaults();
        // Fields are written raw, as a reader would leave them, without the setters. Index 4 is
        // key 5, and the '!' prefix means mode 1.
        d.Commands(K_Key)[4].Text1 = "!" + Utf8ToCp1251("Сидоров 12345"); // a long name read from a file
        d.Commands(K_Key)[4].Text2 = "ab12";                               // a short lower-case code
        d.Set_KeyParts(5, PartSet{2, 5, 6, 7});
        KeysBinding b;
        b.Redraw(d);
        const KeyRow& r = b.rows[5];
        QCOMPARE(r.mode, 1);
        // "Сидоров 12345" has thirteen characters; under mode 1 the accessor gives only the first
        // nine.
        QCOMPARE(r.name, std::string("Сидоров 1")); // as the accessor gives it
        QCOMPARE(r.modeText, KeyTypeText(1));
        // Redraw does not normalise codes, so a short lower-case code read from a file is shown as
        // it is.
        QCOMPARE(r.code, std::string("ab12"));
        QCOMPARE(r.parts, std::string("2,5-7"));
        // Untouched key 250 shows the default partition "1" and the mode 0 text.
        QCOMPARE(b.rows[250].parts, std::string("1"));
        QCOMPARE(b.rows[250].modeText, KeyTypeText(0));
        // Redraw changes nothing.
        const std::string before = ConfigurationText(d);
        b.Redraw(d);
        QCOMPARE(ConfigurationText(d), before);
    }

    void colours() {
        // Modes 0, 1 and 2 have their own row colours; any other value, including a negative one,
        // gets the default RowColour.
        QCOMPARE(KEY_GetColorType(0), grid::RowColour(grid::kLightGreen));
        QCOMPARE(KEY_GetColorType(1), grid::RowColour(grid::kPink));
        QCOMPARE(KEY_GetColorType(2), grid::RowColour(grid::kLightBlue));
        QCOMPARE(KEY_GetColorType(3), grid::RowColour());
        QCOMPARE(KEY_GetColorType(-1), grid::RowColour());
    }
};

// No widget is created here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestKeysBindings)
#include "test_keys_bindings.moc"
