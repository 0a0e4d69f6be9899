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
#include <QTableWidget>
#include <QTest>

#include <functional>

#include "model/device.h"
#include "ui/mainwindow.h"
#include "ui/pages/page_zv4.h"
#include "ui/pages/pages.h"
#include "validation/validation.h"
#include "widgets/row_layout.h"

using namespace zavro;
using namespace zavro::ui;
using Setup = std::function<void(T_Command_DEVICE&)>;
Q_DECLARE_METATYPE(Setup)

namespace {

struct Window {
    std::unique_ptr<TProgram> program;
    TFormMain* f = nullptr;

    Window() {
        PageRegistry pages;
        RegisterPages(pages);
        program = StartProgram({}, std::move(pages));
        f = program->FormMain.get();
        f->show();
        f->activateWindow();
        if (!QTest::qWaitForWindowActive(f)) qWarning("window not active");
        Work().Set_FileKey("key");
    }
    T_Command_DEVICE& Work() const { return *f->WorkDevice(); }
    template <class T = QWidget> T* W(const char* name) const {
        T* w = f->findChild<T*>(QString::fromLatin1(name));
        if (w == nullptr) qWarning("no control %s", name);
        return w;
    }
    void Show(PageId page) const { f->GotoItem(f->Tab(page), nullptr); }
    void Load(const Setup& setup) const {
        if (setup) setup(Work());
        f->Redraw_All();
    }
    void ClickIn(QWidget* w) const { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2)); }
    // Empties a masked edit and types from its first position.
    void Retype(QLineEdit* e, const QString& typed) const {
        ClickIn(e);
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClick(e, Qt::Key_Home);
        QTest::keyClicks(e, typed);
    }
    ZV4Page* Zv4() const { return dynamic_cast<ZV4Page*>(f->Page(PageId::ZV4)); }
};

struct AnsweringUi : validation::ValidationUi {
    TFormMain* f;
    validation::Answer answer;
    std::vector<validation::FailureReport> reports;
    AnsweringUi(TFormMain* form, validation::Answer a) : f(form), answer(a) {}
    validation::Answer ShowFailure(const validation::FailureReport& r) override {
        reports.push_back(r);
        return answer;
    }
    void GotoItem(const validation::ItemRef& item) override {
        QVERIFY(f->GotoItem(item.page, item.control, item.row, item.column));
    }
    void RedrawPage(const std::string& page) override { f->RedrawPage(page); }
    bool GprsEqualChecked() override { return false; }
    void ClearGprsEqual() override {}
};

} // namespace

class TestPagesPhonesIp : public QObject {
    Q_OBJECT

private slots:
    // ---- IP/UDP ----

    void identifierShownAndTyped() {
        Window x;
        x.Load([](T_Command_DEVICE& d) { d.Set_Ident("12ab"); });
        x.Show(PageId::ZV4);
        auto* e = x.W<QLineEdit>("E_ZV4_Ident");
        QCOMPARE(e->displayText(), QStringLiteral("0000-0000-12AB"));
        x.f->UnLoad_All();
        QCOMPARE(x.Work().Get_Ident(), std::string("0000000012AB"));
        x.Retype(e, QStringLiteral("1x2"));
        x.ClickIn(x.W<QLineEdit>("E_ZV4_Duty1"));
        QCOMPARE(e->displayText(), QStringLiteral("1200-0000-0000"));
        x.f->UnLoad_All();
        QCOMPARE(x.Work().Get_Ident(), std::string("120000000000"));
    }

    void keyReadableOnlyWhileFocused() {
        Window x;
        x.Load([](T_Command_DEVICE& d) { d.Set_CryptKey(2, "0123456789abcdef"); });
        x.Show(PageId::ZV4);
        auto* key = x.W<QLineEdit>("E_ZV4_Key2");
        QCOMPARE(key->echoMode(), QLineEdit::Password);
        x.ClickIn(key);
        QCOMPARE(key->echoMode(), QLineEdit::Normal);
        QCOMPARE(key->displayText(), QStringLiteral("01-23-45-67-89-AB-CD-EF"));
        QTest::keyClick(key, Qt::Key_Home);
        QTest::keyClicks(key, "fe");
        x.ClickIn(x.W<QLineEdit>("E_ZV4_Duty1"));
        QCOMPARE(key->echoMode(), QLineEdit::Password);
        x.f->UnLoad_All();
        QCOMPARE(x.Work().Get_CryptKey(2), std::string("FE23456789ABCDEF"));
        // Unticking the box shows the key; ticking hides it again.
        auto* box = x.W<QCheckBox>("CB_ZV4_KeyHide");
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
        const std::string before = x.Work().Get_CryptKey(1);
        int next = 0;
        x.Zv4()->SetDigitSource([&next] { return (next++ * 7) % 16; });
        QTest::mouseClick(x.W<QPushButton>("B_ZV4_KeyGenerate"), Qt::LeftButton);
        QCOMPARE(x.Work().Get_CryptKey(1), before); // only at the next unload
        x.f->UnLoad_All();
        QCOMPARE(x.Work().Get_CryptKey(1), std::string("07E5C3A18F6D4B29"));
        QTest::mouseClick(x.W<QPushButton>("B_ZV4_KeyClear"), Qt::LeftButton);
        x.f->UnLoad_All();
        for (int i = 1; i <= 4; ++i) QCOMPARE(x.Work().Get_CryptKey(i), std::string("5C5C5C5C5C5C5C5C"));
    }

