// The pages Common, Modes and Indication in the main window, driven through
// real key presses and clicks: what they show, what they store, their
// enabling rules, the siren's pop-up check list, validation bringing every
// failing rule's control into view, and the focus coming back to them after
// list mode.
#define QTEST_QPA_MOUSE_HANDLING
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSlider>
#include <QTableWidget>
#include <QTest>

#include <functional>

#include "app/document_fixture.h"
#include "format/reader.h"
#include "format/writer.h"
#include "model/command_table.h"
#include "model/device.h"
#include "services/work_settings.h"
#include "widgets/hints.h"
#include "widgets/look.h"
#include "pages/page_window.h"
#include "pages/stored_forms.h"
#include "ui/mainwindow.h"
#include "ui/pages/page_mode.h"
#include "ui/pages/pages.h"
#include "widgets/row_layout.h"
#include "validation/validation.h"

using namespace zavro;
using namespace zavro::ui;
using pages_test::Validated;
using pages_test::Setup;

namespace {

using Window = pages_test::PageWindow;


} // namespace

// Each test slot builds its own window, or in one slot a whole started program, so no page state
// carries from one slot to the next. The one shared state is the global ParamWork, which
// focusAfterListMode switches on and back off. A *_data slot feeds its rows to the slot of the
// same name through QFETCH. After UnLoad_All, Work() is expected to hold what the pages show, so
// most slots act through key presses and clicks and then read the stored values back from Work().
class TestPages : public QObject {
    Q_OBJECT

private slots:
    // ---- Common ----

    void keyShownWhileFocused() {
        // The three secret edits show their text masked except while one of them holds the focus.
        Window x;
        x.Load([](T_Command_DEVICE& d) { d.Set_FileKey("secret"); });
        // The edits are checked one at a time. Clicking into the first phone edit takes the focus
        // away from the edit under test, and that must bring its mask back before the next name is
        // tried.
        for (const char* name : {"E_Common_KEY", "E_Common_KEYOld", "E_Common_Password"}) {
            auto* e = x.W<QLineEdit>(name);
            QCOMPARE(e->echoMode(), QLineEdit::Password);
            x.ClickIn(e);
            QCOMPARE(e->echoMode(), QLineEdit::Normal);
            x.ClickIn(x.W<QLineEdit>("E_Common_PhoneNumber1"));
            QCOMPARE(e->echoMode(), QLineEdit::Password);
        }
        // Masking changes only the echo mode, so the key set through Load is still the edit's
        // text.
        QCOMPARE(x.W<QLineEdit>("E_Common_KEY")->text(), QStringLiteral("secret"));
    }

    // Leaving list mode gives the focus back to the control that had it
    // before; no edit is left with its whole text selected.
    void focusAfterListMode_data() {
        // The control named here gets the focus before list mode is entered, and must get it back
        // after list mode ends.
        QTest::addColumn<QString>("before"); // the focused control's name
        QTest::addColumn<QString>("leave");  // "cancel", "escape", "enter"
        QTest::newRow("\"Открыть\", then \"Отменить\"") << "B_Open" << "cancel";
        QTest::newRow("\"Открыть\", then a file opened") << "B_Open" << "enter";
        QTest::newRow("a page's edit, then Escape") << "E_Common_Password" << "escape";
        QTest::newRow("a page's edit, then a file opened") << "E_Common_Password" << "enter";
    }
    // One slot covers four paths: entered by a real push of the button or by a call made while an
    // edit keeps the focus, and left by the cancel button, by Escape, or by Enter on the list.
    void focusAfterListMode() {
        QFETCH(QString, before);
        QFETCH(QString, leave);
        // The folder holds one configuration file, so Enter on the list has an item to open.
        QTemporaryDir folder;
        fixture::WriteBytes(folder.filePath(QStringLiteral("a.ini")), fixture::ConfigText("Первый"));
        Window x;
        TFormMain& f = *x.f;
        auto* key = f.findChild<QLineEdit*>(QStringLiteral("E_Common_KEY"));
        QVERIFY(key != nullptr);
        // The key is given text and the document is then marked unchanged. The edit therefore
        // holds text whose selection is checked at the end, yet no unsaved-changes question stands
        // between the button and the list.
        key->setText(QStringLiteral("СекретныйКлюч"));
        x.f->Documents()->MarkUnchanged(); // no question before the list
        QWidget* had = f.findChild<QWidget*>(before);
        QVERIFY(had != nullptr);
        // ParamWork is global, so list mode is switched back off at the end of the slot. The list
        // folder is the temporary one, with a trailing slash appended to its path.
        ParamWork.ListModeOpenSave = true;
        ParamWork.ListPathSave = folder.path().toStdString() + "/";
        // A real push moves the focus to the button, so the button itself is what must regain it.
        if (had == f.B_Open) {
            fixture::Push(f.B_Open);
        } else {
            // Reached by the keyboard; "Открыть" clicked without taking the focus.
            had->setFocus(Qt::TabFocusReason);
            f.B_OpenClick();
        }
        // Entering list mode shows the file list and hands the keyboard focus to it.
        QVERIFY(f.ListFileConfig->isVisible());
        QCOMPARE(QApplication::focusWidget(), f.ListFileConfig);
        // Any value other than cancel or escape falls through to Return, which opens the selected
        // file.
        if (leave == "cancel") QTest::mouseClick(f.B_CancelOpenList, Qt::LeftButton);
        else if (leave == "escape") QTest::keyClick(f.ListFileConfig, Qt::Key_Escape);
        else QTest::keyClick(f.ListFileConfig, Qt::Key_Return);
        // Leaving list mode in any of the three ways hides the list and shows the pages again.
        QVERIFY(!f.ListFileConfig->isVisible() && f.PagesParam->isVisible());
        QCOMPARE(QApplication::focusWidget(), had);
        // Every line edit in the form is checked, and a failure names the edit by its object name.
        for (QLineEdit* edit : f.findChildren<QLineEdit*>())
            QVERIFY2(!edit->hasSelectedText(), qPrintable(edit->objectName()));
        ParamWork.ListModeOpenSave = false;
    }

