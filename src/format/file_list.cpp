#include "format/file_list.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

#include "format/crypto_container.h"
#include "format/reader.h"
#include "format/text_buffer.h"
#include "format/writer.h"
#include "model/cp1251.h"

namespace zavro {

namespace fs = std::filesystem;

namespace {

// A text as a list view shows it: up to its first NUL.
std::string Shown(std::string s) {
    const auto nul = s.find('\0');
    if (nul != std::string::npos) s.resize(nul);
    return s;
}

void Placeholders(FileListRow& row) {
    row.alias = kListAliasPlaceholder;
    row.ident = kListIdentPlaceholder;
}

// Reads the start of a regular file, up to limit bytes, or the whole of it
// when whole is set (then a file of more than limit bytes is unreadable).
// The bytes stay in a buffer of the calling thread, reused from file to
// file: a list reads thousands of small files, one after the other. Empty
// when the file is no regular file (a pipe would wait for a writer) or
// cannot be read.
std::optional<std::string_view> ReadListedFile(const std::string& path, std::size_t limit, bool whole) {
    thread_local std::string buffer;
    std::error_code ec;
    if (!fs::is_regular_file(fs::status(path, ec))) return std::nullopt;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return std::nullopt;
    // Straight into the buffer, without the stream's own one.
    std::setvbuf(file, nullptr, _IONBF, 0);
    const std::size_t wanted = whole ? limit + 1 : limit;
    std::size_t got = 0;
    bool failed = false;
    while (got < wanted) {
        // The buffer grows (and is cleared) only past the largest file yet.
        if (buffer.size() < std::min(wanted, got + 65536))
            buffer.resize(std::min(wanted, std::max(buffer.size() * 2, got + 65536)));
        const std::size_t ask = std::min(wanted, buffer.size()) - got;
        const std::size_t read = std::fread(buffer.data() + got, 1, ask, file);
        got += read;
        if (read < ask) {
            failed = std::ferror(file) != 0;
            break;
        }
    }
    std::fclose(file);
    if (failed || (whole && got > limit)) return std::nullopt;
    return std::string_view(buffer.data(), got);
}

} // namespace

bool HasExtension(std::string_view name, std::string_view lowerExt) {
    const std::size_t n = lowerExt.size();
    if (name.size() <= n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        char c = name[name.size() - n + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lowerExt[i]) return false;
    }
    return true;
}

std::string ListIdentText(const std::string& ident) {
    std::string text = ident;
    FormatCodeGroups(text, kHexDigits, '-', '0', 4, 12, true);
    return text;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

namespace {

// Whether the bytes of a file are already the text the text buffer makes
// of them: no NUL, and every line, the last one too, ended by CR LF. Most
// configurations are (the program writes them so); their bytes are then
// read as they are, without a copy.
bool IsBufferText(std::string_view bytes) {
    if (bytes.empty()) return true;
    if (bytes.size() < 2 || bytes.substr(bytes.size() - 2) != "\r\n") return false;
    if (bytes.find('\0') != std::string_view::npos) return false;
    // Every LF after a CR, and as many CRs as LFs: every CR before an LF.
    std::size_t lineFeeds = 0;
    for (std::size_t at = bytes.find('\n'); at != std::string_view::npos; at = bytes.find('\n', at + 1)) {
        if (at == 0 || bytes[at - 1] != '\r') return false;
        ++lineFeeds;
    }
    return static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\r')) == lineFeeds;
}

// The names of the regular files of a folder ending in ".ini" and in ".cry"
// (either may be left out), each sorted in byte order; one pass over the folder.
void ScanConfigFiles(const std::string& folder, std::vector<std::string>* ini, std::vector<std::string>* cry) {
    std::error_code ec;
    fs::directory_iterator it(folder.empty() ? fs::path(".") : fs::path(folder), ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        // The name is the path's last part; the extension is looked at
        // before the type, which may cost a look at the file.
        const std::string& path = it->path().native();
        const std::string_view name = std::string_view(path).substr(path.rfind('/') + 1);
        std::vector<std::string>* names = nullptr;
        if (ini != nullptr && HasExtension(name, ".ini")) names = ini;
        else if (cry != nullptr && HasExtension(name, ".cry")) names = cry;
        if (names == nullptr) continue;
        std::error_code statError;
        if (it->is_regular_file(statError)) names->emplace_back(name);
    }
    for (std::vector<std::string>* names : {ini, cry})
        if (names != nullptr) std::sort(names->begin(), names->end());
}

} // namespace

std::vector<std::string> FindConfigFiles(const std::string& folder, bool encrypted) {
    std::vector<std::string> names;
    ScanConfigFiles(folder, encrypted ? nullptr : &names, encrypted ? &names : nullptr);
    return names;
}

void TestNormalFile(const std::string& folder, FileListRow& row, T_Command_DEVICE& probe,
                    RowIndexer indexer) {
    row.icon = kListIconText;
    row.mark = kListTested;
    row.index.clear();
    const std::optional<std::string_view> bytes =
        ReadListedFile(JoinPath(folder, row.fileName), kMaxConfigurationFileSize, true);
    if (!bytes) {
        Placeholders(row);
        return;
    }
    probe.SetDefaults();
    if (IsBufferText(*bytes)) ReadConfiguration(*bytes, probe);
    else ReadConfiguration(LoadTextBuffer(*bytes), probe);
    ApplyFileKeyRule(probe, std::string());
    row.alias = Shown(probe.Get_DeviceName());
    row.ident = ListIdentText(probe.Get_Ident());
    if (indexer != nullptr) row.index = indexer(probe);
}

void TestCryptoFile(const std::string& folder, FileListRow& row) {
    row.icon = kListIconCrypto;
    row.mark = kListTested;
    row.index.clear();
    const std::optional<std::string_view> bytes =
        ReadListedFile(JoinPath(folder, row.fileName), kCryptoSummaryLimit, false);
    if (!bytes) {
        Placeholders(row);
        return;
    }
    const CryptoSummary summary = ReadCryptoSummary(*bytes);
    row.alias = Shown(summary.alias);
    row.ident = ListIdentText(summary.ident);
}

void TestRow(const std::string& folder, FileListRow& row, T_Command_DEVICE& probe, RowIndexer indexer) {
    if (row.icon == kListIconCrypto) TestCryptoFile(folder, row);
    else TestNormalFile(folder, row, probe, indexer);
}

int ListWorkerCount() {
    const unsigned processors = std::thread::hardware_concurrency();
    return std::clamp(static_cast<int>(processors), 1, kListWorkersMax);
}

// The rows handed to the workers: what they need of each row is copied, so
// that they never look at the list's rows; each result has a flag that
// tells the list's thread that it is complete.
struct FileList::Job {
    struct Task {
        int icon = kListIconText;
        std::string fileName;
        std::size_t row = 0; // position in the list's rows
    };
    struct Result {
        std::string alias;
        std::string ident;
        std::string index;
    };

    std::string folder;
    RowIndexer indexer = nullptr;
    std::vector<Task> tasks; // untested rows, from the top
    std::vector<Result> results;
    std::unique_ptr<std::atomic<bool>[]> done;
    std::atomic<std::size_t> next{0}; // the next task a worker takes
    std::atomic<bool> cancel{false};
    std::size_t taken = 0; // results moved into the rows (the list's thread only)
    std::vector<std::thread> workers;

    ~Job() { Join(); }

    void Work() {
        // Each worker reads into a configuration of its own.
        const auto probe = std::make_unique<T_Command_DEVICE>();
        FileListRow row;
        while (!cancel.load(std::memory_order_relaxed)) {
            const std::size_t i = next.fetch_add(1, std::memory_order_relaxed);
            if (i >= tasks.size()) return;
            row.icon = tasks[i].icon;
            row.fileName = tasks[i].fileName;
            try {
                TestRow(folder, row, *probe, indexer);
            } catch (...) {
                // Nothing may leave a worker: a file that cannot be tested
                // keeps the placeholders, as one that cannot be read.
                row.mark = kListTested;
                Placeholders(row);
                row.index.clear();
            }
            results[i].alias = std::move(row.alias);
            results[i].ident = std::move(row.ident);
            results[i].index = std::move(row.index);
            done[i].store(true, std::memory_order_release);
        }
    }

    void Join() {
        cancel.store(true, std::memory_order_relaxed);
        for (std::thread& worker : workers)
            if (worker.joinable()) worker.join();
        workers.clear();
    }
};

FileList::FileList() = default;

FileList::~FileList() { StopTesting(); }

FileListNames FileList::Scan(const std::string& folder) {
    FileListNames names;
    ScanConfigFiles(folder, &names.text, &names.crypto);
    return names;
}

void FileList::Build(const std::string& folder, T_Command_DEVICE& probe) {
    Build(folder, Scan(folder), probe);
}

void FileList::Build(const std::string& folder, FileListNames names, T_Command_DEVICE& probe) {
    StopTesting();
    folder_ = folder;
    rows_.clear();
    rows_.reserve(names.text.size() + names.crypto.size());
    for (const bool encrypted : {false, true}) {
        int count = 0;
        for (std::string& name : encrypted ? names.crypto : names.text) {
            FileListRow& row = rows_.emplace_back();
            row.icon = encrypted ? kListIconCrypto : kListIconText;
            row.fileName = std::move(name);
            Placeholders(row);
            if (++count <= kListTestedAtOnce) TestRow(folder_, row, probe, indexer_);
        }
    }
}

int FileList::TestTick(T_Command_DEVICE& probe, int minimum, std::chrono::microseconds budget) {
    StopTesting();
    const auto start = std::chrono::steady_clock::now();
    int tested = 0;
    for (FileListRow& row : rows_) {
        if (row.mark != kListUntested) continue;
        if (tested >= minimum && std::chrono::steady_clock::now() - start >= budget) break;
        TestRow(folder_, row, probe, indexer_);
        ++tested;
    }
    return tested;
}

void FileList::StartTesting(int workers) {
    StopTesting();
    auto job = std::make_unique<Job>();
    job->folder = folder_;
    job->indexer = indexer_;
    const auto untested = [](const FileListRow& row) { return row.mark == kListUntested; };
    job->tasks.reserve(
        static_cast<std::size_t>(std::count_if(rows_.begin(), rows_.end(), untested)));
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].mark == kListUntested) job->tasks.push_back({rows_[i].icon, rows_[i].fileName, i});
    if (job->tasks.empty()) return;
    job->results.resize(job->tasks.size());
    job->done = std::make_unique<std::atomic<bool>[]>(job->tasks.size());
    if (workers <= 0) workers = ListWorkerCount();
    workers = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(workers), job->tasks.size()));
    for (int i = 0; i < workers; ++i) {
        try {
            job->workers.emplace_back([raw = job.get()] { raw->Work(); });
        } catch (const std::system_error&) {
            break; // no more threads: those started do the work
        }
    }
    // Without a worker the rows stay untested, for TestTick to do.
    if (!job->workers.empty()) job_ = std::move(job);
}

