// The bindings of the pages IP/UDP, SMS, SMS-К and GSM-дозвон without
// widgets: what each Redraw shows, what each UnLoad stores, and the rules
// of the pages (identifier and key forms, generated keys, row colours, key
// sets, the dial types of the data mode, the repairs of out-of-range values).
#include <set>

#include <QTest>

#include "model/catalogues.h"
#include "model/command_table.h"
#include "model/device.h"
#include "ui/pages/page_parts.h"
#include "ui/pages/page_phones.h"
#include "ui/pages/page_zv4.h"
#include "support/default_device.h"

using namespace zavro;
using namespace zavro::ui;
using zavro::testing_support::Defaults;

class TestBindingsPhonesIp : public QObject {
    Q_OBJECT


private slots:
    // ---- IP/UDP ----

    void identifier_data() {
        // Text without separators is left-padded with zeros to twelve digits or cut to its first
        // twelve. With separators, each group is padded to four on its own, so "12-34-5" gives
        // 0012-0034-0005. Letters are upper-cased, and UnLoad stores the twelve digits without
        // dashes.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("back");
        QTest::newRow("short") << "12AB" << "0000-0000-12AB" << "0000000012AB";
        QTest::newRow("long") << "0123456789ABCDEF" << "0123-4567-89AB" << "0123456789AB";
        QTest::newRow("empty") << "" << "0000-0000-0000" << "000000000000";
        QTest::newRow("lower case") << "00a0b1c2d3e4" << "00A0-B1C2-D3E4" << "00A0B1C2D3E4";
        QTest::newRow("exact") << "0012AB340000" << "0012-AB34-0000" << "0012AB340000";
        QTest::newRow("with separators") << "12-34-5" << "0012-0034-0005" << "001200340005";
    }
    void identifier() {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(QString, back);
        T_Command_DEVICE d = Defaults();
        d.Set_Ident(stored.toStdString());
        ZV4Binding b;
        b.Redraw(d);
        QCOMPARE(QString::fromStdString(b.ident), shown);
        b.UnLoad(d);
        QCOMPARE(QString::fromStdString(d.Get_Ident()), back);
    }

    void keyPart_data() {
        // Each key part holds sixteen hex digits. Shorter text is left-padded ("5C" ends the
        // part), longer text is cut to its first sixteen, and the shown form puts a dash between
        // byte pairs.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("back");
        QTest::newRow("empty") << "" << "00-00-00-00-00-00-00-00" << "0000000000000000";
        QTest::newRow("full") << "0123456789ABCDEF" << "01-23-45-67-89-AB-CD-EF" << "0123456789ABCDEF";
        QTest::newRow("short") << "5C" << "00-00-00-00-00-00-00-5C" << "000000000000005C";
        QTest::newRow("long") << "0123456789ABCDEF99" << "01-23-45-67-89-AB-CD-EF" << "0123456789ABCDEF";
    }
    void keyPart() {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(QString, back);
        T_Command_DEVICE d = Defaults();
        // Only part 3 gets the row's text, hence key[2]. The empty part 1 shows as all zero pairs.
        for (int i = 1; i <= 4; ++i) d.Set_CryptKey(i, i == 3 ? stored.toStdString() : "");
        ZV4Binding b;
        b.Redraw(d);
        QCOMPARE(QString::fromStdString(b.key[2]), shown);
        QCOMPARE(QString::fromStdString(b.key[0]), QStringLiteral("00-00-00-00-00-00-00-00"));
        b.UnLoad(d);
        QCOMPARE(QString::fromStdString(d.Get_CryptKey(3)), back);
    }

