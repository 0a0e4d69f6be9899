// Windows-1251 conversion and the text buffer's loading step.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string_view>
#include <fstream>

#include "format/text_buffer.h"
#include "model/cp1251.h"

using namespace zavro;

// All 256 bytes pass through UTF-8 and back. exact staying true means no byte was replaced by '?'.
// The per-byte loop checks the same thing at the code-point level.
TEST(Cp1251, EveryByteSurvivesARoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    bool exact = false;
    EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(all), &exact), all);
    EXPECT_TRUE(exact);
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(UnicodeToCp1251(Cp1251ToUnicode(static_cast<std::uint8_t>(b))), b) << b;
}

TEST(Cp1251, KnownCharacters) {
    EXPECT_EQ(Cp1251ToUnicode(0xB9), U'№');
    EXPECT_EQ(Cp1251ToUnicode(0xA8), U'Ё');
    EXPECT_EQ(Cp1251ToUnicode(0xB8), U'ё');
    EXPECT_EQ(Cp1251ToUnicode(0x88), U'€');
    EXPECT_EQ(Cp1251ToUnicode(0xC0), U'А');
    EXPECT_EQ(Cp1251ToUnicode(0xFF), U'я');
    // This byte maps to the control code point of the same number, which lets it come back
    // unchanged in the round trip above.
    EXPECT_EQ(Cp1251ToUnicode(0x98), U'\u0098');
    EXPECT_EQ(Cp1251ToUtf8("\xCA\xEB\xFE\xF7 \xB9"), "Ключ №");
}

TEST(Cp1251, CharactersWithoutACodeBecomeQuestionMarks) {
    bool exact = true;
    // "€" has a byte (0x88) and survives, but "中" has none and becomes one '?'. Either way exact
    // is set to false.
    EXPECT_EQ(Utf8ToCp1251("a\xE2\x82\xAC\xE4\xB8\xAD" "b", &exact), "a\x88?b"); // € then 中
    EXPECT_FALSE(exact);
    // A lone 0xFF and a lead byte cut off at the end each yield a single '?' instead of being
    // skipped.
    EXPECT_EQ(Utf8ToCp1251("\xFF" "x\xD0", &exact), "?x?"); // malformed and cut short
    EXPECT_FALSE(exact);
    // -1 is the no-code result that the '?' replacement stands on.
    EXPECT_EQ(UnicodeToCp1251(U'中'), -1);
}

TEST(Cp1251, LetterCase) {
    // Upper-casing covers the Cyrillic letters with ё and the letters ї, є, і, ў and ґ, while
    // digits, spaces and "/" pass through unchanged.
    EXPECT_EQ(Cp1251Upper(Utf8ToCp1251("завро корвал ip/gprs 8 ёїєіўґ")),
              Utf8ToCp1251("ЗАВРО КОРВАЛ IP/GPRS 8 ЁЇЄІЎҐ"));
    EXPECT_EQ(Cp1251Lower(Utf8ToCp1251("Я")[0]), Utf8ToCp1251("я")[0]);
    EXPECT_EQ(Cp1251Upper('\x98'), '\x98');
    EXPECT_EQ(Cp1251Upper("1-,.;"), "1-,.;");
}

struct BufferCase {
    const char* name;
    std::string bytes;
    std::string text;
};

void PrintTo(const BufferCase& c, std::ostream* os) { *os << c.name; }

class TextBuffer : public testing::TestWithParam<BufferCase> {};

// Every line end becomes CR LF, and a last line without an end gets one.
TEST_P(TextBuffer, LinesEndInCrLf) { EXPECT_EQ(LoadTextBuffer(GetParam().bytes), GetParam().text); }

