// The history of the panel writes: before "В устройство..." replaces the
// configuration on a panel's disk, the disk's config.ini (and config.cry)
// are kept byte for byte, and after the write the configuration written is
// kept too, in a folder of that panel:
//
//   <history>/<identifier>/<YYYY-MM-DD_HH-MM-SS>_прибор.ini   (and .cry)
//   <history>/<identifier>/<YYYY-MM-DD_HH-MM-SS>_записано.ini
//
// The identifier is the panel's as the IP/UDP page shows it (0012-AB34-0000),
// "без идентификатора" when it is empty or cannot be read. Nothing here is
// ever deleted. This part names, finds and lists the kept files and reads
// what a panel's disk holds; the program keeps them through its safe file
// writer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/device.h"

namespace zavro {

// Names of the history (UTF-8).
inline constexpr const char* kHistoryNoIdent = "без идентификатора";
inline constexpr const char* kKeptPanelWord = "прибор";
inline constexpr const char* kKeptWrittenWord = "записано";
// The files of a panel's disk.
inline constexpr const char* kPanelConfigName = "config.ini";
inline constexpr const char* kPanelCryptoName = "config.cry";

enum class KeptKind {
    Panel,   // found on the panel's disk before it was replaced
    Written, // written to the panel's disk
};
const char* KeptKindWord(KeptKind kind);

// A folder of the user's under an XDG base: value (XDG_DATA_HOME,
// XDG_STATE_HOME) when it is an absolute path, else home followed by
// fallback (/.local/share, /.local/state); then sub.
std::string XdgFolder(const char* value, const char* home, const char* fallback, const char* sub);

// The history folder: $XDG_DATA_HOME/Ordavel/ZAVRO6IP/history, where an
// unset, empty or relative XDG_DATA_HOME stands for ~/.local/share.
std::string HistoryRoot();
std::string HistoryRoot(const char* dataHome, const char* home);

// The identifier as the IP/UDP page shows it: twelve hexadecimal digits,
// padded with "0" on the left, upper case, in groups of four (0000-0000-12AB).
std::string PanelIdentText(const std::string& stored);
// The name of a panel's folder: PanelIdentText, or "без идентификатора"
// when the stored identifier is empty (blanks only).
std::string HistoryIdentName(const std::string& stored);
// The folder of a panel in the history.
std::string HistoryFolder(const std::string& root, const std::string& identName);

// A local time to the second.
struct HistoryTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// The stamp of one write: 2026-12-13_09-50-18, followed by "-2", "-3", ...
// for the second, third, ... write of the same second (sequence > 1).
std::string HistoryStamp(const HistoryTime& time, int sequence = 1);
// The first stamp of the time that no file of the folder begins with (the
// stamp followed by "_") and no other write has reserved, so that two writes
// in one second never share one.
std::string FreeHistoryStamp(const std::string& folder, const HistoryTime& time);
// Takes the first free stamp of the time for one write by creating its
// reservation (".<stamp>.reserved", hidden, created exclusively) in the
// folder, so that two programs writing at once never share a stamp. Empty
// (and error set) when no reservation can be made. The write releases it
// when it is done; a reservation left by a program that stopped only makes
// its stamp skipped.
std::string ReserveHistoryStamp(const std::string& folder, const HistoryTime& time, int& error);
void ReleaseHistoryStamp(const std::string& folder, const std::string& stamp);

// Makes the history's folders that are missing, up to a panel's folder,
// for the user alone (0700: the history holds codes and keys), and narrows
// the history's own folders made earlier to it. False (and error) when the
// panel's folder cannot be made.
bool MakeHistoryFolder(const std::string& root, const std::string& identName, int& error);

// The mode of kept files: the user's alone.
inline constexpr unsigned kKeptFileMode = 0600;
// A kept file's name: stamp, "_", the kind's word, extension (".ini", ".cry").
std::string KeptFileName(const std::string& stamp, KeptKind kind, std::string_view extension);

// A kept file's name taken apart; none for any other name.
struct KeptName {
    HistoryTime time;
    int sequence = 1;
    KeptKind kind = KeptKind::Panel;
    std::string extension; // ".ini" or ".cry"
};
std::optional<KeptName> ParseKeptFileName(const std::string& name);

// One kept file as the history lists it.
struct HistoryEntry {
    KeptName name;
    std::string time;  // 2026-12-13 09:50:18
    std::string ident; // the panel's folder name
    std::string alias; // the device name (Windows-1251); empty when unreadable
    std::string path;
};

// The kept files of every panel, or of one panel, newest first (of one
// write: the written file before the panel's, .ini before .cry). ident is
// a folder name or an identifier in any form PanelIdentText takes
// (0012AB340000, 0012-ab34-0000); empty for every panel. A missing history
// lists nothing.
std::vector<HistoryEntry> ListHistory(const std::string& root, const std::string& ident = {});

// What a panel's disk holds before it is written.
enum class PanelDiskState {
    NoConfiguration, // no config.ini at all
    Unreadable,      // a config.ini that cannot be read or holds no command
    TooLarge,        // a config.ini over the read limit: no configuration, but kept as bytes
    Read,            // a configuration, in device
};

// The most bytes of a panel's file that are kept as they are before it is
// replaced; a larger file cannot be kept, so the disk is not written.
inline constexpr std::uintmax_t kMaxKeptFileSize = 64u * 1024 * 1024;

struct PanelDisk {
    PanelDiskState state = PanelDiskState::NoConfiguration;
    // The bytes of config.ini and config.cry as they are on the disk; none
    // when the file is not there, or is there but cannot be read (then
    // iniPresent / cryPresent tell that it is there).
    std::optional<std::string> iniBytes;
    std::optional<std::string> cryBytes;
    bool iniPresent = false;
    bool cryPresent = false;
    std::uintmax_t iniSize = 0; // of config.ini, when its bytes were read
    // The configuration read from config.ini as the program opens a text
    // configuration (defaults, reading, the file-key rule), when Read.
    T_Command_DEVICE device;
};

// Reads the panel's disk mounted at folder.
PanelDisk ReadPanelDisk(const std::string& folder);
// Whether two readings of a disk found the same files with the same bytes.
bool SamePanelFiles(const PanelDisk& a, const PanelDisk& b);

// The name of the panel's folder for a write: the identifier of the
// configuration on the disk; the written one's when the disk holds none
// (it becomes the panel's); "без идентификатора" when it cannot be read.
std::string HistoryIdentFor(const PanelDisk& disk, const T_Command_DEVICE& written);

} // namespace zavro
