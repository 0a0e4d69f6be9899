// The bindings of the pages Loops and Relays without widgets: the row rules
// of each commit operation, what Redraw shows, what UnLoad stores, and the
// row colours.
#include <QTest>

#include "format/writer.h"
#include "model/catalogues.h"
#include "model/command_table.h"
#include "model/cp1251.h"
#include "model/device.h"
#include "ui/pages/page_rele.h"
#include "ui/pages/page_shleifs.h"
#include "support/default_device.h"

using namespace zavro;
using namespace zavro::ui;
using zavro::testing_support::Defaults;
using grid::RowColour;

// Registering RowColour and PartSet with the meta-type system lets QTest::addColumn and QFETCH
// carry them in the data-driven rows below; without this, the columns of these types would not
// compile.
Q_DECLARE_METATYPE(RowColour)
Q_DECLARE_METATYPE(PartSet)

namespace {


// Loop i with a type, a delay and a partition (0: none) stored directly.
void SetLoop(T_Command_DEVICE& d, int i, int type, int delay, int part) {
    // Goes straight through the device setters, with no binding involved, so a test can start from
    // stored combinations the page rules would correct, such as a delay on a type that has none.
    d.Set_ShleifType(i, type);
    d.Set_ShleifDelay(i, delay);
    d.Set_ShleifPart(i, part);
}

// Builds the expected parts text with PartsToText, so the tests follow that function's format (for
// example, {1,2,5} gives "1-2,5") instead of a hand-written string.
QString Parts(const PartSet& p) { return QString::fromStdString(PartsToText(p)); }

} // namespace

// Each slot that uses a device builds a fresh one from Defaults() and a fresh binding, and calls
// Redraw before any Save or UnLoad so that the binding's rows first mirror the device; no state
// carries over from one slot to the next.
class TestShleifsReleBindings : public QObject {
    Q_OBJECT

private slots:
    // ---- Loops ----

