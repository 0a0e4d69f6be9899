// The command find: which configurations hold a key, a phone, a server or
// a text.
//
//   zavro6ip-cli find [--code CODE] [--phone NUMBER] [--server ADDRESS[:PORT]]
//                     [--text TEXT] PATH... [--key KEY | --key-file F] [--json]
//
// A PATH that is a folder is searched as the configurator's list reads it:
// its *.ini files, then its *.cry files, each kind in file-name order, the
// files read by the list's workers. An encrypted container is searched
// whole with --key or --key-file, else by its plain summary (alias and
// identifier). Each criterion given must find an item in a configuration
// for it to be listed.
//
// One line per item found, tab-separated, in UTF-8: file, identifier, alias,
// page, item, value. Exit status 0 when something was found, 1 when
// nothing, 2 on trouble (an argument, a file that cannot be read).
#include "cli/find.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <thread>

#include "cli/cli.h"
#include "cli/json.h"
#include "cli/texts.h"
#include "format/crypto_container.h"
#include "format/file_list.h"
#include "format/reader.h"
#include "items/search.h"
#include "model/cp1251.h"

namespace zavro::cli {

namespace {

constexpr int kFound = 0;
constexpr int kNothing = 1;
constexpr int kTrouble = 2;

// Takes "--name VALUE" or "--name=VALUE" at args[i]; true when it was one.
bool TakeValue(const std::vector<std::string>& args, std::size_t& i, const std::string& name,
               std::optional<std::string>& slot, std::string& problem) {
    const std::string& a = args[i];
    if (a == name) {
        if (i + 1 >= args.size()) problem = Tr(Text::OptionNeedsValue, {name});
        else slot = args[++i];
        return true;
    }
    if (a.rfind(name + "=", 0) == 0) {
        slot = a.substr(name.size() + 1);
        return true;
    }
    return false;
}

// ADDRESS or ADDRESS:PORT; a port of 1 to 65535.
bool ParseServer(const std::string& text, items::Criteria& criteria) {
    std::string address = text;
    const auto colon = text.rfind(':');
    if (colon != std::string::npos) {
        const std::string port = text.substr(colon + 1);
        if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos)
            return false;
        const int number = std::stoi(port);
        if (number < 1 || number > 65535) return false;
        criteria.port = number;
        address = text.substr(0, colon);
    }
    if (address.empty()) return false;
    criteria.server = items::AddressValue(Utf8ToCp1251(address));
    return true;
}

// One configuration searched: what identifies it and its index.
struct Searched {
    std::string path;
    std::string ident; // as the list shows it
    std::string alias; // Windows-1251
    std::string index;
};

class Printer {
  public:
    explicit Printer(bool json) {
        if (!json) return;
        json_.emplace(std::cout);
        json_->BeginObject();
        json_->Key("matches");
        json_->BeginArray();
    }
    void Print(const Searched& c, const std::vector<items::SearchEntry>& found) {
        for (const items::SearchEntry& entry : found) {
            ++count_;
            const auto& item = items::ItemTable()[entry.item];
            const char* page = items::PageCaption(item.page);
            const std::string label = items::EntryLabel(entry);
            const std::string value = Cp1251ToUtf8(entry.value);
            if (!json_) {
                std::cout << c.path << '\t' << c.ident << '\t' << Cp1251ToUtf8(c.alias) << '\t' << page
                          << '\t' << label << '\t' << value << '\n';
                continue;
            }
            json_->BeginObject();
            json_->Field("path", FileNameText(c.path));
            json_->Field("ident", c.ident);
            json_->Field("alias", Cp1251ToUtf8(c.alias));
            json_->Field("page", page);
            json_->Field("item", label);
            json_->Field("value", value);
            json_->EndObject();
        }
    }
    std::size_t Count() const { return count_; }
    void End() {
        if (!json_) return;
        json_->EndArray();
        json_->Field("found", static_cast<long long>(count_));
        json_->EndObject();
        json_.reset();
    }

