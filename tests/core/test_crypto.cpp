// The encrypted configuration container: cipher core, CRC, key schedule,
// loading and the plain summary. The program never writes containers; the
// helpers here build them with the loader's steps inverted.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "format/crc16.h"
#include "format/crypto_container.h"
#include "format/gost28147.h"
#include "format/text_buffer.h"
#include "model/cp1251.h"
#include "support/container_builder.h"

namespace zavro {
namespace {

// Converts UTF-8 to Windows-1251, the code page of the container's signature, texts and keys.
std::string W(std::string_view utf8) {
    return Utf8ToCp1251(utf8);
}

// ---- building containers -------------------------------------------------

// The container's steps inverted, with the key checked on the way.
std::string EncipherPayload(std::string d, std::string_view keyText) {
    // The key is made here only to check that the key text is usable, so a blank key fails the
    // test at the point where the container is built.
    GostKey key;
    EXPECT_TRUE(MakeCryptoKey(keyText, key));
    return testing_support::EncipherPayload(std::move(d), keyText);
}

using testing_support::MakePayload;

// The plain part before the cipher text. It has a 22-byte signature line, a line break, a 10-byte
// alias and a 12-byte ident. With the default break that is 46 bytes, 22 of them after the break.
struct Header {
    std::string line = W("ЗАВРО КОРВАЛ IP/GPRS 8");
    std::string lineBreak = "\r\n";
    std::string alias = W("Склад 12  ");
    std::string ident = "0123456789AB";
    std::string Bytes() const { return line + lineBreak + alias + ident; }
};

// The header followed by the enciphered payload of text, ready for LoadCryptoBytes.
std::string Container(std::string_view text, std::string_view key, const Header& h = {}) {
    return h.Bytes() + EncipherPayload(MakePayload(text), key);
}

const std::string kKey = W("Пароль-2024");
const std::string kText = W("ver=4.3.0.4.\r\nname=Склад 12.\r\n");

// ---- cipher core ---------------------------------------------------------

// GOST 28147-89 test vectors from RFC 5831 (GOST R 34.11-94), section 7:
// the encryption of H_in = 0 under the four step keys K1..K4 of the hash
// example gives S1..S4, with the substitution table of the test parameter
// set (id-GostR3411-94-TestParamSet, RFC 4357; its rows K1..K8 apply to the
// 4-bit groups from the least significant one up). The RFC prints the
// 256-bit keys and the 64-bit results as numbers, most significant word
// first: the last printed key word is K0, and a result's low word is N1.
const GostSubstitution kTestParamSet = {{
    {4, 10, 9, 2, 13, 8, 0, 14, 6, 11, 1, 12, 7, 15, 5, 3},
    {14, 11, 4, 12, 6, 13, 15, 10, 2, 3, 8, 1, 0, 7, 5, 9},
    {5, 8, 1, 13, 10, 3, 4, 2, 14, 15, 12, 7, 6, 0, 9, 11},
    {7, 13, 10, 1, 0, 8, 9, 15, 14, 4, 6, 12, 11, 2, 5, 3},
    {6, 12, 7, 1, 5, 15, 13, 8, 4, 10, 9, 14, 0, 3, 11, 2},
    {4, 11, 10, 0, 7, 2, 1, 13, 3, 6, 8, 5, 9, 12, 15, 14},
    {13, 11, 4, 1, 3, 15, 5, 9, 0, 10, 14, 7, 6, 8, 2, 12},
    {1, 15, 13, 0, 5, 7, 10, 4, 9, 2, 3, 14, 6, 11, 8, 12},
}};

// A key exactly as printed, most significant word first, and the expected halves of the enciphered
// zero block.
struct CipherVector {
    std::uint32_t printedKey[8];
    std::uint32_t high, low;
};

const CipherVector kRfc5831Vectors[] = {
    {{0x733D2C20, 0x65686573, 0x74746769, 0x79676120, 0x626E7373, 0x20657369, 0x326C6568,
      0x33206D54},
     0x42ABBCCE,
     0x32BC0B1B},
    {{0x110C733D, 0x0D166568, 0x130E7474, 0x06417967, 0x1D00626E, 0x161A2065, 0x090D326C,
      0x4D393320},
     0x5203EBC8,
     0x5D9BCFFD},
    {{0x80B111F3, 0x730DF216, 0x850013F1, 0xC7E1F941, 0x620C1DFF, 0x3ABAE91A, 0x3FA109F2,
      0xF513B239},
     0x8D345899,
     0x00FF0E28},
    {{0xA0E2804E, 0xFF1B73F2, 0xECE27A00, 0xE7B8C7E1, 0xEE1D620C, 0xAC0CC5BA, 0xA804C05E,
      0xA18B0AEC},
     0xE7860419,
     0x0D2A562D},
};

TEST(Gost28147, PublishedVectorsEncryptAndDecrypt) {
    const Gost28147 cipher(kTestParamSet);
    for (const auto& v : kRfc5831Vectors) {
        GostKey key;
        // The printed key words are reversed, so key[0] is the last printed word.
        for (int i = 0; i < 8; ++i)
            key[i] = v.printedKey[7 - i];

        // Both halves start at zero, so each vector enciphers the all-zero block.
        std::uint32_t n1 = 0, n2 = 0;
        cipher.EncryptHalves(key, n1, n2);
        EXPECT_EQ(n1, v.low);
        EXPECT_EQ(n2, v.high);
        cipher.DecryptHalves(key, n1, n2);
        EXPECT_EQ(n1, 0u);
        EXPECT_EQ(n2, 0u);

        // As bytes: N1 in bytes 0..3 and N2 in bytes 4..7, little-endian.
        std::uint8_t block[8] = {};
        // The same block through the byte interface. The encryption must equal the halves in
        // little-endian order, and decryption must restore the zero block.
        cipher.EncryptBlocks(key, block, sizeof block);
        const std::uint8_t expected[8] = {
            static_cast<std::uint8_t>(v.low),        static_cast<std::uint8_t>(v.low >> 8),
            static_cast<std::uint8_t>(v.low >> 16),  static_cast<std::uint8_t>(v.low >> 24),
            static_cast<std::uint8_t>(v.high),       static_cast<std::uint8_t>(v.high >> 8),
            static_cast<std::uint8_t>(v.high >> 16), static_cast<std::uint8_t>(v.high >> 24)};
        EXPECT_TRUE(std::equal(block, block + 8, expected));
        cipher.DecryptBlocks(key, block, sizeof block);
        EXPECT_TRUE(std::all_of(block, block + 8, [](std::uint8_t b) { return b == 0; }));
    }
}

// The cipher round by round from the substitution table itself, one block
// at a time: what the table-driven, several-blocks-at-once code must match.
void PlainBlocks(const GostSubstitution& sub, const GostKey& key, bool encrypt, std::uint8_t* data,
                 std::size_t size) {
    // The round function. Each 4-bit group j of x goes through row j of the table, and the result
    // is rotated left by 11 bits.
    const auto f = [&](std::uint32_t x) {
        std::uint32_t out = 0;
        for (int j = 0; j < 8; ++j)
            out |= static_cast<std::uint32_t>(sub[j][(x >> (4 * j)) & 0x0F]) << (4 * j);
        return (out << 11) | (out >> 21);
    };
    // Only whole 8-byte blocks are processed. Up to seven trailing bytes stay as they were.
    for (std::size_t i = 0; i + 8 <= size; i += 8) {
        std::uint32_t n1 = 0, n2 = 0;
        // Reading bytes 3 down to 0 builds each half in little-endian order.
        for (int b = 3; b >= 0; --b) {
            n1 = (n1 << 8) | data[i + b];
            n2 = (n2 << 8) | data[i + 4 + b];
        }
        for (int step = 0; step < 32; ++step) {
            // Encryption uses key words 0 to 7 three times and then 7 down to 0. Decryption uses 0
            // to 7 once and then 7 down to 0 three times, which undoes encryption step for step.
            const bool forward = encrypt ? step < 24 : step < 8;
            const std::uint32_t k = key[forward ? step % 8 : 7 - step % 8];
            // Each step replaces n1 with n2 ^ f(n1 + k) and moves the old n1 into n2. The addition
            // wraps modulo 2^32.
            const std::uint32_t next = n2 ^ f(n1 + k);
            n2 = n1;
            n1 = next;
        }
        // The last step does not swap the halves: undone here.
        for (int b = 0; b < 4; ++b) {
            data[i + b] = static_cast<std::uint8_t>(n2 >> (8 * b));
            data[i + 4 + b] = static_cast<std::uint8_t>(n1 >> (8 * b));
        }
    }
}

// Every count of blocks up to a few groups of eight, and a trailing partial
// block, which is left as it is.
TEST(Gost28147, BlocksMatchThePlainRounds) {
    // Fixed seeds make every run see the same keys and data.
    std::mt19937 random(28147);
    const auto byte = [&] { return static_cast<std::uint8_t>(random()); };
    // Covers both the published table and the table used by the container.
    for (const GostSubstitution* sub : {&kTestParamSet, &ContainerSubstitution()}) {
        const Gost28147 cipher(*sub);
        // The sizes alternate between 8k and 8k + 3: 0, 3, 8, 11, ..., 152, 155. That covers every
        // block count from 0 to 19, with and without a partial trailing block.
        for (std::size_t size = 0; size <= 8 * 19 + 5; size += (size % 8 == 0) ? 3 : 5) {
            GostKey key;
            for (auto& k : key)
                k = static_cast<std::uint32_t>(random());
            std::vector<std::uint8_t> data(size);
            std::generate(data.begin(), data.end(), byte);
            for (const bool encrypt : {true, false}) {
                std::vector<std::uint8_t> fast = data, plain = data;
                if (encrypt) cipher.EncryptBlocks(key, fast.data(), size);
                else cipher.DecryptBlocks(key, fast.data(), size);
                PlainBlocks(*sub, key, encrypt, plain.data(), size);
                EXPECT_EQ(fast, plain) << size << (encrypt ? " encrypt" : " decrypt");
            }
            std::vector<std::uint8_t> roundTrip = data;
            cipher.EncryptBlocks(key, roundTrip.data(), size);
            cipher.DecryptBlocks(key, roundTrip.data(), size);
            EXPECT_EQ(roundTrip, data) << size;
        }
    }
}

TEST(Gost28147, ContainerTableRowsArePermutations) {
    // Each row must hold 16 distinct values, the largest being 15.
    for (const auto& row : ContainerSubstitution()) {
        const std::set<int> values(row.begin(), row.end());
        EXPECT_EQ(values.size(), 16u);
        EXPECT_EQ(*values.rbegin(), 15);
    }
}

// ---- CRC and key ---------------------------------------------------------

TEST(Crc16, ModbusCheckValues) {
    // 0x4B37 is the standard CRC-16/MODBUS check value for "123456789". The empty input leaves the
    // initial value 0xFFFF.
    EXPECT_EQ(Crc16Modbus("123456789"), 0x4B37);
    EXPECT_EQ(Crc16Modbus(""), 0xFFFF);
    // Continuing a CRC over a second part equals the CRC of the whole.
    const std::string_view tail = "56789";
    // The third argument is the starting CRC, so the CRC of "1234" carried over "56789" must equal
    // the CRC of the whole.
    EXPECT_EQ(Crc16Modbus(reinterpret_cast<const std::uint8_t*>(tail.data()), tail.size(),
                          Crc16Modbus("1234")),
              0x4B37);
}

// The table-driven CRC against the bit-by-bit rule, for every length and
// alignment of a short range and from any starting value.
TEST(Crc16, MatchesTheBitByBitRule) {
    // The reflected bitwise rule. After each byte is xored in, every bit shifts right, and the
    // result is xored with 0xA001 when the dropped bit was 1.
    const auto plain = [](const std::uint8_t* data, std::size_t size, std::uint16_t crc) {
        for (std::size_t i = 0; i < size; ++i) {
            crc ^= data[i];
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc & 1u) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001u)
                                 : static_cast<std::uint16_t>(crc >> 1);
        }
        return crc;
    };
    std::mt19937 random(16);
    // Eight spare bytes keep every offset from 0 to 7 with up to 40 bytes inside the buffer, and
    // leave room for the 4096-byte run.
    std::vector<std::uint8_t> data(4096 + 8);
    for (auto& b : data)
        b = static_cast<std::uint8_t>(random());
    // Shifting the start by 0 to 7 bytes exercises every alignment that a word-at-a-time loop
    // could depend on.
    for (std::size_t offset = 0; offset < 8; ++offset) {
        for (std::size_t size = 0; size <= 40; ++size) {
            const auto start = static_cast<std::uint16_t>(random());
            EXPECT_EQ(Crc16Modbus(data.data() + offset, size, start),
                      plain(data.data() + offset, size, start))
                << offset << " " << size;
        }
    }
    // Without a start value the CRC starts from kCrc16Initial.
    EXPECT_EQ(Crc16Modbus(data.data(), 4096), plain(data.data(), 4096, kCrc16Initial));
}