    void exitRewritesPositions_data() {
        // IdentExit reads the masked field by position: blanks left in the mask become zeros in
        // place. So "12" typed at the start gives 1200-0000-0000. Redraw instead left-pads stored
        // text, which put "12AB" last.
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("ident");
        QTest::newRow("two typed") << "12  -    -    " << "1200-0000-0000";
        QTest::newRow("shown with zeros") << "1200-0000-0000" << "1200-0000-0000";
        QTest::newRow("short text") << "AB" << "AB00-0000-0000";
        QTest::newRow("empty") << "" << "0000-0000-0000";
    }
    void exitRewritesPositions() {
        QFETCH(QString, shown);
        QFETCH(QString, ident);
        QCOMPARE(QString::fromStdString(ZV4Binding::IdentExit(shown.toStdString())), ident);
        // KeyExit fills blanks in place the same way: "1 " becomes 10 and "2 " becomes 20. Missing
        // pairs become 00.
        QCOMPARE(QString::fromStdString(ZV4Binding::KeyExit("1 -2 -  ")), QStringLiteral("10-20-00-00-00-00-00-00"));
        // Leaving with "12" typed, then unloading: 1200-0000-0000, stored 120000000000.
        QCOMPARE(QString::fromStdString(ZV4Binding::StoredIdent(ZV4Binding::IdentExit("12"))),
                 QStringLiteral("120000000000"));
    }

    void numbersStoredAsTyped() {
        T_Command_DEVICE d = Defaults();
        ZV4Binding b;
        b.Redraw(d);
        // These are the defaults Redraw shows: duty1 is 15 within 10..900, and duty2 is 30.
        QCOMPARE(b.duty1.text, std::string("15"));
        QCOMPARE(b.duty1.min, 10);
        QCOMPARE(b.duty1.max, 900);
        QCOMPARE(b.duty2.text, std::string("30"));
        QCOMPARE(b.answer.max, 60);
        QCOMPARE(b.noAnswer.min, 1);
        QCOMPARE(b.noAnswer.max, 100);
        // UnLoad stores what is typed, with no clamping: empty text becomes 0, and duty2 stores
        // 1000 as it stands.
        b.duty1.text = "";
        b.duty2.text = "1000";
        b.answer.text = "1";
        b.noAnswer.text = "7";
        b.UnLoad(d);
        QCOMPARE(d.Get_Duty1(), 0);
        QCOMPARE(d.Get_Duty2(), 1000);
        QCOMPARE(d.Get_WaitAnswer(), 1);
        QCOMPARE(d.Get_NoAnswer(), 7);
    }

    void clearedKeyStoresPattern() {
        T_Command_DEVICE d = Defaults();
        ZV4Binding b;
        b.Redraw(d);
        // A cleared part is not stored as zeros. Every one of the four parts gets the pattern
        // checked below.
        b.key.fill(ZV4Binding::ClearedKeyPart());
        b.UnLoad(d);
        for (int i = 1; i <= 4; ++i) QCOMPARE(d.Get_CryptKey(i), std::string("5C5C5C5C5C5C5C5C"));
    }

    void generatedKeyFromSource() {
        int next = 0;
        // The counter yields 0..15 and wraps every sixteen calls. Each part takes sixteen digits,
        // two per byte, so all four parts come out identical.
        const auto parts = ZV4Binding::GenerateKey([&next] { return next++ % 16; });
        QCOMPARE(QString::fromStdString(parts[0]), QStringLiteral("01-23-45-67-89-AB-CD-EF"));
        QCOMPARE(QString::fromStdString(parts[3]), QStringLiteral("01-23-45-67-89-AB-CD-EF"));
    }

    // The system's source: every digit appears, and no two keys are equal.
    void generatedKeysUniform() {
        const HexDigitSource source = SystemHexDigits();
        std::set<std::string> keys;
        std::array<int, 16> counts{};
        for (int n = 0; n < 200; ++n) {
            std::string key;
            for (const std::string& part : ZV4Binding::GenerateKey(source)) {
                // A shown part is 23 characters: eight digit pairs and seven dashes. StoredKey
                // drops the dashes, so four parts make 64 digits.
                QCOMPARE(part.size(), std::size_t(23));
                key += ZV4Binding::StoredKey(part);
            }
            QCOMPARE(key.size(), std::size_t(64));
            for (char c : key) {
                // Digits are expected in upper case. A lower-case letter would give a value above
                // 15 and fail the check that follows.
                const int digit = c <= '9' ? c - '0' : c - 'A' + 10;
                QVERIFY(digit >= 0 && digit < 16);
                ++counts[static_cast<std::size_t>(digit)];
            }
            keys.insert(key);
        }
        // All 200 generated keys must differ from one another.
        QCOMPARE(keys.size(), std::size_t(200));
        // 12,800 digits: each of the sixteen about 800 times.
        for (int c : counts) QVERIFY2(c > 600 && c < 1000, qPrintable(QString::number(c)));
    }

