// The conventions of the main window driven through small test pages
// registered like the editor pages: row highlighting, caption clicks,
// up-downs, the control remembered per page, GotoItem, tab and column
// hints, the cell message and the orders of Redraw_All and UnLoad_All.
#define QTEST_QPA_MOUSE_HANDLING
#include <QRadioButton>
#include <QToolTip>
#include <QTest>

#include "model/device.h"
#include "widgets/grid/grid_editors.h"
#include "widgets/hints.h"
#include "widgets/look.h"
#include "ui/mainwindow.h"
#include "widgets/row_layout.h"

using namespace zavro;
using namespace zavro::ui;

namespace {

// Holds Redraw and UnLoad calls in the order they happen, as "R:" or "U:" plus the page name. Each
// test clears it before it compares.
std::vector<std::string> g_log;
// Stays null until StartProgram returns. Until then every UnLoad is logged, whatever configuration
// it receives.
const T_Command_DEVICE* g_work = nullptr; // the program's working configuration

// A page with two edit rows (one with an up-down and a unit), two radio
// buttons and a grid with a text-edit column.
class TestPage : public EditorPage {
public:
    explicit TestPage(std::string name) : name_(std::move(name)) {}
    // Object names follow the E_, UD_, RB_ and SG_ prefixes plus the page name, and the tests look
    // them up by those names. RowLayout gives each row labels named L_<row>_0, _1 and _2, which
    // the tests treat as strip, caption and unit.
    void Create(TFormMain&, QWidget* tab) override {
        const QString n = QString::fromStdString(name_);
        auto* a = new QLineEdit(tab);
        a->setObjectName("E_" + n + "_A");
        auto* b = new QLineEdit(tab);
        b->setObjectName("E_" + n + "_B");
        auto* ud = new TUpDown(tab);
        ud->setObjectName("UD_" + n + "_B");
        // The range matches the caption. upDownFocusesItsEdit relies on it: 47 steps up to 48 and
        // then stays there.
        ud->SetRange(0, 48);
        auto* r1 = new QRadioButton(QStringLiteral("один"), tab);
        r1->setObjectName("RB_" + n + "_1");
        auto* r2 = new QRadioButton(QStringLiteral("два"), tab);
        r2->setObjectName("RB_" + n + "_2");
        RowLayout rows(tab, 8, 8, 400);
        rows.AddRow(n + "_A", QStringLiteral("Первая строка "), a, 80);
        rows.AddRow(n + "_B", QStringLiteral("Период (0..48) "), b, 40, ud, QStringLiteral("  час."));
        rows.AddRow(n + "_R1", QString(), r1, 0);
        rows.AddRow(n + "_R2", QString(), r2, 0);
        // Finish returns the bottom of the last row, and the grid is placed 8 pixels below it.
        const int bottom = rows.Finish();
        auto* grid = new QTableWidget(4, 3, tab);
        grid->setObjectName("SG_" + n);
        grid->setGeometry(8, bottom + 8, 330, 130);
        grid::TGridEdit* edit = grid::SG_Create_TextEdit(grid, 1);
        // The column editor gets hint 511 and the grid itself gets 510. gridColumnHint expects
        // column 1 to show 511 and other columns to fall back to 510.
        SetControlHint(edit, 511);
        // Only rows 1 to 3 of column 1 get the editor, so row 0 stays a title row.
        for (int r = 1; r < 4; ++r) grid::SG_Edit_Enable(grid::EditorKind::TextEdit, grid, r, 1);
        SetControlHint(grid, 510);
    }
    void Redraw(T_Command_DEVICE&) override { g_log.push_back("R:" + name_); }
    // Only what reaches the working configuration is logged: the window also
    // unloads into copies to see whether anything changed.
    void UnLoad(T_Command_DEVICE& work) override {
        if (g_work == nullptr || &work == g_work) g_log.push_back("U:" + name_);
    }

private:
    std::string name_;
};

struct Fixture {
    std::unique_ptr<TProgram> program;
    TFormMain* f = nullptr;

