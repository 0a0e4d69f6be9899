// The printed form on a recording canvas: every section's texts, styles
// and places, and the page breaks.
#include <algorithm>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "format/writer.h"
#include "print/pdf_name.h"
#include "recording.h"

namespace zavro::print {
namespace {

using testing::Cp;
using testing::Sheet;

// Checks the printed configuration form by painting it onto a recording canvas. Most tests paint
// one section alone through the fixture, read its text back as lines, and look up single draw
// operations to check positions and styles. Positions are in model-font units: column n starts at
// n times kCw, and a text's y1 is its slot's top plus kLh. Each section painter takes x, y and a
// flag that draws when true and only measures when false, and returns both the height the section
// needs to fit and how far y advances. Whole-form tests run the full paint and check the page
// breaks, the keys table split over pages and where the footer lands.
constexpr int kLh = 43; // line height of the model font
constexpr int kCw = 23; // character width

// Google Test builds a new fixture for each test, so the operations recorded by one test never
// reach another. Tests that loop over cases make a new Sheet for each case for the same reason.
class Form : public ::testing::Test {
  protected:
    using SectionFn = SectionSize (ConfigurationForm::*)(int, int, bool);

    // The form is built over the sheet's layout and device, so setters called through d() before
    // MakeForm show up in what it paints. The date string is the one the footer tests look for
    // after "Дата печати:".
    ConfigurationForm MakeForm() { return ConfigurationForm(s.layout, s.device, "12.12.2026"); }

    // The section drawn alone at the top of a page, as text lines.
    std::vector<std::string> Draw(SectionFn section, SectionSize* size = nullptr) {
        ConfigurationForm form = MakeForm();
        // Drawing is on here. With false the painter only measures and the canvas stays empty, as
        // the IP/UDP page-break test shows.
        const SectionSize drawn = (form.*section)(0, 0, true);
        if (size != nullptr) *size = drawn;
        // Returns everything the sheet has recorded so far. The local-network test paints two
        // sections and reads both back this way.
        return s.Lines();
    }

    std::vector<std::string> Whole() {
        // Paints every section in order, with page breaks and the footer, onto the fixture's
        // sheet.
        MakeForm().PaintConfigurationForm();
        return s.Lines();
    }

    T_Command_DEVICE& d() { return s.device; }

