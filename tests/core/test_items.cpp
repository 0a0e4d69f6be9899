// The table of the configuration's items and the comparison built on it.
#include <functional>

#include <gtest/gtest.h>

#include "items/items.h"
#include "model/cp1251.h"
#include "support/default_device.h"

namespace zavro::items {
namespace {

using testing_support::Defaults;

// Expected texts are written in UTF-8 here, while item values hold CP1251. This converts the
// former to the latter.
std::string W(std::string_view utf8) {
    return Utf8ToCp1251(utf8);
}


// ListItems yields one value for each instance of each table row, with pages in non-decreasing
// order. Every page before Page::Text has at least one item. Text holds only lines that no page
// shows.
TEST(Items, EveryItemInPageOrderWithItsLabel) {
    const std::vector<ItemValue> list = ListItems(Defaults());
    std::size_t expected = 0;
    for (const ItemRow& row : ItemTable()) expected += static_cast<std::size_t>(row.count);
    ASSERT_EQ(list.size(), expected);
    for (std::size_t i = 1; i < list.size(); ++i)
        EXPECT_LE(static_cast<int>(list[i - 1].page), static_cast<int>(list[i].page)) << list[i].label;
    // Every page of the editor has items.
    for (int p = 0; p < static_cast<int>(Page::Text); ++p)
        EXPECT_TRUE(std::any_of(list.begin(), list.end(),
                                [p](const ItemValue& v) { return static_cast<int>(v.page) == p; }))
            << PageCaption(static_cast<Page>(p));
    // A label joins the instance and the field, as in "ключ №12, Код управления".
    const auto key = std::find_if(list.begin(), list.end(), [](const ItemValue& v) {
        return v.label == "ключ №12, Код управления";
    });
    ASSERT_NE(key, list.end());
    EXPECT_EQ(key->page, Page::Keys);
    EXPECT_FALSE(key->secret);
    EXPECT_STREQ(PageCaption(Page::Keys), "Ключи");
    EXPECT_STREQ(PageCaption(Page::Ext), "Расширения");
}

// The exact list and order of the items flagged secret.
TEST(Items, SecretsAreTheFileKeysTheIpUdpKeyAndThePasswords) {
    std::vector<std::string> secrets;
    for (const ItemValue& v : ListItems(Defaults()))
        if (v.secret) secrets.push_back(v.label);
    EXPECT_EQ(secrets, (std::vector<std::string>{
                           "Ключ шифрования файла", "\"Старый\" ключ (для смены ключа)",
                           "Пароль удаленного управления", "ключ шифрации, часть 1",
                           "ключ шифрации, часть 2", "ключ шифрации, часть 3",
                           "ключ шифрации, часть 4", "SIM-карта №1, Пароль", "SIM-карта №2, Пароль"}));
}

// An edit applied to the defaults, together with the page, label, shown value and secret flag its
// single difference must have.
struct Change {
    const char* what;
    std::function<void(T_Command_DEVICE&)> apply;
    Page page;
    const char* label;
    const char* shownB; // UTF-8
    bool secret;
};

// Shown values are the page's display form. Stored commas in addresses become dots, IP octets are
// padded to three digits, partition sets collapse into ranges, and a key part becomes eight
// dash-separated hex bytes: "a1" becomes "00-00-00-00-00-00-00-A1".
TEST(Items, OneChangedItemIsTheOnlyDifference) {
    const Change changes[] = {
        {"key code", [](T_Command_DEVICE& d) { d.Set_KeyCode(12, "00000A1B2C3D"); }, Page::Keys,
         "ключ №12, Код управления", "00000A1B2C3D", false},
        {"loop type", [](T_Command_DEVICE& d) { d.Set_ShleifType(3, 6); }, Page::Shleifs,
         "шлейф №3, Тип шлейфа", "охранный КТС", false},
        {"partition set", [](T_Command_DEVICE& d) { d.Set_ReleParts(2, {1, 2, 3, 5}); }, Page::Rele,
         "реле №2, Разделы", "1-3,5", false},
        {"IP address", [](T_Command_DEVICE& d) { d.Set_LanIP("192,168,1,5"); }, Page::Lan,
         "IP-адрес", "192.168.001.005", false},
        {"SMS type", [](T_Command_DEVICE& d) { d.Set_SmsType(2, 1); }, Page::Sms,
         "телефон №2, Режим отправки сообщений", "ТРЕВОЖНЫЕ", false},
        {"GPRS server", [](T_Command_DEVICE& d) { d.Set_GprsServer(2, 1, "srv,example,org"); },
         Page::Gprs, "SIM-карта №2, сервер №1, адрес", "srv.example.org", false},
        {"password", [](T_Command_DEVICE& d) { d.Set_GprsPassword(1, "pa,ss"); }, Page::Gprs,
         "SIM-карта №1, Пароль", "pa.ss", true},
        {"IP/UDP key", [](T_Command_DEVICE& d) { d.Set_CryptKey(3, "a1"); }, Page::IpUdp,
         "ключ шифрации, часть 3", "00-00-00-00-00-00-00-A1", true},
        {"SMS control", [](T_Command_DEVICE& d) { d.Set_RuleSMS(1); }, Page::Mode,
         "Управление при помощи SMS", "только постановка/снятие", false},
    };
    const T_Command_DEVICE a = Defaults();
    for (const Change& c : changes) {
        T_Command_DEVICE b = Defaults();
        c.apply(b);
        const std::vector<ItemDifference> diff = CompareConfigurations(a, b);
        ASSERT_EQ(diff.size(), 1u) << c.what;
        EXPECT_EQ(diff[0].page, c.page) << c.what;
        EXPECT_EQ(diff[0].label, c.label) << c.what;
        EXPECT_EQ(diff[0].b, W(c.shownB)) << c.what;
        // The two sides must differ, so a difference is more than a matching label.
        EXPECT_NE(diff[0].a, diff[0].b) << c.what;
        EXPECT_EQ(diff[0].secret, c.secret) << c.what;
        EXPECT_TRUE(CompareConfigurations(b, b).empty()) << c.what;
    }
}

// CompareItems sees only what pages show. CompareConfigurations also compares text lines, and a
// line that no item covers is reported under Page::Text, labelled by its keyword, with whole lines
// as the two values.
TEST(Items, AValueNoPageShowsIsReportedByItsLine) {
    // Loop 3 has no delay (type 2), so its stored delay shows nowhere.
    const T_Command_DEVICE a = Defaults();
    T_Command_DEVICE b = Defaults();
    // Index 2 is loop 3, since instances are numbered from one. Value2 holds its delay.
    b.Commands(K_ShleifMode)[2].Value2 = 30;
    EXPECT_TRUE(CompareItems(a, b).empty());
    const std::vector<ItemDifference> diff = CompareConfigurations(a, b);
    ASSERT_EQ(diff.size(), 1u);
    EXPECT_EQ(diff[0].page, Page::Text);
    EXPECT_EQ(diff[0].label, "lm3");
    EXPECT_EQ(diff[0].a, "lm3-2.0");
    EXPECT_EQ(diff[0].b, "lm3-2.30");
    EXPECT_FALSE(diff[0].secret);
    b.Set_SmsPassword("1234");
    EXPECT_TRUE(CompareLines(a, b)[0].secret); // "!!" comes before "lm"
}

TEST(Items, AChangedSecretReadsAsChangedUnlessSecretsAreShown) {
    // The fields in order are page, label, a, b and secret.
    const ItemDifference plain{Page::Gprs, "APN-сервер", "old", "\xed\xee\xe2", false};
    const ItemDifference secret{Page::Gprs, "Пароль", "", "new", true};
    // Values are quoted around an arrow. A secret difference reads only "изменён" unless the
    // second argument asks for secrets, and then it is quoted like any other value, even an empty
    // one.
    EXPECT_EQ(DifferenceText(plain, false), "\"old\" -> \"нов\"");
    EXPECT_EQ(DifferenceText(secret, false), "изменён");
    EXPECT_EQ(DifferenceText(secret, true), "\"\" -> \"new\"");
}

} // namespace
} // namespace zavro::items
