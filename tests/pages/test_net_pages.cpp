// The pages GPRS, Ethernet and Extensions in the main window, driven
// through real clicks and key presses: "=" and its copying, GPRS switched
// off, the Ethernet mode radios and their enabling, the Modes page's lock
// box, and validation bringing the GPRS and Ethernet controls into view.
#define QTEST_QPA_MOUSE_HANDLING
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <functional>

#include "pages/stored_forms.h"
#include "model/command_table.h"
#include "format/writer.h"
#include "model/device.h"
#include "ui/document_ops.h"
#include "pages/page_window.h"
#include "ui/mainwindow.h"
#include "ui/pages/pages.h"
#include "validation/validation.h"
#include "widgets/caption_group_box.h"
#include "widgets/hints.h"
#include "widgets/ipv4_edit.h"
#include "widgets/look.h"

using namespace zavro;
using namespace zavro::ui;
using pages_test::Validated;
using pages_test::Setup;

namespace {

// PageWindow helpers that take a widget's object name. Each one looks the widget up through W,
// with a cast where the call needs one.
struct Window : pages_test::PageWindow {
    void Click(const QString& name) const { ClickIn(W(name)); }
    using PageWindow::Retype;
    void Retype(const QString& name, const QString& text) const { Retype(W<QLineEdit>(name), text); }
    QString Text(const QString& name) const { return W<QLineEdit>(name)->text(); }
    bool Enabled(const QString& name) const { return W(name)->isEnabled(); }
    // Reads the group box's caption colour, which the tests compare with Maroon() and Gray().
    QColor Caption(const QString& name) const { return W<CaptionGroupBox>(name)->CaptionColor(); }
};

// Different servers on both SIM cards, GPRS on.
void DifferentServers(T_Command_DEVICE& d) {
    // SIM-1 servers are the addresses 10,0,0,n with ports 10000+n. SIM-2 servers are the names
    // srvn,ru with ports 20000+n. "=" is therefore derived unchecked, and each side can be
    // recognised.
    d.Set_GprsActive(true);
    for (int n = 1; n <= 3; ++n) {
        d.Set_GprsServer(1, n, "10,0,0," + std::to_string(n));
        d.Set_GprsServer(2, n, "srv" + std::to_string(n) + ",ru");
        d.Set_GprsPort(1, n, 10000 + n);
        d.Set_GprsPort(2, n, 20000 + n);
    }
}


} // namespace

class TestNetPages : public QObject {
    Q_OBJECT

private slots:
    // ---- GPRS ----