    Sheet s;
};

using Lines = std::vector<std::string>;

// Characters from..from+count of a line (counted as printed, not as bytes).
std::string Sub(const std::string& line, std::size_t from, std::size_t count = std::string::npos) {
    // Cp turns the text into single-byte Cp1251, so byte offsets equal printed character
    // positions. The substring is then turned back into UTF-8.
    const std::string cp = Cp(line);
    // A start past the end gives an empty string; a start exactly at the end also gives one,
    // through substr.
    return from > cp.size() ? std::string() : Cp1251ToUtf8(cp.substr(from, count));
}

// ---- Header and file key
// --------------------------------------------------------------------------

TEST_F(Form, HeaderLineStandsOneLineBelowItsSlot) {
    d().Set_DeviceName(Cp("Склад 3"));
    d().Set_Ident("12AB");
    SectionSize size;
    // The header is built from the device name in quotes and the identifier padded to three dashed
    // groups of four.
    EXPECT_EQ(Draw(&ConfigurationForm::PaintHeader, &size),
              Lines{"Конфигурация устройства:(\"Склад 3\"/12AB-0000-0000)"});
    const DrawOp* op = s.Find("Конфигурация устройства:(\"Склад 3\"/12AB-0000-0000)");
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->x1, 0);
    // y1 is the bottom of the one-line slot, one kLh (43) below the slot's top at 0.
    EXPECT_EQ(op->y1, kLh); // inside the usable area, not on its top edge
    EXPECT_EQ(op->style, kBold | kUnderline);
    // For a single line, the height needed to fit and the advance are both one line.
    EXPECT_EQ(size.test, kLh);
    EXPECT_EQ(size.advance, kLh);
}

TEST_F(Form, IdentifierIsPrintedPaddedOnTheRight) {
    struct Case {
        const char* stored;
        const char* printed;
    };
    // Traced cases: an empty identifier becomes all zeros. Short input is padded with zeros on the
    // right to twelve characters and split into groups of four. Letter case is kept. Existing
    // dashes are dropped before padding, so "12ab-34" becomes "12ab34000000", printed as
    // "12ab-3400-0000".
    for (const Case& c :
         {Case{"", "0000-0000-0000"}, Case{"12AB", "12AB-0000-0000"},
          Case{"00a0b1c2d3e4", "00a0-b1c2-d3e4"}, Case{"12ab-34", "12ab-3400-0000"}}) {
        T_Command_DEVICE device;
        device.SetDefaults();
        device.Set_Ident(c.stored);
        EXPECT_EQ(PrintedIdent(device), c.printed) << c.stored;
        // StorePrintedIdent writes the printed form back into the device, so reading the
        // identifier afterwards gives the dashed text.
        StorePrintedIdent(device);
        EXPECT_EQ(device.Get_Ident(), c.printed);
    }
    // The fixture's device is set only after the loop, since the loop's devices are local and do
    // not touch the sheet.
    d().Set_Ident("12AB");
    const Lines lines = Draw(&ConfigurationForm::PaintIpUdp);
    // Row 1 of the IP/UDP table shows the identifier padded in the same way, so that table prints
    // the padded form and not the stored one.
    EXPECT_EQ(Sub(lines.at(1), 0, 28), "Идентификатор 12AB-0000-0000");
}

TEST_F(Form, JobTitleNamesDeviceAndIdentifier) {
    d().Set_DeviceName(Cp("Склад"));
    d().Set_Ident("1234-5678-9ABC");
    // The job title puts the device type text first, then the device name and the printed
    // identifier in parentheses.
    EXPECT_EQ(Cp1251ToUtf8(JobTitle(d())), "ЗАВРО КОРВАЛ IP/GPRS 16(Склад 1234-5678-9ABC)");
}

// "Печать в файл" proposes a file beside the configuration, never one named
// after the job's title, whose "IP/GPRS" would make a folder of it.
TEST(PdfFileName, TheOpenedFilesNameOrConfigPdfInTheWorkFolder) {
    struct Case {
        const char* opened;
        const char* workFolder;
        const char* proposed;
    };
    // The cases show that the last extension of the opened file is replaced by .pdf, so "a.b.cry"
    // keeps "a.b". A name with no extension gets .pdf appended. The work folder is ignored
    // whenever a file is open. With no file open, config.pdf goes into the work folder, and a
    // missing trailing slash is added. With both empty the bare name is proposed.
    for (const Case& c : {Case{"/home/u/obj/Склад 7.ini", "/w/", "/home/u/obj/Склад 7.pdf"},
                          Case{"/home/u/obj/a.b.cry", "", "/home/u/obj/a.b.pdf"},
                          Case{"/home/u/config", "/w/", "/home/u/config.pdf"},
                          Case{"", "/home/u/work/", "/home/u/work/config.pdf"},
                          Case{"", "/home/u/work", "/home/u/work/config.pdf"},
                          Case{"", "", "config.pdf"}})
        EXPECT_EQ(ProposedPdfPath(c.opened, c.workFolder), c.proposed) << c.opened;
}

TEST_F(Form, FileKeyLine) {
    d().Set_FileKey("abc");
    SectionSize size;
    EXPECT_EQ(Draw(&ConfigurationForm::PaintFileKey, &size),
              Lines{"Ключ шифрования файла : \"abc\""});
    // The label and the key are separate draw operations in different styles, so each is found on
    // its own.
    const DrawOp* label = s.Find("Ключ шифрования файла :");
    const DrawOp* key = s.Find("\"abc\"");
    ASSERT_TRUE(label && key);
    EXPECT_EQ(label->style, kPlain);
    EXPECT_EQ(key->style, kBold);
    // The key starts at column 23, the length of the label, which is 23 × 23 = 529 units.
    EXPECT_EQ(key->x1, 23 * kCw);
    EXPECT_EQ(key->y1, kLh);
    EXPECT_EQ(size.advance, kLh);
}

// ---- Device and SIM cards
// ---------------------------------------------------------------------------

TEST_F(Form, DeviceAndBalanceTables) {
    d().Set_DeviceName(Cp("Склад 3"));
    d().Set_SmsPassword("1234");
    // Only the first phone and the first balance slot are set; the second rows show the defaults.
    d().Set_DevicePhone(1, "+79001234567");
    d().Set_BalanceDelay(1, 12);
    d().Set_BalancePhone(1, "*100#");
    d().Set_BalanceValue(1, 50);
    SectionSize size;
    EXPECT_EQ(
        Draw(&ConfigurationForm::PaintDevice, &size),
        (Lines{
            "Тип устройства:ЗАВРО КОРВАЛ IP/GPRS 16  № Номер            М Контроль баланса",
            "Псевдоним      \"Склад 3\"                1 +79001234567     - *100#(12 ч)/50ед",
            "Пароль доступа \"1234\"                   2                  - Нет контроля/10ед"}));
    // The balance table begins 39.5 characters to the right.
    EXPECT_EQ(s.Find("Контроль баланса ")->x1, 908 + 21 * kCw + 6);
    // The section advances three lines (129), because both tables have three rows. The balance
    // table's title starts at 908 + 21 × 23 + 6 = 1397.
    EXPECT_EQ(size.advance, 3 * kLh);
    // Shading counts the title: the device table shades its last row, the
    // untitled balance table its second data row.
    const auto fills = s.Ops(DrawOp::kFill);
    ASSERT_EQ(fills.size(), 2u);
    // A fill's y1 is the top of the shaded row, so 2 × kLh = 86 is the third row's top in both
    // tables.
    EXPECT_EQ(fills[0].y1, 2 * kLh);
    EXPECT_EQ(fills[1].y1, 2 * kLh);
    // The second fill starts at the balance table's left edge, 908, and not at its title text.
    EXPECT_EQ(fills[1].x1, 908);
}

TEST_F(Form, SimMarksShowTheReserveMode) {
    struct Case {
        int mode, master;
        const char* sim1;
        const char* sim2;
    };
    // Mode 1 marks both cards "-". Mode 2 marks the master card "M" and shows the delay, 15, on
    // the other card.
    for (const Case& c : {Case{1, 1, "-", "-"}, Case{2, 1, "M", "15"}, Case{2, 2, "15", "M"}}) {
        Sheet sheet;
        sheet.device.Set_SimMode(c.mode);
        sheet.device.Set_SimMaster(c.master);
        sheet.device.Set_SimDelay(15);
        ConfigurationForm(sheet.layout, sheet.device, "").PaintDevice(0, 0, true);
        const Lines lines = sheet.Lines();
        // Column 59 is where the balance table's "М" column starts in each data row.
        EXPECT_EQ(Sub(lines.at(1), 59), std::string(c.sim1) + " Нет контроля/10ед")
            << c.mode << c.master;
        EXPECT_EQ(Sub(lines.at(2), 59), std::string(c.sim2) + " Нет контроля/10ед")
            << c.mode << c.master;
    }
}

// ---- Signalling and general parameters ----------------------------------------------------------

TEST_F(Form, SignallingAndGeneralTables) {
    // Each setter is paired with one printed row in the expected lines below. The left table takes
    // the signalling values and the right table takes the general parameters.
    d().Set_ExtIndicTime(45);
    d().Set_IndicZone(3);
    d().Set_ZummerVolume(2);
    d().Set_SirenTime(120);
    d().Set_EnterEnable(true);
    // A duty delay of 0 prints "Нет контр."; the default prints "24 ч.", as the next test shows.
    d().Set_DutyDelay(0);
    d().Set_PowerOffMode(1);
    d().Set_AccelSensitivity(5);
    d().Set_IndicMode(1);
    d().Set_SmsCyrillic(true);
    d().Set_SmsModeDouble(false);
    d().Set_RuleSMS(1);
    d().Set_ExitDelay(30);
    d().Set_LogEnable(false);
    d().Set_UnlockMode(false);
    d().Set_MasterChannel(1);
    SectionSize size;
    EXPECT_EQ(
        Draw(&ConfigurationForm::PaintSignalling, &size),
        (Lines{
            "Сигнализация и индикация:              Общие параметры:",
            "Время работы выносн инд.    45 сек.    Кодировка SMS        кириллица",
            "Раздел выносного индикатора 3          Режим передачи SMS   резервирование",
            "Уровень встроенного зуммера 2          Управление по SMS    только постановка/снятие",
            "Время работы сирены         120 сек.   Задержка на выход    30 сек.",
            "Сообщение \"ВХОД\"            ВКЛЮЧЕН    Запрет взятия без IP выключено",
            "\"Дежурный режим\"            Нет контр. Ведение LOG-файла    выключено",
            "Тип сигнала \"на резерве\"    высокий    Двойное снятие       выключено",
            "Акселерометр (уровень)      5          Ведущий IP-канал     GPRS",
            "Режим работы индикации      30 сек."}));
    // The left table has ten rows and the right one nine, so the height needed to fit is the
    // taller one: 10 × 43 = 430.
    EXPECT_EQ(size.test, 10 * kLh); // the taller of the two
    EXPECT_EQ(s.Find("Время работы сирены")->style, kPlain);
    EXPECT_EQ(s.Find("120 сек.")->style, kBold);
    // The right table starts one character width and 6 units past the left table's 38 columns: 874
    // + 23 + 6 = 903.
    EXPECT_EQ(s.Find("Кодировка SMS")->x1, 38 * kCw + kCw + 6);
}

TEST_F(Form, DefaultsOfTheSignallingTable) {
    const Lines lines = Draw(&ConfigurationForm::PaintSignalling);
    // The widths passed to Sub keep the padding after the value, which checks that the left column
    // stays 38 characters wide.
    EXPECT_EQ(Sub(lines.at(6), 0, 38), "\"Дежурный режим\"            24 ч.     ");
    EXPECT_EQ(Sub(lines.at(7), 0, 39), "Тип сигнала \"на резерве\"    низкий     ");
    // The last row belongs only to the left table, so it has no right-hand part.
    EXPECT_EQ(lines.at(9), "Режим работы индикации      ВКЛЮЧЕНА");
}

TEST_F(Form, LockWithoutIpOnlyWithAnIpChannel) {
    struct Case {
        bool lock, gprs;
        int lan;
        const char* shown;
    };
    // The lock shows as on only when the lock flag is set and GPRS is active or the LAN mode is 2.
    // A cleared lock flag shows as off even when GPRS is active and the LAN mode is 1.
    for (const Case& c : {Case{true, false, 0, "выключено"}, Case{true, true, 0, "ВКЛЮЧЕНО"},
                          Case{true, false, 2, "ВКЛЮЧЕНО"}, Case{false, true, 1, "выключено"}}) {
        Sheet sheet;
        sheet.device.Set_LockNoIP(c.lock);
        sheet.device.Set_GprsActive(c.gprs);
        sheet.device.Set_LanMode(c.lan);
        ConfigurationForm(sheet.layout, sheet.device, "").PaintSignalling(0, 0, true);
        // Row 5 at column 39 is the lock row of the general-parameters table.
        EXPECT_EQ(Sub(sheet.Lines().at(5), 39), std::string("Запрет взятия без IP ") + c.shown)
            << c.lock << c.gprs << c.lan;
    }
}

TEST_F(Form, SnmpTable) {
    d().Set_Community("public");
    d().Set_AgentPort(1161);
    // The address is stored with commas. It prints with dots and with each group padded to three
    // digits, followed by the port after a colon.
    d().Set_TrapAddress("192,168,1,5");
    d().Set_TrapPort(162);
    d().Set_TrapEnable(true);
    d().Set_TrapPeriod(15);
    EXPECT_EQ(Draw(&ConfigurationForm::PaintSnmp),
              (Lines{"Параметры работы SNMP-системы:", "Имя сообщества              public",
                     "Прослушиваемый порт         1161",
                     "Адрес и порт менеджера      192.168.001.005:162",
                     "Периодические сообщения     15 мин."}));
    // A fresh device is used here, so the default trap settings give the "no periodic messages"
    // text.
    Sheet off;
    ConfigurationForm(off.layout, off.device, "").PaintSnmp(0, 0, true);
    EXPECT_EQ(off.Lines().at(4), "Периодические сообщения     нет периодических сообщений");
}

// ---- Loops and relays
// ----------------------------------------------------------------------------------

TEST_F(Form, LoopsTableWithDelaysPartitionsAndRepeats) {
    d().Set_ShleifDelay(1, 30);
    d().Set_ShleifType(2, 16);
    d().Set_ShleifDelay(2, 45);
    // The patrol type prints with no delay and no partition, even though every other loop defaults
    // to partition 1.
    d().Set_ShleifType(3, 14); // patrol: no partition
    d().Set_ShleifName(1, Cp("Вход"));
    // Partition 0 leaves the partition cell blank, as row 4 shows; partition 7 on loop 5 prints.
    d().Set_ShleifPart(4, 0);
    d().Set_ShleifPart(5, 7);
    d().Set_AlarmRepeat(3);
    SectionSize size;
    const Lines lines = Draw(&ConfigurationForm::PaintShleifs, &size);
    // Title, column row, sixteen loops and the repeat line: 19 rows, so the advance is 19 × 43 =
    // 817.
    ASSERT_EQ(lines.size(), 19u);
    EXPECT_EQ(lines[0], "Шлейфы:");
    EXPECT_EQ(lines[1], "№  Режим                                          Раздел  Псевдоним");
    EXPECT_EQ(lines[2], "1  охранный с задержкой(30сек.)                   1       Вход");
    EXPECT_EQ(lines[3], "2  охранный с фиксированной задержкой(45сек.)     1");
    EXPECT_EQ(lines[4], "3  ПАТРУЛЬ");
    EXPECT_EQ(lines[5], "4  охранный без задержки");
    EXPECT_EQ(lines[6], "5  охранный без задержки                          7");
    EXPECT_EQ(lines[9], "8  пожарный тип 1 (дымовые извещатели)            1");
    EXPECT_EQ(lines[17], "16 охранный без задержки                          1");
    EXPECT_EQ(lines[18], "Число повторов тревог: 3");
    EXPECT_EQ(size.advance, 19 * kLh);
    // Find returns the first text "3", which is loop 3's number cell: a plain cell at x 6, the
    // left inset that every table's first column shares here.
    EXPECT_EQ(s.Find("3")->x1, 6); // the loop number, plain
    EXPECT_EQ(s.Find("3")->style, kPlain);
    // The repeat line sits in the 19th slot, so its y1 is 19 × 43.
    EXPECT_EQ(s.Find("Число повторов тревог:")->y1, 19 * kLh);

    Sheet all;
    ConfigurationForm(all.layout, all.device, "").PaintShleifs(0, 0, true);
    // A fresh device's repeat count prints as the text for all alarms instead of a number.
    EXPECT_EQ(all.Lines().at(18), "Число повторов тревог: Все тревоги");
}

TEST_F(Form, RelaysTable) {
    d().Set_ReleMode(3, 10);
    d().Set_ReleDelay(3, 5);
    // Consecutive partitions are compressed into a range: {1,2,3,5} prints as "1-3,5".
    d().Set_ReleParts(2, PartSet{1, 2, 3, 5});
    d().Set_ReleActiveKTS(true);
    d().Set_ReleActiveTamper(false);
    SectionSize size;
    // Relay 3's mode 10 prints no time or partitions, so its delay of 5 does not appear. Relay 4
    // shows its default mode.
    EXPECT_EQ(Draw(&ConfigurationForm::PaintRele, &size),
              (Lines{"Реле:", "№ Режим                Время     Разделы",
                     "1 СИРЕНА-1(охрана)     90 сек.   1", "2 ТРАНСПАРАНТ(охрана)  90 сек.   1-3,5",
                     "3 ЗАМОК", "4 управление SMS",
                     "Реле при нарушении КТС: Вкл        Реле при нарушении тампера: Выкл"}));
    EXPECT_EQ(size.advance, 7 * kLh);
    // The tamper label starts at column 35 (805) and its bold value at column 62 (1426).
    EXPECT_EQ(s.Find("Реле при нарушении тампера:")->x1, 35 * kCw);
    EXPECT_EQ(s.Find("Выкл")->x1, 62 * kCw);
    EXPECT_EQ(s.Find("Выкл")->style, kBold);
}

// ---- Phones
// ------------------------------------------------------------------------------------------------

TEST_F(Form, SmsTablesSideBySide) {
    d().Set_SmsKPhone(2, "+79005550001");
    d().Set_SmsKKeys(2, KeySet{3, 7, 120});
    d().Set_SmsPhone(1, "+79005550002");
    d().Set_SmsType(1, 8);
    // A phone with type 0 prints only its row number, and so does a type with no phone. The number
    // and the message set appear only when both are set.
    d().Set_SmsPhone(2, "+79005550003"); // type 0: the number only
    d().Set_SmsType(3, 4);               // no phone: the number only
    const Lines lines = Draw(&ConfigurationForm::PaintSms);
    // Title row, column row and nine phone rows in each of the two side-by-side tables.
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[0], "Передача SMS-сообщений по ключам:  Передача SMS-сообщений:");
    EXPECT_EQ(lines[1], "№ Телефон          Ключи           № Телефон          Набор сообщений");
    EXPECT_EQ(lines[2], "1                                  1 +79005550002     НИЗКИЙ БАЛАНС");
    // Keys that are not consecutive are listed with commas and not as a range.
    EXPECT_EQ(lines[3], "2 +79005550001     3,7,120         2");
    EXPECT_EQ(lines[4], "3                                  3");
    EXPECT_EQ(lines[10], "9                                  9");
}

