// A change carried as lines of the configuration text. The text is a list
// of independent commands read in order, a later command overwriting an
// earlier one of the same kind and index; so the lines in which one
// configuration's text differs from another's, read after the first
// configuration's text, give the second configuration. One such patch made
// from a configuration changed in the window can then be read over many
// panels' configurations.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "format/reader.h"
#include "model/device.h"

namespace zavro {

// The lines (as the writer writes them: padded, each followed by CR LF) of
// every command instance whose line differs between the two
// configurations, in the writer's order; empty when their texts are equal.
std::string MakePatch(const T_Command_DEVICE& from, const T_Command_DEVICE& to);

// A line of a patch that is no command the reader takes.
struct PatchLineProblem {
    std::size_t number = 0; // 1-based
    std::string text;       // the line without its line end (Windows-1251)
    // Set when the line is a command whose value lies outside its range.
    std::optional<ValueOutOfRange> outOfRange;
};

// Checks a patch as given (its bytes): every line must hold one command
// that the reader takes and nothing else (IsCommandLine). A line in which
// the reader finds nothing at all (blanks, a comment) carries nothing and
// passes. A line holding a NUL fails, since the text buffer would drop
// everything after it, and so does a command whose value is outside its
// range, which the reader would take as the command's default. Returns the
// first line that fails, if any.
std::optional<PatchLineProblem> FindBadPatchLine(std::string_view patchBytes);

// What a configuration becomes with a patch read over it: exactly what
// opening the configuration's text followed by the patch's lines gives.
// configurationText is the text as opened (a text buffer, or the text
// deciphered from a container), key the key it was deciphered with (empty
// for a text file); patchBytes is the patch file's bytes.
void OpenPatched(std::string_view configurationText, std::string_view patchBytes,
                 const std::string& key, T_Command_DEVICE& device);

} // namespace zavro
