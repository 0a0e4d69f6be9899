// Shared parts of the command-line tool.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "format/replace_file.h"
#include "model/device.h"

namespace zavro::cli {

// Exit statuses shared by every command.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFileError = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitInvalid = 3;
// An encrypted file that cannot be opened: 10 + the container's result
// code (11 bad signature, 12 bad size, 14 wrong key).
inline constexpr int kExitCryptoBase = 10;

// Where a command gets its input configuration from.
struct InputSpec {
    std::string path;
    std::optional<std::string> key;     // from --key, in the terminal's UTF-8
    std::optional<std::string> keyFile; // from --key-file
};

// The text of an input as opening takes it: a text file through the text
// buffer, an encrypted one deciphered with its key; key gets the key that
// worked (empty for a text file). On failure writes a message to standard
// error and returns the exit status; returns 0 on success.
int LoadInput(const InputSpec& input, std::string& text, std::string& key);

// Opens a configuration as the program opens one: defaults, reading, the
// file-key rule. On failure writes a one-line message to standard error and
// returns the exit status; returns 0 on success.
int OpenInput(const InputSpec& input, T_Command_DEVICE& device);

// Writes the configuration text to outPath, or to standard output when it
// is empty. An existing file is replaced only by a complete new one: a
// temporary file beside it, flushed to the medium, renamed over it.
// Returns 0, or 1 after a message on standard error.
int WriteOutput(const T_Command_DEVICE& device, const std::string& outPath);
// The same for any bytes.
int WriteBytes(const std::string& bytes, const std::string& outPath);

// Why the core writer did not replace a file, in the tool's language.
std::string ReplaceFailureText(const ReplaceResult& result);

// Takes "-o OUT", "--output OUT" or "--output=OUT" at args[i], advancing i
// past a value; true when args[i] was one of them. A missing or empty value
// is reported in problem.
bool ParseOutputOption(const std::vector<std::string>& args, std::size_t& i, std::string& out,
                       std::string& problem);

// The usage text; UsageError prints it to standard error after the problem
// and returns kExitUsage.
void PrintUsage(std::ostream& out);
int UsageError(const std::string& problem);

// Takes --key KEY, --key-file F (and their "=" forms) at args[i], advancing
// i past a value; true when args[i] was one of them. A missing value is
// reported in problem.
bool ParseInputOption(const std::vector<std::string>& args, std::size_t& i, InputSpec& input,
                      std::string& problem);

// What is wrong with an input, or the empty text: no file, both key
// options, or an encrypted file without a key.
std::string CheckInputSpec(const InputSpec& input);

// The commands. args holds the arguments after the command's name.
int CmdNew(const std::vector<std::string>& args);
int CmdConvert(const std::vector<std::string>& args);
int CmdPrint(const std::vector<std::string>& args);

} // namespace zavro::cli
