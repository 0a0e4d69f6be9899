// The grid cell editors driven with real keys and clicks: opening, commit
// and cancel paths of every editor kind, the check list's reading of its
// cell, the pop-up list's selection and hint, and the key grid's preparation.
// Mouse events go through the window system, as the user's would, so that
// a click outside a pop-up list reaches the pop-up first.
#define QTEST_QPA_MOUSE_HANDLING
#include <QApplication>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

#include "services/work_settings.h"
#include "model/device.h"
#include "widgets/grid/grid_editors.h"
#include "widgets/hints.h"

#include "typing.h"

using namespace zavro;
using namespace zavro::ui::grid;

namespace {

// A double click as the window system delivers it: press, release, press, release.
void DoubleClick(QWidget* w, QPoint pos) { QTest::mouseDClick(w, Qt::LeftButton, {}, pos); }

// Column numbers of the fixture's five editors. Column 0 has no editor, and row 0 is the title
// row.
enum Col { kName = 1, kType = 2, kCode = 3, kParts = 4, kDelay = 5 };

// Builds a 6 by 6 grid with one editor of each kind plus a line edit outside the grid that serves
// as a click and focus target. A cell's text changes only through OnCommit, so commits counts the
// stores and a count of 0 means nothing was stored.
struct Fixture {
    QWidget window;
    QTableWidget* grid;
    QLineEdit* other;
    TGridEdit* name;
    TFormLB* type;
    TGridEdit* code;
    TGridCheckList* parts;
    TGridEdit* delay;
    int commits = 0;

    Fixture() {
        window.resize(600, 500);
        grid = new QTableWidget(6, 6, &window);
        grid->setGeometry(10, 10, 560, 300);
        for (int c = 0; c < 6; ++c) grid->setColumnWidth(c, 80);
        other = new QLineEdit(&window);
        other->setGeometry(10, 330, 200, 24);
        name = SG_Create_TextEdit(grid, kName);
        // The pop-up list shares this object list. The hex editor and check list are created with
        // no list.
        EditorList* list = SG_Create_ObjectList(grid, kType);
        type = SG_Create_FormLB(grid, list, kType);
        // The part after "|" is an item's long part: the list shows the short part, and the long
        // part appears in the hint window. The other two items have no long part, so they show no
        // hint.
        for (const char* t : {"Охранный|Охранный шлейф: тревога при нарушении", "Пожарный", "Технологический"})
            type->AddItem(QString::fromUtf8(t));
        code = SG_Create_HexEdit(grid, nullptr, kCode);
        parts = SG_Create_CheckListBox(grid, nullptr, kParts);
        // Sixteen items named 1 to 16. Numbers in a cell beyond 16 are dropped when the list reads
        // it.
        for (int i = 1; i <= 16; ++i) parts->AddItem(QString::number(i));
        delay = SG_Create_DigitEdit(grid, kDelay);
        for (int r = 1; r < 6; ++r) {
            // Each cell starts as "v" plus its row and column, for example "v21" at row 2, column
            // 1. The delay column is then set to row times ten, so row 3 holds "30".
            for (int c = 0; c < 6; ++c) grid->setItem(r, c, new QTableWidgetItem(QStringLiteral("v%1%2").arg(r).arg(c)));
            grid->item(r, kDelay)->setText(QString::number(r * 10));
            // Editors are enabled for rows 1 to 5 only; row 0 has none.
            SG_Edit_Enable(EditorKind::TextEdit, grid, r, kName);
            SG_Edit_Enable(EditorKind::PopupList, grid, r, kType);
            SG_Edit_Enable(EditorKind::HexEdit, grid, r, kCode);
            SG_Edit_Enable(EditorKind::CheckList, grid, r, kParts);
            SG_Edit_Enable(EditorKind::DigitEdit, grid, r, kDelay);
        }
        for (GridEditor* e : std::initializer_list<GridEditor*>{name, type, code, parts, delay}) {
            e->OnCommit = [this](GridEditor& ed, int row, int column) {
                ++commits;
                grid->item(row, column)->setText(ed.Value());
            };
        }
        // Real key and mouse events need a shown, active window. The QVERIFY returns from the
        // constructor early if activation fails.
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    QString Cell(int r, int c) const { return grid->item(r, c)->text(); }

    // The point is in the grid viewport's coordinates, as mouse events on the viewport need.
    QPoint CellCentre(int r, int c) const { return grid->visualRect(grid->model()->index(r, c)).center(); }

    // Opens a cell's editor with Enter on the grid.
    void Open(int r, int c) {
        // The grid needs focus before Return, or the key would not open the current cell's editor.
        grid->setFocus();
        grid->setCurrentCell(r, c);
        QTest::keyClick(grid, Qt::Key_Return);
    }
};

} // namespace

class TestGrid : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test function and clears the global hint flags that
    // popupHintsStayOffWhenHidden sets.
    void init() {
        ParamWork.HideHint = false;
        ui::SetHintsHiddenByUser(false);
    }

