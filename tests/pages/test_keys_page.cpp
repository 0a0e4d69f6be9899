// The page Keys in the main window, driven through real key presses and
// clicks: typing codes, hidden codes and their red zeros, the duplicate
// message over the right cell and its timeout, the name and mode editors,
// clearing partitions, the key reader's and the SMS-K page's hooks, opening
// and saving untouched, and validation bringing the key rules' cells into view.
#define QTEST_QPA_MOUSE_HANDLING
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include <functional>

#include "pages/stored_forms.h"
#include "format/reader.h"
#include "format/writer.h"
#include "model/catalogues.h"
#include "model/cp1251.h"
#include "model/device.h"
#include "pages/page_window.h"
#include "ui/mainwindow.h"
#include "ui/pages/page_keys.h"
#include "ui/pages/pages.h"
#include "validation/validation.h"
#include "widgets/glyphs.h"
#include "widgets/grid/grid_editors.h"
#include "widgets/grid/string_grid.h"
#include "widgets/hints.h"
#include "widgets/look.h"

#include "app/typing.h"

using namespace zavro;
using namespace zavro::ui;
using zavro::ui::grid::TStringGrid;
using pages_test::Setup;

namespace {

// A main window showing the Keys page. The Setup is handed to Load, and g is looked up by object
// name after the page is shown.
struct Window : pages_test::PageWindow {
    TStringGrid* g = nullptr;

    explicit Window(const Setup& setup = {}) {
        Load(setup);
        Show(PageId::Keys);
        g = W<TStringGrid>(QStringLiteral("SG_Keys"));
    }
    // Opens a cell's editor the way a user does: focus the grid, select the cell, press Return.
    // Row numbers equal key numbers, because row 0 is the header.
    grid::GridEditor* Open(int row, int column) const {
        g->setFocus();
        g->setCurrentCell(row, column);
        QTest::keyClick(g, Qt::Key_Return);
        return grid::SG_Open_Editor(g);
    }
    // Column 3 holds the codes; the cast yields null if that column's editor is not a TGridEdit.
    grid::TGridEdit* OpenCode(int key) const { return dynamic_cast<grid::TGridEdit*>(Open(key, 3)); }
    KeysPage* Page() const { return FindKeysPage(*f); }
    // Pure red pixels drawn in a cell (the trailing zeros), and dark ones (other text).
    std::pair<int, int> Ink(int row, int column) const {
        const QImage shot = g->viewport()->grab().toImage();
        const QRect cell = g->visualRect(g->model()->index(row, column));
        int red = 0, dark = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                if (c.red() > 200 && c.green() < 60 && c.blue() < 60) ++red;
                else if (c.lightness() < 90) ++dark;
            }
        return {red, dark};
    }
};

} // namespace

// Drives the full main window with real key presses and mouse clicks, checking the device through
// Work(), the grid's cell texts and the pixels drawn.
class TestKeysPage : public QObject {
    Q_OBJECT

private slots:
    void typingAFourDigitCode() {
        Window x;
        grid::TGridEdit* code = x.OpenCode(5);
        QVERIFY(code != nullptr && code->isVisible());
        QCOMPARE(code->text(), QString());
        QCOMPARE(code->font().family(), QStringLiteral("Courier New"));
        // 'g' is not a hex digit and is refused, 'a' is upper-cased and '*' is accepted, giving
        // "12A*". Backspace then removes the star.
        TypeText(code, QStringLiteral("12ag*"));
        QCOMPARE(code->text(), QStringLiteral("12A*"));
        QTest::keyClick(code, Qt::Key_Backspace);
        TypeText(code, QStringLiteral("b"));
        QCOMPARE(code->text(), QStringLiteral("12AB"));
        QTest::keyClick(code, Qt::Key_Return);
        QVERIFY(!code->isVisible());
        // Committing pads the code to twelve characters, and the grid cell shows the full stored
        // form, not the typed part.
        QCOMPARE(x.Work().Get_KeyCode(5), std::string("12AB00000000"));
        QCOMPARE(x.g->Cell(5, 3), QStringLiteral("12AB00000000"));
        // Hidden codes: shown with its red zeros while it is the selected
        // cell of the focused grid, as stars otherwise.
        QVERIFY(x.g->hasFocus());
        // While the cell is selected in the focused grid, "12AB" is drawn dark and the eight zeros
        // red. Moving down takes the selection away, so only dark stars remain.
        auto [red, dark] = x.Ink(5, 3);
        QVERIFY(red > 0 && dark > 0);
        QTest::keyClick(x.g, Qt::Key_Down);
        std::tie(red, dark) = x.Ink(5, 3);
        QCOMPARE(red, 0);
        QVERIFY(dark > 0);
        // Reopened, the editor shows the significant part; Escape keeps the code.
        code = x.OpenCode(5);
        QCOMPARE(code->text(), QStringLiteral("12AB"));
        TypeText(code, QStringLiteral("99"));
        QTest::keyClick(code, Qt::Key_Escape);
        QCOMPARE(x.Work().Get_KeyCode(5), std::string("12AB00000000"));
        // Twelve characters at most; an emptied code is stored empty.
        code = x.OpenCode(6);
        // Sixteen characters are typed, but the editor stops at twelve.
        TypeText(code, QStringLiteral("0123456789ABCDEF"));
        QCOMPARE(code->text(), QStringLiteral("0123456789AB"));
        QTest::keyClick(code, Qt::Key_Return);
        QCOMPARE(x.Work().Get_KeyCode(6), std::string("0123456789AB"));
        code = x.OpenCode(6);
        // Delete alone empties the reopened text, and an empty commit stores an empty code rather
        // than twelve zeros.
        QTest::keyClick(code, Qt::Key_Delete);
        QTest::keyClick(code, Qt::Key_Return);
        QCOMPARE(x.Work().Get_KeyCode(6), std::string());
    }

