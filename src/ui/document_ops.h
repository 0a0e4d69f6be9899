// Opening and saving configurations in the program: the start file, the
// standard open and save dialogs, the list of the work folder (list mode),
// the encrypted container's key loop, the panel's disk, the defaults, the
// status line and the read-only state of an armed panel.
//
// The main window owns one TDocuments; its buttons and list call in here.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QColor>
#include <QIcon>
#include <QObject>
#include <QString>
#include <QStringList>

#include "services/file_writer.h"
#include "format/file_list.h"
#include "validation/validation.h"

class QFileDialog;
class QFontMetrics;
class QTimer;
class QTreeWidgetItem;

namespace zavro {
class T_Command_DEVICE;
}

namespace zavro::ui {

class TFormMain;
class TListSearch;
class TPanelWrite;
struct TProgram;

// Status kinds of the status line.
enum StatusKind : int {
    kStatusDefaults = 0,
    kStatusSaved = 1,  // read from a text file, or an encrypted one through the dialog
    kStatusDevice = 2, // an encrypted file opened from the list
};

// The dialogs' filters.
inline constexpr const char* kOpenFilter =
    "Конфигурация прибора (*.ini)|*.ini|Конфигурация GSM-прибора (*.gsm)|*.gsm|"
    "Шифрованная конфигурация (*.cry)|*.cry|"
    "Все поддерживаемые форматы (*.ini, *.gsm, *.cry)|*.ini;*.gsm;*.cry";
inline constexpr const char* kSaveFilter =
    "Конфигурация прибора (*.ini)|*.ini|Конфигурация GSM-прибора (*.gsm)|*.gsm|"
    "Все поддерживаемые форматы (*.ini, *.gsm)|*.ini;*.gsm";

// A "caption|patterns|caption|patterns" filter as name filters of the Qt
// file dialog: "caption (patterns separated by blanks)". Shown with the
// dialog's details hidden, each filter reads exactly as its caption.
QStringList QtNameFilters(const QString& pipeFilter);

// The status line's text (UTF-8): kind 0 the defaults, 1 a saved
// configuration, 2 the device's configuration; version and date as shown.
QString StatusText(int kind, const QString& version, const QString& date, bool readOnly);
// The same within a width: only the version's printable characters, the
// version cut with an ellipsis so that the date and the read-only mark
// stay in view.
QString FittedStatusText(int kind, const QString& version, const QString& date, bool readOnly,
                         const QFontMetrics& metrics, int width);

// Paths of configuration files are kept as the file system's own bytes
// (std::string) from listing or choosing to opening, so that a name that is
// not valid UTF-8 still opens; they become text only to be shown.
std::string NativePath(const QString& path);
QString ShownPath(const std::string& path);

// The file's modification date in the Russian short form (12.12.2026).
QString FileDateText(const std::string& path);
QString FileDateText(const QString& path);

// Whether a file's folder holds the marker "lock.txt" of an armed panel.
bool HasLockMarker(const std::string& path);
bool HasLockMarker(const QString& path);

// The lower-case extension test of an encrypted container.
bool IsCryptoFileName(const std::string& path);
bool IsCryptoFileName(const QString& path);

// What the list sorts file names by: their text, case-folded, so that
// "Акт" and "акт" are equal and "аист" comes before "дом".
std::string FileNameSortKey(const std::string& name);

inline constexpr const char* kClockFileText = "ZAVRO 4GSM clock file"; // 21 bytes, no line end

class TDocuments : public QObject, public validation::ValidationUi {
    Q_OBJECT
public:
    static constexpr int kTickMinimum = 2;
    static constexpr int kTickBudgetMs = 20;

    explicit TDocuments(TFormMain& form);
    ~TDocuments() override;

    // The file system for saving (the program's own by default).
    void SetFileWriter(std::shared_ptr<FileWriter> writer) { writer_ = std::move(writer); }
    const std::shared_ptr<FileWriter>& Writer() const { return writer_; }
    // Writing to the panel's disk, with its window and history.
    TPanelWrite& PanelWrite() const { return *panelWrite_; }

    // ---- Opening ----
    void FormShowOpen();
    void B_OpenClick();
    // The standard open dialog; it starts in folder when one is given.
    bool OpenFileDirectly(const QString& folder = QString());
    // Opens a file as the open dialog does (shown: its path as the caption
    // names it); a failure is reported.
    bool OpenFile(const std::string& file, const QString& shown);
    // Reads the text buffer into the target and applies the file-key rule;
    // the working configuration is then shown on every page.
    void LoadFormFromFile(T_Command_DEVICE& target, const std::string& key);
    // The key dialog loop; key is in and out (Windows-1251).
    bool CryptoLoadFromFile(const std::string& fileName, std::string& key);