TEST_F(Form, DialOutTableWithModeAndProtocol) {
    d().Set_GsmDataMode(1);
    d().Set_GsmProtocol(3);
    d().Set_GsmPhone(1, "+79005550004");
    d().Set_GsmType(1, 2);
    d().Set_GsmPhone(2, "+79005550005"); // type 0
    SectionSize size;
    const Lines lines = Draw(&ConfigurationForm::PaintGsm, &size);
    // Title, column row, nine phones, then the mode and protocol lines: 13 rows, which matches the
    // advance of 13 × 43 = 559.
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[0], "Передача сообщений по дозвону:");
    EXPECT_EQ(lines[2], "1 +79005550004     ТРЕВ.+СЛУЖЕБНЫЕ(для тревог:ГОЛОС->CSD, служебные:CSD)");
    EXPECT_EQ(lines[3], "2");
    EXPECT_EQ(lines[11], "Способ передачи тревожных сообщ.: Звонок без соединения (ГОЛОС), затем с "
                         "соединением (CSD)");
    EXPECT_EQ(lines[12], "Протокол для соединения по CSD  : v.120");
    EXPECT_EQ(size.advance, 13 * kLh);
    // The protocol value starts at column 34 (782), after the label and its colon.
    EXPECT_EQ(s.Find("v.120")->x1, 34 * kCw);
}

