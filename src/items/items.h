// The configuration's items as the editor's pages name and show them: one
// table of every item with its page, its label (a control's caption, or a
// grid's row and column header) and the rule that shows its value. The
// command-line comparison lists items from it; the printed form takes the
// value rules and labels it shares with the pages from here.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/device.h"

namespace zavro::items {

// The editor's pages in the order of their tabs; Text is the page that
// shows the configuration text itself.
enum class Page { Common, Mode, Indic, Shleifs, Rele, Keys, Sms, SmsK, Gsm, IpUdp, Gprs, Lan, Ext, Text };
inline constexpr int kPageCount = 14;

// The tab caption of a page (UTF-8).
const char* PageCaption(Page page);

// ---- Value rules shared with the printed form (results in Windows-1251)

// A switch in words: "ВКЛЮЧЕНО" or "выключено".
std::string OnOffText(bool on);
// Control of the panel by SMS: "запрещено", "только постановка/снятие",
// "полное управление"; empty for any other code.
std::string RuleSmsText(int rule);
// SMS characters: "кириллица" or "транслит".
std::string SmsCodingText(bool cyrillic);
// A stored name or address with "," back to ".".
std::string DottedText(const std::string& stored);
// A stored IPv4 address in four groups of three digits: 192.168.001.005.
std::string AddressText(const std::string& stored);
// A server entry: an address as AddressText, a domain name as DottedText.
std::string ServerText(const std::string& stored);
// The short name (before "|") of a catalogue text, in Windows-1251.
std::string CatalogueShort(const std::string& utf8);

// ---- Labels shared with the printed form (UTF-8)
namespace label {
inline constexpr const char* kName = "Псевдоним";
inline constexpr const char* kParts = "Разделы";
inline constexpr const char* kSmsCoding = "Кодировка SMS";
inline constexpr const char* kApn = "APN-сервер";
inline constexpr const char* kLogin = "Логин";
inline constexpr const char* kPassword = "Пароль";
inline constexpr const char* kIpAddress = "IP-адрес";
inline constexpr const char* kIdent = "Идентификатор";
} // namespace label

// ---- The table

// One row of the table: an item, or a grid column of `count` rows.
struct ItemRow {
    Page page;
    // The grid row's header for row n (UTF-8), or nullptr for a single item.
    std::string (*row)(int n);
    int count;         // 1 for a single item, else the grid's rows 1..count
    const char* label; // the control's caption or the column's header (UTF-8);
                       // nullptr where the row header alone names the item
    bool secret;       // file keys, the IP/UDP key, passwords
    // The value as the page shows it (Windows-1251), for row n.
    std::string (*show)(const T_Command_DEVICE& device, int n);
};

// Every item of the configuration, page by page in the editor's order.
std::span<const ItemRow> ItemTable();

// One item of a configuration with its shown value.
struct ItemValue {
    Page page;
    std::string label; // "ключ №12, Код управления" (UTF-8)
    std::string value; // Windows-1251
    bool secret;
};

// The label of an item of the table for grid row n (UTF-8): the row's
// header and the column's, "ключ №12, Код управления", or the caption.
std::string ItemLabel(const ItemRow& item, int n);

// The table applied to a configuration.
std::vector<ItemValue> ListItems(const T_Command_DEVICE& device);

// An item shown differently in two configurations.
struct ItemDifference {
    Page page;
    std::string label; // UTF-8
    std::string a;     // Windows-1251
    std::string b;
    bool secret;
};

// The items whose shown values differ, in the table's order.
std::vector<ItemDifference> CompareItems(const T_Command_DEVICE& a, const T_Command_DEVICE& b);

// The lines of the configuration text that differ, as items of the page
// Text labelled with the line's keyword and index (la3); the value is the
// line without its filling. Lines of file keys, passwords and the IP/UDP key
// are secret.
std::vector<ItemDifference> CompareLines(const T_Command_DEVICE& a, const T_Command_DEVICE& b);

// What the two configurations differ in: the differing items, or, when
// every item shows the same yet the texts differ (a value no page shows),
// the differing lines. Empty exactly when the configuration texts are equal.
std::vector<ItemDifference> CompareConfigurations(const T_Command_DEVICE& a,
                                                  const T_Command_DEVICE& b);

// How a difference reads after its label (UTF-8): both values between
// double quotes, `"old" -> "new"`. A changed secret reads "изменён" instead,
// since stars on both sides would tell nothing; `showSecrets` shows its
// values as any other item's.
std::string DifferenceText(const ItemDifference& difference, bool showSecrets);

// The differences in lines (UTF-8): each page caption once, then one line
// per item, "  <item>: <how it changed>" (DifferenceText). `shown`, when
// given, turns each item's label and change into what the reader sees (a
// terminal gets control bytes escaped).
std::string DifferencesText(const std::vector<ItemDifference>& differences, bool showSecrets,
                            std::string (*shown)(std::string_view) = nullptr);

} // namespace zavro::items
