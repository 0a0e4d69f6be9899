/*
 * Builds one static table of the editor's items and derives listings, comparisons and difference
 * texts from it. Each row gives a page, an optional grid-row header function, a row count, a UTF-8
 * label, a secret flag and a function that renders the value from a T_Command_DEVICE in
 * Windows-1251. ListItems and CompareItems walk the table and expand each grid column into rows
 * 1..count. CompareLines instead compares the command lines that BuildCommandLine produces for
 * each kind, and CompareConfigurations uses it only when no shown value differs. DifferencesText
 * formats a difference list, putting a page caption before each run of entries from the same page.
 */
#include "items/items.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "format/writer.h"
#include "model/catalogues.h"
#include "model/cp1251.h"
#include "model/pages.h"
#include "model/sets.h"

namespace zavro::items {

namespace {

using D = T_Command_DEVICE;

// A program text (UTF-8) in the configuration's code page.
std::string W(std::string_view utf8) {
    // The Russian literals in this file are UTF-8 source text, and W converts them so that every
    // shown value is in the same code page as the strings the device getters return unconverted.
    return Utf8ToCp1251(utf8);
}

// Plain decimal digits are the same bytes in UTF-8 and Windows-1251, so numbers need no
// conversion.
std::string N(long long n) {
    return std::to_string(n);
}

// One of a control's items by index, or the empty text outside them.
template <std::size_t Size>
std::string Choice(const std::array<const char*, Size>& items, int index) {
    // An index outside the array, whether negative or a stored code the control does not list,
    // gives an empty text instead of reading past the array; for example, kMasterChannels with
    // index 3 gives "".
    return index >= 0 && index < static_cast<int>(Size) ? W(items[static_cast<std::size_t>(index)])
                                                        : std::string();
}

// A number shown beside its unit label.
std::string WithUnit(int n, std::string_view unit) {
    // Each unit string carries its own leading space, so 5 with " мин." gives "5 мин.".
    return N(n) + W(unit);
}

// A track bar's position as its label shows it: "выкл" at 0.
std::string TrackText(int position) {
    // Negative positions also read as "выкл", not only zero.
    return position <= 0 ? W("выкл") : N(position);
}

// FormatCodeGroups rewrites the text in place, so the copy taken by value is what is returned and
// the caller's string stays untouched.
std::string Groups(std::string text, std::string_view allowed, char delimiter, int group, int width) {
    FormatCodeGroups(text, allowed, delimiter, '0', group, width, true);
    return text;
}

// A hexadecimal code as its masked edit shows it: upper case, in groups.
std::string HexGroups(const std::string& stored, int group, int width) {
    // Upper-casing after grouping makes a code stored in lower case show, and compare, the same as
    // the same code stored in upper case.
    return Cp1251Upper(Groups(stored, kHexDigits, '-', group, width));
}

// One flag chooses between the two sending modes; both the SMS page and the radio extension use
// it.
std::string DoubleText(bool duplicate) {
    return duplicate ? W("дублирование IP/CSD") : W("резервирование IP/CSD");
}

// Grid row headers.
std::string SimRow(int n) {
    // The row headers stay UTF-8, like every label, and are not passed through W.
    return "SIM-карта №" + N(n);
}
std::string LoopRow(int n) {
    return "шлейф №" + N(n);
}
std::string RelayRow(int n) {
    return "реле №" + N(n);
}
std::string KeyRow(int n) {
    return "ключ №" + N(n);
}
std::string PhoneRow(int n) {
    return "телефон №" + N(n);
}
std::string KeyPartRow(int n) {
    return "ключ шифрации, часть " + N(n);
}
// GPRS servers 1..6: three per SIM card.
std::string GprsServerRow(int k) {
    // Maps a running server number to its SIM card and its slot: k = 4 gives (3)/3+1 = 2 and 3%3+1
    // = 1, so "SIM-карта №2, сервер №1", and k = 3 gives SIM 1, server 3. The GPRS show functions
    // use the same arithmetic, so each header and its value name the same server.
    return "SIM-карта №" + N((k - 1) / 3 + 1) + ", сервер №" + N((k - 1) % 3 + 1);
}
std::string LanServerRow(int n) {
    return "сервер №" + N(n);
}

// Only loop types 1 and 16 show a delay cell; for every other type the delay column shows an empty
// text even if a delay is stored.
bool HasDelay(int loopType) {
    return loopType == 1 || loopType == 16;
}

// The stored code is the index into each of these arrays, and Choice turns it into the control's
// item text.
constexpr std::array<const char*, 3> kMasterChannels = {"Ethernet", "GPRS", "Радиоканал"};
constexpr std::array<const char*, 2> kPowerOffModes = {"нормально разомкнутый",
                                                       "нормально замкнутый"};
constexpr std::array<const char*, 2> kIndicModes = {"ВКЛЮЧЕНА ВСЕГДА", "Гашение через 30 сек."};
constexpr std::array<const char*, 5> kProtocols = {"Автоопр.", "v.32", "v.34", "v.120", "v.110"};
constexpr std::array<const char*, 3> kLanModes = {"Выкл.", "Ethernet", "Wi-Fi"};

// PageCaption looks up every page before Text in kEditorPages by its enumerator's position, so the
// editor's item pages and this enum must have the same count and order.
static_assert(kEditorPageRows + 1 == kPageCount, "one item page per tab, and the text page");

using P = Page;

// clang-format off
const ItemRow kItems[] = {
    // Общие (the version is shown in the page's status line)
    {P::Common, nullptr, 1, "Версия устройства", false, [](const D& d, int) { return d.Get_Version(); }},
    {P::Common, nullptr, 1, "Ключ шифрования файла", true, [](const D& d, int) { return d.Get_FileKey(); }},
    {P::Common, nullptr, 1, "\"Старый\" ключ (для смены ключа)", true, [](const D& d, int) { return d.Get_FileKeyOld(); }},
    {P::Common, nullptr, 1, "Пароль удаленного управления", true, [](const D& d, int) { return d.Get_SmsPassword(); }},
    {P::Common, SimRow, 2, "Номер телефона", false, [](const D& d, int n) { return d.Get_DevicePhone(n); }},
    {P::Common, SimRow, 2, "Код запроса баланса", false, [](const D& d, int n) { return d.Get_BalancePhone(n); }},
    {P::Common, SimRow, 2, "Период опроса баланса", false, [](const D& d, int n) { return WithUnit(d.Get_BalanceDelay(n), " час."); }},
    {P::Common, SimRow, 2, "Порог оповещения о низком балансе счета", false, [](const D& d, int n) { return WithUnit(d.Get_BalanceValue(n), " единиц тарификации"); }},

    // Режимы
    {P::Mode, nullptr, 1, "Режим выбора SIM-карты", false, [](const D& d, int) { return d.Get_SimMode() == 2 ? W("резервированный") : W("симметричный"); }},
    {P::Mode, nullptr, 1, "Число неудачных попыток связи перед переключением", false, [](const D& d, int) { return N(d.Get_CountConnect()); }},
    {P::Mode, nullptr, 1, "Задержка возврата на основную SIM-карту", false, [](const D& d, int) { return WithUnit(d.Get_SimDelay(), " мин."); }},
    {P::Mode, nullptr, 1, "Основная SIM-карта", false, [](const D& d, int) { return N(d.Get_SimMaster()); }},
    {P::Mode, nullptr, 1, "При снятии сначала выполняется сброс пожарных шлейфов и сирены", false, [](const D& d, int) { return OnOffText(d.Get_UnlockMode()); }},
    {P::Mode, nullptr, 1, "Запрещена постановка на охрану при отсутствии связи с пультом", false, [](const D& d, int) { return OnOffText(d.Get_LockNoIP()); }},
    {P::Mode, nullptr, 1, "разрешено ведение LOG-файла", false, [](const D& d, int) { return OnOffText(d.Get_LogEnable()); }},
    {P::Mode, nullptr, 1, "Датчик удара/наклона", false, [](const D& d, int) { return TrackText(d.Get_AccelSensitivity()); }},
    {P::Mode, nullptr, 1, "Тип ведущего канала", false, [](const D& d, int) { return Choice(kMasterChannels, d.Get_MasterChannel()); }},
    {P::Mode, nullptr, 1, "Тип подключения входа \"резерв\"", false, [](const D& d, int) { return Choice(kPowerOffModes, d.Get_PowerOffMode()); }},
    {P::Mode, nullptr, 1, "Управление при помощи SMS", false, [](const D& d, int) { return RuleSmsText(d.Get_RuleSMS()); }},

    // Индикация
    {P::Indic, nullptr, 1, "Функция формирования сообщения \"Дежурный режим\" активна", false, [](const D& d, int) { return OnOffText(d.Get_DutyDelay() > 0); }},
    {P::Indic, nullptr, 1, "Периодичность формирования сообщений \"Дежурный режим\"", false, [](const D& d, int) { return d.Get_DutyDelay() > 0 ? WithUnit(d.Get_DutyDelay(), " часов") : std::string(); }},
    {P::Indic, nullptr, 1, "Время работы выносного индикатора", false, [](const D& d, int) { return WithUnit(d.Get_ExtIndicTime(), " секунд"); }},
    {P::Indic, nullptr, 1, "Привязка выносного индикатора к разделам", false, [](const D& d, int) { return W("раздел ") + N(d.Get_IndicZone()); }},
    {P::Indic, nullptr, 1, "Громкость встроенного зуммера", false, [](const D& d, int) { return TrackText(d.Get_ZummerVolume()); }},
    {P::Indic, nullptr, 1, "Привязка сирены к разделам", false, [](const D& d, int) { return PartsToText(d.Get_SirenParts()); }},
    {P::Indic, nullptr, 1, "Время работы сирены", false, [](const D& d, int) { return WithUnit(d.Get_SirenTime(), " секунд"); }},
    {P::Indic, nullptr, 1, "Режим работы индикации прибора", false, [](const D& d, int) { return Choice(kIndicModes, d.Get_IndicMode()); }},
    {P::Indic, nullptr, 1, "Разрешена работа SNMP", false, [](const D& d, int) { return OnOffText(d.Get_TrapEnable()); }},
    {P::Indic, nullptr, 1, "Сообщество", false, [](const D& d, int) { return d.Get_Community(); }},
    {P::Indic, nullptr, 1, "Адрес SNMP-менеджера", false, [](const D& d, int) { return AddressText(d.Get_TrapAddress()); }},
    {P::Indic, nullptr, 1, "Порт менеджера", false, [](const D& d, int) { return N(d.Get_TrapPort()); }},
    {P::Indic, nullptr, 1, "Периодичность TRAP", false, [](const D& d, int) { return WithUnit(d.Get_TrapPeriod(), " мин."); }},
    {P::Indic, nullptr, 1, "Порт агента", false, [](const D& d, int) { return N(d.Get_AgentPort()); }},

    // Шлейфы
    {P::Shleifs, nullptr, 1, "Число повторов тревог по каждому шлейфу", false, [](const D& d, int) { const int r = d.Get_AlarmRepeat(); return r >= 1 && r <= 9 ? N(r) : W("Все"); }},
    {P::Shleifs, nullptr, 1, "Формировать сообщение \"ВХОД\" при нарушении шлейфа с задержкой", false, [](const D& d, int) { return OnOffText(d.Get_EnterEnable()); }},
    {P::Shleifs, nullptr, 1, "Задержка на выход", false, [](const D& d, int) { return WithUnit(d.Get_ExitDelay(), " сек."); }},
    {P::Shleifs, LoopRow, 16, "Тип шлейфа", false, [](const D& d, int n) { return CatalogueShort(ShleifTypeText(d.Get_ShleifType(n))); }},
    {P::Shleifs, LoopRow, 16, "Задержка(сек.)", false, [](const D& d, int n) { return HasDelay(d.Get_ShleifType(n)) ? N(d.Get_ShleifDelay(n)) : std::string(); }},
    {P::Shleifs, LoopRow, 16, label::kName, false, [](const D& d, int n) { return d.Get_ShleifName(n); }},
    {P::Shleifs, LoopRow, 16, "Раздел", false, [](const D& d, int n) { const int t = d.Get_ShleifType(n); const int p = d.Get_ShleifPart(n); return t != 7 && t != 14 && p != 0 ? N(p) : std::string(); }},

    // Реле
    {P::Rele, nullptr, 1, "Активация реле при нарушении шлейфа КТС", false, [](const D& d, int) { return OnOffText(d.Get_ReleActiveKTS()); }},
    {P::Rele, nullptr, 1, "Активация реле при нарушении тампера", false, [](const D& d, int) { return OnOffText(d.Get_ReleActiveTamper()); }},
    {P::Rele, RelayRow, 4, "Тип реле", false, [](const D& d, int n) { return CatalogueShort(d.Get_ReleModeName(n)); }},
    {P::Rele, RelayRow, 4, "Время работы(сек.)", false, [](const D& d, int n) { const int m = d.Get_ReleMode(n); return m != 0 && m != 10 ? N(d.Get_ReleDelay(n)) : std::string(); }},
    {P::Rele, RelayRow, 4, label::kParts, false, [](const D& d, int n) { return PartsToText(d.Get_ReleParts(n)); }},

    // Ключи
    {P::Keys, KeyRow, 250, "Пользователь", false, [](const D& d, int n) { return d.Get_KeyName(n); }},
    {P::Keys, KeyRow, 250, "Режим работы", false, [](const D& d, int n) { return CatalogueShort(KeyTypeText(d.Get_KeyType(n))); }},
    {P::Keys, KeyRow, 250, "Код управления", false, [](const D& d, int n) { return d.Get_KeyCode(n); }},
    {P::Keys, KeyRow, 250, label::kParts, false, [](const D& d, int n) { return PartsToText(d.Get_KeyParts(n)); }},

    // SMS
    {P::Sms, nullptr, 1, label::kName, false, [](const D& d, int) { return d.Get_DeviceName(); }},
    {P::Sms, nullptr, 1, "Режим отправки SMS", false, [](const D& d, int) { return DoubleText(d.Get_SmsModeDouble()); }},
    {P::Sms, nullptr, 1, label::kSmsCoding, false, [](const D& d, int) { return SmsCodingText(d.Get_SmsCyrillic()); }},
    {P::Sms, PhoneRow, 9, "Номер телефона", false, [](const D& d, int n) { return d.Get_SmsPhone(n); }},
    {P::Sms, PhoneRow, 9, "Режим отправки сообщений", false, [](const D& d, int n) { return CatalogueShort(SmsTypeText(d.Get_SmsType(n))); }},

    // SMS-К
    {P::SmsK, PhoneRow, 9, "Номер телефона", false, [](const D& d, int n) { return d.Get_SmsKPhone(n); }},
    {P::SmsK, PhoneRow, 9, "Набор ключей (не более 5-и)", false, [](const D& d, int n) { return KeySetToText(d.Get_SmsKKeys(n)); }},

    // GSM-дозвон
    {P::Gsm, nullptr, 1, "Способ передачи тревожных сообщений", false, [](const D& d, int) { return W(DataModeText(d.Get_GsmDataMode())); }},
    {P::Gsm, nullptr, 1, "Протокол для соединения", false, [](const D& d, int) { const int p = d.Get_GsmProtocol(); return Choice(kProtocols, p >= 0 && p <= 4 ? p : 0); }},
    {P::Gsm, PhoneRow, 9, "Номер телефона", false, [](const D& d, int n) { return d.Get_GsmPhone(n); }},
    {P::Gsm, PhoneRow, 9, "Режим выполнения звонков", false, [](const D& d, int n) { return CatalogueShort(GsmTypeText(d.Get_GsmType(n), d.Get_GsmDataMode())); }},

    // IP/UDP: the identifier as its edit shows it, padded on the left
    {P::IpUdp, nullptr, 1, label::kIdent, false, [](const D& d, int) { return HexGroups(d.Get_Ident(), 4, -12); }},
    {P::IpUdp, KeyPartRow, 4, nullptr, true, [](const D& d, int n) { return HexGroups(d.Get_CryptKey(n), 2, -16); }},
    {P::IpUdp, nullptr, 1, "Период сообщений \"дежурный режим\" тип 1", false, [](const D& d, int) { return WithUnit(d.Get_Duty1(), " сек."); }},
    {P::IpUdp, nullptr, 1, "Период сообщений \"дежурный режим\" тип 2", false, [](const D& d, int) { return WithUnit(d.Get_Duty2(), " сек."); }},
    {P::IpUdp, nullptr, 1, "Ожидание ответа на переданное сообщение", false, [](const D& d, int) { return WithUnit(d.Get_WaitAnswer(), " сек."); }},
    {P::IpUdp, nullptr, 1, "Максимальное число неответов на сообщение", false, [](const D& d, int) { return N(d.Get_NoAnswer()); }},

    // GPRS
    {P::Gprs, nullptr, 1, "GPRS", false, [](const D& d, int) { return d.Get_GprsActive() ? W("Вкл.") : W("Выкл."); }},
    {P::Gprs, SimRow, 2, label::kApn, false, [](const D& d, int n) { return DottedText(d.Get_GprsAPN(n)); }},
    {P::Gprs, SimRow, 2, label::kLogin, false, [](const D& d, int n) { return DottedText(d.Get_GprsLogin(n)); }},
    {P::Gprs, SimRow, 2, label::kPassword, true, [](const D& d, int n) { return DottedText(d.Get_GprsPassword(n)); }},
    {P::Gprs, GprsServerRow, 6, "адрес", false, [](const D& d, int k) { return ServerText(d.Get_GprsServer((k - 1) / 3 + 1, (k - 1) % 3 + 1)); }},
    {P::Gprs, GprsServerRow, 6, "UDP-порт", false, [](const D& d, int k) { return N(d.Get_GprsPort((k - 1) / 3 + 1, (k - 1) % 3 + 1)); }},

    // Ethernet
    {P::Lan, nullptr, 1, "Локальная сеть", false, [](const D& d, int) { return Choice(kLanModes, d.Get_LanMode()); }},
    {P::Lan, nullptr, 1, "МАС-адрес", false, [](const D& d, int) { return HexGroups(d.Get_MacAddress(), 4, -12); }},
    {P::Lan, nullptr, 1, label::kIpAddress, false, [](const D& d, int) { return AddressText(d.Get_LanIP()); }},
    {P::Lan, nullptr, 1, "Маска подсети", false, [](const D& d, int) { return AddressText(d.Get_LanMask()); }},
    {P::Lan, nullptr, 1, "Шлюз сети", false, [](const D& d, int) { return AddressText(d.Get_LanGateway()); }},
    {P::Lan, nullptr, 1, "DNS-сервер", false, [](const D& d, int) { return AddressText(d.Get_LanDNS()); }},
    {P::Lan, LanServerRow, 3, "адрес", false, [](const D& d, int n) { return ServerText(d.Get_LanServer(n)); }},
    {P::Lan, LanServerRow, 3, "UDP-порт", false, [](const D& d, int n) { return N(d.Get_LanPort(n)); }},

    // Расширения
    {P::Ext, nullptr, 1, "Радиоканал \"ТинМар\"", false, [](const D& d, int) { return OnOffText(d.Get_RadioEnable()); }},
    {P::Ext, nullptr, 1, "Режим отправки сообщений по радиоканалу", false, [](const D& d, int) { return DoubleText(d.Get_RadioDouble()); }},
    {P::Ext, nullptr, 1, "Разрешена работа модуля УС-18(STM)", false, [](const D& d, int) { return OnOffText(d.Get_ModuleUS18()); }},
};
// clang-format on

} // namespace

// Text, the only page past the editor's item pages, falls to kTextPageCaption; any other page
// takes the caption stored at its enumerator's position.
const char* PageCaption(Page page) {
    const auto i = static_cast<std::size_t>(page);
    return i < kEditorPages.size() ? kEditorPages[i].caption : kTextPageCaption;
}

std::string OnOffText(bool on) {
    return on ? W("ВКЛЮЧЕНО") : W("выключено");
}

// Codes 0, 1 and 2 have texts; any other code gives an empty text through Choice.
std::string RuleSmsText(int rule) {
    static constexpr std::array<const char*, 3> kRules = {"запрещено", "только постановка/снятие",
                                                          "полное управление"};
    return Choice(kRules, rule);
}

std::string SmsCodingText(bool cyrillic) {
    return cyrillic ? W("кириллица") : W("транслит");
}

// The stored form keeps commas where the page shows dots.
std::string DottedText(const std::string& stored) {
    return ReplaceChar(stored, ',', '.');
}

// Groups decimal digits with '.' as the delimiter.
std::string AddressText(const std::string& stored) {
    return Groups(stored, kDecimalDigits, '.', 3, -12);
}

std::string ServerText(const std::string& stored) {
    // Decides by content: a stored value of only digits and commas is taken as a numeric address
    // and grouped, while anything with letters is taken as a name and only has its commas turned
    // into dots.
    return IsDigitsAndCommas(stored) ? AddressText(stored) : DottedText(stored);
}

// CatalogueShortName works on the UTF-8 catalogue text, so conversion to the code page comes last.
std::string CatalogueShort(const std::string& utf8) {
    return W(CatalogueShortName(utf8));
}

// There are three cases. A single item gives its caption. A grid column with a header gives "row,
// column", such as "ключ №12, Код управления". A grid column without a header, such as the IP/UDP
// key parts, gives the row header alone, such as "ключ шифрации, часть 3".
std::string ItemLabel(const ItemRow& item, int n) {
    if (!item.row) return item.label;
    std::string text = item.row(n);
    if (item.label) text += std::string(", ") + item.label;
    return text;
}

// The span covers the static table for the program's whole run, and search indexes refer to rows
// by their position in it.
std::span<const ItemRow> ItemTable() {
    return kItems;
}

// The order goes column by column, not row by row: all 16 loop types come first, then all 16
// delays, and so on.
std::vector<ItemValue> ListItems(const T_Command_DEVICE& device) {
    std::vector<ItemValue> list;
    for (const ItemRow& item : kItems)
        for (int n = 1; n <= item.count; ++n)
            list.push_back({item.page, ItemLabel(item, n), item.show(device, n), item.secret});
    return list;
}

// Both configurations are shown through the same rule, so only differences a page would display
// count. The label is built only for rows that differ.
std::vector<ItemDifference> CompareItems(const T_Command_DEVICE& a, const T_Command_DEVICE& b) {
    std::vector<ItemDifference> differences;
    for (const ItemRow& item : kItems) {
        for (int n = 1; n <= item.count; ++n) {
            std::string va = item.show(a, n);
            std::string vb = item.show(b, n);
            if (va != vb)
                differences.push_back(
                    {item.page, ItemLabel(item, n), std::move(va), std::move(vb), item.secret});
        }
    }
    return differences;
}

// Walks every command kind and compares element by element, over the shorter of the two element
// lists for that kind. A line's secrecy is decided by its kind alone.
std::vector<ItemDifference> CompareLines(const T_Command_DEVICE& a, const T_Command_DEVICE& b) {
    std::vector<ItemDifference> differences;
    for (int kind = 0; kind < kKindCount; ++kind) {
        const bool secret = kind == K_FileKey || kind == K_SmsPassword || kind == K_GprsPassword ||
                            kind == K_CryptKey;
        const std::size_t count = std::min(a.Commands(kind).size(), b.Commands(kind).size());
        for (std::size_t j = 0; j < count; ++j) {
            const int element = static_cast<int>(j);
            std::string la = BuildCommandLine(a, kind, element);
            std::string lb = BuildCommandLine(b, kind, element);
            if (la == lb) continue;
            // The label is what stands before the first "-": keyword and index.
            std::string label = la.substr(0, la.find('-'));
            // Only the label is converted to UTF-8; the two lines stay in Windows-1251, as
            // ItemDifference keeps its values.
            differences.push_back({Page::Text, Cp1251ToUtf8(label), std::move(la), std::move(lb), secret});
        }
    }
    return differences;
}

// Differences in shown items come first. Only when the table finds none are the raw lines
// compared, which catches values that no page shows.
std::vector<ItemDifference> CompareConfigurations(const T_Command_DEVICE& a,
                                                  const T_Command_DEVICE& b) {
    std::vector<ItemDifference> differences = CompareItems(a, b);
    if (differences.empty()) differences = CompareLines(a, b);
    return differences;
}

// Both values are converted from Windows-1251 to UTF-8 before quoting; a hidden secret gives only
// the fixed word.
std::string DifferenceText(const ItemDifference& difference, bool showSecrets) {
    if (difference.secret && !showSecrets) return "изменён";
    return "\"" + Cp1251ToUtf8(difference.a) + "\" -> \"" + Cp1251ToUtf8(difference.b) + "\"";
}

// A caption is written whenever the page differs from the previous entry's page, so a list in
// which a page comes back after another gets that page's caption again. The pointer refers into
// the vector, which stays unchanged during the loop. `shown` is applied to the label and the
// change separately, never to the caption or the separators.
std::string DifferencesText(const std::vector<ItemDifference>& differences, bool showSecrets,
                            std::string (*shown)(std::string_view)) {
    std::string text;
    const Page* page = nullptr;
    for (const ItemDifference& d : differences) {
        if (!page || *page != d.page) {
            page = &d.page;
            text += PageCaption(d.page);
            text += '\n';
        }
        const std::string change = DifferenceText(d, showSecrets);
        text += "  " + (shown ? shown(d.label) : d.label) + ": " + (shown ? shown(change) : change) + "\n";
    }
    return text;
}

} // namespace zavro::items