  private:
    std::optional<JsonWriter> json_;
    std::size_t count_ = 0;
};

// Opens a configuration whole (text, or a container with the key given)
// and indexes it; false after a message.
bool IndexWhole(const InputSpec& input, Searched& searched) {
    T_Command_DEVICE device;
    if (OpenInput(input, device) != kExitOk) return false;
    searched.ident = ListIdentText(device.Get_Ident());
    searched.alias = device.Get_DeviceName();
    searched.index = items::BuildSearchIndex(device);
    return true;
}

bool HasKey(const InputSpec& keys) { return keys.key || keys.keyFile; }

// A folder as the list reads it, each configuration handed to search.
bool SearchFolder(const std::string& folder, const InputSpec& keys,
                  const std::function<void(const Searched&)>& search) {
    T_Command_DEVICE probe;
    FileList list;
    list.SetIndexer(items::BuildSearchIndex);
    list.Build(folder, probe);
    list.StartTesting();
    std::vector<std::size_t> filled;
    while (list.Testing()) {
        list.TakeTested(filled);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    while (list.TestTick(probe, 2, std::chrono::milliseconds(20)) > 0) {
    }
    bool ok = true;
    for (const FileListRow& row : list.Rows()) {
        Searched c{JoinPath(folder, row.fileName), row.ident, row.alias, row.index};
        if (row.icon == kListIconCrypto) {
            if (HasKey(keys)) {
                InputSpec input = keys;
                input.path = c.path;
                if (!IndexWhole(input, c)) {
                    ok = false;
                    continue;
                }
            } else {
                c.index = items::SummaryIndex(row.alias, row.ident);
            }
        } else if (row.alias == kListAliasPlaceholder && row.ident == kListIdentPlaceholder) {
            // A file that could not be read: the list shows it so, and so it stays.
            continue;
        }
        search(c);
    }
    return ok;
}

} // namespace

std::vector<std::string> ConfigurationPaths(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_directory(path, ec)) return {path};
    std::vector<std::string> paths;
    for (const bool encrypted : {false, true})
        for (const std::string& name : FindConfigFiles(path, encrypted)) paths.push_back(JoinPath(path, name));
    return paths;
}

int CmdFind(const std::vector<std::string>& args) {
    std::optional<std::string> code, phone, server, text;
    InputSpec keys;
    std::vector<std::string> paths;
    bool json = false;
    std::string problem;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (ParseInputOption(args, i, keys, problem) || TakeValue(args, i, "--code", code, problem) ||
            TakeValue(args, i, "--phone", phone, problem) || TakeValue(args, i, "--server", server, problem) ||
            TakeValue(args, i, "--text", text, problem)) {
            if (!problem.empty()) return UsageError("find: " + problem);
        } else if (a == "--json") {
            json = true;
        } else if (a.size() > 1 && a[0] == '-') {
            return UsageError("find: " + Tr(Text::UnknownOption, {a}));
        } else {
            paths.push_back(a);
        }
    }
    if (!code && !phone && !server && !text) return UsageError("find: " + Tr(Text::NoCriterion));
    if (paths.empty()) return UsageError("find: " + Tr(Text::NoPath));
    if (keys.key && keys.keyFile) return UsageError("find: " + Tr(Text::KeyOptionsExclude));

    items::Criteria criteria;
    if (code && !(criteria.code = items::NormalKeyCode(Utf8ToCp1251(*code))))
        return UsageError("find: " + Tr(Text::BadKeyCode, {*code}));
    if (phone && !(criteria.phone = items::NormalPhone(Utf8ToCp1251(*phone))))
        return UsageError("find: " + Tr(Text::BadPhone, {*phone}));
    if (server && !ParseServer(*server, criteria)) return UsageError("find: " + Tr(Text::BadServer, {*server}));
    if (text) criteria.text = items::MakeTextQuery(*text);

    Printer printer(json);
    const auto search = [&](const Searched& c) { printer.Print(c, items::FindAll(c.index, criteria)); };
    bool trouble = false;
    for (const std::string& path : paths) {
        std::error_code ec;
        if (std::filesystem::is_directory(path, ec)) {
            trouble = !SearchFolder(path, keys, search) || trouble;
            continue;
        }
        Searched c{path, {}, {}, {}};
        InputSpec input = keys;
        input.path = path;
        if (IsEncryptedFileName(path) && !HasKey(keys)) {
            const std::optional<CryptoSummary> summary = ReadCryptoSummaryFile(path);
            if (!summary) {
                std::cerr << "zavro6ip-cli: find: " << path << ": " << Tr(Text::CannotBeRead) << "\n";
                trouble = true;
                continue;
            }
            c.ident = ListIdentText(summary->ident);
            c.alias = summary->alias;
            c.index = items::SummaryIndex(c.alias, c.ident);
        } else if (!IndexWhole(input, c)) {
            trouble = true;
            continue;
        }
        search(c);
    }
    printer.End();
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "zavro6ip-cli: find: " << Tr(Text::CannotWriteStandardOutput) << "\n";
        return kTrouble;
    }
    if (trouble) return kTrouble;
    return printer.Count() > 0 ? kFound : kNothing;
}

} // namespace zavro::cli
