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

// A failed write to the panel's disk, naming the disk and the file.
WriteFailureText DiskFailureText(const ReplaceResult& result, const QString& drive, const std::string& path) {
    WriteFailureText text = DescribeWriteFailure(ToWriteOutcome(result));
    text.recommendation += QStringLiteral(": диск прибора ") + drive + QStringLiteral(", файл ") + Shown(path);
    return text;
}

// config.ini replaced, the clock file not: the panel holds the written
// configuration, and its clock file is what it was.
WriteFailureText PartialWriteText(const ReplaceResult& result, const QString& drive, const std::string& path) {
    return {QStringLiteral("Конфигурация записана в прибор не полностью - файл clock.txt не записан; "
                           "в приборе теперь записанная конфигурация"),
            DescribeWriteFailure(ToWriteOutcome(result)).recommendation + QStringLiteral(": диск прибора ") +
                drive + QStringLiteral(", файл ") + Shown(path)};
}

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

    // What the panel holds, read as the program opens a configuration. Just
    // before anything is replaced the disk is read again: when its files
    // changed while the window was open (the stick swapped, the file
    // edited), the window is shown again with the differences to them.
    const std::string driveFolder = NativePath(drive);
    PanelDisk disk = ReadPanelDisk(driveFolder);
    for (;;) {
        const int answer = ShowWindow(disk, work, drive);
        if (answer == mrHistory) {
            const std::string panelFolder = History().Folder(HistoryIdentFor(disk, work));
            OpenHistory(Shown(FolderExists(panelFolder) ? panelFolder : History().Root()));
            return;
        }
        if (answer != mrOk) return;
        PanelDisk again = ReadPanelDisk(driveFolder);
        if (SamePanelFiles(disk, again)) break;
        disk = std::move(again);
    }

    const std::string identName = HistoryIdentFor(disk, work);
    std::unique_ptr<HistoryWrite> record;
    if (!KeepPanelFiles(disk, driveFolder, identName, record)) return;
    const std::string text = ConfigurationText(work);
    const DiskWrite written = WriteFiles(drive, text);
    if (!written.replaced) {
        // Nothing replaced: the copies of the panel's files describe a
        // write that never happened.
        if (record) record->Drop();
        ShowFailure(written.failure, false);
        return;
    }
    // config.ini holds the written configuration: it joins the history.
    if (!record) record = History().Begin(identName);
    const bool kept = record && record->Keep(KeptKind::Written, ".ini", text) == WriteOutcome::Written;
    const std::string keptFolder = record ? record->Folder() : History().Folder(identName);
    record.reset();
    if (written.confirmed) documents_.MarkUnchanged();
    if (!written.failure.message.isEmpty()) {
        ShowFailure(written.failure, written.confirmed);
        return;
    }
    if (!kept) {
        ShowFailure(DescribeWrittenNotKept(keptFolder), true);
        return;
    }
    documents_.ShowDone(kWrittenToDevice);
}

int TPanelWrite::ShowWindow(const PanelDisk& disk, const T_Command_DEVICE& work, const QString& drive) {
    const std::vector<items::ItemDifference> differences =
        disk.state == PanelDiskState::Read ? items::CompareConfigurations(disk.device, work)
                                           : std::vector<items::ItemDifference>();
    PanelHistory& history = History();
    const std::string panelFolder = history.Folder(HistoryIdentFor(disk, work));
    // "История..." shows the panel's own history, or all of it while the
    // panel has none yet.
    const bool historyShown = FolderExists(panelFolder) || FolderExists(history.Root());
    TFormPanelWrite& window = Window();
    window.SetContents(disk.state, differences, drive, Shown(panelFolder), historyShown, disk.iniSize);
    return window.ShowModal();
}

bool TPanelWrite::KeepPanelFiles(const PanelDisk& disk, const std::string& driveFolder,
                                 const std::string& identName, std::unique_ptr<HistoryWrite>& record) {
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
    record = history.Begin(identName);
    if (!record) {
        ShowFailure(DescribeHistoryFailure(history.Folder(identName)), false);
        return false;
    }
    const std::pair<const std::optional<std::string>*, const char*> files[] = {
        {&disk.iniBytes, ".ini"}, {&disk.cryBytes, ".cry"}};
    for (const auto& [bytes, extension] : files) {
        if (!*bytes) continue;
        if (record->Keep(KeptKind::Panel, extension, **bytes) != WriteOutcome::Written) {
            // The copies are kept as a set or not at all.
            record->Drop();
            const std::string folder = record->Folder();
            record.reset();
            ShowFailure(DescribeHistoryFailure(folder), false);
            return false;
        }
    }
    return true;
}

TPanelWrite::DiskWrite TPanelWrite::WriteFiles(const QString& drive, const std::string& text) {
    FileWriter& writer = *documents_.Writer();
    DiskWrite result;
    const std::string configPath = JoinPath(NativePath(drive), kPanelConfigName);
    const ReplaceResult config = writer.Replace(configPath, text, 0666);
    if (!config.Renamed()) {
        result.failure = DiskFailureText(config, drive, configPath);
        return result;
    }
    result.replaced = true;
    if (!config.Ok()) {
        // In place, but not confirmed on the medium.
        result.failure = DiskFailureText(config, drive, configPath);
        return result;
    }
    // The clock file follows a complete config.ini. The success is reported
    // only when both files are on the medium.
    const std::string clockPath = JoinPath(NativePath(drive), "clock.txt");
    const ReplaceResult clock = writer.Replace(clockPath, kClockFileText, 0666);
    result.confirmed = true;
    if (!clock.Ok()) result.failure = PartialWriteText(clock, drive, clockPath);
    return result;
}

void TPanelWrite::OpenHistory(const QString& folder) {
    if (!documents_.AskToSaveChanges()) return;
    documents_.OpenFileDirectly(folder);
}

} // namespace zavro::ui
