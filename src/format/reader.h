// The configuration text reader: merges the commands found in a text into
// a configuration. It is tolerant and reports nothing: what it does not
// understand is skipped, values out of range fall back to the defaults.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "format/lexer.h"
#include "model/device.h"

namespace zavro {

// Reads text (as held by the text buffer) into device, which is changed in
// place; commands missing from the text keep the values device had. Returns
// the number of commands taken from the text (0: it holds no command).
int ReadConfiguration(std::string_view text, T_Command_DEVICE& device);

// Keyword test: the command kind whose keyword begins the lexeme's text, or
// 0 for no command. The text is turned to lower case (ASCII letters only).
int KeywordKind(std::string& text);

// Index test: the index that follows the keyword, or -1.
long long IndexOf(std::string_view lowerText, int kind);

// Whether a line (without its line end) holds exactly one command that the
// reader takes: a keyword with a valid index whose values follow the
// grammar, followed by nothing but blanks or a comment. The command is
// merged into scratch, which serves only as the reader's target.
bool IsCommandLine(std::string_view line, T_Command_DEVICE& scratch);

// An integer value of a command line outside its range in the command
// table; the reader takes the command's default in its place.
struct ValueOutOfRange {
    long long value;
    int min;
    int max;
};
// The value out of range in a line that IsCommandLine takes, if any.
std::optional<ValueOutOfRange> FindValueOutOfRange(std::string_view line);

// Opens a configuration text as the program opens a file: defaults, the
// reading, the file-key rule with the key the file was deciphered with
// (empty for a text file). Returns the number of commands read from the
// text (0: it holds no command of the table).
int OpenConfiguration(std::string_view text, const std::string& key, T_Command_DEVICE& device);

// The file-key rule applied after a file has been read with key (Windows-1251).
void ApplyFileKeyRule(T_Command_DEVICE& device, const std::string& key);

} // namespace zavro
