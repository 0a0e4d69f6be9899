// The bindings of the pages GPRS, Ethernet and Extensions without widgets:
// the address forms, the "=" derivation and copying, the DHCP and
// automatic-DNS inference, the mode table and the enabling rules.
#include <QTest>

#include "model/command_table.h"
#include "format/reader.h"
#include "format/writer.h"
#include "model/device.h"
#include "ui/pages/address_form.h"
#include "ui/pages/page_485.h"
#include "ui/pages/page_gprs.h"
#include "ui/pages/page_lan.h"
#include "support/default_device.h"

using namespace zavro;
using namespace zavro::ui;
using zavro::testing_support::Defaults;

namespace {


// Converts a std::string to QString so QCOMPARE prints both sides readably when a check fails;
// QString::fromStdString reads the bytes as UTF-8.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// Six stored server addresses, SIM-1 servers 1..3 then SIM-2 servers 1..3,
// with the ports of both cards.
using Six = std::array<const char*, 6>;

// Fills all six GPRS server slots from one index. Slot k maps to SIM k/3+1 and server k%3+1, so
// k=0..2 are SIM-1 servers 1..3 and k=3..5 are SIM-2 servers 1..3. For example, k=4 gives SIM 2,
// server 2. The address and the port of a slot come from the same index.
void SetGprsServers(T_Command_DEVICE& d, const Six& a, const std::array<int, 6>& ports) {
    for (int k = 0; k < 6; ++k) {
        d.Set_GprsServer(k / 3 + 1, k % 3 + 1, a[k]);
        d.Set_GprsPort(k / 3 + 1, k % 3 + 1, ports[k]);
    }
}

} // namespace

// Registers the Six array as a metatype so that QTest::addColumn<Six> and QFETCH can carry it in
// data rows; without this the test data templates do not compile.
Q_DECLARE_METATYPE(Six)

class TestNetBindings : public QObject {
    Q_OBJECT

private slots:
    // ---- The address form ----

