// The pages Loops and Relays in the main window, driven through real key
// presses and clicks: the grids' editors and what they store, the repainted
// rows, the single controls, opening and saving untouched, and validation
// bringing every loop and relay rule's cell into view.
#define QTEST_QPA_MOUSE_HANDLING
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <functional>

#include "pages/stored_forms.h"
#include "format/reader.h"
#include "format/writer.h"
#include "model/catalogues.h"
#include "model/cp1251.h"
#include "model/device.h"
#include "pages/page_window.h"
#include "ui/mainwindow.h"
#include "ui/pages/pages.h"
#include "validation/validation.h"
#include "widgets/grid/grid_editors.h"
#include "widgets/grid/string_grid.h"
#include "widgets/hints.h"
#include "widgets/look.h"
#include "widgets/row_layout.h"

#include "app/typing.h"

using namespace zavro;
using namespace zavro::ui;
using zavro::ui::grid::TStringGrid;
using pages_test::Validated;
using pages_test::Setup;

namespace {

// Adds grid helpers to the page window. Open works as a user would: it focuses the grid, makes the
// cell current and presses Enter, then returns whatever editor the grid reports as open, so null
// means the cell opened no editor.
struct Window : pages_test::PageWindow {
    TStringGrid* Grid(const char* name) const { return W<TStringGrid>(name); }
    // Selects a cell of a grid and opens its editor with Enter.
    grid::GridEditor* Open(TStringGrid* g, int row, int column) const {
        g->setFocus();
        g->setCurrentCell(row, column);
        QTest::keyClick(g, Qt::Key_Return);
        return grid::SG_Open_Editor(g);
    }
    // Reads column 0 so that the highlight on the selected cell cannot hide the row's colour.
    QColor RowColourShown(TStringGrid* g, int row) const { return g->CellBackground(row, 0); }
};

// The lines where two configuration texts differ, for a readable failure.
QString Differences(const std::string& a, const std::string& b) {
    // Both texts are converted from cp1251 so that Cyrillic reads in a failure message. The result
    // is empty only when every line matches, which is why callers compare it with an empty
    // QString.
    const QStringList la = QString::fromStdString(Cp1251ToUtf8(a)).split(QStringLiteral("\r\n"));
    const QStringList lb = QString::fromStdString(Cp1251ToUtf8(b)).split(QStringLiteral("\r\n"));
    QStringList out;
    // Runs to the longer list and compares a missing line as an empty string. For example, with
    // three lines against two, the third line comes out as "text | ".
    for (int i = 0; i < std::max(la.size(), lb.size()); ++i) {
        const QString x = i < la.size() ? la[i] : QString(), y = i < lb.size() ? lb[i] : QString();
        if (x != y) out << x.trimmed() + QStringLiteral(" | ") + y.trimmed();
    }
    return out.join(QLatin1Char('\n'));
}

// Turns a grid palette entry into a QColor so it compares directly with CellBackground.
QColor Of(const grid::Rgb& c) { return QColor(c.red, c.green, c.blue); }


} // namespace

class TestShleifsRelePages : public QObject {
    Q_OBJECT

private slots:
    // ---- Loops ----