TEST(CryptoKey, WordsFromTrimmedRepeatedText) {
    struct Case {
        std::string text;
        std::uint32_t k0, k1, k7;
    };
    // The text is trimmed, repeated to 32 bytes and packed four bytes per word, little-endian. For
    // "12345" the bytes 28 to 31 are "4512", so key[7] is 0x32313534.
    const Case cases[] = {
        // "12345" repeated: 12345123451234512345123451234512
        {"12345", 0x34333231, 0x33323135, 0x32313534},
        {"  12345 ", 0x34333231, 0x33323135, 0x32313534},
        // 40 characters: only the first 32 count.
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345zzzzzzzz", 0x44434241, 0x48474645, 0x35343332},
        // Windows-1251 codes: "Жж" = C6 E6.
        {W("Жж"), 0xE6C6E6C6, 0xE6C6E6C6, 0xE6C6E6C6},
    };
    for (const auto& c : cases) {
        GostKey key;
        ASSERT_TRUE(MakeCryptoKey(c.text, key)) << c.text;
        EXPECT_EQ(key[0], c.k0) << c.text;
        EXPECT_EQ(key[1], c.k1) << c.text;
        EXPECT_EQ(key[7], c.k7) << c.text;
    }
    GostKey key;
    // Empty text, or text of blanks only, gives no key.
    EXPECT_FALSE(MakeCryptoKey("   ", key));
    EXPECT_FALSE(MakeCryptoKey("", key));
}