    // ---- List mode ----
    void EnterListMode();
    void OpenFileList();
    void TimerTestListConfigTimer();
    void ListFileConfigColumnClick(int column);
    void ListFileConfigSelectItem();
    void ListFileConfigDblClick();
    void B_OpenDirectlyClick();
    const FileList& List() const { return list_; }
    TListSearch& Search() const { return *search_; }
    int SortDirection() const { return sortDirection_; }
    // The image of a column header: 2 not sorted, 3 ascending, 4 descending.
    int HeaderImage(int column) const;

    // ---- Saving ----
    void FormatStaticTextStatus(const std::string& fileName, int kind, const QString& version,
                                const QString& date);
    void B_SaveClick();
    void B_SaveToDeviceClick();
    void B_DefaultClick();
    bool ReadOnly() const { return readOnly_; }
    // The file shown in the caption (as ShownPath gives it); empty for none.
    const QString& CaptionFile() const { return captionFile_; }
    void ShowError(const QString& message, const QString& recommendation, bool showContinue,
                   bool showFix);
    // The error window for a write that failed.
    void ShowWriteFailure(WriteOutcome outcome);
    void ShowDone(const QString& explanation);

    // ---- Unsaved changes ----
    // Whether the configuration differs from what was last opened, saved or
    // written to the panel's disk (the history of changes tells).
    bool HasChanges() const;
    // Asks "Сохранить изменения в конфигурации?" in the program's own
    // window when there are changes. True when the caller may go on: nothing
    // changed, the changes were saved, or the user chose not to save them.
    bool AskToSaveChanges();
    // The configuration as it is now is the unchanged one (saved or written
    // to the panel); the history is kept.
    void MarkUnchanged();
    int StatusKindShown() const { return kind_; }
    // The file of the configuration shown, as the caption names it (empty
    // for the defaults).
    const QString& OpenedFile() const { return captionFile_; }

    // ---- What validation needs of the window ----
    validation::Answer ShowFailure(const validation::FailureReport& report) override;
    void GotoItem(const validation::ItemRef& item) override;
    void RedrawPage(const std::string& page) override;
    // The "=" box of the GPRS page; unticking it runs its click handling.
    bool GprsEqualChecked() override;
    void ClearGprsEqual() override;

    static QColor HotLight() { return {0, 102, 204}; }

    struct ListSource;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TProgram& Program() const;
    T_Command_DEVICE& Work() const;
    // Loads a text file into the text buffer; reports a failure.
    bool LoadMemoFromFile(const std::string& fileName);
    // Remembers the folder of a file opened (the open dialog starts there).
    void Opened(const std::string& path);
    void ShowOpenError();
    // Writes the configuration's lines; reports a failure. True when written.
    bool WriteConfigurationFile(const std::string& path);
    // The caption names an opened file (or none): a new history begins.
    void SetCaption(const QString& fileName);
    // The caption of the file shown, with "*" while there are changes
    // (list mode shows the folder listed instead).
    void UpdateCaption();
    // What the window shows of a document (the configuration as opened, or
    // the defaults put in its place): caption, status line, read-only state.
    struct DocumentLabel {
        QString caption;
        int kind = kStatusDefaults;
        QString status;
        bool readOnly = false;
    };
    DocumentLabel CurrentLabel() const;
    // Shows the label of a document an undo or redo has brought back.
    void ShowLabel(int document);
    void RepaintPages();
    // The view gets one item per row of the list; each shows its row as it is
    // when drawn. With turns, a view of many new items gets them a block at a
    // time, the event loop turning in between (see TurnEventLoop).
    void FillList(bool turns = false);
    // Looks through the work folder for the list on a thread of its own; a
    // large folder lets the window's event loop turn meanwhile.
    FileListNames ScanListFolder(const std::string& folder);
    // One turn of the window's event loop while list mode is entered: the
    // window is painted and timers run, but user input waits, and a request
    // to close the window is put off until list mode has been entered.
    void TurnEventLoop();
    // Set while list mode is entered (the event loop may turn).
    bool enteringList_ = false;
    bool closeDeferred_ = false;
    // The rows from first to last have changed: the view draws them anew.
    void ShowRowsChanged(int first, int last);
    void SetHeaderImage(int column, int image);
    void SetLabelColor(const QColor& color);
    void UpdatePositionLabel();
    int SelectedRow() const;

    TFormMain& form_;
    std::shared_ptr<FileWriter> writer_;
    TPanelWrite* panelWrite_ = nullptr;
    FileList list_;
    TListSearch* search_ = nullptr;
    std::shared_ptr<ListSource> listSource_;
    int sortDirection_ = 1; // shared by every column for the whole run
    int headerImages_[4] = {2, 2, 2, 2};
    QIcon images_[5];
    QFileDialog* openDialog_ = nullptr;
    QFileDialog* saveDialog_ = nullptr;
    QString saveInitialFolder_;
    QString lastOpenedFolder_;
    bool listCaptionShown_ = false;
    bool readOnly_ = false;
    int kind_ = kStatusDefaults;
    QString captionFile_;
    std::map<int, DocumentLabel> labels_; // per document of the history
};

} // namespace zavro::ui