    void loopSaveType_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("delay");
        QTest::addColumn<int>("part");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("storedDelay");
        QTest::addColumn<int>("storedPart");
        QTest::addColumn<QString>("delayCell"); // "-": empty cell without editor
        QTest::addColumn<QString>("partCell");
        // Traced: loop 3 starts at type 2, delay 0, partition 1; saving code 1 stores delay 90,
        // keeps partition 1, and shows "90" with an editor.
        QTest::newRow("to a delay type: default 90") << 2 << 0 << 1 << 1 << 90 << 1 << "90" << "1";
        QTest::newRow("delay type keeps its delay") << 1 << 45 << 1 << 16 << 45 << 1 << "45" << "1";
        QTest::newRow("no delay type: delay 0") << 1 << 45 << 1 << 2 << 0 << 1 << "-" << "1";
        // In the "not used" and "patrol" rows the stored partition drops to 0 and both cells lose
        // their editors, while "back from not used" puts a loop in partition 0 into partition 1.
        QTest::newRow("not used leaves its partition") << 2 << 0 << 3 << 7 << 0 << 0 << "-" << "-";
        QTest::newRow("patrol leaves its partition") << 5 << 0 << 16 << 14 << 0 << 0 << "-" << "-";
        QTest::newRow("back from not used: partition 1") << 7 << 0 << 0 << 3 << 0 << 1 << "-" << "1";
        QTest::newRow("keeps its partition") << 2 << 0 << 5 << 9 << 0 << 5 << "-" << "5";
        QTest::newRow("controlling loop") << 14 << 0 << 0 << 15 << 0 << 1 << "-" << "1";
        // The stored code is 13 even though it is missing from the catalogue; the delay of 30
        // falls to 0 and partition 0 becomes 1, the same outcome as a type without a delay.
        QTest::newRow("code missing from the catalogue") << 2 << 30 << 0 << 13 << 0 << 1 << "-" << "1";
    }
    void loopSaveType() {
        QFETCH(int, type);
        QFETCH(int, delay);
        QFETCH(int, part);
        QFETCH(int, code);
        QFETCH(int, storedDelay);
        QFETCH(int, storedPart);
        QFETCH(QString, delayCell);
        QFETCH(QString, partCell);
        T_Command_DEVICE d = Defaults();
        // Only loop 3 is changed here; loop 4 keeps its default so the closing checks can show
        // that the save touches just the row it was given.
        SetLoop(d, 3, type, delay, part);
        ShleifsBinding b;
        b.Redraw(d);
        // Shleifs_SaveType writes the device and also refreshes row 3, so the row checks below
        // test the binding's own update, not a second Redraw.
        b.Shleifs_SaveType(d, 3, code);
        QCOMPARE(d.Get_ShleifType(3), code);
        QCOMPARE(d.Get_ShleifDelay(3), storedDelay);
        QCOMPARE(d.Get_ShleifPart(3), storedPart);
        const ShleifRow& r = b.rows[3];
        QCOMPARE(r.type, code);
        QCOMPARE(QString::fromStdString(r.typeText), QString::fromStdString(ShleifTypeText(code)));
        // An editor is expected exactly when the cell is not "-", and then the text must equal
        // that string; a "-" cell must be an empty string.
        QCOMPARE(r.delayEditor, delayCell != "-");
        QCOMPARE(QString::fromStdString(r.delay), delayCell == "-" ? QString() : delayCell);
        QCOMPARE(r.partEditor, partCell != "-");
        QCOMPARE(QString::fromStdString(r.part), partCell == "-" ? QString() : partCell);
        // The other loops are untouched.
        QCOMPARE(d.Get_ShleifType(4), 2);
        // Type 2 and partition 1 are the values the test expects loop 4 to keep from Defaults().
        QCOMPARE(d.Get_ShleifPart(4), 1);
    }

    void loopSaveDelayAndPart() {
        T_Command_DEVICE d = Defaults();
        ShleifsBinding b;
        b.Redraw(d);
        b.Shleifs_SaveDelay(d, 1, 120); // type 1
        QCOMPARE(d.Get_ShleifDelay(1), 120);
        QCOMPARE(b.rows[1].delay, std::string("120"));
        // A delay saved on a type without one is stored as 0, and the cell stays empty instead of
        // showing 50.
        b.Shleifs_SaveDelay(d, 3, 50); // type 2: no delay
        QCOMPARE(d.Get_ShleifDelay(3), 0);
        QCOMPARE(b.rows[3].delay, std::string());
        // On a delay type, 0 is stored and shown as "0", unlike the empty cell of a type without a
        // delay.
        b.Shleifs_SaveDelay(d, 1, 0); // a digit editor closed empty
        QCOMPARE(d.Get_ShleifDelay(1), 0);
        QCOMPARE(b.rows[1].delay, std::string("0"));
        b.Shleifs_SavePart(d, 3, 4);
        QCOMPARE(d.Get_ShleifPart(3), 4);
        QCOMPARE(b.rows[3].part, std::string("4"));
        // Loop 5 becomes type 7 in partition 0 and is redrawn first, so its row knows the new type
        // before SavePart; saving partition 6 is then refused and the partition stays 0.
        SetLoop(d, 5, 7, 0, 0);
        b.Redraw(d);
        b.Shleifs_SavePart(d, 5, 6); // not used: in no partition
        QCOMPARE(d.Get_ShleifPart(5), 0);
        QCOMPARE(b.rows[5].part, std::string());
        b.Shleifs_SaveName(d, 2, "Окно 2");
        // The device holds names in Windows-1251 and the row holds them in UTF-8, so the stored
        // value is compared through Utf8ToCp1251.
        QCOMPARE(d.Get_ShleifName(2), Utf8ToCp1251("Окно 2"));
        QCOMPARE(b.rows[2].name, std::string("Окно 2"));
    }

    void loopRedraw() {
        T_Command_DEVICE d = Defaults();
        SetLoop(d, 2, 1, 0, 1);   // delay type with delay 0: shown as 0
        SetLoop(d, 3, 2, 33, 2);  // a stored delay of a type without one: not shown
        SetLoop(d, 4, 7, 0, 3);   // not used, though in a partition: not shown
        SetLoop(d, 5, 16, 17, 0); // in no partition: empty, editable
        d.Set_ShleifName(6, "\xCE\xEA\xED\xEE-1 \xE7\xE0\xEB"); // "Окно-1 зал" in Windows-1251
        ShleifsBinding b;
        b.Redraw(d);
        QCOMPARE(b.rows[2].delay, std::string("0"));
        QVERIFY(b.rows[2].delayEditor);
        QCOMPARE(b.rows[3].delay, std::string());
        QVERIFY(!b.rows[3].delayEditor);
        QCOMPARE(b.rows[3].part, std::string("2"));
        QCOMPARE(b.rows[4].part, std::string());
        QVERIFY(!b.rows[4].partEditor);
        QCOMPARE(b.rows[5].part, std::string());
        QVERIFY(b.rows[5].partEditor);
        QCOMPARE(b.rows[5].delay, std::string("17"));
        QCOMPARE(b.rows[6].name, std::string("Окно-1 зал"));
        // Loop 7 is left at its Defaults() type, whose text must match ShleifTypeText(8).
        QCOMPARE(b.rows[7].typeText, ShleifTypeText(8));
        // Redraw changes nothing in the configuration.
        T_Command_DEVICE before = d;
        // Redrawing again and comparing the whole ConfigurationText with a copy shows that Redraw
        // only reads the device.
        b.Redraw(d);
        QCOMPARE(ConfigurationText(d), ConfigurationText(before));
    }

    void loopUnLoadAppliesTheRules() {
        T_Command_DEVICE d = Defaults();
        SetLoop(d, 2, 1, 0, 1);  // delay loop without a delay: 90
        SetLoop(d, 3, 2, 50, 1); // no delay type: 0
        SetLoop(d, 4, 7, 0, 3);  // not used: leaves partition 3
        SetLoop(d, 5, 2, 0, 0);  // in no partition: partition 1
        ShleifsBinding b;
        b.Redraw(d);
        // Emptying the exit delay edit before UnLoad shows that UnLoad reads the binding's fields
        // rather than the device, and that an empty edit becomes 0.
        b.exitDelay.text = "";
        // UnLoad applies the Save rules to every loop at once and refreshes the rows: loop 2 gets
        // 90, loop 3 loses its 50, loop 4 leaves partition 3, and loop 5 joins partition 1.
        b.UnLoad(d);
        QCOMPARE(d.Get_ShleifDelay(2), 90);
        QCOMPARE(b.rows[2].delay, std::string("90"));
        QCOMPARE(d.Get_ShleifDelay(3), 0);
        QCOMPARE(d.Get_ShleifPart(4), 0);
        QCOMPARE(d.Get_ShleifPart(5), 1);
        QCOMPARE(b.rows[5].part, std::string("1"));
        QCOMPARE(d.Get_ExitDelay(), 0); // an empty edit stores 0
    }

    void loopUnLoadOfAValidConfigurationChangesNothing() {
        T_Command_DEVICE d = Defaults();
        // These loops already follow the rules, so Redraw followed by UnLoad must give back
        // exactly the same configuration text.
        SetLoop(d, 9, 16, 120, 4);
        SetLoop(d, 10, 14, 0, 0);
        d.Set_ShleifName(1, "a b-c");
        d.Set_ExitDelay(33);
        d.Set_AlarmRepeat(5);
        d.Set_EnterEnable(true);
        const std::string before = ConfigurationText(d);
        ShleifsBinding b;
        b.Redraw(d);
        b.UnLoad(d);
        QCOMPARE(ConfigurationText(d), before);
    }

    void alarmRepeat_data() {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("back");
        QTest::newRow("all") << 0 << 0 << 0;
        QTest::newRow("5") << 5 << 5 << 5;
        QTest::newRow("9") << 9 << 9 << 9;
        // A stored 12 selects item 0, and UnLoad writes 0 back, so a value above 9 is not kept.
        QTest::newRow("above 9 shows all") << 12 << 0 << 0;
    }
    void alarmRepeat() {
        QFETCH(int, stored);
        QFETCH(int, item);
        QFETCH(int, back);
        T_Command_DEVICE d = Defaults();
        // Value1 of the first K_AlarmRepeat command is written directly, so values outside the
        // list, such as 12, reach Redraw.
        d.Commands(K_AlarmRepeat)[0].Value1 = stored;
        ShleifsBinding b;
        b.Redraw(d);
        QCOMPARE(b.alarmRepeat, item);
        b.UnLoad(d);
        QCOMPARE(d.Get_AlarmRepeat(), back);
    }

    void enterFlag_data() {
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<int>("back");
        QTest::newRow("0") << 0 << false << 0;
        QTest::newRow("1") << 1 << true << 1;
        // Any nonzero stored value ticks the box, and UnLoad writes the tick back as 1, so 5 comes
        // back as 1.
        QTest::newRow("5 stores 1") << 5 << true << 1;
    }
    void enterFlag() {
        QFETCH(int, stored);
        QFETCH(bool, ticked);
        QFETCH(int, back);
        T_Command_DEVICE d = Defaults();
        d.Commands(K_EnterEnable)[0].Value1 = stored;
        ShleifsBinding b;
        b.Redraw(d);
        QCOMPARE(b.enterEnable, ticked);
        b.UnLoad(d);
        QCOMPARE(d.Commands(K_EnterEnable)[0].Value1, back);
    }

    void loopColours() {
        const RowColour green = grid::kLightGreen, pink = grid::kPink, blue = grid::kLightBlue;
        const std::map<int, RowColour> expected = {
            {0, {}},     {1, green},  {2, green},  {3, green}, {4, green}, {5, green},
            {6, green},  {7, {}},     {8, pink},   {9, pink},  {10, pink}, {11, pink},
            {12, pink},  {13, {}},    {14, blue},  {15, blue}, {16, green}, {17, {}}};
        // A default-constructed RowColour ({}) stands for no colour; the test expects it for types
        // 0, 7, 13 and 17.
        for (const auto& [type, colour] : expected) QCOMPARE(SHL_GetColorType(type), colour);
    }

    // ---- Relays ----

    void releSaveType_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("time");
        QTest::addColumn<PartSet>("parts");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("storedTime");
        QTest::addColumn<PartSet>("storedParts");
        QTest::addColumn<int>("editor"); // RelePartsEditor
        QTest::newRow("SMS control: no time, no partitions")
            << 4 << 30 << PartSet{1, 3} << 0 << 0 << PartSet{} << int(RelePartsEditor::None);
        QTest::newRow("lock: lowest partition, no time")
            << 4 << 30 << PartSet{2, 5} << 10 << 0 << PartSet{2} << int(RelePartsEditor::Single);
        QTest::newRow("lock from an empty set") << 0 << 0 << PartSet{} << 10 << 0 << PartSet{1}
                                                << int(RelePartsEditor::Single);
        QTest::newRow("guard mode from SMS control: 90 and {1}")
            << 0 << 0 << PartSet{} << 3 << 90 << PartSet{1} << int(RelePartsEditor::Set);
        QTest::newRow("fire mode keeps time and set")
            << 1 << 40 << PartSet{4, 5, 6} << 7 << 40 << PartSet{4, 5, 6} << int(RelePartsEditor::Set);
        QTest::newRow("from lock to a set mode")
            << 10 << 0 << PartSet{8} << 9 << 90 << PartSet{8} << int(RelePartsEditor::Set);
    }
    void releSaveType() {
        QFETCH(int, mode);
        QFETCH(int, time);
        QFETCH(PartSet, parts);
        QFETCH(int, code);
        QFETCH(int, storedTime);
        QFETCH(PartSet, storedParts);
        QFETCH(int, editor);
        T_Command_DEVICE d = Defaults();
        d.Set_ReleMode(2, mode);
        d.Set_ReleDelay(2, time);
        d.Set_ReleParts(2, parts);
        ReleBinding b;
        b.Redraw(d);
        b.Reles_SaveType(d, 2, code);
        QCOMPARE(d.Get_ReleMode(2), code);
        QCOMPARE(d.Get_ReleDelay(2), storedTime);
        QCOMPARE(d.Get_ReleParts(2), storedParts);
        const ReleRow& r = b.rows[2];
        QCOMPARE(r.mode, code);
        QCOMPARE(r.modeText, ReleModeText(code));
        QCOMPARE(int(r.partsEditor), editor);
        QCOMPARE(QString::fromStdString(r.parts), Parts(storedParts));
        // A delay editor is expected for every code except 0 and 10, and its text is then the
        // stored time.
        QCOMPARE(r.delayEditor, code != 0 && code != 10);
        QCOMPARE(r.delay, r.delayEditor ? std::to_string(storedTime) : std::string());
    }

    void releSaveDelayAndParts() {
        T_Command_DEVICE d = Defaults(); // relay 1 mode 4, relay 3 mode 0
        ReleBinding b;
        b.Redraw(d);
        b.Reles_SaveDelay(d, 1, 250);
        QCOMPARE(d.Get_ReleDelay(1), 250);
        QCOMPARE(b.rows[1].delay, std::string("250"));
        // Relay 3 in mode 0 refuses a delay: 250 is stored as 0 and the cell stays empty.
        b.Reles_SaveDelay(d, 3, 250);
        QCOMPARE(d.Get_ReleDelay(3), 0);
        QCOMPARE(b.rows[3].delay, std::string());
        b.Reles_SaveParts(d, 1, PartSet{1, 2, 5});
        QCOMPARE(d.Get_ReleParts(1), (PartSet{1, 2, 5}));
        // Consecutive partitions collapse into a range, so {1,2,5} shows as "1-2,5".
        QCOMPARE(b.rows[1].parts, std::string("1-2,5"));
    }

    void releRedrawAndUnLoad() {
        T_Command_DEVICE d = Defaults();
        d.Set_ReleMode(2, 10);
        d.Set_ReleDelay(2, 60);
        d.Set_ReleParts(2, PartSet{3, 4});
        d.Set_ReleDelay(3, 77); // mode 0
        d.Set_ReleParts(3, PartSet{6});
        d.Set_ReleActiveKTS(true);
        // A raw 7 in the tamper command lets the check after UnLoad show that the tick is stored
        // as 1.
        d.Commands(K_ReleTamper)[0].Value1 = 7;
        ReleBinding b;
        b.Redraw(d);
        // Relay 1 keeps its Defaults() state, which the test expects to show delay "90" and a set
        // editor.
        QCOMPARE(b.rows[1].delay, std::string("90"));
        QCOMPARE(int(b.rows[1].partsEditor), int(RelePartsEditor::Set));
        // In mode 10 the stored delay of 60 is hidden, and both stored partitions show as "3-4"
        // although the editor is Single.
        QCOMPARE(b.rows[2].delay, std::string());
        QCOMPARE(b.rows[2].parts, std::string("3-4")); // shown as stored, the single-choice list
        QCOMPARE(int(b.rows[2].partsEditor), int(RelePartsEditor::Single));
        QCOMPARE(b.rows[3].delay, std::string());
        QCOMPARE(b.rows[3].parts, std::string());
        QCOMPARE(int(b.rows[3].partsEditor), int(RelePartsEditor::None));
        QVERIFY(b.activeKTS);
        QVERIFY(b.activeTamper);
        // UnLoad stores only the two boxes; the grid's values stay as they are.
        const std::string before = ConfigurationText(d);
        b.UnLoad(d);
        QCOMPARE(d.Commands(K_ReleTamper)[0].Value1, 1);
        // Restoring the raw 7 leaves the tamper value as the only change, so the equal texts prove
        // that UnLoad kept the values Redraw hid, such as relay 3's delay of 77 and relay 2's two
        // partitions.
        d.Commands(K_ReleTamper)[0].Value1 = 7;
        QCOMPARE(ConfigurationText(d), before);
    }

    void releColours() {
        const RowColour green = grid::kLightGreen, pink = grid::kPink, blue = grid::kLightBlue;
        const std::map<int, RowColour> expected = {{0, {}},    {1, green}, {2, green}, {3, green},
                                                   {4, green}, {5, green}, {6, pink},  {7, pink},
                                                   {8, pink},  {9, pink},  {10, blue}, {11, {}}};
        // Relay modes use the same three colours as loops but with their own mapping; {} is
        // expected for modes 0 and 11.
        for (const auto& [mode, colour] : expected) QCOMPARE(RELE_GetColorType(mode), colour);
    }
};

// QTEST_GUILESS_MAIN runs without a QApplication, which is enough here because the bindings are
// tested without widgets.
QTEST_GUILESS_MAIN(TestShleifsReleBindings)
#include "test_shleifs_rele_bindings.moc"