TEST(CryptoKey, TrimRemovesBlanksOnly) {
    // Only spaces are trimmed. Tabs stay on both ends.
    EXPECT_EQ(TrimCryptoText("  a b  "), "a b");
    EXPECT_EQ(TrimCryptoText("\tab\t"), "\tab\t");
    EXPECT_EQ(TrimCryptoText("    "), "");
}

// ---- loading -------------------------------------------------------------

TEST(CryptoLoad, RoundTripGivesTextAndTrimmedKey) {
    // The loader trims the key it is given and returns it trimmed.
    const auto r = LoadCryptoBytes(Container(kText, kKey), "  " + kKey + " ");
    EXPECT_EQ(r.code, kCryptoOk);
    EXPECT_EQ(r.text, kText);
    EXPECT_EQ(r.key, kKey);
}

TEST(CryptoLoad, ShortKeyTextsAreRepeatedAndLongOnesCut) {
    // "ABCDE" expands to the same 32 bytes as its repetition, and anything past byte 32 is
    // ignored. "ABCDEF" expands differently and fails.
    const std::string file = Container(kText, "ABCDE");
    EXPECT_EQ(LoadCryptoBytes(file, "ABCDEABCDEABCDEABCDEABCDEABCDEAB").code, kCryptoOk);
    EXPECT_EQ(LoadCryptoBytes(file, "ABCDEABCDEABCDEABCDEABCDEABCDEAB-and-more").code, kCryptoOk);
    EXPECT_EQ(LoadCryptoBytes(file, "ABCDEF").code, kCryptoWrongKey);
}

