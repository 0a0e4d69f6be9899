#include "ui/pages/address_form.h"

#include "format/writer.h"
#include "ui/pages/page_parts.h"

namespace zavro::ui {

std::string ShownIPv4(const std::string& text) {
    std::string out = text;
    FormatCodeGroups(out, kDecimalDigits, '.', '0', 3, -12, true);
    return out;
}

std::string StoredIPv4(const std::string& text) {
    std::string out = text;
    FormatCodeGroups(out, kDecimalDigits, ',', '0', 3, -12, true);
    return out;
}

std::string ShownDotted(const std::string& stored) { return ToScreen(ReplaceChar(stored, ',', '.')); }

std::string StoredDotted(const std::string& shown) { return ReplaceChar(FromScreen(shown), '.', ','); }

std::string StoredServerName(const std::string& shown) {
    const std::string text = FromScreen(shown);
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && blank(text[first])) ++first;
    while (last > first && blank(text[last - 1])) --last;
    if (first == last) return StoredIPv4(kZeroAddress);
    return ReplaceChar(text.substr(first, last - first), '.', ',');
}

void ServerRow::Show(const std::string& stored, int portValue) {
    dns = !IsDigitsAndCommas(stored);
    if (stored == kZeroAddress) {
        // What an empty name field stores: the row shows it again as it
        // was left, "DNS" with the name empty, and so stores it the same.
        ip = kZeroAddress;
        name.clear();
    } else if (dns) {
        ip = kZeroAddress;
        name = ShownDotted(stored);
    } else {
        ip = ShownIPv4(stored);
        name.clear();
    }
    port = NumberText(portValue);
}

std::string ServerRow::Address() const {
    if (!dns) return StoredIPv4(ip);
    // A name of nothing but digits and "." reads back as an IPv4 address, so
    // it is stored in that address's form at once: the row stores the same
    // when it is shown and taken back again.
    const std::string stored = StoredServerName(name);
    return IsDigitsAndCommas(stored) ? StoredIPv4(stored) : stored;
}

bool ServerRow::PortValue(int& value) const {
    const auto v = NumberOf(port);
    if (v) value = *v;
    return v.has_value();
}

} // namespace zavro::ui
