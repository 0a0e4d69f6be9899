// The tool's texts: one table in English and Russian, and the language
// the locale settings choose, seen in the tool's usage and messages.
#include <regex>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "cli/texts.h"
#include "support/cli_run.h"

namespace zavro::cli {
namespace {

// Looks for the UTF-8 lead bytes 0xD0 and 0xD1, which begin the two-byte encodings of the basic
// Cyrillic letters.
bool HasCyrillic(const std::string& s) {
    return s.find('\xD0') != std::string::npos || s.find('\xD1') != std::string::npos;
}

bool IsAscii(const std::string& s) {
    for (const char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// Uses a multiset, so repeats count: "%1 %1" and "%1" give different results.
std::multiset<std::string> Matches(const std::string& text, const std::regex& pattern) {
    std::multiset<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern);
         it != std::sregex_iterator(); ++it)
        found.insert(it->str());
    return found;
}

// Every row needs a non-empty ASCII English text and a Russian text containing Cyrillic. Both
// texts need the same placeholders the same number of times, in any order.
TEST(CliTexts, EveryTextIsInBothLanguagesWithTheSameValues) {
    const std::regex placeholder("%[1-9]");
    for (const TextRow& row : TextTable()) {
        SCOPED_TRACE(row.english);
        const std::string en = row.english;
        const std::string ru = row.russian;
        EXPECT_FALSE(en.empty());
        EXPECT_TRUE(IsAscii(en));
        EXPECT_TRUE(HasCyrillic(ru)) << ru;
        EXPECT_EQ(Matches(en, placeholder), Matches(ru, placeholder));
    }
}

TEST(CliTexts, BothUsagesNameTheSameCommandsAndOptions) {
    // The enum value is used as an index into the table, so the rows must follow the order of
    // Text.
    const std::string en = TextTable()[static_cast<int>(Text::Usage)].english;
    const std::string ru = TextTable()[static_cast<int>(Text::Usage)].russian;
    // The synopsis lines (a command or an option after two blanks, up to
    // the column of the descriptions) are the same in both.
    auto synopsis = [](const std::string& usage) {
        // Keeps each line that starts with exactly two blanks and then a lowercase letter or a
        // dash, cut at its first run of three blanks. For example, "  find --code X   finds..."
        // gives "  find --code X".
        std::multiset<std::string> lines;
        // With multiline, ^ matches at the start of every line of the usage, not only at the start
        // of the text.
        const std::regex line(R"(^  [a-z-][^\n]*)", std::regex::multiline);
        for (const std::string& l : Matches(usage, line))
            lines.insert(l.substr(0, l.find("   ")));
        return lines;
    };
    EXPECT_EQ(synopsis(en), synopsis(ru));
    EXPECT_EQ(synopsis(en).size(), 18u); // 15 commands, diff --patch, recover N, --help
    // A command counts only at the start of a line, after two blanks and followed by a blank. That
    // way one command's name cannot be satisfied by a longer word.
    for (const char* command : {"new", "convert", "check", "list", "print", "diff", "apply", "history", "find",
                                "revoke-key", "recover", "init", "log", "show", "sync"})
        EXPECT_NE(en.find("\n  " + std::string(command) + " "), std::string::npos) << command;
    // Options are found as plain substrings anywhere in the usage.
    for (const char* option :
         {"--key", "--key-file", "--key-a", "--key-b", "--show-secrets", "--patch", "--json",
          "--code", "--phone", "--server", "--text",
          "--dry-run", "--all", "--repair", "-v", "-o", "--help", "--version"})
        EXPECT_NE(en.find(option), std::string::npos) << option;
}

// Cases for ChoosesRussian. The first of LC_ALL, LC_MESSAGES and LANG that is set and non-empty
// decides, and empty strings are passed over. A value counts as Russian only when it starts with a
// lowercase "ru". So "rus" and "ru_UA" are Russian, while "RU_ru" and "C" are not, and the charset
// suffix does not matter.
TEST(CliTexts, TheFirstSetLocaleVariableDecides) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        bool russian;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, false},
        {nullptr, nullptr, "ru_RU.UTF-8", true},
        {nullptr, nullptr, "ru", true},
        {nullptr, nullptr, "en_US.UTF-8", false},
        {nullptr, nullptr, "C.UTF-8", false},
        {"C", nullptr, "ru_RU.UTF-8", false},
        {"", "ru_RU.UTF-8", "en_US.UTF-8", true},
        {"", "", "ru_UA.UTF-8", true},
        {nullptr, "en_GB.UTF-8", "ru_RU.UTF-8", false},
        {"ru_RU.KOI8-R", "en_US", "en_US", true},
        {nullptr, nullptr, "rus", true},
        {nullptr, nullptr, "RU_ru", false},
    };
    // A null setting is shown as "-" in the failure message.
    for (const Case& c : cases)
        EXPECT_EQ(ChoosesRussian(c.lcAll, c.lcMessages, c.lang), c.russian)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " "
            << (c.lang ? c.lang : "-");
}

