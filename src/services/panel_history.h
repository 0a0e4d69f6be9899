// Keeping the configurations of a panel write in the history folder: the
// disk's config.ini (and config.cry) before they are replaced, the written
// config.ini after. Every file goes through the core writer, so a kept copy
// is either complete on the disk or not there at all.
//
// Each write is an object of its own (HistoryWrite) with its own folder and
// stamp, the stamp reserved exclusively so that two programs never share
// one. The files of one write are kept as a set: when one cannot be kept,
// those already made are removed (a write that never happened leaves no
// entry); what the history holds of writes that did happen is never
// replaced or deleted. The history holds codes and keys: its folders are
// the user's alone (0700), and so are its files (0600).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QDateTime>
#include <QString>

#include "format/history.h"
#include "services/file_writer.h"

namespace zavro {

// The files of one panel write.
class HistoryWrite {
public:
    HistoryWrite(std::string folder, std::string stamp, std::shared_ptr<FileWriter> writer);
    // Releases the stamp's reservation; the files kept stay.
    ~HistoryWrite();
    HistoryWrite(const HistoryWrite&) = delete;
    HistoryWrite& operator=(const HistoryWrite&) = delete;

    // Keeps bytes as the write's file of a kind (extension ".ini" or
    // ".cry"); its path is then Kept(). A name already taken is refused.
    WriteOutcome Keep(KeptKind kind, std::string_view extension, std::string_view bytes);
    // Removes the files this write kept: the write did not happen.
    void Drop();

    const std::string& Folder() const { return folder_; }
    const std::string& Stamp() const { return stamp_; }
    const std::string& Kept() const { return kept_; }

private:
    std::string folder_;
    std::string stamp_;
    std::shared_ptr<FileWriter> writer_;
    std::vector<std::string> made_;
    std::string kept_;
};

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
    // folder and reserves a stamp of the present second that no file has.
    // None when the folder cannot be made or no stamp reserved.
    std::unique_ptr<HistoryWrite> Begin(const std::string& identName);

private:
    std::string root_;
    std::shared_ptr<FileWriter> writer_;
    Clock clock_;
};

// The local time of a moment, to the second.
HistoryTime ToHistoryTime(const QDateTime& time);

// The error window's texts when the panel's configuration could not be
// kept in the history folder (the panel is then not written).
WriteFailureText DescribeHistoryFailure(const std::string& folder);
// ... and when the written configuration could not be kept after the write.
WriteFailureText DescribeWrittenNotKept(const std::string& folder);

} // namespace zavro
