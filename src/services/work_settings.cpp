/*
 * Defines the program's single TParamWork and moves it to and from any SettingsStore under fixed
 * key names. Loading reads each value through helpers that fall back to defaults when the value is
 * missing, unparsable or out of range. Saving writes every stored field and returns the store's
 * Flush result. The file also holds path helpers and the mapping from reader port numbers to
 * device paths.
 */
#include "services/work_settings.h"

namespace zavro {

TParamWork ParamWork;

namespace {

bool ReadBool(const SettingsStore& store, const char* name, bool fallback) {
    const auto v = store.ReadInteger(name);
    // Any nonzero integer reads as true; a text such as "true" is not a number and gives the
    // fallback.
    return v ? *v != 0 : fallback;
}

std::uint8_t ReadKind(const SettingsStore& store, const char* name, std::uint8_t fallback) {
    const auto v = store.ReadInteger(name);
    // Only kMaskEmpty through kMaskSuffix are accepted, so a stored 7 yields the element's
    // default.
    if (v && *v >= kMaskEmpty && *v <= kMaskSuffix) return static_cast<std::uint8_t>(*v);
    return fallback;
}

std::string ReadText(const SettingsStore& store, const char* name, const std::string& fallback) {
    const auto v = store.ReadText(name);
    return v ? *v : fallback;
}

} // namespace

void LoadWorkSettings(TParamWork& record, const SettingsStore& store) {
    // Defaults come from a default-built record; ProgramPath is neither read nor written here.
    const TParamWork defaults;
    record.HideHint = ReadBool(store, "HideHint", false);
    const auto port = store.ReadInteger("PortTM");
    // A port outside the 32-bit range reads as 0 (no reader) rather than being clamped.
    record.PortTM = port && *port >= INT32_MIN && *port <= INT32_MAX
                        ? static_cast<std::int32_t>(*port)
                        : 0;
    record.OwfsAdapter = ReadText(store, "OwfsAdapter", defaults.OwfsAdapter);
    // The work folder defaults to the program's folder, so ProgramPath must already be set.
    record.ListPathSave = ReadText(store, "ListPathSave", record.ProgramPath);
    record.ListModeOpenSave = ReadBool(store, "ListModeOpenSave", false);
    record.MaskMode = ReadBool(store, "MaskMode", true);
    record.MaskPref = ReadText(store, "MaskPref", defaults.MaskPref);
    record.MaskDelim1 = ReadText(store, "MaskDelim1", defaults.MaskDelim1);
    record.MaskDelim2 = ReadText(store, "MaskDelim2", defaults.MaskDelim2);
    record.MaskDelim3 = ReadText(store, "MaskDelim3", defaults.MaskDelim3);
    record.MaskSuff = ReadText(store, "MaskSuff", defaults.MaskSuff);
    record.MaskIdent1 = ReadKind(store, "MaskIdent1", defaults.MaskIdent1);
    record.MaskIdent2 = ReadKind(store, "MaskIdent2", defaults.MaskIdent2);
    record.MaskIdent3 = ReadKind(store, "MaskIdent3", defaults.MaskIdent3);
    record.MaskIdent4 = ReadKind(store, "MaskIdent4", defaults.MaskIdent4);
    record.KeepHistory = ReadBool(store, "KeepHistory", defaults.KeepHistory);
    record.HistoryName = ReadText(store, "HistoryName", defaults.HistoryName);
    record.HistoryEmail = ReadText(store, "HistoryEmail", defaults.HistoryEmail);
    record.OfficeUrl = ReadText(store, "OfficeUrl", defaults.OfficeUrl);
    record.OfficeKeyFile = ReadText(store, "OfficeKeyFile", defaults.OfficeKeyFile);
}

bool SaveWorkSettings(const TParamWork& record, SettingsStore& store) {
    store.WriteInteger("HideHint", record.HideHint ? 1 : 0);
    store.WriteInteger("PortTM", record.PortTM);
    store.WriteText("ListPathSave", record.ListPathSave);
    store.WriteInteger("ListModeOpenSave", record.ListModeOpenSave ? 1 : 0);
    store.WriteInteger("MaskMode", record.MaskMode ? 1 : 0);
    store.WriteText("MaskPref", record.MaskPref);
    store.WriteText("MaskDelim1", record.MaskDelim1);
    store.WriteText("MaskDelim2", record.MaskDelim2);
    store.WriteText("MaskDelim3", record.MaskDelim3);
    store.WriteText("MaskSuff", record.MaskSuff);
    store.WriteInteger("MaskIdent1", record.MaskIdent1);
    store.WriteInteger("MaskIdent2", record.MaskIdent2);
    store.WriteInteger("MaskIdent3", record.MaskIdent3);
    store.WriteInteger("MaskIdent4", record.MaskIdent4);
    store.WriteText("OwfsAdapter", record.OwfsAdapter);
    store.WriteInteger("KeepHistory", record.KeepHistory ? 1 : 0);
    store.WriteText("HistoryName", record.HistoryName);
    store.WriteText("HistoryEmail", record.HistoryEmail);
    store.WriteText("OfficeUrl", record.OfficeUrl);
    store.WriteText("OfficeKeyFile", record.OfficeKeyFile);
    // The writes above are only staged, so their order does not matter; the result depends on
    // Flush alone.
    return store.Flush();
}

std::string WithTrailingSeparator(const std::string& path) {
    // An empty path becomes "/".
    if (!path.empty() && path.back() == kPathSeparator) return path;
    return path + kPathSeparator;
}

std::string ProgramFolderOf(const std::string& programFile) {
    const auto pos = programFile.rfind(kPathSeparator);
    // "prog" gives "", while "/usr/bin/prog" gives "/usr/bin/".
    if (pos == std::string::npos) return {};
    return programFile.substr(0, pos + 1);
}

std::string PortTMDevice(std::int32_t port) {
    // For example, 1 maps to /dev/ttyS0, 105 to /dev/ttyUSB4 and 201 to /dev/ttyACM0, while 0, 100
    // and 200 give empty text.
    if (port >= 1 && port <= 99) return "/dev/ttyS" + std::to_string(port - 1);
    if (port >= 101 && port <= 199) return "/dev/ttyUSB" + std::to_string(port - 101);
    if (port >= 201 && port <= 299) return "/dev/ttyACM" + std::to_string(port - 201);
    return {};
}

} // namespace zavro
