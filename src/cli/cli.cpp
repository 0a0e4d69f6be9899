/*
 * Holds the parts shared by the tool's commands: parsing the key and output options, loading an
 * input as text or as a deciphered container, opening it into a device, and writing results to
 * standard output or over a file. Each failure prints a message prefixed with the tool's name to
 * standard error and returns an exit status from cli.h. Keys and texts are wiped with SecureWipe
 * once they are no longer needed, on failure paths as well.
 */
#include "cli/cli.h"
#include "cli/plain_text.h"
#include "cli/texts.h"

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
#include "format/replace_file.h"
#include "format/text_buffer.h"
#include "format/writer.h"
#include "model/cp1251.h"

namespace zavro::cli {

namespace {

int FileError(const std::string& path, const std::string& reason) {
    // The file reading's own reason and the system's in the tool's language.
    const std::string text = reason == "not a regular file" ? Tr(Text::NotRegularFile) : SystemReason(reason);
    std::cerr << "zavro6ip-cli: " << PlainFileName(path) << ": " << text << "\n";
    return kExitFileError;
}

} // namespace

std::string ReplaceFailureText(const ReplaceResult& result) {
    // The system's reason is worked out before the switch, even for statuses that do not show it.
    const std::string reason = SystemReason(std::strerror(result.error));
    switch (result.status) {
    case ReplaceStatus::Replaced: return {};
    case ReplaceStatus::NotRegular: return Tr(Text::NotRegularFile);
    case ReplaceStatus::NotWritable: return Tr(Text::NotWritableFile) + ": " + reason;
    case ReplaceStatus::CannotCreate: return Tr(Text::CannotCreateFile) + ": " + reason;
    // A failed write and a failed rename are both reported as a write failure.
    case ReplaceStatus::CannotWrite:
    case ReplaceStatus::CannotRename: return Tr(Text::WriteFailed) + ": " + reason;
    case ReplaceStatus::FolderNotFlushed: return Tr(Text::FolderNotFlushed);
    }
    // Reached only for a status value outside the listed cases.
    return reason;
}

void PrintUsage(std::ostream& out) { out << Tr(Text::Usage); }

int UsageError(const std::string& problem) {
    std::cerr << "zavro6ip-cli: " << problem << "\n\n";
    PrintUsage(std::cerr);
    return kExitUsage;
}

bool ParseInputOption(const std::vector<std::string>& args, std::size_t& i, InputSpec& input,
                      std::string& problem) {
    const std::string& a = args[i];
    auto value = [&](const char* name, std::optional<std::string>& slot) {
        // A missing value is recorded in problem, but the function still returns true so the
        // caller knows the option was taken and then checks problem. In that case i stays on the
        // option.
        if (i + 1 >= args.size()) {
            problem = Tr(Text::OptionNeedsValue, {name});
            return true;
        }
        // Moves i onto the value so that the caller's loop increment steps past it.
        slot = args[++i];
        return true;
    };
    if (a == "--key") return value("--key", input.key);
    if (a == "--key-file") return value("--key-file", input.keyFile);
    // rfind at position 0 tests the prefix: "--key=abc" gives the key "abc", and "--key=" gives an
    // empty key, which OpenCrypto later refuses once trimmed.
    if (a.rfind("--key=", 0) == 0) {
        input.key = a.substr(6);
        return true;
    }
    // "--key-file=x" does not start with "--key=", so the order of the two prefix tests does not
    // matter.
    if (a.rfind("--key-file=", 0) == 0) {
        input.keyFile = a.substr(11);
        return true;
    }
    return false;
}

std::string CheckInputSpec(const InputSpec& input) {
    if (input.path.empty()) return Tr(Text::NoInputFile);
    // Both key options together are refused, even for a plain text file.
    if (input.key && input.keyFile) return Tr(Text::KeyOptionsExclude);
    if (IsEncryptedFileName(input.path) && !input.key && !input.keyFile)
        return Tr(Text::EncryptedNeedsKey);

    return {};
}

namespace {

// The first line of a key file, without its line end. A line that is valid
// UTF-8 is converted to Windows-1251; any other is taken as Windows-1251.
bool ReadKeyFile(const std::string& path, std::string& key, std::string& error) {
    std::string bytes;
    if (!ReadFileBytes(path, bytes, error)) return false;
    // Stops at the first CR or LF; with no line end, npos makes substr take the whole file.
    const auto end = bytes.find_first_of("\r\n");
    std::string line = bytes.substr(0, end);
    SecureWipe(bytes);
    bool exact = false;
    // exact tells whether the line converted from UTF-8 without loss. The copy not chosen is
    // wiped, so only the chosen key remains.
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
        // A typed key is converted from UTF-8 without the exactness check that a key file gets.
        typed = Utf8ToCp1251(input.key.value_or(std::string()));
    }
    // A key that is empty after trimming is a usage error, found before any deciphering is tried.
    if (TrimCryptoText(typed).empty()) {
        SecureWipe(typed);
        return UsageError(Tr(Text::EncryptedNeedsNonEmptyKey));
    }
    std::optional<CryptoLoadResult> result = LoadCryptoFile(input.path, typed);
    SecureWipe(typed);
    if (!result) {
        std::string bytes;
        // No result at all means the file could not be loaded. It is read again only to learn the
        // system's reason, with a generic reason when none is given.
        ReadFileBytes(input.path, bytes, error);
        return FileError(input.path, error.empty() ? Tr(Text::CannotBeRead) : error);
    }
    if (result->code != kCryptoOk) {
        const CryptoMessage m = CryptoResultMessage(result->code);
        const std::string_view message =
            result->code == kCryptoWrongKey ? kCryptoWrongKeyNote : m.message;
        std::cerr << message << "\n";
        if (!m.recommendation.empty()) std::cerr << m.recommendation << "\n";
        SecureWipe(result->key);
        // The exit status is kExitCryptoBase plus the container's result code, and the key the
        // container returned is wiped before leaving.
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
    // A text file has no key, so key is cleared rather than left holding a value from an earlier
    // call.
    key.clear();
    if (!LoadTextFile(input.path, text, error)) return FileError(input.path, error);
    return kExitOk;
}

int OpenInput(const InputSpec& input, T_Command_DEVICE& device) {
    std::string text;
    std::string key;
    if (const int status = LoadInput(input, text, key); status != kExitOk) return status;
    OpenConfiguration(text, key, device);
    // The key and the text are wiped once the device holds the configuration.
    SecureWipe(key);
    SecureWipe(text);
    return kExitOk;
}

bool ParseOutputOption(const std::vector<std::string>& args, std::size_t& i, std::string& out,
                       std::string& problem) {
    const std::string& a = args[i];
    if (a == "-o" || a == "--output") {
        // A missing value sets problem and leaves out unchanged. The empty-name check below runs
        // only while problem is still empty.
        if (i + 1 >= args.size()) problem = Tr(Text::OptionNeedsValue, {a});
        else out = args[++i];
    } else if (a.rfind("--output=", 0) == 0) {
        // "--output=" yields an empty out, which the check below turns into a problem.
        out = a.substr(9);
    } else {
        return false;
    }
    // An empty name (an empty shell variable) never means "in place" or
    // "standard output": the command would write where nobody asked.
    if (problem.empty() && out.empty()) problem = Tr(Text::OutputNeedsFileName);
    return true;
}

int WriteOutput(const T_Command_DEVICE& device, const std::string& outPath) {
    return WriteBytes(ConfigurationText(device), outPath);
}

int WriteBytes(const std::string& text, const std::string& outPath) {
    // An empty path means standard output. If the stream is in a failed state after the flush, it
    // is reported as a write failure on standard output.
    if (outPath.empty()) {
        std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
        std::cout.flush();
        return std::cout ? kExitOk : FileError(Tr(Text::StandardOutput), Tr(Text::WriteFailed));
    }
    const ReplaceResult result = ReplaceFile(outPath, text);
    if (result.Ok()) return kExitOk;
    // A failed replace names the file and the reason before returning kExitFileError.
    std::cerr << "zavro6ip-cli: " << PlainFileName(outPath) << ": " << ReplaceFailureText(result) << "\n";
    return kExitFileError;
}

} // namespace zavro::cli