TEST(CryptoLoad, WrongKeyThenRightKey) {
    const std::string file = Container(kText, kKey);
    // A wrong key is reported by its own code and yields no text.
    const auto wrong = LoadCryptoBytes(file, "not the key");
    EXPECT_EQ(wrong.code, kCryptoWrongKey);
    EXPECT_TRUE(wrong.text.empty());
    EXPECT_EQ(LoadCryptoBytes(file, kKey).code, kCryptoOk);
}

TEST(CryptoLoad, EmptyKeyIsCode3) {
    const std::string file = Container(kText, kKey);
    for (const char* key : {"", " ", "      "}) {
        // After trimming, a blank key is too short, and no key is returned.
        const auto r = LoadCryptoBytes(file, key);
        EXPECT_EQ(r.code, kCryptoShortKey) << '"' << key << '"';
        EXPECT_TRUE(r.key.empty());
    }
}

TEST(CryptoLoad, SignatureLine) {
    struct Case {
        std::string line, lineBreak;
        int code;
    };
    // The signature line matches after spaces are trimmed and regardless of letter case, including
    // Cyrillic. Any run of CR and LF bytes separates it from the summary. A leading tab, a
    // different number or a missing number rejects the file.
    const Case cases[] = {
        {W("   завро Корвал ip/gprs 8  "), "\r\n", kCryptoOk},
        {W("ЗАВРО КОРВАЛ IP/GPRS 8"), "\n", kCryptoOk},
        {W("ЗАВРО КОРВАЛ IP/GPRS 8"), "\r", kCryptoOk},
        {W("ЗАВРО КОРВАЛ IP/GPRS 8"), "\r\r\n\n\r\n", kCryptoOk},
        {W("ЗАВРО КОРВАЛ IP/GPRS 16"), "\r\n", kCryptoBadSignature},
        {W("\tЗАВРО КОРВАЛ IP/GPRS 8"), "\r\n", kCryptoBadSignature},
        {W("ЗАВРО КОРВАЛ IP/GPRS"), "\r\n", kCryptoBadSignature},
        {"", "\r\n", kCryptoBadSignature},
    };
    for (const auto& c : cases) {
        Header h;
        h.line = c.line;
        h.lineBreak = c.lineBreak;
        const auto r = LoadCryptoBytes(Container(kText, kKey, h), kKey);
        EXPECT_EQ(r.code, c.code) << Cp1251ToUtf8(c.line);
        if (c.code == kCryptoOk) {
            EXPECT_EQ(r.text, kText);
        }
    }
    // An empty file fails at the signature.
    EXPECT_EQ(LoadCryptoBytes("", kKey).code, kCryptoBadSignature);
}