    void equalCopiesAndFollows() {
        Window x;
        // Load applies the setup and redraws, so the page opens with "=" unchecked.
        x.Load(DifferentServers);
        x.Show(PageId::GPRS);
        auto* equal = x.W<QCheckBox>("CB_GPRS_Equal");
        QVERIFY(!equal->isChecked());
        // While unchecked, the SIM-2 name edit of server 4 is enabled and the SIM-2 caption is
        // maroon.
        QVERIFY(x.Enabled("E_GPRS_DNS_Server4"));
        QCOMPARE(x.Caption("GB_GPRS_Servers2"), Maroon());
        // Checking "=" copies the SIM-1 servers into the configuration at once.
        x.Click("CB_GPRS_Equal");
        QVERIFY(equal->isChecked());
        for (int n = 1; n <= 3; ++n) {
            // The stored SIM-2 addresses become SIM 1's in padded form; n=2 gives 010,000,000,002.
            QCOMPARE(x.Work().Get_GprsServer(2, n), "010,000,000,00" + std::to_string(n));
            QCOMPARE(x.Work().Get_GprsPort(2, n), 10000 + n);
        }
        QCOMPARE(x.W<TIpv4Edit>("E_GPRS_IP_Server5")->Address(), QStringLiteral("010.000.000.002"));
        // Server 5's radio follows server 2, which is an address row.
        QVERIFY(x.W<QRadioButton>("RB_GPRS_IP_Server5")->isChecked());
        // With "=" checked, every SIM-2 control is disabled, labels and radios included.
        for (const char* name : {"GB_GPRS_Servers2", "RB_GPRS_IP_Server4", "RB_GPRS_DNS_Server6", "E_GPRS_Port5",
                                 "L_GPRS_Port4", "E_GPRS_IP_Server4", "E_GPRS_DNS_Server6"})
            QVERIFY2(!x.Enabled(name), name);
        QCOMPARE(x.Caption("GB_GPRS_Servers2"), Gray());
        // Typing into a SIM-1 server changes the SIM-2 one.
        x.Retype("E_GPRS_IP_Server1", "192.168.1.5");
        QCOMPARE(x.W<TIpv4Edit>("E_GPRS_IP_Server4")->Address(), QStringLiteral("192.168.001.005"));
        x.Retype("E_GPRS_Port2", "7001");
        QCOMPARE(x.Text("E_GPRS_Port5"), QStringLiteral("7001"));
        // Choosing a name for server 3 moves server 6 to a name too and swaps which of server 3's
        // edits is enabled. Server 6's edit stays disabled under "=".
        x.Click("RB_GPRS_DNS_Server3");
        QVERIFY(x.W<QRadioButton>("RB_GPRS_DNS_Server6")->isChecked());
        QVERIFY(x.Enabled("E_GPRS_DNS_Server3"));
        QVERIFY(!x.Enabled("E_GPRS_IP_Server3"));
        QVERIFY(!x.Enabled("E_GPRS_DNS_Server6"));
        // A name typed into server 3 appears as the same text in server 6.
        x.Retype("E_GPRS_DNS_Server3", "st.example.ru");
        QCOMPARE(x.Text("E_GPRS_DNS_Server6"), QStringLiteral("st.example.ru"));
        // UnLoad_All writes every page back. SIM 2 must then equal SIM 1 slot by slot, in both
        // address and port.
        x.f->UnLoad_All();
        for (int n = 1; n <= 3; ++n) {
            QCOMPARE(x.Work().Get_GprsServer(2, n), x.Work().Get_GprsServer(1, n));
            QCOMPARE(x.Work().Get_GprsPort(2, n), x.Work().Get_GprsPort(1, n));
        }
        QCOMPARE(x.Work().Get_GprsServer(1, 1), std::string("192,168,001,005"));
        // The typed name is stored with commas in place of points.
        QCOMPARE(x.Work().Get_GprsServer(2, 3), std::string("st,example,ru"));
        QCOMPARE(x.Work().Get_GprsPort(2, 2), 7001);
        // Unchecking gives the SIM-2 rows back, restoring nothing.
        x.Click("L_GPRS_Equal1"); // the caption " =" turns the box over
        QVERIFY(!equal->isChecked());
        QVERIFY(x.Enabled("E_GPRS_DNS_Server6"));
        QVERIFY(x.Enabled("E_GPRS_Port4"));
        QCOMPARE(x.Caption("GB_GPRS_Servers2"), Maroon());
        // After unchecking, a SIM-1 edit no longer reaches SIM 2. Port 4 keeps 10001, the value
        // copied while "=" was on.
        x.Retype("E_GPRS_Port1", "1");
        QCOMPARE(x.Text("E_GPRS_Port4"), QStringLiteral("10001"));
        x.f->UnLoad_All();
        QCOMPARE(x.Work().Get_GprsServer(2, 3), std::string("st,example,ru"));
        QCOMPARE(x.Work().Get_GprsPort(1, 1), 1);
        QCOMPARE(x.Work().Get_GprsPort(2, 1), 10001);
    }

    void equalDerivedAtRedraw() {
        Window x;
        // The defaults: six empty servers open with "=" checked and become zeros.
        x.Load([](T_Command_DEVICE& d) { d.Set_GprsActive(true); });
        QVERIFY(x.W<QCheckBox>("CB_GPRS_Equal")->isChecked());
        for (int k = 0; k < 6; ++k)
            QCOMPARE(x.Work().Get_GprsServer(k / 3 + 1, k % 3 + 1), std::string("000,000,000,000"));
        // A configuration opened after it keeps its own SIM-2 servers.
        x.Load(DifferentServers);
        // Loading again derives "=" afresh; the differing servers uncheck it, and the SIM-2 name
        // is shown with points.
        QVERIFY(!x.W<QCheckBox>("CB_GPRS_Equal")->isChecked());
        QCOMPARE(x.Text("E_GPRS_DNS_Server4"), QStringLiteral("srv1.ru"));
        x.f->UnLoad_All();
        QCOMPARE(x.Work().Get_GprsServer(2, 1), std::string("srv1,ru"));
        QCOMPARE(x.Work().Get_GprsPort(2, 3), 20003);
    }

