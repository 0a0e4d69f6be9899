// Start-up of the program: the windows and objects created in order, the
// window's frame, and the command line with and without "-debug".
#define QTEST_QPA_MOUSE_HANDLING
#include <QTest>

#include "model/device.h"
#include "widgets/grid/grid_editors.h"
#include "widgets/hints.h"
#include "widgets/resources.h"
#include "dialogs/dialog_config.h"
#include "ui/mainwindow.h"

#include <QHeaderView>

using namespace zavro;
using namespace zavro::ui;

namespace {

using Args = std::vector<std::string>;

// Start shows the main form and waits first for it to be exposed and then for StartupDone() to
// turn true. Either wait timing out gives nullptr, so every test checks the pointer with QVERIFY
// before using it. The returned pointer owns the whole program until the test ends.
std::unique_ptr<TProgram> Start(const Args& args) {
    auto program = StartProgram(args);
    program->FormMain->show();
    if (!QTest::qWaitForWindowExposed(program->FormMain.get())) return nullptr;
    if (!QTest::qWaitFor([&] { return program->FormMain->StartupDone(); })) return nullptr;
    return program;
}

} // namespace

// Registers the Args alias as a metatype so that QTest data columns can carry a vector of strings.
Q_DECLARE_METATYPE(Args)

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the arguments, the expected debug flag and the expected start file. "-DEBUG"
    // still turns debug on, so the flag's case does not matter. In the last row "-debug" comes
    // after a file name and is not taken as the flag: debug stays false and only "x.gsm" is the
    // start file.
    void commandLine_data() {
        QTest::addColumn<Args>("args");
        QTest::addColumn<bool>("debug");
        QTest::addColumn<QString>("startFile"); // "-" for none
        QTest::newRow("none") << Args{} << false << "-";
        QTest::newRow("a file") << Args{"conf.ini"} << false << "conf.ini";
        QTest::newRow("-debug alone") << Args{"-debug"} << true << "-";
        QTest::newRow("-DEBUG and a file") << Args{"-DEBUG", "a b.CRY"} << true << "a b.CRY";
        QTest::newRow("-debug second is a file name") << Args{"x.gsm", "-debug"} << false << "x.gsm";
    }
    void commandLine() {
        QFETCH(Args, args);
        QFETCH(bool, debug);
        QFETCH(QString, startFile);
        const CommandLine cl = ParseCommandLine(args);
        QCOMPARE(cl.debug, debug);
        // An absent start file is mapped to "-", so the empty and the filled optional are compared
        // through one QString column.
        QCOMPARE(cl.startFile ? QString::fromStdString(*cl.startFile) : QStringLiteral("-"), startFile);
    }

    void startWithoutArguments() {
        auto program = Start({});
        QVERIFY(program);
        TFormMain& f = *program->FormMain;
        // The device objects, the lexer objects and every dialog must all exist once start-up is
        // done, even with no file given.
        QVERIFY(program->WorkDevice && program->ProbeDevice && program->LexPipe && program->Lexema);
        QVERIFY(program->FormErrorMessage && program->FormOkMessage && program->DialogConfig &&
                program->FormDialogSetKeyConfig && program->FormSelectPathTree && program->FormLogicalDisks);
        QVERIFY(HintManager::Instance() != nullptr);
        QVERIFY(f.FirstShown());
        // The minimum size equals the maximum, so the window's frame keeps it at 737×513 and it
        // cannot be resized.
        QCOMPARE(f.size(), QSize(737, 513));
        QCOMPARE(f.minimumSize(), f.maximumSize());
        QCOMPARE(f.windowTitle(), QStringLiteral("Конфигуратор ЗАВРО \"Корвал IP/GPRS 16\" v.4.3.0.4   =>   "));
        // The defaults are in WorkDevice.
        T_Command_DEVICE defaults;
        defaults.SetDefaults();
        // A device fresh from SetDefaults() and WorkDevice report the same version, which shows
        // the work device starts from the defaults.
        QCOMPARE(program->WorkDevice->Get_Version(), defaults.Get_Version());
        QCOMPARE(grid::SG_Tag(nullptr), 0);
        // The pages in tab order, "Текст" hidden.
        const QStringList captions = {"Общие", "Режимы", "Индикация", "Шлейфы", "Реле", "Ключи", "SMS",
                                      "SMS-К", "GSM-дозвон", "IP/UDP", "GPRS", "Ethernet", "Расширения", "Текст"};
        // 14 pages are checked caption by caption in tab order. Index 13 is the text page, which
        // stays hidden without "-debug".
        QCOMPARE(f.PagesParam->count(), 14);
        for (int i = 0; i < 14; ++i) QCOMPARE(f.PagesParam->tabText(i), captions[i]);
        QVERIFY(!f.PagesParam->isTabVisible(13));
        QVERIFY(f.PagesParam->isVisible());
        QCOMPARE(f.PagesParam->size(), QSize(724, 441));
        // Every tab in view at once: inside the bar, none overlapping.
        TMultiRowTabBar* bar = f.PagesParam->Bar();
        QVERIFY(bar->RowCount() >= 1);
        // Only the 13 visible tabs are walked. Each rectangle must lie inside the bar and must not
        // intersect any earlier tab, so every tab is in view however many rows the bar uses.
        for (int i = 0; i < 13; ++i) {
            const QRect r = bar->TabRect(i);
            QVERIFY2(bar->rect().contains(r), qPrintable(captions[i]));
            for (int j = 0; j < i; ++j) QVERIFY(!r.intersects(bar->TabRect(j)));
        }
        QCOMPARE(HelpContext(f.Tab(PageId::Keys)), 700);
        // The command buttons: tags, hint keys, tab order.
        const QList<BitBtn*> buttons = {f.B_Open, f.B_Print, f.B_SaveToDevice, f.B_Save, f.B_Default, f.B_Config};
        const int tags[] = {1, 2, 3, 4, 6, 7};
        // The tags skip 5 (1, 2, 3, 4, 6, 7), while the help contexts follow list position, 10 to
        // 15. For example, B_Default has tag 6 but help context 14.
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(buttons[i]->Tag(), tags[i]);
            QCOMPARE(HelpContext(buttons[i]), 10 + i);
            QVERIFY(buttons[i]->isVisible());
            QCOMPARE(buttons[i]->height(), 61);
            QVERIFY(buttons[i]->text().isEmpty()); // drawn into the glyph
        }
        // Starting from B_Open, each Tab press must land on the next button of the list, which
        // checks that the focus chain follows the list order.
        f.B_Open->setFocus();
        for (int i = 1; i < 6; ++i) {
            QTest::keyClick(f.focusWidget(), Qt::Key_Tab);
            QCOMPARE(f.focusWidget(), static_cast<QWidget*>(buttons[i]));
        }
        // List mode is hidden; its header cannot be dragged.
        for (QWidget* w : std::initializer_list<QWidget*>{f.ListFileConfig, f.LabelPozList, f.B_CancelOpenList,
                                                          f.B_OpenLIst, f.B_OpenDirectly, f.LB_1Wire})
            QVERIFY(!w->isVisible());
        // Column 2 is 185 pixels wide, and column 1 is in Fixed mode, so its section cannot be
        // resized by dragging.
        QCOMPARE(f.ListFileConfig->header()->sectionSize(2), 185);
        QCOMPARE(f.ListFileConfig->header()->sectionResizeMode(1), QHeaderView::Fixed);
        QVERIFY(!f.ST_MessText->isVisible());
    }

    void startWithDebug() {
        // "missing.ini" does not exist, yet start-up still completes, and the parsed command line
        // is kept by the form.
        auto program = Start({"-debug", "missing.ini"});
        QVERIFY(program);
        TFormMain& f = *program->FormMain;
        QVERIFY(f.PagesParam->isTabVisible(f.PagesParam->indexOf(f.TabDebug)));
        QCOMPARE(f.L_Memo1->text(), QStringLiteral("Текстовый файл конфигурации:"));
        QVERIFY(f.StartCommandLine().debug);
        QCOMPARE(QString::fromStdString(f.StartCommandLine().startFile.value_or("")), QStringLiteral("missing.ini"));
        // The text page is reached with the tab bar like any other.
        const QRect r = f.PagesParam->Bar()->TabRect(13);
        QTest::mouseClick(f.PagesParam->Bar(), Qt::LeftButton, {}, r.center());
        QCOMPARE(f.PagesParam->currentWidget(), f.TabDebug);
        // SetMemoText takes Windows-1251 bytes, and Memo1 must show them decoded as the Unicode
        // text compared below.
        f.SetMemoText("ks 1 \xCA\xEB\xFE\xF7"); // Windows-1251 text
        QCOMPARE(f.Memo1->toPlainText(), QStringLiteral("ks 1 Ключ"));
    }

    // Every caption of the list mode's buttons is drawn on one line below
    // its picture, as on the other buttons.
    void listButtonCaptionsOnOneLine() {
        auto program = Start({});
        QVERIFY(program);
        TFormMain& f = *program->FormMain;
        for (BitBtn* b : {f.B_CancelOpenList, f.B_OpenLIst, f.B_OpenDirectly, f.B_Open, f.B_SaveToDevice}) {
            // Each caption is looked up by the button's tag and laid out with word wrap in the
            // button's width less 6 pixels. A height of at most one font line means the caption
            // did not wrap.
            const QString caption = CaptionText(CaptionsMain(), b->Tag());
            const QRect text = QFontMetrics(b->font()).boundingRect(
                QRect(0, 0, b->width() - 6, 0), Qt::AlignHCenter | Qt::TextWordWrap, caption);
            QVERIFY2(text.height() <= QFontMetrics(b->font()).height(), qPrintable(caption));
        }
    }

    // "Настройки" shows the settings dialog, clicked or pressed with Enter
    // while it has the focus.
    void configButtonShowsSettings_data() {
        QTest::addColumn<bool>("enter");
        QTest::newRow("click") << false;
        QTest::newRow("Enter on the focused button") << true;
    }
    void configButtonShowsSettings() {
        QFETCH(bool, enter);
        auto program = Start({});
        QVERIFY(program);
        TDialogConfig* dialog = program->DialogConfig.get();
        bool seen = false;
        // This zero timer must run before the click returns, or seen is still false at the final
        // check. The test therefore relies on the click running an event loop while the dialog is
        // open. reject() closes the dialog so that the click can return.
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(static_cast<QWidget*>(dialog)->isVisible());
            seen = true;
            static_cast<QDialog*>(dialog)->reject();
        });
        BitBtn* button = program->FormMain->B_Config;
        if (enter) {
            button->setFocus();
            QTest::keyClick(button, Qt::Key_Return);
        } else {
            QTest::mouseClick(button, Qt::LeftButton);
        }
        QVERIFY(seen);
    }
};

// QTEST_MAIN creates the application object and runs every private slot of TestStartup, once per
// data row where a _data slot exists.
QTEST_MAIN(TestStartup)
#include "test_startup.moc"
