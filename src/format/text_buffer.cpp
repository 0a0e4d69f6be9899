#include "format/text_buffer.h"

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace zavro {

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101u;
constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Fu;

// The bytes of w equal to c, marked by their top bit (and nothing else set).
std::uint64_t ByteMarks(std::uint64_t w, unsigned char c) {
    const std::uint64_t x = w ^ (kOnes * c);
    return ~(((x & kLow7) + kLow7) | x | kLow7);
}

// Whether every CR of bytes is followed by an LF and every LF follows a CR:
// then the text buffer holds the bytes as they are. Eight bytes at a time.
bool OnlyCrLfPairs(std::string_view bytes) {
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    bool previousCr = false;
    if constexpr (std::endian::native == std::endian::little) {
        std::uint64_t carry = 0; // 0x80 when the byte before the word is a CR
        for (; i + 8 <= n; i += 8) {
            std::uint64_t w;
            std::memcpy(&w, bytes.data() + i, 8);
            const std::uint64_t cr = ByteMarks(w, '\r');
            const std::uint64_t lf = ByteMarks(w, '\n');
            if (((cr << 8) | carry) != lf) return false;
            carry = cr >> 56;
        }
        previousCr = carry != 0;
    }
    for (; i < n; ++i) {
        if ((bytes[i] == '\n') != previousCr) return false;
        previousCr = bytes[i] == '\r';
    }
    return !previousCr;
}

} // namespace

std::string LoadTextBuffer(std::string_view bytes) {
    const auto nul = bytes.find('\0');
    if (nul != std::string_view::npos) bytes = bytes.substr(0, nul);
    std::string text;
    // The usual case: lines already end in CR LF, and only a last line
    // without its line end needs one.
    if (OnlyCrLfPairs(bytes)) {
        text.reserve(bytes.size() + 2);
        text.assign(bytes);
        if (!text.empty() && text.back() != '\n') text += "\r\n";
        return text;
    }
    text.reserve(bytes.size() + bytes.size() / 16 + 2);
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    while (i < n) {
        std::size_t end = i;
        while (end < n && bytes[end] != '\r' && bytes[end] != '\n') ++end;
        text.append(bytes.data() + i, end - i);
        text += "\r\n";
        i = end;
        if (i < n && bytes[i] == '\r') ++i;
        if (i < n && bytes[i] == '\n') ++i;
    }
    return text;
}

bool IsRegularFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

bool ReadFileBytes(const std::string& path, std::string& bytes, std::string& error) {
    return ReadFileBytes(path, bytes, error, kMaxConfigurationFileSize);
}

bool ReadFileBytes(const std::string& path, std::string& bytes, std::string& error,
                   std::uintmax_t limit) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    if (std::filesystem::is_directory(status)) {
        error = std::make_error_code(std::errc::is_a_directory).message();
        return false;
    }
    // Opening a pipe waits for a writer, and a device may never end.
    if (!std::filesystem::is_regular_file(status)) {
        error = "not a regular file";
        return false;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    if (size > limit) {
        error = std::make_error_code(std::errc::file_too_large).message();
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = std::strerror(errno ? errno : EACCES);
        return false;
    }
    bytes.resize(static_cast<std::size_t>(size));
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    // A file that has grown since its size was taken: the rest, up to the bound.
    char more[4096];
    while (in.read(more, sizeof more) || in.gcount() > 0) {
        bytes.append(more, static_cast<std::size_t>(in.gcount()));
        if (bytes.size() > limit) {
            bytes.clear();
            error = std::make_error_code(std::errc::file_too_large).message();
            return false;
        }
    }
    if (in.bad()) {
        bytes.clear();
        error = std::strerror(errno ? errno : EIO);
        return false;
    }
    return true;
}

bool LoadTextFile(const std::string& path, std::string& text, std::string& error) {
    std::string bytes;
    if (!ReadFileBytes(path, bytes, error)) return false;
    text = LoadTextBuffer(bytes);
    return true;
}

} // namespace zavro
