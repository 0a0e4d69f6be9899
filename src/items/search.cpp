/*
 * Sorts the item table's rows into search kinds by page and label, caches those kinds once, and
 * searches a configuration through a compact byte index built from them. BuildSearchIndex writes
 * one entry per non-empty, meaningful value of a searchable row, as item byte, grid-row byte,
 * length byte and value, and VisitEntries reads this format back. Free text goes through
 * MakeTextQuery and TextMatches, with FindText returning the first hit. FindAll combines a key
 * code, a phone number, a server with an optional port, and text, and each given criterion must
 * match at least once. FoundText and RevokeKeyCode work with the Keys page's rows located by the
 * cached kinds.
 */
#include "items/search.h"

#include <algorithm>
#include <cstring>

#include "model/cp1251.h"

namespace zavro::items {

namespace {

// A null label, as on the IP/UDP key-part rows, never matches.
bool Is(const char* label, const char* text) {
    return label != nullptr && std::strcmp(label, text) == 0;
}

// Secret rows are never searchable. The page-specific checks come first because labels such as
// label::kName appear on several pages. The Keys page returns directly, so its rows never reach
// the shared checks at the end, which apply on any other page: "Номер телефона" on Common, Sms,
// SmsK or Gsm is a phone, and "адрес" on Gprs or Lan is an address.
SearchKind Classify(const ItemRow& row) {
    if (row.secret) return SearchKind::None;
    const char* l = row.label;
    switch (row.page) {
    case Page::Keys:
        if (Is(l, "Пользователь")) return SearchKind::Text;
        if (Is(l, "Код управления")) return SearchKind::Code;
        return SearchKind::None;
    case Page::Shleifs:
    case Page::Sms:
        if (Is(l, label::kName)) return SearchKind::Text;
        break;
    case Page::IpUdp:
        if (Is(l, label::kIdent)) return SearchKind::Code;
        break;
    case Page::Gprs:
        if (Is(l, label::kApn) || Is(l, label::kLogin)) return SearchKind::Text;
        break;
    case Page::Lan:
        if (Is(l, "МАС-адрес")) return SearchKind::Code;
        if (Is(l, label::kIpAddress) || Is(l, "Шлюз сети") || Is(l, "DNS-сервер"))
            return SearchKind::Address;
        break;
    case Page::Indic:
        if (Is(l, "Адрес SNMP-менеджера")) return SearchKind::Address;
        if (Is(l, "Порт менеджера")) return SearchKind::Port;
        break;
    default: break;
    }
    if (Is(l, "Номер телефона") || Is(l, "Код запроса баланса")) return SearchKind::Phone;
    if (Is(l, "адрес")) return SearchKind::Address;
    if (Is(l, "UDP-порт")) return SearchKind::Port;
    return SearchKind::None;
}

// The kinds of the table's rows, and where the Keys page's names and codes are.
struct Kinds {
    // One kind per table row, in the same order as ItemTable.
    std::vector<SearchKind> kinds;
    // Table positions of particular rows; when several rows qualify the last one wins, and a
    // position stays 0 when none does.
    std::size_t keyName = 0;
    std::size_t keyCode = 0;
    std::size_t alias = 0;
    std::size_t ident = 0;

