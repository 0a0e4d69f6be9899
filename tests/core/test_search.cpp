// Searching configurations: the index of a configuration's values, typed
// text matched with separators ignored and addresses by value, the tool's
// criteria, a key revoked, and the index made by the file list's workers.
#include <filesystem>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "format/file_list.h"
#include "format/writer.h"
#include "items/search.h"
#include "model/cp1251.h"
#include "support/default_device.h"

namespace zavro::items {
namespace {

using Change = std::function<void(T_Command_DEVICE&)>;

// Every configuration starts from the same defaults and gets only the one change, so a hit can
// come only from the changed value.
T_Command_DEVICE Device(const Change& change) {
    T_Command_DEVICE d = testing_support::Defaults();
    change(d);
    return d;
}

// Key slot 17 receives a Cyrillic name, a twelve-digit code and partition set {1}. The
// expectations show this slot labelled "№017" and the code as it was set.
void KeyIvanov(T_Command_DEVICE& d) {
    d.Set_KeyName(17, Utf8ToCp1251("Иванов"));
    d.Set_KeyCode(17, "766C963715FF");
    d.Set_KeyParts(17, PartSet{1});
}

// A typed query paired with the FoundText string expected when codes are shown; nullptr in found
// means FindText must return nothing.
struct TextCase {
    const char* name;
    Change change;
    const char* typed;
    const char* found; // FoundText with codes shown; nullptr: nothing found
};

TEST(Search, TypedTextFindsShownValues) {
    const TextCase cases[] = {
        {"key code, separators and case", KeyIvanov, "766c-9637 15ff", "Ключ №017 \"Иванов\": код 766C963715FF"},
        {"key name", KeyIvanov, "ИВАН", "Ключ №017 \"Иванов\""},
        {"phone written otherwise", [](T_Command_DEVICE& d) { d.Set_SmsPhone(2, "+79001234567"); },
         "+7 (900) 123-45-67", "Телефон №2, Номер телефона: +79001234567"},
        {"address by value", [](T_Command_DEVICE& d) { d.Set_GprsServer(1, 2, "010,000,000,001"); },
         "10.0.0.1", "SIM-карта №1, сервер №2, адрес: 010.000.000.001"},
        {"server name", [](T_Command_DEVICE& d) { d.Set_LanServer(3, "pult,example,ru"); }, "PULT.EXAMPLE",
         "Сервер №3, адрес: pult.example.ru"},
        {"APN", [](T_Command_DEVICE& d) { d.Set_GprsAPN(1, "internet,mts,ru"); }, "mts.ru",
         "SIM-карта №1, APN-сервер: internet.mts.ru"},
        {"alias", [](T_Command_DEVICE& d) { d.Set_DeviceName(Utf8ToCp1251("Склад 7")); }, "склад",
         "Псевдоним: Склад 7"},
        {"file key is secret", [](T_Command_DEVICE& d) { d.Set_FileKey("secret77"); }, "secret77", nullptr},
        {"GPRS password is secret", [](T_Command_DEVICE& d) { d.Set_GprsPassword(1, "pass,word"); }, "pass.word",
         nullptr},
        {"an empty code is not a value", [](T_Command_DEVICE&) {}, "000000000000", nullptr},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string index = BuildSearchIndex(Device(c.change));
        const std::optional<SearchEntry> entry = FindText(index, MakeTextQuery(c.typed));
        // Presence is asserted first, so an unexpected or missing hit stops the case before the
        // entry is dereferenced.
        ASSERT_EQ(entry.has_value(), c.found != nullptr);
        if (entry) {
            // The true argument asks for the code to appear in the label.
            EXPECT_EQ(FoundText(index, *entry, true), c.found);
        }
    }
}

// With false, the label still names the slot and the key but ends at "код" and leaves the code
// out.
TEST(Search, HiddenCodesNameTheKeyWithoutItsCode) {
    const std::string index = BuildSearchIndex(Device(KeyIvanov));
    const auto entry = FindText(index, MakeTextQuery("766C"));
    ASSERT_TRUE(entry);
    EXPECT_EQ(FoundText(index, *entry, false), "Ключ №017 \"Иванов\": код");
}

// Separators are dropped, letters are upper-cased and the code is padded on the right to twelve
// digits ("ab-cd" gives "ABCD00000000"). Thirteen digits, a non-hex letter and an empty text give
// nullopt.
TEST(Search, KeyCodesAsThePageStoresThem) {
    EXPECT_EQ(NormalKeyCode("ab-cd"), "ABCD00000000");
    EXPECT_EQ(NormalKeyCode("76:6C:96:37:15:FF"), "766C963715FF");
    EXPECT_EQ(NormalKeyCode("0000"), std::nullopt);
    EXPECT_EQ(NormalKeyCode("1234567890ABC"), std::nullopt);
    EXPECT_EQ(NormalKeyCode("12G4"), std::nullopt);
    EXPECT_EQ(NormalKeyCode(""), std::nullopt);
}

// Each label is joined to the raw stored value, so slot 20 shows its lower-case "766c963715ff"
// while the query was upper-case.
std::vector<std::string> Labels(const std::vector<SearchEntry>& entries) {
    std::vector<std::string> labels;
    for (const SearchEntry& e : entries) labels.push_back(EntryLabel(e) + "=" + std::string(e.value));
    return labels;
}

// Each criterion that is set must find something. The result gathers the entries of all of them:
// the code criterion alone finds two keys, and code plus phone finds three entries. A criterion
// that finds nothing (port 5001, or another phone) empties the whole result.
TEST(Search, EveryCriterionMustFind) {
    const std::string index = BuildSearchIndex(Device([](T_Command_DEVICE& d) {
        KeyIvanov(d);
        d.Set_KeyCode(20, "766c963715ff");
        d.Set_LanServer(1, "010,000,000,001");
        d.Set_LanPort(1, 5000);
        d.Set_SmsPhone(1, "+79001234567");
    }));
    Criteria code;
    code.code = NormalKeyCode("766C-9637-15FF");
    EXPECT_EQ(Labels(FindAll(index, code)),
              (std::vector<std::string>{"ключ №17, Код управления=766C963715FF",
                                        "ключ №20, Код управления=766c963715ff"}));
    Criteria server;
    server.server = AddressValue("10.0.0.1");
    server.port = 5000;
    EXPECT_EQ(Labels(FindAll(index, server)),
              (std::vector<std::string>{"сервер №1, адрес=010.000.000.001", "сервер №1, UDP-порт=5000"}));
    server.port = 5001;
    EXPECT_TRUE(FindAll(index, server).empty());
    Criteria both = code;
    both.phone = NormalPhone("+7 900 123-45-67");
    EXPECT_EQ(FindAll(index, both).size(), 3u);
    both.phone = NormalPhone("+7 900 000-00-00");
    EXPECT_TRUE(FindAll(index, both).empty());
}

// Every slot holding the code loses it, and the slot numbers come back in ascending order. Slot 17
// is included even after its type changed to 1. Slot 3's different code "ABCD" is untouched.
TEST(Search, RevokingEmptiesOnlyTheCodeOfEveryHolder) {
    T_Command_DEVICE d = Device([](T_Command_DEVICE& d) {
        KeyIvanov(d);
        d.Set_KeyType(17, 1);
        d.Set_KeyCode(20, "766c963715ff");
        d.Set_KeyCode(3, "ABCD");
    });
    const T_Command_DEVICE before = d;
    EXPECT_EQ(RevokeKeyCode(d, "766C963715FF"), (std::vector<int>{17, 20}));
    EXPECT_EQ(d.Get_KeyCode(17), "");
    EXPECT_EQ(d.Get_KeyCode(20), "");
    // Slot, name, mode and partitions stay; nothing else changes.
    T_Command_DEVICE expected = before;
    expected.Set_KeyCode(17, "");
    expected.Set_KeyCode(20, "");
    // Comparing the whole written text proves the revocation touched only the two codes.
    EXPECT_EQ(ConfigurationText(d), ConfigurationText(expected));
    // A second revocation finds no holder left and returns an empty list.
    EXPECT_EQ(RevokeKeyCode(d, "766C963715FF"), std::vector<int>{});
    // Slot numbers are zero-padded to three digits.
    EXPECT_EQ(KeyNumberText(17), "№017");
}

TEST(Search, TheListsWorkersIndexEveryTextConfiguration) {
    namespace fs = std::filesystem;
    // The process id keeps parallel runs from sharing a folder. Clearing it first removes anything
    // a failed run left behind.
    const fs::path dir = fs::temp_directory_path() / ("zavro-search-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::vector<std::string> expected;
    for (int i = 0; i < 30; ++i) {
        const T_Command_DEVICE d = Device([i](T_Command_DEVICE& d) { d.Set_SmsPhone(1, "+7900" + std::to_string(i)); });
        char name[16];
        // Zero-padded names make the names' lexical order match i, which is also the order in
        // which expected is filled and in which Rows are compared.
        std::snprintf(name, sizeof name, "c%02d.ini", i);
        std::ofstream(dir / name, std::ios::binary) << ConfigurationText(d);
        expected.push_back(BuildSearchIndex(d));
    }
    FileList list;
    list.SetIndexer(BuildSearchIndex);
    T_Command_DEVICE probe;
    list.Build(dir.string(), probe);
    list.StartTesting(3);
    std::vector<std::size_t> filled;
    while (list.Testing()) list.TakeTested(filled);
    ASSERT_EQ(list.Rows().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(list.Rows()[i].index, expected[i]) << i;
    fs::remove_all(dir);
}

} // namespace
} // namespace zavro::items