    void gprsSwitchedOff() {
        Window x;
        x.Load([](T_Command_DEVICE& d) {
            DifferentServers(d);
            // The Modes page's lock box is ticked and LAN is off. This checks that switching GPRS
            // off neither disables nor unticks the box.
            d.Set_LockNoIP(true);
            d.Set_LanMode(0);
        });
        x.Show(PageId::GPRS);
        QCOMPARE(x.Caption("GB_GPRS_SIM1"), Maroon());
        x.Click("RB_GPRS_OFF");
        QVERIFY(x.W<QRadioButton>("RB_GPRS_OFF")->isChecked());
        QVERIFY(x.Enabled("RB_GPRS_OFF"));
        QVERIFY(x.Enabled("RB_GPRS_ON"));
        QWidget* tab = x.f->Tab(PageId::GPRS);
        // Every edit, check box, label and radio on the GPRS tab must be disabled, except the
        // radios whose names start with RB_GPRS_O, which are the off and on radios.
        for (QWidget* w : tab->findChildren<QWidget*>()) {
            if (qobject_cast<QLineEdit*>(w) || qobject_cast<QCheckBox*>(w) || qobject_cast<QLabel*>(w) ||
                (qobject_cast<QRadioButton*>(w) && !w->objectName().startsWith(QLatin1String("RB_GPRS_O"))))
                QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        }
        for (const char* g : {"GB_GPRS_SIM1", "GB_GPRS_SIM2", "GB_GPRS_Servers1", "GB_GPRS_Servers2"})
            QCOMPARE(x.Caption(g), Gray());
        // The Modes page's lock box stays enabled and keeps its tick.
        auto* lock = x.W<QCheckBox>("CB_Mode_LockNoIP");
        QVERIFY(lock->isEnabled());
        QVERIFY(lock->isChecked());
        // Switching off stores GPRS as inactive but leaves the stored servers as they were.
        x.f->UnLoad_All();
        QVERIFY(!x.Work().Get_GprsActive());
        QCOMPARE(x.Work().Get_GprsServer(2, 1), std::string("srv1,ru"));
        // Switching back on restores enabling from the row radios: server 1 is an address row and
        // server 4 is a name row.
        x.Click("RB_GPRS_ON");
        QVERIFY(x.Enabled("E_GPRS_APN1"));
        QVERIFY(x.Enabled("E_GPRS_IP_Server1"));
        QVERIFY(!x.Enabled("E_GPRS_DNS_Server1"));
        QVERIFY(x.Enabled("E_GPRS_DNS_Server4"));
        QCOMPARE(x.Caption("GB_GPRS_Servers1"), Maroon());
    }

    void gprsTexts() {
        Window x;
        x.Load([](T_Command_DEVICE& d) {
            d.Set_GprsActive(true);
            d.Set_GprsAPN(2, "inet,gprs");
        });
        x.Show(PageId::GPRS);
        QCOMPARE(x.Text("E_GPRS_APN2"), QStringLiteral("inet.gprs"));
        // The expected caption texts; the login caption ends with a blank.
        QCOMPARE(x.W<QLabel>("L_GPRS_Login1")->text(), QStringLiteral("Логин "));
        QCOMPARE(x.W<QLabel>("L_GPRS_Password2")->text(), QStringLiteral("Пароль"));
        x.Retype("E_GPRS_Login1", "user.name");
        // The port edit accepts digits only, so typing "12a-3" leaves 123.
        x.Retype("E_GPRS_Port2", "12a-3");
        QCOMPARE(x.Text("E_GPRS_Port2"), QStringLiteral("123"));
        x.f->UnLoad_All();
        // The login is stored with commas in place of points, like the APN.
        QCOMPARE(x.Work().Get_GprsLogin(1), std::string("user,name"));
        QCOMPARE(x.Work().Get_GprsAPN(2), std::string("inet,gprs"));
        QCOMPARE(x.Work().Get_GprsPort(1, 2), 123);
    }

