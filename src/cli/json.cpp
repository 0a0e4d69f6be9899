/*
 * Turns file-name bytes into JSON text and streams one JSON value with two-space indentation.
 * filled_ holds one flag per open object or array, telling whether it has a member yet.
 * BeforeValue reads it to put a comma and a fresh indented line before every member but the first,
 * and puts neither right after Key, so that a value follows ": " on its key's line. Close drops
 * the flag and breaks the line only for a container that got members, so an empty one prints as {}
 * or []. Once a value completes with nothing open, done_ is set and the destructor adds the final
 * line end.
 */
#include "cli/json.h"

#include <cstdio>

#include "model/cp1251.h"

namespace zavro::cli {

namespace {

// A lead byte gives the count of continuation bytes and the smallest code point that count may
// carry, so overlong forms, values above U+10FFFF and surrogates all fail. C3 A9 decodes to 0xE9
// and passes; C0 80 decodes to 0, below 0x80, and fails.
bool IsValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t extra = 0;
        char32_t min = 0;
        if (c < 0x80) {
            ++i;
            continue;
        }
        if ((c & 0xE0) == 0xC0)
            extra = 1, min = 0x80;
        else if ((c & 0xF0) == 0xE0)
            extra = 2, min = 0x800;
        else if ((c & 0xF8) == 0xF0)
            extra = 3, min = 0x10000;
        else
            return false;
        // The last continuation byte sits at i + extra, so a sequence cut off by the end of the
        // bytes fails.
        if (i + extra >= s.size()) return false;
        char32_t cp = c & (0x3F >> extra);
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto t = static_cast<unsigned char>(s[i + k]);
            if ((t & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (t & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

} // namespace

std::string FileNameText(std::string_view bytes) {
    return IsValidUtf8(bytes) ? std::string(bytes) : Cp1251ToUtf8(bytes);
}

JsonWriter::~JsonWriter() {
    if (done_) out_ << '\n';
}

void JsonWriter::NewLine() {
    out_ << '\n';
    for (std::size_t i = 0; i < filled_.size(); ++i)
        out_ << "  ";
}

void JsonWriter::BeforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!filled_.empty()) {
        if (filled_.back()) out_ << ',';
        filled_.back() = true;
        NewLine();
    }
}

void JsonWriter::Open(char bracket) {
    BeforeValue();
    out_ << bracket;
    filled_.push_back(false);
}

void JsonWriter::Close(char bracket) {
    // Each Close must pair with an earlier Open, since filled_.back() needs an open container.
    const bool filled = filled_.back();
    filled_.pop_back();
    if (filled) NewLine();
    out_ << bracket;
    if (filled_.empty()) done_ = true;
}

void JsonWriter::BeginObject() {
    Open('{');
}
void JsonWriter::EndObject() {
    Close('}');
}
void JsonWriter::BeginArray() {
    Open('[');
}
void JsonWriter::EndArray() {
    Close(']');
}

void JsonWriter::Key(std::string_view key) {
    BeforeValue();
    Quoted(key);
    out_ << ": ";
    afterKey_ = true;
}

void JsonWriter::String(std::string_view utf8) {
    BeforeValue();
    Quoted(utf8);
    if (filled_.empty()) done_ = true;
}

void JsonWriter::Quoted(std::string_view utf8) {
    out_ << '"';
    for (const char c : utf8) {
        switch (c) {
        case '"': out_ << "\\\""; break;
        case '\\': out_ << "\\\\"; break;
        case '\n': out_ << "\\n"; break;
        case '\r': out_ << "\\r"; break;
        case '\t': out_ << "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                char code[8];
                std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned char>(c));
                out_ << code;
            } else {
                out_ << c;
            }
        }
    }
    out_ << '"';
}

void JsonWriter::Number(long long n) {
    BeforeValue();
    out_ << n;
    if (filled_.empty()) done_ = true;
}

void JsonWriter::Bool(bool b) {
    BeforeValue();
    out_ << (b ? "true" : "false");
    if (filled_.empty()) done_ = true;
}

void JsonWriter::Null() {
    BeforeValue();
    out_ << "null";
    if (filled_.empty()) done_ = true;
}

} // namespace zavro::cli
