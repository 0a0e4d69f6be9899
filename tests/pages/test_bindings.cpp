// The bindings of the pages Common, Modes and Indication without widgets:
// what each Redraw shows, what each UnLoad stores, the enabling rules and
// the label texts.
#include <climits>

#include <QTest>

#include "model/command_table.h"
#include "model/device.h"
#include "ui/pages/page_common.h"
#include "ui/pages/page_indic.h"
#include "ui/pages/page_mode.h"
#include "support/default_device.h"

using namespace zavro;
using namespace zavro::ui;
using zavro::testing_support::Defaults;

// Registers std::optional<int> as a metatype so that addColumn and QFETCH can carry it. An empty
// optional stands for text that NumberOf rejects.
Q_DECLARE_METATYPE(std::optional<int>)

class TestBindings : public QObject {
    Q_OBJECT


private slots:
    // Empty text reads as 0 and leading zeros drop ("048" is 48). A minus sign is accepted. A
    // value past the int range saturates to INT_MAX rather than failing. A stray letter, or a sign
    // with no digits, gives no value at all.
    void numberOf_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<int>>("value");
        QTest::newRow("empty") << "" << std::optional<int>(0);
        QTest::newRow("digits") << "048" << std::optional<int>(48);
        QTest::newRow("negative") << "-1" << std::optional<int>(-1);
        QTest::newRow("huge") << "99999999999" << std::optional<int>(INT_MAX);
        QTest::newRow("letters") << "1a" << std::optional<int>();
        QTest::newRow("minus alone") << "-" << std::optional<int>();
    }
    // The optionals are compared whole, so a row expecting no value fails if NumberOf returns any
    // number, even 0.
    void numberOf() {
        QFETCH(QString, text);
        QFETCH(std::optional<int>, value);
        QCOMPARE(NumberOf(text.toStdString()), value);
    }

    // Zero and negative positions both read as off. Positive positions show their number in
    // parentheses with a leading space.
    void trackLabel_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("label");
        QTest::newRow("0") << 0 << " (выкл)";
        QTest::newRow("-1") << -1 << " (выкл)";
        QTest::newRow("1") << 1 << " (1)";
        QTest::newRow("5") << 5 << " (5)";
    }
    // The same rows drive both ModeBinding::AccelLabel and IndicBinding::ZummerLabel, so the two
    // labels must keep one format; changing either alone breaks this test.
    void trackLabel() {
        QFETCH(int, position);
        QFETCH(QString, label);
        ModeBinding m;
        m.accel = position;
        QCOMPARE(QString::fromStdString(m.AccelLabel()), label);
        IndicBinding i;
        i.zummer = position;
        QCOMPARE(QString::fromStdString(i.ZummerLabel()), label);
    }

    // ---- Common ----

    void commonRangesFromTable() {
        // The min and max checked below are the ones Redraw sets for each spinner. Row 1 of the
        // balance delay runs 0..48, and row 1 of the balance value runs 1..255.
        T_Command_DEVICE d = Defaults();
        d.Set_BalancePhone(2, "*100#"); // the period counts only with a request code
        d.Set_BalanceDelay(2, 60);
        d.Set_BalanceValue(1, 0);
        CommonBinding b;
        b.Redraw(d);
        QCOMPARE(b.balanceDelay[0].min, 0);
        QCOMPARE(b.balanceDelay[0].max, 48);
        QCOMPARE(b.balanceValue[0].min, 1);
        QCOMPARE(b.balanceValue[0].max, 255);
        // Out of range: shown as stored (validation reports it), the
        // spinner starts from its nearest end.
        QCOMPARE(b.balanceDelay[1].text, std::string("60"));
        // Stored 60 is above max 48, so the position clamps to 48 while the text keeps "60".
        // Stored value 0 is below min 1, so that position becomes 1.
        QCOMPARE(b.balanceDelay[1].position, 48);
        QCOMPARE(b.balanceValue[0].text, std::string("0"));
        QCOMPARE(b.balanceValue[0].position, 1);
        // UnLoad writes the text, not the clamped position. So 60 and 0 reach a fresh default
        // device unchanged.
        T_Command_DEVICE out = Defaults();
        b.UnLoad(out);
        QCOMPARE(out.Get_BalanceDelay(2), 60);
        QCOMPARE(out.Get_BalanceValue(1), 0);
    }

    void commonTextsRoundTrip() {
        T_Command_DEVICE d = Defaults();
        d.Set_FileKey("\xCA\xEB\xFE\xF7 1"); // "Ключ 1" in Windows-1251
        d.Set_SmsPassword("ab12c");
        d.Set_DevicePhone(2, "+79001234567");
        d.Set_BalancePhone(1, "*100#");
        CommonBinding b;
        b.Redraw(d);
        // Redraw turns the stored bytes of the key into the text the page shows. UnLoad must turn
        // it back into the identical bytes, which is checked against d's own key below.
        QCOMPARE(QString::fromStdString(b.key), QStringLiteral("Ключ 1"));
        QCOMPARE(b.balancePhone[0], std::string("*100#"));
        // With its text cleared, the spinner stores 0 over the 7 already in the target. UnLoad
        // writes every field rather than skipping empty ones.
        b.balanceDelay[0].text.clear();
        T_Command_DEVICE out = Defaults();
        out.Set_BalanceDelay(1, 7);
        b.UnLoad(out);
        QCOMPARE(out.Get_FileKey(), d.Get_FileKey());
        QCOMPARE(out.Get_SmsPassword(), std::string("ab12c"));
        QCOMPARE(out.Get_DevicePhone(2), std::string("+79001234567"));
        QCOMPARE(out.Get_BalancePhone(1), std::string("*100#"));
        QCOMPARE(out.Get_BalanceDelay(1), 0);
    }

    // ---- Modes ----

    void simMode_data() {
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("reserve");
        QTest::addColumn<int>("back");
        // Only stored mode 2 counts as reserve. Every other value, including 0 and the
        // out-of-range 3, shows as not reserve and comes back as 1.
        QTest::newRow("0") << 0 << false << 1;
        QTest::newRow("1") << 1 << false << 1;
        QTest::newRow("2") << 2 << true << 2;
        QTest::newRow("3") << 3 << false << 1;
    }
    // UnLoad into the same device rewrites the SIM mode from the reserve flag alone. That is why 0
    // and 3 return as 1.
    void simMode() {
        QFETCH(int, stored);
        QFETCH(bool, reserve);
        QFETCH(int, back);
        T_Command_DEVICE d = Defaults();
        d.Commands(K_SimMode)[0].Value1 = stored;
        ModeBinding b;
        b.Redraw(d);
        QCOMPARE(b.reserve, reserve);
        QCOMPARE(b.ReserveRowsEnabled(), reserve);
        b.UnLoad(d);
        QCOMPARE(d.Get_SimMode(), back);
    }

    void dropDowns_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("item");
        // Each row sets Value1 of the kind's first command. Item -1 means no entry is selected,
        // because the stored value has no item: master SIM 5, channel 3, power 2 and SMS 4.
        QTest::newRow("master SIM 0") << int(K_SimMaster) << 0 << 0;
        QTest::newRow("master SIM 1") << int(K_SimMaster) << 1 << 1;
        QTest::newRow("master SIM 5") << int(K_SimMaster) << 5 << -1;
        QTest::newRow("channel 2") << int(K_MasterChannel) << 2 << 2;
        QTest::newRow("channel 3") << int(K_MasterChannel) << 3 << -1;
        QTest::newRow("power 1") << int(K_PowerOffMode) << 1 << 1;
        QTest::newRow("power 2") << int(K_PowerOffMode) << 2 << -1;
        QTest::newRow("SMS 0") << int(K_RuleSMS) << 0 << 0;
        QTest::newRow("SMS 4") << int(K_RuleSMS) << 4 << -1;
    }
    void dropDowns() {
        QFETCH(int, kind);
        QFETCH(int, stored);
        QFETCH(int, item);
        T_Command_DEVICE d = Defaults();
        d.Commands(kind)[0].Value1 = stored;
        ModeBinding b;
        b.Redraw(d);
        // RedrawRuleSMS is needed as well, because Redraw leaves ruleSMS untouched (see
        // ruleSmsNotByRedraw).
        b.RedrawRuleSMS(d);
        const int shown = kind == K_SimMaster ? b.simMaster
                          : kind == K_MasterChannel ? b.masterChannel
                          : kind == K_PowerOffMode ? b.powerOff
                                                   : b.ruleSMS;
        QCOMPARE(shown, item);
        // Stored back unchanged, also when nothing was selected.
        b.UnLoad(d);
        // A value shown as -1, such as 5, must still come back as 5. So UnLoad must not write the
        // empty selection over the stored value.
        QCOMPARE(d.Commands(kind)[0].Value1, stored);
    }

    // Redraw keeps the preset 2; only RedrawRuleSMS replaces it with the stored 0. A caller that
    // needs the rule shown must call both.
    void ruleSmsNotByRedraw() {
        T_Command_DEVICE d = Defaults();
        d.Set_RuleSMS(0);
        ModeBinding b;
        b.ruleSMS = 2;
        b.Redraw(d);
        QCOMPARE(b.ruleSMS, 2);
        b.RedrawRuleSMS(d);
        QCOMPARE(b.ruleSMS, 0);
    }

    void lockNoIPChannel_data() {
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<bool>("channelOn");
        for (bool t : {false, true})
            for (bool on : {false, true})
                QTest::addRow("ticked %d channel %d", t, on) << t << on;
    }
    // In all four combinations the tick survives and the check box ends enabled. So
    // LockNoIPChannel's argument changes neither field here.
    void lockNoIPChannel() {
        QFETCH(bool, ticked);
        QFETCH(bool, channelOn);
        ModeBinding b;
        b.lockNoIP = b.lockMark = ticked;
        b.lockEnabled = false;
        b.LockNoIPChannel(channelOn);
        QCOMPARE(b.lockNoIP, ticked);
        QVERIFY(b.lockEnabled);
    }

    // ---- Indication ----

    void duty_data() {
        // A zero or negative stored period reads as inactive and shows the default 24. Positive
        // periods, even 49, are shown as stored.
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("active");
        QTest::addColumn<QString>("shown");
        QTest::newRow("0") << 0 << false << "24";
        QTest::newRow("-3") << -3 << false << "24";
        QTest::newRow("12") << 12 << true << "12";
        QTest::newRow("49") << 49 << true << "49";
    }
    void duty() {
        QFETCH(int, stored);
        QFETCH(bool, active);
        QFETCH(QString, shown);
        T_Command_DEVICE d = Defaults();
        d.Set_DutyDelay(stored);
        IndicBinding b;
        b.Redraw(d);
        QCOMPARE(b.dutyActive, active);
        QCOMPARE(b.DutyRowEnabled(), active);
        QCOMPARE(QString::fromStdString(b.dutyDelay.text), shown);
        // Ticking stores the period shown, clearing stores 0.
        b.dutyActive = true;
        b.UnLoad(d);
        // For the row stored as 0 this stores the shown default 24, not the original 0.
        QCOMPARE(d.Get_DutyDelay(), shown.toInt());
        b.dutyActive = false;
        b.UnLoad(d);
        QCOMPARE(d.Get_DutyDelay(), 0);
    }

    // Redraw pads each dotted group to three digits ("1" becomes "001") and reads the comma form
    // the same way. Empty text gives all zeros, and digits past twelve are dropped, as in the last
    // row. UnLoad joins the groups with commas.
    void address_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("back");
        QTest::newRow("dotted") << "192.168.1.5" << "192.168.001.005" << "192,168,001,005";
        QTest::newRow("stored form") << "010,000,000,001" << "010.000.000.001" << "010,000,000,001";
        QTest::newRow("empty") << "" << "000.000.000.000" << "000,000,000,000";
        QTest::newRow("too long") << "1234567890123" << "123.456.789.012" << "123,456,789,012";
    }
    void address() {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(QString, back);
        T_Command_DEVICE d = Defaults();
        d.Set_TrapAddress(stored.toStdString());
        IndicBinding b;
        b.Redraw(d);
        QCOMPARE(QString::fromStdString(b.trapAddress), shown);
        b.UnLoad(d);
        QCOMPARE(QString::fromStdString(d.Get_TrapAddress()), back);
    }

    void sirenChecks_data() {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QList<int>>("parts");
        QTest::addColumn<QString>("text");
        QTest::newRow("runs") << "1-3,5" << QList<int>{1, 2, 3, 5} << "1-3,5";
        // A range in the cell expands to single parts, and parts above 16 are dropped, so "15-20"
        // keeps only 15 and 16. PartsToText folds consecutive parts back into ranges.
        QTest::newRow("beyond 16") << "15-20" << QList<int>{15, 16} << "15-16";
        QTest::newRow("empty") << "" << QList<int>{} << "";
        QTest::newRow("all") << "1-16" << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}
                             << "1-16";
    }
    void sirenChecks() {
        QFETCH(QString, cell);
        QFETCH(QList<int>, parts);
        QFETCH(QString, text);
        const std::vector<bool> checks = IndicBinding::SirenChecks(cell.toStdString());
        // The check list always has sixteen entries, one per part, even when the cell is empty.
        QCOMPARE(checks.size(), std::size_t(16));
        PartSet expected;
        for (int p : parts) expected.Insert(p);
        const PartSet got = IndicBinding::SirenParts(checks);
        QVERIFY(got == expected);
        QCOMPARE(QString::fromStdString(PartsToText(got)), text);
    }

    // UnLoad ignores the sirenParts text. The set {4} written to the device after Redraw survives,
    // although the binding holds "1-3".
    void indicUnLoadLeavesSirenParts() {
        T_Command_DEVICE d = Defaults();
        IndicBinding b;
        b.Redraw(d);
        d.Set_SirenParts(PartSet{4});
        b.sirenParts = "1-3";
        b.UnLoad(d);
        QVERIFY(d.Get_SirenParts() == PartSet{4});
    }

    // Agent port -1 is shown as the text "-1", while zone 0 gives the selection -1. UnLoad turns
    // both back into -1 and 0.
    void indicNumbers() {
        T_Command_DEVICE d = Defaults();
        d.Set_AgentPort(-1);
        d.Set_IndicZone(0);
        IndicBinding b;
        b.Redraw(d);
        QCOMPARE(b.agentPort, std::string("-1"));
        QCOMPARE(b.zone, -1);
        // An empty trap port text stores 0, and the period text "0" stores 0.
        b.trapPort.clear();
        b.trapPeriod = "0";
        b.UnLoad(d);
        QCOMPARE(d.Get_AgentPort(), -1);
        QCOMPARE(d.Get_IndicZone(), 0);
        QCOMPARE(d.Get_TrapPort(), 0);
        QCOMPARE(d.Get_TrapPeriod(), 0);
    }
};

// The generated main runs the slots without a QApplication, so none of these bindings may need a
// widget.
QTEST_GUILESS_MAIN(TestBindings)
#include "test_bindings.moc"