    // ---- Ethernet ----

    void lanModeRadios() {
        Window x;
        // LAN is off with an own address and mask stored, the lock box ticked, and GPRS off.
        x.Load([](T_Command_DEVICE& d) {
            d.Set_LanMode(0);
            d.Set_LanIP("192,168,001,005");
            d.Set_LanMask("255,255,255,000");
            d.Set_LockNoIP(true);
            d.Set_GprsActive(false);
        });
        x.Show(PageId::LAN);
        // isVisibleTo checks visibility relative to the LAN tab: the Wi-Fi radio is hidden in this
        // configuration.
        QVERIFY(!x.W("RB_LAN_WIFI")->isVisibleTo(x.f->Tab(PageId::LAN)));
        QVERIFY(x.W("GB_LAN_OFF")->isVisible());
        QVERIFY(x.W("L_LAN_OFF")->isVisible());
        for (const char* name : {"E_LAN_IP", "RB_LAN_DHCP", "E_LAN_IP_Server1", "E_LAN_Port2", "RB_LAN_DNS_Auto"})
            QVERIFY2(!x.Enabled(name), name);
        for (const char* g : {"GB_LAN_Ethernet", "GB_LAN_DNS", "GB_LAN_Servers", "GB_LAN_WiFi"})
            QCOMPARE(x.Caption(g), Gray());
        // Clicking Ethernet hides the off group, shows the Ethernet group, and turns three
        // captions maroon.
        x.Click("RB_LAN_ETH");
        QVERIFY(!x.W("GB_LAN_OFF")->isVisible());
        QVERIFY(x.W("GB_LAN_Ethernet")->isVisible());
        for (const char* g : {"GB_LAN_Ethernet", "GB_LAN_DNS", "GB_LAN_Servers"}) QCOMPARE(x.Caption(g), Maroon());
        // The stored own address and mask are not zero, so static IP is inferred. The DNS has no
        // stored value and reads as automatic, so its edit is disabled.
        QVERIFY(x.W<QRadioButton>("RB_LAN_StaticIP")->isChecked());
        QVERIFY(x.Enabled("E_LAN_IP"));
        QVERIFY(x.Enabled("L_LAN_GateWay"));
        QVERIFY(!x.Enabled("E_LAN_DNS")); // automatic DNS
        QVERIFY(x.W<QCheckBox>("CB_Mode_LockNoIP")->isEnabled());
        // DHCP: the address rows go grey and the addresses are stored as zeros.
        x.Click("RB_LAN_DHCP");
        for (const char* name : {"E_LAN_IP", "L_LAN_IP", "E_LAN_Mask", "E_LAN_GateWay"}) QVERIFY2(!x.Enabled(name), name);
        x.Click("RB_LAN_DNS_Manual");
        QVERIFY(x.Enabled("E_LAN_DNS"));
        // Typed with points and short groups, the DNS is stored padded as 008,008,008,008.
        x.Retype("E_LAN_DNS", "8.8.8.8");
        x.f->UnLoad_All();
        QCOMPARE(x.Work().Get_LanMode(), 1);
        QCOMPARE(x.Work().Get_LanIP(), std::string("000,000,000,000"));
        QCOMPARE(x.Work().Get_LanMask(), std::string("000,000,000,000"));
        QCOMPARE(x.Work().Get_LanDNS(), std::string("008,008,008,008"));
        // Off and on again: the enabling follows the radios as they are.
        x.Click("RB_LAN_OFF");
        QVERIFY(!x.Enabled("E_LAN_DNS"));
        // Back on Ethernet, the DHCP and manual-DNS radios are as they were left. The address edit
        // stays disabled and the DNS edit stays enabled.
        x.Click("RB_LAN_ETH");
        QVERIFY(!x.Enabled("E_LAN_IP"));
        QVERIFY(x.Enabled("E_LAN_DNS"));
        // A server row as on the GPRS page.
        x.Click("RB_LAN_DNS_Server2");
        QVERIFY(x.Enabled("E_LAN_DNS_Server2"));
        QVERIFY(!x.Enabled("E_LAN_IP_Server2"));
        x.Click("RB_LAN_OFF");
        x.f->UnLoad_All();
        QCOMPARE(x.Work().Get_LanMode(), 0);
        QCOMPARE(x.Work().Get_LanDNS(), std::string("008,008,008,008")); // switching off clears nothing
        // Server 2 became a name row with an empty name, so it is stored as zeros.
        QCOMPARE(x.Work().Get_LanServer(2), std::string("000,000,000,000"));
    }