    Kinds() {
        const auto table = ItemTable();
        for (std::size_t i = 0; i < table.size(); ++i) {
            kinds.push_back(Classify(table[i]));
            if (table[i].page == Page::Keys && kinds.back() == SearchKind::Text) keyName = i;
            if (table[i].page == Page::Keys && kinds.back() == SearchKind::Code) keyCode = i;
            if (table[i].page == Page::Sms && kinds.back() == SearchKind::Text) alias = i;
            if (table[i].page == Page::IpUdp && kinds.back() == SearchKind::Code) ident = i;
        }
    }
};

// Built once, on first use, as a function-local static, so every caller shares the same
// classification.
const Kinds& TableKinds() {
    static const Kinds kinds;
    return kinds;
}

// A server: an address whose port is the next row of the table.
bool IsServer(std::size_t item) {
    // Relies on the table putting each port column directly after its address column. This holds
    // for the GPRS and LAN servers, and also for the SNMP manager address, which is followed by
    // "Порт менеджера".
    const auto& kinds = TableKinds().kinds;
    return kinds[item] == SearchKind::Address && item + 1 < kinds.size() &&
           kinds[item + 1] == SearchKind::Port;
}

// These characters are dropped when codes and phone numbers are compared.
bool IsSeparator(char c) {
    return c == ' ' || c == '-' || c == ':' || c == '.' || c == '(' || c == ')';
}

// For example, "+7 (912) 345-67-89" becomes "+79123456789".
std::string Compact(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (!IsSeparator(c)) out += c;
    return out;
}

// An empty text is not counted as all of any character.
bool AllOf(std::string_view text, char c) {
    return !text.empty() && text.find_first_not_of(c) == std::string_view::npos;
}

// Only digits and dots are allowed, and an empty text does not count.
bool IsDottedNumber(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789.") == std::string_view::npos;
}

// A value that says nothing: never indexed.
bool Unset(SearchKind kind, std::string_view value) {
    if (value.empty()) return true;
    switch (kind) {
    case SearchKind::Code: return AllOf(Compact(value), '0') || AllOf(value, '*');
    case SearchKind::Address: return AddressValue(value) == "0.0.0.0";
    case SearchKind::Port: return value == "0";
    default: return false;
    }
}

// Whether a stored key code is the code (a normal form): a stored code
// shorter than 12 characters is read as the page stores it, filled with "0".
bool SameKeyCode(std::string_view stored, const std::string& code) {
    // For example, stored "1a2b" becomes "1A2B00000000". A stored code of 12 or more characters is
    // only upper-cased, so it matches only if it equals the normal form exactly.
    std::string upper = Cp1251Upper(stored);
    if (upper.size() < 12) upper.append(12 - upper.size(), '0');
    return upper == code;
}

bool Contains(std::string_view text, std::string_view part) {
    // An empty part never matches, so an empty query finds nothing.
    return !part.empty() && text.find(part) != std::string_view::npos;
}

} // namespace

// Item numbers come from index bytes, so anything past the table reads as None.
SearchKind KindOfItem(std::size_t item) {
    const auto& kinds = TableKinds().kinds;
    return item < kinds.size() ? kinds[item] : SearchKind::None;
}

namespace {

// Each entry: the table row, the grid row, the value's length, the value.
void AddEntry(std::string& index, std::size_t item, int n, std::string_view value) {
    // The item and the grid row each take one byte, so they must stay below 256, and grid rows go
    // up to 250. The value is cut to 255 bytes so that its length fits the third byte.
    if (Unset(KindOfItem(item), value)) return;
    value = value.substr(0, 255);
    index += static_cast<char>(item);
    index += static_cast<char>(n);
    index += static_cast<char>(value.size());
    index += value;
}

} // namespace

// Rows of kind None are skipped entirely. Unset values are dropped inside AddEntry, so the index
// holds only values worth finding.
std::string BuildSearchIndex(const T_Command_DEVICE& device) {
    std::string index;
    const auto table = ItemTable();
    const auto& kinds = TableKinds().kinds;
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (kinds[i] == SearchKind::None) continue;
        for (int n = 1; n <= table[i].count; ++n) AddEntry(index, i, n, table[i].show(device, n));
    }
    index.shrink_to_fit();
    return index;
}

// Writes the same format from just a name and an identifier, filed under the SMS page's name row
// and the IP/UDP identifier row as grid row 1, so EntryLabel and FoundText read these entries like
// those of a full index.
std::string SummaryIndex(std::string_view alias, std::string_view ident) {
    std::string index;
    AddEntry(index, TableKinds().alias, 1, alias);
    AddEntry(index, TableKinds().ident, 1, ident);
    return index;
}

namespace {

// Calls visit with each entry of the index until it returns true; returns
// the entry it stopped at.
template <typename Visit>
std::optional<SearchEntry> VisitEntries(std::string_view index, Visit visit) {
    // Each entry needs its three header bytes and then `length` value bytes. A truncated entry at
    // the end stops the walk instead of reading past the index.
    for (std::size_t at = 0; at + 3 <= index.size();) {
        const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(index[at + k]); };
        const std::size_t length = byte(2);
        if (at + 3 + length > index.size()) break;
        // The value is a view into the index, which must outlive the entry.
        const SearchEntry entry{byte(0), static_cast<int>(byte(1)), index.substr(at + 3, length)};
        if (visit(entry)) return entry;
        at += 3 + length;
    }
    return std::nullopt;
}

} // namespace