    // SG_Cell_Editor picks the editor of the enabled kind among the column's editors and gives
    // null when that kind is absent. A column with a single editor returns it whatever the kind,
    // and nullopt disables the cell.
    void editorChoice() {
        QTableWidget grid(3, 4);
        EditorList* list = SG_Create_ObjectList(&grid, 3);
        TGridCheckList* checks = SG_Create_CheckListBox(&grid, list, 3);
        TFormLB* popup = SG_Create_FormLB(&grid, list, 3);
        TGridEdit* text = SG_Create_TextEdit(&grid, 1);
        SG_Edit_Enable(EditorKind::PopupList, &grid, 1, 3);
        QCOMPARE(SG_Cell_Editor(&grid, 1, 3), static_cast<GridEditor*>(popup));
        SG_Edit_Enable(EditorKind::HexEdit, &grid, 1, 3); // none of that kind in the list
        QCOMPARE(SG_Cell_Editor(&grid, 1, 3), nullptr);
        SG_Edit_Enable(EditorKind::DigitEdit, &grid, 2, 1); // a single editor, whatever the kind
        QCOMPARE(SG_Cell_Editor(&grid, 2, 1), static_cast<GridEditor*>(text));
        SG_Edit_Enable(std::nullopt, &grid, 2, 1);
        QCOMPARE(SG_Cell_Editor(&grid, 2, 1), nullptr);
        QCOMPARE(SG_Edit_Get(EditorKind::CheckList, &grid, 3), static_cast<GridEditor*>(checks));
        QCOMPARE(SG_Edit_Get(EditorKind::TextEdit, &grid, 3), nullptr);
        QCOMPARE(SG_Column_Editor(&grid, 3), static_cast<GridEditor*>(checks));
    }

    void enterOpensOnlyEditableCells() {
        Fixture f;
        // Row 0 is the title row, so Return opens nothing there.
        f.Open(0, kName); // the title row
        QVERIFY(!f.name->isVisible());
        f.Open(2, 0); // no editor
        // Column 0 has no editor, so Return opens nothing and SG_Open_Editor returns null.
        QVERIFY(SG_Open_Editor(f.grid) == nullptr);
        f.grid->setCurrentCell(2, kName);
        // Space opens the editor too. It opens on the cell's text, "v21", and takes focus.
        QTest::keyClick(f.grid, Qt::Key_Space);
        QVERIFY(f.name->isVisible());
        QCOMPARE(f.name->text(), QStringLiteral("v21"));
        QVERIFY(f.name->hasFocus());
        // Laid over the cell.
        const QRect cell = f.grid->visualRect(f.grid->model()->index(2, kName));
        // The editor's geometry is compared in the window's coordinates, so the cell's corner is
        // mapped from the viewport to the window.
        QCOMPARE(f.name->geometry().topLeft(), f.grid->viewport()->mapTo(&f.window, cell.topLeft()));
    }

    void doubleClickOpens() {
        Fixture f;
        // Double-clicking row 3 of the delay column opens its editor on "30", the row times ten.
        DoubleClick(f.grid->viewport(), f.CellCentre(3, kDelay));
        QVERIFY(f.delay->isVisible());
        QCOMPARE(f.delay->text(), QStringLiteral("30"));
    }