    // ---- SMS ----

    void smsRowColours_data() {
        // 0 the window colour, 1 pink, 2 light blue, 3 light green
        QTest::addColumn<int>("type");
        // Each row gives the expected colour index on the SMS page and on the GSM page for the
        // same type code. The pages disagree on most codes: 5 is uncoloured for SMS but light
        // green for GSM, and -1 is uncoloured on both.
        QTest::addColumn<int>("sms");
        QTest::addColumn<int>("gsm");
        QTest::newRow("0") << 0 << 0 << 0;
        QTest::newRow("1") << 1 << 1 << 1;
        QTest::newRow("2") << 2 << 2 << 1;
        QTest::newRow("3") << 3 << 3 << 1;
        QTest::newRow("4") << 4 << 1 << 1;
        QTest::newRow("5") << 5 << 0 << 3;
        QTest::newRow("6") << 6 << 0 << 3;
        QTest::newRow("7") << 7 << 0 << 2;
        QTest::newRow("8") << 8 << 2 << 0;
        QTest::newRow("-1") << -1 << 0 << 0;
    }
    void smsRowColours() {
        QFETCH(int, type);
        QFETCH(int, sms);
        QFETCH(int, gsm);
        // Index 0 is an empty optional, so comparing against it checks that no colour is set at
        // all.
        const grid::RowColour colours[] = {std::nullopt, grid::kPink, grid::kLightBlue, grid::kLightGreen};
        QVERIFY(SMS_GetColorType(type) == colours[sms]);
        QVERIFY(GSM_GetColorType(type) == colours[gsm]);
    }

    void smsPage() {
        T_Command_DEVICE d = Defaults();
        d.Set_SmsPhone(4, "+79001234567");
        d.Set_SmsType(4, 8);
        d.Set_SmsType(5, 5); // no such type: empty text
        d.Set_DeviceName(FromScreen("Склад"));
        d.Commands(K_SmsModeDouble)[0].Value1 = 7; // anything but 1: reserve
        d.Set_SmsCyrillic(true);
        SMSBinding b;
        b.Redraw(d);
        // Type 8 gives light blue and its catalogue text.
        QCOMPARE(b.rows[3], (PhoneRow{"+79001234567", SmsTypeText(8), grid::RowColour(grid::kLightBlue)}));
        // Type 5 has no catalogue entry on this page, so the row text is empty.
        QCOMPARE(b.rows[4].second, std::string());
        // Catalogue texts hold a name and a hint joined by '|'. That is why other checks keep only
        // section 0.
        QCOMPARE(b.rows[0].second, std::string("НЕ ИСПОЛЬЗУЕТСЯ|Номер не используется"));
        QCOMPARE(b.name, std::string("Склад"));
        QVERIFY(!b.modeDouble);
        QVERIFY(b.cyrillic);
        b.UnLoad(d);
        // The 7 shown as reserve is written back as 0, and the cyrillic tick as 1.
        QCOMPARE(d.Commands(K_SmsModeDouble)[0].Value1, 0);
        QCOMPARE(d.Commands(K_SmsCyrillic)[0].Value1, 1);
        QCOMPARE(d.Get_DeviceName(), FromScreen("Склад"));
        // The type list in catalogue order; item 4 is code 8.
        const auto items = SMSBinding::TypeItems();
        QCOMPARE(items.size(), std::size_t(6));
        QCOMPARE(QString::fromStdString(items[4]).section('|', 0, 0), QStringLiteral("НИЗКИЙ БАЛАНС"));
        // SMS_SaveType takes a list item, not a code, and writes straight into the device. Item 4
        // stores code 8 with light blue, and item 5 stores code 4 with pink.
        QCOMPARE(SMSBinding::SMS_SaveType(d, 2, 4).colour, grid::RowColour(grid::kLightBlue));
        QCOMPARE(d.Get_SmsType(2), 8);
        QCOMPARE(SMSBinding::SMS_SaveType(d, 2, 5).colour, grid::RowColour(grid::kPink));
        QCOMPARE(d.Get_SmsType(2), 4);
        QCOMPARE(SMSBinding::SMS_SavePhone(d, 9, "*100#").phone, std::string("*100#"));
        QCOMPARE(d.Get_SmsPhone(9), std::string("*100#"));
    }

