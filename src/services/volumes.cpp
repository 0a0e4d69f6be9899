/*
 * Builds the choosers' drive list on Linux. SystemVolumeSource reads the mount table text,
 * ParseMounts splits it into entries with octal escapes decoded, and ClassifyMount decides for
 * each entry whether it is shown and as what kind, using the mount point, the file-system type and
 * the device's sysfs entry. Volumes puts the root and home first, then the kept mounts sorted by
 * path. RemovableVolumes filters any source. The folder helpers list or probe sub-folders,
 * ordering names case-insensitively.
 */
#include "services/volumes.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace zavro {

namespace fs = std::filesystem;

// Filters before sorting, so the system source's root and home, which are always Fixed, never
// appear here; the order is byte-wise on the mount point.
std::vector<Volume> RemovableVolumes(const VolumeSource& source) {
    std::vector<Volume> out;
    for (const Volume& v : source.Volumes())
        if (v.kind == VolumeKind::Removable) out.push_back(v);
    std::sort(out.begin(), out.end(),
              [](const Volume& a, const Volume& b) { return a.mountPoint < b.mountPoint; });
    return out;
}

namespace {

// Only a backslash followed by exactly three octal digits is decoded into one byte, e.g. "a\040b"
// becomes "a b"; any other backslash is copied as is.
std::string Unescape(const std::string& field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            const std::string oct = field.substr(i + 1, 3);
            if (oct.size() == 3 && std::all_of(oct.begin(), oct.end(),
                                               [](char c) { return c >= '0' && c <= '7'; })) {
                out += static_cast<char>(std::stoi(oct, nullptr, 8));
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

// A file that cannot be opened yields an empty line, so a missing "removable" flag counts as not
// removable.
std::string ReadFirstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

bool StartsWith(const std::string& s, const std::string& prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

// The "/" suffix keeps "/devices" from counting as under "/dev".
bool UnderFolder(const std::string& path, const std::string& folder) {
    return path == folder || StartsWith(path, folder + "/");
}

bool SystemFolder(const std::string& mountPoint) {
    // /run/media is tested first because it lies under /run, which is excluded below.
    if (UnderFolder(mountPoint, "/run/media")) return false;
    for (const char* f : {"/proc", "/sys", "/dev", "/run", "/boot", "/snap", "/var/lib", "/var/snap",
                          "/etc"})
        if (UnderFolder(mountPoint, f)) return true;
    return false;
}

} // namespace

std::vector<MountEntry> ParseMounts(const std::string& text) {
    std::vector<MountEntry> out;
    std::istringstream lines(text);
    std::string line;
    // Fields are split on whitespace, which is why blanks in paths arrive escaped and are decoded
    // only after the split; lines with fewer than three fields are skipped.
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        MountEntry e;
        if (!(fields >> e.source >> e.mountPoint >> e.fsType)) continue;
        e.source = Unescape(e.source);
        e.mountPoint = Unescape(e.mountPoint);
        out.push_back(e);
    }
    return out;
}

std::optional<VolumeKind> ClassifyMount(const MountEntry& mount, const std::string& sysBlock) {
    if (mount.mountPoint == "/" || SystemFolder(mount.mountPoint)) return std::nullopt;
    static const std::set<std::string> network = {
        "nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "afs", "9p", "sshfs", "fuse.sshfs",
        "davfs", "fuse.davfs", "glusterfs", "ceph", "fuse.rclone"};
    // Network types are checked before the /dev test because their sources are not device paths.
    if (network.count(mount.fsType)) return VolumeKind::Network;
    if (!StartsWith(mount.source, "/dev/")) return std::nullopt;
    std::error_code ec;
    // canonical resolves links such as /dev/disk/by-uuid entries to the real node; if that fails,
    // the name as written is used.
    fs::path device = fs::canonical(mount.source, ec);
    if (ec) device = mount.source;
    const std::string name = device.filename().string();
    if (StartsWith(name, "loop") || StartsWith(name, "zram") || StartsWith(name, "ram"))
        return std::nullopt;
    if (mount.fsType == "iso9660" || mount.fsType == "udf" || StartsWith(name, "sr"))
        return VolumeKind::Optical;
    // The disk of a partition is the folder above the partition in sysfs.
    fs::path entry = fs::canonical(fs::path(sysBlock) / name, ec);
    // A device with no sysfs entry is still shown, as Fixed.
    if (ec) return VolumeKind::Fixed;
    // For example, sda1 resolves to .../block/sda/sda1; it has a "partition" file, so the flags
    // are read from .../sda.
    if (fs::exists(entry / "partition", ec)) entry = entry.parent_path();
    const std::string removable = ReadFirstLine(entry / "removable");
    const std::string devicePath = entry.string();
    // Many USB disks report removable as 0, so a "/usb" in the sysfs path and mmcblk names (card
    // readers) also count.
    if (removable == "1" || devicePath.find("/usb") != std::string::npos ||
        StartsWith(name, "mmcblk"))
        return VolumeKind::Removable;
    return VolumeKind::Fixed;
}

SystemVolumeSource::SystemVolumeSource()
    : SystemVolumeSource("/proc/self/mounts", "/sys/class/block",
                         std::getenv("HOME") ? std::getenv("HOME") : "") {}

SystemVolumeSource::SystemVolumeSource(std::string mountsFile, std::string sysBlock,
                                       std::string home)
    : mountsFile_(std::move(mountsFile)), sysBlock_(std::move(sysBlock)), home_(std::move(home)) {
    while (home_.size() > 1 && home_.back() == '/') home_.pop_back();
}

std::vector<Volume> SystemVolumeSource::Volumes() const {
    std::vector<Volume> out;
    out.push_back({"/", VolumeKind::Fixed});
    std::error_code ec;
    if (!home_.empty() && home_ != "/" && fs::is_directory(home_, ec))
        out.push_back({home_, VolumeKind::Fixed});
    // An unreadable mount table gives empty text, which leaves only the root and home.
    std::ifstream in(mountsFile_);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<Volume> mounted;
    // Seeding the set with root and home keeps a mount there from being listed twice. A mount
    // point is added only once it is accepted, so for stacked mounts the first accepted entry
    // wins.
    std::set<std::string> seen = {"/", home_};
    for (const MountEntry& m : ParseMounts(text.str())) {
        if (seen.count(m.mountPoint)) continue;
        const auto kind = ClassifyMount(m, sysBlock_);
        if (!kind || !fs::is_directory(m.mountPoint, ec)) continue;
        seen.insert(m.mountPoint);
        mounted.push_back({m.mountPoint, *kind});
    }
    std::sort(mounted.begin(), mounted.end(),
              [](const Volume& a, const Volume& b) { return a.mountPoint < b.mountPoint; });
    out.insert(out.end(), mounted.begin(), mounted.end());
    return out;
}

namespace {

// Compares lower-cased bytes first and breaks ties on the original bytes, so "A" and "a" keep a
// fixed order; e.g. "alpha" sorts before "Beta".
bool NameLess(const std::string& a, const std::string& b) {
    const auto lower = [](unsigned char c) { return static_cast<char>(std::tolower(c)); };
    std::string la(a.size(), ' '), lb(b.size(), ' ');
    std::transform(a.begin(), a.end(), la.begin(), lower);
    std::transform(b.begin(), b.end(), lb.begin(), lower);
    return la != lb ? la < lb : a < b;
}

} // namespace

// An error opening the folder gives none; an error partway through stops the scan and keeps the
// names found so far. Entries whose type cannot be read are skipped.
std::optional<std::vector<std::string>> ListSubfolders(const std::string& path) {
    std::error_code ec;
    fs::directory_iterator it(path, ec);
    if (ec) return std::nullopt;
    std::vector<std::string> names;
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) break;
        std::error_code typeError;
        if (it->is_directory(typeError)) names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end(), NameLess);
    return names;
}

bool HasSubfolder(const std::string& path) {
    std::error_code ec;
    fs::directory_iterator it(path, ec);
    if (ec) return false;
    // Any iteration error counts as having no sub-folder.
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) return false;
        std::error_code typeError;
        if (it->is_directory(typeError)) return true;
    }
    return false;
}

} // namespace zavro
