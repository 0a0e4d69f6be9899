// The history of one configuration file: its versions newest first, each
// with its date, author and first changed items; the differences of a
// version from the one before it, page by page; "Сравнить с текущей"
// against the working configuration (or, for a file not open, the file as
// it is); and "Открыть эту версию", which puts the version in place of the
// working configuration as a change of the open file, so that saving it
// restores it as a new version. History is never rewritten.
//
// "История изменений..." (Ctrl+H) opens it for the open file, and in list
// mode for the chosen row (also from the row's context menu).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QDialog>

#include "vcs/repository.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace zavro::ui {

class TFormMain;

class THistoryWindow : public QDialog {
    Q_OBJECT
public:
    explicit THistoryWindow(TFormMain& form);
    ~THistoryWindow() override;

    // Fills the window with the versions of the file at path (the file
    // system's bytes); open tells whether it is the open file. False when
    // the file is in no repository or has no version.
    bool SetFile(const std::string& path, bool open);

    QLabel* L_File;
    QTreeWidget* ListVersions;       // "Дата", "Автор", "Изменения"
    QPlainTextEdit* MemoDifferences; // the selected version's differences
    QPushButton* B_CompareCurrent;   // "Сравнить с текущей"
    QPushButton* B_OpenVersion;      // "Открыть эту версию"
    QPushButton* B_Close;            // "Закрыть"

    // The bytes of the version chosen by "Открыть эту версию" (the window
    // then closes with Accepted).
    const std::string& ChosenBytes() const { return chosen_; }

private:
    void ShowSelected();
    void CompareCurrent();
    void OpenVersion();
    int Selected() const;
    // The version's configuration; false when it cannot be read.
    bool ReadVersion(int index, std::string& bytes) const;

    TFormMain& form_;
    std::unique_ptr<vcs::Repository> repository_;
    std::string path_;
    std::string relative_;
    bool open_ = false;
    bool encrypted_ = false;
    std::vector<vcs::VersionInfo> versions_;
    std::string chosen_;
};

// The window's command in the main window: Ctrl+H and the context menus of
// the status line and the list.
void InstallFileHistory(TFormMain& form);

// "История изменений..." for the open file, or in list mode the chosen row.
void ShowFileHistory(TFormMain& form);

} // namespace zavro::ui
