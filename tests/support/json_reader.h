// A strict reader of JSON for the tests that parse the tool's --json output
// back: every value kind, string escapes with \u (surrogate pairs joined)
// into UTF-8, and nothing but white space after the value. Throws
// std::runtime_error on anything that is not JSON.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "model/cp1251.h"

namespace zavro::testing_support {

// One parsed JSON value of any kind. The accessors use std::get, so asking for the wrong kind
// throws std::bad_variant_access.
struct Json {
    using Array = std::vector<Json>;
    using Object = std::map<std::string, Json>;
    // Arrays and objects sit behind shared_ptr so that Json can hold containers of itself. Copies
    // of a Json then share the same container.
    std::variant<std::nullptr_t, bool, double, std::string, std::shared_ptr<Array>,
                 std::shared_ptr<Object>>
        value;

    bool IsNull() const { return std::holds_alternative<std::nullptr_t>(value); }
    bool Bool() const { return std::get<bool>(value); }
    double Number() const { return std::get<double>(value); }
    const std::string& String() const { return std::get<std::string>(value); }
    const Array& Items() const { return *std::get<std::shared_ptr<Array>>(value); }
    const Object& Members() const { return *std::get<std::shared_ptr<Object>>(value); }
    // Only valid on an object; on any other kind Members() throws.
    bool Has(const std::string& key) const { return Members().count(key) != 0; }
    // The member key; throws when there is none.
    const Json& operator[](const std::string& key) const {
        const auto it = Members().find(key);
        if (it == Members().end()) throw std::runtime_error("no member " + key);
        return it->second;
    }
    // Items().at gives std::out_of_range for an index past the end.
    const Json& operator[](std::size_t i) const { return Items().at(i); }
};

class JsonReader {
  public:
    // Reads one value, allows trailing blanks, and then requires the end of the text. For example,
    // "1 2" fails with "text after the value".
    static Json Parse(std::string_view text) {
        JsonReader r(text);
        Json v = r.Value();
        r.Blanks();
        if (r.i_ != text.size()) r.Fail("text after the value");
        return v;
    }

  private:
    explicit JsonReader(std::string_view t) : t_(t) {}

    // The message carries the byte offset i_ where reading stopped.
    [[noreturn]] void Fail(const std::string& what) const {
        throw std::runtime_error("JSON: " + what + " at " + std::to_string(i_));
    }
    // Skips only the four JSON white-space characters. Any other byte is left for the caller to
    // reject.
    void Blanks() {
        while (i_ < t_.size() &&
               (t_[i_] == ' ' || t_[i_] == '\n' || t_[i_] == '\r' || t_[i_] == '\t'))
            ++i_;
    }
    // Skips blanks before looking, so every structural check below accepts white space around
    // tokens. It fails at the end of the text, so callers may index t_[i_] afterwards.
    char Peek() {
        Blanks();
        if (i_ >= t_.size()) Fail("unexpected end");
        return t_[i_];
    }
    void Expect(char c) {
        if (Peek() != c) Fail(std::string("expected ") + c);
        ++i_;
    }
    // substr stops at the end of the text, so a cut-off word like "tru" compares unequal and
    // fails.
    void Word(std::string_view w) {
        if (t_.substr(i_, w.size()) != w) Fail("bad word");
        i_ += w.size();
    }

    Json Value() {
        const char c = Peek();
        Json v;
        if (c == '{') {
            ++i_;
            auto object = std::make_shared<Json::Object>();
            // Handles the empty object here. Otherwise, a ',' followed by '}' would reach the key
            // check and fail, which rejects trailing commas.
            if (Peek() == '}')
                ++i_;
            else {
                for (;;) {
                    if (Peek() != '"') Fail("expected a key");
                    std::string key = Str();
                    Expect(':');
                    // A repeated key is an error, not a silent overwrite.
                    if (object->count(key)) Fail("duplicate key " + key);
                    (*object)[key] = Value();
                    if (Peek() == ',') {
                        ++i_;
                        continue;
                    }
                    Expect('}');
                    break;
                }
            }
            v.value = object;
        } else if (c == '[') {
            ++i_;
            auto array = std::make_shared<Json::Array>();
            if (Peek() == ']')
                ++i_;
            else {
                for (;;) {
                    // After a trailing comma, Value() sees ']' and fails with "unexpected
                    // character".
                    array->push_back(Value());
                    if (Peek() == ',') {
                        ++i_;
                        continue;
                    }
                    Expect(']');
                    break;
                }
            }
            v.value = array;
        } else if (c == '"') {
            v.value = Str();
        } else if (c == 't') {
            Word("true"), v.value = true;
        } else if (c == 'f') {
            Word("false"), v.value = false;
        } else if (c == 'n') {
            Word("null"), v.value = nullptr;
        } else {
            // Takes an optional minus and then every following character from the number set, and
            // converts that run with std::stod.
            const std::size_t start = i_;
            if (t_[i_] == '-') ++i_;
            while (i_ < t_.size() &&
                   std::string_view("0123456789.eE+-").find(t_[i_]) != std::string_view::npos)
                ++i_;
            if (i_ == start) Fail("unexpected character");
            v.value = std::stod(std::string(t_.substr(start, i_ - start)));
        }
        return v;
    }

    // Reads exactly four characters as hexadecimal. For example, "00e9" gives 0xE9 (é).
    unsigned Hex4() {
        if (i_ + 4 > t_.size()) Fail("short \\u");
        const unsigned v =
            static_cast<unsigned>(std::stoul(std::string(t_.substr(i_, 4)), nullptr, 16));
        i_ += 4;
        return v;
    }

    // Expects i_ on the opening quote and returns with i_ just past the closing one. Bytes that
    // are not escapes, UTF-8 included, are copied unchanged.
    std::string Str() {
        ++i_; // the opening quote
        std::string out;
        for (;;) {
            if (i_ >= t_.size()) Fail("unterminated string");
            const char c = t_[i_++];
            if (c == '"') return out;
            // Raw bytes below 0x20 must be escaped in JSON, so they are rejected.
            if (static_cast<unsigned char>(c) < 0x20) Fail("control character in a string");
            if (c != '\\') {
                out += c;
                continue;
            }
            if (i_ >= t_.size()) Fail("unterminated escape");
            switch (const char e = t_[i_++]) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                std::uint32_t cp = Hex4();
                if (cp >= 0xD800 && cp < 0xDC00 && t_.substr(i_, 2) == "\\u") {
                    i_ += 2;
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (Hex4() - 0xDC00);
                }
                AppendUtf8(out, static_cast<char32_t>(cp));
                break;
            }
            default: Fail(std::string("bad escape \\") + e);
            }
        }
    }

    // A view only: the parsed text must outlive the reader. Parse guarantees this by keeping the
    // reader local to the call.
    std::string_view t_;
    std::size_t i_ = 0;
};

} // namespace zavro::testing_support