// ---- IP/UDP
// -------------------------------------------------------------------------------------------------

TEST_F(Form, IpUdpAndSessionTables) {
    // Key 1 prints as eight dash-separated byte pairs. The short key 2 is padded with zero pairs,
    // and the unset keys 3 and 4 print as zeros.
    d().Set_CryptKey(1, "0123456789abcdef");
    d().Set_CryptKey(2, "12");
    d().Set_Duty1(60);
    d().Set_Duty2(120);
    d().Set_WaitAnswer(7);
    d().Set_NoAnswer(4);
    SectionSize size;
    EXPECT_EQ(
        Draw(&ConfigurationForm::PaintIpUdp, &size),
        (Lines{"Параметры IP/UDP-связи:                Параметры сеансов связи:",
               "Идентификатор 0000-0000-0000           Период сообщ. \"деж.реж.\"тип 1 60 сек.",
               "Ключ шифрации 01-23-45-67-89-ab-cd-ef  Период сообщ. \"деж.реж.\"тип 2 120 сек.",
               "              12-00-00-00-00-00-00-00  Время ожидания ответа         7 сек.",
               "              00-00-00-00-00-00-00-00  Макс.число неотв. на сообщ.   4",
               "              00-00-00-00-00-00-00-00"}));
    // Both the test and the advance take the IP/UDP table's six rows.
    EXPECT_EQ(size.test, 6 * kLh);
    // The sessions table has only five rows, so both sizes come from the IP/UDP table: 6 × 43 =
    // 258.
    EXPECT_EQ(size.advance, 6 * kLh);
    EXPECT_EQ(s.Find("Ключ шифрации ")->style, kBold);
}

