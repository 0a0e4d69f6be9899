// What the plain-text output of the commands puts on a terminal. Values
// come from configuration files and names from the file system; a tab, an
// ESC or another control byte among them would add a column, move the
// cursor or recolour the terminal. So control bytes are shown escaped
// ("\t", "\n", "\r", "\x1b"), and a file name's bytes that are not valid
// UTF-8 as "\xNN". --json output does not go through here: JSON escapes by
// its own rules.
#pragma once

#include <string>
#include <string_view>

namespace zavro::cli {

// A UTF-8 text with its control bytes (0x00-0x1f, 0x7f) escaped.
std::string PlainText(std::string_view utf8);

// A file name (bytes as the file system holds them): its valid UTF-8 as it
// is, every other byte as "\xNN", control bytes escaped.
std::string PlainFileName(std::string_view bytes);

} // namespace zavro::cli
