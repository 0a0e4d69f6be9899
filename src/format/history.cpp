/*
 * Names, reserves, creates and lists the files kept in the history of panel writes, and reads what
 * a panel's disk holds before a write. HistoryStamp builds a write's stamp, FreeHistoryStamp finds
 * one unused in the panel's folder, and ReserveHistoryStamp claims it by creating a hidden
 * reservation file exclusively; ReleaseHistoryStamp removes that file when the write ends.
 * KeptFileName builds the names that ParseKeptFileName takes apart, and ListHistory uses the
 * parser to collect kept files from the panel folders and sort them newest first. ReadPanelDisk
 * keeps config.ini and config.cry as bytes and opens the configuration, and HistoryIdentFor picks
 * the folder name from the state it reached.
 */
#include "format/history.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <tuple>

#include "format/file_list.h"
#include "format/reader.h"
#include "format/replace_file.h"
#include "format/text_buffer.h"
#include "format/writer.h"

#include <sys/stat.h>
#include <unistd.h>

namespace zavro {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kStampSize = 19; // 2026-12-13_09-50-18

bool Digits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Assumes digits only: callers check Digits first, and the parser passes at most five digits, so
// the int cannot overflow.
int Number(std::string_view s) {
    int n = 0;
    for (char c : s) n = n * 10 + (c - '0');
    return n;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

// Pads to two digits, so 9 becomes "09"; wider numbers are kept whole, and 16 bytes hold any int.
std::string TwoDigits(int n) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d", n);
    return buffer;
}

// The names of the entries of a folder; none when it cannot be read.
std::vector<std::string> EntryNames(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // The error_code form gives an empty list for a missing or unreadable folder instead of
    // throwing.
    fs::directory_iterator it(folder, ec);
    if (ec) return names;
    for (const fs::directory_entry& entry : it) names.push_back(entry.path().filename().string());
    return names;
}

// Reads one file of the panel's disk: whether it is there, and its bytes
// when they can be read.
void ReadDiskFile(const std::string& path, bool& present, std::optional<std::string>& bytes) {
    std::error_code ec;
    // symlink_status counts a dangling link as present; a file that fails to read or exceeds
    // kMaxKeptFileSize stays present with no bytes.
    present = fs::exists(fs::symlink_status(path, ec));
    if (!present) return;
    std::string data;
    std::string error;
    if (ReadFileBytes(path, data, error, kMaxKeptFileSize)) bytes = std::move(data);
}

// The leading dot hides it, and since it never starts with a stamp followed by "_", the parser and
// ListHistory pass over it.
std::string ReservationName(const std::string& stamp) { return "." + stamp + ".reserved"; }

// Newest first; within one write the written file first, .ini before .cry.
auto Order(const HistoryEntry& e) {
    const HistoryTime& t = e.name.time;
    return std::make_tuple(t.year, t.month, t.day, t.hour, t.minute, t.second, e.name.sequence,
                           e.name.kind == KeptKind::Written ? 1 : 0, e.name.extension == ".ini" ? 1 : 0);
}

} // namespace

const char* KeptKindWord(KeptKind kind) {
    return kind == KeptKind::Written ? kKeptWrittenWord : kKeptPanelWord;
}

std::string XdgFolder(const char* value, const char* home, const char* fallback, const char* sub) {
    std::string base;
    // Only an absolute value is used; an empty or relative one falls back to home plus fallback,
    // and a null home leaves the fallback alone, such as "/.local/share".
    if (value != nullptr && value[0] == '/') base = value;
    else base = std::string(home != nullptr ? home : "") + fallback;
    return JoinPath(base, sub);
}

std::string HistoryRoot(const char* dataHome, const char* home) {
    return XdgFolder(dataHome, home, "/.local/share", "Ordavel/ZAVRO6IP/history");
}