    // One row for each SIM card's balance period.
    void emptiedBalancePeriodStoresZero_data() {
        QTest::addColumn<int>("sim");
        QTest::newRow("SIM 1") << 1;
        QTest::newRow("SIM 2") << 2;
    }
    // An emptied balance period edit is stored as 0, while the other card's period stays as
    // loaded.
    void emptiedBalancePeriodStoresZero() {
        QFETCH(int, sim);
        Window x;
        // Both cards get a request code and the period 12. The card not under test then shows that
        // emptying one edit leaves the other card alone.
        x.Load([](T_Command_DEVICE& d) {
            for (int card = 1; card <= 2; ++card) {
                d.Set_BalancePhone(card, "*100#"); // the period counts only with a request code
                d.Set_BalanceDelay(card, 12);
            }
        });
        // Choose the edit to empty by the row's card number.
        auto* e = x.W<QLineEdit>(sim == 1 ? "E_Common_BalanceDelay1" : "E_Common_BalanceDelay2");
        QCOMPARE(e->text(), QStringLiteral("12"));
        // After the edit is emptied, a letter typed into it is refused, so the edit stays empty
        // instead of holding text that is not a number.
        x.Clear(e);
        QTest::keyClicks(e, "x"); // the digit filter refuses it
        QCOMPARE(e->text(), QString());
        x.f->UnLoad_All();
        // 3 - sim names the other card: for SIM 1 it is card 2, and for SIM 2 it is card 1.
        QCOMPARE(x.Work().Get_BalanceDelay(sim), 0);
        QCOMPARE(x.Work().Get_BalanceDelay(3 - sim), 12);
    }

