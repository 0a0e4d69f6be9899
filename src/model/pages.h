// The editor's pages in the order of their tabs: each tab's object name and
// caption. The window builds its tabs from it, validation names the page of
// a failed rule with it, and the comparison of configurations groups items
// under its captions.
#pragma once

#include <array>

namespace zavro {

struct EditorPageRow {
    const char* name;    // object name of the tab ("Tab_Common")
    const char* caption; // tab caption (UTF-8)
};

inline constexpr int kEditorPageRows = 13;

inline constexpr std::array<EditorPageRow, kEditorPageRows> kEditorPages = {{
    {"Tab_Common", "Общие"},
    {"Tab_Mode", "Режимы"},
    {"Tab_Indic", "Индикация"},
    {"Tab_Shleifs", "Шлейфы"},
    {"Tab_Rele", "Реле"},
    {"Tab_Keys", "Ключи"},
    {"Tab_SMS", "SMS"},
    {"Tab_SMSK", "SMS-К"},
    {"Tab_GSM", "GSM-дозвон"},
    {"Tab_ZV4", "IP/UDP"},
    {"Tab_GPRS", "GPRS"},
    {"Tab_LAN", "Ethernet"},
    {"Tab_485", "Расширения"},
}};

// The caption of the page that shows the configuration text itself.
inline constexpr const char* kTextPageCaption = "Текст";

} // namespace zavro