std::size_t FileList::Apply(bool all, std::vector<std::size_t>* filled) {
    Job& job = *job_;
    std::size_t applied = 0;
    for (std::size_t i = job.taken; i < job.tasks.size(); ++i) {
        if (!job.done[i].load(std::memory_order_acquire)) {
            if (all) continue;
            break;
        }
        FileListRow& row = rows_[job.tasks[i].row];
        row.alias = std::move(job.results[i].alias);
        row.ident = std::move(job.results[i].ident);
        row.index = std::move(job.results[i].index);
        row.mark = kListTested;
        if (filled != nullptr) filled->push_back(job.tasks[i].row);
        ++applied;
        if (!all) job.taken = i + 1;
    }
    return applied;
}

std::size_t FileList::TakeTested(std::vector<std::size_t>& filled) {
    if (!job_) return 0;
    const std::size_t applied = Apply(false, &filled);
    // Every result taken: the workers are done.
    if (job_->taken == job_->tasks.size()) job_.reset();
    return applied;
}

void FileList::StopTesting() {
    if (!job_) return;
    job_->Join();
    Apply(true, nullptr);
    job_.reset();
}

bool FileList::Testing() const { return job_ != nullptr; }

bool FileList::HasUntested() const {
    return std::any_of(rows_.begin(), rows_.end(),
                       [](const FileListRow& r) { return r.mark == kListUntested; });
}