TEST_F(Form, IpUdpSectionBreaksWhenItsTallerTableWouldNotFit) {
    // At this y the five-row sessions table fits but the six-row IP/UDP table does not.
    const int y = s.layout.Geometry().UsableHeight - 6 * kLh + 1;
    // With the 2970-unit usable height used here, y is 2713. Five rows end at 2928, which fits,
    // but six end at 2971, which does not.
    ConfigurationForm form = MakeForm();
    // Measuring only, with false, records nothing, so the caller can decide on a page break before
    // anything is drawn.
    const SectionSize measured = form.PaintIpUdp(0, y, false);
    EXPECT_TRUE(s.canvas.Ops().empty());
    // The break is decided from the taller table's height. NewPageIfNeeded starts a second page
    // and returns the new top, 0.
    EXPECT_EQ(s.layout.NewPageIfNeeded(y, measured.test), 0);
    EXPECT_EQ(s.canvas.Pages(), 2);
}

// ---- GPRS, local network, radio
// ---------------------------------------------------------------------

TEST_F(Form, GprsTableWithStoredCommasShownAsDots) {
    d().Set_GprsActive(true);
    // SIM 2 is the master, so its header carries the master mark while SIM 1's does not.
    d().Set_SimMaster(2);
    d().Set_GprsAPN(1, "internet,mts,ru");
    d().Set_GprsLogin(2, "mts");
    d().Set_GprsPassword(1, "p,w");
    d().Set_GprsServer(1, 1, "192,168,001,005");
    d().Set_GprsServer(2, 3, "srv,example,com");
    d().Set_GprsPort(2, 3, 20000);
    // Every stored comma prints as a dot. Servers with no address still show the port, and unset
    // ports print as 10001.
    EXPECT_EQ(
        Draw(&ConfigurationForm::PaintGprs),
        (Lines{"Параметры GPRS-подключения:",
               "Параметр    SIM-карта №1:                    SIM-карта №2:(ВЕДУЩАЯ)",
               "APN-сервер  internet.mts.ru", "Логин                                        mts",
               "Пароль      p.w", "Сервер 1    192.168.001.005:10001            :10001",
               "Сервер 2    :10001                           :10001",
               "Сервер 3    :10001                           srv.example.com:20000"}));
}

TEST_F(Form, GprsOffMarksEveryValueButNotTheHeaders) {
    d().Set_GprsActive(false);
    d().Set_GprsAPN(1, "apn");
    const Lines lines = Draw(&ConfigurationForm::PaintGprs);
    // By default SIM 1 is the master. The header row has no off mark, even though GPRS is off.
    EXPECT_EQ(lines.at(1), "Параметр    SIM-карта №1:(ВЕДУЩАЯ)           SIM-карта №2:");
    EXPECT_EQ(lines.at(2), "APN-сервер  [ВЫКЛЮЧЕНО]apn                   [ВЫКЛЮЧЕНО]");
    // Every value cell, including empty ones that only show a port, gets the off mark prefixed.
    EXPECT_EQ(lines.at(7), "Сервер 3    [ВЫКЛЮЧЕНО]:10001                [ВЫКЛЮЧЕНО]:10001");
}

TEST_F(Form, LocalNetworkAndEthernetByMode) {
    struct Case {
        int mode;
        const char* tag;
        const char* ipValue;
    };
    // Mode 1 tags the local-network rows as Ethernet and leaves the IP value unmarked. Mode 2 tags
    // them as Wi-Fi, and mode 0 marks them off; both of these also mark the Ethernet IP value off.
    for (const Case& c : {Case{1, "[Ethernet]", "192.168.000.010"},
                          Case{2, "[Wi-Fi]", "[ВЫКЛЮЧЕНО]192.168.000.010"},
                          Case{0, "[ВЫКЛЮЧЕНО]", "[ВЫКЛЮЧЕНО]192.168.000.010"}}) {
        Sheet sheet;
        sheet.device.Set_LanMode(c.mode);
        sheet.device.Set_LanServer(1, "010,000,000,001");
        sheet.device.Set_LanPort(1, 5000);
        sheet.device.Set_LanIP("192,168,000,010");
        ConfigurationForm form(sheet.layout, sheet.device, "");
        form.PaintLocalNet(0, 0, true);
        // The Ethernet section is drawn right below the five rows of the local-network table.
        form.PaintEthernet(0, 5 * kLh, true);
        const std::string tag = c.tag;
        // When the mode is not 1, the mask, gateway and DNS rows carry only the off mark, starting
        // two places after a ten-column label. When the mode is 1 those rows show the label alone.
        const std::string off = c.mode == 1 ? "" : "  [ВЫКЛЮЧЕНО]";
        EXPECT_EQ(sheet.Lines(),
                  (Lines{"Параметры подключения к локальной сети:" + tag, "Параметр    Значение",
                         "Сервер 1    " + tag + "010.000.000.001:5000",
                         "Сервер 2    " + tag + ":10001", "Сервер 3    " + tag + ":10001",
                         "Параметры Ethernet-подключения к локальной сети:[МАС:0000-0000-0000]",
                         "Параметр    Значение", std::string("IP-адрес    ") + c.ipValue,
                         "Маска сети" + off, off.empty() ? "Шлюз" : "Шлюз      " + off,
                         "DNS-сервер" + off}))
            << c.mode;
    }
}

