// Searching configurations for what a service company asks of them: which
// panels hold this key, this phone, this server. The values searched are
// items of the item table as the pages show them (key codes and names,
// names of loops, the alias, phones, server addresses and ports, APNs, the
// identifier, LAN addresses); secrets are never indexed.
//
// A configuration's searchable values are kept as one packed index (a
// string), so that a list of many thousands of configurations holds them in
// little memory and is searched without reading a file again.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "items/items.h"
#include "model/device.h"

namespace zavro::items {

// How a value is compared.
enum class SearchKind : std::uint8_t {
    None,    // not searched
    Text,    // names, APNs: case-insensitive
    Code,    // key codes, the identifier, the MAC address: separators ignored
    Phone,   // phone numbers and balance codes: separators ignored
    Address, // IPv4 addresses and server names: addresses by value
    Port,    // the port beside an address
};

// The kind of a row of the item table (by its position in ItemTable()).
SearchKind KindOfItem(std::size_t item);

// One value of an index: the table row, the grid row n and the shown value
// (Windows-1251).
struct SearchEntry {
    std::size_t item = 0;
    int n = 1;
    std::string_view value;
};

// The index of a configuration: its searchable values that are set (empty
// values, zero codes and addresses, port 0 are left out).
std::string BuildSearchIndex(const T_Command_DEVICE& device);

// The index of what the plain summary of an encrypted container tells:
// alias and identifier (Windows-1251 as stored, or as the list shows them).
std::string SummaryIndex(std::string_view alias, std::string_view ident);

// The entries of an index, in the table's order.
std::vector<SearchEntry> IndexEntries(std::string_view index);

// ---- Matching

// A typed text, prepared once for many values.
struct TextQuery {
    std::string upper;   // Windows-1251, upper case
    std::string compact; // upper case without separators (codes, phones)
    std::string address; // the text as an address by value, when it reads as one
    bool Empty() const { return upper.empty(); }
};
// text: UTF-8.
TextQuery MakeTextQuery(std::string_view utf8);

// Whether a value of the kind contains the text: case-insensitive; codes
// and phones also without their separators; addresses also by value, so
// that 10.0.0.1 finds 010.000.000.001.
bool TextMatches(const TextQuery& query, SearchKind kind, std::string_view value);

// The first entry of the index that contains the text, if any.
std::optional<SearchEntry> FindText(std::string_view index, const TextQuery& query);

// A key code as the Keys page stores a typed one: separators (blank, "-",
// ":", ".") left out, upper case, filled with "0" to 12 characters. Nothing
// when it is not 1 to 12 hexadecimal digits or only zeros.
std::optional<std::string> NormalKeyCode(std::string_view typed);
// A phone number without its separators (blank, "-", "(", ")", "."); nothing
// when nothing is left.
std::optional<std::string> NormalPhone(std::string_view typed);
// An address as a value: an IPv4 address (groups of digits) without leading
// zeros in its groups, a name in upper case with "," as ".".
std::string AddressValue(std::string_view shown);

// What to look for in configurations: each criterion given must find an
// item. code and phone are normal forms (NormalKeyCode, NormalPhone).
struct Criteria {
    std::optional<std::string> code;
    std::optional<std::string> phone;
    std::optional<std::string> server; // AddressValue of the address
    std::optional<int> port;           // of that server
    TextQuery text;
};

// The entries of an index that the criteria find (empty when any criterion
// finds nothing): key codes equal to the code, phones equal to the phone,
// servers at the address (and their ports when a port is asked for), values
// containing the text.
std::vector<SearchEntry> FindAll(std::string_view index, const Criteria& criteria);

// The page, the label and the value of an entry as the tool prints them
// (UTF-8): "Ключи", "ключ №17, Код управления", "766C963715FF".
std::string EntryLabel(const SearchEntry& entry);

// What the list's column "Найдено" says of an entry (UTF-8): a key as
// Ключ №017 "Иванов": код 766C963715FF (without the code when codes are
// hidden), any other item as its label and value.
std::string FoundText(std::string_view index, const SearchEntry& entry, bool showCodes);

// ---- Revocation

// Empties the code of every key that holds the code (a normal form); the
// key's name, mode and partitions stay. Returns the keys emptied.
std::vector<int> RevokeKeyCode(T_Command_DEVICE& device, const std::string& code);

// A key number as the Keys page's rows are counted in lines: №017.
std::string KeyNumberText(int key);

} // namespace zavro::items