// ---- The tool under locale settings

using CliLocale = testing_support::CliTest;

// Runs the real tool under each setting. env clears all four variables first, so nothing is
// inherited from the test's own environment.
TEST_F(CliLocale, UsageAndMessagesFollowTheLocale) {
    struct Case {
        const char* settings; // put before the tool, after every setting is cleared
        bool russian;
    };
    const Case cases[] = {
        {"", false},
        {"LANG=ru_RU.UTF-8", true},
        {"LANG=en_US.UTF-8", false},
        {"LC_ALL=C.UTF-8 LANG=ru_RU.UTF-8", false},
        {"LC_ALL= LC_MESSAGES=ru_RU.UTF-8 LANG=en_US.UTF-8", true},
        {"LC_MESSAGES=en_US.UTF-8 LANG=ru_RU.UTF-8", false},
        {"LC_ALL=ru_RU.UTF-8 LANG=C", true},
        {"LANGUAGE=ru LANG=C.UTF-8", false}, // LANGUAGE is not one of the settings
    };
    // bad.ini fails check, and p.txt's only line is not a command, which gives a known error from
    // apply.
    Write("bad.ini", "st-30\r\n"); // no file key: check's block
    Write("p.txt", "nonsense\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        const std::string env =
            std::string("env -u LC_ALL -u LC_MESSAGES -u LANG -u LANGUAGE ") + c.settings;
        // rfind(prefix, 0) == 0 tests that the output starts with the prefix.
        const auto help = Run("--help", env);
        EXPECT_EQ(help.status, 0);
        EXPECT_EQ(
            help.out.rfind(c.russian ? "использование: zavro6ip-cli" : "usage: zavro6ip-cli", 0),
            0u)
            << help.out;

        const auto unknown = Run("frobnicate", env);
        EXPECT_EQ(unknown.status, 2);
        EXPECT_EQ(unknown.err.rfind(c.russian ? "zavro6ip-cli: неизвестная команда \"frobnicate\"\n"
                                              : "zavro6ip-cli: unknown command 'frobnicate'\n",
                                    0),
                  0u)
            << unknown.err;

        // Calling diff with one file fails, and the whole of stderr is compared.
        EXPECT_EQ(Run("diff bad.ini", env).err, c.russian
                                                    ? "zavro6ip-cli: diff: нужны два файла\n"
                                                    : "zavro6ip-cli: diff: two files are needed\n");
        EXPECT_EQ(
            Run("apply p.txt bad.ini", env).err,
            c.russian
                ? "zavro6ip-cli: apply: p.txt:1: не команда конфигурации: nonsense\n"
                : "zavro6ip-cli: apply: p.txt:1: not a command of the configuration: nonsense\n");

        // What the tool says about a configuration stays as the configurator says it.
        const auto check = Run("check bad.ini", env);
        // Status 3 means the check failed. The page and error texts are in Russian under every
        // setting.
        EXPECT_EQ(check.status, 3);
        EXPECT_EQ(check.out.rfind(
                      "Страница: Общие\nОшибка: Не задан ключ шифрования файла конфигурации\n", 0),
                  0u)
            << check.out;
    }
}

} // namespace
} // namespace zavro::cli
