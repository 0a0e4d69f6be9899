// The command diff: two configurations compared item by item, in the words
// of the editor's pages. Exit statuses as diff(1) has them: 0 equal,
// 1 different, 2 trouble; an encrypted file that cannot be opened gives
// the container's status as in every command.
#include <iostream>

#include "cli/cli.h"
#include "format/crypto_container.h"
#include "format/file_list.h"
#include "items/items.h"
#include "model/cp1251.h"

namespace zavro::cli {

namespace {

constexpr int kExitDifferent = 1;
constexpr int kExitTrouble = 2;

// Trouble is reported in one line, without the usage text, so that a
// script's log stays readable.
int Trouble(const std::string& problem) {
    std::cerr << "zavro6ip-cli: diff: " << problem << "\n";
    return kExitTrouble;
}

// Takes --key-a KEY, --key-b KEY and their "=" forms at args[i].
bool ParseKeyOption(const std::vector<std::string>& args, std::size_t& i, InputSpec& a,
                    InputSpec& b, std::string& problem) {
    const std::string& arg = args[i];
    for (auto [name, spec] : {std::pair{std::string("--key-a"), &a}, std::pair{std::string("--key-b"), &b}}) {
        if (arg == name) {
            if (i + 1 >= args.size()) problem = "option " + name + " needs a value";
            else spec->key = args[++i];
            return true;
        }
        if (arg.rfind(name + "=", 0) == 0) {
            spec->key = arg.substr(name.size() + 1);
            return true;
        }
    }
    return false;
}

// Opens one side; a file that cannot be read is trouble (2) here, not 1,
// since 1 means "different".
int OpenSide(const InputSpec& input, const char* option, T_Command_DEVICE& device) {
    if (IsEncryptedFileName(input.path)) {
        if (!input.key) return Trouble(input.path + " is encrypted and needs " + option);
        if (TrimCryptoText(Utf8ToCp1251(*input.key)).empty())
            return Trouble(std::string(option) + " needs a key that is not empty");
    }
    const int status = OpenInput(input, device);
    return status == kExitFileError ? kExitTrouble : status;
}

} // namespace

int CmdDiff(const std::vector<std::string>& args) {
    InputSpec a;
    InputSpec b;
    bool showSecrets = false;
    std::string problem;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (ParseKeyOption(args, i, a, b, problem)) {
            if (!problem.empty()) return Trouble(problem);
            continue;
        }
        if (args[i] == "--show-secrets") {
            showSecrets = true;
            continue;
        }
        if (args[i].size() > 1 && args[i][0] == '-') return Trouble("unknown option '" + args[i] + "'");
        if (a.path.empty()) a.path = args[i];
        else if (b.path.empty()) b.path = args[i];
        else return Trouble("more than two files");
    }
    if (b.path.empty()) return Trouble("two files are needed");

    T_Command_DEVICE deviceA;
    T_Command_DEVICE deviceB;
    if (const int status = OpenSide(a, "--key-a", deviceA); status != kExitOk) return status;
    if (const int status = OpenSide(b, "--key-b", deviceB); status != kExitOk) return status;

    const std::vector<items::ItemDifference> differences =
        items::CompareConfigurations(deviceA, deviceB);
    if (differences.empty()) return kExitOk;

    // Page caption, then one line per item: its label and how it changed.
    const items::Page* page = nullptr;
    for (const items::ItemDifference& d : differences) {
        if (!page || *page != d.page) {
            page = &d.page;
            std::cout << items::PageCaption(d.page) << "\n";
        }
        std::cout << "  " << d.label << ": " << items::DifferenceText(d, showSecrets) << "\n";
    }
    std::cout.flush();
    return std::cout ? kExitDifferent : Trouble("cannot write to standard output");
}

} // namespace zavro::cli
