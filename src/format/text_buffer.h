// The text buffer: what the program's text control holds after a file has
// been loaded into it. The reader is always given such a text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zavro {

// The file's bytes up to the first NUL, split into lines at CR LF, CR or LF,
// each line followed by CR LF.
std::string LoadTextBuffer(std::string_view fileBytes);

// The most bytes a configuration file may have. A written configuration is
// about 31 KB and a container at most 64,001 bytes; anything larger is not a
// configuration, and reading it whole would only stall the program.
inline constexpr std::uintmax_t kMaxConfigurationFileSize = 1024 * 1024;

// Reads a whole regular file (a link to one is followed) of at most
// kMaxConfigurationFileSize bytes. Anything else (a folder, a pipe, a
// device, a larger file) is refused without being read, so that reading
// never blocks or runs without end. On failure returns false and puts the
// reason into error.
bool ReadFileBytes(const std::string& path, std::string& bytes, std::string& error);
// The same with a limit of its own (files kept byte for byte, whatever they
// hold).
bool ReadFileBytes(const std::string& path, std::string& bytes, std::string& error,
                   std::uintmax_t limit);

// Whether a path names a regular file (a link to one is followed).
bool IsRegularFile(const std::string& path);

// ReadFileBytes followed by LoadTextBuffer.
bool LoadTextFile(const std::string& path, std::string& text, std::string& error);

} // namespace zavro
