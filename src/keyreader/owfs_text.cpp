#include "keyreader/owfs_text.h"

#include <algorithm>
#include <cctype>

namespace zavro::keyreader {

namespace {

std::string Trimmed(const std::string& text) {
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    auto first = std::find_if_not(text.begin(), text.end(), blank);
    auto last = std::find_if_not(text.rbegin(), text.rend(), blank).base();
    return first < last ? std::string(first, last) : std::string();
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Bytes from pairs of hexadecimal digits; false on any other character.
bool HexBytes(const std::string& text, std::size_t pos, std::size_t count, std::uint8_t* out) {
    if (pos + 2 * count > text.size()) return false;
    for (std::size_t i = 0; i < count; ++i) {
        const int hi = HexValue(text[pos + 2 * i]);
        const int lo = HexValue(text[pos + 2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        out[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return true;
}

} // namespace

std::string OwfsInitText(const std::string& adapter, const std::string& portDevice) {
    const std::string text = Trimmed(adapter);
    std::string options;
    if (!text.empty()) {
        std::string lower = text;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (text.front() == '-') options = text;
        else if (lower == "usb") options = "-u";
        else if (text.front() == '/') options = "-d " + text;
        else options = "-s " + text;
    } else if (!portDevice.empty()) {
        options = "-d " + portDevice;
    }
    if (options.empty()) return {};
    return "--unaliased " + options;
}

std::vector<Rom> ParseOwfsDirectory(const std::string& listing) {
    std::vector<Rom> roms;
    std::size_t start = 0;
    while (start <= listing.size()) {
        std::size_t end = listing.find(',', start);
        if (end == std::string::npos) end = listing.size();
        std::string entry = listing.substr(start, end - start);
        if (!entry.empty() && entry.back() == '/') entry.pop_back();
        Rom rom{};
        // "ff.iiiiiiiiiiii": the family, ".", the serial as ROM bytes 1..6.
        if (entry.size() == 15 && entry[2] == '.' && HexBytes(entry, 0, 1, &rom[0]) &&
            HexBytes(entry, 3, 6, &rom[1])) {
            rom[7] = OneWireCrc8(rom.data(), 7);
            roms.push_back(rom);
        }
        start = end + 1;
    }
    return roms;
}

std::optional<Rom> ParseOwfsAddress(const std::string& text) {
    const std::string t = Trimmed(text);
    Rom rom{};
    if (t.size() != 16 || !HexBytes(t, 0, 8, rom.data())) return std::nullopt;
    return rom;
}

} // namespace zavro::keyreader
