#include "format/patch.h"

#include <vector>

#include "format/lexer.h"
#include "format/reader.h"
#include "format/text_buffer.h"
#include "format/writer.h"

namespace zavro {

std::string MakePatch(const T_Command_DEVICE& from, const T_Command_DEVICE& to) {
    std::vector<std::string> a;
    std::vector<std::string> b;
    WriteConfiguration(from, a);
    WriteConfiguration(to, b);
    // Every configuration is written as the same instances in the same
    // order, so line i of one text and line i of the other are one instance.
    std::string patch;
    for (std::size_t i = 0; i < b.size(); ++i) {
        if (i < a.size() && a[i] == b[i]) continue;
        patch += b[i];
        patch += "\r\n";
    }
    return patch;
}

namespace {

// Whether the reader finds nothing at all in a line: blanks, "$" and a
// comment only.
bool ReadsAsNothing(std::string_view line) {
    const std::string text = std::string(line) + "\r\n";
    TLexPipe pipe;
    pipe.SetText(text);
    TLexema lexeme;
    for (;;) {
        pipe.NextLexeme(kNormalMode, lexeme);
        if (lexeme.LexKind == LexEnd) return true;
        if (lexeme.LexKind != LexLineEnd) return false;
    }
}

} // namespace

std::optional<PatchLineProblem> FindBadPatchLine(std::string_view bytes) {
    T_Command_DEVICE scratch;
    std::size_t number = 0;
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    // Lines end at CR LF, CR or LF, as the text buffer splits them.
    while (i < n) {
        std::size_t end = i;
        while (end < n && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        const std::string_view line = bytes.substr(i, end - i);
        ++number;
        i = end;
        if (i < n && bytes[i] == '\r') ++i;
        if (i < n && bytes[i] == '\n') ++i;

        if (line.find('\0') != std::string_view::npos)
            return PatchLineProblem{number, std::string(line), std::nullopt};
        if (ReadsAsNothing(line)) continue;
        if (!IsCommandLine(line, scratch)) return PatchLineProblem{number, std::string(line), std::nullopt};
        if (auto range = FindValueOutOfRange(line))
            return PatchLineProblem{number, std::string(line), range};
    }
    return std::nullopt;
}

void OpenPatched(std::string_view configurationText, std::string_view patchBytes,
                 const std::string& key, T_Command_DEVICE& device) {
    std::string text(configurationText);
    // The configuration's text always ends in a line end when it comes from
    // the text buffer; one is supplied for any other text, so that the
    // patch's first line starts a line of its own.
    if (!text.empty() && text.back() != '\n' && text.back() != '\r') text += "\r\n";
    text += LoadTextBuffer(patchBytes);
    OpenConfiguration(text, key, device);
}

} // namespace zavro
