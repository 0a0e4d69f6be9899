#include "cli/cli.h"
#include "cli/safe_write.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "format/crypto_container.h"
#include "format/file_list.h"
#include "format/reader.h"
#include "format/text_buffer.h"
#include "format/writer.h"
#include "model/cp1251.h"

namespace zavro::cli {

namespace {

int FileError(const std::string& path, const std::string& reason) {
    std::cerr << "zavro6ip-cli: " << path << ": " << reason << "\n";
    return kExitFileError;
}

} // namespace

void PrintUsage(std::ostream& out) {
    out << "usage: zavro6ip-cli COMMAND [ARGS]\n"
           "\n"
           "  new [-o OUT]                          write the default configuration\n"
           "  convert IN [-o OUT] [--key KEY | --key-file F]\n"
           "                                        read IN as the configurator opens it and\n"
           "                                        write its configuration text\n"
           "  check IN [--key KEY | --key-file F] [-v] [--all] [--repair -o OUT] [--json]\n"
           "                                        validate IN rule by rule\n"
           "  list DIR [--json]                     the configurations of a work folder\n"
           "  print IN [--key KEY | --key-file F] [-o OUT.pdf]\n"
           "                                        the printed form of IN: a PDF (A4) to OUT,\n"
           "                                        or its lines as text to standard output\n"
           "  diff A B [--key-a KEY] [--key-b KEY] [--show-secrets] [--json]\n"
           "                                        the items in which A and B differ, page by\n"
           "                                        page; 0 equal, 1 different, 2 trouble\n"
           "  diff A B --patch [-o P] [--key-a KEY] [--key-b KEY]\n"
           "                                        the lines of B's configuration text that\n"
           "                                        differ from A's: a patch for apply\n"
           "  apply P TARGET... [--key KEY | --key-file F] [--dry-run] [-o OUT] [--json]\n"
           "                                        read the patch P over each target, validate\n"
           "                                        and write it in place (or to OUT with one\n"
           "                                        target); 0 done, 1 invalid, 2 trouble\n"
           "\n"
           "  --help, --version\n"
           "\n"
           "Configuration text is written as Windows-1251 with CR LF line ends, to OUT or\n"
           "to standard output. An IN ending in .cry (any case) is an encrypted container\n"
           "and needs its key; apply writes one only with -o. print writes a PDF to OUT\n"
           "(\"-o -\": standard output) or, without -o, the form's lines as UTF-8 text to\n"
           "standard output. diff writes UTF-8 and shows file keys, the IP/UDP key and\n"
           "passwords as stars unless --show-secrets is given. --json writes the result\n"
           "as one UTF-8 JSON object.\n";
}

int UsageError(const std::string& problem) {
    std::cerr << "zavro6ip-cli: " << problem << "\n\n";
    PrintUsage(std::cerr);
    return kExitUsage;
}

bool ParseInputOption(const std::vector<std::string>& args, std::size_t& i, InputSpec& input,
                      std::string& problem) {
    const std::string& a = args[i];
    auto value = [&](const char* name, std::optional<std::string>& slot) {
        if (i + 1 >= args.size()) {
            problem = std::string("option ") + name + " needs a value";
            return true;
        }
        slot = args[++i];
        return true;
    };
    if (a == "--key") return value("--key", input.key);
    if (a == "--key-file") return value("--key-file", input.keyFile);
    if (a.rfind("--key=", 0) == 0) {
        input.key = a.substr(6);
        return true;
    }
    if (a.rfind("--key-file=", 0) == 0) {
        input.keyFile = a.substr(11);
        return true;
    }
    return false;
}

std::string CheckInputSpec(const InputSpec& input) {
    if (input.path.empty()) return "no input file given";
    if (input.key && input.keyFile) return "--key and --key-file exclude each other";
    if (IsEncryptedFileName(input.path) && !input.key && !input.keyFile)
        return "an encrypted file needs --key or --key-file";

    return {};
}

namespace {

// The first line of a key file, without its line end. A line that is valid
// UTF-8 is converted to Windows-1251; any other is taken as Windows-1251.
bool ReadKeyFile(const std::string& path, std::string& key, std::string& error) {
    std::string bytes;
    if (!ReadFileBytes(path, bytes, error)) return false;
    const auto end = bytes.find_first_of("\r\n");
    std::string line = bytes.substr(0, end);
    SecureWipe(bytes);
    bool exact = false;
    std::string converted = Utf8ToCp1251(line, &exact);
    if (exact) {
        SecureWipe(line);
        key = std::move(converted);
    } else {
        SecureWipe(converted);
        key = std::move(line);
    }
    return true;
}

// Deciphers an encrypted configuration into text; the key that worked
// (trimmed) goes to key. Returns 0 or the exit status after a message.
int OpenCrypto(const InputSpec& input, std::string& text, std::string& key) {
    std::string typed;
    std::string error;
    if (input.keyFile) {
        if (!ReadKeyFile(*input.keyFile, typed, error)) return FileError(*input.keyFile, error);
    } else {
        typed = Utf8ToCp1251(input.key.value_or(std::string()));
    }
    if (TrimCryptoText(typed).empty()) {
        SecureWipe(typed);
        return UsageError("an encrypted file needs a key that is not empty");
    }
    std::optional<CryptoLoadResult> result = LoadCryptoFile(input.path, typed);
    SecureWipe(typed);
    if (!result) {
        std::string bytes;
        ReadFileBytes(input.path, bytes, error);
        return FileError(input.path, error.empty() ? std::string("cannot be read") : error);
    }
    if (result->code != kCryptoOk) {
        const CryptoMessage m = CryptoResultMessage(result->code);
        const std::string_view message =
            result->code == kCryptoWrongKey ? kCryptoWrongKeyNote : m.message;
        std::cerr << message << "\n";
        if (!m.recommendation.empty()) std::cerr << m.recommendation << "\n";
        SecureWipe(result->key);
        return kExitCryptoBase + result->code;
    }
    text = std::move(result->text);
    key = std::move(result->key);
    return kExitOk;
}

} // namespace

int LoadInput(const InputSpec& input, std::string& text, std::string& key) {
    std::string error;
    if (IsEncryptedFileName(input.path)) return OpenCrypto(input, text, key);
    key.clear();
    if (!LoadTextFile(input.path, text, error)) return FileError(input.path, error);
    return kExitOk;
}

int OpenInput(const InputSpec& input, T_Command_DEVICE& device) {
    std::string text;
    std::string key;
    if (const int status = LoadInput(input, text, key); status != kExitOk) return status;
    OpenConfiguration(text, key, device);
    SecureWipe(key);
    SecureWipe(text);
    return kExitOk;
}

bool ParseOutputOption(const std::vector<std::string>& args, std::size_t& i, std::string& out,
                       std::string& problem) {
    const std::string& a = args[i];
    if (a == "-o" || a == "--output") {
        if (i + 1 >= args.size()) problem = "option " + a + " needs a value";
        else out = args[++i];
        return true;
    }
    if (a.rfind("--output=", 0) == 0) {
        out = a.substr(9);
        return true;
    }
    return false;
}

int WriteOutput(const T_Command_DEVICE& device, const std::string& outPath) {
    return WriteBytes(ConfigurationText(device), outPath);
}

int WriteBytes(const std::string& text, const std::string& outPath) {
    if (outPath.empty()) {
        std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
        std::cout.flush();
        return std::cout ? kExitOk : FileError("standard output", "write failed");
    }
    SafeWriteBatch batch;
    if (!batch.Stage(outPath, text)) return kExitFileError;
    return batch.Commit().front() ? kExitOk : kExitFileError;
}

} // namespace zavro::cli
