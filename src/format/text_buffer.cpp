#include "format/text_buffer.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace zavro {

std::string LoadTextBuffer(std::string_view bytes) {
    const auto nul = bytes.find('\0');
    if (nul != std::string_view::npos) bytes = bytes.substr(0, nul);
    std::string text;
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
    if (size > kMaxConfigurationFileSize) {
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
        if (bytes.size() > kMaxConfigurationFileSize) {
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