namespace {

// What a row is sorted by in a text column.
std::string SortKey(const FileListRow& row, int column, const FileNameKey& nameKey) {
    switch (column) {
    case 1: return Cp1251Upper(row.alias);
    case 2: return Cp1251Upper(row.ident);
    default: return nameKey ? nameKey(row.fileName) : row.fileName;
    }
}

// char_traits<char> compares as unsigned bytes, a shorter prefix first.
int CompareKeys(const std::string& a, const std::string& b) {
    const int c = a.compare(b);
    return (c > 0) - (c < 0);
}

} // namespace

int CompareRows(const FileListRow& a, const FileListRow& b, int column, const FileNameKey& nameKey) {
    if (column == 0) return (a.icon > b.icon) - (a.icon < b.icon);
    return CompareKeys(SortKey(a, column, nameKey), SortKey(b, column, nameKey));
}

void FileList::Sort(int column, int direction, const FileNameKey& nameKey) {
    // The workers' rows are named by their positions: they stop while the
    // rows move and go on from the top of the new order.
    const int workers = job_ ? static_cast<int>(job_->workers.size()) : 0;
    StopTesting();
    SortRows(column, direction, nameKey);
    if (workers > 0) StartTesting(workers);
}

void FileList::SortRows(int column, int direction, const FileNameKey& nameKey) {
    if (column == 0) {
        std::stable_sort(rows_.begin(), rows_.end(), [&](const FileListRow& a, const FileListRow& b) {
            return CompareRows(a, b, 0) * direction < 0;
        });
        return;
    }
    // The keys are made once, not at every comparison.
    std::vector<std::pair<std::string, std::size_t>> keys;
    keys.reserve(rows_.size());
    for (std::size_t i = 0; i < rows_.size(); ++i) keys.emplace_back(SortKey(rows_[i], column, nameKey), i);
    std::stable_sort(keys.begin(), keys.end(), [&](const auto& a, const auto& b) {
        return CompareKeys(a.first, b.first) * direction < 0;
    });
    std::vector<FileListRow> sorted;
    sorted.reserve(rows_.size());
    for (const auto& key : keys) sorted.push_back(std::move(rows_[key.second]));
    rows_ = std::move(sorted);
}

} // namespace zavro
