#include "ui/panel_write.h"

#include <QDir>

#include "dialogs/logical_disks.h"
#include "format/file_list.h"
#include "format/writer.h"
#include "items/items.h"
#include "model/device.h"
#include "ui/document_ops.h"
#include "ui/mainwindow.h"
#include "ui/panel_write_window.h"
#include "validation/validation.h"

namespace zavro::ui {

namespace {

const QString kWrittenToDevice = QStringLiteral("Файлы успешно записаны в устройство");

QString Shown(const std::string& path) { return ShownPath(path); }

bool FolderExists(const std::string& path) { return QDir(Shown(path)).exists(); }

// The texts of a panel file that is there but cannot be read, so that its
// copy cannot be kept.
WriteFailureText UnreadableFileText(const std::string& path) {
    return {QStringLiteral("Файл на диске прибора не читается, его копия не может быть сохранена - "
                           "конфигурация в приборе не заменена"),
            QStringLiteral("Проверьте диск прибора и файл ") + Shown(path)};
}

} // namespace

TPanelWrite::TPanelWrite(TDocuments& documents, TFormMain& form)
    : QObject(&documents), documents_(documents), form_(form) {}

TPanelWrite::~TPanelWrite() = default;

PanelHistory& TPanelWrite::History() {
    if (!history_) history_ = std::make_shared<PanelHistory>();
    return *history_;
}

TFormPanelWrite& TPanelWrite::Window() {
    if (window_ == nullptr) window_ = new TFormPanelWrite(&form_);
    return *window_;
}

void TPanelWrite::ShowFailure(const WriteFailureText& failure, bool showContinue) {
    documents_.ShowError(failure.message, failure.recommendation, showContinue, !showContinue);
}

void TPanelWrite::B_SaveToDeviceClick() {
    form_.UnLoad_All();
    T_Command_DEVICE& work = *form_.WorkDevice();
    if (!validation::Check_All(work, documents_)) return;
    TFormLogicalDisks& disks = *form_.Program()->FormLogicalDisks;
    if (disks.ShowModal() != mrOk) return;
    const QString drive = disks.GetSelectedDrive();
    if (drive.trimmed().isEmpty()) return;

    // What the panel holds, read as the program opens a configuration.
    const std::string driveFolder = NativePath(drive);
    const PanelDisk disk = ReadPanelDisk(driveFolder);
    const std::vector<items::ItemDifference> differences =
        disk.state == PanelDiskState::Read ? items::CompareConfigurations(disk.device, work)
                                           : std::vector<items::ItemDifference>();
    const std::string identName = HistoryIdentFor(disk, work);
    PanelHistory& history = History();
    const std::string panelFolder = history.Folder(identName);
    // "История..." shows the panel's own history, or all of it while the
    // panel has none yet.
    const std::string shownHistory = FolderExists(panelFolder) ? panelFolder
                                     : FolderExists(history.Root()) ? history.Root()
                                                                    : std::string();
    TFormPanelWrite& window = Window();
    window.SetContents(disk.state, differences, drive, Shown(panelFolder), !shownHistory.empty());
    const int answer = window.ShowModal();
    if (answer == mrHistory) {
        OpenHistory(Shown(shownHistory));
        return;
    }
    if (answer != mrOk) return;

    if (!KeepPanelFiles(disk, driveFolder, identName)) return;
    const std::string text = ConfigurationText(work);
    if (!WriteFiles(drive, text)) return;
    // The written configuration joins the panel's history.
    bool kept = !history.Stamp().empty() || history.Begin(identName);
    if (kept) kept = history.Keep(KeptKind::Written, ".ini", text) == WriteOutcome::Written;
    documents_.MarkUnchanged();
    if (!kept) {
        ShowFailure(DescribeWrittenNotKept(history.Folder(identName)), true);
        return;
    }
    documents_.ShowDone(kWrittenToDevice);
}

bool TPanelWrite::KeepPanelFiles(const PanelDisk& disk, const std::string& driveFolder,
                                 const std::string& identName) {
    PanelHistory& history = History();
    // Nothing of the panel may be replaced without its copy: a file that is
    // there but cannot be read cannot be kept either.
    const std::pair<bool, std::string> unread[] = {
        {disk.iniPresent && !disk.iniBytes, kPanelConfigName},
        {disk.cryPresent && !disk.cryBytes, kPanelCryptoName}};
    for (const auto& [missing, name] : unread) {
        if (!missing) continue;
        ShowFailure(UnreadableFileText(JoinPath(driveFolder, name)), false);
        return false;
    }
    if (!disk.iniBytes && !disk.cryBytes) return true;
    if (!history.Begin(identName)) {
        ShowFailure(DescribeHistoryFailure(history.Folder(identName)), false);
        return false;
    }
    const std::pair<const std::optional<std::string>*, const char*> files[] = {
        {&disk.iniBytes, ".ini"}, {&disk.cryBytes, ".cry"}};
    for (const auto& [bytes, extension] : files) {
        if (!*bytes) continue;
        if (history.Keep(KeptKind::Panel, extension, **bytes) != WriteOutcome::Written) {
            ShowFailure(DescribeHistoryFailure(history.CurrentFolder()), false);
            return false;
        }
    }
    return true;
}

bool TPanelWrite::WriteFiles(const QString& drive, const std::string& text) {
    FileWriter& writer = *documents_.Writer();
    const WriteOutcome config = writer.WriteFile(JoinPath(NativePath(drive), kPanelConfigName), text);
    if (config != WriteOutcome::Written) {
        documents_.ShowWriteFailure(config);
        return false;
    }
    // The clock file follows a complete config.ini. The success is reported
    // only when both files are on the medium.
    const WriteOutcome clock = writer.WriteFile(JoinPath(NativePath(drive), "clock.txt"), kClockFileText);
    if (clock != WriteOutcome::Written) {
        documents_.ShowWriteFailure(clock);
        return false;
    }
    return true;
}

void TPanelWrite::OpenHistory(const QString& folder) {
    if (!documents_.AskToSaveChanges()) return;
    documents_.OpenFileDirectly(folder);
}

} // namespace zavro::ui