    void lanWiFiConfiguration() {
        Window x;
        x.Load([](T_Command_DEVICE& d) {
            d.Set_LanMode(2);
            // The Ethernet MAC is written straight into the command table.
            d.Commands(K_MacAddress)[0].Text1 = "0012AB34CD56";
        });
        x.Show(PageId::LAN);
        QVERIFY(x.W<QRadioButton>("RB_LAN_WIFI")->isChecked());
        QVERIFY(x.W("GB_LAN_WiFi")->isVisible());
        QVERIFY(!x.W("GB_LAN_Ethernet")->isVisible());
        QCOMPARE(x.Caption("GB_LAN_WiFi"), Maroon());
        QCOMPARE(x.Caption("GB_LAN_DNS"), Gray());
        QCOMPARE(x.Text("E_LAN_Eth_MAC"), QStringLiteral("0012-AB34-CD56"));
        QCOMPARE(x.Text("E_LAN_WiFi_MAC"), QStringLiteral("1234-5678-9012"));
        // SSID and password have no place in the configuration: nothing can be typed there.
        auto* ssid = x.W<QLineEdit>("E_LAN_WiFi_Name");
        QVERIFY(ssid->isReadOnly());
        // Even after a click gives the edit focus, the read-only edit takes no keys.
        x.Click("E_LAN_WiFi_Name");
        QTest::keyClicks(ssid, "home");
        QCOMPARE(ssid->text(), QString());
        x.f->UnLoad_All();
        QCOMPARE(x.Work().Get_LanMode(), 2);
        // Choosing Ethernet stores mode 1 on the next UnLoad_All.
        x.Click("RB_LAN_ETH");
        x.f->UnLoad_All();
        QCOMPARE(x.Work().Get_LanMode(), 1);
    }

    // ---- Extensions ----

    void extensionsAlwaysEnabled() {
        Window x;
        x.Load([](T_Command_DEVICE& d) {
            d.Set_RadioEnable(false);
            d.Set_RadioDouble(false);
            d.Set_ModuleUS18(false);
        });
        x.Show(PageId::P485);
        // With double mode off, the reserve radio is the one checked.
        QVERIFY(x.W<QRadioButton>("RB_485_ModeRezerv")->isChecked());
        x.Click("RB_485_ModeDouble");
        x.Click("CB_US_18STM_485");
        for (const char* name : {"RB_485_ModeDouble", "RB_485_ModeRezerv", "CB_485_Tinmar_Active"})
            QVERIFY2(x.Enabled(name), name);
        x.f->UnLoad_All();
        // The clicks change only double mode and the module flag; the radio enable flag stays
        // false.
        QVERIFY(!x.Work().Get_RadioEnable());
        QVERIFY(x.Work().Get_RadioDouble());
        QVERIFY(x.Work().Get_ModuleUS18());
        x.Click("L_485_Active"); // the caption focuses its box
        QCOMPARE(QApplication::focusWidget(), x.W("CB_485_Tinmar_Active"));
    }

