// Storing a file so that no failure leaves a damaged or missing file behind:
// the window's side of the one core writer (format/replace_file), whose
// outcomes are turned here into the installer's texts.
#pragma once

#include <string>
#include <string_view>

#include <QString>

#include "format/replace_file.h"

namespace zavro {

enum class WriteOutcome {
    Written,
    CannotReplace, // the target exists and may not be replaced (not writable, a folder)
    CannotCreate,  // the new file could not be created or written completely
};

// A failed write in the installer's words: the error and what to check.
struct WriteFailureText {
    QString message;
    QString recommendation;
};
// The texts of a failed outcome (empty for Written).
WriteFailureText DescribeWriteFailure(WriteOutcome outcome);

// The outcome of the core writer as the window tells it: a target that is
// not a file or may not be written "cannot be written"; everything else
// (no folder, a full disk, a folder that cannot be flushed) "cannot be
// created".
WriteOutcome ToWriteOutcome(const ReplaceResult& result);

// The file system as the save operations see it.
class FileWriter {
public:
    virtual ~FileWriter() = default;
    // Replaces (or creates) the file at path (UTF-8) by exactly these bytes;
    // a new file gets newFileMode (less the umask). The core writer's
    // outcome, which tells whether the target was replaced.
    virtual ReplaceResult Replace(const std::string& path, std::string_view bytes, unsigned newFileMode) = 0;
    // The same with the usual mode, in the window's outcomes.
    WriteOutcome WriteFile(const std::string& path, std::string_view bytes) {
        return ToWriteOutcome(Replace(path, bytes, 0666));
    }
};

// The writer of the program: the core writer.
class SafeFileWriter : public FileWriter {
public:
    ReplaceResult Replace(const std::string& path, std::string_view bytes, unsigned newFileMode) override;
};

} // namespace zavro