    // ---- SMS-К ----

    void smskKeySet_data() {
        // Ticks are 1-based key numbers. The cell lists them ascending, joined by commas, and
        // keeps at most five, the lowest: the seven-key row keeps 1,3,7,12,99.
        QTest::addColumn<QList<int>>("ticked");
        QTest::addColumn<QString>("cell");
        QTest::newRow("none") << QList<int>{} << "";
        QTest::newRow("three") << QList<int>{3, 17, 250} << "3,17,250";
        QTest::newRow("seven: the five lowest") << QList<int>{250, 1, 99, 12, 7, 100, 3} << "1,3,7,12,99";
        QTest::newRow("five") << QList<int>{5, 4, 3, 2, 1} << "1,2,3,4,5";
    }
    void smskKeySet() {
        QFETCH(QList<int>, ticked);
        QFETCH(QString, cell);
        T_Command_DEVICE d = Defaults();
        std::vector<bool> checks(kSmsKKeyCount, false);
        for (int k : ticked) checks[static_cast<std::size_t>(k - 1)] = true;
        // SMSK_SaveKeys writes the set into row 6 of the device and returns the row text. Key rows
        // carry no colour, as the last check shows.
        const PhoneRow row = SMSKBinding::SMSK_SaveKeys(d, 6, checks);
        QCOMPARE(QString::fromStdString(row.second), cell);
        QCOMPARE(QString::fromStdString(KeySetToText(d.Get_SmsKKeys(6))), cell);
        QCOMPARE(row.colour, grid::RowColour());
    }

    void smskPage() {
        T_Command_DEVICE d = Defaults();
        d.Set_SmsKPhone(2, "89001112233");
        d.Set_SmsKKeys(2, KeySet{3, 5});
        d.Set_KeyName(12, FromScreen("Иванов"));
        SMSKBinding b;
        b.Redraw(d);
        QCOMPARE(b.rows[1], (PhoneRow{"89001112233", "3,5", grid::RowColour()}));
        QCOMPARE(b.keyNames.size(), std::size_t(250));
        QCOMPARE(b.keyNames[0], std::string("Ключ №001"));
        // Key names use three-digit numbers. A key with a stored name gets it appended in quotes
        // and parentheses. The list has 250 entries whatever is stored.
        QCOMPARE(b.keyNames[11], std::string("Ключ №012(\"Иванов\")"));
        QCOMPARE(b.keyNames[249], std::string("Ключ №250"));
        const auto initial = SMSKBinding::InitialKeyNames();
        // The initial list uses the unpadded form without "№".
        QCOMPARE(initial[0], std::string("Ключ 1"));
        QCOMPARE(initial[249], std::string("Ключ 250"));
        // Saving an empty phone clears the stored one.
        QCOMPARE(SMSKBinding::SMSK_SavePhone(d, 2, "").phone, std::string());
        QCOMPARE(d.Get_SmsKPhone(2), std::string());
    }

    // ---- GSM-дозвон ----

