#include "format/reader.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace zavro {

namespace {

// Removes blanks (the space character alone) at both ends.
std::string_view TrimBlanks(std::string_view s) {
    std::size_t first = 0, end = s.size();
    while (first < end && s[first] == ' ')
        ++first;
    // Texts are mostly followed by the blanks that pad their line.
    static constexpr char kBlanks[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    while (end >= first + 8 && std::memcmp(s.data() + end - 8, kBlanks, 8) == 0)
        end -= 8;
    while (end > first && s[end - 1] == ' ')
        --end;
    return s.substr(first, end - first);
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

void LowerAscii(std::string& s) {
    for (char& c : s)
        c = LowerAscii(c);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The keywords of the command table in lower case, grouped by their first
// two characters (keywords of one character apart); each group keeps the
// table order, so the first match of a group is the first match of the
// group's part of the table. Characters that begin no keyword share code 0.
struct KeywordIndex {
    std::array<std::string, kKindCount> lower;
    std::array<std::uint8_t, 256> code{};
    int codes = 1;
    std::vector<std::vector<int>> byPair; // [code of first * codes + code of second]
    std::vector<int> onlyOfPair; // the same: the group's one kind, 0 for none, -1 for several
    std::vector<int> single;     // keywords of one character
    std::array<bool, kKindCount> hasIndex{};
    KeywordIndex() {
        for (int k = 0; k < kKindCount; ++k) {
            hasIndex[k] = HasIndex(k);
            lower[k] = ParamImages[k].keyword;
            LowerAscii(lower[k]);
            for (std::size_t i = 0; i < lower[k].size() && i < 2; ++i) {
                auto& c = code[static_cast<unsigned char>(lower[k][i])];
                if (c == 0) c = static_cast<std::uint8_t>(codes++);
            }
        }
        byPair.resize(static_cast<std::size_t>(codes * codes));
        for (int k = 0; k < kKindCount; ++k) {
            if (lower[k].size() == 1) single.push_back(k);
            if (lower[k].size() >= 2) byPair[Pair(lower[k][0], lower[k][1])].push_back(k);
        }
        for (const auto& group : byPair)
            onlyOfPair.push_back(group.empty() ? 0 : group.size() == 1 ? group[0] : -1);
    }
    std::size_t Pair(char first, char second) const {
        const std::size_t row = code[static_cast<unsigned char>(first)];
        return row * static_cast<std::size_t>(codes) + code[static_cast<unsigned char>(second)];
    }
};
const KeywordIndex kKeywords;

// Whether text begins with the keyword of kind k (lower case) followed by
// a digit or nothing; the first `known` characters are known to match.
bool KeywordMatches(std::string_view text, int k, std::size_t known = 0) {
    const std::string& kw = kKeywords.lower[k];
    if (text.size() < kw.size()) return false;
    for (std::size_t i = known; i < kw.size(); ++i)
        if (LowerAscii(text[i]) != kw[i]) return false;
    return text.size() == kw.size() || IsDigit(text[kw.size()]);
}

// KeywordKind without changing the text: keywords are compared with the
// text's ASCII letters lowered.
int KindOf(std::string_view text) {
    if (text.empty()) return 0;
    int kind = 0;
    for (int k : kKeywords.single) {
        if (KeywordMatches(text, k)) {
            kind = k;
            break;
        }
    }
    if (text.size() >= 2) {
        const std::size_t pair = kKeywords.Pair(LowerAscii(text[0]), LowerAscii(text[1]));
        const int only = kKeywords.onlyOfPair[pair];
        if (only == 0) return kind;
        // The pair's characters have codes of their own: they match.
        if (only > 0)
            return (kind == 0 || only < kind) && KeywordMatches(text, only, 2) ? only : kind;
        for (int k : kKeywords.byPair[pair]) {
            if (kind != 0 && k > kind) break;
            if (KeywordMatches(text, k)) return k;
        }
    }
    return kind;
}

// One reading: the lexer, the lexeme and the command being assembled.
class Reader {
public:
    Reader(std::string_view text, T_Command_DEVICE& device) : device_(device) {
        pipe_.SetText(text);
    }
    // Returns the number of commands merged.
    int Run();
    // Reads one command from the start of the text and nothing after it
    // but line ends (blanks and a comment read as nothing): true when the
    // command was taken.
    bool TakeOnlyCommand(T_Command* raw = nullptr);

private:
    void Next(std::uint8_t mode) { pipe_.NextLexeme(mode); }
    bool ReadValue1();
    bool ReadValue2();
    bool ReadList();
    void Merge();

    T_Command_DEVICE& device_;
    TLexPipe pipe_;
    const TLexema& lex_ = pipe_.Current(); // the lexeme read last, as the lexer holds it
    T_Command cmd_;
    std::string rest_; // the text of a command whose value runs to the line end
};

int Reader::Run() {
    int merged = 0;
    device_.Set_Version("");
    std::string fallback;
    bool fallbackDone = false;
    std::uint8_t previous = LexEnd;

    for (;;) {
        Next(kNormalMode);
        int kind = -1; // keyword test not yet made
        if (!fallbackDone) {
            // The version fallback collects the file's first line when it
            // is not a command, up to the first command keyword.
            switch (lex_.LexKind) {
            case LexLineEnd:
                if (!fallback.empty()) fallbackDone = true;
                break;
            case LexDot: fallback += '.'; break;
            case LexComma: fallback += ','; break;
            case LexMinus: fallback += '-'; break;
            case LexEnd: fallbackDone = true; break;
            case LexWord:
            case LexNumber:
                if (previous == LexWord || previous == LexNumber) fallback += ' ';
                if (lex_.LexKind == LexWord) {
                    kind = KindOf(lex_.LexText);
                    if (kind != 0) {
                        fallbackDone = true;
                    } else {
                        // The word as the keyword test left it: lower case.
                        const std::size_t at = fallback.size();
                        fallback += lex_.LexText;
                        std::for_each(fallback.begin() + static_cast<std::ptrdiff_t>(at),
                                      fallback.end(), [](char& c) { c = LowerAscii(c); });
                    }
                } else {
                    fallback += std::to_string(lex_.LexValue);
                }
                break;
            default: break;
            }
            previous = lex_.LexKind;
        }

        if (lex_.LexKind == LexLineEnd) continue;
        if (lex_.LexKind == LexEnd) break;

        // Whatever the lexeme, its text decides (a mark carries the text of
        // the lexeme before it).
        if (kind < 0) kind = KindOf(lex_.LexText);
        if (kind == 0) continue;
        fallbackDone = true;

        const long long index = IndexOf(lex_.LexText, kind);
        if (index < 0) continue;

        // A clean command of this kind, nothing left of the one before.
        cmd_.Kind = static_cast<std::uint8_t>(kind);
        cmd_.Number = static_cast<std::int32_t>(index);
        cmd_.Flag = 0;
        cmd_.ResetToDefault();
        if (ReadValue1() && ReadValue2()) {
            Merge();
            ++merged;
        }
    }

    if (fallback.empty()) fallback = "??????";
    if (device_.Get_Version().empty()) device_.Set_Version(fallback);
    return merged;
}

bool Reader::TakeOnlyCommand(T_Command* raw) {
    Next(kNormalMode);
    if (lex_.LexKind != LexWord) return false;
    const int kind = KindOf(lex_.LexText);
    if (kind == 0) return false;
    const long long index = IndexOf(lex_.LexText, kind);
    if (index < 0) return false;
    cmd_.Kind = static_cast<std::uint8_t>(kind);
    cmd_.Number = static_cast<std::int32_t>(index);
    cmd_.Flag = 0;
    cmd_.ResetToDefault();
    if (!ReadValue1() || !ReadValue2()) return false;
    if (raw != nullptr) raw->CopyFrom(cmd_);
    Merge();
    for (;;) {
        Next(kNormalMode);
        if (lex_.LexKind == LexEnd) return true;
        if (lex_.LexKind != LexLineEnd) return false;
    }
}

bool Reader::ReadValue1() {
    const TParamImage& row = ParamImages[cmd_.Kind];
    switch (row.kind1) {
    case V1None:
    case V1Text:
        Next(kNormalMode);
        if (lex_.LexKind != LexMinus) {
            pipe_.Unget();
            return false;
        }
        Next(kTextMode);
        switch (lex_.LexKind) {
        case LexLineEnd: cmd_.Text1.clear(); return true;
        case LexWord: cmd_.Text1.assign(TrimBlanks(lex_.LexText)); return true;
        case LexDot:
            cmd_.Text1.clear();
            pipe_.Unget();
            return true;
        default: pipe_.Unget(); return false;
        }

    case V1Integer:
        Next(kNormalMode);
        if (lex_.LexKind != LexMinus) {
            pipe_.Unget();
            return false;
        }
        Next(kNormalMode);
        switch (lex_.LexKind) {
        case LexNumber: cmd_.Value1 = lex_.LexValue; return true;
        case LexLineEnd: cmd_.Value1 = 0; return true;
        case LexDot:
        case LexComma:
            cmd_.Value1 = 0;
            pipe_.Unget();
            return true;
        default: pipe_.Unget(); return false;
        }

    case V1TextRest: {
        Next(kNormalMode);
        std::string& value = rest_;
        value.clear();
        if (lex_.LexKind != LexMinus) value = lex_.LexText;
        for (;;) {
            Next(kTextMode);
            switch (lex_.LexKind) {
            case LexWord:
                // A word that keeps a leading blank of its own gets no
                // second one, so the text does not grow at every save.
                if (lex_.LexText.empty() || lex_.LexText[0] != ' ') value += ' ';
                value += lex_.LexText;
                break;
            case LexDot: value += '.'; break;
            case LexLineEnd: cmd_.Text1.assign(TrimBlanks(value)); return true;
            case LexEnd: pipe_.Unget(); return true;
            default: value += lex_.LexText; break;
            }
        }
    }

    case V1List: return ReadList();
    default: return false;
    }
}

bool Reader::ReadList() {
    cmd_.Flag = 0;
    Next(kNormalMode);
    if (lex_.LexKind != LexMinus) {
        pipe_.Unget();
        return false;
    }
    const bool hasValue2 = ParamImages[cmd_.Kind].kind2 != V2None;
    for (int p = 1; p <= 16; ++p) {
        Next(kNormalMode);
        switch (lex_.LexKind) {
        case LexNumber:
            cmd_.Aux[p] = lex_.LexValue;
            cmd_.Flag = static_cast<std::uint8_t>(p);
            Next(kNormalMode);
            if (lex_.LexKind == LexComma) break;
            pipe_.Unget();
            if (lex_.LexKind == LexDot) return true;
            if (lex_.LexKind == LexLineEnd) return !hasValue2;
            return false;
        case LexComma: cmd_.Flag = static_cast<std::uint8_t>(p); break;
        case LexDot:
            pipe_.Unget();
            cmd_.Flag = static_cast<std::uint8_t>(p);
            return true;
        case LexLineEnd: cmd_.Flag = static_cast<std::uint8_t>(p); return true;
        default: pipe_.Unget(); return false;
        }
    }
    return true; // the 16th position was followed by ","
}

bool Reader::ReadValue2() {
    switch (ParamImages[cmd_.Kind].kind2) {
    case V2Integer:
        Next(kNormalMode);
        if (lex_.LexKind == LexLineEnd) {
            cmd_.Value2 = 0;
            return true;
        }
        if (lex_.LexKind != LexDot) {
            pipe_.Unget();
            return false;
        }
        Next(kNormalMode);
        if (lex_.LexKind == LexLineEnd) {
            cmd_.Value2 = 0;
            return true;
        }
        if (lex_.LexKind == LexNumber) {
            cmd_.Value2 = lex_.LexValue;
            return true;
        }
        pipe_.Unget();
        return false;

    case V2Text:
        Next(kNormalMode);
        if (lex_.LexKind == LexLineEnd) {
            cmd_.Text2.clear();
            return true;
        }
        if (lex_.LexKind != LexDot) {
            pipe_.Unget();
            return false;
        }
        Next(kTextMode);
        if (lex_.LexKind == LexLineEnd) {
            cmd_.Text2.clear();
            return true;
        }
        if (lex_.LexKind == LexWord) {
            cmd_.Text2.assign(TrimBlanks(lex_.LexText));
            return true;
        }
        pipe_.Unget();
        return false;

    default: return true;
    }
}

void Reader::Merge() {
    const TParamImage& row = ParamImages[cmd_.Kind];
    if (row.kind1 == V1Integer && row.min1 >= 0 && (cmd_.Value1 < row.min1 || cmd_.Value1 > row.max1))
        cmd_.Value1 = row.def1;
    if (row.kind2 == V2Integer && row.min2 >= 0 && (cmd_.Value2 < row.min2 || cmd_.Value2 > row.max2))
        cmd_.Value2 = row.def2;
    if (cmd_.Kind == K_GsmPhone && cmd_.Value1 == 0) cmd_.Text2.clear();
    if (cmd_.Kind == K_Key && !cmd_.Text2.empty()) {
        // The file holds the key code reversed: bring it to its normal order
        // with the missing leading zeros supplied.
        std::string& code = cmd_.Text2;
        if (code.find('*') != std::string::npos) {
            code.assign(12, '*');
        } else {
            if (code.size() < 12) code.append(12 - code.size(), '0');
            for (char& c : code)
                if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            std::reverse(code.begin(), code.end());
        }
    }
    device_.Commands(cmd_.Kind)[cmd_.Number - row.low].CopyFrom(cmd_);
}

} // namespace

int KeywordKind(std::string& text) {
    LowerAscii(text);
    return KindOf(text);
}

long long IndexOf(std::string_view lowerText, int kind) {
    const TParamImage& row = ParamImages[kind];
    if (!kKeywords.hasIndex[kind]) return row.low;
    const std::size_t start = kKeywords.lower[kind].size();
    if (lowerText.size() <= start) return -1;
    const long long high = std::abs(static_cast<int>(row.high));
    long long value = 0;
    for (std::size_t i = start; i < lowerText.size(); ++i) {
        if (!IsDigit(lowerText[i])) return -1;
        // Digits beyond the range of the index can only give an index out of
        // range; stop counting before the number overflows.
        if (value <= high) value = value * 10 + (lowerText[i] - '0');
    }
    if (value < row.low || value > high) return -1;
    return value;
}

int ReadConfiguration(std::string_view text, T_Command_DEVICE& device) {
    Reader reader(text, device);
    return reader.Run();
}

bool IsCommandLine(std::string_view line, T_Command_DEVICE& scratch) {
    std::string text(line);
    text += "\r\n";
    Reader reader(text, scratch);
    return reader.TakeOnlyCommand();
}

std::optional<ValueOutOfRange> FindValueOutOfRange(std::string_view line) {
    std::string text(line);
    text += "\r\n";
    T_Command_DEVICE scratch;
    Reader reader(text, scratch);
    T_Command raw;
    if (!reader.TakeOnlyCommand(&raw)) return std::nullopt;
    // The ranges the reader enforces (Merge): a value outside them is read
    // as the command's default.
    const TParamImage& row = ParamImages[raw.Kind];
    if (row.kind1 == V1Integer && row.min1 >= 0 && (raw.Value1 < row.min1 || raw.Value1 > row.max1))
        return ValueOutOfRange{raw.Value1, row.min1, row.max1};
    if (row.kind2 == V2Integer && row.min2 >= 0 && (raw.Value2 < row.min2 || raw.Value2 > row.max2))
        return ValueOutOfRange{raw.Value2, row.min2, row.max2};
    return std::nullopt;
}

int OpenConfiguration(std::string_view text, const std::string& key, T_Command_DEVICE& device) {
    device.SetDefaults();
    const int commands = ReadConfiguration(text, device);
    ApplyFileKeyRule(device, key);
    return commands;
}

void ApplyFileKeyRule(T_Command_DEVICE& device, const std::string& key) {
    if (device.Get_FileKey().empty()) {
        const std::string old = device.Get_FileKeyOld();
        device.Set_FileKey(!old.empty() ? old : key);
    }
    if (device.Get_FileKeyOld().empty() && !key.empty()) device.Set_FileKeyOld(key);
}

} // namespace zavro