TEST_F(Form, RadioTable) {
    d().Set_RadioEnable(true);
    d().Set_RadioDouble(true);
    EXPECT_EQ(Draw(&ConfigurationForm::PaintRadio),
              (Lines{"Параметры использования радиоканала:[ВКЛЮЧЕН]",
                     "Параметр                        Значение",
                     "Режим передачи сообщений        дублирование"}));
    Sheet off;
    ConfigurationForm(off.layout, off.device, "").PaintRadio(0, 0, true);
    EXPECT_EQ(off.Lines().at(0), "Параметры использования радиоканала:[ВЫКЛЮЧЕН]");
    EXPECT_EQ(off.Lines().at(2), "Режим передачи сообщений        резервирование");
}

// ---- Keys
// -------------------------------------------------------------------------------------------------------

// The key numbers printed, page by page, and the pages' key rows' bottoms.
struct KeyRows {
    // Collected from the recorded text operations of a whole-form paint.
    std::map<int, std::vector<int>> numbers; // page -> key numbers in order
    std::map<int, int> lastBottom;           // page -> bottom of its last key row
    // Counts the "..." cells that stand for a collapsed run of keys.
    int dotRows = 0;
    int titles = 0;
    // Only the keys table's column row is counted, picked out by "Псевдоним" at x 98 (4 × 23 + 6).
    std::map<int, int> columnRows; // page -> column rows
};

KeyRows CollectKeyRows(const Sheet& sheet) {
    KeyRows rows;
    for (const DrawOp& op : sheet.canvas.Ops()) {
        if (op.kind != DrawOp::kText) continue;
        if (op.text == Cp("Ключи:")) ++rows.titles;
        if (op.text == Cp("Псевдоним") && op.x1 == 4 * kCw + 6) ++rows.columnRows[op.page];
        // Key rows begin with a plain cell at x 6. Loop, relay and phone numbers share that spot
        // but have one or two digits, so the three-digit test below keeps only key numbers.
        if (op.x1 != 6 || op.style != kPlain) continue;
        if (op.text == "...") {
            ++rows.dotRows;
        } else if (op.text.size() == 3 && std::all_of(op.text.begin(), op.text.end(), ::isdigit)) {
            rows.numbers[op.page].push_back(std::stoi(op.text));
            // Operations are recorded top to bottom, so the last one seen on a page is the bottom
            // of that page's lowest key row.
            rows.lastBottom[op.page] = op.y1;
        }
    }
    return rows;
}

TEST_F(Form, DefaultKeysCollapseToFirstDotsAndLast) {
    const Lines lines = Whole();
    const auto keys = std::find(lines.begin(), lines.end(), "Ключи:");
    ASSERT_NE(keys, lines.end());
    // With every key at its defaults, the run between key 1 and key 250 collapses into a single
    // "..." row, but the first and last keys still print.
    EXPECT_EQ(std::vector<std::string>(keys, keys + 5),
              (Lines{"Ключи:", "№   Псевдоним  Тип        Код ключа    Разделы",
                     "001            Управление              1",
                     "... ...        ...        ...          ...",
                     "250            Управление              1"}));
    const DrawOp* dots = s.Find("...");
    EXPECT_EQ(dots->style, kPlain);
}

TEST_F(Form, KeyRowsShowNameTypeCodeAndPartitions) {
    d().Set_KeyName(7, Cp("Иванов"));
    d().Set_KeyType(7, 1);
    d().Set_KeyCode(7, "0A1B");
    d().Set_KeyParts(7, PartSet{1, 2, 3, 16});
    d().Set_KeyType(8, 2);
    ConfigurationForm form = MakeForm();
    // The arguments read as first key, number of keys, y, and draw flag. The part can also be
    // built and inspected without painting it.
    const KeysPart part = form.BuildKeysPart(1, 250, 0, false);
    std::vector<std::string> texts;
    for (const RRow& row : part.table.Rows)
        texts.push_back(Cp1251ToUtf8(row.Cells[0].Text) + "|" +
                        Cp1251ToUtf8(row.Cells.back().Text));
    // Keys 7 and 8 differ from the defaults, so they print along with the keys next to them, 6 and
    // 9. The runs 2–5 and 10–249 each collapse to a "..." row.
    EXPECT_EQ(texts, (Lines{"Ключи:|Ключи:", "№|Разделы", "001|1", "...|...", "006|1", "007|1-3,16",
                            "008|1", "009|1", "...|...", "250|1"}));
    const RRow& seven = part.table.Rows[5];
    EXPECT_EQ(Cp1251ToUtf8(seven.Cells[1].Text), "Иванов");
    EXPECT_EQ(Cp1251ToUtf8(seven.Cells[2].Text), "Принуждение");
    // The key code is padded with zeros on the right to twelve characters.
    EXPECT_EQ(seven.Cells[3].Text, "0A1B00000000");
    EXPECT_EQ(Cp1251ToUtf8(part.table.Rows[6].Cells[2].Text), "Патруль");
    EXPECT_EQ(seven.Cells[0].Style, kPlain);
    EXPECT_EQ(seven.Cells[1].Style, kBold);
    // All 250 keys are consumed, because the collapsed table fits on the page.
    EXPECT_EQ(part.consumed, 250);
}