TEST(CryptoLoad, BadSizes) {
    const std::string header = Header{}.Bytes();
    const std::string cipher = EncipherPayload(MakePayload(kText), kKey);
    // The cases are cipher text that is not a whole number of blocks, no cipher text, a summary
    // without its ident, and a signature with no summary. Each of them is a size error.
    const std::string cases[] = {
        header + cipher + "abc",              // three bytes left over after the blocks
        header,                               // no cipher text
        header.substr(0, header.size() - 12), // summary cut short
        Header{}.line,                        // the signature alone
        Header{}.line + "\r\n",
    };
    for (const auto& file : cases)
        EXPECT_EQ(LoadCryptoBytes(file, kKey).code, kCryptoBadSize) << file.size();
}

TEST(CryptoLoad, NoProperPrefixOfAContainerLoads) {
    // Every truncation fails, and its code lies between the signature error and the wrong-key
    // error, so those codes are numbered in that order.
    const std::string file = Container(kText, kKey);
    for (std::size_t size = 0; size < file.size(); ++size) {
        const int code = LoadCryptoBytes(file.substr(0, size), kKey).code;
        EXPECT_NE(code, kCryptoOk) << size;
        EXPECT_GE(code, kCryptoBadSignature) << size;
        EXPECT_LE(code, kCryptoWrongKey) << size;
    }
}