std::string HistoryRoot() { return HistoryRoot(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")); }

std::string PanelIdentText(const std::string& stored) {
    std::string text = stored;
    FormatCodeGroups(text, kHexDigits, '-', '0', 4, -12, true);
    // Raises the lowercase hexadecimal letters to upper case.
    for (char& c : text)
        if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string HistoryIdentName(const std::string& stored) {
    if (stored.find_first_not_of(' ') == std::string::npos) return kHistoryNoIdent;
    return PanelIdentText(stored);
}

std::string HistoryFolder(const std::string& root, const std::string& identName) {
    return JoinPath(root, identName);
}

std::string HistoryStamp(const HistoryTime& t, int sequence) {
    std::string stamp = std::to_string(t.year) + "-" + TwoDigits(t.month) + "-" + TwoDigits(t.day) + "_" +
                        TwoDigits(t.hour) + "-" + TwoDigits(t.minute) + "-" + TwoDigits(t.second);
    // Sequence 1 gets no suffix; the third write in one second gives "2026-12-13_09-50-18-3".
    if (sequence > 1) stamp += "-" + std::to_string(sequence);
    return stamp;
}

std::string FreeHistoryStamp(const std::string& folder, const HistoryTime& time) {
    const std::vector<std::string> names = EntryNames(folder);
    // The folder is listed once, then sequences are tried from 1. The "_" in the prefix matters:
    // without it, stamp "..._09-50-18" would match the file "..._09-50-18-2_прибор.ini" and be
    // wrongly taken.
    for (int sequence = 1;; ++sequence) {
        const std::string stamp = HistoryStamp(time, sequence);
        const std::string prefix = stamp + "_";
        const std::string reserved = ReservationName(stamp);
        const bool taken = std::any_of(names.begin(), names.end(), [&](const std::string& n) {
            return StartsWith(n, prefix) || n == reserved;
        });
        if (!taken) return stamp;
    }
}

std::string ReserveHistoryStamp(const std::string& folder, const HistoryTime& time, int& error) {
    // Another program can create the same reservation between the scan and the creation; EEXIST
    // means that happened, so the folder is scanned again, for up to 100 attempts.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string stamp = FreeHistoryStamp(folder, time);
        if (CreateExclusively(JoinPath(folder, ReservationName(stamp)), error)) return stamp;
        // Any other failure ends the attempts with an empty stamp and error as CreateExclusively
        // set it.
        if (error != EEXIST) return {};
    }
    return {};
}

void ReleaseHistoryStamp(const std::string& folder, const std::string& stamp) {
    // An empty stamp, as a failed reservation returns, removes nothing; the unlink result is
    // ignored.
    if (!stamp.empty()) ::unlink(JoinPath(folder, ReservationName(stamp)).c_str());
}

bool MakeHistoryFolder(const std::string& root, const std::string& identName, int& error) {
    // The folders from the first one there, each made for the user alone.
    const fs::path panel = fs::path(HistoryFolder(root, identName));
    std::vector<fs::path> missing;
    std::error_code ec;
    // Walks up from the panel's folder, collecting each missing path until an existing one or the
    // root (whose parent is itself). The reverse loop then creates them top down.
    for (fs::path p = panel; !p.empty() && !fs::exists(fs::symlink_status(p, ec)); p = p.parent_path()) {
        missing.push_back(p);
        if (p == p.parent_path()) break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it)
        if (!MakeFolder(it->string(), 0700, error)) return false;
    // Folders made by earlier versions for everyone to read.
    for (const fs::path& p : {fs::path(root), panel})
        ::chmod(p.c_str(), 0700);
    // Clears error, so a false result here, such as when the panel's path exists but is not a
    // folder, carries no error code.
    error = 0;
    return fs::is_directory(panel, ec);
}

std::string KeptFileName(const std::string& stamp, KeptKind kind, std::string_view extension) {
    return stamp + "_" + KeptKindWord(kind) + std::string(extension);
}

std::optional<KeptName> ParseKeptFileName(const std::string& name) {
    // YYYY-MM-DD_HH-MM-SS[-N]_<word><.ini|.cry>
    if (name.size() < kStampSize + 6) return std::nullopt;
    const std::string_view s(name);
    const std::string_view stamp = s.substr(0, kStampSize);
    for (std::size_t i : {4u, 7u, 13u, 16u})
        if (stamp[i] != '-') return std::nullopt;
    if (stamp[10] != '_') return std::nullopt;
    KeptName kept;
    const std::pair<std::size_t, int*> fields[] = {
        {0, &kept.time.year},  {5, &kept.time.month},   {8, &kept.time.day},
        {11, &kept.time.hour}, {14, &kept.time.minute}, {17, &kept.time.second}};
    for (const auto& [at, field] : fields) {
        // The year is four digits at offset 0; every other field is two.
        const std::string_view digits = stamp.substr(at, at == 0 ? 4 : 2);
        if (!Digits(digits)) return std::nullopt;
        *field = Number(digits);
    }
    std::string_view rest = s.substr(kStampSize);
    if (StartsWith(rest, "-")) {
        const std::size_t end = rest.find('_');
        // Takes one to five digits ended by "_": end over 6 rejects longer runs, and "-_" leaves
        // nothing for Digits.
        if (end == std::string_view::npos || end > 6 || !Digits(rest.substr(1, end - 1))) return std::nullopt;
        kept.sequence = Number(rest.substr(1, end - 1));
        // Sequence 1 is never written with a suffix, so "-0" and "-1" are rejected, keeping one
        // name per stamp.
        if (kept.sequence < 2) return std::nullopt;
        rest = rest.substr(end);
    }
    if (!StartsWith(rest, "_")) return std::nullopt;
    rest = rest.substr(1);
    for (const KeptKind kind : {KeptKind::Panel, KeptKind::Written}) {
        const std::string_view word = KeptKindWord(kind);
        if (!StartsWith(rest, word)) continue;
        const std::string_view extension = rest.substr(word.size());
        // The word must be followed by exactly ".ini" or ".cry" and nothing more.
        if (extension != ".ini" && extension != ".cry") return std::nullopt;
        kept.kind = kind;
        kept.extension = std::string(extension);
        return kept;
    }
    return std::nullopt;
}

std::vector<HistoryEntry> ListHistory(const std::string& root, const std::string& ident) {
    std::vector<std::string> folders = EntryNames(root);
    if (!ident.empty()) {
        std::string digits = ident;
        // With dashes removed and reformatted, "0012-ab34-0000" and "0012AB340000" both match the
        // folder "0012-AB34-0000".
        digits.erase(std::remove(digits.begin(), digits.end(), '-'), digits.end());
        const std::string shown = HistoryIdentName(digits);
        std::erase_if(folders, [&](const std::string& f) { return f != ident && f != shown; });
    }
    std::vector<HistoryEntry> entries;
    // One device, passed to TestRow for every file.
    T_Command_DEVICE probe;
    for (const std::string& folderName : folders) {
        const std::string folder = JoinPath(root, folderName);
        std::error_code ec;
        if (!fs::is_directory(folder, ec)) continue;
        for (const std::string& fileName : EntryNames(folder)) {
            std::optional<KeptName> kept = ParseKeptFileName(fileName);
            if (!kept) continue;
            FileListRow row;
            row.icon = kept->extension == ".cry" ? kListIconCrypto : kListIconText;
            row.fileName = fileName;
            TestRow(folder, row, probe);
            HistoryEntry entry;
            const HistoryTime& t = kept->time;
            entry.time = std::to_string(t.year) + "-" + TwoDigits(t.month) + "-" + TwoDigits(t.day) + " " +
                         TwoDigits(t.hour) + ":" + TwoDigits(t.minute) + ":" + TwoDigits(t.second);
            entry.name = std::move(*kept);
            entry.ident = folderName;
            // The list's placeholder alias is stored as empty.
            entry.alias = row.alias == kListAliasPlaceholder ? std::string() : row.alias;
            entry.path = JoinPath(folder, fileName);
            entries.push_back(std::move(entry));
        }
    }
    std::sort(entries.begin(), entries.end(), [](const HistoryEntry& a, const HistoryEntry& b) {
        // Ties in Order, such as one stamp in two panels' folders, fall back to the path, so the
        // order is fixed.
        if (Order(a) != Order(b)) return Order(a) > Order(b);
        return a.path < b.path;
    });
    return entries;
}

PanelDisk ReadPanelDisk(const std::string& folder) {
    PanelDisk disk;
    ReadDiskFile(JoinPath(folder, kPanelConfigName), disk.iniPresent, disk.iniBytes);
    ReadDiskFile(JoinPath(folder, kPanelCryptoName), disk.cryPresent, disk.cryBytes);
    if (!disk.iniPresent) {
        disk.state = PanelDiskState::NoConfiguration;
        return disk;
    }
    // A config.ini that is present but cannot be read stays Unreadable; one over the size limit
    // becomes TooLarge with its bytes still kept.
    disk.state = PanelDiskState::Unreadable;
    if (!disk.iniBytes) return disk;
    disk.iniSize = disk.iniBytes->size();
    if (disk.iniSize > kMaxConfigurationFileSize) {
        disk.state = PanelDiskState::TooLarge;
        return disk;
    }
    // The program's own way of opening a text configuration.
    disk.device.SetDefaults();
    const int commands = ReadConfiguration(LoadTextBuffer(*disk.iniBytes), disk.device);
    ApplyFileKeyRule(disk.device, std::string());
    if (commands > 0) disk.state = PanelDiskState::Read;
    return disk;
}

bool SamePanelFiles(const PanelDisk& a, const PanelDisk& b) {
    // Comparing the optionals compares both whether bytes were read and the bytes themselves.
    return a.iniPresent == b.iniPresent && a.cryPresent == b.cryPresent && a.iniBytes == b.iniBytes &&
           a.cryBytes == b.cryBytes;
}

std::string HistoryIdentFor(const PanelDisk& disk, const T_Command_DEVICE& written) {
    switch (disk.state) {
    case PanelDiskState::Read: return HistoryIdentName(disk.device.Get_Ident());
    case PanelDiskState::NoConfiguration: return HistoryIdentName(written.Get_Ident());
    // A disk whose configuration could not be read gives no identifier, even when the written
    // configuration has one.
    case PanelDiskState::Unreadable:
    case PanelDiskState::TooLarge: break;
    }
    return kHistoryNoIdent;
}

} // namespace zavro