    void loopTypeChosenWithTheKeyboard() {
        Window x;
        // The setup runs before the pages read the device, so the grid opens already showing loop
        // 3 as type 2.
        x.Load([](T_Command_DEVICE& d) { d.Set_ShleifType(3, 2); });
        x.Show(PageId::Shleifs);
        TStringGrid* g = x.Grid("SG_Shleifs");
        // Column 1 is the type, column 2 the delay, column 3 the name and column 4 the partition;
        // type 2 shows no delay.
        QCOMPARE(g->Cell(3, 1), QString::fromStdString(ShleifTypeText(2)));
        QCOMPARE(g->Cell(3, 2), QString());
        auto* list = dynamic_cast<grid::TFormLB*>(x.Open(g, 3, 1));
        QVERIFY(list != nullptr && list->isVisible());
        // The list is not ordered by type number. Index 3 is type 2, index 1 is type 1, Home
        // (index 0) is type 7, and End is type 15.
        QCOMPARE(list->ItemCount(), 15);
        QCOMPARE(list->SelectedIndex(), 3); // "охранный без задержки"
        // Two Up presses move from index 3 to index 1, which stores type 1.
        QTest::keyClick(list->List(), Qt::Key_Up);
        QTest::keyClick(list->List(), Qt::Key_Up);
        QTest::keyClick(list->List(), Qt::Key_Return);
        QVERIFY(!list->isVisible());
        // Choosing type 1 stores a default delay of 90, shows it, and gives the delay cell an
        // editor.
        QCOMPARE(x.Work().Get_ShleifType(3), 1);
        QCOMPARE(x.Work().Get_ShleifDelay(3), 90);
        QCOMPARE(g->Cell(3, 2), QStringLiteral("90"));
        QVERIFY(grid::SG_Cell_Editor(g, 3, 2) != nullptr);
        // To "не используется": out of its partition, the row in the window colour.
        list = dynamic_cast<grid::TFormLB*>(x.Open(g, 3, 1));
        QTest::keyClick(list->List(), Qt::Key_Home);
        QTest::keyClick(list->List(), Qt::Key_Return);
        // Type 7 clears the delay and the partition. The partition cell loses its editor, and the
        // row takes the window colour instead of a palette colour.
        QCOMPARE(x.Work().Get_ShleifType(3), 7);
        QCOMPARE(x.Work().Get_ShleifDelay(3), 0);
        QCOMPARE(x.Work().Get_ShleifPart(3), 0);
        QCOMPARE(g->Cell(3, 4), QString());
        QVERIFY(grid::SG_Cell_Editor(g, 3, 4) == nullptr);
        QCOMPARE(x.RowColourShown(g, 3), WindowColor());
        // Escape changes nothing.
        list = dynamic_cast<grid::TFormLB*>(x.Open(g, 3, 1));
        QTest::keyClick(list->List(), Qt::Key_End);
        // Escape closes the list without storing, even after End moved the selection.
        QTest::keyClick(list->List(), Qt::Key_Escape);
        QCOMPARE(x.Work().Get_ShleifType(3), 7);
        // Cells without an editor do not open.
        QVERIFY(x.Open(g, 3, 4) == nullptr);
        QVERIFY(x.Open(g, 3, 2) == nullptr);
    }

    void loopRowColourFollowsTheType() {
        Window x;
        // An empty setup leaves the device at its loaded defaults.
        x.Load({});
        x.Show(PageId::Shleifs);
        TStringGrid* g = x.Grid("SG_Shleifs");
        QCOMPARE(x.RowColourShown(g, 7), Of(grid::kPink)); // fire type by default
        auto* list = dynamic_cast<grid::TFormLB*>(x.Open(g, 7, 1));
        QTest::keyClick(list->List(), Qt::Key_End); // "УПРАВЛЕНИЕ"
        QTest::keyClick(list->List(), Qt::Key_Return);
        QCOMPARE(x.Work().Get_ShleifType(7), 15);
        // The row repaints as soon as Return stores type 15, with no further redraw call.
        QCOMPARE(x.RowColourShown(g, 7), Of(grid::kLightBlue));
        // While the grid has the focus its selected cell is light yellow.
        QVERIFY(g->hasFocus());
        // The selected-cell colour applies only to the current cell; other cells in the row keep
        // the type's colour.
        QCOMPARE(g->CellBackground(7, 1), Of(grid::kSelectedCell));
        QCOMPARE(g->CellBackground(7, 3), Of(grid::kLightBlue));
    }

