// The pages IP/UDP, SMS, SMS-К and GSM-дозвон in the main window, driven
// through real key presses and clicks: the identifier and key edits, the
// key buttons and the hiding of the key, and validation bringing each
// failing rule's control or cell into view.
#define QTEST_QPA_MOUSE_HANDLING
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <functional>

#include "format/writer.h"
#include "model/cp1251.h"
#include "model/device.h"
#include "pages/page_window.h"
#include "pages/stored_forms.h"
#include "ui/mainwindow.h"
#include "ui/pages/page_phones.h"
#include "ui/pages/page_zv4.h"
#include "widgets/grid/grid_editors.h"
#include "widgets/grid/string_grid.h"
#include "widgets/hints.h"
#include "ui/pages/pages.h"
#include "validation/validation.h"
#include "widgets/row_layout.h"

using namespace zavro;
using namespace zavro::ui;
using pages_test::Validated;
using pages_test::Setup;

namespace {

// Adds to the shared page window the helpers these tests need for grids and for the IP/UDP page,
// so each test can drive a grid cell the way a user would.
struct Window : pages_test::PageWindow {
    // Selects a grid cell with a click and opens its editor with Enter.
    void OpenCell(QTableWidget* grid, int row, int column) const {
        // The click goes to the centre of the cell's visual rectangle in the viewport. The two
        // checks below confirm it selected the intended cell before Enter is pressed, so a wrong
        // click fails here rather than later as an unexpected editor.
        const QRect cell = grid->visualItemRect(grid->item(row, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(grid->currentRow(), row);
        QCOMPARE(grid->currentColumn(), column);
        QTest::keyClick(grid, Qt::Key_Return);
    }
    // Returns the cell's whole display text. Type columns hold more after a '|', so callers
    // compare only section 0 when they want the shown name.
    QString Cell(const char* grid, int row, int column) const {
        return W<QTableWidget>(grid)->item(row, column)->text();
    }
    // The cast gives access to members that the generic page pointer lacks, such as HideCryptKey
    // and SetDigitSource.
    ZV4Page* Zv4() const { return dynamic_cast<ZV4Page*>(f->Page(PageId::ZV4)); }
};

// The configuration text as lines, for comparisons that name the line.
QStringList TextLines(const T_Command_DEVICE& d) {
    // Cp1251ToUtf8 turns the CP1251 text into UTF-8 so Cyrillic names compare as text. The split
    // is on CR LF because that is the line ending the text is compared by here.
    return QString::fromStdString(Cp1251ToUtf8(ConfigurationText(d))).split(QStringLiteral("\r\n"));
}


} // namespace

// Each slot builds its own Window, so no state carries from one test to the next.
class TestPagesPhonesIp : public QObject {
    Q_OBJECT

private slots:
    // ---- IP/UDP ----

    void identifierShownAndTyped() {
        Window x;
        // A loaded "12ab" is padded on the left to 12 digits, upper-cased and grouped in fours:
        // "0000-0000-12AB". A typed "1x2" loses its letter to the filter and is padded on the
        // right once focus leaves: "1200-0000-0000".
        x.Load([](T_Command_DEVICE& d) { d.Set_Ident("12ab"); });
        x.Show(PageId::ZV4);
        auto* e = x.W<QLineEdit>("E_ZV4_Ident");
        QCOMPARE(e->displayText(), QStringLiteral("0000-0000-12AB"));
        // After unloading, the stored identifier holds the same 12 digits without the dashes.
        x.f->UnLoad_All();
        QCOMPARE(x.Work().Get_Ident(), std::string("0000000012AB"));
        x.Retype(e, QStringLiteral("1x2"));
        // Moving focus to another edit is what completes the typed identifier.
        x.ClickIn(x.W<QLineEdit>("E_ZV4_Duty1"));
        QCOMPARE(e->displayText(), QStringLiteral("1200-0000-0000"));
        x.f->UnLoad_All();
        QCOMPARE(x.Work().Get_Ident(), std::string("120000000000"));
    }

