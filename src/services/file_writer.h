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

// The file system as the save operations see it.
class FileWriter {
public:
    virtual ~FileWriter() = default;
    // Replaces (or creates) the file at path (UTF-8) by exactly these bytes.
    virtual WriteOutcome WriteFile(const std::string& path, std::string_view bytes) = 0;
};

// The outcome of the core writer as the window tells it: a target that is
// not a file or may not be written "cannot be written"; everything else
// (no folder, a full disk, a folder that cannot be flushed) "cannot be
// created".
WriteOutcome ToWriteOutcome(const ReplaceResult& result);

// The writer of the program: the core writer.
class SafeFileWriter : public FileWriter {
public:
    WriteOutcome WriteFile(const std::string& path, std::string_view bytes) override;

protected:
    // The core writer's call; tests put a failing medium in its place.
    virtual ReplaceResult Replace(const std::string& path, std::string_view bytes);
};

} // namespace zavro
