// "В устройство...": writing the working configuration to the panel's
// removable disk, so that nothing on the panel is lost. After the disk is
// chosen, the disk's config.ini is read (into a configuration of its own;
// the window and the working configuration stay as they are) and the window
// "Запись в прибор" shows how the configuration to be written differs from
// it. Just before config.ini is replaced the disk is read again and
// compared byte for byte with what the window showed; on a difference the
// window is shown again. Then config.ini (and config.cry), from those very
// bytes, are kept in the panel's history folder as one write's set; after
// the write, the written one is kept there too. When the panel's files
// cannot be kept, nothing is written; when config.ini is not replaced, the
// set is removed; when config.ini is replaced and clock.txt is not, the
// write is reported as partial and the written copy is still kept.
#pragma once

#include <memory>
#include <string>

#include <QObject>
#include <QString>

#include "format/history.h"
#include "services/panel_history.h"

namespace zavro::ui {

class TDocuments;
class TFormMain;
class TFormPanelWrite;

class TPanelWrite : public QObject {
    Q_OBJECT
public:
    TPanelWrite(TDocuments& documents, TFormMain& form);
    ~TPanelWrite() override;

    // The history the writes keep their files in (the program's own folder
    // by default, made at the first write).
    void SetHistory(std::shared_ptr<PanelHistory> history) { history_ = std::move(history); }
    PanelHistory& History();

    // The window, made at its first use.
    TFormPanelWrite& Window();

    // "В устройство...": validation, the disk chooser, the window, the
    // history and the write.
    void B_SaveToDeviceClick();

private:
    // The window over the disk as read; its answer.
    int ShowWindow(const PanelDisk& disk, const T_Command_DEVICE& work, const QString& drive);
    // Keeps the disk's files before they are replaced, as one write's set
    // in record; false (after the error window) when they cannot be kept.
    bool KeepPanelFiles(const PanelDisk& disk, const std::string& driveFolder,
                        const std::string& identName, std::unique_ptr<HistoryWrite>& record);
    // What a write did to the panel's disk.
    struct DiskWrite {
        bool replaced = false;    // config.ini holds the written configuration
        bool confirmed = false;   // ... and is on the medium
        WriteFailureText failure; // empty message when all went well
    };
    // Writes config.ini and clock.txt.
    DiskWrite WriteFiles(const QString& drive, const std::string& text);
    // "История...": the open dialog in the panel's history.
    void OpenHistory(const QString& folder);
    void ShowFailure(const WriteFailureText& failure, bool showContinue);

    TDocuments& documents_;
    TFormMain& form_;
    std::shared_ptr<PanelHistory> history_;
    TFormPanelWrite* window_ = nullptr;
};

} // namespace zavro::ui