    // Only Escape discards typed text. Enter, a click elsewhere, a click on another cell and a
    // change of current cell all store it.
    void textEditClosing_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("stored");
        QTest::newRow("Escape") << "escape" << false;
        QTest::newRow("Enter") << "enter" << true;
        QTest::newRow("click elsewhere") << "click" << true;
        QTest::newRow("click on another cell") << "cell" << true;
        QTest::newRow("another cell selected") << "select" << true;
    }
    void textEditClosing() {
        QFETCH(QString, how);
        QFETCH(bool, stored);
        Fixture f;
        f.Open(1, kName);
        QVERIFY(f.name->isVisible());
        QTest::keyClick(f.name, Qt::Key_End);
        // Typed at the end, so a stored result reads "v11Аб".
        TypeText(f.name, QStringLiteral("Аб"));
        if (how == "escape") QTest::keyClick(f.name, Qt::Key_Escape);
        else if (how == "enter") QTest::keyClick(f.name, Qt::Key_Return);
        else if (how == "click") QTest::mouseClick(f.other, Qt::LeftButton);
        else if (how == "cell") QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, {}, f.CellCentre(4, 0));
        else f.grid->setCurrentCell(3, 0);
        QVERIFY(!f.name->isVisible());
        QCOMPARE(f.Cell(1, kName), stored ? QStringLiteral("v11Аб") : QStringLiteral("v11"));
        QCOMPARE(f.commits, stored ? 1 : 0);
        // Enter and Escape give focus back to the grid, while a click leaves focus on the clicked
        // edit.
        if (how == "enter" || how == "escape") QVERIFY(f.grid->hasFocus());
        if (how == "click") QVERIFY(f.other->hasFocus());
    }

    // What the editors open with is not the user's input: neither the
    // filter nor the length limit touches it, and leaving the editor as it
    // opened stores nothing.
    void openingAndLeavingKeepsTheText_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Enter") << "enter";
        QTest::newRow("click elsewhere") << "click";
        QTest::newRow("another cell selected") << "select";
    }
    // The opening text is exactly at the limit of 10 and holds a minus and a blank, which the text
    // filter refuses when typed. The editor still shows it whole, and leaving it unchanged commits
    // nothing, even with Enter.
    void openingAndLeavingKeepsTheText() {
        QFETCH(QString, how);
        Fixture f;
        f.name->SetLengthLimit(10);
        const QString stored = QStringLiteral("Окно-1 зал"); // ten characters, "-" and a blank
        f.grid->item(2, kName)->setText(stored);
        f.Open(2, kName);
        QCOMPARE(f.name->text(), stored);
        if (how == "enter") QTest::keyClick(f.name, Qt::Key_Return);
        else if (how == "click") QTest::mouseClick(f.other, Qt::LeftButton);
        else f.grid->setCurrentCell(4, 0);
        QVERIFY(!f.name->isVisible());
        QCOMPARE(f.Cell(2, kName), stored);
        QCOMPARE(f.commits, 0);
    }

    // With "Окно-1 зал" at the limit of 10, "ы" is refused. Backspace gives "Окно-1 за", and of "
    // -х" only "х" passes. Two Deletes at Home remove "Ок", leaving 8 characters. The insert "a
    // b-cd" is cleaned to "abcd", and only "ab" fits, giving "abно-1 зах".
    void typingJudgesOnlyWhatIsTyped() {
        Fixture f;
        f.name->SetLengthLimit(10);
        f.grid->item(2, kName)->setText(QStringLiteral("Окно-1 зал"));
        f.Open(2, kName);
        QTest::keyClick(f.name, Qt::Key_End);
        TypeText(f.name, QStringLiteral("ы")); // no room
        QCOMPARE(f.name->text(), QStringLiteral("Окно-1 зал"));
        QTest::keyClick(f.name, Qt::Key_Backspace);
        TypeText(f.name, QStringLiteral(" -х")); // blank and minus refused by the filter
        QCOMPARE(f.name->text(), QStringLiteral("Окно-1 зах"));
        // Pasted text is judged in the same way, the opening text kept.
        QTest::keyClick(f.name, Qt::Key_Home);
        QTest::keyClick(f.name, Qt::Key_Delete);
        QTest::keyClick(f.name, Qt::Key_Delete);
        f.name->insert(QStringLiteral("a b-cd"));
        QCOMPARE(f.name->text(), QStringLiteral("abно-1 зах"));
        QTest::keyClick(f.name, Qt::Key_Return);
        QCOMPARE(f.Cell(2, kName), QStringLiteral("abно-1 зах"));
        // A longer text opens whole; it can be shortened but not lengthened.
        f.grid->item(3, kName)->setText(QStringLiteral("Двенадцать12"));
        f.Open(3, kName);
        QCOMPARE(f.name->text(), QStringLiteral("Двенадцать12"));
        QTest::keyClick(f.name, Qt::Key_End);
        TypeText(f.name, QStringLiteral("3"));
        f.name->insert(QStringLiteral("45"));
        QCOMPARE(f.name->text(), QStringLiteral("Двенадцать12"));
        QTest::keyClick(f.name, Qt::Key_Backspace);
        QTest::keyClick(f.name, Qt::Key_Return);
        QCOMPARE(f.Cell(3, kName), QStringLiteral("Двенадцать1"));
    }

    // A typed "c" becomes "C", but the lower-case opening text "ab12" is kept as it was. Escape
    // then leaves the cell unchanged.
    void hexEditKeepsWhatItOpensWith() {
        Fixture f;
        f.grid->item(1, kCode)->setText(QStringLiteral("ab12"));
        f.Open(1, kCode);
        QCOMPARE(f.code->text(), QStringLiteral("ab12"));
        QTest::keyClick(f.code, Qt::Key_End);
        TypeText(f.code, QStringLiteral("c"));
        QCOMPARE(f.code->text(), QStringLiteral("ab12C"));
        QTest::keyClick(f.code, Qt::Key_Escape);
        QCOMPARE(f.Cell(1, kCode), QStringLiteral("ab12"));
    }

    // Opened on "5,2" and left with Escape, the list commits nothing, so the cell keeps its order
    // rather than being rewritten.
    void checkListLeftAsOpenedStoresNothing() {
        Fixture f;
        f.grid->item(3, kParts)->setText(QStringLiteral("5,2"));
        f.Open(3, kParts);
        QTest::keyClick(f.parts, Qt::Key_Escape);
        QCOMPARE(f.commits, 0);
        QCOMPARE(f.Cell(3, kParts), QStringLiteral("5,2"));
    }

    // The press at (400, 450) lands on the window's empty area below the grid and the edit. "7x"
    // adds only "7" to "20", giving the "207" that is stored.
    void clickOnNonFocusingAreaCloses() {
        // A press outside the editor closes it even where the focus stays.
        Fixture f;
        f.Open(2, kDelay);
        QTest::keyClick(f.delay, Qt::Key_End);
        TypeText(f.delay, QStringLiteral("7x"));
        QTest::mouseClick(&f.window, Qt::LeftButton, {}, QPoint(400, 450));
        QVERIFY(!f.delay->isVisible());
        QCOMPARE(f.Cell(2, kDelay), QStringLiteral("207")); // x refused by the digit filter
        // A click inside the editor keeps it open.
        f.Open(2, kDelay);
        QTest::mouseClick(f.delay, Qt::LeftButton, {}, QPoint(3, 3));
        QVERIFY(f.delay->isVisible());
    }

    void hexEditUpperCaseAndFilter() {
        Fixture f;
        f.Open(1, kCode);
        // Ctrl+A and Delete clear the opening text. Of "a1g*f", a and f are upper-cased and g and
        // * are refused.
        QTest::keyClick(f.code, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(f.code, Qt::Key_Delete);
        TypeText(f.code, QStringLiteral("a1g*f"));
        QCOMPARE(f.code->text(), QStringLiteral("A1F"));
        f.code->SetFilter(ui::InputFilter::HexAndStar);
        TypeText(f.code, QStringLiteral("*"));
        QCOMPARE(f.code->text(), QStringLiteral("A1F*"));
        // Key_Enter, the keypad key, commits just as Return does.
        QTest::keyClick(f.code, Qt::Key_Enter);
        QCOMPARE(f.Cell(1, kCode), QStringLiteral("A1F*"));
    }

    // The cell text is read into checks over the 16 items and written back with TextFromChecks.
    // "15-20" is cut to 15-16, numbers over 16 are dropped, and entries such as "x", "-" and "4-"
    // are ignored.
    void checkListReading_data() {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("checked");
        QTest::newRow("runs and singles") << "1-3,6" << "1-3,6";
        QTest::newRow("range beyond the items") << "15-20" << "15-16";
        QTest::newRow("numbers beyond the items") << "2,17,40" << "2";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("garbage entries") << "x,3,-,4-" << "3";
    }
    void checkListReading() {
        QFETCH(QString, cell);
        QFETCH(QString, checked);
        Fixture f;
        f.grid->item(2, kParts)->setText(cell);
        f.Open(2, kParts);
        QVERIFY(f.parts->isVisible());
        QStringList on;
        for (int i = 0; i < f.parts->count(); ++i)
            if (f.parts->item(i)->checkState() == Qt::Checked) on << QString::number(i + 1);
        QCOMPARE(TextFromChecks(f.parts->Checks()), checked);
    }

    void checkListSingleItem() {
        // With one item, the text "7" still checks that item, and an empty text leaves it
        // unchecked.
        QCOMPARE(ChecksFromText(QStringLiteral("7"), 1), std::vector<bool>{true});
        QCOMPARE(ChecksFromText(QString(), 1), std::vector<bool>{false});
    }

    // Unlike the text editors, the check list stores its changes on Escape as well as on Enter.
    void checkListEscapeStores_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Escape") << int(Qt::Key_Escape);
        QTest::newRow("Enter") << int(Qt::Key_Return);
    }
    void checkListEscapeStores() {
        QFETCH(int, key);
        Fixture f;
        f.grid->item(3, kParts)->setText(QStringLiteral("2"));
        f.Open(3, kParts);
        // Rows count from zero, so row 4 is item "5", and item(5) below is item "6". The result
        // "2,5-6" shows adjacent checks joined into a run.
        f.parts->setCurrentRow(4);
        QTest::keyClick(f.parts, Qt::Key_Space); // tick item 5
        const QRect r = f.parts->visualItemRect(f.parts->item(5));
        DoubleClick(f.parts->viewport(), r.center() + QPoint(r.width() / 4, 0)); // toggles item 6
        QTest::keyClick(f.parts, Qt::Key(key));
        QVERIFY(!f.parts->isVisible());
        QVERIFY(f.grid->hasFocus());
        QCOMPARE(f.Cell(3, kParts), QStringLiteral("2,5-6"));
    }

    void checkListPlacement() {
        // Never below its parent: moved up so that it ends at the cell's bottom.
        const QRect cell(100, 280, 50, 20);
        // The arguments are the cell, 16 items 18 pixels high and a parent height of 300. The full
        // list would be 16*18+4 = 292 high, so it is moved up to end one pixel below the cell's
        // bottom of 299 and capped at (300-20)/2 = 140.
        const QRect r = PlaceCheckList(cell, 16, 18, 300);
        QCOMPARE(r.bottom(), cell.bottom() + 1);
        QVERIFY(r.height() <= (300 - 20) / 2);
        const QRect high = PlaceCheckList(QRect(0, 10, 50, 20), 3, 18, 300);
        QCOMPARE(high.top(), 10);
        // A cell near the top with 3 items starts level with the cell and is 3*18+4 = 58 high.
        QCOMPARE(high.height(), 3 * 18 + 4);
    }

    // Only Enter and a double click store the selection. Escape, a click elsewhere and window
    // deactivation close the list without storing.
    void popupClosing_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("stored");
        QTest::newRow("Escape") << "escape" << false;
        QTest::newRow("click elsewhere") << "click" << false;
        QTest::newRow("deactivation") << "deactivate" << false;
        QTest::newRow("Enter") << "enter" << true;
        QTest::newRow("double click") << "dblclick" << true;
    }
    void popupClosing() {
        QFETCH(QString, how);
        QFETCH(bool, stored);
        Fixture f;
        f.grid->item(2, kType)->setText(QStringLiteral("Пожарный"));
        f.Open(2, kType);
        QVERIFY(f.type->isVisible());
        // The list opens on the cell's value, "Пожарный" at index 1, and Down moves to index 2,
        // "Технологический".
        QCOMPARE(f.type->SelectedIndex(), 1);
        QVERIFY(!ui::ApplicationHintsEnabled()); // hints off while it is open
        QTest::keyClick(f.type->List(), Qt::Key_Down);
        QCOMPARE(f.type->SelectedIndex(), 2);
        if (how == "escape") {
            QTest::keyClick(f.type->List(), Qt::Key_Escape);
        } else if (how == "enter") {
            QTest::keyClick(f.type->List(), Qt::Key_Return);
        } else if (how == "dblclick") {
            const QRect r = f.type->List()->visualItemRect(f.type->List()->item(2));
            DoubleClick(f.type->List()->viewport(), r.center());
        } else if (how == "click") {
            QTest::mouseClick(f.other, Qt::LeftButton);
        } else {
            QEvent deactivate(QEvent::WindowDeactivate);
            QApplication::sendEvent(f.type, &deactivate);
        }
        // Waits until the list is hidden. After it closes, application hints are on again and the
        // list's hint window is hidden.
        QTRY_VERIFY(!f.type->isVisible());
        QCOMPARE(f.Cell(2, kType), stored ? QStringLiteral("Технологический") : QStringLiteral("Пожарный"));
        QCOMPARE(f.commits, stored ? 1 : 0);
        QVERIFY(ui::ApplicationHintsEnabled());
        QVERIFY(!f.type->HintWindow()->isVisible());
    }

    // When the user has hidden hints, the open list shows no hint window, and closing it does not
    // turn application hints back on. The test restores all three flags itself.
    void popupHintsStayOffWhenHidden() {
        ParamWork.HideHint = true;
        ui::SetHintsHiddenByUser(true);
        Fixture f;
        f.Open(1, kType);
        QVERIFY(!f.type->HintWindow()->isVisible());
        QTest::keyClick(f.type->List(), Qt::Key_Escape);
        QVERIFY(!ui::ApplicationHintsEnabled());
        ParamWork.HideHint = false;
        ui::SetHintsHiddenByUser(false);
        ui::SetApplicationHintsEnabled(true);
    }

    void popupOnUnmatchedCellSelectsFirst() {
        Fixture f;
        f.grid->item(4, kType)->setText(QStringLiteral("нет такого"));
        f.Open(4, kType);
        // A cell text that matches no item selects the first item.
        QCOMPARE(f.type->SelectedIndex(), 0);
        // The first item's long part is shown beside the list, level with the item's middle.
        QVERIFY(f.type->HintWindow()->isVisible());
        QCOMPARE(f.type->HintWindow()->text(), QStringLiteral("Охранный шлейф: тревога при нарушении"));
        // QRect's right is left plus width minus one, so this puts the hint window directly
        // against the list's right edge.
        QCOMPARE(f.type->HintWindow()->geometry().left(), f.type->geometry().right() + 1);
        const QRect item = f.type->List()->visualItemRect(f.type->List()->item(0));
        QCOMPARE(f.type->HintWindow()->geometry().top(),
                 f.type->List()->viewport()->mapToGlobal(item.center()).y());
        // An item without a long part shows no hint; the list shows short parts.
        QTest::keyClick(f.type->List(), Qt::Key_Down);
        QVERIFY(!f.type->HintWindow()->isVisible());
        QCOMPARE(f.type->List()->item(0)->text(), QStringLiteral("Охранный"));
        QTest::keyClick(f.type->List(), Qt::Key_Escape);
    }

    void popupHoverSelects() {
        Fixture f;
        f.Open(1, kType);
        QListWidget* list = f.type->List();
        const QRect r = list->visualItemRect(list->item(2));
        // Two moves, the second within the same item, so the list sees the pointer move over item
        // 2 and selects it.
        QTest::mouseMove(list->viewport(), r.center() - QPoint(0, 2));
        QTest::mouseMove(list->viewport(), r.center());
        QTRY_COMPARE(f.type->SelectedIndex(), 2);
        // Geometry: over the cell, one item height per item plus the border.
        QCOMPARE(f.type->height(), 3 * f.type->ItemHeight() + 4);
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(f.Cell(1, kType), QStringLiteral("Технологический"));
    }

    void keyGridTuning() {
        T_Command_DEVICE device;
        device.SetDefaults();
        // Key 7 is given code "12AB" and type 1 before the grid is bound to the device.
        device.Set_KeyCode(7, "12AB");
        device.Set_KeyType(7, 1);
        SG_Set_Device(&device);
        Fixture f;
        f.grid->setRowCount(9);
        for (int c = 0; c < 6; ++c) f.grid->setItem(7, c, new QTableWidgetItem(QStringLiteral("5")));
        SG_Edit_Enable(EditorKind::TextEdit, f.grid, 7, kName);
        SG_Edit_Enable(EditorKind::HexEdit, f.grid, 7, kCode);
        // Tag 1 makes the grid a key grid. From now on, the device reports key 7's code padded
        // with zeros to twelve characters, and the hex editor opens on "12AB" from the device
        // rather than the cell's "5".
        SG_Set_Tag(f.grid, 1);
        QCOMPARE(QString::fromStdString(device.Get_KeyCode(7)), QStringLiteral("12AB00000000"));
        f.Open(7, kCode);
        QCOMPARE(f.code->text(), QStringLiteral("12AB"));
        QTest::keyClick(f.code, Qt::Key_Escape);
        f.Open(7, kName);
        // With a non-zero key type, the name editor takes at most 9 typed characters, so of the 13
        // letters the first 9 remain. Type 0 allows 10.
        QCOMPARE(f.name->LengthLimit(), 9);
        TypeText(f.name, QStringLiteral("АбвгдежзиклмН"));
        QCOMPARE(f.name->text(), QStringLiteral("Абвгдежзи"));
        QTest::keyClick(f.name, Qt::Key_Escape);
        device.Set_KeyType(7, 0);
        f.Open(7, kName);
        QCOMPARE(f.name->LengthLimit(), 10);
        TypeText(f.name, QStringLiteral("АбвгдежзиклмН"));
        QCOMPARE(f.name->text(), QStringLiteral("Абвгдежзик"));
        QTest::keyClick(f.name, Qt::Key_Escape);
        // The name takes 9 typed characters after a type prefix, 10 without;
        // a longer stored name is shown whole.
        f.grid->item(7, kName)->setText(QStringLiteral("ABCDEFGHIJ"));
        for (const int type : {1, 0}) {
            device.Set_KeyType(7, type);
            f.Open(7, kName);
            QCOMPARE(f.name->text(), QStringLiteral("ABCDEFGHIJ"));
            // The stored name is cleared before typing, so the length checked is the typing limit
            // of 9 or 10, not the 10 characters the editor opened with.
            QTest::keyClick(f.name, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(f.name, Qt::Key_Delete);
            QTest::keyClicks(f.name, "abcdefghijkl");
            QCOMPARE(f.name->text().size(), type != 0 ? 9 : 10);
            QTest::keyClick(f.name, Qt::Key_Escape);
        }
        SG_Set_Tag(f.grid, 0); // other grids get no initial text
        f.Open(7, kCode);
        // Without the tag, the hex editor opens on the cell's own text, "5".
        QCOMPARE(f.code->text(), QStringLiteral("5"));
        QTest::keyClick(f.code, Qt::Key_Escape);
        // Unbinds the device, which lives on this function's stack, before it goes out of scope.
        SG_Set_Device(nullptr);
    }
};

QTEST_MAIN(TestGrid)
#include "test_grid.moc"