    void hideCodesBox() {
        // The comment below counts ten red zeros, so "5A" is drawn with ten zeros after it. With
        // hiding on and the cell not selected in a focused grid, no red is drawn.
        Window x([](T_Command_DEVICE& d) { d.Set_KeyCode(2, "5A"); });
        auto* box = x.W<QCheckBox>("CB_HideKeyCodes");
        QVERIFY(box->isChecked());
        QVERIFY(x.f->HideKeyCodes);
        QCOMPARE(x.Ink(2, 3).first, 0);
        // The click lands six pixels from the left edge, on the check indicator. It also makes the
        // box the page's remembered control.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        QVERIFY(!x.f->HideKeyCodes);
        QVERIFY(x.Ink(2, 3).first > 0); // the ten red zeros
        QCOMPARE(x.f->LastControl(PageId::Keys), box);
        // Redraw shows the window's flag.
        x.f->HideKeyCodes = true;
        x.f->Redraw_All();
        QVERIFY(box->isChecked());
    }

    void duplicateCodeMessage() {
        Window x([](T_Command_DEVICE& d) { d.Set_KeyCode(3, "12AB"); });
        QLabel* message = x.f->ST_MessText;
        grid::TGridEdit* code = x.OpenCode(5);
        // "12ab" normalises to key 3's stored "12AB00000000", so key 5 is refused. Its code and
        // cell stay empty, and the message names key 3.
        TypeText(code, QStringLiteral("12ab"));
        QTest::keyClick(code, Qt::Key_Return);
        QCOMPARE(x.Work().Get_KeyCode(5), std::string());
        QCOMPARE(x.g->Cell(5, 3), QString());
        QVERIFY(message->isVisible());
        QCOMPARE(message->text(), QStringLiteral("Повтор (ключ №3)"));
        // Exactly over the code cell of key 5.
        QRect cell = x.g->visualRect(x.g->model()->index(5, 3));
        // The label's geometry is the cell rectangle mapped from the viewport into the label's
        // parent, moved one pixel right and down, with the cell's own size.
        cell.moveTopLeft(x.g->viewport()->mapTo(message->parentWidget(), cell.topLeft()) + QPoint(1, 1));
        QCOMPARE(message->geometry(), cell);
        // Gone after two seconds.
        QVERIFY(x.f->T_HideToolTip->isActive());
        // The timer hides the message after 2000 ms, and QTRY allows 3000 ms for it.
        QCOMPARE(x.f->T_HideToolTip->interval(), 2000);
        QTRY_VERIFY_WITH_TIMEOUT(!message->isVisible(), 3000);
        // Or as soon as an editor opens.
        code = x.OpenCode(5);
        TypeText(code, QStringLiteral("12AB"));
        QTest::keyClick(code, Qt::Key_Return);
        QVERIFY(message->isVisible());
        // Opening any editor, here the name in column 1, hides the message. The Escape after it
        // closes that name editor through the focus widget.
        x.Open(5, 1);
        QVERIFY(!message->isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        // Key 3 may take its own code again.
        code = x.OpenCode(3);
        // End moves past the reopened text, so "0" is appended, giving "12AB0". That pads to key
        // 3's own code, which is not a duplicate of itself.
        QTest::keyClick(code, Qt::Key_End);
        TypeText(code, QStringLiteral("0"));
        QTest::keyClick(code, Qt::Key_Return);
        QVERIFY(!message->isVisible());
        QCOMPARE(x.Work().Get_KeyCode(3), std::string("12AB00000000"));
    }

    void nameAndMode() {
        // The name has ten characters, which is exactly the limit in mode 0.
        Window x([](T_Command_DEVICE& d) { d.Set_KeyName(9, Utf8ToCp1251("Абвгдежзик")); });
        QCOMPARE(x.g->Cell(9, 1), QStringLiteral("Абвгдежзик"));
        auto* name = dynamic_cast<grid::TGridEdit*>(x.Open(9, 1));
        QCOMPARE(name->LengthLimit(), 10);
        QTest::keyClick(name, Qt::Key_Escape);
        auto* mode = dynamic_cast<grid::TFormLB*>(x.Open(9, 2));
        QCOMPARE(mode->ItemCount(), 3);
        QCOMPARE(mode->SelectedIndex(), 0);
        // The mode list has three entries. Down then Return picks mode 1, which cuts the name to
        // nine characters, changes the mode text and paints the row's first cell pink.
        QTest::keyClick(mode->List(), Qt::Key_Down);
        QTest::keyClick(mode->List(), Qt::Key_Return);
        QCOMPARE(x.Work().Get_KeyType(9), 1);
        QCOMPARE(x.Work().Get_KeyName(9), Utf8ToCp1251("Абвгдежзи"));
        QCOMPARE(x.g->Cell(9, 1), QStringLiteral("Абвгдежзи"));
        QCOMPARE(grid::ShownPart(x.g->Cell(9, 2)), QStringLiteral("Принуждение"));
        QCOMPARE(x.g->CellBackground(9, 0), QColor(0xFF, 0xAA, 0xAA));
        // Under mode 1 the name takes nine characters.
        name = dynamic_cast<grid::TGridEdit*>(x.Open(9, 1));
        QCOMPARE(name->LengthLimit(), 9);
        // Ctrl+A selects everything so the typing replaces it. The blank is refused and the
        // nine-character limit cuts the rest, leaving "ПетровИва", stored behind the mode 1 prefix
        // '!'.
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        TypeText(name, QStringLiteral("Петров Иван"));
        QCOMPARE(name->text(), QStringLiteral("ПетровИва"));
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(x.Work().Commands(K_Key)[8].Text1, "!" + Utf8ToCp1251("ПетровИва"));
    }

    void partitionsCheckList() {
        Window x;
        // Key 4 starts with partition 1, the default, ticked at list row 0. Space turns partition
        // 1 off and partition 7 (row 6) on.
        auto* checks = dynamic_cast<grid::TGridCheckList*>(x.Open(4, 4));
        QVERIFY(checks != nullptr);
        QCOMPARE(checks->item(0)->checkState(), Qt::Checked);
        checks->setCurrentRow(0);
        QTest::keyClick(checks, Qt::Key_Space);
        checks->setCurrentRow(6);
        QTest::keyClick(checks, Qt::Key_Space);
        // Unlike the clearing list below, this list keeps its ticks when closed with Escape.
        QTest::keyClick(checks, Qt::Key_Escape);
        QVERIFY(x.Work().Get_KeyParts(4) == PartSet{7});
        QCOMPARE(x.g->Cell(4, 4), QStringLiteral("7"));
    }

    void clearingPopup() {
        Window x([](T_Command_DEVICE& d) {
            d.Set_KeyParts(1, PartSet{1, 2, 3});
            d.Set_KeyParts(250, PartSet{2, 4});
        });
        auto* button = x.W<BitBtn>("B_KeyPartClear");
        auto* now = x.W<BitBtn>("B_KeyPartClearNow");
        auto* list = x.W<QListWidget>("CLB_KEY_PartClear");
        QVERIFY(button->isVisible());
        QVERIFY(!now->isVisible());
        QVERIFY(!list->isVisible());
        // The popup lists sixteen partitions, has the button's width, sits directly above it and
        // uses the focus yellow.
        QCOMPARE(list->count(), 16);
        QCOMPARE(list->item(15)->text(), QStringLiteral("Раздел 16"));
        QCOMPARE(list->width(), button->width());
        QCOMPARE(list->geometry().bottom() + 1, button->geometry().top());
        QCOMPARE(ControlColor(list), FocusYellow());
        // Each opening hides the button, shows "now", focuses the list and starts with every box
        // unticked. The given partitions are then ticked with Space, row p - 1 holding partition
        // p.
        const auto openAndTick = [&](std::initializer_list<int> parts) {
            QTest::mouseClick(button, Qt::LeftButton);
            QVERIFY(list->isVisible());
            QCOMPARE(QApplication::focusWidget(), list);
            QVERIFY(now->isVisible());
            QVERIFY(!button->isVisible());
            for (int j = 0; j < 16; ++j) QCOMPARE(list->item(j)->checkState(), Qt::Unchecked);
            for (int p : parts) {
                list->setCurrentRow(p - 1);
                QTest::keyClick(list, Qt::Key_Space);
            }
        };
        const auto closed = [&] {
            QVERIFY(!list->isVisible());
            QVERIFY(!now->isVisible());
            QVERIFY(button->isVisible());
            QCOMPARE(QApplication::focusWidget(), button);
        };
        // Escape cancels.
        openAndTick({2});
        QTest::keyClick(list, Qt::Key_Escape);
        closed();
        QVERIFY(x.Work().Get_KeyParts(1) == (PartSet{1, 2, 3}));
        // Losing the focus cancels.
        openAndTick({2});
        // Losing the focus closes the list asynchronously, so the check has to wait for it with
        // QTRY.
        x.g->setFocus();
        QTRY_VERIFY(!list->isVisible());
        closed();
        QVERIFY(x.Work().Get_KeyParts(1) == (PartSet{1, 2, 3}));
        // Enter applies.
        openAndTick({2, 3});
        // Clearing 2 and 3 turns key 1's {1,2,3} into {1} and key 250's {2,4} into {4}. Key 100
        // keeps its default {1}.
        QTest::keyClick(list, Qt::Key_Return);
        closed();
        QVERIFY(x.Work().Get_KeyParts(1) == PartSet{1});
        QVERIFY(x.Work().Get_KeyParts(250) == PartSet{4});
        QVERIFY(x.Work().Get_KeyParts(100) == PartSet{1});
        QCOMPARE(x.g->Cell(1, 4), QStringLiteral("1"));
        QCOMPARE(x.g->Cell(250, 4), QStringLiteral("4"));
        // A press on "Очистить разделы" applies; the queued Escape changes nothing.
        openAndTick({1});
        // Ticking partition 1 and pressing the button empties key 1 and every default key, key 100
        // included. The wait lets queued events run before the checks.
        QTest::mousePress(now, Qt::LeftButton);
        QTest::mouseRelease(now, Qt::LeftButton);
        QTest::qWait(20);
        closed();
        QVERIFY(x.Work().Get_KeyParts(1) == PartSet{});
        QCOMPARE(x.g->Cell(100, 4), QString());
    }

    // Leaving the page closes the clearing list without clearing, as any
    // other way out but Enter and the button does.
    void clearingPopupClosesWhenThePageIsLeft() {
        // Key 1 starts with partitions 1-3. Partition 2 (row 1) is ticked, then the page is left
        // for SMS and shown again; the waits let the close happen before the checks.
        Window x([](T_Command_DEVICE& d) { d.Set_KeyParts(1, PartSet{1, 2, 3}); });
        auto* button = x.W<BitBtn>("B_KeyPartClear");
        auto* now = x.W<BitBtn>("B_KeyPartClearNow");
        auto* list = x.W<QListWidget>("CLB_KEY_PartClear");
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(list->isVisible());
        list->setCurrentRow(1);
        QTest::keyClick(list, Qt::Key_Space);
        x.Show(PageId::SMS);
        QTest::qWait(20);
        x.Show(PageId::Keys);
        QTest::qWait(20);
        QVERIFY(!list->isVisible());
        QVERIFY(!now->isVisible());
        QVERIFY(button->isVisible());
        QVERIFY(x.Work().Get_KeyParts(1) == (PartSet{1, 2, 3}));
        QCOMPARE(x.g->Cell(1, 4), QStringLiteral("1-3"));
    }

    void keyReaderAndSmskHooks() {
        Window x;
        QLineEdit* target = nullptr;
        int stops = 0;
        std::vector<int> renamed;
        x.f->LB_1Wire->addItem(QStringLiteral("old"));
        // The reader is a pair of functions. The first receives the code editor when it opens; the
        // second is called when the editor closes, whether by Return or by Escape.
        x.Page()->SetKeyReader({[&](QLineEdit* t) {
                                    target = t;
                                    // The reader types a code it read.
                                    t->insert(QStringLiteral("0a1b2c3d4e5f"));
                                },
                                [&] { ++stops; }});
        x.Page()->SetSmskKeyNameRedraw([&](int k) { renamed.push_back(k); });
        grid::TGridEdit* code = x.OpenCode(12);
        QCOMPARE(target, static_cast<QLineEdit*>(code));
        // Opening a code editor starts the reader and empties LB_1Wire, so the "old" entry is
        // gone.
        QCOMPARE(x.f->LB_1Wire->count(), 0);
        QCOMPARE(stops, 0);
        // The reader's lower-case insert comes out upper-cased, as typed text does.
        QCOMPARE(code->text(), QStringLiteral("0A1B2C3D4E5F"));
        QTest::keyClick(code, Qt::Key_Return);
        QCOMPARE(stops, 1);
        QCOMPARE(x.Work().Get_KeyCode(12), std::string("0A1B2C3D4E5F"));
        // Escape stops reading too.
        x.Page()->SetKeyReader({[](QLineEdit*) {}, [&] { ++stops; }});
        code = x.OpenCode(13);
        QTest::keyClick(code, Qt::Key_Escape);
        QCOMPARE(stops, 2);
        // Without a reader the editor works alone.
        x.Page()->SetKeyReader({});
        code = x.OpenCode(13);
        TypeText(code, QStringLiteral("7"));
        QTest::keyClick(code, Qt::Key_Return);
        QCOMPARE(x.Work().Get_KeyCode(13), std::string("700000000000"));
        // A committed name is announced to the SMS-K page.
        auto* name = dynamic_cast<grid::TGridEdit*>(x.Open(40, 1));
        TypeText(name, QStringLiteral("Охрана"));
        QTest::keyClick(name, Qt::Key_Return);
        // Only a committed name calls the SMS-K hook, and it passes the key number, 40.
        QCOMPARE(renamed, std::vector<int>{40});
    }

    void hintsLayoutAndFocus() {
        Window x;
        // Every control on the page has its own help context, and each of the four column editors
        // gets its own too. The check box has none (0).
        QCOMPARE(HelpContext(x.g), 710);
        QCOMPARE(HelpContext(x.W("B_KeyPartClear")), 717);
        QCOMPARE(HelpContext(x.W("B_KeyPartClearNow")), 717);
        QCOMPARE(HelpContext(x.W("CLB_KEY_PartClear")), 717);
        QCOMPARE(HelpContext(x.W("CB_HideKeyCodes")), 0);
        const int keys[] = {711, 712, 713, 716};
        for (int column = 1; column <= 4; ++column)
            QCOMPARE(HelpContext(grid::SG_Column_Editor(x.g, column)->Widget()), keys[column - 1]);
        // There are 251 rows, a header row plus keys 1 to 250, and five columns, the first holding
        // the key number.
        QCOMPARE(x.g->rowCount(), 251);
        QCOMPARE(x.g->columnCount(), 5);
        QCOMPARE(x.g->Cell(0, 3), QStringLiteral("Код управления"));
        QCOMPARE(x.g->Cell(250, 0), QStringLiteral("250"));
        QCOMPARE(x.W<BitBtn>("B_KeyPartClear")->Tag(), -13);
        QCOMPARE(x.W<BitBtn>("B_KeyPartClearNow")->Tag(), -14);
        // Under the code and partitions columns, inside the page.
        QWidget* tab = x.f->Tab(PageId::Keys);
        // Maps a column's left edge from the viewport into the page's coordinates, so it can be
        // compared with the x of the controls placed under the grid.
        const auto left = [&](int column) {
            return x.g->viewport()->mapTo(tab, QPoint(x.g->columnViewportPosition(column), 0)).x();
        };
        QVERIFY(x.W("CB_HideKeyCodes")->x() >= left(3) && x.W("CB_HideKeyCodes")->x() < left(4));
        QCOMPARE(x.W("B_KeyPartClear")->x(), left(4));
        QVERIFY(x.W("B_KeyPartClear")->y() > x.g->geometry().bottom());
        // ControlsOutside must list no control lying outside the page.
        QCOMPARE(x.ControlsOutside(PageId::Keys), QStringList());
        // The grid has no enter handler: entering it leaves the page's
        // remembered control alone.
        auto* box = x.W<QCheckBox>("CB_HideKeyCodes");
        // Focusing the box makes it the remembered control, and moving into the grid must not
        // replace it.
        box->setFocus();
        x.g->setFocus();
        QTRY_VERIFY(x.g->hasFocus());
        QCOMPARE(x.f->LastControl(PageId::Keys), box);
        QCOMPARE(x.g->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    }

    // Builds awkward contents: long names with a blank or a minus, a short lower-case code, an
    // overlong code, a star inside a code, a duplicate pair and a key with no partition. It then
    // round-trips them through the writer and reader to get what opening a file gives.
    void openedAndSavedUntouched() {
        Window x;
        T_Command_DEVICE& d = x.Work();
        d.SetDefaults();
        d.Set_FileKey("key");
        pages_test::PutPagesStoredForms(d); // as the pages store them
        d.Commands(K_Key)[0].Text1 = Utf8ToCp1251("Иван Петров-Сидоров"); // long, blank, minus
        d.Commands(K_Key)[1].Text1 = "!" + Utf8ToCp1251("Ночной сторож");
        d.Commands(K_Key)[1].Text2 = "ab12";           // short, lower case
        d.Commands(K_Key)[2].Text2 = "12AB0000000000"; // longer than twelve
        d.Commands(K_Key)[3].Text2 = "1*2";
        d.Set_KeyCode(4, "12AB");
        d.Set_KeyCode(5, "12AB");                      // a duplicate pair as read
        d.Set_KeyParts(6, PartSet{});
        T_Command_DEVICE opened;
        opened.SetDefaults();
        ReadConfiguration(ConfigurationText(d), opened);
        const std::string text = ConfigurationText(opened);
        // d refers to the window's work device, so assigning it puts the opened contents under the
        // page.
        d = opened;
        x.f->Redraw_All();
        // Redraw_All followed by UnLoad_All must write back exactly the text that was opened.
        x.f->UnLoad_All();
        QCOMPARE(ConfigurationText(d), text);
        // Opening and leaving the editors without typing changes nothing either.
        for (int key = 1; key <= 6; ++key) {
            for (int column = 1; column <= 4; ++column) {
                grid::GridEditor* e = x.Open(key, column);
                QVERIFY(e != nullptr);
                // Column 2, the mode list, is closed with Escape and the other editors commit with
                // Return. Even keys 4 and 5, which share a code, must raise no duplicate message
                // when committed unchanged.
                QTest::keyClick(QApplication::focusWidget(), column == 2 ? Qt::Key_Escape : Qt::Key_Return);
            }
        }
        QVERIFY(!x.f->ST_MessText->isVisible());
        x.f->UnLoad_All();
        QCOMPARE(ConfigurationText(d), text);
    }

    void validationFocusesTheCell_data() {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        // Keys 7 and 120 share a code, so validation should select the code column of key 7.
        QTest::newRow("duplicate code") << Setup([](T_Command_DEVICE& d) {
            d.Set_KeyCode(7, "0102");
            d.Set_KeyCode(120, "0102");
        }) << 7 << 3;
        // A code with an empty partition set should lead to key 200's partitions column.
        QTest::newRow("code without partition") << Setup([](T_Command_DEVICE& d) {
            d.Set_KeyCode(200, "0103");
            d.Set_KeyParts(200, PartSet{});
        }) << 200 << 4;
    }
    void validationFocusesTheCell() {
        QFETCH(Setup, setup);
        QFETCH(int, row);
        QFETCH(int, column);
        Window x(setup);
        // Starting on the Common page with nothing focused means any move to the Keys page comes
        // from the validator.
        x.f->GotoItem(x.f->Tab(PageId::Common), nullptr);
        // With Answer::Fix, a failed check must switch to the Keys tab, focus the grid, select the
        // faulty cell and scroll it into the viewport. Row 200 lies well below the first screen.
        QVERIFY(!x.Validate(validation::Answer::Fix).passed);
        QCOMPARE(x.f->PagesParam->currentWidget()->objectName(), QStringLiteral("Tab_Keys"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(x.g));
        QCOMPARE(x.g->currentRow(), row);
        QCOMPARE(x.g->currentColumn(), column);
        QVERIFY(x.g->viewport()->rect().contains(x.g->visualRect(x.g->currentIndex())));
    }
};

// QTEST_MAIN creates a full QApplication, which the widgets need.
QTEST_MAIN(TestKeysPage)
#include "test_keys_page.moc"