    void keyReadableOnlyWhileFocused() {
        Window x;
        // The key stays masked until its edit takes focus. Then "0123456789abcdef" shows
        // upper-cased in dashed pairs.
        x.Load([](T_Command_DEVICE& d) { d.Set_CryptKey(2, "0123456789abcdef"); });
        x.Show(PageId::ZV4);
        auto* key = x.W<QLineEdit>("E_ZV4_Key2");
        QCOMPARE(key->echoMode(), QLineEdit::Password);
        x.ClickIn(key);
        QCOMPARE(key->echoMode(), QLineEdit::Normal);
        QCOMPARE(key->displayText(), QStringLiteral("01-23-45-67-89-AB-CD-EF"));
        // Home and then "fe" replace the first two digits rather than insert them, since the
        // stored key is still 16 digits: "FE23456789ABCDEF".
        QTest::keyClick(key, Qt::Key_Home);
        QTest::keyClicks(key, "fe");
        x.ClickIn(x.W<QLineEdit>("E_ZV4_Duty1"));
        QCOMPARE(key->echoMode(), QLineEdit::Password);
        x.f->UnLoad_All();
        QCOMPARE(x.Work().Get_CryptKey(2), std::string("FE23456789ABCDEF"));
        // Unticking the box shows the key; ticking hides it again.
        auto* box = x.W<QCheckBox>("CB_ZV4_KeyHide");
        // On a new window the hide box starts ticked. Unticking it keeps the key readable even
        // after focus leaves, as the following checks show.
        QVERIFY(box->isChecked());
        x.ClickIn(box);
        QVERIFY(!x.Zv4()->HideCryptKey);
        QCOMPARE(key->echoMode(), QLineEdit::Normal);
        x.ClickIn(key);
        x.ClickIn(x.W<QLineEdit>("E_ZV4_Duty1"));
        QCOMPARE(key->echoMode(), QLineEdit::Normal);
        // The state survives opening another configuration.
        x.Load({});
        QVERIFY(!box->isChecked());
        x.ClickIn(box);
        QCOMPARE(key->echoMode(), QLineEdit::Password);
    }

    void keyButtons() {
        Window x;
        x.Load({});
        x.Show(PageId::ZV4);
        int next = 0;
        // The source yields (n*7)%16 for n = 0,1,2,…, that is
        // 0,7,14,5,12,3,10,1,8,15,6,13,4,11,2,9. Those digits give the expected key
        // "07E5C3A18F6D4B29".
        x.Zv4()->SetDigitSource([&next] { return (next++ * 7) % 16; });
        // Each button's key is stored as a change of its own, once its click is handled.
        QTest::mouseClick(x.W<QPushButton>("B_ZV4_KeyGenerate"), Qt::LeftButton);
        // QTRY_COMPARE retries until the event loop has handled the click and stored the change.
        QTRY_COMPARE(x.Work().Get_CryptKey(1), std::string("07E5C3A18F6D4B29"));
        QTest::mouseClick(x.W<QPushButton>("B_ZV4_KeyClear"), Qt::LeftButton);
        // Clear sets all four keys to the same 16 digits, so each key is checked in turn.
        for (int i = 1; i <= 4; ++i) QTRY_COMPARE(x.Work().Get_CryptKey(i), std::string("5C5C5C5C5C5C5C5C"));
    }

    void numbersAndSpinners() {
        Window x;
        // The loaded answer time of 61 shows as plain text in its edit.
        x.Load([](T_Command_DEVICE& d) { d.Set_WaitAnswer(61); });
        x.Show(PageId::ZV4);
        auto* answer = x.W<QLineEdit>("E_ZV4_Answer");
        QCOMPARE(answer->text(), QStringLiteral("61"));
        auto* ud = x.W<TUpDown>("UD_ZV4_Duty2");
        // The spinner limits are checked directly: 10 to 900 for the second duty period, and at
        // most 100 for no-answer.
        QCOMPARE(ud->Min(), 10);
        QCOMPARE(ud->Max(), 900);
        QCOMPARE(x.W<TUpDown>("UD_ZV4_NoAnswer")->Max(), 100);
        auto* duty2 = x.W<QLineEdit>("E_ZV4_Duty2");
        x.ClickIn(duty2);
        duty2->selectAll();
        // "4a5" typed over the selection loses the letter and leaves "45". Unloading stores 45 and
        // leaves the untouched answer time at 61.
        QTest::keyClicks(duty2, "4a5");
        QCOMPARE(duty2->text(), QStringLiteral("45"));
        x.f->UnLoad_All();
        QCOMPARE(x.Work().Get_Duty2(), 45);
        QCOMPARE(x.Work().Get_WaitAnswer(), 61);
    }