TEST_F(Form, KeysEqualToEachOtherButNotToTheirNeighboursBothPrint) {
    for (int k : {5, 6})
        d().Set_KeyCode(k, "ABCD");
    ConfigurationForm form = MakeForm();
    const KeysPart part = form.BuildKeysPart(1, 250, 0, false);
    std::vector<std::string> numbers;
    for (std::size_t r = 2; r < part.table.Rows.size(); ++r)
        numbers.push_back(part.table.Rows[r].Cells[0].Text);
    // Keys 5 and 6 are equal to each other but differ from the defaults, so both print, with their
    // neighbours 4 and 7.
    EXPECT_EQ(numbers, (Lines{"001", "...", "004", "005", "006", "007", "...", "250"}));
}

TEST_F(Form, AKeysPartStopsAtTheBottomWithoutConsumingThatKey) {
    // Every code is different, so no run collapses and each key needs its own row.
    for (int k = 1; k <= 250; ++k)
        d().Set_KeyCode(k, PadNumber(k, 4, '0'));
    ConfigurationForm form = MakeForm();
    const int usable = s.layout.Geometry().UsableHeight; // 2970: 69 rows
    const KeysPart part = form.BuildKeysPart(1, 250, 0, true);
    // Title, column row and 68 keys make 70 rows, which reach the bottom:
    // the 68th key's row is measured but the key is left to the next part.
    EXPECT_LT(69 * kLh, usable);
    // 69 rows end at 2967, within 2970, but 70 rows end at 3010. The row for the 68th key
    // overflows, so only 67 keys are consumed.
    EXPECT_GE(70 * kLh, usable);
    EXPECT_EQ(part.table.Rows.size(), 70u);
    EXPECT_EQ(part.consumed, 67);
    // The next part starts at key 68 with the 183 keys that are left. It has no title, so the
    // column row and 68 keys make the 69 rows that fit.
    const KeysPart further = form.BuildKeysPart(68, 183, 0, true);
    EXPECT_EQ(Cp1251ToUtf8(further.table.Rows[0].Cells[1].Text), "Псевдоним"); // no title
    EXPECT_EQ(further.consumed, 68);
}

TEST_F(Form, KeysOverSeveralPagesFillEveryPageWithoutOverlap) {
    for (int k = 1; k <= 250; ++k)
        d().Set_KeyCode(k, PadNumber(k, 4, '0'));
    Whole();
    const KeyRows rows = CollectKeyRows(s);
    std::vector<int> all;
    for (const auto& [page, numbers] : rows.numbers)
        all.insert(all.end(), numbers.begin(), numbers.end());
    std::vector<int> expected(250);
    for (int k = 0; k < 250; ++k)
        expected[k] = k + 1;
    // Joining the pages in order gives 1 to 250 exactly, so no key is lost or repeated at a page
    // break.
    EXPECT_EQ(all, expected); // every key once, in order, 250 included
    EXPECT_EQ(rows.titles, 1);
    const int usable = s.layout.Geometry().UsableHeight;
    const int lastPage = rows.numbers.rbegin()->first;
    for (const auto& [page, bottom] : rows.lastBottom) {
        EXPECT_LE(bottom, usable) << page;
        EXPECT_EQ(rows.columnRows.at(page), 1) << page; // each part starts with the column row
        if (page != lastPage) {
            // Each page except the last is filled: one more row of 43 would cross the bottom.
            EXPECT_GT(bottom + kLh, usable) << page; // no room for one more key
        }
    }
    // The keys table did not fit below the radio table: it begins a page.
    const int firstPage = rows.numbers.begin()->first;
    const DrawOp* title = s.Find("Ключи:");
    EXPECT_EQ(title->page, firstPage);
    // The title sits in the first slot of the page, y1 = 43, so the table moved to a new page
    // instead of starting below the radio table.
    EXPECT_EQ(title->y1, kLh);
}

TEST_F(Form, KeyRunsAcrossAPageBreakNeverRunBelowThePage) {
    // Runs of equal keys placed around the first keys page's end: the part
    // drawn with fewer keys prints its last key, which must still fit.
    for (int start = 55; start <= 75; ++start) {
        // Keys start to start + 11 are left at their defaults, so a run of twelve equal keys
        // collapses. Moving it from 55 to 75 places the run before, across and after the first
        // keys page's end.
        Sheet sheet;
        for (int k = 1; k <= 250; ++k)
            if (k < start || k >= start + 12) sheet.device.Set_KeyCode(k, PadNumber(k, 4, '0'));
        ConfigurationForm(sheet.layout, sheet.device, "").PaintConfigurationForm();
        const KeyRows rows = CollectKeyRows(sheet);
        std::vector<int> all;
        for (const auto& [page, numbers] : rows.numbers)
            all.insert(all.end(), numbers.begin(), numbers.end());
        EXPECT_TRUE(std::is_sorted(all.begin(), all.end())) << start;
        EXPECT_EQ(std::set<int>(all.begin(), all.end()).size(), all.size()) << start;
        // Key 250 prints last in every placement, even when the run is cut by a page break.
        EXPECT_EQ(all.back(), 250) << start;
        for (const DrawOp& op : sheet.canvas.Ops()) {
            if (op.kind == DrawOp::kText) {
                // No text's bottom falls below the usable height on any page.
                EXPECT_LE(op.y1, sheet.layout.Geometry().UsableHeight) << start;
            }
        }
    }
}

// ---- Footer and the whole form
// -------------------------------------------------------------------------

TEST_F(Form, FooterWithDateAndSignatureEndingLeftOfTheMargin) {
    ConfigurationForm form = MakeForm();
    // The argument becomes the y1 of both footer texts, as long as it fits on the page.
    form.PaintFooter(1000);
    const DrawOp* date = s.Find("Дата печати:12.12.2026");
    const std::string signature = "Подпись:           /                    /";
    const DrawOp* sign = s.Find(signature);
    ASSERT_TRUE(date && sign);
    EXPECT_EQ(date->x1, 0);
    EXPECT_EQ(date->y1, 1000);
    EXPECT_EQ(sign->y1, 1000);
    EXPECT_EQ(sign->style, kPlain);
    // The signature is placed so that its last character ends 150 units left of the usable width.
    EXPECT_EQ(sign->x1 + static_cast<int>(Cp(signature).size()) * kCw,
              s.layout.Geometry().UsableWidth - 150);
}

