/*
 * Turns the installer's adapter setting into OWFS initialisation options, and reads back what OWFS
 * reports: the owserver those options name, the devices of a directory listing and a device's
 * address property. All of it is plain string parsing, with Trimmed and HexBytes shared by the
 * parsers.
 */
#include "keyreader/owfs_text.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <vector>

namespace zavro::keyreader {

namespace {

// For an empty or all-blank text, the forward search stops at end() and the backward one stops at
// begin(), so first is not before last and the result is empty.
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
    // This is checked before any character is read, so a text too short for count pairs fails
    // without indexing past its end.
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

// Example: " USB " trims to "USB", matches "usb" in any case and gives "--unaliased -u"; "pi:4304"
// gives "--unaliased -s pi:4304"; a blank adapter with portDevice "/dev/ttyS0" gives "--unaliased
// -d /dev/ttyS0".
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

namespace {

std::optional<ServerAddress> ParseServerAddress(const std::string& text) {
    const auto allDigits = [](const std::string& t) {
        return !t.empty() && t.size() <= 5 &&
               std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
    };
    // Examples: "pi" keeps port 4304; ":4305" splits at the colon to an empty host, which becomes
    // localhost; "4305" alone is taken as a port; "pi:" and "0" give none.
    std::string host = text;
    std::string port = "4304";
    const std::size_t colon = text.rfind(':');
    if (colon != std::string::npos) {
        host = text.substr(0, colon);
        port = text.substr(colon + 1);
    } else if (allDigits(text)) {
        host.clear();
        port = text;
    }
    // A port of five digits at most cannot overflow stoul; its range is checked after the
    // conversion.
    if (!allDigits(port) || host.find(':') != std::string::npos) return std::nullopt;
    const unsigned long number = std::stoul(port);
    if (number == 0 || number > 65535) return std::nullopt;
    return ServerAddress{host.empty() ? "localhost" : host, static_cast<std::uint16_t>(number)};
}

} // namespace

std::optional<ServerAddress> OwserverOfInitText(const std::string& initText) {
    std::istringstream words(initText);
    std::vector<std::string> tokens;
    for (std::string w; words >> w;) tokens.push_back(w);
    static const std::string kLong = "--server=";
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const std::string& t = tokens[i];
        // The first token that names a server wins; a "-s" or "--server" with nothing after it
        // names none.
        if ((t == "-s" || t == "--server") && i + 1 < tokens.size()) return ParseServerAddress(tokens[i + 1]);
        if (t.compare(0, kLong.size(), kLong) == 0) return ParseServerAddress(t.substr(kLong.size()));
        if (t.size() > 2 && t[0] == '-' && t[1] == 's') return ParseServerAddress(t.substr(2));
    }
    return std::nullopt;
}

std::vector<Rom> ParseOwfsDirectory(const std::string& listing) {
    std::vector<Rom> roms;
    std::size_t start = 0;
    // The <= makes an empty listing, or one ending in a comma, yield one empty entry, which the
    // length test then skips.
    while (start <= listing.size()) {
        std::size_t end = listing.find(',', start);
        if (end == std::string::npos) end = listing.size();
        std::string entry = listing.substr(start, end - start);
        if (!entry.empty() && entry.back() == '/') entry.pop_back();
        Rom rom{};
        // "ff.iiiiiiiiiiii": the family, ".", the serial as ROM bytes 1..6.
        if (entry.size() == 15 && entry[2] == '.' && HexBytes(entry, 0, 1, &rom[0]) &&
            HexBytes(entry, 3, 6, &rom[1])) {
            // Example: "28.4AEC29CDBAAB/" loses its slash and passes the 15-character test; byte 0
            // becomes 0x28, bytes 1..6 become 0x4A..0xAB, and byte 7 is computed from those seven.
            // "bus.0/" is skipped.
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
    // Exactly sixteen digits after trimming, read in text order into ROM bytes 0..7; the last byte
    // is taken as given, with no CRC check.
    if (t.size() != 16 || !HexBytes(t, 0, 8, rom.data())) return std::nullopt;
    return rom;
}

} // namespace zavro::keyreader