    // A stored ten-character name with a blank, opened and left with Enter,
    // stays byte for byte the same; typing is held to the filter and ten
    // characters.
    void loopNameOpenedAndLeftStaysTheSame() {
        Window x;
        // A ten-character name holding a blank and a minus, which typing could never produce.
        const std::string stored = "\xCE\xEA\xED\xEE 1-\xE7\xE0\xEB"; // "Окно 1-зал"
        x.Load([&](T_Command_DEVICE& d) { d.Set_ShleifName(4, stored); });
        // The baseline is taken after an UnLoad, so it is what an untouched save writes rather
        // than the raw loaded text.
        x.f->UnLoad_All(); // what saving untouched writes
        const std::string before = ConfigurationText(x.Work());
        x.Show(PageId::Shleifs);
        TStringGrid* g = x.Grid("SG_Shleifs");
        QCOMPARE(g->Cell(4, 3), QStringLiteral("Окно 1-зал"));
        auto* edit = dynamic_cast<grid::TGridEdit*>(x.Open(g, 4, 3));
        QVERIFY(edit != nullptr && edit->isVisible());
        QCOMPARE(edit->text(), QStringLiteral("Окно 1-зал"));
        // Enter with no edits must store the name byte for byte, even though the key filter would
        // reject its blank and minus.
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(!edit->isVisible());
        QCOMPARE(x.Work().Get_ShleifName(4), stored);
        x.f->UnLoad_All();
        QCOMPARE(Differences(ConfigurationText(x.Work()), before), QString());
        // Typing: no blank or minus, at most ten characters.
        x.Open(g, 5, 3);
        // The blank and the minus are dropped: "Дверь 2-хол" becomes the nine characters
        // "Дверь2хол".
        TypeText(edit, QStringLiteral("Дверь 2-хол"));
        QCOMPARE(edit->text(), QStringLiteral("Дверь2хол"));
        // Only "л" fits as the tenth character; X and Y are not kept.
        TypeText(edit, QStringLiteral("лXY"));
        QCOMPARE(edit->text(), QStringLiteral("Дверь2холл"));
        QTest::keyClick(edit, Qt::Key_Return);
        // The store holds cp1251 bytes, not UTF-8.
        QCOMPARE(x.Work().Get_ShleifName(5), Utf8ToCp1251("Дверь2холл"));
        QCOMPARE(g->Cell(5, 3), QStringLiteral("Дверь2холл"));
    }

