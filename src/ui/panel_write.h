// "В устройство...": writing the working configuration to the panel's
// removable disk, so that nothing on the panel is lost. After the disk is
// chosen, the disk's config.ini is read (into a configuration of its own;
// the window and the working configuration stay as they are) and the window
// "Запись в прибор" shows how the configuration to be written differs from
// it. Before config.ini is replaced, it (and config.cry) are kept byte for
// byte in the panel's history folder; after the write, the written one is
// kept there too. When the panel's files cannot be kept, nothing is written.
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
    // Keeps the disk's files before they are replaced; false (after the
    // error window) when they cannot be kept.
    bool KeepPanelFiles(const PanelDisk& disk, const std::string& driveFolder,
                        const std::string& identName);
    // Writes config.ini and clock.txt; false after the error window.
    bool WriteFiles(const QString& drive, const std::string& text);
    // "История...": the open dialog in the panel's history.
    void OpenHistory(const QString& folder);
    void ShowFailure(const WriteFailureText& failure, bool showContinue);

    TDocuments& documents_;
    TFormMain& form_;
    std::shared_ptr<PanelHistory> history_;
    TFormPanelWrite* window_ = nullptr;
};

} // namespace zavro::ui
