/*
 * Shows the versions a repository holds of one configuration file, with what each version changed,
 * and lets the user pick one to load. SetFile must run first: it opens the repository, reads the
 * file's log into versions_ and adds one list row per version in log order, so a row's index is
 * also its index in versions_. ShowSelected, CompareCurrent and OpenVersion all work from the
 * selected row, and OpenVersion keeps the chosen version's bytes in chosen_ before accepting.
 * ShowFileHistory picks the file from the list row or the caption, runs the dialog and loads the
 * chosen bytes into the working configuration; InstallFileHistory puts it under Ctrl+H.
 */
#include "ui/history_window.h"

#include <QAction>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "format/file_list.h"
#include "format/text_buffer.h"
#include "format/writer.h"
#include "items/items.h"
#include "model/device.h"
#include "ui/change_tracker.h"
#include "ui/document_ops.h"
#include "ui/main_commands.h"
#include "ui/mainwindow.h"
#include "vcs/versioning.h"
#include "widgets/look.h"

namespace zavro::ui {

namespace {

QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }

const QString kNoHistory = QStringLiteral("История изменений недоступна");
const QString kNoHistoryHint =
    QStringLiteral("Файл не сохранялся в рабочую папку с историей изменений (см. \"Параметры работы\")");
const QString kNoFile = QStringLiteral("Конфигурация не открыта из файла");
const QString kNoFileHint = QStringLiteral("Откройте файл или выберите его в списке");

// How many changed items the list shows of a version.
constexpr int kItemsShown = 2;

// The first changed items of a version, from its message: the item lines of
// its body ("  <item>: <how it changed>"), else its subject.
QString FirstItems(const vcs::VersionInfo& v) {
    // Only body lines that start with two blanks count as item lines; the first kItemsShown are
    // kept and the rest only counted, so four item lines "a", "b", "c", "d" give "a; b; ещё 2".
    QStringList items;
    int more = 0;
    for (const QString& line : Q(v.body).split(QLatin1Char('\n'))) {
        if (!line.startsWith(QStringLiteral("  "))) continue;
        if (items.size() < kItemsShown) items << line.trimmed();
        else ++more;
    }
    // A body with no indented line falls back to the version's subject.
    if (items.isEmpty()) return Q(v.subject);
    QString text = items.join(QStringLiteral("; "));
    if (more > 0) text += QStringLiteral("; ещё %1").arg(more);
    return text;
}

QString DateText(const vcs::VersionInfo& v) {
    // The version time is read as seconds since the epoch and shown in local time as
    // day.month.year hours:minutes.
    return QDateTime::fromSecsSinceEpoch(v.time).toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}

// The differences of b from a, page by page, secrets hidden.
QString DifferencesOf(const T_Command_DEVICE& a, const T_Command_DEVICE& b) {
    const auto differences = items::CompareConfigurations(a, b);
    // An empty comparison gets a fixed sentence, so the text box is never left blank for a version
    // that changed nothing in the configuration.
    if (differences.empty()) return QStringLiteral("Без изменений конфигурации");
    return Q(items::DifferencesText(differences, false));
}

} // namespace

