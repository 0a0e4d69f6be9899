// Patches: the lines in which one configuration's text differs from
// another's, checked line by line and read over a configuration.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "format/patch.h"
#include "format/reader.h"
#include "format/text_buffer.h"
#include "format/writer.h"
#include "support/default_device.h"
#include "validation/validation.h"

namespace zavro {
namespace {

using testing_support::Defaults;

struct LineCase {
    const char* name;
    std::string patch;
    std::size_t badLine; // 0: the patch passes
};

class PatchLines : public testing::TestWithParam<LineCase> {};

TEST_P(PatchLines, FirstLineThatIsNoCommandIsNamed) {
    const LineCase& c = GetParam();
    const std::optional<PatchLineProblem> bad = FindBadPatchLine(c.patch);
    if (c.badLine == 0) {
        EXPECT_FALSE(bad) << bad->number << ": " << bad->text;
        return;
    }
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->number, c.badLine);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PatchLines,
    testing::Values(LineCase{"Written",
                             "sc-newcomm                                   \r\nlm3-6.0\r\n", 0},
                    LineCase{"Key", "ua12-!Ivan      .DCBA\r\n", 0},
                    LineCase{"VersionLine", "Korvant-Config GSM4 soft v.3.0\r\n", 0},
                    LineCase{"LfAndBlanks", "  st-30  \n\n   \nla3-Hall\n", 0},
                    LineCase{"CommentsCarryNothing", "; the new APN\r\nst-30 ; siren\r\n$\r\n", 0},
                    LineCase{"Empty", "", 0}, LineCase{"Word", "st-30\r\ngarbage\r\n", 2},
                    LineCase{"IndexOutOfRange", "la17-X\r\n", 1},
                    LineCase{"ValueNotNumber", "st-30\r\nsd-60\r\nst-123456\r\n", 3},
                    LineCase{"TwoCommandsOnALine", "st-30 sd-60\r\n", 1},
                    LineCase{"CommandWithoutValues", "fe\r\n", 1},
                    LineCase{"ListWithoutItsText", "su3-5,7\r\n", 1},
                    LineCase{"Tab", "st-30\r\n\t\r\n", 2},
                    LineCase{"CommentEndsAtDollar", "; note $ junk\r\n", 1},
                    LineCase{"Nul",
                             std::string("st-30\r\nsd-6\0"
                                         "0\r\n",
                                         12),
                             2},
                    LineCase{"Number", "12\r\n", 1}),
    [](const testing::TestParamInfo<LineCase>& i) { return i.param.name; });

// ---- A patch read over the configuration it was made from gives the other

// What the panels' files hold: written by the configurator, or by hand
// with other line ends, comments and most commands left out.
std::string BaseText(int which) {
    T_Command_DEVICE d = Defaults();
    d.Set_FileKey("site-key");
    switch (which) {
    case 0: return ConfigurationText(d);
    case 1:
        d.Set_DeviceName("Sklad 7");
        d.Set_GprsAPN(1, "internet,operator,ru");
        d.Set_KeyName(1, "!Petrov");
        d.Set_KeyCode(1, "00000000ABCD");
        d.Set_KeyParts(1, PartSet{1, 2});
        d.Set_SmsType(2, 1);
        d.Set_SmsPhone(2, "+79001234567");
        return ConfigurationText(d);
    default: return "; site 12\nks1-site-key\noa-Hall\nlm3-2.90\nsn2-1.+79007654321\n";
    }
}

struct ChangeCase {
    const char* name;
    std::function<void(T_Command_DEVICE&)> change;
};

const ChangeCase kChanges[] = {
    {"GprsServer", [](T_Command_DEVICE& d) { d.Set_GprsServer(1, 1, "010,000,000,001"); }},
    {"Apn", [](T_Command_DEVICE& d) { d.Set_GprsAPN(1, "m2m,operator,ru"); }},
    {"KeyAdded",
     [](T_Command_DEVICE& d) {
         d.Set_KeyName(5, "!Sidorov");
         d.Set_KeyCode(5, "0000001234EF");
         d.Set_KeyParts(5, PartSet{3});
     }},
    {"LoopType", [](T_Command_DEVICE& d) { d.Set_ShleifType(3, 6); }},
    {"PhoneRemoved",
     [](T_Command_DEVICE& d) {
         d.Set_SmsType(2, 0);
         d.Set_SmsPhone(2, "");
     }},
    {"Nothing", [](T_Command_DEVICE&) {}},
};

TEST(Patch, ReadOverItsOwnConfigurationGivesTheOther) {
    for (int base = 0; base < 3; ++base) {
        const std::string text = LoadTextBuffer(BaseText(base));
        for (const ChangeCase& c : kChanges) {
            SCOPED_TRACE(std::to_string(base) + " " + c.name);
            T_Command_DEVICE a;
            OpenConfiguration(text, "", a);
            T_Command_DEVICE b = a;
            c.change(b);
            const std::string patch = MakePatch(a, b);
            EXPECT_EQ(patch.empty(), ConfigurationText(a) == ConfigurationText(b));
            EXPECT_FALSE(FindBadPatchLine(patch));

            T_Command_DEVICE patched;
            OpenPatched(text, patch, "", patched);
            EXPECT_EQ(ConfigurationText(patched), ConfigurationText(b));
        }
    }
}

TEST(Patch, HoldsOnlyTheChangedLinesInTheWritersForm) {
    T_Command_DEVICE a = Defaults();
    T_Command_DEVICE b = a;
    b.Set_ShleifType(3, 6);
    b.Set_GprsAPN(1, "m2m");
    // In the writer's order (loops before GPRS), padded to 45, CR LF.
    EXPECT_EQ(MakePatch(a, b), "lm3-6.0                                      \r\n"
                               "ga1-m2m                                      \r\n");
    EXPECT_EQ(MakePatch(a, a), "");
}

TEST(Patch, IsReadAfterTheTextAsOneText) {
    // The version fallback comes from the configuration's first line, not
    // the patch's; the key that deciphered a container fills the file keys.
    T_Command_DEVICE d;
    OpenPatched("My site\r\noa-Old\r\n", "oa-New\r\n", "k-2024", d);
    EXPECT_EQ(d.Get_Version(), "my site");
    EXPECT_EQ(d.Get_DeviceName(), "New");
    EXPECT_EQ(d.Get_FileKey(), "k-2024");
    // A text that does not end its last line still starts the patch on a line of its own.
    OpenPatched("oa-Old", "st-30\r\n", "", d);
    EXPECT_EQ(d.Get_DeviceName(), "Old");
    EXPECT_EQ(d.Get_SirenTime(), 30);
}

TEST(ValidateUnattended, StopsAtTheFirstFailureOrTakesTheDefaults) {
    T_Command_DEVICE d = Defaults();
    d.Set_FileKey("k");
    d.Set_SirenTime(5000);
    const auto failure = validation::ValidateUnattended(d);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->item.control, "E_Indic_Sirena");
    EXPECT_EQ(d.Get_SirenTime(), 5000);

    int defaults = 0;
    EXPECT_FALSE(validation::ValidateUnattended(
        d, true, [&](const validation::FailureReport&) { ++defaults; }));
    EXPECT_EQ(defaults, 1);
    EXPECT_EQ(d.Get_SirenTime(), 90);
}

} // namespace
} // namespace zavro
