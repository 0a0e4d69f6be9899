// Keeping the configurations of a panel write in the history folder: the
// disk's config.ini (and config.cry) before they are replaced, the written
// config.ini after. Every file goes through the safe file writer, so a kept
// copy is either complete on the disk or not there at all; nothing kept is
// ever replaced or deleted (each write takes a stamp no file has yet).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <QDateTime>
#include <QString>

#include "format/history.h"
#include "services/file_writer.h"

namespace zavro {

class PanelHistory {
public:
    using Clock = std::function<QDateTime()>;

    // The history under root (the program's: HistoryRoot()), written by
    // writer; the clock gives the local time of a write (now by default).
    explicit PanelHistory(std::string root = HistoryRoot(),
                          std::shared_ptr<FileWriter> writer = std::make_shared<SafeFileWriter>(),
                          Clock clock = {});

    const std::string& Root() const { return root_; }
    // The folder of a panel.
    std::string Folder(const std::string& identName) const { return HistoryFolder(root_, identName); }

    // Starts keeping the files of one write in a panel's folder: makes the
    // folder and takes a stamp of the present second that no file has.
    // False when the folder cannot be made.
    bool Begin(const std::string& identName);
    // Keeps bytes as the write's file of a kind (extension ".ini" or
    // ".cry"); its path is then Kept().
    WriteOutcome Keep(KeptKind kind, std::string_view extension, std::string_view bytes);

    const std::string& Stamp() const { return stamp_; }
    const std::string& CurrentFolder() const { return folder_; }
    const std::string& Kept() const { return kept_; }

private:
    std::string root_;
    std::shared_ptr<FileWriter> writer_;
    Clock clock_;
    std::string folder_;
    std::string stamp_;
    std::string kept_;
};

// The local time of a moment, to the second.
HistoryTime ToHistoryTime(const QDateTime& time);

// The error window's texts when the panel's configuration could not be
// kept in the history folder (the panel is then not written).
WriteFailureText DescribeHistoryFailure(const std::string& folder);
// ... and when the written configuration could not be kept after the write.
WriteFailureText DescribeWrittenNotKept(const std::string& folder);

} // namespace zavro