INSTANTIATE_TEST_SUITE_P(
    LineEnds, TextBuffer,
    testing::Values(BufferCase{"empty", "", ""}, BufferCase{"crlf", "a\r\nb\r\n", "a\r\nb\r\n"},
                    BufferCase{"lf", "a\nb\n", "a\r\nb\r\n"},
                    BufferCase{"cr", "a\rb", "a\r\nb\r\n"},
                    BufferCase{"lfcr_is_two_breaks", "a\n\rb", "a\r\n\r\nb\r\n"},
                    BufferCase{"blank_lines", "\r\n\n\r", "\r\n\r\n\r\n"},
                    BufferCase{"last_line_without_end", "oa-X", "oa-X\r\n"},
                    BufferCase{"cut_at_nul", std::string("oa-X\r\nst-5\0ca-4\r\n", 16), "oa-X\r\nst-5\r\n"},
                    BufferCase{"nul_first", std::string("\0oa-X", 5), ""},
                    BufferCase{"high_bytes", "\xC0\xFF\x98\r\n", "\xC0\xFF\x98\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Texts of letters, CR, LF and NUL against the rule taken line by line:
// lines ending anywhere within or across eight-byte words, a CR or LF at
// either end, mixed line ends.
TEST(TextBuffer, AnyMixOfLineEndsFollowsTheLineRule) {
    // This is the reference rule. Cut at the first NUL, end each line at the next CR or LF, and
    // let a CR directly followed by LF count as one break. For example, "a\rb" gives "a\r\nb\r\n".
    const auto byLines = [](std::string_view bytes) {
        bytes = bytes.substr(0, bytes.find('\0'));
        std::string text;
        std::size_t i = 0;
        while (i < bytes.size()) {
            const std::size_t end = std::min(bytes.find_first_of("\r\n", i), bytes.size());
            text.append(bytes.substr(i, end - i));
            text += "\r\n";
            i = end;
            // CR is checked before LF, so CR LF is consumed as one break while LF CR stops after
            // the LF and leaves the CR to end an empty line.
            if (i < bytes.size() && bytes[i] == '\r') ++i;
            if (i < bytes.size() && bytes[i] == '\n') ++i;
        }
        return text;
    };
    std::mt19937 random(1251);
    // Lengths run from 0 to 39. r below 4 gives CR and r below 8 gives LF, so about half the bytes
    // are line ends. NUL can appear only in every fourth round, so most rounds compare the whole
    // text.
    for (int round = 0; round < 4000; ++round) {
        std::string bytes(random() % 40, 'a');
        for (char& c : bytes) {
            const unsigned r = random() % 16;
            c = r < 4 ? '\r' : r < 8 ? '\n' : r == 8 && round % 4 == 0 ? '\0' : 'a';
        }
        // Half of the texts with CR LF endings only, the usual case.
        if (round % 2 == 0) {
            std::string crlf;
            for (char c : bytes)
                crlf += c == '\r' || c == '\n' ? std::string("\r\n") : std::string(1, c);
            bytes = crlf;
        }
        // The failing bytes are printed with escapes so the case can be rebuilt.
        EXPECT_EQ(LoadTextBuffer(bytes), byLines(bytes)) << testing::PrintToString(bytes);
    }
}

TEST(TextBuffer, MissingFileGivesTheReason) {
    std::string text;
    std::string error;
    EXPECT_FALSE(LoadTextFile("/nonexistent/dir/config.ini", text, error));
    EXPECT_FALSE(error.empty());
    // A folder path fails with a reason just as a missing path does.
    EXPECT_FALSE(LoadTextFile("/tmp", text, error)); // a folder is no file
    EXPECT_FALSE(error.empty());
}

// Only a regular file of at most the size bound is read: a pipe (which would
// wait for a writer), a device (which never ends) and a larger file are
// refused at once.
TEST(TextBuffer, OnlyRegularFilesWithinTheBoundAreRead) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("zavro_text_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const auto write = [&](const char* name, std::size_t size) {
        std::ofstream(dir / name, std::ios::binary) << std::string(size, 'x');
        return (dir / name).string();
    };
    std::string bytes;
    std::string error;
    // A file of exactly kMaxConfigurationFileSize bytes is read whole, and one byte more is
    // refused with a reason.
    EXPECT_TRUE(ReadFileBytes(write("bound.ini", kMaxConfigurationFileSize), bytes, error));
    EXPECT_EQ(bytes.size(), kMaxConfigurationFileSize);
    EXPECT_FALSE(ReadFileBytes(write("over.ini", kMaxConfigurationFileSize + 1), bytes, error));
    EXPECT_FALSE(error.empty());
    ASSERT_EQ(::mkfifo((dir / "pipe.ini").c_str(), 0600), 0);
    EXPECT_FALSE(ReadFileBytes((dir / "pipe.ini").string(), bytes, error));
    EXPECT_FALSE(ReadFileBytes("/dev/zero", bytes, error));
    // The link's name looks like a configuration, but its target is a device, and it is refused
    // like /dev/zero itself.
    fs::create_symlink("/dev/zero", dir / "zero.ini");
    EXPECT_FALSE(ReadFileBytes((dir / "zero.ini").string(), bytes, error));
    EXPECT_FALSE(IsRegularFile((dir / "pipe.ini").string()));
    fs::remove_all(dir);
}
