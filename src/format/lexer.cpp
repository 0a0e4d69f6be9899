#include "format/lexer.h"

namespace zavro {

namespace {

constexpr unsigned char kCR = 13;
constexpr unsigned char kLF = 10;

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// The characters that end a word: NUL, CR, LF, "$", "." and ";" in both
// modes, and in the normal mode also the blank, "," and "-".
struct WordStops {
    bool normal[256] = {};
    bool text[256] = {};
    WordStops() {
        for (unsigned char c : {'\0', '\r', '\n', '$', '.', ';'}) normal[c] = text[c] = true;
        for (unsigned char c : {' ', ',', '-'}) normal[c] = true;
    }
};
const WordStops kWordStops;

// Everything but the characters skipped between lexemes in the normal mode
// (blank and "$"), and the characters that end a comment.
struct SkipStops {
    bool blanks[256] = {};
    bool comment[256] = {};
    SkipStops() {
        for (int c = 0; c < 256; ++c) blanks[c] = c != ' ' && c != '$';
        for (unsigned char c : {'\0', '\r', '\n', '$'}) comment[c] = true;
    }
};
const SkipStops kSkipStops;

} // namespace

void TLexPipe::NextLexeme(std::uint8_t mode, TLexema& out) {
    // The marks and the end keep the text of the lexeme before them.
    out = NextLexeme(mode);
}

void TLexPipe::ReadLexeme() {
    const bool text = mode_ == kTextMode;
    for (;;) {
        if (!text) lit_.TakeUntil(kSkipStops.blanks);
        const unsigned char c = lit_.NextChar();
        switch (c) {
        case 0: current_.LexKind = LexEnd; return;
        case kCR:
        case kLF:
            current_.LexKind = LexLineEnd;
            current_.LexText = "#10";
            return;
        case '$': continue;
        case ';':
            // A comment runs up to and including the next CR, LF or "$".
            lit_.TakeUntil(kSkipStops.comment);
            lit_.NextChar();
            continue;
        case '.': current_.LexKind = LexDot; return;
        case ' ':
            if (!text) continue;
            ReadWord(lit_.Offset() - 1);
            return;
        case ',':
            if (!text) {
                current_.LexKind = LexComma;
                return;
            }
            ReadWord(lit_.Offset() - 1);
            return;
        case '-':
            if (!text) {
                current_.LexKind = LexMinus;
                return;
            }
            ReadWord(lit_.Offset() - 1);
            return;
        default:
            if (IsDigit(c) && !text) ReadNumber(c);
            else ReadWord(lit_.Offset() - 1);
            return;
        }
    }
}

// Takes characters up to a stop; a word's characters always lie together
// in the text, so the word is the stretch from start to the stop.
void TLexPipe::ReadWord(std::size_t start) {
    const bool text = mode_ == kTextMode;
    lit_.TakeUntil(text ? kWordStops.text : kWordStops.normal);
    const std::size_t end = lit_.Offset();
    // Every stop ends the word: NUL, CR, LF, "$" and (in the normal mode)
    // the blank are consumed, the others are left for the next lexeme.
    const unsigned char c = lit_.NextChar();
    if (!(c == 0 || c == kCR || c == kLF || c == '$' || (c == ' ' && !text))) lit_.BackChar();
    current_.LexKind = LexWord;
    current_.LexText = lit_.Slice(start, end);
}

// Up to 5 digits make a number; a sixth digit turns it into a word.
void TLexPipe::ReadNumber(unsigned char first) {
    const std::size_t start = lit_.Offset() - 1;
    std::int32_t value = first - '0';
    std::size_t digits = 1;
    for (;;) {
        const unsigned char c = lit_.NextChar();
        if (IsDigit(c)) {
            value = value * 10 + (c - '0');
            if (++digits == 6) {
                ReadWord(start);
                return;
            }
            continue;
        }
        if (!(c == 0 || c == kCR || c == kLF || c == ' ' || c == '$')) lit_.BackChar();
        break;
    }
    current_.LexKind = LexNumber;
    current_.LexText = lit_.Slice(start, start + digits);
    current_.LexValue = value;
}

} // namespace zavro