    void numbersAndSpinners() {
        Window x;
        x.Load([](T_Command_DEVICE& d) { d.Set_WaitAnswer(61); });
        x.Show(PageId::ZV4);
        auto* answer = x.W<QLineEdit>("E_ZV4_Answer");
        QCOMPARE(answer->text(), QStringLiteral("61"));
        auto* ud = x.W<TUpDown>("UD_ZV4_Duty2");
        QCOMPARE(ud->Min(), 10);
        QCOMPARE(ud->Max(), 900);
        QCOMPARE(x.W<TUpDown>("UD_ZV4_NoAnswer")->Max(), 100);
        auto* duty2 = x.W<QLineEdit>("E_ZV4_Duty2");
        x.ClickIn(duty2);
        duty2->selectAll();
        QTest::keyClicks(duty2, "4a5");
        QCOMPARE(duty2->text(), QStringLiteral("45"));
        x.f->UnLoad_All();
        QCOMPARE(x.Work().Get_Duty2(), 45);
        QCOMPARE(x.Work().Get_WaitAnswer(), 61);
    }

    void zv4Layout() {
        Window x;
        x.Show(PageId::ZV4);
        QWidget* tab = x.f->Tab(PageId::ZV4);
        for (QWidget* w : tab->findChildren<QWidget*>()) {
            const QRect r(w->mapTo(tab, QPoint(0, 0)), w->size());
            if (w->isVisibleTo(tab)) QVERIFY2(tab->rect().contains(r), qPrintable(w->objectName()));
        }
        // The second duty period stands on the line of the first.
        QCOMPARE(x.W("E_ZV4_Duty2")->y(), x.W("E_ZV4_Duty1")->y());
        QVERIFY(x.W("L_ZV4_Duty2_1")->x() > x.W("L_ZV4_Sec1")->x());
        QCOMPARE(x.W<QLabel>("L_ZV4_Duty1_1")->text(),
                 QStringLiteral("Период сообщений \"дежурный режим\":     тип 1 "));
    }

    // ---- Validation in the window ----

    void fixFocusesControl_data() {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        const auto row = [](const char* name, Setup s, const char* page, const char* control, int r = 0, int c = 0) {
            QTest::newRow(name) << s << QString::fromLatin1(page) << QString::fromLatin1(control) << r << c;
        };
        row("duty 1", [](T_Command_DEVICE& d) { d.Set_Duty1(9); }, "Tab_ZV4", "E_ZV4_Duty1");
        row("duty 2", [](T_Command_DEVICE& d) { d.Set_Duty2(901); }, "Tab_ZV4", "E_ZV4_Duty2");
        row("answer", [](T_Command_DEVICE& d) { d.Set_WaitAnswer(1); }, "Tab_ZV4", "E_ZV4_Answer");
        row("no answer", [](T_Command_DEVICE& d) { d.Set_NoAnswer(0); }, "Tab_ZV4", "E_ZV4_NoAnswer");
    }
    void fixFocusesControl() {
        QFETCH(Setup, setup);
        QFETCH(QString, page);
        QFETCH(QString, control);
        QFETCH(int, row);
        QFETCH(int, column);
        Window x;
        x.Load(setup);
        x.Show(PageId::Common);
        x.f->UnLoad_All();
        AnsweringUi ui(x.f, validation::Answer::Fix);
        QVERIFY(!validation::Check_All(x.Work(), ui));
        QCOMPARE(ui.reports.size(), std::size_t(1));
        QCOMPARE(x.f->PagesParam->currentWidget()->objectName(), page);
        QCOMPARE(QApplication::focusWidget()->objectName(), control);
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
        x.f->UnLoad_All();
        AnsweringUi ui(x.f, validation::Answer::Default);
        QVERIFY(validation::Check_All(x.Work(), ui));
        QCOMPARE(ui.reports.size(), std::size_t(1));
        QCOMPARE(x.W<QLineEdit>(control.toLatin1().constData())->text(), text);
        x.f->UnLoad_All();
        AnsweringUi again(x.f, validation::Answer::Fix);
        QVERIFY(validation::Check_All(x.Work(), again));
    }
};

QTEST_MAIN(TestPagesPhonesIp)
#include "test_pages_phones_ip.moc"