// The visitor always returns false, so every entry is collected.
std::vector<SearchEntry> IndexEntries(std::string_view index) {
    std::vector<SearchEntry> entries;
    VisitEntries(index, [&](const SearchEntry& entry) {
        entries.push_back(entry);
        return false;
    });
    return entries;
}

// Upper-cases the query in Windows-1251 and trims spaces only at both ends, so an all-space query
// stays empty. An address form is made only for digits and dots with at least one dot:
// "192.168.001" gives "192.168.1".
TextQuery MakeTextQuery(std::string_view utf8) {
    TextQuery query;
    std::string text = Cp1251Upper(Utf8ToCp1251(utf8));
    const auto first = text.find_first_not_of(' ');
    const auto last = text.find_last_not_of(' ');
    if (first == std::string::npos) return query;
    query.upper = text.substr(first, last - first + 1);
    query.compact = Compact(query.upper);
    if (IsDottedNumber(query.upper) && query.upper.find('.') != std::string::npos)
        query.address = AddressValue(query.upper);
    return query;
}

bool TextMatches(const TextQuery& query, SearchKind kind, std::string_view value) {
    if (kind == SearchKind::None || query.Empty()) return false;
    // Many thousands of values for each character typed: the upper-case
    // forms are made in buffers of the thread, without allocating.
    thread_local std::string upper;
    // The buffer keeps its capacity between calls. Editing it below is harmless because it is
    // refilled on the next call.
    upper.clear();
    for (char c : value) upper += Cp1251Upper(c);
    if (Contains(upper, query.upper)) return true;
    switch (kind) {
    case SearchKind::Code:
    case SearchKind::Phone: {
        if (query.compact.empty()) return false;
        std::erase_if(upper, IsSeparator);
        return Contains(upper, query.compact);
    }
    case SearchKind::Address: return !query.address.empty() && Contains(AddressValue(upper), query.address);
    default: return false;
    }
}

// Returns the first matching entry in index order, which is the table's order.
std::optional<SearchEntry> FindText(std::string_view index, const TextQuery& query) {
    return VisitEntries(index, [&](const SearchEntry& entry) {
        return TextMatches(query, KindOfItem(entry.item), entry.value);
    });
}

// Drops separators, upper-cases and fills with '0' to 12 characters: "12:ab" gives "12AB00000000".
// Empty input, input over 12 characters, non-hex input and all-zero codes are refused.
std::optional<std::string> NormalKeyCode(std::string_view typed) {
    std::string code = Cp1251Upper(Compact(typed));
    if (code.empty() || code.size() > 12 ||
        code.find_first_not_of("0123456789ABCDEF") != std::string::npos || AllOf(code, '0'))
        return std::nullopt;
    code.append(12 - code.size(), '0');
    return code;
}

// Only separators are removed; any other character is kept as typed.
std::optional<std::string> NormalPhone(std::string_view typed) {
    std::string phone = Compact(typed);
    if (phone.empty()) return std::nullopt;
    return phone;
}

std::string AddressValue(std::string_view shown) {
    if (!IsDottedNumber(shown)) {
        std::string name = Cp1251Upper(shown);
        std::replace(name.begin(), name.end(), ',', '.');
        return name;
    }
    std::string value;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = shown.find('.', start);
        // With no further dot, a length of npos takes the rest of the text.
        std::string_view group = shown.substr(start, dot == std::string_view::npos ? dot : dot - start);
        while (group.size() > 1 && group.front() == '0') group.remove_prefix(1);
        value += group;
        if (dot == std::string_view::npos) break;
        value += '.';
        start = dot + 1;
    }
    return value;
}