    void loopDelayAndPartition() {
        Window x;
        x.Load({});
        x.Show(PageId::Shleifs);
        TStringGrid* g = x.Grid("SG_Shleifs");
        // A double click opens the delay of loop 1 (type 1).
        g->setFocus();
        // Double-clicks the centre of cell (1,2) to show that a mouse opens the same editor Enter
        // does.
        const QPoint cell = g->visualRect(g->model()->index(1, 2)).center();
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cell);
        auto* delay = dynamic_cast<grid::TGridEdit*>(grid::SG_Open_Editor(g));
        QVERIFY(delay != nullptr && delay->isVisible());
        QCOMPARE(delay->text(), QStringLiteral("90"));
        // Ctrl+A selects the 90 so that the typing replaces it.
        QTest::keyClick(delay, Qt::Key_A, Qt::ControlModifier);
        // Letters are refused, giving "125". The "7" is then refused too, so the delay keeps at
        // most three digits.
        TypeText(delay, QStringLiteral("1a2b5"));
        TypeText(delay, QStringLiteral("7"));
        QCOMPARE(delay->text(), QStringLiteral("125"));
        QTest::keyClick(delay, Qt::Key_Return);
        QCOMPARE(x.Work().Get_ShleifDelay(1), 125);
        QCOMPARE(g->Cell(1, 2), QStringLiteral("125"));
        // Emptied, it stores 0.
        x.Open(g, 1, 2);
        QTest::keyClick(delay, Qt::Key_A, Qt::ControlModifier);
        // An emptied delay is stored as 0, and the cell shows "0" rather than staying blank.
        QTest::keyClick(delay, Qt::Key_Delete);
        QTest::keyClick(delay, Qt::Key_Return);
        QCOMPARE(x.Work().Get_ShleifDelay(1), 0);
        QCOMPARE(g->Cell(1, 2), QStringLiteral("0"));
        // The partition of loop 2 chosen from "1".."16".
        auto* part = dynamic_cast<grid::TFormLB*>(x.Open(g, 2, 4));
        QCOMPARE(part->ItemCount(), 16);
        QCOMPARE(part->SelectedIndex(), 0);
        // Three Down presses reach index 3, which stores partition 4.
        for (int i = 0; i < 3; ++i) QTest::keyClick(part->List(), Qt::Key_Down);
        QTest::keyClick(part->List(), Qt::Key_Return);
        QCOMPARE(x.Work().Get_ShleifPart(2), 4);
        QCOMPARE(g->Cell(2, 4), QStringLiteral("4"));
    }

    void singleControls() {
        Window x;
        x.Load([](T_Command_DEVICE& d) {
            d.Set_ExitDelay(45);
            d.Set_EnterEnable(false);
            d.Set_AlarmRepeat(12);
        });
        x.Show(PageId::Shleifs);
        auto* repeat = x.W<QComboBox>("CB_Shleif_AlarmRepeat");
        auto* enter = x.W<QCheckBox>("CB_Shleif_EnterEnable");
        auto* exit = x.W<QLineEdit>("E_Shleif_ExitDelay");
        // Ten entries. A stored repeat of 12 matches none of "1" to "9", so the list shows "Все".
        QCOMPARE(repeat->count(), 10);
        QCOMPARE(repeat->currentText(), QStringLiteral("Все"));
        QCOMPARE(repeat->itemText(9), QStringLiteral("9"));
        QVERIFY(!enter->isChecked());
        QCOMPARE(exit->text(), QStringLiteral("45"));
        // The up-down limits the exit delay to 180.
        QCOMPARE(x.W<TUpDown>("UD_Shleif_ExitDelay")->Max(), 180);
        repeat->setFocus();
        QTest::keyClick(repeat, Qt::Key_Down);
        // Clicks 6 pixels in, on the box itself, which unticks it to ticked.
        QTest::mouseClick(enter, Qt::LeftButton, {}, QPoint(6, enter->height() / 2));
        QTest::mouseClick(exit, Qt::LeftButton);
        exit->selectAll();
        // The x is refused, leaving "177", which is within the 180 limit.
        QTest::keyClicks(exit, "1x77");
        QCOMPARE(exit->text(), QStringLiteral("177"));
        // Single controls reach the device only when the pages unload; until then Work holds the
        // loaded values.
        x.f->UnLoad_All();
        // Down from "Все" at index 0 gives index 1, stored as 1.
        QCOMPARE(x.Work().Get_AlarmRepeat(), 1);
        QVERIFY(x.Work().Get_EnterEnable());
        QCOMPARE(x.Work().Get_ExitDelay(), 177);
        // A caption click reaches its control.
        QTest::mouseClick(x.W("L_Shleif_ExitDelay_1"), Qt::LeftButton, {}, QPoint(3, 3));
        QCOMPARE(QApplication::focusWidget(), exit);
        QCOMPARE(x.f->LastControl(PageId::Shleifs), exit);
    }

    // ---- Relays ----

    void releModesAndPartitions() {
        Window x;
        // The setup gives relay 1 partitions 2 and 5; its mode stays the one loaded.
        x.Load([](T_Command_DEVICE& d) { d.Set_ReleParts(1, PartSet{2, 5}); });
        x.Show(PageId::Rele);
        TStringGrid* g = x.Grid("SG_Reles");
        QCOMPARE(g->Cell(1, 3), QStringLiteral("2,5"));
        QCOMPARE(x.RowColourShown(g, 1), Of(grid::kLightGreen)); // mode 4
        // The check list reads the cell; Space ticks, Escape stores.
        auto* checks = dynamic_cast<grid::TGridCheckList*>(x.Open(g, 1, 3));
        QVERIFY(checks != nullptr && checks->isVisible());
        QCOMPARE(checks->count(), 16);
        QCOMPARE(checks->item(15)->text(), QStringLiteral("Раздел 16"));
        QCOMPARE(grid::TextFromChecks(checks->Checks()), QStringLiteral("2,5"));
        // Row 2 is "Раздел 3".
        checks->setCurrentRow(2);
        QTest::keyClick(checks, Qt::Key_Space);
        // In this list Escape stores the ticks instead of discarding them.
        QTest::keyClick(checks, Qt::Key_Escape);
        QVERIFY(x.Work().Get_ReleParts(1) == (PartSet{2, 3, 5}));
        // Consecutive partitions are shown as a range: {2,3,5} becomes "2-3,5".
        QCOMPARE(g->Cell(1, 3), QStringLiteral("2-3,5"));
        // "ЗАМОК": no time, the lowest partition, the single-choice list.
        auto* mode = dynamic_cast<grid::TFormLB*>(x.Open(g, 1, 1));
        // End selects mode 10. This mode keeps only the lowest ticked partition and drops the
        // time.
        QCOMPARE(mode->ItemCount(), 11);
        QTest::keyClick(mode->List(), Qt::Key_End);
        QTest::keyClick(mode->List(), Qt::Key_Return);
        QCOMPARE(x.Work().Get_ReleMode(1), 10);
        QCOMPARE(x.Work().Get_ReleDelay(1), 0);
        QVERIFY(x.Work().Get_ReleParts(1) == PartSet{2});
        QCOMPARE(g->Cell(1, 2), QString());
        QCOMPARE(x.RowColourShown(g, 1), Of(grid::kLightBlue));
        // Mode 10 swaps the check list for a single-choice list whose selection is partition 2 at
        // index 1; Down gives 3.
        auto* single = dynamic_cast<grid::TFormLB*>(x.Open(g, 1, 3));
        QVERIFY(single != nullptr);
        QCOMPARE(single->SelectedIndex(), 1);
        QTest::keyClick(single->List(), Qt::Key_Down);
        QTest::keyClick(single->List(), Qt::Key_Return);
        QVERIFY(x.Work().Get_ReleParts(1) == PartSet{3});
        QCOMPARE(g->Cell(1, 3), QStringLiteral("3"));
        // "управление SMS": time and partitions closed and emptied.
        mode = dynamic_cast<grid::TFormLB*>(x.Open(g, 1, 1));
        // Home selects the mode whose time and partition cells close. The partitions are emptied
        // and the row takes the window colour.
        QTest::keyClick(mode->List(), Qt::Key_Home);
        QTest::keyClick(mode->List(), Qt::Key_Return);
        QVERIFY(x.Work().Get_ReleParts(1) == PartSet{});
        QCOMPARE(g->Cell(1, 3), QString());
        QVERIFY(x.Open(g, 1, 3) == nullptr);
        QVERIFY(x.Open(g, 1, 2) == nullptr);
        QCOMPARE(x.RowColourShown(g, 1), WindowColor());
        // Back to a guard mode: 90 seconds and partition 1.
        mode = dynamic_cast<grid::TFormLB*>(x.Open(g, 1, 1));
        // Index 1 is mode 1, which restores the defaults of 90 seconds and partition 1.
        QTest::keyClick(mode->List(), Qt::Key_Down);
        QTest::keyClick(mode->List(), Qt::Key_Return);
        QCOMPARE(x.Work().Get_ReleMode(1), 1);
        QCOMPARE(x.Work().Get_ReleDelay(1), 90);
        QVERIFY(x.Work().Get_ReleParts(1) == PartSet{1});
        // The time typed into the digit edit.
        auto* time = dynamic_cast<grid::TGridEdit*>(x.Open(g, 1, 2));
        // 600 is accepted, so the relay time takes more than the loop delay's three digits.
        QTest::keyClick(time, Qt::Key_A, Qt::ControlModifier);
        TypeText(time, QStringLiteral("600"));
        QTest::keyClick(time, Qt::Key_Return);
        QCOMPARE(x.Work().Get_ReleDelay(1), 600);
    }

    void releCheckBoxes() {
        Window x;
        x.Load([](T_Command_DEVICE& d) {
            d.Set_ReleActiveKTS(true);
            d.Set_ReleActiveTamper(false);
        });
        x.Show(PageId::Rele);
        auto* kts = x.W<QCheckBox>("CB_Rele_ActiveKTS");
        auto* tamper = x.W<QCheckBox>("CB_Rele_ActiveTamper");
        QVERIFY(kts->isChecked());
        QVERIFY(!tamper->isChecked());
        // Each click toggles its box; the device sees the change only after UnLoad_All.
        QTest::mouseClick(kts, Qt::LeftButton, {}, QPoint(6, kts->height() / 2));
        QTest::mouseClick(tamper, Qt::LeftButton, {}, QPoint(6, tamper->height() / 2));
        x.f->UnLoad_All();
        QVERIFY(!x.Work().Get_ReleActiveKTS());
        QVERIFY(x.Work().Get_ReleActiveTamper());
    }

    // ---- Both ----

    void hintsAndLayout() {
        Window x;
        // The help contexts are per control. Captions share their control's context, and the
        // up-down shares its edit's.
        QCOMPARE(HelpContext(x.W("SG_Shleifs")), 510);
        QCOMPARE(HelpContext(x.W("CB_Shleif_AlarmRepeat")), 520);
        QCOMPARE(HelpContext(x.W("L_Shleif_AlarmRepeat_1")), 520);
        QCOMPARE(HelpContext(x.W("CB_Shleif_EnterEnable")), 521);
        QCOMPARE(HelpContext(x.W("E_Shleif_ExitDelay")), 522);
        QCOMPARE(HelpContext(x.W("UD_Shleif_ExitDelay")), 522);
        QCOMPARE(HelpContext(x.W("L_Shleif_ExitDelay_2")), 522);
        QCOMPARE(HelpContext(x.W("SG_Reles")), 610);
        QCOMPARE(HelpContext(x.W("CB_Rele_ActiveKTS")), 621);
        QCOMPARE(HelpContext(x.W("CB_Rele_ActiveTamper")), 622);
        // Collects the help context of every editor kind the column has, in a fixed kind order. A
        // column with two editors yields two entries.
        const auto editorHints = [](TStringGrid* g, int column) {
            std::vector<int> keys;
            for (grid::EditorKind k : {grid::EditorKind::PopupList, grid::EditorKind::DigitEdit,
                                       grid::EditorKind::TextEdit, grid::EditorKind::CheckList})
                if (grid::GridEditor* e = grid::SG_Edit_Get(k, g, column)) keys.push_back(HelpContext(e->Widget()));
            return keys;
        };
        QCOMPARE(editorHints(x.Grid("SG_Shleifs"), 1), std::vector<int>{511});
        QCOMPARE(editorHints(x.Grid("SG_Shleifs"), 2), std::vector<int>{512});
        QCOMPARE(editorHints(x.Grid("SG_Shleifs"), 3), std::vector<int>{513});
        QCOMPARE(editorHints(x.Grid("SG_Shleifs"), 4), std::vector<int>{514});
        QCOMPARE(editorHints(x.Grid("SG_Reles"), 1), std::vector<int>{611});
        QCOMPARE(editorHints(x.Grid("SG_Reles"), 2), std::vector<int>{612});
        // The relay partition column has both a pop-up list and a check list, and both carry 613.
        QCOMPARE(editorHints(x.Grid("SG_Reles"), 3), (std::vector<int>{613, 613}));
        for (PageId p : {PageId::Shleifs, PageId::Rele}) {
            // An empty list means no control lies outside its page's layout.
            QCOMPARE(x.ControlsOutside(p), QStringList());
        }
        // Both grids exactly as high as their rows, without scroll bars;
        // the last column reaches the grid's right edge.
        for (const char* name : {"SG_Shleifs", "SG_Reles"}) {
            TStringGrid* g = x.Grid(name);
            // Each grid's height is exactly that of its rows, with no vertical scroll bar.
            QCOMPARE(g->height(), g->FullHeight());
            QCOMPARE(g->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
            // Column widths must add up to the viewport width, so the last column ends at the
            // right edge.
            int sum = 0;
            for (int c = 0; c < g->columnCount(); ++c) sum += g->columnWidth(c);
            QCOMPARE(sum, g->viewport()->width());
        }
        QCOMPARE(x.Grid("SG_Shleifs")->Cell(0, 2), QStringLiteral("Задержка(сек.)"));
        QCOMPARE(x.Grid("SG_Reles")->Cell(0, 2), QStringLiteral("Время работы(сек.)"));
        // Column 0 holds the row number.
        QCOMPARE(x.Grid("SG_Reles")->Cell(4, 0), QStringLiteral("4"));
    }

    // A configuration that already keeps the rules, opened and saved
    // untouched, is written back byte for byte; one that does not changes
    // exactly as the loop rules say.
    void openedAndSavedUntouched() {
        Window x;
        // Edits the window's device directly, with no Load.
        T_Command_DEVICE& d = x.Work();
        d.SetDefaults();
        d.Set_FileKey("key");
        d.Set_ShleifName(1, "a b-c_d");
        d.Set_ShleifName(2, "\xCE\xEA\xED\xEE 1-\xE7\xE0\xEB\xFB\xFB"); // longer than ten
        d.Set_ShleifType(5, 16);
        d.Set_ShleifDelay(5, 7);
        d.Set_ShleifPart(6, 9);
        d.Set_ReleMode(3, 10);
        d.Set_ReleParts(3, PartSet{4, 6}); // shown as stored
        d.Set_ExitDelay(12);
        d.Set_AlarmRepeat(3);
        // Puts the values in the forms the pages would store, so an untouched round trip has
        // nothing to rewrite.
        pages_test::PutPagesStoredForms(d); // as the pages store them
        // Reading and rewriting the text gives `text`, the form a freshly opened file takes.
        T_Command_DEVICE opened;
        opened.SetDefaults();
        ReadConfiguration(ConfigurationText(d), opened);
        const std::string text = ConfigurationText(opened);
        // Assigning the opened device, redrawing and then unloading models opening and saving the
        // file untouched.
        d = opened;
        x.f->Redraw_All();
        x.f->UnLoad_All();
        QCOMPARE(Differences(ConfigurationText(d), text), QString());

        // Each of these breaks a loop rule: type 1 with delay 0, a type-2 delay, type 14 in a
        // partition, and type 8 with partition 0.
        d.Set_ShleifType(3, 1); // delay 0
        d.Set_ShleifDelay(4, 25); // type 2
        d.Set_ShleifType(6, 14); // in partition 9
        d.Set_ShleifPart(7, 0);  // type 8
        // Writes the raw command values, 10 and 3, that setters would not produce; the pages
        // repair them to 0 and true.
        d.Commands(K_AlarmRepeat)[0].Value1 = 10;
        d.Commands(K_EnterEnable)[0].Value1 = 3;
        // The expected repairs: 90, 0, 0, 1, repeat 0 and entry enabled.
        T_Command_DEVICE expected = d;
        expected.Set_ShleifDelay(3, 90);
        expected.Set_ShleifDelay(4, 0);
        expected.Set_ShleifPart(6, 0);
        expected.Set_ShleifPart(7, 1);
        expected.Set_AlarmRepeat(0);
        expected.Set_EnterEnable(true);
        // Pushing to the pages and taking back applies every repair at once; any other difference
        // fails.
        x.f->Redraw_All();
        x.f->UnLoad_All();
        QCOMPARE(Differences(ConfigurationText(d), ConfigurationText(expected)), QString());
    }

    // ---- Validation in the window ----

    void fixFocusesCell_data() {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        // Adds one data row naming the page and control validation should focus, plus the grid
        // cell, which is ignored for a plain control.
        const auto row = [](const char* name, Setup s, const char* page, const char* control, int r, int c) {
            QTest::newRow(name) << s << QString::fromLatin1(page) << QString::fromLatin1(control) << r << c;
        };
        row("loop delay", [](T_Command_DEVICE& d) {
            d.Set_ShleifType(12, 1);
            d.Set_ShleifDelay(12, 999); // three digits typed into the cell
        }, "Tab_Shleifs", "SG_Shleifs", 12, 2);
        row("two controlling loops", [](T_Command_DEVICE& d) {
            // All 250 keys lose their partitions so that only the two-loop rule gives the single
            // report expected; the first loop's type cell is focused.
            for (int k = 1; k <= 250; ++k) d.Set_KeyParts(k, PartSet{});
            d.Set_ShleifType(2, 15);
            d.Set_ShleifType(9, 15);
            d.Set_ShleifPart(2, 4);
            d.Set_ShleifPart(9, 4);
        }, "Tab_Shleifs", "SG_Shleifs", 2, 1);
        row("controlling loop and key", [](T_Command_DEVICE& d) { d.Set_ShleifType(14, 15); },
            "Tab_Shleifs", "SG_Shleifs", 14, 1);
        // The exit delay is an edit, not a grid, so the row and column stay 0.
        row("exit delay", [](T_Command_DEVICE& d) { d.Set_ExitDelay(0); }, "Tab_Shleifs", "E_Shleif_ExitDelay", 0, 0);
        row("relay time", [](T_Command_DEVICE& d) {
            d.Set_ReleMode(3, 6);
            d.Set_ReleDelay(3, 1000);
        }, "Tab_Rele", "SG_Reles", 3, 2);
    }
    void fixFocusesCell() {
        QFETCH(Setup, setup);
        QFETCH(QString, page);
        QFETCH(QString, control);
        QFETCH(int, row);
        QFETCH(int, column);
        Window x;
        x.Load(setup);
        // Starts on another page, so validation itself must switch to the failing page.
        x.Show(PageId::Common);
        // Validation sees what a save sees, after the pages' UnLoad.
        const Validated ui = x.Validate(validation::Answer::Fix);
        QVERIFY(!ui.passed);
        QCOMPARE(ui.reports.size(), std::size_t(1));
        QCOMPARE(x.f->PagesParam->currentWidget()->objectName(), page);
        QWidget* focus = QApplication::focusWidget();
        QCOMPARE(focus->objectName(), control);
        // For a grid, the cell must be current, lit and fully inside the viewport, scrolled into
        // view if needed.
        if (auto* g = qobject_cast<TStringGrid*>(focus)) {
            QCOMPARE(g->currentRow(), row);
            QCOMPARE(g->currentColumn(), column);
            QVERIFY(g->IsLit(row, column));
            QVERIFY(g->viewport()->rect().contains(g->visualRect(g->currentIndex())));
        }
    }

    void defaultRedrawsPage() {
        Window x;
        x.Load([](T_Command_DEVICE& d) {
            d.Set_ShleifDelay(1, 500); // type 1
            d.Set_ExitDelay(500);
            d.Set_ReleDelay(2, 0); // mode 2
        });
        // The Default answer puts defaults in and passes.
        const Validated ui = x.Validate(validation::Answer::Default);
        QVERIFY(ui.passed);
        // Three reports: the loop delay, the exit delay and the relay time, each redrawn as 90.
        QCOMPARE(ui.reports.size(), std::size_t(3));
        QCOMPARE(x.Grid("SG_Shleifs")->Cell(1, 2), QStringLiteral("90"));
        QCOMPARE(x.W<QLineEdit>("E_Shleif_ExitDelay")->text(), QStringLiteral("90"));
        QCOMPARE(x.Grid("SG_Reles")->Cell(2, 2), QStringLiteral("90"));
        // A second validation passes, proving the defaults were stored as well as shown.
        const Validated again = x.Validate(validation::Answer::Fix);
        QVERIFY(again.passed);
    }
};

QTEST_MAIN(TestShleifsRelePages)
#include "test_shleifs_rele_pages.moc"