// Payloads laid out by hand: filler, text, CRC high and low byte, s.
TEST(CryptoLoad, PayloadLayout) {
    // The text is 8 bytes. With 5 filler bytes and 3 trailer bytes the payload is exactly 16
    // bytes, two blocks.
    const std::string text = "AB\r\nCD\r\n";
    const std::uint16_t crc = Crc16Modbus(text);
    struct Case {
        std::string payload;
        int code;
        std::string text;
    };
    // s is the offset where the text starts. The CRC covers D[s] up to the two CRC bytes, high
    // byte first, and a mismatch reads as a wrong key. In the s = 0 case the CRC covers the five
    // zero bytes as well, yet the text still loads as the 8 bytes, because the text buffer stops
    // at the first zero.
    const Case cases[] = {
        // s = 5 and a text of 8 bytes: n = 16, D[13] and D[14] the CRC, D[15] = 5.
        {std::string("fill_") + text + char(crc >> 8) + char(crc & 0xFF) + char(5), kCryptoOk,
         text},
        // The CRC bytes swapped.
        {std::string("fill_") + text + char(crc & 0xFF) + char(crc >> 8) + char(5), kCryptoWrongKey,
         ""},
        // An empty text (s = n - 3) has the CRC 0xFFFF.
        {std::string("fill_") + "\xFF\xFF" + char(5), kCryptoOk, ""},
        // s just past the trailer, and the largest s.
        {std::string("fill_") + "\xFF\xFF" + char(6), kCryptoWrongKey, ""},
        {std::string("fill_") + "\xFF\xFF" + char(-1), kCryptoWrongKey, ""},
        // s = 0: the first text byte is de-chained against the byte 0 before D[0].
        {text + std::string(5, '\0') + char(Crc16Modbus(text + std::string(5, '\0')) >> 8) +
             char(Crc16Modbus(text + std::string(5, '\0')) & 0xFF) + char(0),
         kCryptoOk, text},
    };
    for (const auto& c : cases) {
        // EncipherPayload enciphers whole blocks only, so each hand-made payload must be a
        // multiple of 8 bytes.
        ASSERT_EQ(c.payload.size() % 8, 0u);
        const auto r = LoadCryptoBytes(Header{}.Bytes() + EncipherPayload(c.payload, kKey), kKey);
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.text, c.text);
    }
}

TEST(CryptoLoad, TextGoesThroughTheTextBuffer) {
    // The loaded text goes through LoadTextBuffer. Every line break becomes CRLF, and everything
    // from the first zero byte on is dropped.
    const std::string text("a=1\nb=2\rc\r\n\0junk", 16);
    const auto r = LoadCryptoBytes(Container(text, kKey), kKey);
    ASSERT_EQ(r.code, kCryptoOk);
    EXPECT_EQ(r.text, LoadTextBuffer(text));
    EXPECT_EQ(r.text, "a=1\r\nb=2\r\nc\r\n");
}

// The header with five line-break bytes is 49 bytes, leaving 63952 bytes
// (7994 blocks) of cipher text in the first 64001 bytes.
std::string ContainerOfReadLimit(std::string& text) {
    // Builds a file of exactly kCryptoReadLimit bytes. The text leaves room for the three trailer
    // bytes and 4 more bytes, so MakePayload(text, 4) fills the cipher part exactly, as the size
    // check confirms.
    Header h;
    h.lineBreak = "\r\n\r\n\n";
    const std::size_t cipherSize = kCryptoReadLimit - h.Bytes().size();
    text.clear();
    // Repeats an 11-byte line and then cuts it, so the text may end in the middle of a line.
    while (text.size() < cipherSize)
        text += "ab=12345.\r\n";
    text.resize(cipherSize - 3 - 4);
    const std::string file = h.Bytes() + EncipherPayload(MakePayload(text, 4), kKey);
    EXPECT_EQ(file.size(), kCryptoReadLimit);
    return file;
}

TEST(CryptoLoad, OnlyTheFirst64001BytesCount) {
    std::string text;
    const std::string file = ContainerOfReadLimit(text);
    // Bytes beyond the read limit are never read, so appending them changes nothing.
    const auto r = LoadCryptoBytes(file + "trailing bytes", kKey);
    EXPECT_EQ(r.code, kCryptoOk);
    EXPECT_EQ(r.text, LoadTextBuffer(text));

    // One more line-break byte pushes the last cipher byte past the limit.
    EXPECT_EQ(LoadCryptoBytes(file.substr(0, 22) + "\n" + file.substr(22), kKey).code,
              kCryptoBadSize);
}

// ---- summary -------------------------------------------------------------

