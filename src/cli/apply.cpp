// The messages of the writes that apply and revoke-key share.
#include "cli/apply.h"

#include <cerrno>

#include "cli/cli.h"
#include "cli/plain_text.h"
#include "cli/texts.h"
#include "format/file_list.h"
#include "format/text_buffer.h"
#include "vcs/versioning.h"

namespace zavro::cli {

const char* RefuseContainerInPlace(const std::string& command, const std::string& target,
                                   const std::string& out) {
    // Writing to -o, or to a target whose name is not an encrypted one, is allowed and gives
    // nullptr.
    if (!out.empty() || !IsEncryptedFileName(target)) return nullptr;
    std::cerr << "zavro6ip-cli: " << command << ": "
              << Tr(Text::ContainerNeverWritten, {PlainFileName(target)}) << "\n";
    return "encrypted";
}

const char* ReportWriteFailure(const std::string& path, const ReplaceResult& result) {
    // EFBIG from the writer is reported as a result over the read limit, naming
    // kMaxConfigurationFileSize. Any other failure is described by ReplaceFailureText.
    const bool tooLarge = result.error == EFBIG;
    std::cerr << "zavro6ip-cli: " << PlainFileName(path) << ": "
              << (tooLarge
                      ? Tr(Text::ResultOverReadLimit, {std::to_string(kMaxConfigurationFileSize)})
                      : ReplaceFailureText(result))
              << "\n";
    return "unwritable";
}

void ReportStopped(const std::string& command, int signal, std::size_t replaced) {
    std::cerr << "zavro6ip-cli: " << command << ": "
              << Tr(Text::StoppedBySignal, {std::to_string(signal), std::to_string(replaced)})
              << "\n";
}

void RunVersion::Add(const std::string& path, std::string line) {
    // paths_ and lines_ grow together, so the i-th line belongs to the i-th path.
    paths_.push_back(path);
    lines_.push_back(std::move(line));
}

void RunVersion::Record(const std::string& command, const std::string& subject) const {
    // A run that wrote nothing makes no version. Otherwise every file goes into a single
    // CommitToolRun call, and each problem it returns becomes one line on standard error.
    if (paths_.empty()) return;
    for (const std::string& problem : vcs::CommitToolRun(paths_, subject, lines_))
        std::cerr << "zavro6ip-cli: " << command << ": " << Tr(Text::HistoryNotRecorded, {problem})
                  << "\n";
}

} // namespace zavro::cli