    // Every control lies inside its page; hints as the pages give them.
    void hintsAndLayout() {
        // The expected help context ids as the pages assign them. The edit and the label of port 6
        // share one id.
        Window x;
        QCOMPARE(HelpContext(x.W("E_GPRS_Port6")), 1224);
        QCOMPARE(HelpContext(x.W("L_GPRS_Port6")), 1224);
        QCOMPARE(HelpContext(x.W("CB_GPRS_Equal")), 1225);
        QCOMPARE(HelpContext(x.W("E_LAN_DNS_Server3")), 1343);
        QCOMPARE(HelpContext(x.W("RB_LAN_OFF")), 1301);
        QCOMPARE(HelpContext(x.W("CB_US_18STM_485")), 111);
        // Each LAN mode shows and hides different groups, so layout is checked in all three modes
        // with GPRS on. ControlsOutside must list no control.
        for (int mode : {0, 1, 2}) {
            x.Load([mode](T_Command_DEVICE& d) {
                d.Set_LanMode(mode);
                d.Set_GprsActive(true);
            });
            for (PageId p : {PageId::GPRS, PageId::LAN, PageId::P485}) {
                QCOMPARE(x.ControlsOutside(p), QStringList());
            }
        }
    }

    // Values in the form the pages store them, opened and saved untouched
    // through every page of the window: the lines written are the same.
    void openedAndSavedUnchanged_data() {
        // Each row's Setup is applied on top of the pages' own stored forms. Any value a page
        // would reformat then shows up as a changed line.
        QTest::addColumn<Setup>("setup");
        const auto row = [](const char* name, Setup s) { QTest::newRow(name) << s; };
        row("access texts", [](T_Command_DEVICE& d) {
            // Every byte from 1 to 255 goes into the APN, except '.', ';', '$', CR and LF.
            std::string bytes;
            for (int c = 1; c < 256; ++c)
                if (c != '.' && c != ';' && c != '$' && c != '\r' && c != '\n') bytes += static_cast<char>(c);
            d.Set_GprsAPN(1, bytes);
            d.Set_GprsLogin(2, " a,b\t ");
            d.Set_GprsPassword(1, std::string(30, 'p'));
        });
        row("servers", [](T_Command_DEVICE& d) {
            d.Set_GprsActive(true);
            const char* a[6] = {"010,000,000,001", "\xF1\xE5\xF0\xE2\xE5\xF0,\xF0\xF4", "a b,c",
                                "999,999,999,999", "srv,example,ru", "000,000,000,000"};
            // Out-of-range ports such as -1 and 99999 must be written back as they were.
            const int ports[6] = {-1, 0, 65535, 99999, 1, 10001};
            for (int k = 0; k < 6; ++k) {
                d.Set_GprsServer(k / 3 + 1, k % 3 + 1, a[k]);
                d.Set_GprsPort(k / 3 + 1, k % 3 + 1, ports[k]);
                if (k < 3) {
                    // The LAN servers take the SIM-2 texts, including 999,999,999,999 and the
                    // all-zero address.
                    d.Set_LanServer(k + 1, a[k + 3]);
                    d.Set_LanPort(k + 1, ports[k]);
                }
            }
        });
        // Identical servers on both cards with GPRS off. The derived "=" must not change anything
        // even though the page is disabled.
        row("equal servers, GPRS off", [](T_Command_DEVICE& d) {
            d.Set_GprsActive(false);
            for (int n = 1; n <= 3; ++n)
                for (int s = 1; s <= 2; ++s) {
                    d.Set_GprsServer(s, n, "name" + std::to_string(n) + ",ru");
                    d.Set_GprsPort(s, n, 7000 + n);
                }
        });
        row("Ethernet, static", [](T_Command_DEVICE& d) {
            d.Set_LanMode(1);
            d.Set_LanIP("000,000,000,000");
            d.Set_LanMask("255,255,255,000");
            // An out-of-range gateway, and a zero own address alongside a non-zero mask.
            d.Set_LanGateway("999,000,000,001");
            d.Set_LanDNS("008,008,004,004");
            d.Commands(K_MacAddress)[0].Text1 = "xyz";
        });
        // No mask is set here, so it stays as PutPagesStoredForms left it.
        row("Wi-Fi, zero mask", [](T_Command_DEVICE& d) {
            d.Set_LanMode(2);
            d.Set_LanIP("192,168,001,005");
            d.Set_LanGateway("192,168,001,001");
        });
        row("extensions", [](T_Command_DEVICE& d) {
            d.Set_RadioEnable(true);
            d.Set_RadioDouble(false);
            d.Set_ModuleUS18(true);
        });
    }
    void openedAndSavedUnchanged() {
        QFETCH(Setup, setup);
        Window x;
        // The test works on the window's configuration directly, so no Load is called.
        T_Command_DEVICE& d = x.Work();
        pages_test::PutPagesStoredForms(d); // as the pages store them
        setup(d);
        std::vector<std::string> opened;
        // The lines written before any page has been touched.
        WriteConfiguration(d, opened);
        x.f->Redraw_All();
        // Shows every editor page in turn, so each page's Redraw and UnLoad run through the window
        // before the save.
        for (int i = 0; i < kEditorPageCount; ++i) x.Show(static_cast<PageId>(i));
        x.f->UnLoad_All();
        std::vector<std::string> saved;
        WriteConfiguration(d, saved);
        // The saved lines must match the opened ones in count and byte for byte.
        QCOMPARE(saved.size(), opened.size());
        for (std::size_t i = 0; i < saved.size(); ++i)
            QCOMPARE(QByteArray::fromStdString(saved[i]), QByteArray::fromStdString(opened[i]));
    }

