// The command diff: two configurations compared item by item, in the words
// of the editor's pages; with --json the same as a JSON object; with
// --patch the lines of B's configuration text that differ from A's, which
// read after A's text give B (the patch that apply reads over other
// configurations). Exit statuses as diff(1) has them: 0 equal (an empty
// patch), 1 different, 2 trouble; an encrypted file that cannot be opened
// gives the container's status as in every command.
#include <iostream>

#include "cli/cli.h"
#include "cli/json.h"
#include "cli/report.h"
#include "cli/texts.h"
#include "format/crypto_container.h"
#include "format/file_list.h"
#include "format/patch.h"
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
            if (i + 1 >= args.size()) problem = Tr(Text::OptionNeedsValue, {name});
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
        if (!input.key) return Trouble(Tr(Text::EncryptedNeedsOption, {input.path, option}));
        if (TrimCryptoText(Utf8ToCp1251(*input.key)).empty())
            return Trouble(Tr(Text::OptionNeedsNonEmptyKey, {option}));
    }
    const int status = OpenInput(input, device);
    return status == kExitFileError ? kExitTrouble : status;
}

} // namespace

int CmdDiff(const std::vector<std::string>& args) {
    InputSpec a;
    InputSpec b;
    bool showSecrets = false;
    bool patch = false;
    bool json = false;
    std::string out;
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
        if (args[i] == "--patch") {
            patch = true;
            continue;
        }
        if (args[i] == "--json") {
            json = true;
            continue;
        }
        if (ParseOutputOption(args, i, out, problem)) {
            if (!problem.empty()) return Trouble(problem);
            if (out.empty()) return Trouble(Tr(Text::OutputNeedsFile));
            continue;
        }
        if (args[i].size() > 1 && args[i][0] == '-') return Trouble(Tr(Text::UnknownOption, {args[i]}));
        if (a.path.empty()) a.path = args[i];
        else if (b.path.empty()) b.path = args[i];
        else return Trouble(Tr(Text::MoreThanTwoFiles));
    }
    if (b.path.empty()) return Trouble(Tr(Text::TwoFilesNeeded));
    if (!out.empty() && !patch) return Trouble(Tr(Text::OutputOnlyWithPatch));
    if (patch && json) return Trouble(Tr(Text::PatchAndJsonExclude));

    T_Command_DEVICE deviceA;
    T_Command_DEVICE deviceB;
    if (const int status = OpenSide(a, "--key-a", deviceA); status != kExitOk) return status;
    if (const int status = OpenSide(b, "--key-b", deviceB); status != kExitOk) return status;

    if (patch) {
        const std::string lines = MakePatch(deviceA, deviceB);
        if (WriteBytes(lines, out == "-" ? std::string() : out) != kExitOk) return kExitTrouble;
        return lines.empty() ? kExitOk : kExitDifferent;
    }

    const std::vector<items::ItemDifference> differences =
        items::CompareConfigurations(deviceA, deviceB);
    if (json) {
        JsonWriter writer(std::cout);
        writer.BeginObject();
        writer.Field("a", FileNameText(a.path));
        writer.Field("b", FileNameText(b.path));
        writer.Field("equal", differences.empty());
        writer.Key("differences");
        WriteDifferences(writer, differences, showSecrets);
        writer.EndObject();
    } else {
        PrintDifferences(std::cout, differences, showSecrets);
    }
    std::cout.flush();
    if (!std::cout) return Trouble(Tr(Text::CannotWriteStandardOutput));
    return differences.empty() ? kExitOk : kExitDifferent;
}

} // namespace zavro::cli
