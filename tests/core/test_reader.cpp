// Reading configuration texts into a configuration.
#include <functional>

#include <gtest/gtest.h>

#include "format/reader.h"
#include "format/text_buffer.h"
#include "format/writer.h"
#include "model/cp1251.h"

using namespace zavro;

namespace {

// Each case starts from a device on which SetDefaults has run, so a field the text never names
// keeps its default and the checks can tell "not read" from "read as empty". The text goes through
// LoadTextBuffer here, unlike the raw strings in TextEndingWithoutLineEnd.
T_Command_DEVICE Read(std::string_view file) {
    T_Command_DEVICE d;
    d.SetDefaults();
    ReadConfiguration(LoadTextBuffer(file), d);
    return d;
}

// One row of the parameterised suite: name becomes the gtest case name through the lambda closing
// INSTANTIATE_TEST_SUITE_P, file is the configuration text, and check receives the device read
// from it.
struct ReadCase {
    const char* name;
    const char* file;
    std::function<void(const T_Command_DEVICE&)> check;
};

// gtest finds this overload for the parameter type, so a failing row is printed by its name rather
// than as raw bytes of the struct, std::function included.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class Reader : public testing::TestWithParam<ReadCase> {};

TEST_P(Reader, Reads) { GetParam().check(Read(GetParam().file)); }

// element counts from zero while indices in the text count from one, so ua05 is Cmd(d, K_Key, 4)
// and rz2 is Cmd(d, K_ReleParts, 1).
const T_Command& Cmd(const T_Command_DEVICE& d, int kind, int element = 0) {
    return d.Commands(kind)[element];
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Reader,
    testing::Values(
        ReadCase{"name_line_without_version", "oa-Hall 1",
                 [](const auto& d) {
                     EXPECT_EQ(d.Get_DeviceName(), "Hall 1");
                     // A text that opens with a command line sets no version, so the version keeps
                     // what SetDefaults gave it.
                     EXPECT_EQ(d.Get_Version(), "??????");
                 }},
        ReadCase{"first_line_is_the_version_fallback", "My config\r\noa-X\r\n",
                 [](const auto& d) { EXPECT_EQ(d.Get_Version(), "my config"); }},
        ReadCase{"fallback_punctuation_and_numbers", "\r\nPanel 007-B.2, X; note\r\nst-5",
                 [](const auto& d) {
                     // The empty first line is skipped, and the next line is lower-cased. 007 is
                     // read as the number 7, and everything from the ';' on is dropped. The st-5
                     // on the following line is still read as a command.
                     EXPECT_EQ(d.Get_Version(), "panel 7-b.2,x"); // no blank around marks
                     EXPECT_EQ(d.Get_SirenTime(), 5);
                 }},
        ReadCase{"fallback_stops_at_a_keyword", "Hello st-5 world\r\n",
                 [](const auto& d) {
                     // The blank before a word is added before the word is
                     // found to be a command.
                     EXPECT_EQ(d.Get_Version(), "hello ");
                     // Reading goes on from the keyword found inside the line, so st-5 is applied
                     // as a command even though it sits in the fallback line.
                     EXPECT_EQ(d.Get_SirenTime(), 5);
                 }},
        ReadCase{"version_line", "Korvant-GSM ver3.0 rev.3\r\n",
                 [](const auto& d) { EXPECT_EQ(d.Get_Version(), "GSM ver3. 0 rev. 3"); }},
        ReadCase{"version_read_again_does_not_grow", "Korvant-GSM ver3. 0 rev. 3\r\n",
                 [](const auto& d) { EXPECT_EQ(d.Get_Version(), "GSM ver3. 0 rev. 3"); }},
        ReadCase{"version_without_minus_starts_with_the_next_lexeme", "Korvant Soft 2\r\n",
                 [](const auto& d) { EXPECT_EQ(d.Get_Version(), "Soft 2"); }},
        ReadCase{"upper_case_keyword", "KS1-ABC\r\n",
                 [](const auto& d) { EXPECT_EQ(d.Get_FileKey(), "ABC"); }},
        ReadCase{"index_out_of_range", "la17-X\r\nla0-Y\r\nla16-Z\r\n",
                 [](const auto& d) {
                     // la16 is the last valid index. la17 and la0 fall outside 1..16 and are
                     // dropped without touching any other entry, so 1..15 stay empty.
                     EXPECT_EQ(d.Get_ShleifName(16), "Z");
                     for (int i = 1; i < 16; ++i) EXPECT_EQ(d.Get_ShleifName(i), "");
                 }},
        ReadCase{"index_by_its_value", "la007-Seven\r\n",
                 [](const auto& d) { EXPECT_EQ(d.Get_ShleifName(7), "Seven"); }},
        ReadCase{"huge_index_is_skipped_and_reading_goes_on",
                 "la99999999999999999999-X\r\nla4294967297-Y\r\nst-7\r\n",
                 [](const auto& d) {
                     // 4294967297 is 2^32 + 1, so a reader that cut the index to 32 bits would
                     // store Y at entry 1. 99999999999999999999 does not fit in 64 bits at all.
                     // Entry 1 staying empty shows that neither index wraps.
                     EXPECT_EQ(d.Get_ShleifName(1), "");
                     // The line after the two skipped ones is still applied.
                     EXPECT_EQ(d.Get_SirenTime(), 7);
                 }},
        ReadCase{"index_must_be_digits", "la1x-X\r\nla-Y\r\n",
                 [](const auto& d) { EXPECT_EQ(d.Get_ShleifName(1), ""); }},
        ReadCase{"ranges", "st-1000\r\nsp-70000\r\ncm-3.15\r\nel-0\r\n",
                 [](const auto& d) {
                     // These pin what the reader stores at the edges. A port of 70000 is kept as
                     // read, while st-1000 and el-0 both end as 90. cm-3.15 fills two fields from
                     // the parts on either side of the dot.
                     EXPECT_EQ(d.Get_SirenTime(), 90);
                     EXPECT_EQ(d.Get_AgentPort(), 70000);
                     EXPECT_EQ(d.Get_SimMode(), 1);
                     EXPECT_EQ(d.Get_SimDelay(), 15);
                     EXPECT_EQ(d.Get_ExtIndicTime(), 90);
                 }},
        ReadCase{"six_digits_drop_the_command", "st-77\r\nst-123456\r\n",
                 [](const auto& d) { EXPECT_EQ(d.Get_SirenTime(), 77); }},
        ReadCase{"empty_integer_reads_zero", "st-\r\nca-.\r\n",
                 [](const auto& d) {
                     // An empty number, whether it ends at the line end or at a dot, reads as 0.
                     // st accepts 0, but ca does not.
                     EXPECT_EQ(d.Get_SirenTime(), 0);
                     EXPECT_EQ(d.Get_CountConnect(), 3); // 0 is below the minimum 1
                 }},
        ReadCase{"value2_missing", "lm5-16\r\n",
                 [](const auto& d) {
                     // With no dot and second value, the delay field reads as 0.
                     EXPECT_EQ(d.Get_ShleifType(5), 16);
                     EXPECT_EQ(d.Get_ShleifDelay(5), 0);
                 }},
        ReadCase{"list_with_hole", "rz2-1,,3\r\n",
                 [](const auto& d) {
                     // Aux is indexed from 1 by the item's place in the list, so the empty second
                     // item leaves Aux[2] at 0. Flag is 3 here, and BuildCommandLine writes back
                     // only the items that are set.
                     const auto& c = Cmd(d, K_ReleParts, 1);
                     EXPECT_EQ(c.Aux[1], 1);
                     EXPECT_EQ(c.Aux[2], 0);
                     EXPECT_EQ(c.Aux[3], 3);
                     EXPECT_EQ(c.Flag, 3);
                     EXPECT_EQ(BuildCommandLine(d, K_ReleParts, 1), "rz2-1,3");
                 }},
        ReadCase{"list_with_text_value_needs_its_dot", "su3-5,7\r\nsu4-5,7.\r\nsu5-8,\r\n",
                 [](const auto& d) {
                     // Without a trailing dot, a list on a command that also takes a text value
                     // drops the whole command (su3). With the dot, the keys are read and the text
                     // is empty (su4). A trailing comma is accepted (su5).
                     EXPECT_TRUE(d.Get_SmsKKeys(3).Empty());
                     EXPECT_EQ(d.Get_SmsKKeys(4), (KeySet{5, 7}));
                     EXPECT_EQ(d.Get_SmsKPhone(4), "");
                     EXPECT_EQ(d.Get_SmsKKeys(5), (KeySet{8}));
                 }},
        ReadCase{"list_of_sixteen_and_more", "zn2-1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17\r\n",
                 [](const auto& d) {
                     // Only sixteen list slots are stored. The seventeenth item is not kept, but
                     // the command itself is, with Flag at 16.
                     EXPECT_EQ(Cmd(d, K_ShleifPart, 1).Aux[16], 16);
                     EXPECT_EQ(Cmd(d, K_ShleifPart, 1).Flag, 16);
                 }},
        ReadCase{"list_broken_by_a_word", "sz-1,x\r\nrz1-2\r\n",
                 [](const auto& d) {
                     // A word inside a number list drops that command, and reading continues with
                     // the next line.
                     EXPECT_TRUE(d.Get_SirenParts().Empty());
                     EXPECT_EQ(d.Get_ReleParts(1), PartSet{2});
                 }},
        ReadCase{"key_code_is_reversed_and_completed", "ua05-!Petrov   .dcba\r\n",
                 [](const auto& d) {
                     // The name before the dot loses its trailing blanks. The code dcba is
                     // reversed to abcd, upper-cased and left-padded with zeros to twelve
                     // characters: 8 zeros plus ABCD.
                     EXPECT_EQ(Cmd(d, K_Key, 4).Text1, "!Petrov");
                     EXPECT_EQ(d.Get_KeyCode(5), "00000000ABCD");
                 }},
        ReadCase{"key_code_with_a_star", "ua06-X.12*4\r\nua07-Y.1234567890abcdef\r\n",
                 [](const auto& d) {
                     // A star anywhere in the code turns the whole code into twelve stars.
                     EXPECT_EQ(d.Get_KeyCode(6), "************");
                     // A sixteen-digit code is reversed and upper-cased but neither padded nor
                     // cut.
                     EXPECT_EQ(d.Get_KeyCode(7), "FEDCBA0987654321");
                 }},
        ReadCase{"dial_phone_without_type_loses_its_number", "dn2-0.123\r\ndn3-1.456\r\n",
                 [](const auto& d) {
                     // Type 0 reads, but its phone is not kept; with type 1 the number stays.
                     EXPECT_EQ(d.Get_GsmType(2), 0);
                     EXPECT_EQ(d.Get_GsmPhone(2), "");
                     EXPECT_EQ(d.Get_GsmPhone(3), "456");
                 }},
        ReadCase{"address_with_commas", "sa-192,168,001,010.162\r\n",
                 [](const auto& d) {
                     // Commas stay inside the address, and only the dot separates the port.
                     EXPECT_EQ(d.Get_TrapAddress(), "192,168,001,010");
                     EXPECT_EQ(d.Get_TrapPort(), 162);
                 }},
        ReadCase{"address_with_dots", "sa-192.168.1.10\r\n",
                 [](const auto& d) {
                     // With dots, the first dot ends the address, the second field becomes the
                     // port, and the rest of the value is not stored.
                     EXPECT_EQ(d.Get_TrapAddress(), "192");
                     EXPECT_EQ(d.Get_TrapPort(), 168);
                 }},
        ReadCase{"comment_line", "; comment oa-X\r\n",
                 [](const auto& d) { EXPECT_EQ(d.Get_DeviceName(), ""); }},
        ReadCase{"later_command_wins", "oa-A\r\noa-B\r\n",
                 [](const auto& d) { EXPECT_EQ(d.Get_DeviceName(), "B"); }},
        ReadCase{"text_value_trimmed_of_blanks_only", "oa-  \tName 1\t  \r\n",
                 [](const auto& d) { EXPECT_EQ(d.Get_DeviceName(), "\tName 1\t"); }},
        ReadCase{"bare_keyword_without_value_is_dropped", "fe\r\noa\r\n-X\r\n",
                 [](const auto& d) { EXPECT_EQ(d.Get_DeviceName(), ""); }},
        ReadCase{"dropped_command_is_read_again", "la3.-Hall\r\n",
                 [](const auto& d) { EXPECT_EQ(d.Get_ShleifName(3), "Hall"); }},
        ReadCase{"sms_phone", "sn3-5.+79001234567\r\nsn4-2.\r\n",
                 [](const auto& d) {
                     // Element 3 is sn4. Its type 2 is read, yet the line BuildCommandLine writes
                     // for it holds only the dot, because its phone is empty.
                     EXPECT_EQ(d.Get_SmsType(3), 5);
                     EXPECT_EQ(d.Get_SmsPhone(3), "+79001234567");
                     EXPECT_EQ(d.Get_SmsType(4), 2);
                     EXPECT_EQ(BuildCommandLine(d, K_SmsPhone, 3), "sn4-.");
                 }},
        ReadCase{"high_bytes_in_names", "oa-\xCE\xE1\xFA\xE5\xEA\xF2 \xB9" "1\r\n",
                 [](const auto& d) { EXPECT_EQ(Cp1251ToUtf8(d.Get_DeviceName()), "Объект №1"); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Reader, TextEndingWithoutLineEnd) {
    // The text buffer always ends its lines; a bare text may not.
    T_Command_DEVICE d;
    d.SetDefaults();
    // ReadConfiguration is called on raw text here, without LoadTextBuffer. The version value
    // after the last keyword ends with the text, not with a line end.
    ReadConfiguration("st-5\r\nKorvant-abc", d);
    EXPECT_EQ(d.Get_Version(), "??????"); // a text value cut by the end stays empty
    // The same device is read again, so earlier values persist. A text value cut by the end is
    // kept for oa, unlike the version above.
    ReadConfiguration("oa-X", d);
    EXPECT_EQ(d.Get_DeviceName(), "X");
    // An empty text changes nothing.
    ReadConfiguration("", d);
    EXPECT_EQ(d.Get_Version(), "??????");
}

// Text values lose the blanks that pad their line, however many, and keep
// the ones inside.
TEST(Reader, TextValuesLoseTheirPaddingBlanks) {
    // The loop goes from zero up to forty blanks. Trimming must not depend on a fixed amount of
    // padding.
    for (std::size_t k = 0; k <= 40; ++k) {
        const std::string blanks(k, ' ');
        const T_Command_DEVICE d =
            Read("la2-  Big  hall" + blanks + "\r\n" + "ua007-Ann" + blanks + ".ba98" + blanks);
        EXPECT_EQ(d.Get_ShleifName(2), "Big  hall") << k;
        EXPECT_EQ(d.Get_KeyName(7), "Ann") << k;
        // ba98 reversed is 89ab, which is upper-cased and zero-padded to twelve characters.
        EXPECT_EQ(d.Get_KeyCode(7), "0000000089AB") << k;
    }
}

TEST(Reader, FileKeyRule) {
    struct Case {
        const char* key;
        const char* oldKey;
        const char* given;
        const char* newKey;
        const char* newOld;
    };
    // Each row is key, old key, given key, then the expected key and old key. An empty key takes
    // the old key if there is one, otherwise the given key. An empty old key takes the given key.
    // For example, row {"", "O", "K"} gives key O and keeps old O, and row {"N", "", "K"} keeps N
    // and sets old to K.
    const Case cases[] = {
        {"", "", "", "", ""},       {"", "", "K", "K", "K"},     {"", "O", "K", "O", "O"},
        {"N", "", "K", "N", "K"},   {"N", "O", "K", "N", "O"},   {"", "O", "", "O", "O"},
    };
    for (const Case& c : cases) {
        T_Command_DEVICE d;
        d.SetDefaults();
        d.Set_FileKey(c.key);
        d.Set_FileKeyOld(c.oldKey);
        ApplyFileKeyRule(d, c.given);
        EXPECT_EQ(d.Get_FileKey(), c.newKey) << c.key << "/" << c.oldKey << "/" << c.given;
        EXPECT_EQ(d.Get_FileKeyOld(), c.newOld) << c.key << "/" << c.oldKey << "/" << c.given;
    }
}

} // namespace