    // ---- Validation through the window ----

    void fixFocusesControl_data() {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("control");
        const auto row = [](const char* name, Setup s, const char* page, const char* control) {
            QTest::newRow(name) << s << QString::fromLatin1(page) << QString::fromLatin1(control);
        };
        // Returns a Setup that starts from DifferentServers and then overrides one slot's address
        // and port.
        const auto gprs = [](int s, int n, const char* address, int port) {
            return Setup([=](T_Command_DEVICE& d) {
                DifferentServers(d);
                d.Set_GprsServer(s, n, address);
                d.Set_GprsPort(s, n, port);
            });
        };
        // 300 is out of range for a group. SIM-1 server 2 maps to the control E_GPRS_IP_Server2,
        // and SIM-2 server 2 to E_GPRS_IP_Server5.
        row("GPRS address 2", gprs(1, 2, "300,0,0,1", 1), "Tab_GPRS", "E_GPRS_IP_Server2");
        row("GPRS address 5", gprs(2, 2, "192,168,300,001", 1), "Tab_GPRS", "E_GPRS_IP_Server5");
        // Port 0 and port 65536 are both expected to fail, in slot 3 and slot 6.
        row("GPRS port 3", gprs(1, 3, "1,1,1,1", 0), "Tab_GPRS", "E_GPRS_Port3");
        row("GPRS port 6", gprs(2, 3, "1,1,1,1", 65536), "Tab_GPRS", "E_GPRS_Port6");
        // A valid static Ethernet setup, which the given Setup then breaks in one field.
        const auto lan = [](Setup s) {
            return Setup([s](T_Command_DEVICE& d) {
                d.Set_LanMode(1);
                d.Set_LanIP("192,168,001,005");
                d.Set_LanMask("255,255,255,000");
                d.Set_LanGateway("192,168,001,001");
                d.Set_LanDNS("008,008,008,008");
                s(d);
            });
        };
        row("own address", lan([](T_Command_DEVICE& d) { d.Set_LanIP("256,0,0,1"); }), "Tab_LAN", "E_LAN_IP");
        row("gateway", lan([](T_Command_DEVICE& d) { d.Set_LanGateway("010,000,000,300"); }), "Tab_LAN",
            "E_LAN_GateWay");
        row("mask", lan([](T_Command_DEVICE& d) { d.Set_LanMask("255,255,256,000"); }), "Tab_LAN", "E_LAN_Mask");
        row("server 3", lan([](T_Command_DEVICE& d) { d.Set_LanServer(3, "999,1,1,1"); }), "Tab_LAN",
            "E_LAN_IP_Server3");
        row("DNS", lan([](T_Command_DEVICE& d) { d.Set_LanDNS("1,1,1,999"); }), "Tab_LAN", "E_LAN_DNS");
        row("port 1", lan([](T_Command_DEVICE& d) { d.Set_LanPort(1, 65536); }), "Tab_LAN", "E_LAN_Port1");
    }
    void fixFocusesControl() {
        QFETCH(Setup, setup);
        QFETCH(QString, page);
        QFETCH(QString, control);
        Window x;
        x.Load(setup);
        // Starts on another page, so the test shows validation switching to the page that holds
        // the bad control.
        x.Show(PageId::Common);
        // Answer::Fix fails the check with exactly one report, switches to that report's page, and
        // focuses its control.
        const Validated ui = x.Validate(validation::Answer::Fix);
        QVERIFY(!ui.passed);
        QCOMPARE(ui.reports.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(ui.reports[0].item.control), control);
        QCOMPARE(x.f->PagesParam->currentWidget()->objectName(), page);
        QCOMPARE(QApplication::focusWidget()->objectName(), control);
    }