THistoryWindow::THistoryWindow(TFormMain& form)
    : QDialog(&form, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      form_(form) {
    setObjectName(QStringLiteral("HistoryWindow"));
    setWindowTitle(QStringLiteral("История изменений"));
    setFont(ArialFont(9, false, false));

    L_File = new QLabel(this);
    L_File->setTextFormat(Qt::PlainText);
    L_File->setFont(ArialFont(9, true, false));
    ListVersions = new QTreeWidget(this);
    ListVersions->setObjectName(QStringLiteral("ListVersions"));
    ListVersions->setColumnCount(3);
    ListVersions->setHeaderLabels({QStringLiteral("Дата"), QStringLiteral("Автор"), QStringLiteral("Изменения")});
    ListVersions->setRootIsDecorated(false);
    ListVersions->setSelectionMode(QAbstractItemView::SingleSelection);
    ListVersions->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Date and author get fixed widths; the changes column gets the rest.
    ListVersions->header()->resizeSection(0, 110);
    ListVersions->header()->resizeSection(1, 150);
    ListVersions->setMinimumSize(680, 200);
    MemoDifferences = new QPlainTextEdit(this);
    MemoDifferences->setObjectName(QStringLiteral("MemoDifferences"));
    MemoDifferences->setReadOnly(true);
    MemoDifferences->setMinimumHeight(200);
    // Difference lines are not wrapped; a long line scrolls sideways instead.
    MemoDifferences->setLineWrapMode(QPlainTextEdit::NoWrap);

    B_CompareCurrent = new QPushButton(QStringLiteral("Сравнить с текущей"), this);
    B_CompareCurrent->setObjectName(QStringLiteral("B_CompareCurrent"));
    B_OpenVersion = new QPushButton(QStringLiteral("Открыть эту версию"), this);
    B_OpenVersion->setObjectName(QStringLiteral("B_OpenVersion"));
    B_Close = new QPushButton(QStringLiteral("Закрыть"), this);
    B_Close->setObjectName(QStringLiteral("B_Close"));
    for (QPushButton* b : {B_CompareCurrent, B_OpenVersion, B_Close}) {
        // No button becomes the default, so Enter is not taken by a button.
        b->setAutoDefault(false);
        b->setMinimumSize(160, 32);
    }

    auto* buttons = new QHBoxLayout();
    buttons->addWidget(B_CompareCurrent);
    buttons->addWidget(B_OpenVersion);
    buttons->addStretch();
    buttons->addWidget(B_Close);
    auto* main = new QVBoxLayout(this);
    main->addWidget(L_File);
    // The list and the differences share extra height equally.
    main->addWidget(ListVersions, 1);
    main->addWidget(MemoDifferences, 1);
    main->addLayout(buttons);

    connect(ListVersions, &QTreeWidget::itemSelectionChanged, this, &THistoryWindow::ShowSelected);
    // Activating a row opens that version just as the button does.
    connect(ListVersions, &QTreeWidget::itemActivated, this, &THistoryWindow::OpenVersion);
    connect(B_CompareCurrent, &QPushButton::clicked, this, &THistoryWindow::CompareCurrent);
    connect(B_OpenVersion, &QPushButton::clicked, this, &THistoryWindow::OpenVersion);
    connect(B_Close, &QPushButton::clicked, this, &QDialog::reject);
}

THistoryWindow::~THistoryWindow() = default;

bool THistoryWindow::SetFile(const std::string& path, bool open) {
    std::string error;
    // repository_ is replaced even when the later steps fail; a false result leaves the other
    // members as they were, and any error text is dropped.
    repository_ = vcs::OpenRepository(path, error);
    if (!repository_) return false;
    const std::optional<std::string> relative = repository_->RelativePath(path);
    if (!relative) return false;
    versions_ = repository_->Log(*relative, error);
    if (versions_.empty()) return false;
    path_ = path;
    relative_ = *relative;
    open_ = open;
    encrypted_ = IsEncryptedFileName(path);
    // A choice left from an earlier run of the dialog must not be returned.
    chosen_.clear();
    L_File->setText(ShownPath(path));
    setWindowTitle(QStringLiteral("История изменений - ") + ShownPath(relative_));
    ListVersions->clear();
    // ShowSelected treats the next row as the version before, so the last row is taken as the
    // file's first version.
    for (const vcs::VersionInfo& v : versions_) {
        auto* item = new QTreeWidgetItem(ListVersions);
        item->setText(0, DateText(v));
        item->setText(1, Q(v.author.name));
        item->setToolTip(1, Q(v.author.name + " <" + v.author.email + ">"));
        item->setText(2, FirstItems(v));
        item->setToolTip(2, Q(v.subject));
    }
    // An encrypted file's versions can be listed, not opened: their text
    // needs the key, and the program never writes an encrypted file.
    B_OpenVersion->setEnabled(!encrypted_);
    B_CompareCurrent->setEnabled(!encrypted_);
    // Selecting the top row fires the selection signal, so the differences of that version are
    // shown at once.
    ListVersions->setCurrentItem(ListVersions->topLevelItem(0));
    ListVersions->setFocus();
    return true;
}

int THistoryWindow::Selected() const {
    const QList<QTreeWidgetItem*> selected = ListVersions->selectedItems();
    // -1 when nothing is selected; every caller checks for it before indexing versions_.
    return selected.isEmpty() ? -1 : ListVersions->indexOfTopLevelItem(selected.constFirst());
}

// index must be a valid row; bytes is set only when the read succeeds.
bool THistoryWindow::ReadVersion(int index, std::string& bytes) const {
    std::string error;
    auto read = repository_->Read(versions_[static_cast<std::size_t>(index)].id, relative_, error);
    if (!read) return false;
    bytes = std::move(*read);
    return true;
}

void THistoryWindow::ShowSelected() {
    const int index = Selected();
    if (index < 0) {
        MemoDifferences->clear();
        return;
    }
    const vcs::VersionInfo& v = versions_[static_cast<std::size_t>(index)];
    QString text = DateText(v) + QStringLiteral(", ") + Q(v.author.name) + QStringLiteral("\n") +
                   Q(v.subject) + QStringLiteral("\n\n");
    std::string bytes;
    std::string before;
    // Three outcomes: no readable text shows the stored message body; no readable older version
    // (last row, or its read fails) shows "first version"; otherwise the two versions are parsed
    // and compared.
    if (encrypted_ || !ReadVersion(index, bytes)) {
        text += Q(v.body);
    } else if (static_cast<std::size_t>(index) + 1 >= versions_.size() || !ReadVersion(index + 1, before)) {
        text += QStringLiteral("Первая версия файла");
    } else {
        auto a = std::make_unique<T_Command_DEVICE>();
        auto b = std::make_unique<T_Command_DEVICE>();
        vcs::OpenBytes(before, *a);
        vcs::OpenBytes(bytes, *b);
        // The older version comes first, so the text lists what the selected version changed.
        text += DifferencesOf(*a, *b);
    }
    MemoDifferences->setPlainText(text);
}

void THistoryWindow::CompareCurrent() {
    const int index = Selected();
    std::string bytes;
    if (index < 0 || !ReadVersion(index, bytes)) return;
    auto version = std::make_unique<T_Command_DEVICE>();
    auto current = std::make_unique<T_Command_DEVICE>();
    vcs::OpenBytes(bytes, *version);
    QString heading;
    // UnLoad_All runs before the copy, so whatever it puts into the work device is part of the
    // comparison.
    if (open_ && form_.WorkDevice() != nullptr) {
        form_.UnLoad_All();
        *current = *form_.WorkDevice();
        heading = QStringLiteral("Текущая конфигурация против версии от ");
    } else {
        // A list row (open_ false), or no work device, compares against the file on disk; a read
        // failure is shown in the text box and nothing is compared.
        std::string onDisk;
        std::string error;
        if (!ReadFileBytes(path_, onDisk, error)) {
            MemoDifferences->setPlainText(QStringLiteral("Файл не читается: ") + Q(error));
            return;
        }
        vcs::OpenBytes(onDisk, *current);
        heading = QStringLiteral("Файл на диске против версии от ");
    }
    // The chosen version comes first, so the lines read as what changed since it.
    MemoDifferences->setPlainText(heading + DateText(versions_[static_cast<std::size_t>(index)]) +
                                  QStringLiteral("\n\n") + DifferencesOf(*version, *current));
}

void THistoryWindow::OpenVersion() {
    const int index = Selected();
    // The dialog stays open when the read fails; chosen_ is filled only on success.
    if (encrypted_ || index < 0 || !ReadVersion(index, chosen_)) return;
    accept();
}

// ---- The command in the main window ----------------------------------------------------------

void ShowFileHistory(TFormMain& form) {
    TDocuments* documents = form.Documents();
    if (documents == nullptr) return;
    std::string path;
    bool open = true;
    // In list mode the selected row names the file, and it is not yet the open one, so open
    // becomes false.
    if (form.ListFileConfig->isVisible()) {
        const QList<QTreeWidgetItem*> selected = form.ListFileConfig->selectedItems();
        const int row = selected.isEmpty() ? -1 : form.ListFileConfig->indexOfTopLevelItem(selected.constFirst());
        // The row is checked against the list's rows as well as the selection, so a view row with
        // no list row does nothing.
        if (row < 0 || static_cast<std::size_t>(row) >= documents->List().Rows().size()) return;
        path = JoinPath(documents->List().Folder(), documents->List().Rows()[static_cast<std::size_t>(row)].fileName);
        open = false;
    } else {
        // No caption file gives an empty path, which is reported as "no file opened".
        path = NativePath(documents->CaptionFile());
    }
    if (path.empty()) {
        documents->ShowError(kNoFile, kNoFileHint, false, true);
        return;
    }
    THistoryWindow window(form);
    if (!window.SetFile(path, open)) {
        documents->ShowError(kNoHistory, kNoHistoryHint, false, true);
        return;
    }
    // Closing or cancelling leaves the configuration as it was.
    if (window.exec() != QDialog::Accepted) return;
    // A row of the list is opened first, as a double click opens it.
    if (!open) {
        documents->ListFileConfigDblClick();
        // If the caption does not name the same file afterwards, the opening did not happen and
        // the version is not loaded.
        if (NativePath(documents->CaptionFile()) != path) return;
    }
    // The version takes the place of the working configuration as one change
    // of the open file: "*" in the caption, undone by Ctrl+Z, and restored
    // as a new version when saved.
    T_Command_DEVICE* work = form.WorkDevice();
    if (work == nullptr) return;
    vcs::OpenBytes(window.ChosenBytes(), *work);
    // The pages are redrawn from the loaded values before the change tracker is told of the change
    // and flushed.
    form.Redraw_All();
    form.Changes()->Report(form.PagesParam);
    form.Changes()->Flush();
}

void InstallFileHistory(TFormMain& form) {
    // The form is captured by reference; each trigger runs ShowFileHistory anew.
    AddMainCommand(form, "A_FileHistory", QStringLiteral("История изменений..."),
                   QKeySequence(Qt::CTRL | Qt::Key_H), [&form] { ShowFileHistory(form); });
}

} // namespace zavro::ui