    // Every control lies inside its page; rows, grids and editors carry their hints.
    void hintsAndLayout() {
        Window x;
        for (PageId p : {PageId::SMS, PageId::SMSK, PageId::GSM, PageId::ZV4}) {
            // An empty list means that no control of these four pages lies outside its page.
            QCOMPARE(x.ControlsOutside(p), QStringList());
        }
        // Each object name is paired with its help context number. Labels and hint-bearing grid
        // editors share their control's number, such as L_ZV4_Key_1 and E_ZV4_Key4 with 1112.
        const std::pair<const char*, int> hints[] = {
            {"E_SMS_Name", 801}, {"L_SMS_Name_1", 801}, {"RB_SMS_ModeRezerv", 822}, {"G_SMS_ModeSMS", 830},
            {"SG_SMS", 810}, {"SG_SMS_ME_Phone", 811}, {"SG_SMS_CB_Type", 812}, {"SG_SMSK", 910},
            {"SG_SMSK_ME_Phone", 911}, {"SG_SMSK_CLB_Keys", 912}, {"CB_GSM_DataMode", 1011},
            {"CB_GSM_Protocol", 1012}, {"SG_GSM_CB_Type", 1022}, {"E_ZV4_Ident", 1111}, {"L_ZV4_Key_1", 1112},
            {"E_ZV4_Key4", 1112}, {"B_ZV4_KeyClear", 1114}, {"L_ZV4_Sec2", 1122}, {"UD_ZV4_NoAnswer", 1124}};
        // QVERIFY2 prints the object name, so a failure says which control has the wrong context.
        for (const auto& [name, key] : hints) QVERIFY2(HelpContext(x.W(name)) == key, name);
        // The second duty period stands on the line of the first.
        QCOMPARE(x.W("E_ZV4_Duty2")->y(), x.W("E_ZV4_Duty1")->y());
        QVERIFY(x.W("L_ZV4_Duty2_1")->x() > x.W("L_ZV4_Sec1")->x());
        // The trailing spaces are part of the compared text, so padding in this label must be
        // kept.
        QCOMPARE(x.W<QLabel>("L_ZV4_Duty1_1")->text(),
                 QStringLiteral("Период сообщений \"дежурный режим\":     тип 1 "));
    }


    // ---- SMS ----

    void smsTypeChosenFromList() {
        Window x;
        // Type 1 in row 3 shows as "ТРЕВОЖНЫЕ", and the phone cell beside it is pink.
        x.Load([](T_Command_DEVICE& d) { d.Set_SmsType(3, 1); });
        x.Show(PageId::SMS);
        auto* grid = x.W<QTableWidget>("SG_SMS");
        QCOMPARE(x.Cell("SG_SMS", 3, 2).section('|', 0, 0), QStringLiteral("ТРЕВОЖНЫЕ"));
        QCOMPARE(static_cast<grid::TStringGrid*>(grid)->CellBackground(3, 1), grid::ToColor(grid::kPink));
        x.OpenCell(grid, 3, 2);
        auto* list = x.W<grid::TFormLB>("SG_SMS_CB_Type");
        QVERIFY(list->isVisible());
        // The list opens on item 1. Three Down presses reach item 4, and Return stores type 8, so
        // list position and stored type are not the same number.
        QCOMPARE(list->SelectedIndex(), 1);
        QTest::keyClick(list->List(), Qt::Key_Down);
        QTest::keyClick(list->List(), Qt::Key_Down);
        QTest::keyClick(list->List(), Qt::Key_Down);
        QTest::keyClick(list->List(), Qt::Key_Return);
        QCOMPARE(x.Work().Get_SmsType(3), 8); // "НИЗКИЙ БАЛАНС", at once
        // After the change the phone cell turns light blue, and the type cell shows the selected
        // colour.
        QCOMPARE(static_cast<grid::TStringGrid*>(grid)->CellBackground(3, 1), grid::ToColor(grid::kLightBlue));
        QCOMPARE(static_cast<grid::TStringGrid*>(grid)->CellBackground(3, 2), grid::ToColor(grid::kSelectedCell));
        QCOMPARE(x.Cell("SG_SMS", 3, 2).section('|', 0, 0), QStringLiteral("НИЗКИЙ БАЛАНС"));
        QCOMPARE(x.f->LastControl(PageId::SMS), nullptr); // the grid is not remembered
    }