    // Registers four test pages under Common, Mode, Keys and P485; any other page id has no page.
    // The log is cleared before StartProgram, so firstShowRedrawsInOrder sees only start-up calls.
    // The waits for activation and StartupDone make sure mouse and key events reach a ready
    // window.
    Fixture() {
        PageRegistry pages;
        pages.Register(PageId::Common, std::make_unique<TestPage>("Common"));
        pages.Register(PageId::Mode, std::make_unique<TestPage>("Mode"));
        pages.Register(PageId::Keys, std::make_unique<TestPage>("KEY"));
        pages.Register(PageId::P485, std::make_unique<TestPage>("485"));
        g_log.clear();
        program = StartProgram({}, std::move(pages));
        // Set only after start-up, so the UnLoad calls made during start-up are logged without the
        // filter.
        g_work = program->WorkDevice.get();
        f = program->FormMain.get();
        f->show();
        f->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f));
        QVERIFY(QTest::qWaitFor([this] { return f->StartupDone(); }));
    }
    // Searches the whole main window by object name and returns null when no such child of type T
    // exists.
    template <class T = QWidget> T* W(const QString& name) const { return f->findChild<T*>(name); }
    // Clicks the centre of the tab's rectangle in the multi-row bar, so the page change goes
    // through the bar's mouse handling as a user's click would.
    void ClickTab(PageId page) {
        const int i = f->PagesParam->indexOf(f->Tab(page));
        QTest::mouseClick(f->PagesParam->Bar(), Qt::LeftButton, {}, f->PagesParam->Bar()->TabRect(i).center());
    }
};

// A widget counts as highlighted when its control colour equals the focus yellow.
bool Lit(QWidget* w) { return ControlColor(w) == FocusYellow(); }

} // namespace

class TestFrame : public QObject {
    Q_OBJECT
private slots:
    // Redraws run in PageId order (Common, Mode, Keys, P485), but unloads run in a different fixed
    // order (Mode, Keys, Common, P485). UnLoad_All repeats that same unload order.
    void firstShowRedrawsInOrder() {
        Fixture x;
        // Redrawn, then taken back (leaving the configuration as it is) for
        // the unchanged point of the changes.
        QCOMPARE(g_log, (std::vector<std::string>{"R:Common", "R:Mode", "R:KEY", "R:485", "U:Mode", "U:KEY",
                                                  "U:Common", "U:485"}));
        g_log.clear();
        x.f->UnLoad_All();
        QCOMPARE(g_log, (std::vector<std::string>{"U:Mode", "U:KEY", "U:Common", "U:485"}));
        g_log.clear();
        // RedrawPage returns true for every known tab name, even one with no registered page, as
        // Tab_GPRS shows; only an unknown name gives false. Only the Keys page actually redraws,
        // so the log holds one entry.
        QVERIFY(x.f->RedrawPage("Tab_Keys"));
        QVERIFY(!x.f->RedrawPage("Tab_Nothing"));
        QVERIFY(x.f->RedrawPage("Tab_GPRS")); // not registered: nothing runs
        QCOMPARE(g_log, (std::vector<std::string>{"R:KEY"}));
    }