TEST_F(Form, FooterBelowTheUsableAreaGoesToANewPage) {
    ConfigurationForm form = MakeForm();
    const int usable = s.layout.Geometry().UsableHeight;
    // A footer whose y1 equals the usable height still fits on page 1.
    form.PaintFooter(usable);
    EXPECT_EQ(s.canvas.Pages(), 1);
    form.PaintFooter(usable + 1);
    // One unit more starts page 2, and the footer goes into that page's first slot, y1 = 43.
    EXPECT_EQ(s.canvas.Pages(), 2);
    const auto texts = s.Ops(DrawOp::kText);
    EXPECT_EQ(texts.back().page, 2);
    EXPECT_EQ(texts.back().y1, kLh);
}

// The footer keeps company: over configurations with 0 to 250 different
// keys (the others at their defaults), on the form's own page and on a
// lower one, the page of the print date and the signature holds at least
// three rows of the keys table, and nothing runs below the usable area.
TEST(FormFooter, NeverOnAPageWithoutTheLastRowsOfTheKeys) {
    FixedMetrics a4; // A4 inside 10 mm as the PDF has it
    a4.pageWidth = 1870;
    a4.pageHeight = 2726;
    a4.textHeight = 44;
    FixedMetrics low = a4;
    low.pageHeight = 2000;
    int movedTables = 0;
    for (const FixedMetrics& metrics : {a4, low}) {
        // n keys get distinct codes and the rest keep the defaults. This covers every count from a
        // fully collapsed table to a table of all 250 rows.
        for (int n = 0; n <= 250; ++n) {
            Sheet sheet(metrics);
            for (int k = 1; k <= n; ++k)
                sheet.device.Set_KeyCode(k, PadNumber(k, 4, '0'));
            ConfigurationForm(sheet.layout, sheet.device, "12.12.2026").PaintConfigurationForm();
            const DrawOp* footer = sheet.Find("Дата печати:12.12.2026");
            ASSERT_NE(footer, nullptr);
            const int usable = sheet.layout.Geometry().UsableHeight;
            EXPECT_LE(footer->y1, usable) << n;
            int rows = 0;
            std::vector<int> numbers;
            for (const DrawOp& op : sheet.canvas.Ops()) {
                if (op.kind != DrawOp::kText) continue;
                EXPECT_LE(op.y1, usable) << n;
                // Key numbers and "..." rows have the same position and style as in
                // CollectKeyRows.
                if (op.x1 != 6 || op.style != kPlain) continue; // a key row's first cell
                const bool number = op.text.size() == 3 &&
                                    std::all_of(op.text.begin(), op.text.end(), ::isdigit);
                if (number) numbers.push_back(std::stoi(op.text));
                // Only key rows on the footer's page count toward the three that must stay with
                // the footer.
                if ((number || op.text == "...") && op.page == footer->page) ++rows;
            }
            EXPECT_GE(rows, 3) << "keys " << n << ", page height " << metrics.pageHeight;
            // Every key once, in order, key 250 included.
            EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end())) << n;
            EXPECT_EQ(std::set<int>(numbers.begin(), numbers.end()).size(), numbers.size()) << n;
            EXPECT_EQ(numbers.back(), 250) << n;
            // This counts layouts where the whole keys table, title included, moved to the
            // footer's later page to keep the footer company.
            if (sheet.Find("Ключи:")->page == footer->page && footer->page > 1) ++movedTables;
        }
    }
    // Some short tables went whole to the footer's page.
    EXPECT_GT(movedTables, 0);
}

TEST_F(Form, SectionsInOrderAcrossPages) {
    const Lines lines = Whole();
    const char* titles[] = {"Конфигурация устройства:",
                            "Ключ шифрования файла :",
                            "Тип устройства:",
                            "Сигнализация и индикация:",
                            "Параметры работы SNMP-системы:",
                            "Шлейфы:",
                            "Число повторов тревог:",
                            "Реле:",
                            "Реле при нарушении КТС:",
                            "Передача SMS-сообщений по ключам:",
                            "Передача сообщений по дозвону:",
                            "Способ передачи тревожных сообщ.:",
                            "Параметры IP/UDP-связи:",
                            "Параметры GPRS-подключения:",
                            "Параметры подключения к локальной сети:",
                            "Параметры Ethernet-подключения к локальной сети:",
                            "Параметры использования радиоканала:",
                            "Ключи:",
                            "Дата печати:12.12.2026"};
    std::size_t at = 0;
    for (const char* title : titles) {
        // Each title is looked for as a line prefix, starting from where the previous title was
        // found, so the titles must appear in this order.
        while (at < lines.size() && lines[at].rfind(title, 0) != 0)
            ++at;
        EXPECT_LT(at, lines.size()) << title;
    }
    EXPECT_EQ(s.canvas.Pages(), 2);
    // The lines mark a page break with a "\f" line. Two pages give exactly one.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "\f"), 1);
    // A gap of half a line between sections: the file key at 1, the device table at 2.5 lines.
    EXPECT_EQ(s.Find("Ключ шифрования файла :")->y1, 2 * kLh);
    // The file key fills the second slot (y1 86). The device table starts 22 units lower, at 108,
    // so its first line's y1 is 108 + 43 = 151.
    EXPECT_EQ(s.Find("Тип устройства:ЗАВРО КОРВАЛ IP/GPRS 16")->y1, 2 * kLh + 22 + kLh);
    // Nothing below the usable area.
    for (const DrawOp& op : s.canvas.Ops())
        EXPECT_LE(std::max(op.y1, op.y2), 2970);
}

} // namespace
} // namespace zavro::print