    void thresholdSpinsFrom1To255_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("end");
        // Four clicks from 253 would reach 257, and four from 3 would reach -1. The arrows stop at
        // 255 and at 1, which are the ends the test expects.
        QTest::newRow("up to 255") << 253 << 1 << 255;
        QTest::newRow("down to 1") << 3 << -1 << 1;
    }
    void thresholdSpinsFrom1To255() {
        QFETCH(int, start);
        QFETCH(int, direction);
        QFETCH(int, end);
        Window x;
        // Only the second card's threshold is set and spun.
        x.Load([start](T_Command_DEVICE& d) { d.Set_BalanceValue(2, start); });
        auto* ud = x.W<TUpDown>("UD_Common_BalanceVal2");
        // The click lands 3 pixels inside the top edge for the up arrow and 3 pixels inside the
        // bottom edge for the down arrow, at the horizontal middle of the arrows.
        const QPoint arrow(ud->width() / 2, direction > 0 ? 3 : ud->height() - 3);
        for (int i = 0; i < 4; ++i) QTest::mouseClick(ud, Qt::LeftButton, {}, arrow);
        // Clicking the arrows moves the focus to the edit they are tied to, not to the arrows
        // themselves.
        QCOMPARE(QApplication::focusWidget(), x.W("E_Common_BalanceVal2"));
        QCOMPARE(x.W<QLineEdit>("E_Common_BalanceVal2")->text(), QString::number(end));
        x.f->UnLoad_All();
        QCOMPARE(x.Work().Get_BalanceValue(2), end);
    }

    // A loaded period of 60 is shown and stored unchanged, even though the row "balance delay 2"
    // in fixFocusesControl_data shows that validation rejects the same value.
    void outOfRangeShownAsStored() {
        Window x;
        x.Load([](T_Command_DEVICE& d) {
            d.Set_BalancePhone(2, "*100#");
            d.Set_BalanceDelay(2, 60);
        });
        QCOMPARE(x.W<QLineEdit>("E_Common_BalanceDelay2")->text(), QStringLiteral("60"));
        x.f->UnLoad_All();
        QCOMPARE(x.Work().Get_BalanceDelay(2), 60);
    }

    // Characters the edits refuse are dropped while typing, and the rest is stored as typed.
    void typedTextsStored() {
        Window x;
        x.Load({});
        auto* phone = x.W<QLineEdit>("E_Common_BalancePhone1");
        x.Clear(phone);
        // The minus is refused, so "*10-0#" becomes "*100#".
        QTest::keyClicks(phone, "*10-0#");
        auto* key = x.W<QLineEdit>("E_Common_KEY");
        x.Clear(key);
        // The dot is refused while the blank is taken, so the key becomes "Ab 1".
        QTest::keyClicks(key, "Ab 1.");
        x.f->UnLoad_All();
        QCOMPARE(x.Work().Get_BalancePhone(1), std::string("*100#"));
        QCOMPARE(x.Work().Get_FileKey(), std::string("Ab 1"));
    }

    // Every row's labels carry its control's hint; every control lies inside its page.
    void hintsAndLayout() {
        // A row's edit, both its labels and its arrows report the same help context as the edit.
        // The numbers are compared exactly as the code gives them.
        Window x;
        QCOMPARE(HelpContext(x.W("E_Common_BalanceDelay1")), 108);
        QCOMPARE(HelpContext(x.W("L_Common_BalanceDelay1_1")), 108);
        QCOMPARE(HelpContext(x.W("L_Common_BalanceDelay1_2")), 108);
        QCOMPARE(HelpContext(x.W("UD_Common_BalanceDelay1")), 108);
        QCOMPARE(HelpContext(x.W("E_Mode_SIMDelay")), 213);
        QCOMPARE(HelpContext(x.W("SG_Indic_Sirena_Parts")), 335);
        QCOMPARE(HelpContext(x.W("E_SNMP_port_agent")), 355);
        // The first control of the Common page starts at least 20 pixels down.
        QVERIFY(x.W("E_Common_KEY")->y() >= 20); // the status line lies above
        // ControlsOutside lists the controls that fall outside the page, so an empty list means
        // every control fits.
        for (PageId p : {PageId::Common, PageId::Mode, PageId::Indic}) {
            QCOMPARE(x.ControlsOutside(p), QStringList());
        }
    }

    // ---- Modes ----

    void reserveRows() {
        // The reserve row group is enabled only while the reserve SIM mode is chosen. Switching
        // modes keeps the delay that was typed.
        Window x;
        x.Load([](T_Command_DEVICE& d) {
            d.Set_SimMode(1);
            d.Set_SimDelay(30);
        });
        // The page is shown so that the clicks below reach its widgets.
        x.Show(PageId::Mode);
        auto* symmetr = x.W<QRadioButton>("RB_Mode_SIMSymmetr");
        auto* rezerv = x.W<QRadioButton>("RB_Mode_SIMRezerv");
        // Stored mode 1 checks the symmetric button.
        QVERIFY(symmetr->isChecked());
        const char* rows[] = {"E_Mode_SIMDelay", "UD_Mode_SIMDelay", "CB_Mode_SIM_Master", "L_Mode_SIMDelay_0",
                              "L_Mode_SIMDelay_1", "L_Mode_SIMDelay_2", "L_Mode_SIM_Master_0", "L_Mode_SIM_Master_1"};
        // With the symmetric mode chosen, every edit, arrow, list and caption of the two reserve
        // rows is disabled.
        for (const char* name : rows) QVERIFY2(!x.W(name)->isEnabled(), name);
        // A click on the caption of a disabled row does nothing.
        QWidget* before = QApplication::focusWidget();
        // The click on a disabled caption must not move the focus to the caption's control.
        QTest::mouseClick(x.W("L_Mode_SIMDelay_1"), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), before);
        // The click lands 8 pixels from the left, on the button's indicator, at half the button's
        // height.
        QTest::mouseClick(rezerv, Qt::LeftButton, {}, QPoint(8, rezerv->height() / 2));
        QVERIFY(rezerv->isChecked());
        for (const char* name : rows) QVERIFY2(x.W(name)->isEnabled(), name);
        QCOMPARE(x.W<QLineEdit>("E_Mode_SIMDelay")->text(), QStringLiteral("30"));
        x.f->UnLoad_All();
        // The reserve button stores mode 2, and the delay loaded earlier is shown and stored with
        // it.
        QCOMPARE(x.Work().Get_SimMode(), 2);
        QCOMPARE(x.Work().Get_SimDelay(), 30);
        // Going back to symmetric disables the rows again and stores mode 1. The delay of 30 is
        // still stored unchanged.
        QTest::mouseClick(symmetr, Qt::LeftButton, {}, QPoint(8, symmetr->height() / 2));
        for (const char* name : rows) QVERIFY2(!x.W(name)->isEnabled(), name);
        x.f->UnLoad_All();
        QCOMPARE(x.Work().Get_SimMode(), 1);
        QCOMPARE(x.Work().Get_SimDelay(), 30);
    }

    // Both rows hold modes that neither radio button stands for.
    void simModeStoredBack_data() {
        QTest::addColumn<int>("stored");
        QTest::newRow("0") << 0;
        QTest::newRow("3") << 3;
    }
    void simModeStoredBack() {
        QFETCH(int, stored);
        Window x;
        // The value is written straight into the first SimMode command, without Set_SimMode.
        x.Load([stored](T_Command_DEVICE& d) { d.Commands(K_SimMode)[0].Value1 = stored; });
        // A mode that is neither 1 nor 2 is shown as symmetric, with the delay row disabled, and
        // UnLoad_All then stores 1.
        QVERIFY(x.W<QRadioButton>("RB_Mode_SIMSymmetr")->isChecked());
        QVERIFY(!x.W("E_Mode_SIMDelay")->isEnabled());
        x.f->UnLoad_All();
        QCOMPARE(x.Work().Get_SimMode(), 1);
    }

    // The master list shows the stored card index plus one: Value1 1 appears as "2", and choosing
    // "1" stores 0.
    void masterSim() {
        Window x;
        x.Load([](T_Command_DEVICE& d) {
            d.Set_SimMode(2);
            // Mode 2 is loaded so that the master list is enabled.
            d.Commands(K_SimMaster)[0].Value1 = 1; // the second card
        });
        auto* list = x.W<QComboBox>("CB_Mode_SIM_Master");
        QCOMPARE(list->currentText(), QStringLiteral("2"));
        x.f->UnLoad_All();
        QCOMPARE(x.Work().Commands(K_SimMaster)[0].Value1, 1);
        // Chosen with the keyboard.
        x.Show(PageId::Mode);
        // The click puts the focus on the reserve delay edit before the list takes the keyboard
        // focus.
        x.ClickIn(x.W("E_Mode_SIMDelay"));
        list->setFocus();
        // Up moves from "2" to "1", which must store Value1 0.
        QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(list->currentText(), QStringLiteral("1"));
        x.f->UnLoad_All();
        QCOMPARE(x.Work().Commands(K_SimMaster)[0].Value1, 0);
    }

    // The slider's label shows the sensitivity in parentheses. End moves the slider to its top,
    // which is stored as 5.
    void accelLabel() {
        Window x;
        x.Load([](T_Command_DEVICE& d) { d.Set_AccelSensitivity(2); });
        x.Show(PageId::Mode);
        auto* bar = x.W<QSlider>("TB_Mode_Accel");
        auto* label = x.W<QLabel>("L_Mode_Accel_2");
        QCOMPARE(label->text(), QStringLiteral(" (2)"));
        bar->setFocus();
        QTest::keyClick(bar, Qt::Key_End);
        QCOMPARE(label->text(), QStringLiteral(" (5)"));
        x.f->UnLoad_All();
        QCOMPARE(x.Work().Get_AccelSensitivity(), 5);
        // Home moves the slider to its bottom, where the label shows a word instead of a number.
        QTest::keyClick(bar, Qt::Key_Home);
        QCOMPARE(label->text(), QStringLiteral(" (выкл)"));
    }

    // Both enabling hooks of the box are called with false, yet the loaded box stays enabled and
    // checked.
    void lockNoIPHooks() {
        Window x;
        x.Load([](T_Command_DEVICE& d) { d.Set_LockNoIP(true); });
        auto* box = x.W<QCheckBox>("CB_Mode_LockNoIP");
        ModePage* modes = FindModePage(*x.f);
        QVERIFY(modes != nullptr);
        modes->Mode_LockNoIP_GPRS_Enable(false);
        modes->Mode_LockNoIP_LAN_Enable(false);
        QVERIFY(box->isEnabled());
        QVERIFY(box->isChecked());
        x.Show(PageId::Mode);
        // The click lands 6 pixels from the left, on the box's indicator.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        QVERIFY(!box->isChecked());
        // Calling a hook afterwards does not restore the loaded mark: the mark keeps the click's
        // state, and the cleared state is what gets stored.
        modes->Mode_LockNoIP_GPRS_Enable(true);
        QVERIFY(!box->isChecked()); // the mark followed the click
        x.f->UnLoad_All();
        QVERIFY(!x.Work().Get_LockNoIP());
    }

    // The list holds its three entries before any document is loaded. Each Load then selects the
    // entry for the stored rule.
    void ruleSmsShownByRedraw() {
        Window x;
        auto* list = x.W<QComboBox>("CB_Mode_RuleSMS");
        QCOMPARE(list->count(), 3);
        x.Load([](T_Command_DEVICE& d) { d.Set_RuleSMS(0); });
        QCOMPARE(list->currentText(), QStringLiteral("запрещено"));
        x.Load([](T_Command_DEVICE& d) { d.Set_RuleSMS(1); });
        QCOMPARE(list->currentText(), QStringLiteral("только постановка/снятие"));
    }

    // ---- Indication ----

    void dutyPeriod() {
        // A stored period of 0 means the duty signal is off. The box is then unchecked and the row
        // disabled, while the edit still shows 24.
        Window x;
        x.Load([](T_Command_DEVICE& d) { d.Set_DutyDelay(0); });
        x.Show(PageId::Indic);
        auto* box = x.W<QCheckBox>("CB_Indic_DutyActive");
        auto* edit = x.W<QLineEdit>("E_Indic_DutyDelay");
        QVERIFY(!box->isChecked());
        QCOMPARE(edit->text(), QStringLiteral("24"));
        for (const char* name : {"E_Indic_DutyDelay", "UD_Indic_DutyDelay", "L_Indic_DutyDelay_1", "L_Indic_DutyDelay_2"})
            QVERIFY2(!x.W(name)->isEnabled(), name);
        // Checking the box enables all four parts of the row, and the 24 shown is stored.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        QVERIFY(box->isChecked());
        for (const char* name : {"E_Indic_DutyDelay", "UD_Indic_DutyDelay", "L_Indic_DutyDelay_1", "L_Indic_DutyDelay_2"})
            QVERIFY2(x.W(name)->isEnabled(), name);
        x.f->UnLoad_All();
        QCOMPARE(x.Work().Get_DutyDelay(), 24);
        // The strip toggles the box back; the period is kept but stored as 0.
        QTest::mouseClick(x.W("L_Indic_DutyActive_0"), Qt::LeftButton, {}, QPoint(2, 4));
        QVERIFY(!box->isChecked());
        QVERIFY(!edit->isEnabled());
        QCOMPARE(edit->text(), QStringLiteral("24"));
        x.f->UnLoad_All();
        QCOMPARE(x.Work().Get_DutyDelay(), 0);
    }

    // At volume 0 the label shows a word instead of a number. Right steps to 1, End to the top
    // value 4, and 4 is what gets stored.
    void buzzerLabel() {
        Window x;
        x.Load([](T_Command_DEVICE& d) { d.Set_ZummerVolume(0); });
        x.Show(PageId::Indic);
        auto* bar = x.W<QSlider>("TB_Indic_IntZummer");
        auto* label = x.W<QLabel>("L_Indic_IntZummer_2");
        QCOMPARE(label->text(), QStringLiteral(" (выкл)"));
        bar->setFocus();
        QTest::keyClick(bar, Qt::Key_Right);
        QCOMPARE(label->text(), QStringLiteral(" (1)"));
        QTest::keyClick(bar, Qt::Key_End);
        QCOMPARE(label->text(), QStringLiteral(" (4)"));
        x.f->UnLoad_All();
        QCOMPARE(x.Work().Get_ZummerVolume(), 4);
    }

    // The zone list writes to Work() as soon as its choice changes, with no UnLoad_All: list index
    // 0 is zone 1, and index 1 is zone 2.
    void indicatorZoneWritesAtOnce() {
        Window x;
        x.Load([](T_Command_DEVICE& d) { d.Set_IndicZone(0); });
        x.Show(PageId::Indic);
        auto* list = x.W<QComboBox>("CB_Indic_Zone");
        // The list holds 16 partitions, and the last item's text names partition 16.
        QCOMPARE(list->count(), 16);
        QCOMPARE(list->itemText(15), QStringLiteral("раздел 16"));
        // A stored zone of 0 selects no item.
        QCOMPARE(list->currentIndex(), -1);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(x.Work().Get_IndicZone(), 1);
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(x.Work().Get_IndicZone(), 2);
        // With nothing selected again, UnLoad_All leaves the stored 0.
        x.Load([](T_Command_DEVICE& d) { d.Set_IndicZone(0); });
        x.f->UnLoad_All();
        QCOMPARE(x.Work().Get_IndicZone(), 0);
    }

    // The grid shows the siren's partitions as text, with consecutive numbers joined into a range:
    // {1,2,3,5} is "1-3,5".
    void sirenPopup() {
        Window x;
        x.Load([](T_Command_DEVICE& d) { d.Set_SirenParts(PartSet{1, 2, 3, 5}); });
        x.Show(PageId::Indic);
        auto* grid = x.W<QTableWidget>("SG_Indic_Sirena_Parts");
        auto* popup = x.W<QListWidget>("PARTS_CLB");
        QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("1-3,5"));
        QVERIFY(!popup->isVisible());
        // Letters typed on the grid do nothing.
        grid->setFocus();
        // Typed letters and digits neither open the pop-up nor change the grid.
        QTest::keyClicks(grid, "ab1");
        QVERIFY(!popup->isVisible());
        QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("1-3,5"));
        // Enter opens the pop-up with the partitions ticked.
        QTest::keyClick(grid, Qt::Key_Return);
        QVERIFY(popup->isVisible());
        QCOMPARE(QApplication::focusWidget(), popup);
        QCOMPARE(ControlColor(popup), FocusYellow());
        QCOMPARE(popup->count(), 16);
        QCOMPARE(popup->item(0)->text(), QStringLiteral("Раздел 1"));
        // Item k stands for partition k+1, so items 0, 1, 2 and 4 are the ticked ones.
        for (int k = 0; k < 16; ++k)
            QCOMPARE(popup->item(k)->checkState() == Qt::Checked, k == 0 || k == 1 || k == 2 || k == 4);
        // Escape at once stores the same set again.
        x.Work().Set_SirenParts(PartSet{});
        QTest::keyClick(popup, Qt::Key_Escape);
        QVERIFY(!popup->isVisible());
        // Closing the pop-up returns the focus to the grid.
        QCOMPARE(QApplication::focusWidget(), grid);
        QVERIFY(x.Work().Get_SirenParts() == (PartSet{1, 2, 3, 5}));
        // A click opens it; a double click toggles the item under the pointer.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(popup->isVisible());
        // Item 5 is partition 6. The double click lands 4 pixels inside the right edge of its row.
        const QRect r6 = popup->visualItemRect(popup->item(5));
        QTest::mouseDClick(popup->viewport(), Qt::LeftButton, {}, QPoint(r6.right() - 4, r6.center().y()));
        QCOMPARE(popup->item(5)->checkState(), Qt::Checked);
        // Return closes the pop-up and stores the set. Partitions 5 and 6 join into a range, so
        // the text becomes "1-3,5-6".
        QTest::keyClick(popup, Qt::Key_Return);
        QVERIFY(!popup->isVisible());
        QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("1-3,5-6"));
        QVERIFY(x.Work().Get_SirenParts() == (PartSet{1, 2, 3, 5, 6}));
        // A press outside closes it, storing the ticks.
        QTest::keyClick(grid, Qt::Key_Return);
        QVERIFY(popup->isVisible());
        // The ticks are cleared in code. A click on another control then closes the pop-up,
        // storing the empty set and emptying the grid text.
        for (int k = 0; k < 16; ++k) popup->item(k)->setCheckState(Qt::Unchecked);
        QTest::mouseClick(x.W("E_Indic_ExtIndic"), Qt::LeftButton, {}, QPoint(4, 4));
        QVERIFY(!popup->isVisible());
        QCOMPARE(grid->item(0, 0)->text(), QString());
        QVERIFY(x.Work().Get_SirenParts() == PartSet{});
        // UnLoad leaves the partitions alone.
        x.Work().Set_SirenParts(PartSet{16});
        x.f->UnLoad_All();
        QVERIFY(x.Work().Get_SirenParts() == PartSet{16});
    }

    // The window is destroyed with the pop-up still open.
    void popupOpenWhenWindowCloses() {
        {
            Window x;
            x.Load([](T_Command_DEVICE& d) { d.Set_SirenParts(PartSet{2}); });
            x.Show(PageId::Indic);
            auto* grid = x.W<QTableWidget>("SG_Indic_Sirena_Parts");
            grid->setFocus();
            QTest::keyClick(grid, Qt::Key_Return);
            QVERIFY(x.W("PARTS_CLB")->isVisible());
        }
        // The application goes on working without the window.
        QWidget other;
        other.show();
        QTest::mouseClick(&other, Qt::LeftButton);
    }

    // Stored values holding characters the edits refuse, or longer than the
    // edits let the user type, opened and saved untouched through the
    // window: the saved file is the opened one, byte for byte.
    void openedAndSavedUnchanged_data() {
        // Each row holds a Setup that writes one value the edits would refuse or cut short.
        QTest::addColumn<Setup>("setup");
        const auto row = [](const char* name, Setup s) { QTest::newRow(name) << s; };
        row("file key", [](T_Command_DEVICE& d) { d.Set_FileKey("ab,cd12"); });
        row("long file key", [](T_Command_DEVICE& d) { d.Set_FileKey(std::string(40, 'k')); });
        row("old key", [](T_Command_DEVICE& d) { d.Set_FileKeyOld("x-y+z,1"); });
        row("password", [](T_Command_DEVICE& d) { d.Set_SmsPassword("a b-c"); });
        row("long password", [](T_Command_DEVICE& d) { d.Set_SmsPassword("abcdefgh"); });
        row("balance code", [](T_Command_DEVICE& d) { d.Set_BalancePhone(1, "*1A00#"); });
        row("balance code 2", [](T_Command_DEVICE& d) { d.Set_BalancePhone(2, "*102# (bal)"); });
        row("phones", [](T_Command_DEVICE& d) {
            d.Set_DevicePhone(1, "+7 (900) 1-2");
            d.Set_DevicePhone(2, "8-800-12345678901234");
        });
        row("community", [](T_Command_DEVICE& d) { d.Set_Community("pub,lic-community-longer"); });
    }
    // A stored configuration is opened in a started program and saved through the window without
    // any edit. The saved bytes must equal the opened ones.
    void openedAndSavedUnchanged() {
        QFETCH(Setup, setup);
        QTemporaryDir dir;
        T_Command_DEVICE stored;
        // Defaults, both keys and the pages' stored forms are set before the row's setup runs, so
        // each row changes one value of a complete configuration.
        stored.SetDefaults();
        stored.Set_FileKey("key1");
        stored.Set_FileKeyOld("key1");
        pages_test::PutPagesStoredForms(stored);
        setup(stored);
        // The text as the core reads and writes it (its default version
        // text gains its blanks at the first reading).
        T_Command_DEVICE read;
        read.SetDefaults();
        // The configuration is read once and written again, so the expected text is what the core
        // itself writes. The comparison then does not hinge on changes the core makes on its first
        // reading.
        ReadConfiguration(ConfigurationText(stored), read);
        const std::string text = ConfigurationText(read);
        const QString source = dir.filePath(QStringLiteral("source.ini"));
        const QString target = dir.filePath(QStringLiteral("saved.ini"));
        fixture::WriteBytes(source, text);
        // The program is started with the file as its argument and with all pages.
        auto program = fixture::Start({source.toStdString()}, AllPages());
        QVERIFY(program);
        TFormMain& f = *program->FormMain;
        // Every page shown once, as a user looking through them would.
        for (int i = 0; i < kEditorPageCount; ++i) f.GotoItem(f.Tab(static_cast<PageId>(i)), nullptr);
        fixture::ModalScript script;
        // The modal steps are queued: the file dialog picks the target, and the message that
        // follows is answered OK.
        script.Then(fixture::ChooseFile(target)).Then(fixture::AnswerOk(nullptr));
        // Pushing the save button runs the queued script, and Finish checks that every step was
        // taken.
        fixture::Push(f.B_Save);
        QVERIFY(fixture::Finish(script));
        QCOMPARE(fixture::ReadBytes(target), text);
    }

    // A click on the duty row's strip beside its check box toggles the box;
    // on the SNMP row the strip only focuses its box.
    void stripClickTogglesDuty() {
        // A stored period of 12 makes the duty box start checked.
        Window x;
        x.Load([](T_Command_DEVICE& d) { d.Set_DutyDelay(12); });
        x.Show(PageId::Indic);
        const auto clickStrip = [&](const char* name) {
            auto* strip = x.W<QLabel>(name);
            // The click point is 20 pixels in from the strip's right edge, at half its height.
            const QPoint beside(strip->width() - 20, strip->height() / 2);
            // Nothing lies over the strip there.
            QCOMPARE(strip->parentWidget()->childAt(strip->mapToParent(beside)), static_cast<QWidget*>(strip));
            QTest::mouseClick(strip, Qt::LeftButton, {}, beside);
        };
        auto* duty = x.W<QCheckBox>("CB_Indic_DutyActive");
        QVERIFY(duty->isChecked());
        // A click on the duty strip toggles the box, moves the focus to it and disables the period
        // edit. A second click checks the box again.
        clickStrip("L_Indic_DutyActive_0");
        QVERIFY(!duty->isChecked());
        QVERIFY(duty->hasFocus());
        QVERIFY(!x.W<QLineEdit>("E_Indic_DutyDelay")->isEnabled());
        clickStrip("L_Indic_DutyActive_0");
        QVERIFY(duty->isChecked());
        auto* snmp = x.W<QCheckBox>("CB_SNMP_trap_en");
        const bool before = snmp->isChecked();
        // On the SNMP row the same click leaves the box's state as it was and only moves the focus
        // to the box.
        clickStrip("L_SNMP_trap_en_0");
        QCOMPARE(snmp->isChecked(), before);
        QVERIFY(snmp->hasFocus());
    }

    // Rows lie inside their group's frame, below its top edge; captions and
    // units keep clear of their controls; the separator of the two SIM cards
    // starts at the group's left; a row's strip that is not lit shows what
    // lies behind it.
    void rowsLaidOutCleanly() {
        // For every group on the three pages, only labels placed directly in the group that have a
        // buddy control are checked.
        Window x;
        x.Load({});
        for (PageId page : {PageId::Common, PageId::Mode, PageId::Indic}) {
            x.Show(page);
            for (QGroupBox* group : x.f->Tab(page)->findChildren<QGroupBox*>()) {
                // No checked label may start above the top of the group's contents.
                const int top = GroupContentsTop(group);
                for (QLabel* label : group->findChildren<QLabel*>()) {
                    QWidget* control = label->buddy();
                    if (label->parentWidget() != group || control == nullptr) continue;
                    const QString name = label->objectName();
                    QVERIFY2(label->y() >= top, qPrintable(name));
                    int right = control->geometry().right();
                    // When arrows are tied to the control, the unit label is measured from the
                    // arrows' right edge, since the arrows sit to the right of the edit.
                    for (auto* ud : group->findChildren<TUpDown*>())
                        if (ud->Associate() == control) right = ud->geometry().right();
                    // A caption ending in "_1" must end, text included, at least 6 pixels before
                    // its control. A unit ending in "_2" must start at least 3 pixels right of the
                    // control or its arrows.
                    if (name.endsWith("_1"))
                        QVERIFY2(label->x() + label->fontMetrics().horizontalAdvance(label->text()) + 6 <= control->x(),
                                 qPrintable(name));
                    if (name.endsWith("_2")) QVERIFY2(label->x() >= right + 3, qPrintable(name));
                }
            }
        }
        // The separator between the two SIM cards starts within 10 pixels of its group's left
        // edge.
        QVERIFY(x.W<QLabel>("L_Common_BalanceSeparator")->x() <= 10);
        // A strip lit and left again: painted as if it were not there.
        x.Show(PageId::Common);
        // Clicking the first phone edit and then the second lights the first row's strip and then
        // leaves it.
        auto* phone = x.W<QLineEdit>("E_Common_PhoneNumber1");
        x.ClickIn(phone);
        x.ClickIn(x.W<QLineEdit>("E_Common_PhoneNumber2"));
        QLabel* strip = x.W<QLabel>("L_Common_PhoneNumber1_0");
        QWidget* group = strip->parentWidget();
        // A group painted in a colour of its own, to see what the strip paints.
        QPalette pal = group->palette();
        pal.setColor(QPalette::Window, QColor(200, 220, 240));
        group->setPalette(pal);
        group->setAutoFillBackground(true);
        // The sampled point is 3 pixels in from the strip's right end, at half its height, to the
        // right of its control.
        const QPoint at = strip->geometry().topRight() + QPoint(-3, strip->height() / 2); // right of its control
        // The pixel is grabbed with the strip shown and again with it hidden, and the two colours
        // must be equal.
        const QColor withStrip = group->grab().toImage().pixelColor(at);
        strip->hide();
        const QColor without = group->grab().toImage().pixelColor(at);
        strip->show();
        QCOMPARE(withStrip, without);
    }

    // Each row gives a stored address, the text the edit shows, keys to type or nothing, and the
    // text stored back.
    void snmpAddress_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("typed"); // after emptying the edit; empty: untouched
        QTest::addColumn<QString>("back");
        // Dots in a stored address are read like commas. Each group is shown with three digits and
        // stored with commas.
        QTest::newRow("shown") << "192.168.1.5" << "192.168.001.005" << "" << "192,168,001,005";
        QTest::newRow("zeros kept") << "010,000,000,001" << "010.000.000.001" << "" << "010,000,000,001";
        // Letters are refused, and the digits fill the four groups of three in turn: 010, 200,
        // 030, 004.
        QTest::newRow("typed") << "" << "000.000.000.000" << "0102a00030004x" << "010,200,030,004";
        // "19216" fills the first group with 192 and leaves 16 in the second, which is stored as
        // 016. The unfilled groups are stored as 000.
        QTest::newRow("partly typed") << "" << "000.000.000.000" << "19216" << "192,016,000,000";
        QTest::newRow("typed as written") << "" << "000.000.000.000" << "10.0.0.1" << "010,000,000,001";
        QTest::newRow("typed over a stored one") << "172,016,000,001" << "172.016.000.001" << "192.168.1.5"
                                                 << "192,168,001,005";
    }
    void snmpAddress() {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(QString, typed);
        QFETCH(QString, back);
        Window x;
        x.Load([stored](T_Command_DEVICE& d) { d.Set_TrapAddress(stored.toStdString()); });
        x.Show(PageId::Indic);
        auto* e = x.W<QLineEdit>("E_SNMP_addr_mng");
        QCOMPARE(e->text(), shown);
        // Rows with no typed text check only the display and the read-back.
        if (!typed.isEmpty()) {
            x.ClickIn(e);
            // The edit is emptied by selecting all and pressing Backspace. Home then puts the
            // cursor at the start before typing.
            e->selectAll();
            QTest::keyClick(e, Qt::Key_Backspace);
            QTest::keyClick(e, Qt::Key_Home);
            QTest::keyClicks(e, typed);
        }
        x.f->UnLoad_All();
        QCOMPARE(QString::fromStdString(x.Work().Get_TrapAddress()), back);
    }

    // kind names the command, and slot tells whether the edit's number lives in Value1 or Value2.
    // The manager port sits in the trap address command's second value.
    void snmpNumbersTakeDigitsOnly_data() {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("slot");
        QTest::newRow("manager port") << "E_SNMP_port_mng" << int(K_TrapAddress) << 2;
        QTest::newRow("trap period") << "E_SNMP_trap_loop" << int(K_TrapPeriod) << 1;
        QTest::newRow("agent port") << "E_SNMP_port_agent" << int(K_AgentPort) << 1;
    }
    void snmpNumbersTakeDigitsOnly() {
        QFETCH(QString, edit);
        QFETCH(int, kind);
        QFETCH(int, slot);
        Window x;
        x.Load({});
        x.Show(PageId::Indic);
        auto* e = x.W<QLineEdit>(edit.toLatin1().constData());
        x.Clear(e);
        // Only digits are taken, and only the first five of them: the 6 and the 7 are dropped,
        // leaving 12345.
        QTest::keyClicks(e, "1-a2 3.4567");
        QCOMPARE(e->text(), QStringLiteral("12345"));
        x.f->UnLoad_All();
        // c refers to the command in Work(), so the last check reads what the second UnLoad_All
        // wrote.
        const T_Command& c = x.Work().Commands(kind)[0];
        QCOMPARE(slot == 1 ? c.Value1 : c.Value2, 12345);
        // An emptied edit is stored as 0.
        x.Clear(e);
        x.f->UnLoad_All();
        QCOMPARE(slot == 1 ? c.Value1 : c.Value2, 0);
    }

    // A loaded -1 is shown with its minus and stored back unchanged, even though a minus typed
    // into these edits is refused.
    void agentPortMinusOneKept() {
        Window x;
        x.Load([](T_Command_DEVICE& d) { d.Set_AgentPort(-1); });
        QCOMPARE(x.W<QLineEdit>("E_SNMP_port_agent")->text(), QStringLiteral("-1"));
        x.f->UnLoad_All();
        QCOMPARE(x.Work().Get_AgentPort(), -1);
    }

    // ---- Validation in the window ----

    void fixFocusesControl_data() {
        // Each row breaks one rule and names the page and control that validation must bring into
        // view.
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("control");
        const auto row = [](const char* name, Setup s, const char* page, const char* control) {
            QTest::newRow(name) << s << QString::fromLatin1(page) << QString::fromLatin1(control);
        };
        // (A period without a request code cannot be entered: its row is
        // disabled at 0, so the rule of the missing code is the core's alone.)
        row("balance delay 1", [](T_Command_DEVICE& d) { d.Set_BalancePhone(1, "*100#"); d.Set_BalanceDelay(1, 49); },
            "Tab_Common", "E_Common_BalanceDelay1");
        row("balance delay 2", [](T_Command_DEVICE& d) { d.Set_BalancePhone(2, "*100#"); d.Set_BalanceDelay(2, 60); },
            "Tab_Common", "E_Common_BalanceDelay2");
        row("balance value 1", [](T_Command_DEVICE& d) { d.Set_BalanceValue(1, 0); }, "Tab_Common", "E_Common_BalanceVal1");
        row("balance value 2", [](T_Command_DEVICE& d) { d.Set_BalanceValue(2, 256); }, "Tab_Common", "E_Common_BalanceVal2");
        row("password", [](T_Command_DEVICE& d) { d.Set_SmsPassword("abc"); }, "Tab_Common", "E_Common_Password");
        row("file key", [](T_Command_DEVICE& d) { d.Set_FileKey(""); }, "Tab_Common", "E_Common_KEY");
        row("attempts", [](T_Command_DEVICE& d) { d.Set_CountConnect(21); }, "Tab_Mode", "E_Mode_SIM_CountConect");
        // Mode 2 is needed for the SIM delay, since its row is enabled only under the reserve
        // mode.
        row("SIM delay", [](T_Command_DEVICE& d) { d.Set_SimMode(2); d.Set_SimDelay(500); }, "Tab_Mode", "E_Mode_SIMDelay");
        row("duty", [](T_Command_DEVICE& d) { d.Set_DutyDelay(49); }, "Tab_Indic", "E_Indic_DutyDelay");
        row("indicator", [](T_Command_DEVICE& d) { d.Set_ExtIndicTime(0); }, "Tab_Indic", "E_Indic_ExtIndic");
        row("siren", [](T_Command_DEVICE& d) { d.Set_SirenTime(1000); }, "Tab_Indic", "E_Indic_Sirena");
        row("trap period", [](T_Command_DEVICE& d) { d.Set_TrapPeriod(65536); }, "Tab_Indic", "E_SNMP_trap_loop");
        row("trap address", [](T_Command_DEVICE& d) { d.Set_TrapAddress("256,001,001,001"); }, "Tab_Indic", "E_SNMP_addr_mng");
        row("trap port", [](T_Command_DEVICE& d) { d.Set_TrapPort(70000); }, "Tab_Indic", "E_SNMP_port_mng");
        row("agent port", [](T_Command_DEVICE& d) { d.Set_AgentPort(99999); }, "Tab_Indic", "E_SNMP_port_agent");
    }
    // With the answer Answer::Fix, validation fails with exactly one report. The window then
    // switches to the report's page and focuses its control.
    void fixFocusesControl() {
        QFETCH(Setup, setup);
        QFETCH(QString, page);
        QFETCH(QString, control);
        Window x;
        x.Load(setup);
        // Start from another page, as a save from anywhere would.
        x.Show(page == QLatin1String("Tab_Common") ? PageId::Indic : PageId::Common);
        const Validated ui = x.Validate(validation::Answer::Fix);
        QVERIFY(!ui.passed);
        QCOMPARE(ui.reports.size(), std::size_t(1));
        // The report names the control by its object name, which is compared with the row's
        // control.
        QCOMPARE(QString::fromStdString(ui.reports[0].item.control), control);
        QCOMPARE(x.f->PagesParam->currentWidget()->objectName(), page);
        QCOMPARE(QApplication::focusWidget()->objectName(), control);
    }

    // Each row gives a breaking setup, the control that shows the value, and the text of the
    // default put in its place.
    void defaultRedrawsPage_data() {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("text");
        QTest::newRow("balance delay 2") << Setup([](T_Command_DEVICE& d) {
            d.Set_BalancePhone(2, "*100#");
            d.Set_BalanceDelay(2, 60);
        }) << "E_Common_BalanceDelay2" << "0";
        QTest::newRow("SIM delay") << Setup([](T_Command_DEVICE& d) { d.Set_SimMode(2); d.Set_SimDelay(500); })
                                   << "E_Mode_SIMDelay" << "15";
        QTest::newRow("duty") << Setup([](T_Command_DEVICE& d) { d.Set_DutyDelay(49); }) << "E_Indic_DutyDelay" << "24";
        QTest::newRow("agent port") << Setup([](T_Command_DEVICE& d) { d.Set_AgentPort(99999); })
                                    << "E_SNMP_port_agent" << "161";
    }
    // With the answer Answer::Default, validation passes, reports the one broken rule, and redraws
    // the page with the default value.
    void defaultRedrawsPage() {
        QFETCH(Setup, setup);
        QFETCH(QString, control);
        QFETCH(QString, text);
        Window x;
        x.Load(setup);
        const Validated ui = x.Validate(validation::Answer::Default);
        QVERIFY(ui.passed);
        QCOMPARE(ui.reports.size(), std::size_t(1));
        QCOMPARE(x.W<QLineEdit>(control.toLatin1().constData())->text(), text);
        // What the page shows now is what is saved.
        const Validated again = x.Validate(validation::Answer::Fix);
        QVERIFY(again.passed);
    }
};

// QTEST_MAIN creates the application object and runs every slot of TestPages in order.
QTEST_MAIN(TestPages)
#include "test_pages.moc"