// Each given criterion adds what it finds to one pool, and if any given criterion finds nothing
// the whole result is empty. The pool is then sorted into table order and each entry is kept once.
std::vector<SearchEntry> FindAll(std::string_view index, const Criteria& criteria) {
    const std::vector<SearchEntry> entries = IndexEntries(index);
    std::vector<SearchEntry> found;
    // Adds what one criterion finds; false when it finds nothing.
    const auto criterion = [&](auto matches) {
        bool any = false;
        for (const SearchEntry& entry : entries) {
            if (!matches(entry)) continue;
            any = true;
            found.push_back(entry);
        }
        return any;
    };
    // A server's port is the entry of the next table row with the same grid row. It is absent when
    // the port was "0", since AddEntry drops that value.
    const auto portOf = [&](const SearchEntry& server) -> const SearchEntry* {
        for (const SearchEntry& entry : entries)
            if (entry.item == server.item + 1 && entry.n == server.n) return &entry;
        return nullptr;
    };
    if (criteria.code && !criterion([&](const SearchEntry& e) {
            return e.item == TableKinds().keyCode && SameKeyCode(e.value, *criteria.code);
        }))
        return {};
    if (criteria.phone && !criterion([&](const SearchEntry& e) {
            return KindOfItem(e.item) == SearchKind::Phone && Compact(e.value) == *criteria.phone;
        }))
        return {};
    // A server whose port entry is missing is skipped when a port is required. Otherwise it is
    // kept, with its port entry when one exists. The port is compared as decimal text.
    if (criteria.server) {
        std::vector<SearchEntry> servers;
        for (const SearchEntry& entry : entries) {
            if (!IsServer(entry.item) || AddressValue(entry.value) != *criteria.server) continue;
            const SearchEntry* port = portOf(entry);
            if (criteria.port && (port == nullptr || port->value != std::to_string(*criteria.port)))
                continue;
            servers.push_back(entry);
            if (port != nullptr) servers.push_back(*port);
        }
        if (servers.empty()) return {};
        found.insert(found.end(), servers.begin(), servers.end());
    }
    if (!criteria.text.Empty() && !criterion([&](const SearchEntry& e) {
            return TextMatches(criteria.text, KindOfItem(e.item), e.value);
        }))
        return {};
    // In the table's order, each entry once.
    const auto order = [](const SearchEntry& a, const SearchEntry& b) {
        return a.item != b.item ? a.item < b.item : a.n < b.n;
    };
    std::sort(found.begin(), found.end(), order);
    found.erase(std::unique(found.begin(), found.end(),
                            [](const SearchEntry& a, const SearchEntry& b) {
                                return a.item == b.item && a.n == b.n;
                            }),
                found.end());
    return found;
}

// An item past the table gives an empty label.
std::string EntryLabel(const SearchEntry& entry) {
    const auto table = ItemTable();
    return entry.item < table.size() ? ItemLabel(table[entry.item], entry.n) : std::string();
}

// Numbers are padded to three digits: 7 gives "№007".
std::string KeyNumberText(int key) {
    std::string digits = std::to_string(key);
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return "№" + digits;
}

// A key's name or code reads as "Ключ №012", plus the key's name in quotes when the index holds
// one, plus ": код" and the code itself only when showCodes is set. Any other entry reads as
// "label: value". The label goes through Windows-1251 because a Cyrillic first letter takes
// several bytes in UTF-8 and one byte in Windows-1251, where Cp1251Upper can capitalize it.
std::string FoundText(std::string_view index, const SearchEntry& entry, bool showCodes) {
    const Kinds& kinds = TableKinds();
    if (entry.item == kinds.keyName || entry.item == kinds.keyCode) {
        std::string text = "Ключ " + KeyNumberText(entry.n);
        for (const SearchEntry& other : IndexEntries(index))
            if (other.item == kinds.keyName && other.n == entry.n)
                text += " \"" + Cp1251ToUtf8(other.value) + "\"";
        if (entry.item == kinds.keyCode) {
            text += ": код";
            if (showCodes) text += " " + Cp1251ToUtf8(entry.value);
        }
        return text;
    }
    // The label with a capital first letter, as the start of a column's text.
    std::string label = Utf8ToCp1251(EntryLabel(entry));
    if (!label.empty()) label[0] = Cp1251Upper(label[0]);
    return Cp1251ToUtf8(label) + ": " + Cp1251ToUtf8(entry.value);
}

// Clears every key slot, 1 to 250, whose stored code matches in the normal form, and returns the
// slot numbers. `code` is expected to be in the 12-character form that NormalKeyCode gives.
std::vector<int> RevokeKeyCode(T_Command_DEVICE& device, const std::string& code) {
    std::vector<int> revoked;
    for (int k = 1; k <= 250; ++k) {
        if (!SameKeyCode(device.Get_KeyCode(k), code)) continue;
        device.Set_KeyCode(k, std::string());
        revoked.push_back(k);
    }
    return revoked;
}

} // namespace zavro::items