TEST(CryptoSummary, PlainHeaderFromTheFirst100Bytes) {
    // The summary is found only when the signature matches and more than 22 bytes follow the break
    // within the first 100 bytes. A longLine header has 60 extra blanks, making the summary end at
    // byte 106.
    struct Case {
        std::string file;
        bool found;
    };
    const std::string cipher = EncipherPayload(MakePayload(kText), kKey);
    Header lower;
    lower.line = W(" завро корвал ip/gprs 8 ");
    Header longLine; // the summary would end after byte 100
    longLine.line += std::string(60, ' ');
    Header wrong;
    wrong.line = W("ЗАВРО КОРВАЛ IP/GPRS 16");
    const Case cases[] = {
        {Header{}.Bytes() + cipher, true},
        {lower.Bytes() + cipher, true},
        {Header{}.Bytes() + "x", true}, // more than 22 bytes after the line break
        {Header{}.Bytes(), false},      // exactly 22
        {longLine.Bytes() + cipher, false},
        {wrong.Bytes() + cipher, false},
        {"", false},
    };
    for (const auto& c : cases) {
        const auto s = ReadCryptoSummary(c.file);
        EXPECT_EQ(s.found, c.found) << c.file.size();
        // When no summary is found, the alias and ident are empty.
        EXPECT_EQ(s.alias, c.found ? Header{}.alias : "");
        EXPECT_EQ(s.ident, c.found ? Header{}.ident : "");
    }
}

// ---- files ---------------------------------------------------------------

class CryptoFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // The random seed and the test name give each test its own directory.
        dir_ =
            std::filesystem::temp_directory_path() /
            ("zavro_crypto_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string Write(const std::string& name, const std::string& bytes) {
        const auto path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::filesystem::path dir_;
};

TEST_F(CryptoFiles, LoadAndSummary) {
    std::string text;
    const std::string path = Write("big.cry", ContainerOfReadLimit(text) + "more than the limit");
    // A file longer than the limit loads like the in-memory case, and its summary is read from the
    // same file.
    const auto r = LoadCryptoFile(path, kKey);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->code, kCryptoOk);
    EXPECT_EQ(r->text, LoadTextBuffer(text));

    const auto s = ReadCryptoSummaryFile(path);
    ASSERT_TRUE(s.has_value());
    EXPECT_TRUE(s->found);
    EXPECT_EQ(s->alias, Header{}.alias);
}

TEST_F(CryptoFiles, MissingFile) {
    const std::string path = (dir_ / "missing.cry").string();
    EXPECT_FALSE(LoadCryptoFile(path, kKey).has_value());
    EXPECT_FALSE(ReadCryptoSummaryFile(path).has_value());
    // Without a key the file is not looked at.
    const auto r = LoadCryptoFile(path, " ");
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->code, kCryptoShortKey);
}

// ---- messages ------------------------------------------------------------

TEST(CryptoMessages, ByResultCode) {
    struct Case {
        int code;
        std::string_view message, recommendation;
        bool askKeyAgain, note;
    };
    // Only a bad signature and a bad size give a message and a recommendation. A short key and a
    // wrong key ask for the key again, and only a wrong key adds the note.
    const Case cases[] = {
        {kCryptoOk, "", "", false, false},
        {kCryptoBadSignature, kCryptoSignatureMessage, "Проверьте источник файла", false, false},
        {kCryptoBadSize, "Ошибка размера файла конфигурации - файл не верный ",
         "Проверьте источник файла", false, false},
        {kCryptoShortKey, "", "", true, false},
        {kCryptoWrongKey, "", "", true, true},
    };
    for (const auto& c : cases) {
        const CryptoMessage m = CryptoResultMessage(c.code);
        EXPECT_EQ(m.message, c.message) << c.code;
        EXPECT_EQ(m.recommendation, c.recommendation) << c.code;
        EXPECT_EQ(m.askKeyAgain, c.askKeyAgain) << c.code;
        EXPECT_EQ(m.showWrongKeyNote, c.note) << c.code;
    }
    // The signature message is compared exactly, including its run of 41 blanks.
    EXPECT_EQ(kCryptoSignatureMessage,
              "Ошибка контрольной сигнатуры файла конфигурации - файл не относится к устройству" +
                  std::string(41, ' ') + "\"ЗАВРО КОРВАЛ IP/GPRS 16\"");
    EXPECT_EQ(kCryptoWrongKeyNote, "(текущий ключ не верный)");
    EXPECT_EQ(CryptoSignature(), W("ЗАВРО КОРВАЛ IP/GPRS 8"));
    EXPECT_EQ(static_cast<unsigned char>(CryptoSignature()[0]), 0xC7); // З in Windows-1251
}

