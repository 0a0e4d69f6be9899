/*
 * Makes bytes fit to print on a terminal: PlainText escapes only the control bytes of text already
 * taken as UTF-8, while PlainFileName also escapes, one at a time, every byte that does not begin
 * a valid UTF-8 sequence. Both copy all other bytes as they are.
 */
#include "cli/plain_text.h"

namespace zavro::cli {

namespace {

// Tab, LF and CR escape by name; any other byte becomes \x with two lower-case hex digits, so ESC
// (0x1b) shows as \x1b.
void AppendEscaped(std::string& out, unsigned char c) {
    static constexpr char kHex[] = "0123456789abcdef";
    switch (c) {
    case '\t': out += "\\t"; return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    default: break;
    }
    out += "\\x";
    out += kHex[c >> 4];
    out += kHex[c & 0xf];
}

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7f; }

// The length of the valid UTF-8 sequence starting at bytes[i], 0 if none.
std::size_t Utf8Length(std::string_view bytes, std::size_t i) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char c = b(i);
    if (c < 0x80) return 1;
    std::size_t n = 0;
    unsigned min = 0;
    unsigned code = 0;
    // C0 and C1 can only start overlong forms and F5 to FF only values past U+10FFFF, so they are
    // rejected at once.
    if (c >= 0xc2 && c <= 0xdf) n = 2, min = 0x80, code = c & 0x1f;
    else if (c >= 0xe0 && c <= 0xef) n = 3, min = 0x800, code = c & 0x0f;
    else if (c >= 0xf0 && c <= 0xf4) n = 4, min = 0x10000, code = c & 0x07;
    else return 0;
    if (i + n > bytes.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xc0) != 0x80) return 0;
        code = (code << 6) | (b(i + k) & 0x3f);
    }
    if (code < min || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
    return n;
}

} // namespace

std::string PlainText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        if (IsControl(c))
            AppendEscaped(out, c);
        else
            out += ch;
    }
    return out;
}

std::string PlainFileName(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t n = Utf8Length(bytes, i);
        const auto c = static_cast<unsigned char>(bytes[i]);
        // A bad byte is escaped alone and the scan resumes at the next one, so the bytes FF 41
        // print as \xff followed by A.
        if (n == 0 || IsControl(c)) {
            AppendEscaped(out, c);
            ++i;
            continue;
        }
        out.append(bytes.substr(i, n));
        i += n;
    }
    return out;
}

} // namespace zavro::cli