    void gprsPortDefault_data() {
        QTest::addColumn<bool>("equal");
        QTest::newRow("with =") << true;
        QTest::newRow("without =") << false;
    }
    void gprsPortDefault() {
        QFETCH(bool, equal);
        Window x;
        x.Load([equal](T_Command_DEVICE& d) {
            DifferentServers(d);
            // With equal set, the SIM-2 servers copy SIM 1, so "=" is derived checked.
            if (equal)
                for (int n = 1; n <= 3; ++n) {
                    d.Set_GprsServer(2, n, d.Get_GprsServer(1, n));
                    d.Set_GprsPort(2, n, d.Get_GprsPort(1, n));
                }
            // Port 0 on server 3 is invalid; with "=" set, both cards hold it.
            d.Set_GprsPort(1, 3, 0);
            if (equal) d.Set_GprsPort(2, 3, 0);
        });
        QCOMPARE(x.W<QCheckBox>("CB_GPRS_Equal")->isChecked(), equal);
        // Answer::Default replaces the bad port with 10001 and passes. Both rows expect a single
        // report, even when both cards held the bad port.
        const Validated ui = x.Validate(validation::Answer::Default);
        QVERIFY(ui.passed);
        QCOMPARE(ui.reports.size(), std::size_t(1));
        QCOMPARE(x.Work().Get_GprsPort(1, 3), 10001);
        QCOMPARE(x.Work().Get_GprsPort(2, 3), equal ? 10001 : 20003);
        // The page shows what is stored, "=" as the configuration gives it.
        QCOMPARE(x.Text("E_GPRS_Port3"), QStringLiteral("10001"));
        QCOMPARE(x.Text("E_GPRS_Port6"), equal ? QStringLiteral("10001") : QStringLiteral("20003"));
        QCOMPARE(x.W<QCheckBox>("CB_GPRS_Equal")->isChecked(), equal);
        QCOMPARE(x.Enabled("E_GPRS_Port6"), !equal);
    }

    void equalClearedByValidation() {
        Window x;
        x.Load([](T_Command_DEVICE& d) { d.Set_GprsActive(true); });
        auto* box = x.W<QCheckBox>("CB_GPRS_Equal");
        QVERIFY(box->isChecked());
        QVERIFY(x.f->Documents()->GprsEqualChecked());
        QVERIFY(!x.Enabled("E_GPRS_Port4"));
        // ClearGprsEqual unticks the box and re-enables the SIM-2 edits without a reload.
        x.f->Documents()->ClearGprsEqual();
        QVERIFY(!box->isChecked());
        QVERIFY(!x.f->Documents()->GprsEqualChecked());
        QVERIFY(x.Enabled("E_GPRS_Port4"));
    }

    void lanPortDefault() {
        Window x;
        // Port 65536 on LAN server 2 is out of range. Validation replaces it with 10001, gives one
        // report, and the edit shows the new value afterwards.
        x.Load([](T_Command_DEVICE& d) { d.Set_LanPort(2, 65536); });
        const Validated ui = x.Validate(validation::Answer::Default);
        QVERIFY(ui.passed);
        QCOMPARE(ui.reports.size(), std::size_t(1));
        QCOMPARE(x.Text("E_LAN_Port2"), QStringLiteral("10001"));
    }
};

// QTEST_MAIN provides main() for this test class. The .moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(TestNetPages)
#include "test_net_pages.moc"