    void phoneTypedIntoCell() {
        Window x;
        x.Load({});
        x.Show(PageId::SMS);
        auto* grid = x.W<QTableWidget>("SG_SMS");
        x.OpenCell(grid, 2, 1);
        QWidget* edit = QApplication::focusWidget();
        QVERIFY(qobject_cast<QLineEdit*>(edit) != nullptr);
        // The filter drops spaces, brackets and dashes and keeps '+', digits, '#' and '*'. It
        // stops at 16 characters, so the tail "345" is lost: "+79001234567#*12".
        QTest::keyClicks(edit, "+7 (900) 123-45-67#*12345"); // the phone filter, at most 16
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(x.Work().Get_SmsPhone(2), std::string("+79001234567#*12"));
        QCOMPARE(x.Cell("SG_SMS", 2, 1), QStringLiteral("+79001234567#*12"));
        // A longer number read from a file is shown and kept as it is.
        x.Load([](T_Command_DEVICE& d) { d.Set_GsmPhone(5, "+7900123456789012345"); });
        x.Show(PageId::GSM);
        x.OpenCell(x.W<QTableWidget>("SG_GSM"), 5, 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(x.Work().Get_GsmPhone(5), std::string("+7900123456789012345"));
    }

    void smsSingleControls() {
        Window x;
        // The name is longer than typing allows and contains '$', yet it is shown and unloaded
        // unchanged.
        x.Load([](T_Command_DEVICE& d) {
            d.Set_DeviceName("Sklad N 1.2$"); // longer than may be typed, outside the filter
            d.Set_SmsModeDouble(true);
            d.Set_SmsCyrillic(false);
            d.Set_RuleSMS(1);
        });
        x.Show(PageId::SMS);
        QCOMPARE(x.W<QLineEdit>("E_SMS_Name")->text(), QStringLiteral("Sklad N 1.2$"));
        QVERIFY(x.W<QRadioButton>("RB_SMS_ModeDouble")->isChecked());
        // SmsCyrillic false selects the translit radio button. The rule combo index equals the
        // stored rule, 1.
        QVERIFY(x.W<QRadioButton>("RB_SMS_Translit")->isChecked());
        QCOMPARE(x.W<QComboBox>("CB_Mode_RuleSMS")->currentIndex(), 1);
        x.ClickIn(x.W<QRadioButton>("RB_SMS_ModeRezerv"));
        x.ClickIn(x.W<QRadioButton>("RB_SMS_Cyrillic"));
        x.f->UnLoad_All();
        QVERIFY(!x.Work().Get_SmsModeDouble());
        QVERIFY(x.Work().Get_SmsCyrillic());
        QCOMPARE(x.Work().Get_DeviceName(), std::string("Sklad N 1.2$"));
    }

    // ---- SMS-К ----

    void sevenKeysTickedFiveKept() {
        Window x;
        // The list has 250 keys, and item k-1 shows key k with its name in quotes when it has one,
        // as with key 3 at item 2.
        x.Load([](T_Command_DEVICE& d) { d.Set_KeyName(3, "Petrov"); });
        x.Show(PageId::SMSK);
        auto* grid = x.W<QTableWidget>("SG_SMSK");
        x.OpenCell(grid, 2, 2);
        auto* list = x.W<grid::TGridCheckList>("SG_SMSK_CLB_Keys");
        QVERIFY(list->isVisible());
        QCOMPARE(list->count(), 250);
        QCOMPARE(list->item(2)->text(), QStringLiteral("Ключ №003(\"Petrov\")"));
        QCOMPARE(list->currentRow(), 0);
        // Each Space ticks the current key and Down moves on, so keys 1 to 7 end up ticked. The
        // list reports them as the range "1-7".
        for (int k = 0; k < 7; ++k) {
            QTest::keyClick(list, Qt::Key_Space);
            QTest::keyClick(list, Qt::Key_Down);
        }
        QCOMPARE(list->Value(), QStringLiteral("1-7"));
        QTest::keyClick(list, Qt::Key_Return);
        QVERIFY(!list->isVisible());
        // Only five keys are kept: after Return, the cell and the stored set both hold 1 to 5.
        QCOMPARE(x.Cell("SG_SMSK", 2, 2), QStringLiteral("1,2,3,4,5"));
        QCOMPARE(KeySetToText(x.Work().Get_SmsKKeys(2)), std::string("1,2,3,4,5"));
        // Opening again ticks the five kept.
        x.OpenCell(grid, 2, 2);
        QCOMPARE(list->Value(), QStringLiteral("1-5"));
        QTest::keyClick(list, Qt::Key_Escape); // stores the ticks as they are
        QCOMPARE(KeySetToText(x.Work().Get_SmsKKeys(2)), std::string("1,2,3,4,5"));
    }

    // The key list opens at its first ticked key wherever it was left, and
    // a name its column cuts shows whole as a tooltip.
    void keyListOpensAtFirstTickedAndShowsWholeNames() {
        Window x;
        x.Load([](T_Command_DEVICE& d) {
            // The keys of row 4 are 120 and 200. The first ticked key, 120, is at list row 119.
            d.Set_KeyName(3, Utf8ToCp1251("Ивановский"));
            d.Set_SmsKKeys(4, KeySet{120, 200});
        });
        x.Show(PageId::SMSK);
        auto* grid = x.W<QTableWidget>("SG_SMSK");
        auto* list = x.W<grid::TGridCheckList>("SG_SMSK_CLB_Keys");
        // True only when the item's whole rectangle lies inside the viewport, not merely part of
        // it.
        const auto inView = [list](int row) {
            return list->viewport()->rect().contains(list->visualItemRect(list->item(row)));
        };
        x.OpenCell(grid, 4, 2);
        QVERIFY(list->isVisible());
        QCOMPARE(list->currentRow(), 119);
        QVERIFY(inView(119));
        // Left at its last key, it opens at the first ticked one again.
        list->setCurrentRow(249);
        list->scrollToItem(list->item(249));
        QVERIFY(!inView(119));
        QTest::keyClick(list, Qt::Key_Escape);
        x.OpenCell(grid, 4, 2);
        QCOMPARE(list->currentRow(), 119);
        QVERIFY(inView(119));
        QTest::keyClick(list, Qt::Key_Escape);

        x.OpenCell(grid, 1, 2);
        // Row 1 has no ticked keys, so its list opens at the top.
        QCOMPARE(list->currentRow(), 0);
        const QString whole = QStringLiteral("Ключ №003(\"Ивановский\")");
        QCOMPARE(list->item(2)->text(), whole);
        const QRect cell = list->visualItemRect(list->item(2));
        // This guard makes sure the name really is cut. Without it, the tooltip check below would
        // prove nothing.
        QVERIFY2(list->fontMetrics().horizontalAdvance(whole) > cell.width(), "the name is not cut");
        QCOMPARE(HintManager::Instance()->HintFor(list->viewport(), cell.center()), whole);
        // A whole name shows the list's own hint.
        const QRect first = list->visualItemRect(list->item(0));
        // An uncut item gives the list's own hint, context 912, instead of the item text.
        QCOMPARE(HintManager::Instance()->HintFor(list->viewport(), first.center()), HintText(912));
        QTest::keyClick(list, Qt::Key_Escape);
    }

    void keyRenameFollowed() {
        Window x;
        x.Load({});
        // The page is reached without being shown, so the list must already be filled after
        // loading.
        auto* page = dynamic_cast<SMSKPage*>(x.f->Page(PageId::SMSK));
        QVERIFY(page != nullptr);
        QCOMPARE(page->KeyList()->item(11)->text(), QStringLiteral("Ключ №012"));
        x.Work().Set_KeyName(12, "Ivanov");
        // The rename is followed only once SMSK_Redraw_KeyName is called for that key. The list
        // item 11 for key 12 then shows the new name.
        page->SMSK_Redraw_KeyName(12);
        QCOMPARE(page->KeyList()->item(11)->text(), QStringLiteral("Ключ №012(\"Ivanov\")"));
    }

    // ---- GSM-дозвон ----

    void dataModeSwitchesTypeTexts() {
        Window x;
        x.Load([](T_Command_DEVICE& d) {
            d.Set_GsmDataMode(0);
            d.Set_GsmType(1, 1);
            d.Set_GsmType(4, 6);
            // Protocol 7 is out of range. It shows as "Автоопр." and is written back as 0 while
            // the page is drawn.
            d.Set_GsmProtocol(7);
        });
        x.Show(PageId::GSM);
        QCOMPARE(x.W<QComboBox>("CB_GSM_Protocol")->currentText(), QStringLiteral("Автоопр."));
        QCOMPARE(x.Work().Get_GsmProtocol(), 0); // repaired at once
        auto* mode = x.W<QComboBox>("CB_GSM_DataMode");
        QCOMPARE(mode->currentText(), QStringLiteral("Звонок с соединением (CSD) при событии"));
        QCOMPARE(x.Cell("SG_GSM", 1, 2).section('|', 0, 0), QStringLiteral("ТРЕВОЖНЫЕ (дозвон c соединением: CSD)"));
        // The user picks another protocol, then switches the data mode with the keyboard.
        x.ClickIn(x.W<QComboBox>("CB_GSM_Protocol"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        x.W<QComboBox>("CB_GSM_Protocol")->setFocus();
        QTest::keyClick(x.W<QComboBox>("CB_GSM_Protocol"), Qt::Key_Down);
        mode->setFocus();
        // Two Down presses take the data mode from 0 to 2, and it is stored at once. The type
        // texts follow the new mode, while the stored type numbers stay 1 and 6.
        QTest::keyClick(mode, Qt::Key_Down);
        QTest::keyClick(mode, Qt::Key_Down);
        QCOMPARE(mode->currentIndex(), 2);
        QCOMPARE(x.Work().Get_GsmDataMode(), 2);
        QCOMPARE(x.Cell("SG_GSM", 1, 2).section('|', 0, 0), QStringLiteral("ТРЕВОЖНЫЕ (дозвон без соединения: ГОЛОС)"));
        QCOMPARE(x.Work().Get_GsmType(1), 1);
        QCOMPARE(x.Work().Get_GsmType(4), 6);
        QCOMPARE(x.W<QComboBox>("CB_GSM_Protocol")->currentIndex(), 1); // kept
        // The type list follows the mode.
        x.OpenCell(x.W<QTableWidget>("SG_GSM"), 4, 2);
        auto* list = x.W<grid::TFormLB>("SG_GSM_CB_Type");
        // In mode 2 the type list has 8 items. It opens on the stored type 6, and one Down then
        // Return stores 7.
        QCOMPARE(list->ItemCount(), 8);
        QCOMPARE(list->SelectedIndex(), 6);
        QTest::keyClick(list->List(), Qt::Key_Down);
        QTest::keyClick(list->List(), Qt::Key_Return);
        QCOMPARE(x.Work().Get_GsmType(4), 7);
        x.f->UnLoad_All();
        // The protocol picked earlier survives the mode switch and is stored on unloading.
        QCOMPARE(x.Work().Get_GsmProtocol(), 1);
    }

    // ---- Opening and saving unchanged ----

    // A configuration in the pages' own forms goes through Redraw_All and
    // UnLoad_All without a byte changed; out-of-range forms change only as
    // the pages' conversions say.
    void roundTrip() {
        Window x;
        // Some values here fail validation elsewhere, such as a no-answer of 0. They must still
        // pass through loading and unloading untouched.
        const auto fill = [](T_Command_DEVICE& d) {
            pages_test::PutPagesStoredForms(d); // as the pages store them
            d.Set_Ident("0012AB340000");
            for (int i = 1; i <= 4; ++i) d.Set_CryptKey(i, "0123456789ABCDEF");
            d.Set_Duty1(999);
            d.Set_NoAnswer(0);
            d.Set_DeviceName(Utf8ToCp1251("Объект 1.2 длинный"));
            d.Set_SmsModeDouble(true);
            d.Set_SmsCyrillic(true);
            d.Set_RuleSMS(2);
            // i % 9 and i % 8 also cover type 0, at i = 9 and i = 8. Every key set includes key
            // 250, the last in the list.
            for (int i = 1; i <= 9; ++i) {
                d.Set_SmsPhone(i, "+7900000000" + std::to_string(i));
                d.Set_SmsType(i, i % 9);
                d.Set_SmsKPhone(i, "8-800 " + std::to_string(i));
                d.Set_SmsKKeys(i, KeySet{i, 100 + i, 250});
                d.Set_GsmPhone(i, "#" + std::to_string(i) + "*");
                d.Set_GsmType(i, i % 8);
            }
            d.Set_GsmDataMode(1);
            d.Set_GsmProtocol(3);
        };
        x.Load(fill);
        const QStringList before = TextLines(x.Work());
        x.f->UnLoad_All();
        QCOMPARE(TextLines(x.Work()), before);
        // A second pass, drawing again and unloading again, shows that repeating the cycle also
        // changes nothing.
        x.f->Redraw_All();
        x.f->UnLoad_All();
        QCOMPARE(TextLines(x.Work()), before);

        // Lower-case, short and long forms; out-of-range switches.
        T_Command_DEVICE expected = x.Work();
        x.Load([](T_Command_DEVICE& d) {
            d.Set_Ident("12ab");
            d.Set_CryptKey(2, "");
            d.Set_CryptKey(3, "0123456789abcdef00");
            // A raw command value of 5 is written here, and it reads back as false after
            // unloading.
            d.Commands(K_SmsModeDouble)[0].Value1 = 5;
            d.Set_GsmDataMode(3);
            d.Set_GsmProtocol(9);
        });
        x.f->UnLoad_All();
        // The conversions: "12ab" is padded to "0000000012AB"; an empty key becomes 16 zeros; an
        // 18-digit key keeps its first 16 digits, upper-cased; an out-of-range mode and protocol
        // each become 0.
        expected.Set_Ident("0000000012AB");
        expected.Set_CryptKey(2, "0000000000000000");
        expected.Set_CryptKey(3, "0123456789ABCDEF");
        expected.Set_SmsModeDouble(false);
        expected.Set_GsmDataMode(0);
        expected.Set_GsmProtocol(0);
        QCOMPARE(TextLines(x.Work()), TextLines(expected));
    }

    // ---- Validation in the window ----

    void fixFocusesControl_data() {
        // Each row breaks one rule. It names the page and control that must end up in front and
        // focused, plus the grid cell; a row of 0 means the control is not a grid.
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        // The defaults r = 0 and c = 0 let rows for plain controls leave out the cell.
        const auto row = [](const char* name, Setup s, const char* page, const char* control, int r = 0, int c = 0) {
            QTest::newRow(name) << s << QString::fromLatin1(page) << QString::fromLatin1(control) << r << c;
        };
        row("duty 1", [](T_Command_DEVICE& d) { d.Set_Duty1(9); }, "Tab_ZV4", "E_ZV4_Duty1");
        row("duty 2", [](T_Command_DEVICE& d) { d.Set_Duty2(901); }, "Tab_ZV4", "E_ZV4_Duty2");
        row("answer", [](T_Command_DEVICE& d) { d.Set_WaitAnswer(1); }, "Tab_ZV4", "E_ZV4_Answer");
        row("no answer", [](T_Command_DEVICE& d) { d.Set_NoAnswer(0); }, "Tab_ZV4", "E_ZV4_NoAnswer");
        // A type set for SMS row 4 without a phone brings the phone cell (4,1) forward.
        row("SMS phone 4", [](T_Command_DEVICE& d) { d.Set_SmsType(4, 1); }, "Tab_SMS", "SG_SMS", 4, 1);
        row("SMS-K phone 2", [](T_Command_DEVICE& d) { d.Set_SmsKKeys(2, KeySet{3, 5}); }, "Tab_SMSK", "SG_SMSK", 2, 1);
        row("dial phone 9", [](T_Command_DEVICE& d) { d.Set_GsmType(9, 2); }, "Tab_GSM", "SG_GSM", 9, 1);
        // Two dialling rows with types 5 and 6 bring the type cell of row 1, (1,2), forward.
        row("dial set", [](T_Command_DEVICE& d) {
            d.Set_GsmType(1, 5); d.Set_GsmPhone(1, "1");
            d.Set_GsmType(2, 6); d.Set_GsmPhone(2, "2");
        }, "Tab_GSM", "SG_GSM", 1, 2);
    }
    void fixFocusesControl() {
        QFETCH(Setup, setup);
        QFETCH(QString, page);
        QFETCH(QString, control);
        QFETCH(int, row);
        QFETCH(int, column);
        Window x;
        x.Load(setup);
        // Starting on the Common page proves that validation itself switches to the failing page.
        x.Show(PageId::Common);
        // With the Fix answer, validation fails with exactly one report, and the failing control
        // takes focus.
        const Validated ui = x.Validate(validation::Answer::Fix);
        QVERIFY(!ui.passed);
        QCOMPARE(ui.reports.size(), std::size_t(1));
        QCOMPARE(x.f->PagesParam->currentWidget()->objectName(), page);
        QCOMPARE(QApplication::focusWidget()->objectName(), control);
        // Only grid rows name a cell, so plain controls skip the cell check.
        if (row > 0) {
            auto* grid = x.W<QTableWidget>(control.toLatin1().constData());
            QCOMPARE(grid->currentRow(), row);
            QCOMPARE(grid->currentColumn(), column);
        }
    }

    void defaultRedrawsPage_data() {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("text");
        // The defaults checked: 0 becomes 15 for the first duty period, 1 becomes 5 for the answer
        // time, and 101 becomes 2 for no-answer.
        QTest::newRow("duty 1") << Setup([](T_Command_DEVICE& d) { d.Set_Duty1(0); }) << "E_ZV4_Duty1" << "15";
        QTest::newRow("answer") << Setup([](T_Command_DEVICE& d) { d.Set_WaitAnswer(1); }) << "E_ZV4_Answer" << "5";
        QTest::newRow("no answer") << Setup([](T_Command_DEVICE& d) { d.Set_NoAnswer(101); }) << "E_ZV4_NoAnswer"
                                   << "2";
    }
    void defaultRedrawsPage() {
        QFETCH(Setup, setup);
        QFETCH(QString, control);
        QFETCH(QString, text);
        Window x;
        x.Load(setup);
        // The Default answer lets validation pass with one report, and the page shows the new
        // value.
        const Validated ui = x.Validate(validation::Answer::Default);
        QVERIFY(ui.passed);
        QCOMPARE(ui.reports.size(), std::size_t(1));
        QCOMPARE(x.W<QLineEdit>(control.toLatin1().constData())->text(), text);
        // A second validation with Fix passes, so the default was stored and not only displayed.
        const Validated again = x.Validate(validation::Answer::Fix);
        QVERIFY(again.passed);
    }
};

// QTEST_MAIN creates the QApplication and runs the slots. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestPagesPhonesIp)
#include "test_pages_phones_ip.moc"