    void gsmRepairs_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("protocol");
        QTest::addColumn<int>("modeAfter");
        QTest::addColumn<int>("protocolAfter");
        // Mode 3 and mode 200 become 0, while 2 is kept. Protocols 5 and 7 become 0, while 4 is
        // kept. Each value is repaired on its own.
        QTest::newRow("in range") << 2 << 4 << 2 << 4;
        QTest::newRow("mode 3") << 3 << 1 << 0 << 1;
        QTest::newRow("protocol 7") << 1 << 7 << 1 << 0;
        QTest::newRow("both") << 200 << 5 << 0 << 0;
    }
    void gsmRepairs() {
        QFETCH(int, mode);
        QFETCH(int, protocol);
        QFETCH(int, modeAfter);
        QFETCH(int, protocolAfter);
        T_Command_DEVICE d = Defaults();
        d.Set_GsmDataMode(mode);
        d.Set_GsmProtocol(protocol);
        GSMBinding b;
        // Redraw writes the repaired values into d itself, not only into the binding. That is why
        // d is checked straight after Redraw.
        b.Redraw(d);
        QCOMPARE(d.Get_GsmDataMode(), modeAfter);
        QCOMPARE(d.Get_GsmProtocol(), protocolAfter);
        QCOMPARE(b.dataMode, modeAfter);
        QCOMPARE(b.protocol, protocolAfter);
        // The type list has eight items for each mode used here.
        QCOMPARE(b.typeItems.size(), std::size_t(8));
        b.UnLoad(d);
        QCOMPARE(d.Get_GsmProtocol(), protocolAfter);
    }

    void gsmDataModeSwitchesTexts() {
        T_Command_DEVICE d = Defaults();
        d.Set_GsmDataMode(0);
        d.Set_GsmType(1, 1);
        d.Set_GsmType(3, 7);
        d.Set_GsmPhone(1, "112");
        GSMBinding b;
        b.Redraw(d);
        QCOMPARE(QString::fromStdString(b.rows[0].second).section('|', 0, 0),
                 QStringLiteral("ТРЕВОЖНЫЕ (дозвон c соединением: CSD)"));
        QCOMPARE(b.rows[0].colour, grid::RowColour(grid::kPink));
        QCOMPARE(b.rows[2].colour, grid::RowColour(grid::kLightBlue));
        // DataModeChange stores the new mode and rebuilds the row texts and item list for it. The
        // stored type codes and phones are left as they were.
        b.DataModeChange(d, 2);
        QCOMPARE(d.Get_GsmDataMode(), 2);
        QCOMPARE(QString::fromStdString(b.rows[0].second).section('|', 0, 0),
                 QStringLiteral("ТРЕВОЖНЫЕ (дозвон без соединения: ГОЛОС)"));
        QCOMPARE(b.rows[0].phone, std::string("112"));
        QCOMPARE(d.Get_GsmType(1), 1); // stored codes unchanged
        QCOMPARE(d.Get_GsmType(3), 7);
        QCOMPARE(b.typeItems, GSMBinding::TypeItems(2));
        QCOMPARE(QString::fromStdString(b.typeItems[1]).section('|', 0, 0),
                 QStringLiteral("ТРЕВОЖНЫЕ (дозвон без соединения: ГОЛОС)"));
        // A type chosen from the list is the code of the mode's n-th entry.
        QCOMPARE(GSMBinding::GSM_SaveType(d, 5, 6).colour, grid::RowColour(grid::kLightGreen));
        // Item 6 of mode 2 is code 6. Its light green matches the GSM colour for code 6 in
        // smsRowColours.
        QCOMPARE(d.Get_GsmType(5), 6);
        // The list items.
        QCOMPARE(GSMBinding::ProtocolItems().front(), std::string("Автоопр."));
        QCOMPARE(GSMBinding::DataModeItems()[2], std::string("Только звонок без соединения (ГОЛОС)"));
        QCOMPARE(GSMBinding::TypeItems(0)[0], std::string("ТЕЛЕФОН НЕ ИСПОЛЬЗУЕТСЯ"));
    }
};

// As in the other test, the slots run without a QApplication.
QTEST_GUILESS_MAIN(TestBindingsPhonesIp)
#include "test_bindings_phones_ip.moc"