    // Clicking an edit highlights the edit and all three labels of its row, but no other row. The
    // window also records the edit as the page's last control.
    void rowLightsUpAndGoesOut() {
        Fixture x;
        auto* b = x.W<QLineEdit>("E_Common_B");
        QLabel* strip = x.W<QLabel>("L_Common_B_0");
        QLabel* caption = x.W<QLabel>("L_Common_B_1");
        QLabel* unit = x.W<QLabel>("L_Common_B_2");
        QVERIFY(strip && caption && unit);
        // The caption's buddy is the edit, and that link is how caption clicks reach the edit.
        QCOMPARE(caption->buddy(), static_cast<QWidget*>(b));
        QTest::mouseClick(b, Qt::LeftButton);
        QVERIFY(b->hasFocus());
        for (QWidget* w : std::initializer_list<QWidget*>{b, strip, caption, unit}) QVERIFY(Lit(w));
        QVERIFY(!Lit(x.W<QLabel>("L_Common_A_1")));
        QCOMPARE(x.f->LastControl(PageId::Common), static_cast<QWidget*>(b));
        // To the first row: the second row goes out, the first lights up.
        QTest::mouseClick(x.W<QLabel>("L_Common_A_1"), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), x.W("E_Common_A"));
        QVERIFY(Lit(x.W("L_Common_A_0")));
        for (QWidget* w : std::initializer_list<QWidget*>{b, strip, caption, unit}) QVERIFY(!Lit(w));
        // Once the row goes out, the edit's colour is back to its normal colour, not just
        // something other than yellow.
        QCOMPARE(ControlColor(b), NormalColor(b));
    }

    // A click on any of the row's three labels focuses the row's edit. When the edit is disabled,
    // the click focuses nothing.
    void captionClicks_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("focused");
        QTest::newRow("caption") << "L_Common_B_1" << true << true;
        QTest::newRow("unit") << "L_Common_B_2" << true << true;
        QTest::newRow("strip") << "L_Common_B_0" << true << true;
        QTest::newRow("disabled row") << "L_Common_B_1" << false << false;
    }
    void captionClicks() {
        QFETCH(QString, label);
        QFETCH(bool, enabled);
        QFETCH(bool, focused);
        Fixture x;
        auto* b = x.W<QLineEdit>("E_Common_B");
        b->setEnabled(enabled);
        // Focus is moved to another edit first, so a true result can only come from the click.
        x.W("E_Common_A")->setFocus();
        QLabel* l = x.W<QLabel>(label);
        QTest::mouseClick(l, Qt::LeftButton, {}, QPoint(2, l->height() / 2));
        QCOMPARE(b->hasFocus(), focused);
    }

    // A click near the top of the up-down raises the value by one, from 47 to 48, and moves focus
    // to its edit with the row lit. The Down key in the edit lowers it again.
    void upDownFocusesItsEdit() {
        Fixture x;
        auto* b = x.W<QLineEdit>("E_Common_B");
        auto* ud = x.W<TUpDown>("UD_Common_B");
        b->setText("47");
        x.W("E_Common_A")->setFocus();
        QTest::mouseClick(ud, Qt::LeftButton, {}, QPoint(ud->width() / 2, 3));
        QVERIFY(b->hasFocus());
        QVERIFY(Lit(x.W("L_Common_B_1")));
        QCOMPARE(b->text(), QStringLiteral("48"));
        QTest::mouseClick(ud, Qt::LeftButton, {}, QPoint(ud->width() / 2, 3));
        QCOMPARE(b->text(), QStringLiteral("48")); // the range ends at 48
        QTest::keyClick(b, Qt::Key_Down);
        QCOMPARE(b->text(), QStringLiteral("47"));
    }

    // Returning to a page gives focus back to its last control only while that control is still
    // enabled, visible and, for a radio button, still checked.
    void pageGivesFocusBack_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("change"); // what happens while the page is away
        QTest::addColumn<bool>("restored");
        QTest::newRow("edit kept") << "E_Mode_B" << "" << true;
        QTest::newRow("edit disabled") << "E_Mode_B" << "disable" << false;
        QTest::newRow("edit hidden") << "E_Mode_B" << "hide" << false;
        QTest::newRow("radio kept") << "RB_Mode_2" << "" << true;
        QTest::newRow("radio deselected") << "RB_Mode_2" << "deselect" << false;
    }
    void pageGivesFocusBack() {
        QFETCH(QString, control);
        QFETCH(QString, change);
        QFETCH(bool, restored);
        Fixture x;
        x.ClickTab(PageId::Mode);
        QWidget* c = x.W(control);
        // The click lands 5 pixels from the left edge, on the control itself rather than the radio
        // button's caption area.
        QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(5, c->height() / 2));
        QVERIFY(c->hasFocus());
        x.ClickTab(PageId::Keys);
        if (change == "disable") c->setEnabled(false);
        if (change == "hide") c->hide();
        if (change == "deselect") x.W<QRadioButton>("RB_Mode_1")->setChecked(true);
        x.ClickTab(PageId::Mode);
        QCOMPARE(c->hasFocus(), restored);
        // When focus is not restored, the control also stops being the page's remembered control.
        QCOMPARE(x.f->LastControl(PageId::Mode) == c, restored);
    }

    void gotoItem() {
        Fixture x;
        QCOMPARE(x.f->PagesParam->currentWidget(), x.f->Tab(PageId::Common));
        // GotoItem switches to the named page and then focuses the named control there.
        QVERIFY(x.f->GotoItem("Tab_485", "E_485_A"));
        QCOMPARE(x.f->PagesParam->currentWidget(), x.f->Tab(PageId::P485));
        QVERIFY(x.W("E_485_A")->hasFocus());
        // Forward from the last page on to the first.
        QVERIFY(x.f->GotoItem("Tab_Mode", "RB_Mode_1"));
        QCOMPARE(x.f->PagesParam->currentWidget(), x.f->Tab(PageId::Mode));
        QVERIFY(x.W("RB_Mode_1")->hasFocus());
        // The page in front: only the control.
        QVERIFY(x.f->GotoItem("Tab_Mode", "E_Mode_B"));
        QVERIFY(x.W("E_Mode_B")->hasFocus());
        // A grid cell.
        QVERIFY(x.f->GotoItem("Tab_Keys", "SG_KEY", 2, 1));
        auto* grid = x.W<QTableWidget>("SG_KEY");
        QVERIFY(grid->hasFocus());
        QCOMPARE(grid->currentRow(), 2);
        QCOMPARE(grid->currentColumn(), 1);
        // Unknown names, and the hidden text page, change nothing.
        QVERIFY(!x.f->GotoItem("Tab_Keys", "E_Nothing"));
        QVERIFY(!x.f->GotoItem("Tab_Nothing", ""));
        QVERIFY(x.f->GotoItem("TabDebug", ""));
        QCOMPARE(x.f->PagesParam->currentWidget(), x.f->Tab(PageId::Keys));
    }

    // The multi-row bar keeps the selected tab's row lowest, next to the page, and moves a whole
    // row at a time.
    void selectedTabRowIsNextToThePage() {
        Fixture x;
        TMultiRowTabBar* bar = x.f->PagesParam->Bar();
        // The thirteen captions do not fit the page control's width on one row.
        QVERIFY(bar->RowCount() > 1);
        const auto row = [&](PageId id) { return bar->TabRect(static_cast<int>(id)).top(); };
        // This is the top of the lowest row. For example, a bar 60 high with tabs 20 high gives
        // 40.
        const int bottom = bar->height() - bar->TabRect(0).height();
        x.ClickTab(PageId::Common);
        QCOMPARE(row(PageId::Common), bottom);
        // The first page on another row than "Общие" (rows run in tab order).
        int other = -1;
        // Finds the first page, in tab order, whose tab is on a row other than the one selected
        // Common sits on, and stops as soon as one is found.
        for (int i = 1; i < kEditorPageCount && other < 0; ++i)
            if (row(static_cast<PageId>(i)) != bottom) other = i;
        QVERIFY(other > 0);
        const auto page = static_cast<PageId>(other);
        QVERIFY(row(page) < bottom);
        x.ClickTab(page);
        QCOMPARE(row(page), bottom);
        QCOMPARE(row(PageId::Mode), row(PageId::Common)); // a row moves as a whole
        // Selecting the other page moved Common's row away from the bottom, and Mode moved with
        // it.
        QVERIFY(row(PageId::Common) < bottom);
        // Every page's tab stays in view inside the bar.
        for (int i = 0; i < kEditorPageCount; ++i)
            QVERIFY(bar->rect().contains(bar->TabRect(i)));
    }

    // My_onShowHint returns a tab's hint text for a point in the bar: 700 for Keys and 1200 for
    // GPRS, a tab with no registered test page. The 3000 ms timeouts leave room for the tooltip's
    // 1000 ms delay.
    void tabHintFollowsPointer() {
        Fixture x;
        TMultiRowTabBar* bar = x.f->PagesParam->Bar();
        const QRect keys = bar->TabRect(static_cast<int>(PageId::Keys));
        const QRect gprs = bar->TabRect(static_cast<int>(PageId::GPRS));
        QCOMPARE(x.f->My_onShowHint(bar, keys.center()), HintText(700));
        QCOMPARE(x.f->My_onShowHint(bar, gprs.center()), HintText(1200));
        // Through the hint window: after 1000 ms at rest, and again while moving along the tabs.
        QTest::mouseMove(bar, keys.center());
        QTRY_COMPARE_WITH_TIMEOUT(QToolTip::text(), HintText(700), 3000);
        QTest::mouseMove(bar, gprs.center());
        QTRY_COMPARE_WITH_TIMEOUT(QToolTip::text(), HintText(1200), 3000);
    }

    void gridColumnHint() {
        Fixture x;
        x.ClickTab(PageId::Keys);
        auto* grid = x.W<QTableWidget>("SG_KEY");
        const QPoint col1 = grid->visualRect(grid->model()->index(1, 1)).center();
        const QPoint col2 = grid->visualRect(grid->model()->index(1, 2)).center();
        QCOMPARE(x.f->My_onShowHint(grid->viewport(), col1), HintText(511));
        // An empty result from My_onShowHint leaves the choice to the hint manager, which then
        // returns the grid's own hint, 510.
        QCOMPARE(x.f->My_onShowHint(grid->viewport(), col2), QString()); // the grid's own then
        QTest::mouseMove(grid->viewport(), col1);
        QCOMPARE(HintManager::Instance()->HintFor(grid->viewport(), col1), HintText(511));
        QTest::mouseMove(grid->viewport(), col2);
        QCOMPARE(HintManager::Instance()->HintFor(grid->viewport(), col2), HintText(510));
    }

    // The cell message is shown at once. The hide timer's 2000 ms interval must run out within the
    // 3000 ms wait, and opening a cell editor with Return hides the message before then.
    void cellMessage() {
        Fixture x;
        x.ClickTab(PageId::Keys);
        auto* grid = x.W<QTableWidget>("SG_KEY");
        x.f->ShowCellMessage(grid, 2, 1, QStringLiteral("Повтор (ключ №3)"));
        QVERIFY(x.f->ST_MessText->isVisible());
        QCOMPARE(x.f->T_HideToolTip->interval(), 2000);
        QTRY_VERIFY_WITH_TIMEOUT(!x.f->ST_MessText->isVisible(), 3000);
        // Opening an editor hides it at once.
        x.f->ShowCellMessage(grid, 2, 1, QStringLiteral("Повтор (ключ №3)"));
        grid->setFocus();
        grid->setCurrentCell(1, 1);
        QTest::keyClick(grid, Qt::Key_Return);
        QVERIFY(!x.f->ST_MessText->isVisible());
    }
};

QTEST_MAIN(TestFrame)
#include "test_frame.moc"
