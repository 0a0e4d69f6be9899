// The list of the configurations of a work folder: one row per *.ini and
// *.cry file, showing each one's device name (alias) and identifier. Rows
// are tested (their file read) a few at once and the rest in the
// background, so that a large folder shows at once.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/device.h"

namespace zavro {

inline constexpr int kListIconText = 0;  // text configuration (*.ini)
inline constexpr int kListIconCrypto = 1; // encrypted configuration (*.cry)
inline constexpr int kListUntested = -1;
inline constexpr int kListTested = 0;
// How many files of each kind are tested when the list is built.
inline constexpr int kListTestedAtOnce = 9;

// Placeholders of a row not yet tested (Windows-1251, plain ASCII).
inline constexpr const char* kListAliasPlaceholder = "??????????";
inline constexpr const char* kListIdentPlaceholder = "?\?\?\?-?\?\?\?-?\?\?\?"; // ????-????-????

// The configurations found in a folder: the names of its *.ini and of its
// *.cry files, each sorted in byte order.
struct FileListNames {
    std::vector<std::string> text;
    std::vector<std::string> crypto;
};

struct FileListRow {
    int icon = kListIconText;
    std::string alias; // Windows-1251
    std::string ident; // as shown: four-four-four hexadecimal digits
    std::string fileName; // without folder, the file system's own bytes
    int mark = kListUntested;
    // What the list's indexer made of a text configuration when it was
    // tested (its searchable values); empty for any other row.
    std::string index;
};

// Makes a row's index of a configuration just read; called on the threads
// that test the rows, so it must keep nothing of its own.
using RowIndexer = std::string (*)(const T_Command_DEVICE& device);

// The sort key of a file name: names are compared by their keys, byte by byte.
using FileNameKey = std::function<std::string(const std::string& fileName)>;

// Whether a file name ends in an extension such as ".cry" (given in lower
// case), in any letter case, after at least one other character.
bool HasExtension(std::string_view name, std::string_view lowerExt);
// An encrypted configuration: the extension ".cry" in any letter case.
inline bool IsEncryptedFileName(std::string_view name) { return HasExtension(name, ".cry"); }

// The identifier as the list shows it.
std::string ListIdentText(const std::string& ident);

// The names of the regular files of a folder whose extension is ".ini" (or
// ".cry" when encrypted), in any letter case, sorted by name in byte order.
// A missing or unreadable folder gives none.
std::vector<std::string> FindConfigFiles(const std::string& folder, bool encrypted);

// Fills alias and identifier of a row from its file, read into probe (a
// configuration used for nothing else). A file that cannot be read keeps
// the placeholders. Either way the row is marked tested. With an indexer,
// the row's index is made of the configuration read.
void TestNormalFile(const std::string& folder, FileListRow& row, T_Command_DEVICE& probe,
                    RowIndexer indexer = nullptr);
// The same for an encrypted file, from its plain summary.
void TestCryptoFile(const std::string& folder, FileListRow& row);
void TestRow(const std::string& folder, FileListRow& row, T_Command_DEVICE& probe,
             RowIndexer indexer = nullptr);

// How many worker threads test rows in the background: one per processor,
// at most this many (the files are small; more threads only contend).
inline constexpr int kListWorkersMax = 4;
int ListWorkerCount();

class FileList {
public:
    FileList();
    // Cancels the workers and waits for them.
    ~FileList();
    FileList(const FileList&) = delete;
    FileList& operator=(const FileList&) = delete;

    // Each text configuration tested from now on gets its index made by the
    // indexer, by whoever tests it (the workers too); none: no index.
    void SetIndexer(RowIndexer indexer) { indexer_ = indexer; }

    // Empties the list and adds every *.ini file, then every *.cry file of
    // the folder; the first 9 of each kind are tested at once.
    void Build(const std::string& folder, T_Command_DEVICE& probe);
    // The same in two steps: Scan looks through the folder (a missing or
    // unreadable one gives no names) and touches no list, so that it may run
    // on any thread; Build then makes the rows of what it found.
    static FileListNames Scan(const std::string& folder);
    void Build(const std::string& folder, FileListNames names, T_Command_DEVICE& probe);

    // One background tick on the caller's thread: tests untested rows from
    // the top, at least minimum of them, and goes on while the tick has
    // lasted less than budget. Returns the number tested; fewer than minimum
    // means that no untested row is left. Workers still running are stopped
    // first (what they finished is kept).
    int TestTick(T_Command_DEVICE& probe, int minimum, std::chrono::microseconds budget);

    // Background testing on worker threads, which read the files of the
    // untested rows from the top while the caller goes on. The rows change
    // only in TakeTested, on the caller's thread, so that nothing is shared
    // with the workers but their own results. workers 0: ListWorkerCount().
    // Nothing happens when no row is untested; workers already running are
    // stopped first.
    void StartTesting(int workers = 0);
    // Moves the results the workers have finished into the rows, from the
    // top without a gap (so that rows fill in their order), and appends the
    // positions of the rows filled to filled. Returns how many.
    std::size_t TakeTested(std::vector<std::size_t>& filled);
    // Cancels the workers and waits for them; what they finished goes into
    // the rows, the rest stays untested. Safe to call at any time.
    void StopTesting();
    // Whether workers are testing or have results not yet taken.
    bool Testing() const;

    bool HasUntested() const;

    // Sorts by column 0 (icon), 1 (alias), 2 (identifier) or 3 (file name),
    // ascending when direction > 0; rows that compare equal keep their order.
    // Alias and identifier (Windows-1251) are compared upper-cased, byte by
    // byte. File names are compared by the keys nameKey makes of them (the
    // program gives their case-folded text); without one, as they are.
    // Workers running go on afterwards with the untested rows from the top of
    // the new order.
    void Sort(int column, int direction, const FileNameKey& nameKey = {});

    const std::string& Folder() const { return folder_; }
    // The rows must not be added, removed or reordered through this while
    // workers run (Testing()); StopTesting first.
    std::vector<FileListRow>& Rows() { return rows_; }
    const std::vector<FileListRow>& Rows() const { return rows_; }

private:
    struct Job;
    // Applies what the job has finished: from the top without a gap, or
    // everything once its workers have stopped.
    std::size_t Apply(bool all, std::vector<std::size_t>* filled);
    void SortRows(int column, int direction, const FileNameKey& nameKey);

    std::string folder_;
    std::vector<FileListRow> rows_;
    std::unique_ptr<Job> job_;
    RowIndexer indexer_ = nullptr;
};

// Compares two rows by a column as the sort does (-1, 0, 1), before the direction.
int CompareRows(const FileListRow& a, const FileListRow& b, int column,
                const FileNameKey& nameKey = {});

// The path of a file of the folder.
std::string JoinPath(const std::string& folder, const std::string& name);

} // namespace zavro