// ---- the command-line tool ------------------------------------------------

struct CliRun {
    // The exit status, or -1 when the tool did not exit normally. Also holds stdout and stderr as
    // captured in files.
    int status;
    std::string out;
    std::string err;
};

class CryptoCli : public testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep the directories of concurrent runs apart. Removing
        // the directory first clears leftovers from an earlier crash.
        dir_ = std::filesystem::temp_directory_path() /
               ("zavro-cry-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string Put(const std::string& name, const std::string& bytes) {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
        return (dir_ / name).string();
    }
    static std::string Slurp(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    CliRun Run(const std::string& args) {
        // Runs the built tool at ZAVRO_CLI through the shell and sends stdout and stderr to files
        // in the test directory, which are read back afterwards.
        const std::string cmd = std::string(ZAVRO_CLI) + " " + args + " >" + (dir_ / "o").string() +
                                " 2>" + (dir_ / "e").string();
        const int raw = std::system(cmd.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(dir_ / "o"), Slurp(dir_ / "e")};
    }

    std::filesystem::path dir_;
};

TEST_F(CryptoCli, ConvertDecryptsAndAppliesTheKey) {
    const std::string text = "oa-Depot 12\r\nst-45\r\n";
    const std::string key = "Пароль-2024"; // typed in the terminal's UTF-8
    // The container is enciphered with the Windows-1251 form of the key, while the command line
    // passes the UTF-8 form, so the tool must convert it.
    const std::string cry = Put("panel.CRY", Container(text, W(key)));
    const std::string ini = Put("plain.ini", text);
    const CliRun plain = Run("convert " + ini);
    const CliRun r = Run("convert " + cry + " --key '" + key + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    // The same text as the plain file, except that the key fills both file keys.
    std::string expected = plain.out;
    const std::string k = W(key);
    // Each key line's value starts after its 4-byte prefix. k.size() bytes there are overwritten
    // with the key.
    for (const char* line : {"ks2-", "ks1-"}) {
        const auto at = expected.find(line);
        ASSERT_NE(at, std::string::npos);
        expected.replace(at + 4, k.size(), k);
    }
    EXPECT_EQ(r.out, expected);
    // The key may come from the first line of a file, in UTF-8 or in Windows-1251.
    EXPECT_EQ(Run("convert " + cry + " --key-file " + Put("k.txt", key + "\nrest\n")).out, expected);
    EXPECT_EQ(Run("convert " + cry + " --key-file " + Put("k1251.txt", W(key) + "\r\n")).out, expected);
}

TEST_F(CryptoCli, FailuresHaveTheirStatusAndMessage) {
    const std::string good = Container("oa-X\r\n", kKey);
    Header bad;
    bad.line = W("ЗАВРО КОРВАЛ IP/GPRS 16");
    const struct {
        std::string bytes;
        const char* key;
        int status;
        const char* message;
    } cases[] = {
        {good, "wrong", 14, "(текущий ключ не верный)"},
        {Container("oa-X\r\n", kKey, bad), "x", 11, "Ошибка контрольной сигнатуры файла конфигурации"},
        {good + "abc", "x", 12, "Ошибка размера файла конфигурации - файл не верный \nПроверьте источник файла"},
    };
    for (const auto& c : cases) {
        const std::string out = Put("out.ini", "previous");
        const CliRun r = Run("convert " + Put("c.cry", c.bytes) + " --key " + c.key + " -o " + out);
        EXPECT_EQ(r.status, c.status) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(Slurp(out), "previous");
    }
    // A missing or blank key is a usage error with status 2. A missing container gives status 1.
    EXPECT_EQ(Run("convert " + Put("c.cry", good)).status, 2);             // no key
    EXPECT_EQ(Run("convert " + Put("c.cry", good) + " --key '  '").status, 2); // blanks only
    EXPECT_EQ(Run("convert " + (dir_ / "none.cry").string() + " --key k").status, 1);
}

} // namespace
} // namespace zavro
