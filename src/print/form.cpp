/*
 * Builds the printed configuration form of one device: each section reads the device through its
 * getters, turns the values into Windows-1251 text, lays them into RTable rows with AddCell, and
 * hands the table to FormLayout to measure or draw. Place calls every section twice, once with
 * draw false to get the size for the page-break test and once to draw at the position that test
 * chose, so a section must report the same size both times. After the sections, PaintKeys splits
 * the keys table across pages by rebuilding parts through BuildKeysPart, and PaintFooter puts the
 * date and signature below it. All positions are in tenths of a millimetre from the top of the
 * current page's usable area.
 */
#include "print/form.h"

#include <algorithm>
#include <string_view>

#include "format/writer.h"
#include "items/items.h"
#include "model/catalogues.h"
#include "model/cp1251.h"
#include "model/sets.h"

namespace zavro::print {

namespace {

// Short names for the two cell styles passed to AddCell throughout the sections.
constexpr int B = kBold;
constexpr int P = kPlain;
// Keys are numbered 1 to kKeyCount; BuildKeysPart clips every part at this number and PaintKeys
// loops until it is passed.
constexpr int kKeyCount = 250;
// The footer's bottom lies this many lines below the keys table.
constexpr int kFooterLines = 4;
// Rows of the keys table that the footer's page holds at least.
constexpr int kKeptRows = 3;

// A program text (UTF-8) in the configuration's code page.
std::string W(std::string_view utf8) {
    return Utf8ToCp1251(utf8);
}

std::string Quoted(const std::string& s) {
    return "\"" + s + "\"";
}

std::string Num(long long n) {
    return std::to_string(n);
}

// The value rules and labels the form shares with the pages.
using items::CatalogueShort;
using items::DottedText;
using items::OnOffText;
namespace label = items::label;

// Works on its own copy of the text, so the caller's string is left as it was; '0' is the fill
// character passed to FormatCodeGroups.
std::string Groups(std::string text, std::string_view allowed, char delimiter, int group,
                   int width) {
    FormatCodeGroups(text, allowed, delimiter, '0', group, width, true);
    return text;
}

// The four things a key row shows; keys with equal ones collapse.
struct KeyInfo {
    std::string name;
    int type = 0;
    std::string code;
    PartSet parts;
    // The defaulted comparison checks all four fields, and it alone decides which neighbouring
    // keys form a run of dots in BuildKeysPart.
    bool operator==(const KeyInfo&) const = default;
};

// Reads the four shown values of key k from the device.
KeyInfo KeyOf(const T_Command_DEVICE& d, int k) {
    return {d.Get_KeyName(k), d.Get_KeyType(k), d.Get_KeyCode(k), d.Get_KeyParts(k)};
}

} // namespace

std::string PrintedIdent(const T_Command_DEVICE& device) {
    std::string ident = device.Get_Ident();
    if (ident.empty()) ident = "000000000000";
    return Groups(ident, kHexDigits, '-', 4, 12);
}

void StorePrintedIdent(T_Command_DEVICE& device) {
    device.Set_Ident(PrintedIdent(device));
}

// Takes the stored identifier as it stands, so after StorePrintedIdent the title carries the
// grouped form; the device name and identifier are appended without passing through W.
std::string JobTitle(const T_Command_DEVICE& device) {
    return W("ЗАВРО КОРВАЛ IP/GPRS 16(") + device.Get_DeviceName() + " " + device.Get_Ident() + ")";
}

// The layout and the device are held by reference and must outlive the form; the date is converted
// to the code page once, here.
ConfigurationForm::ConfigurationForm(FormLayout& layout, const T_Command_DEVICE& device,
                                     std::string dateText)
    : layout_(layout), device_(device), date_(W(dateText)) {}

// ---- Sections
// ------------------------------------------------------------------------------------

SectionSize ConfigurationForm::PaintHeader(int x, int y, bool draw) {
    const int lh = layout_.Geometry().LineHeight;
    const std::string text = W("Конфигурация устройства:(") + Quoted(device_.Get_DeviceName()) +
                             "/" + PrintedIdent(device_) + ")";
    // The text stands in its line's slot like every other line, its bottom
    // one line below the slot's top; on the slot's top it would lie above
    // the usable area.
    if (draw) layout_.Text(x, y + lh, text, kBold | kUnderline);
    // Both heights are one line, and Place adds no half-line gap after the header, so the next
    // section starts directly below it.
    return {layout_.TextWidth(text, kBold | kUnderline), lh, lh};
}

SectionSize ConfigurationForm::PaintFileKey(int x, int y, bool draw) {
    const PageGeometry& g = layout_.Geometry();
    const std::string label = W("Ключ шифрования файла :");
    const std::string key = Quoted(device_.Get_FileKey());
    if (draw) {
        layout_.Text(x, y + g.LineHeight, label, P);
        // The key starts at a fixed 23 character widths from x whatever the label's drawn width,
        // and the reported width below counts to the key's end.
        layout_.Text(x + 23 * g.CharWidth, y + g.LineHeight, key, B);
    }
    return {23 * g.CharWidth + layout_.TextWidth(key, B), g.LineHeight, g.LineHeight};
}

SectionSize ConfigurationForm::PaintDevice(int x, int y, bool draw) {
    const PageGeometry& g = layout_.Geometry();
    RTable dev;
    // A first row with a single cell is drawn by PaintTable as a title above the frame; the
    // following rows give the columns.
    AddCell(dev, 15, W("Тип устройства:ЗАВРО КОРВАЛ IP/GPRS 16"), true, B);
    AddCell(dev, 15, W(label::kName), true, P);
    AddCell(dev, 23, Quoted(device_.Get_DeviceName()), false, B);
    AddCell(dev, 15, W("Пароль доступа"), true, P);
    AddCell(dev, 23, Quoted(device_.Get_SmsPassword()), false, B);
    const PaintSize a = layout_.PaintTable(x, y, dev, draw);

    RTable sim;
    AddCell(sim, 2, W("№"), true, B);
    AddCell(sim, 17, W("Номер"), false, B);
    AddCell(sim, 2, W("М"), false, B);
    AddCell(sim, 18, W("Контроль баланса "), false, B);
    for (int i = 1; i <= 2; ++i) {
        std::string mark = "-";
        // Only with SIM mode 2 does the column show anything: the master SIM gets "M", the other
        // SIM the SIM delay number; in any other mode both rows show "-".
        if (device_.Get_SimMode() == 2)
            mark = i == device_.Get_SimMaster() ? "M" : Num(device_.Get_SimDelay());
        // A balance delay of 0 replaces the phone and delay by the no-control text; the value and
        // its unit are appended in either case, so phone P with delay 24 and value 50 prints P(24
        // h)/50 with the unit.
        std::string balance =
            device_.Get_BalanceDelay(i) != 0
                ? device_.Get_BalancePhone(i) + "(" + Num(device_.Get_BalanceDelay(i)) + W(" ч)")
                : W("Нет контроля");
        balance += "/" + Num(device_.Get_BalanceValue(i)) + W("ед");
        AddCell(sim, 2, Num(i), true, P);
        AddCell(sim, 17, device_.Get_DevicePhone(i), false, B);
        AddCell(sim, 2, mark, false, B);
        AddCell(sim, 18, balance, false, B);
    }
    // The SIM table starts 79 half character widths to the right, rounded half-even: with
    // CharWidth 21 that is 1659 / 2 = 829.5, which rounds to 830 because 829 is odd.
    const int simX = x + static_cast<int>(RoundHalfEven(79LL * g.CharWidth, 2));
    const PaintSize b = layout_.PaintTable(simX, y, sim, draw);
    return {simX - x + b.width, a.height, a.height};
}

SectionSize ConfigurationForm::PaintSignalling(int x, int y, bool draw) {
    const PageGeometry& g = layout_.Geometry();
    const T_Command_DEVICE& d = device_;
    RTable sig;
    AddCell(sig, 38, W("Сигнализация и индикация:"), true, B);
    // A row of a label (plain) and its value (bold).
    auto row = [](RTable& t, int labelWidth, std::string_view label, int valueWidth,
                  std::string value) {
        AddCell(t, labelWidth, W(label), true, P);
        AddCell(t, valueWidth, std::move(value), false, B);
    };
    std::string power;
    if (d.Get_PowerOffMode() == 0)
        power = W("низкий ");
    else if (d.Get_PowerOffMode() == 1)
        power = W("высокий");
    std::string indication = "???";
    if (d.Get_IndicMode() == 0)
        indication = W("ВКЛЮЧЕНА");
    else if (d.Get_IndicMode() == 1)
        indication = W("30 сек.");
    row(sig, 28, "Время работы выносн инд.", 10, Num(d.Get_ExtIndicTime()) + W(" сек."));
    row(sig, 28, "Раздел выносного индикатора", 10, Num(d.Get_IndicZone()));
    row(sig, 28, "Уровень встроенного зуммера", 10, Num(d.Get_ZummerVolume()));
    row(sig, 28, "Время работы сирены", 10, Num(d.Get_SirenTime()) + W(" сек."));
    row(sig, 28, "Сообщение \"ВХОД\"", 10, d.Get_EnterEnable() ? W("ВКЛЮЧЕН") : W("выключен"));
    row(sig, 28, "\"Дежурный режим\"", 10,
        d.Get_DutyDelay() != 0 ? Num(d.Get_DutyDelay()) + W(" ч.") : W("Нет контр."));
    row(sig, 28, "Тип сигнала \"на резерве\"", 10, power);
    row(sig, 28, "Акселерометр (уровень)", 10, Num(d.Get_AccelSensitivity()));
    row(sig, 28, "Режим работы индикации", 10, indication);
    const PaintSize a = layout_.PaintTable(x, y, sig, draw);

    RTable gen;
    AddCell(gen, 39, W("Общие параметры:"), true, B);
    std::string master;
    if (d.Get_MasterChannel() == 0)
        master = "Ethernet";
    else if (d.Get_MasterChannel() == 1)
        master = "GPRS";
    // The ban is printed as on only when an IP channel is in use: GPRS active or a LAN mode other
    // than 0.
    const bool lockNoIp = d.Get_LockNoIP() && (d.Get_GprsActive() || d.Get_LanMode() != 0);
    row(gen, 21, label::kSmsCoding, 18, items::SmsCodingText(d.Get_SmsCyrillic()));
    row(gen, 21, "Режим передачи SMS", 18,
        d.Get_SmsModeDouble() ? W("дублирование") : W("резервирование"));
    row(gen, 21, "Управление по SMS", 18, items::RuleSmsText(d.Get_RuleSMS()));
    row(gen, 21, "Задержка на выход", 18, Num(d.Get_ExitDelay()) + W(" сек."));
    row(gen, 21, "Запрет взятия без IP", 18, OnOffText(lockNoIp));
    row(gen, 21, "Ведение LOG-файла", 18, OnOffText(d.Get_LogEnable()));
    row(gen, 21, "Двойное снятие", 18, OnOffText(d.Get_UnlockMode()));
    row(gen, 21, "Ведущий IP-канал", 18, master);
    // The general table starts one character width right of the signalling table's measured width,
    // and the section's height is the taller of the two.
    const int genX = x + a.width + g.CharWidth;
    const PaintSize b = layout_.PaintTable(genX, y, gen, draw);
    const int height = std::max(a.height, b.height);
    return {genX - x + b.width, height, height};
}

SectionSize ConfigurationForm::PaintSnmp(int x, int y, bool draw) {
    const T_Command_DEVICE& d = device_;
    RTable t;
    AddCell(t, 78, W("Параметры работы SNMP-системы:"), true, B);
    auto row = [&t](std::string_view label, std::string value) {
        AddCell(t, 28, W(label), true, P);
        AddCell(t, 50, std::move(value), false, B);
    };
    row("Имя сообщества", d.Get_Community());
    row("Прослушиваемый порт", Num(d.Get_AgentPort()));
    row("Адрес и порт менеджера",
        items::AddressText(d.Get_TrapAddress()) + ":" + Num(d.Get_TrapPort()));
    // The period is printed only when periodic traps are enabled; otherwise the value cell carries
    // the no-periodic-messages text.
    row("Периодические сообщения", d.Get_TrapEnable() ? Num(d.Get_TrapPeriod()) + W(" мин.")
                                                      : W("нет периодических сообщений"));
    const PaintSize s = layout_.PaintTable(x, y, t, draw);
    return {s.width, s.height, s.height};
}

SectionSize ConfigurationForm::PaintShleifs(int x, int y, bool draw) {
    const PageGeometry& g = layout_.Geometry();
    const T_Command_DEVICE& d = device_;
    RTable t;
    AddCell(t, 78, W("Шлейфы:"), true, B);
    AddCell(t, 3, W("№"), true, B);
    AddCell(t, 47, W("Режим"), false, B);
    AddCell(t, 8, W("Раздел"), false, B);
    AddCell(t, 20, W(label::kName), false, B);
    for (int n = 1; n <= 16; ++n) {
        const int type = d.Get_ShleifType(n);
        std::string mode = CatalogueShort(ShleifTypeText(type));
        // Only types 1 and 16 show their delay, appended to the short catalogue name in
        // parentheses.
        if (type == 1 || type == 16) mode += "(" + Num(d.Get_ShleifDelay(n)) + W("сек.)");
        const int part = d.Get_ShleifPart(n);
        AddCell(t, 3, Num(n), true, P);
        AddCell(t, 47, mode, false, B);
        // The zone cell is left empty for type 14 and for zone 0.
        AddCell(t, 8, type != 14 && part != 0 ? Num(part) : std::string(), false, B);
        AddCell(t, 20, d.Get_ShleifName(n), false, B);
    }
    const PaintSize s = layout_.PaintTable(x, y, t, draw);
    if (draw) {
        // The repeat count stands one line below the table; a count of 0 prints the all-alarms
        // text instead of the number.
        const int bottom = y + s.height + g.LineHeight;
        layout_.Text(x, bottom, W("Число повторов тревог:"), P);
        layout_.Text(x + 22 * g.CharWidth, bottom,
                     d.Get_AlarmRepeat() != 0 ? Num(d.Get_AlarmRepeat()) : W("Все тревоги"), B);
    }
    // The extra line is counted whether or not drawing, so the measured and drawn heights agree.
    const int height = s.height + g.LineHeight;
    return {s.width, height, height};
}

SectionSize ConfigurationForm::PaintRele(int x, int y, bool draw) {
    const PageGeometry& g = layout_.Geometry();
    const T_Command_DEVICE& d = device_;
    RTable t;
    AddCell(t, 78, W("Реле:"), true, B);
    AddCell(t, 2, W("№"), true, B);
    AddCell(t, 21, W("Режим"), false, B);
    AddCell(t, 10, W("Время"), false, B);
    AddCell(t, 45, W(label::kParts), false, B);
    for (int n = 1; n <= 4; ++n) {
        const int mode = d.Get_ReleMode(n);
        AddCell(t, 2, Num(n), true, P);
        AddCell(t, 21, CatalogueShort(d.Get_ReleModeName(n)), false, B);
        // Modes 0 and 10 leave the time cell empty; every other mode prints its delay in seconds.
        AddCell(t, 10,
                mode != 0 && mode != 10 ? Num(d.Get_ReleDelay(n)) + W(" сек.") : std::string(),
                false, B);
        AddCell(t, 45, PartsToText(d.Get_ReleParts(n)), false, B);
    }
    const PaintSize s = layout_.PaintTable(x, y, t, draw);
    if (draw) {
        const int bottom = y + s.height + g.LineHeight;
        const int cw = g.CharWidth;
        layout_.Text(x, bottom, W("Реле при нарушении КТС:"), P);
        layout_.Text(x + 23 * cw, bottom, d.Get_ReleActiveKTS() ? W("Вкл") : W("Выкл"), B);
        // The tamper pair stands at fixed columns 35 and 62 character widths from x, on the same
        // line as the KTS pair.
        layout_.Text(x + 35 * cw, bottom, W("Реле при нарушении тампера:"), P);
        layout_.Text(x + 62 * cw, bottom, d.Get_ReleActiveTamper() ? W("Вкл") : W("Выкл"), B);
    }
    const int height = s.height + g.LineHeight;
    return {s.width, height, height};
}

SectionSize ConfigurationForm::PaintSms(int x, int y, bool draw) {
    const PageGeometry& g = layout_.Geometry();
    const T_Command_DEVICE& d = device_;
    RTable byKeys;
    AddCell(byKeys, 33, W("Передача SMS-сообщений по ключам:"), true, B);
    AddCell(byKeys, 2, W("№"), true, B);
    AddCell(byKeys, 17, W("Телефон"), false, B);
    AddCell(byKeys, 14, W("Ключи"), false, B);
    for (int n = 1; n <= 9; ++n) {
        AddCell(byKeys, 2, Num(n), true, P);
        // A row without a phone holds only its number cell; the frame's column lines still come
        // from the column row, so the empty cells are framed.
        if (!d.Get_SmsKPhone(n).empty()) {
            AddCell(byKeys, 17, d.Get_SmsKPhone(n), false, B);
            AddCell(byKeys, 14, KeySetToText(d.Get_SmsKKeys(n)), false, B);
        }
    }
    const PaintSize a = layout_.PaintTable(x, y, byKeys, draw);

    RTable sms;
    AddCell(sms, 43, W("Передача SMS-сообщений:"), true, B);
    AddCell(sms, 2, W("№"), true, B);
    AddCell(sms, 17, W("Телефон"), false, B);
    AddCell(sms, 24, W("Набор сообщений"), false, B);
    for (int n = 1; n <= 9; ++n) {
        AddCell(sms, 2, Num(n), true, P);
        if (!d.Get_SmsPhone(n).empty() && d.Get_SmsType(n) != 0) {
            AddCell(sms, 17, d.Get_SmsPhone(n), false, B);
            AddCell(sms, 24, CatalogueShort(SmsTypeText(d.Get_SmsType(n))), false, B);
        }
    }
    // The SMS table starts two character widths right of the keys table, and the section reports
    // the SMS table's height.
    const int smsX = x + a.width + 2 * g.CharWidth;
    const PaintSize b = layout_.PaintTable(smsX, y, sms, draw);
    return {smsX - x + b.width, b.height, b.height};
}

SectionSize ConfigurationForm::PaintGsm(int x, int y, bool draw) {
    const PageGeometry& g = layout_.Geometry();
    const T_Command_DEVICE& d = device_;
    RTable t;
    AddCell(t, 78, W("Передача сообщений по дозвону:"), true, B);
    AddCell(t, 2, W("№"), true, B);
    AddCell(t, 17, W("Телефон"), false, B);
    AddCell(t, 59, W("Набор сообщений"), false, B);
    for (int n = 1; n <= 9; ++n) {
        AddCell(t, 2, Num(n), true, P);
        if (!d.Get_GsmPhone(n).empty() && d.Get_GsmType(n) != 0) {
            AddCell(t, 17, d.Get_GsmPhone(n), false, B);
            // The text for a type depends on the data mode as well, so one type can print
            // differently under another mode.
            AddCell(t, 59, CatalogueShort(GsmTypeText(d.Get_GsmType(n), d.Get_GsmDataMode())), false, B);
        }
    }
    const PaintSize s = layout_.PaintTable(x, y, t, draw);
    // Two lines follow the table, each one line lower, with their values aligned at 34 character
    // widths.
    if (draw) {
        const int lh = g.LineHeight;
        const int valueX = x + 34 * g.CharWidth;
        layout_.Text(x, y + s.height + lh, W("Способ передачи тревожных сообщ.:"), P);
        layout_.Text(valueX, y + s.height + lh, W(DataModeText(d.Get_GsmDataMode())), B);
        layout_.Text(x, y + s.height + 2 * lh, W("Протокол для соединения по CSD  :"), P);
        layout_.Text(valueX, y + s.height + 2 * lh, W(ProtocolText(d.Get_GsmProtocol())), B);
    }
    const int height = s.height + 2 * g.LineHeight;
    return {s.width, height, height};
}

SectionSize ConfigurationForm::PaintIpUdp(int x, int y, bool draw) {
    const PageGeometry& g = layout_.Geometry();
    const T_Command_DEVICE& d = device_;
    RTable ip;
    AddCell(ip, 38, W("Параметры IP/UDP-связи:"), true, B);
    AddCell(ip, 14, W(label::kIdent), true, B);
    AddCell(ip, 24, PrintedIdent(d), false, B);
    for (int i = 1; i <= 4; ++i) {
        std::string part = d.Get_CryptKey(i);
        // An empty key part is replaced by sixteen zeros so that each of the four rows prints a
        // full grouped value, in pairs of digits.
        if (part.empty()) part = "0000000000000000";
        // Only the first of the four key rows carries the label; the other three leave the label
        // cell empty.
        AddCell(ip, 14, i == 1 ? W("Ключ шифрации ") : std::string(), true, B);
        AddCell(ip, 24, Groups(part, kHexDigits, '-', 2, 16), false, B);
    }
    const PaintSize a = layout_.PaintTable(x, y, ip, draw);

    RTable sessions;
    AddCell(sessions, 39, W("Параметры сеансов связи:"), true, B);
    auto row = [&sessions](std::string_view label, std::string value) {
        AddCell(sessions, 30, W(label), true, B);
        AddCell(sessions, 9, std::move(value), false, B);
    };
    row("Период сообщ. \"деж.реж.\"тип 1", Num(d.Get_Duty1()) + W(" сек."));
    row("Период сообщ. \"деж.реж.\"тип 2", Num(d.Get_Duty2()) + W(" сек."));
    row("Время ожидания ответа", Num(d.Get_WaitAnswer()) + W(" сек."));
    row("Макс.число неотв. на сообщ.", Num(d.Get_NoAnswer()));
    const int sessionsX = x + a.width + g.CharWidth;
    const PaintSize b = layout_.PaintTable(sessionsX, y, sessions, draw);
    // The page-break test takes the taller table, so that neither runs
    // below the usable area.
    return {sessionsX - x + b.width, std::max(a.height, b.height), a.height};
}

SectionSize ConfigurationForm::PaintGprs(int x, int y, bool draw) {
    const T_Command_DEVICE& d = device_;
    RTable t;
    AddCell(t, 78, W("Параметры GPRS-подключения:"), true, B);
    AddCell(t, 12, W("Параметр"), true, B);
    // Exactly one SIM column is marked as leading: SIM 1 when the master is 1, SIM 2 for any other
    // master value.
    AddCell(t, 33, W("SIM-карта №1:") + (d.Get_SimMaster() == 1 ? W("(ВЕДУЩАЯ)") : std::string()),
            false, B);
    AddCell(t, 33, W("SIM-карта №2:") + (d.Get_SimMaster() != 1 ? W("(ВЕДУЩАЯ)") : std::string()),
            false, B);
    // With GPRS off every value cell is prefixed by the off tag, while the values still print
    // after it.
    const std::string off = d.Get_GprsActive() ? std::string() : W("[ВЫКЛЮЧЕНО]");
    auto row = [&](const std::string& label, const std::string& sim1, const std::string& sim2) {
        AddCell(t, 12, label, true, B);
        AddCell(t, 33, off + DottedText(sim1), false, B);
        AddCell(t, 33, off + DottedText(sim2), false, B);
    };
    row(W(label::kApn), d.Get_GprsAPN(1), d.Get_GprsAPN(2));
    row(W(label::kLogin), d.Get_GprsLogin(1), d.Get_GprsLogin(2));
    row(W(label::kPassword), d.Get_GprsPassword(1), d.Get_GprsPassword(2));
    // Each of the three server rows shows the server and its port for both SIMs side by side.
    for (int n = 1; n <= 3; ++n)
        row(W("Сервер ") + Num(n), d.Get_GprsServer(1, n) + ":" + Num(d.Get_GprsPort(1, n)),
            d.Get_GprsServer(2, n) + ":" + Num(d.Get_GprsPort(2, n)));
    const PaintSize s = layout_.PaintTable(x, y, t, draw);
    return {s.width, s.height, s.height};
}

SectionSize ConfigurationForm::PaintLocalNet(int x, int y, bool draw) {
    const T_Command_DEVICE& d = device_;
    // The tag follows the LAN mode: 1 gives Ethernet, 2 gives Wi-Fi, any other value the off tag;
    // it goes into the title and before every server value.
    std::string tag = W("[ВЫКЛЮЧЕНО]");
    if (d.Get_LanMode() == 1)
        tag = "[Ethernet]";
    else if (d.Get_LanMode() == 2)
        tag = "[Wi-Fi]";
    RTable t;
    AddCell(t, 78, W("Параметры подключения к локальной сети:") + tag, true, B);
    AddCell(t, 12, W("Параметр"), true, B);
    AddCell(t, 66, W("Значение"), false, B);
    for (int n = 1; n <= 3; ++n) {
        AddCell(t, 12, W("Сервер ") + Num(n), true, P);
        AddCell(t, 66, tag + DottedText(d.Get_LanServer(n)) + ":" + Num(d.Get_LanPort(n)), false, B);
    }
    const PaintSize s = layout_.PaintTable(x, y, t, draw);
    return {s.width, s.height, s.height};
}

SectionSize ConfigurationForm::PaintEthernet(int x, int y, bool draw) {
    const T_Command_DEVICE& d = device_;
    RTable t;
    AddCell(t, 78,
            W("Параметры Ethernet-подключения к локальной сети:[МАС:") +
                Groups(d.Get_MacAddress(), kHexDigits, '-', 4, -12) + "]",
            true, B);
    AddCell(t, 12, W("Параметр"), true, B);
    AddCell(t, 66, W("Значение"), false, B);
    // Only LAN mode 1 shows the values untagged, so in Wi-Fi mode the Ethernet values are printed
    // with the off tag.
    const std::string off = d.Get_LanMode() == 1 ? std::string() : W("[ВЫКЛЮЧЕНО]");
    auto row = [&](std::string_view label, const std::string& value) {
        AddCell(t, 12, W(label), true, P);
        AddCell(t, 66, off + DottedText(value), false, B);
    };
    row(label::kIpAddress, d.Get_LanIP());
    row("Маска сети", d.Get_LanMask());
    row("Шлюз", d.Get_LanGateway());
    row("DNS-сервер", d.Get_LanDNS());
    const PaintSize s = layout_.PaintTable(x, y, t, draw);
    return {s.width, s.height, s.height};
}

SectionSize ConfigurationForm::PaintRadio(int x, int y, bool draw) {
    const T_Command_DEVICE& d = device_;
    RTable t;
    AddCell(t, 78,
            W("Параметры использования радиоканала:") +
                (d.Get_RadioEnable() ? W("[ВКЛЮЧЕН]") : W("[ВЫКЛЮЧЕН]")),
            true, B);
    AddCell(t, 32, W("Параметр"), true, B);
    AddCell(t, 46, W("Значение"), false, B);
    AddCell(t, 32, W("Режим передачи сообщений"), true, P);
    AddCell(t, 46, d.Get_RadioDouble() ? W("дублирование") : W("резервирование"), false, B);
    const PaintSize s = layout_.PaintTable(x, y, t, draw);
    return {s.width, s.height, s.height};
}

// ---- Keys
// ------------------------------------------------------------------------------------------

KeysPart ConfigurationForm::BuildKeysPart(int first, int maxKeys, int y, bool stopAtBottom) const {
    const PageGeometry& g = layout_.Geometry();
    KeysPart part;
    RTable& t = part.table;
    // Only the part starting at key 1 carries the title row; later parts start with the column
    // row, which is why restRows subtracts 2 or 1.
    if (first == 1) AddCell(t, 78, W("Ключи:"), true, B);
    AddCell(t, 4, W("№"), true, B);
    AddCell(t, 11, W(label::kName), false, B);
    AddCell(t, 11, W("Тип"), false, B);
    AddCell(t, 13, W("Код ключа"), false, B);
    AddCell(t, 39, W(label::kParts), false, B);

    // The part ends at key kKeyCount whatever maxKeys asks for: first 240 with maxKeys 20 gives
    // last 250.
    const int last = std::min(kKeyCount, first + maxKeys - 1);
    KeyInfo previous;
    KeyInfo current = KeyOf(device_, first);
    bool inRun = false;
    for (int k = first; k <= last; ++k) {
        // Past the part's last key the next value is an empty KeyInfo.
        const KeyInfo next = k < last ? KeyOf(device_, k + 1) : KeyInfo{};
        // The neighbours outside the part count as different.
        const bool middle = k > first && k < last && previous == current && current == next;
        // In a run of equal keys the first inner key adds one row of dots and further inner keys
        // add nothing, while the run's first and last keys print their own rows: with keys 5 to 9
        // equal the rows are 005, dots, 009.
        if (middle) {
            if (!inRun) {
                AddCell(t, 4, "...", true, P);
                AddCell(t, 11, "...", false, B);
                AddCell(t, 11, "...", false, B);
                AddCell(t, 13, "...", false, B);
                AddCell(t, 39, "...", false, B);
            }
            inRun = true;
        } else {
            inRun = false;
            AddCell(t, 4, PadNumber(k, 3, '0'), true, P);
            AddCell(t, 11, current.name, false, B);
            AddCell(t, 11, W(KeyTypeShort(current.type)), false, B);
            AddCell(t, 13, current.code, false, B);
            AddCell(t, 39, PartsToText(current.parts), false, B);
        }
        // The test comes after the row is added and before the key is counted, so the key whose
        // row reaches the bottom stays in the table but not in consumed. Title and column rows
        // count: with LineHeight 50, y 2000 and UsableHeight 2700 the part stops at 14 rows.
        if (stopAtBottom && static_cast<int>(t.Rows.size()) * g.LineHeight + y >= g.UsableHeight)
            break;
        ++part.consumed;
        // The key just placed becomes the previous one for the next comparison.
        previous = std::move(current);
        current = next;
    }
    return part;
}

int ConfigurationForm::PaintKeys(int y) {
    const PageGeometry& g = layout_.Geometry();
    const int lh = g.LineHeight;
    // A part's height is its row count times the line height, title and column rows included.
    const auto height = [lh](const KeysPart& part) {
        return static_cast<int>(part.table.Rows.size()) * lh;
    };
    // The keys from first to the last one as one part at the top of a page.
    const auto rest = [this](int first, bool stopAtBottom) {
        return BuildKeysPart(first, kKeyCount + 1 - first, 0, stopAtBottom);
    };
    // Its rows of keys, without title and column row.
    const auto restRows = [&rest](int first) {
        return static_cast<int>(rest(first, false).table.Rows.size()) - (first == 1 ? 2 : 1);
    };
    int k = 1;
    while (k <= kKeyCount) {
        KeysPart measured = BuildKeysPart(k, kKeyCount + 1 - k, y, true);
        // A part that does not fit here goes to a new page and is measured
        // again there, so that every page but the last is full of keys.
        const int top = layout_.NewPageIfNeeded(y, height(measured));
        // NewPageIfNeeded returns 0 when it began a page; any other result equals y and the first
        // measurement stands.
        if (top != y) {
            y = top;
            measured = BuildKeysPart(k, kKeyCount + 1 - k, y, true);
        }
        // With consumed 0, when the first row already reaches the bottom, one key is still taken
        // so that the loop always advances.
        int count = std::max(1, measured.consumed);

        // The print date and the signature never stand on a page of their
        // own: the page of the last keys holds at least kKeptRows rows of
        // the table with them, or the whole table when it is shorter. When
        // the footer does not fit under the last part, or the keys after
        // this part would make a last page of fewer rows, keys are left
        // for the next page until their rows are enough.
        const bool last = k + count > kKeyCount;
        // The footer's test uses the part as it would be drawn, without stopping at the bottom,
        // plus the kFooterLines lines PaintConfigurationForm leaves below the keys.
        const bool footerFits =
            y + height(BuildKeysPart(k, count, y, false)) + kFooterLines * lh <= g.UsableHeight;
        if (last ? !footerFits : restRows(k + count) < kKeptRows) {
            // The largest smaller count that leaves the following page at least kKeptRows rows:
            // with count 40 and one row left after it, 39 leaves 2 and 38 leaves 3, so keep is 38
            // when no runs merge rows.
            int keep = count - 1;
            while (keep >= 1 && restRows(k + keep) < kKeptRows)
                --keep;
            if (keep < 1) {
                // No split leaves enough: the whole part goes to the next
                // page, unless it already begins one.
                if (last && y > 0) {
                    layout_.NewPage();
                    y = 0;
                    continue;
                }
            } else if (last ||
                       height(rest(k + keep, true)) + kFooterLines * lh <= g.UsableHeight) {
                // (A rest too long for one page with the footer would be
                // broken again: the keys then fill this page as they would.)
                count = keep;
            }
        }

        // Drawn with fewer keys, the part's last key always prints, which
        // can add a row; drop keys until the drawn part fits. At least one
        // key is always taken so that the table ends.
        KeysPart drawn = BuildKeysPart(k, count, y, false);
        while (count > 1 && height(drawn) + y >= g.UsableHeight) {
            --count;
            drawn = BuildKeysPart(k, count, y, false);
        }
        // Each part is drawn at the left edge, and y moves below it for the next part or the
        // footer.
        y += layout_.PaintTable(0, y, drawn.table, true).height;
        k += count;
    }
    return y;
}

void ConfigurationForm::PaintFooter(int y) {
    const PageGeometry& g = layout_.Geometry();
    // A footer below the usable area would be cut off: it goes to the
    // first line of a new page instead.
    if (y > g.UsableHeight) {
        layout_.NewPage();
        // On the new page the footer's bottom lies one line below the top, as every other first
        // line does.
        y = g.LineHeight;
    }
    layout_.Text(0, y, W("Дата печати:") + date_, P);
    const std::string signature = W("Подпись:           /                    /");
    // The signature is right-aligned against the usable width less a fixed offset, using its
    // plain-style width.
    layout_.Text(g.UsableWidth - 150 - layout_.TextWidth(signature, P), y, signature, P);
}

// ---- The whole form
// ------------------------------------------------------------------------------

int ConfigurationForm::Place(Section section, int y, bool header) {
    // The measured test height decides the page break; the drawn advance moves y, so a section may
    // advance by less than it tested.
    const SectionSize measured = (this->*section)(0, y, false);
    y = layout_.NewPageIfNeeded(y, measured.test);
    const SectionSize drawn = (this->*section)(0, y, true);
    // After every section but the header, half a line is added, rounded half-even: LineHeight 45
    // gives 22.5, which rounds to 22 because 22 is even.
    const int gap = header ? 0 : static_cast<int>(RoundHalfEven(layout_.Geometry().LineHeight, 2));
    return y + drawn.advance + gap;
}

void ConfigurationForm::PaintConfigurationForm() {
    int y = 0;
    y = Place(&ConfigurationForm::PaintHeader, y, true);
    // The sections are placed in this fixed order, each starting where the previous one ended.
    for (Section s : {&ConfigurationForm::PaintFileKey, &ConfigurationForm::PaintDevice,
                      &ConfigurationForm::PaintSignalling, &ConfigurationForm::PaintSnmp,
                      &ConfigurationForm::PaintShleifs, &ConfigurationForm::PaintRele,
                      &ConfigurationForm::PaintSms, &ConfigurationForm::PaintGsm,
                      &ConfigurationForm::PaintIpUdp, &ConfigurationForm::PaintGprs,
                      &ConfigurationForm::PaintLocalNet, &ConfigurationForm::PaintEthernet,
                      &ConfigurationForm::PaintRadio})
        y = Place(s, y);
    y = PaintKeys(y);
    // The footer's bottom is placed kFooterLines lines below the keys, the same room PaintKeys
    // checked for when splitting the last part.
    PaintFooter(y + kFooterLines * layout_.Geometry().LineHeight);
}

int PaintConfigurationForm(Canvas& canvas, const T_Command_DEVICE& device,
                           const std::string& dateText) {
    // The layout reads the canvas's geometry and selects the form's font once, before anything is
    // drawn; the page count it keeps is what this returns.
    FormLayout layout(canvas);
    ConfigurationForm form(layout, device, dateText);
    form.PaintConfigurationForm();
    return layout.PageCount();
}

} // namespace zavro::print