    void ipv4Forms_data() {
        // Each row gives the typed text, the dotted form the edit shows, and the comma form that
        // is stored. Every group is padded with zeros to three digits.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("stored");
        QTest::newRow("stored") << "192,168,001,005" << "192.168.001.005" << "192,168,001,005";
        QTest::newRow("short groups") << "10,0,0,1" << "010.000.000.001" << "010,000,000,001";
        QTest::newRow("typed with points") << "192.168.1.5" << "192.168.001.005" << "192,168,001,005";
        QTest::newRow("empty") << "" << "000.000.000.000" << "000,000,000,000";
        // Too few groups are aligned to the right: "1,2" fills the last two groups and the missing
        // leading groups read as zero.
        QTest::newRow("two groups") << "1,2" << "000.000.001.002" << "000,000,001,002";
        QTest::newRow("long group") << "1234,5,6,7" << "123.400.500.600" << "123,400,500,600";
        // Twelve digits with no separator are split into four groups of three: 192168001005
        // becomes 192.168.001.005.
        QTest::newRow("twelve digits") << "192168001005" << "192.168.001.005" << "192,168,001,005";
    }
    // Checks both conversions, then checks that storing the shown form gives the same stored text.
    // This is what keeps a Redraw followed by UnLoad from changing an address.
    void ipv4Forms() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        QCOMPARE(Q(ShownIPv4(text.toStdString())), shown);
        QCOMPARE(Q(StoredIPv4(text.toStdString())), stored);
        QCOMPARE(Q(StoredIPv4(ShownIPv4(text.toStdString()))), stored);
    }

    // ServerRow::Show decides from the stored text whether a row is an address or a name. Empty
    // text, digits with commas, or commas alone read as an address with dns false. A letter, a
    // blank, or the dotted all-zero text makes the row a name.
    void serverRowShown_data() {
        QTest::addColumn<QByteArray>("stored"); // Windows-1251
        QTest::addColumn<bool>("dns");
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << QByteArray() << false << "000.000.000.000" << "";
        QTest::newRow("address") << QByteArray("10,0,0,1") << false << "010.000.000.001" << "";
        QTest::newRow("commas only") << QByteArray(",,") << false << "000.000.000.000" << "";
        QTest::newRow("name") << QByteArray("srv1,station") << true << "000.000.000.000" << "srv1.station";
        // The all-zero text written with points, not commas, does not read as an address, so the
        // row becomes a name row. Its name field is still shown empty.
        QTest::newRow("empty name kept") << QByteArray("000.000.000.000") << true << "000.000.000.000" << "";
        // The blank stops "10 0" from reading as an address, so the text is kept as it is, as a
        // name.
        QTest::newRow("digits and a blank") << QByteArray("10 0") << true << "000.000.000.000" << "10 0";
        QTest::newRow("Cyrillic") << QByteArray("\xF1\xE5\xF0\xE2\xE5\xF0,\xF0\xF4") << true
                                  << "000.000.000.000" << "сервер.рф";
    }
    void serverRowShown() {
        QFETCH(QByteArray, stored);
        QFETCH(bool, dns);
        QFETCH(QString, ip);
        QFETCH(QString, name);
        ServerRow row;
        // The port is passed as a number but kept in the row as text; the check below expects
        // "10001".
        row.Show(stored.toStdString(), 10001);
        QCOMPARE(row.dns, dns);
        QCOMPARE(Q(row.ip), ip);
        QCOMPARE(Q(row.name), name);
        QCOMPARE(row.port, std::string("10001"));
        // A name is stored back as it was; an emptied name field (kept as
        // "000.000.000.000" by earlier versions) as the address 000,000,000,000.
        if (dns && name.isEmpty()) QCOMPARE(row.Address(), std::string("000,000,000,000"));
        else if (dns) QCOMPARE(QByteArray::fromStdString(row.Address()), QByteArray(stored).replace('.', ','));
    }

    // Address() builds the stored text from the row. When dns is false only ip is used and name is
    // ignored. When dns is true the name is trimmed and its points become commas, unless the name
    // reads as an address or is empty.
    void serverRowStored_data() {
        QTest::addColumn<bool>("dns");
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stored");
        QTest::newRow("address") << false << "010.000.000.001" << "ignored" << "010,000,000,001";
        QTest::newRow("address shown short") << false << "10.0.0.1" << "" << "010,000,000,001";
        QTest::newRow("name") << true << "010.000.000.001" << "srv.station.ru" << "srv,station,ru";
        // Blanks and tabs around the name are trimmed before storing: "  srv.ru\t " becomes
        // "srv,ru".
        QTest::newRow("name in blanks") << true << "" << "  srv.ru\t " << "srv,ru";
        // An empty or all-blank name is stored as the all-zero address, not as empty text.
        QTest::newRow("empty name") << true << "" << "" << "000,000,000,000";
        QTest::newRow("blank name") << true << "" << "   " << "000,000,000,000";
        // A comma typed into the name passes through unchanged.
        QTest::newRow("comma typed") << true << "" << "a,b" << "a,b";
        // Digits and points alone read back as an IPv4 address: stored as one.
        QTest::newRow("name of digits") << true << "" << "10.0.0.1" << "010,000,000,001";
        // After trimming, "9" reads as an IPv4 address with a single group. A lone group goes to
        // the last position, giving 000,000,000,009.
        QTest::newRow("digits in blanks") << true << "" << "\t9 " << "000,000,000,009";
    }
    void serverRowStored() {
        QFETCH(bool, dns);
        QFETCH(QString, ip);
        QFETCH(QString, name);
        QFETCH(QString, stored);
        ServerRow row;
        row.dns = dns;
        row.ip = ip.toStdString();
        row.name = name.toStdString();
        QCOMPARE(Q(row.Address()), stored);
    }

    // PortValue parses the port text into its out argument and reports whether it stored anything.
    // Empty text counts as 0, and a signed number is taken as it is. Text with no digits returns
    // false and leaves the argument untouched.
    void serverPort_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<int>("value");
        QTest::newRow("empty") << "" << true << 0;
        QTest::newRow("number") << "10001" << true << 10001;
        QTest::newRow("shown negative") << "-1" << true << -1;
        QTest::newRow("no number") << "-" << false << 7;
    }
    void serverPort() {
        QFETCH(QString, text);
        QFETCH(bool, stored);
        QFETCH(int, value);
        ServerRow row;
        row.port = text.toStdString();
        // 7 is a marker value: the "no number" row expects it to come back unchanged, which proves
        // PortValue did not write.
        int port = 7;
        QCOMPARE(row.PortValue(port), stored);
        QCOMPARE(port, value);
    }

    // StoredDotted and ShownDotted only swap points and commas; they do no padding and no IPv4
    // parsing.
    void dottedTexts() {
        QCOMPARE(StoredDotted("inet.gprs"), std::string("inet,gprs"));
        QCOMPARE(Q(ShownDotted("inet,gprs")), QStringLiteral("inet.gprs"));
        // A "," typed comes back as "." after the next Redraw.
        QCOMPARE(Q(ShownDotted(StoredDotted("a,b"))), QStringLiteral("a.b"));
    }

    // ---- GPRS ----

    void gprsTextsRoundTrip() {
        // Each text is set on one SIM only, so the test can tell the slots apart. In the binding,
        // index 0 is SIM 1 and index 1 is SIM 2.
        T_Command_DEVICE d = Defaults();
        d.Set_GprsAPN(1, "internet,mts,ru");
        d.Set_GprsLogin(2, "\xEB\xEE\xE3\xE8\xED"); // "логин"
        d.Set_GprsPassword(1, " pass word ");
        GprsBinding b;
        b.Redraw(d);
        QCOMPARE(Q(b.apn[0]), QStringLiteral("internet.mts.ru"));
        // The login is stored as single-byte text and expected here as Cyrillic, so Redraw
        // converts the stored bytes into the shown text.
        QCOMPARE(Q(b.login[1]), QStringLiteral("логин"));
        // Blanks around the password are kept; the password is not trimmed.
        QCOMPARE(Q(b.password[0]), QStringLiteral(" pass word "));
        // Only the SIM-2 APN is edited. Every other field must come back exactly as stored, and
        // the login must be converted back to its original bytes.
        b.apn[1] = "inet.gprs";
        T_Command_DEVICE out = Defaults();
        // UnLoad writes into a fresh default device, so every value compared below must come from
        // the binding, not from what the device already held.
        b.UnLoad(out);
        QCOMPARE(out.Get_GprsAPN(1), std::string("internet,mts,ru"));
        QCOMPARE(out.Get_GprsAPN(2), std::string("inet,gprs"));
        QCOMPARE(out.Get_GprsLogin(2), d.Get_GprsLogin(2));
        QCOMPARE(out.Get_GprsPassword(1), std::string(" pass word "));
    }

    // Only the stored value 1 turns GPRS on. Every other value reads as off and is stored back as
    // 0, so UnLoad turns 2 or 4 into 0.
    void gprsActive_data() {
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("on");
        QTest::addColumn<int>("back");
        QTest::newRow("0") << 0 << false << 0;
        QTest::newRow("1") << 1 << true << 1;
        QTest::newRow("2") << 2 << false << 0;
        QTest::newRow("4") << 4 << false << 0;
    }
    void gprsActive() {
        QFETCH(int, stored);
        QFETCH(bool, on);
        QFETCH(int, back);
        T_Command_DEVICE d = Defaults();
        // Value1 is written directly into the command table so that values other than 0 and 1 can
        // be stored.
        d.Commands(K_GprsActive)[0].Value1 = stored;
        GprsBinding b;
        b.Redraw(d);
        QCOMPARE(b.on, on);
        // on and off are separate flags, one per radio button, and Redraw must always set them to
        // opposite values.
        QCOMPARE(b.off, !on);
        b.UnLoad(d);
        QCOMPARE(d.Commands(K_GprsActive)[0].Value1, back);
    }

    // "=" is derived from the configuration; while it is, Redraw stores the
    // SIM-1 servers and copies them onto the SIM-2 servers at once.
    void gprsEqualDerived_data() {
        // "=" is derived true only when all three SIM-2 servers match SIM 1 in both stored text
        // and port. In the "same address, other text" row, "10,0,0,1" and "010,000,000,001" are
        // the same address but not the same text, so "=" is false.
        QTest::addColumn<Six>("stored");
        QTest::addColumn<int>("port6");
        QTest::addColumn<bool>("equal");
        QTest::addColumn<Six>("after"); // the configuration after Redraw
        QTest::addColumn<Six>("saved"); // and after UnLoad
        // With all six slots empty, "=" is derived true and Redraw stores every slot as the
        // all-zero address at once, before any UnLoad.
        const Six empty{"", "", "", "", "", ""};
        const Six zeros{"000,000,000,000", "000,000,000,000", "000,000,000,000",
                        "000,000,000,000", "000,000,000,000", "000,000,000,000"};
        QTest::newRow("all empty") << empty << 10001 << true << zeros << zeros;
        const Six same{"10,0,0,1", "srv,ru", "", "10,0,0,1", "srv,ru", ""};
        const Six sameSaved{"010,000,000,001", "srv,ru", "000,000,000,000",
                            "010,000,000,001", "srv,ru", "000,000,000,000"};
        QTest::newRow("equal") << same << 10001 << true << sameSaved << sameSaved;
        // With "=" false, Redraw leaves the configuration as it was; after is the same as stored.
        // Only UnLoad rewrites the addresses into their padded form.
        QTest::newRow("a port differs") << same << 10002 << false << same << sameSaved;
        const Six forms{"10,0,0,1", "", "", "010,000,000,001", "", ""};
        const Six formsSaved{"010,000,000,001", "000,000,000,000", "000,000,000,000",
                             "010,000,000,001", "000,000,000,000", "000,000,000,000"};
        QTest::newRow("same address, other text") << forms << 10001 << false << forms << formsSaved;
    }
    void gprsEqualDerived() {
        QFETCH(Six, stored);
        QFETCH(int, port6);
        QFETCH(bool, equal);
        QFETCH(Six, after);
        QFETCH(Six, saved);
        T_Command_DEVICE d = Defaults();
        // Five ports are 10001, so port6 alone decides whether the SIM-2 ports match the SIM-1
        // ports.
        SetGprsServers(d, stored, {10001, 10001, 10001, 10001, 10001, port6});
        GprsBinding b;
        b.Redraw(d);
        QCOMPARE(b.equal, equal);
        for (int k = 0; k < 6; ++k)
            QCOMPARE(Q(d.Get_GprsServer(k / 3 + 1, k % 3 + 1)), QString::fromLatin1(after[k]));
        // servers[5] is SIM-2 server 3; its port text must equal port6 whether or not "=" was
        // derived.
        QCOMPARE(b.servers[5].port, std::to_string(port6));
        b.UnLoad(d);
        for (int k = 0; k < 6; ++k)
            QCOMPARE(Q(d.Get_GprsServer(k / 3 + 1, k % 3 + 1)), QString::fromLatin1(saved[k]));
        // UnLoad stores the SIM-2 server 3 port as it was loaded.
        QCOMPARE(d.Get_GprsPort(2, 3), port6);
    }

    // Starts from six different rows so that "=" is derived false. EqualElements is then called by
    // hand, as checking the box would do.
    void gprsEqualCopies() {
        T_Command_DEVICE d = Defaults();
        // The ports are 1..6 in slot order, so a SIM-1 port copied to SIM 2 can be told from SIM
        // 2's own.
        SetGprsServers(d, {"1,1,1,1", "a,b", "", "2,2,2,2", "c", ""}, {1, 2, 3, 4, 5, 6});
        GprsBinding b;
        b.Redraw(d);
        QVERIFY(!b.equal);
        // The user edits a SIM-1 row, then checks "=".
        b.servers[1].name = "new.host";
        // An emptied port stores as 0, following PortValue.
        b.servers[2].port = "";
        b.equal = true;
        // With equal set, EqualElements stores the SIM-1 rows to both cards and copies binding
        // rows 0..2 onto rows 3..5.
        b.EqualElements(d);
        const Six expected{"001,001,001,001", "new,host", "000,000,000,000",
                           "001,001,001,001", "new,host", "000,000,000,000"};
        // SIM-2 ports take SIM 1's 1 and 2, not their own 5 and 6. The emptied third port becomes
        // 0 on both cards.
        const int ports[6] = {1, 2, 0, 1, 2, 0};
        for (int k = 0; k < 6; ++k) {
            QCOMPARE(Q(d.Get_GprsServer(k / 3 + 1, k % 3 + 1)), QString::fromLatin1(expected[k]));
            QCOMPARE(d.Get_GprsPort(k / 3 + 1, k % 3 + 1), ports[k]);
        }
        // After the copy, SIM-2 row 2 equals SIM-1 row 2 in every field.
        QCOMPARE(b.servers[4], b.servers[1]);
        // The port text is redrawn from the stored value as "0" rather than left empty.
        QCOMPARE(b.servers[5].port, std::string("0"));
        // Unchecking restores nothing.
        b.equal = false;
        // With equal false, EqualElements stores nothing back, so SIM-2 server 1 keeps the address
        // copied from SIM 1.
        b.EqualElements(d);
        QCOMPARE(d.Get_GprsServer(2, 1), std::string("001,001,001,001"));
    }

    // The Follow methods mirror a SIM-1 edit of row n onto row n+3. While "=" is unchecked they
    // change nothing.
    void gprsFollowSim1() {
        GprsBinding b;
        for (int k = 0; k < 6; ++k) {
            // Each row gets a distinct ip, name and port from its index, and only row 0 is a name
            // row, so any copy shows up in the checks.
            b.servers[k].ip = "00" + std::to_string(k) + ".000.000.000";
            b.servers[k].name = "n" + std::to_string(k);
            b.servers[k].port = std::to_string(k);
            b.servers[k].dns = k == 0;
        }
        // A copy of the whole binding, used as the reference after each Follow call.
        const GprsBinding before = b;
        b.FollowAddresses();
        b.FollowPorts();
        b.FollowRadio(1);
        for (int k = 0; k < 6; ++k) QCOMPARE(b.servers[k], before.servers[k]); // "=" unchecked
        b.equal = true;
        // FollowAddresses copies ip and name only; the ports of rows 3..5 keep their old values.
        b.FollowAddresses();
        for (int n = 0; n < 3; ++n) {
            QCOMPARE(b.servers[n + 3].ip, before.servers[n].ip);
            QCOMPARE(b.servers[n + 3].name, before.servers[n].name);
            QCOMPARE(b.servers[n + 3].port, before.servers[n + 3].port);
        }
        // FollowPorts copies just the ports of rows 0..2.
        b.FollowPorts();
        for (int n = 0; n < 3; ++n) QCOMPARE(b.servers[n + 3].port, before.servers[n].port);
        b.FollowRadio(4); // a SIM-2 radio leads nothing
        QVERIFY(!b.servers[3].dns);
        // The argument counts servers from 1, so 1 means SIM-1 server 1. Its dns flag, true only
        // on row 0, is copied to row 3.
        b.FollowRadio(1);
        QVERIFY(b.servers[3].dns);
    }

    // Enabling() derives every enabled state and caption colour from on, equal and each row's dns
    // flag alone; no device is involved.
    void gprsEnabling_data() {
        QTest::addColumn<bool>("on");
        QTest::addColumn<bool>("equal");
        QTest::addColumn<bool>("controls");
        QTest::addColumn<bool>("servers2");
        QTest::addColumn<int>("sims");        // 0 maroon, 1 grey
        QTest::addColumn<int>("servers2Caption");
        QTest::addColumn<QString>("ip");      // E_GPRS_IP_Server1..6 enabled
        QTest::addColumn<QString>("name");    // E_GPRS_DNS_Server1..6 enabled
        // Servers 1, 2, 4 by IP, servers 3, 5, 6 by name.
        QTest::newRow("on") << true << false << true << true << 0 << 0 << "110100" << "001011";
        // With "=" checked, the whole SIM-2 group is disabled and its caption grey. Only the SIM-1
        // edits stay enabled: 110000 and 001000.
        QTest::newRow("on, equal") << true << true << true << false << 0 << 1 << "110000" << "001000";
        // With GPRS off, every edit is disabled and every caption is grey, whatever "=" says.
        QTest::newRow("off") << false << false << false << false << 1 << 1 << "000000" << "000000";
        QTest::newRow("off, equal") << false << true << false << false << 1 << 1 << "000000" << "000000";
    }
    void gprsEnabling() {
        QFETCH(bool, on);
        QFETCH(bool, equal);
        QFETCH(bool, controls);
        QFETCH(bool, servers2);
        QFETCH(int, sims);
        QFETCH(int, servers2Caption);
        QFETCH(QString, ip);
        QFETCH(QString, name);
        GprsBinding b;
        b.on = on;
        // off is set opposite to on, as Redraw would set it.
        b.off = !on;
        b.equal = equal;
        for (int k = 0; k < 6; ++k) b.servers[k].dns = k == 2 || k == 4 || k == 5;
        const GprsEnabling e = b.Enabling();
        QCOMPARE(e.lockNoIPChannelOn, on);
        QCOMPARE(e.controls, controls);
        QCOMPARE(e.servers2, servers2);
        QCOMPARE(int(e.sims), sims);
        // The SIM-1 servers caption is expected to share the colour of the SIM captions in every
        // row.
        QCOMPARE(int(e.servers1), sims);
        QCOMPARE(int(e.servers2Caption), servers2Caption);
        for (int k = 0; k < 6; ++k) {
            QCOMPARE(e.ip[k], ip[k] == QLatin1Char('1'));
            QCOMPARE(e.name[k], name[k] == QLatin1Char('1'));
        }
    }

    // ---- Ethernet ----

    void lanModes_data() {
        // Modes 0, 1 and 2 pass through unchanged. Any other stored value, negative included,
        // reads as 0 and is stored back as 0.
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("back");
        QTest::newRow("off") << 0 << 0 << 0;
        QTest::newRow("Ethernet") << 1 << 1 << 1;
        QTest::newRow("Wi-Fi") << 2 << 2 << 2;
        QTest::newRow("5") << 5 << 0 << 0;
        QTest::newRow("-1") << -1 << 0 << 0;
    }
    void lanModes() {
        QFETCH(int, stored);
        QFETCH(int, mode);
        QFETCH(int, back);
        T_Command_DEVICE d = Defaults();
        // The mode is written directly into the command table so that out-of-range values can be
        // stored.
        d.Commands(K_LanMode)[0].Value1 = stored;
        LanBinding b;
        b.Redraw(d);
        QCOMPARE(b.mode, mode);
        b.UnLoad(d);
        QCOMPARE(d.Get_LanMode(), back);
    }

    void lanEnabling_data() {
        // LAN enabling depends on mode, dhcp, dnsAuto and the dns flag of each server row.
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("dhcp");
        QTest::addColumn<bool>("dnsAuto");
        QTest::addColumn<QString>("shown");   // OFF, Ethernet, Wi-Fi groups
        QTest::addColumn<QString>("captions"); // Ethernet, Wi-Fi, DNS, servers: M maroon, G grey
        QTest::addColumn<bool>("addresses");
        QTest::addColumn<bool>("dnsEdit");
        // With static Ethernet, the address edits and the DNS edit are both enabled. The Ethernet
        // group is shown and the Wi-Fi caption is grey.
        QTest::newRow("Ethernet, static") << 1 << false << false << "010" << "MGMM" << true << true;
        // DHCP with automatic DNS disables both the address edits and the DNS edit, while every
        // caption but Wi-Fi stays maroon.
        QTest::newRow("Ethernet, DHCP") << 1 << true << true << "010" << "MGMM" << false << false;
        // Wi-Fi shows only its own group and greys the Ethernet and DNS captions. The addresses
        // stay editable, but automatic DNS keeps the DNS edit disabled.
        QTest::newRow("Wi-Fi") << 2 << false << true << "001" << "GMGM" << true << false;
        // Mode 0 shows both the off group and the Ethernet group, greys every caption, and
        // disables every edit whatever dhcp says.
        QTest::newRow("off, static") << 0 << false << false << "110" << "GGGG" << false << false;
        QTest::newRow("off, DHCP") << 0 << true << true << "110" << "GGGG" << false << false;
    }
    void lanEnabling() {
        QFETCH(int, mode);
        QFETCH(bool, dhcp);
        QFETCH(bool, dnsAuto);
        QFETCH(QString, shown);
        QFETCH(QString, captions);
        QFETCH(bool, addresses);
        QFETCH(bool, dnsEdit);
        LanBinding b;
        b.mode = mode;
        b.dhcp = dhcp;
        b.dnsAuto = dnsAuto;
        // Only server row 1 is a name row. So whenever the mode is not off, ip enables rows 0 and
        // 2 and name enables row 1.
        b.servers[1].dns = true;
        const LanEnabling e = b.Enabling();
        QCOMPARE(e.controls, mode != 0);
        QCOMPARE(e.lockNoIPChannelOn, mode != 0);
        // The three shown flags are printed as digits in the order off, Ethernet, Wi-Fi; for
        // example "010".
        QCOMPARE(QString("%1%2%3").arg(int(e.offShown)).arg(int(e.ethernetShown)).arg(int(e.wifiShown)), shown);
        QString c;
        // Builds one letter per caption, in the order Ethernet, Wi-Fi, DNS, servers.
        for (CaptionColor x : {e.ethernet, e.wifi, e.dns, e.servers}) c += x == CaptionColor::Maroon ? 'M' : 'G';
        QCOMPARE(c, captions);
        QCOMPARE(e.addresses, addresses);
        QCOMPARE(e.dnsEdit, dnsEdit);
        QCOMPARE(e.ip, (std::array<bool, 3>{mode != 0, false, mode != 0}));
        QCOMPARE(e.name, (std::array<bool, 3>{false, mode != 0, false}));
    }

    // Redraw infers the two radios from the stored addresses. dhcp is set when the own address,
    // mask and gateway all read as zero. dnsAuto is set when the DNS reads as zero. Empty text and
    // unpadded zeros count as zero.
    void lanInference_data() {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("gateway");
        QTest::addColumn<QString>("dns");
        QTest::addColumn<bool>("dhcp");
        QTest::addColumn<bool>("dnsAuto");
        QTest::newRow("all zero") << "000,000,000,000" << "000,000,000,000" << "000,000,000,000"
                                  << "000,000,000,000" << true << true;
        QTest::newRow("all empty") << "" << "" << "" << "" << true << true;
        // A non-zero mask alone is enough to make dhcp false.
        QTest::newRow("mask only") << "000,000,000,000" << "255,255,255,000" << "000,000,000,000"
                                   << "" << false << true;
        QTest::newRow("mask zero") << "192,168,001,005" << "000,000,000,000" << "192,168,001,001"
                                   << "8,8,8,8" << false << false;
        // Unpadded zeros, a lone "0" and empty text all read as the zero address.
        QTest::newRow("short zeros") << "0,0,0,0" << "0" << "" << "0,0,0,0" << true << true;
    }
    void lanInference() {
        QFETCH(QString, ip);
        QFETCH(QString, mask);
        QFETCH(QString, gateway);
        QFETCH(QString, dns);
        QFETCH(bool, dhcp);
        QFETCH(bool, dnsAuto);
        T_Command_DEVICE d = Defaults();
        d.Set_LanIP(ip.toStdString());
        d.Set_LanMask(mask.toStdString());
        d.Set_LanGateway(gateway.toStdString());
        d.Set_LanDNS(dns.toStdString());
        LanBinding b;
        b.Redraw(d);
        QCOMPARE(b.dhcp, dhcp);
        QCOMPARE(b.dnsAuto, dnsAuto);
        // Stored back unchanged but for the address form.
        T_Command_DEVICE out = Defaults();
        b.UnLoad(out);
        // Every row expects the padded form of its input. For rows inferred as DHCP those inputs
        // are all zero, so storing zeros gives the same text.
        QCOMPARE(Q(out.Get_LanIP()), Q(StoredIPv4(ip.toStdString())));
        QCOMPARE(Q(out.Get_LanMask()), Q(StoredIPv4(mask.toStdString())));
        QCOMPARE(Q(out.Get_LanGateway()), Q(StoredIPv4(gateway.toStdString())));
        QCOMPARE(Q(out.Get_LanDNS()), Q(StoredIPv4(dns.toStdString())));
    }

    // With DHCP and automatic DNS, UnLoad stores zeros whatever the disabled edits still show.
    void lanDhcpStoresZeros() {
        T_Command_DEVICE d = Defaults();
        LanBinding b;
        b.mode = 1;
        b.dhcp = true;
        b.dnsAuto = true;
        // All four fields hold the same non-zero value, so any field that leaks into storage is
        // visible.
        b.ip = b.mask = b.gateway = b.dns = "192.168.001.005"; // what the disabled edits show
        b.UnLoad(d);
        for (const std::string& s : {d.Get_LanIP(), d.Get_LanMask(), d.Get_LanGateway(), d.Get_LanDNS()})
            QCOMPARE(s, std::string("000,000,000,000"));
        // With dhcp cleared, the own address is stored from its field, but the DNS stays zero
        // because dnsAuto is still set.
        b.dhcp = false;
        b.UnLoad(d);
        QCOMPARE(d.Get_LanIP(), std::string("192,168,001,005"));
        QCOMPARE(d.Get_LanDNS(), std::string("000,000,000,000"));
    }

    // Ethernet servers use the same ServerRow rules as the GPRS servers: a name row, an address
    // row and an empty slot.
    void lanServersAsGprs() {
        T_Command_DEVICE d = Defaults();
        d.Set_LanServer(1, "srv1,station");
        d.Set_LanServer(2, "10,0,0,1");
        d.Set_LanServer(3, "");
        // Port 0 is shown as "0", not as empty text.
        d.Set_LanPort(2, 0);
        LanBinding b;
        b.Redraw(d);
        QVERIFY(b.servers[0].dns);
        QCOMPARE(Q(b.servers[0].name), QStringLiteral("srv1.station"));
        QCOMPARE(Q(b.servers[1].ip), QStringLiteral("010.000.000.001"));
        QCOMPARE(b.servers[1].port, std::string("0"));
        // A cleared name is stored as the all-zero address, and a cleared port as 0.
        b.servers[0].name.clear();
        b.servers[2].port.clear();
        b.UnLoad(d);
        QCOMPARE(d.Get_LanServer(1), std::string("000,000,000,000"));
        QCOMPARE(d.Get_LanServer(2), std::string("010,000,000,001"));
        QCOMPARE(d.Get_LanServer(3), std::string("000,000,000,000"));
        QCOMPARE(d.Get_LanPort(3), 0);
    }

    // A server whose name field was emptied keeps its port through a file:
    // the stored address holds no "." that would end the text early.
    void emptiedNameKeepsItsPortInAFile() {
        T_Command_DEVICE d = Defaults();
        d.Set_GprsServer(1, 2, "srv1,station");
        d.Set_GprsPort(1, 2, 5000);
        GprsBinding b;
        b.Redraw(d);
        b.servers[1].name.clear();
        // The cleared name is stored as the comma form of the all-zero address, as serverRowStored
        // shows. The stored text and the port must both survive a write and a read.
        b.UnLoad(d);
        T_Command_DEVICE read = Defaults();
        // ConfigurationText writes the device out as text; ReadConfiguration parses that text into
        // a fresh default device.
        ReadConfiguration(ConfigurationText(d), read);
        QCOMPARE(read.Get_GprsServer(1, 2), d.Get_GprsServer(1, 2));
        QCOMPARE(read.Get_GprsPort(1, 2), 5000);
    }

    // The MAC is shown as three dash-separated groups of four characters.
    void macShown_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("digits") << "0012AB34CD56" << "0012-AB34-CD56";
        QTest::newRow("empty") << "" << "0000-0000-0000";
        // Short input is padded with zeros from the left, and letter case is kept: "ab" becomes
        // 0000-0000-00ab.
        QTest::newRow("short") << "ab" << "0000-0000-00ab";
        // Each group between separators is first filled to four digits.
        QTest::newRow("with colons") << "00:12:ab:34:cd:56" << "0000-0012-00ab";
    }
    void macShown() {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        T_Command_DEVICE d = Defaults();
        d.Commands(K_MacAddress)[0].Text1 = stored.toStdString();
        LanBinding b;
        b.Redraw(d);
        QCOMPARE(Q(b.mac), shown);
        b.UnLoad(d);
        QCOMPARE(Q(d.Get_MacAddress()), stored); // shown only, never written
    }

    // ---- Extensions ----

    void extensions_data() {
        // Each flag is copied on its own. The "double without radio" row shows that radioDouble is
        // kept even with the radio off.
        QTest::addColumn<bool>("radio");
        QTest::addColumn<bool>("radioDouble");
        QTest::addColumn<bool>("module");
        QTest::newRow("all off") << false << false << false;
        QTest::newRow("radio doubles") << true << true << false;
        QTest::newRow("double without radio") << false << true << true;
    }
    void extensions() {
        QFETCH(bool, radio);
        QFETCH(bool, radioDouble);
        QFETCH(bool, module);
        T_Command_DEVICE d = Defaults();
        d.Set_RadioEnable(radio);
        d.Set_RadioDouble(radioDouble);
        d.Set_ModuleUS18(module);
        P485Binding b;
        b.Redraw(d);
        QCOMPARE(b.radio, radio);
        QCOMPARE(b.radioDouble, radioDouble);
        QCOMPARE(b.moduleUS18, module);
        T_Command_DEVICE out = Defaults();
        // out starts with every flag the opposite of the expected value, so UnLoad must write each
        // one.
        out.Set_RadioEnable(!radio);
        out.Set_RadioDouble(!radioDouble);
        out.Set_ModuleUS18(!module);
        b.UnLoad(out);
        QCOMPARE(out.Get_RadioEnable(), radio);
        QCOMPARE(out.Get_RadioDouble(), radioDouble);
        QCOMPARE(out.Get_ModuleUS18(), module);
    }
};

// QTEST_MAIN provides main() and runs every private slot. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestNetBindings)
#include "test_net_bindings.moc"
