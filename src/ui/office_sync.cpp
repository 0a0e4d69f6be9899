/*
 * Runs the "Синхронизировать" command, which keeps the work folder in step with the office
 * repository. SynchronizeWorkFolder first offers to save, then opens the repository and checks
 * that an office address is set. RunWithProgress calls vcs::SyncWithOffice on a worker thread,
 * while a timer on a local event loop copies the worker's progress atomics into a QProgressDialog.
 * When the first run reports conflicts, TSyncConflicts lists them with a tick box per item, and
 * the sync runs again with the predicate from Choice(). The final status picks the message, and a
 * Merged result reopens the open file if the sync changed it.
 */
#include "ui/office_sync.h"

#include <atomic>
#include <thread>

#include <QEventLoop>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <QKeySequence>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>

#include "services/work_settings.h"
#include "ui/document_ops.h"
#include "ui/main_commands.h"
#include "ui/mainwindow.h"
#include "model/cp1251.h"
#include "vcs/versioning.h"
#include "widgets/look.h"

namespace zavro::ui {

namespace {

// fromStdString reads the bytes as UTF-8, so only UTF-8 text should pass through here.
QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }

// The progress window's text of a stage.
QString StageText(const std::string& stage) {
    // Any stage other than "push" gets the fetch text, including a stage name the vcs layer might
    // add.
    return stage == "push" ? QStringLiteral("Отправка изменений в репозиторий офиса...")
                           : QStringLiteral("Получение изменений из репозитория офиса...");
}

// Runs the sync on a thread of its own; the window's event loop turns
// meanwhile with the progress window shown; "Отменить" stops the transfer.
vcs::SyncReport RunWithProgress(TFormMain& form, vcs::Repository& repository, const vcs::Office& office,
                                const vcs::Signature& author, const vcs::ConflictChoice& choose) {
    // A range of 0..0 shows Qt's busy indicator until the callback reports a nonzero total.
    QProgressDialog progress(QStringLiteral("Синхронизация с репозиторием офиса..."),
                             QStringLiteral("Отменить"), 0, 0, &form);
    progress.setObjectName(QStringLiteral("SyncProgress"));
    progress.setWindowTitle(QStringLiteral("Синхронизация"));
    // Window-modal blocks input to the main window while the local loop below runs its events.
    progress.setWindowModality(Qt::WindowModal);
    // Shown only when the sync takes a while (a local office is quick).
    progress.setMinimumDuration(300);
    // Without these two, the dialog would hide or reset when reached equals total partway through
    // a stage; it is closed explicitly after the join instead.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setValue(0);

    // The worker thread and the GUI thread share only these atomics. The worker writes progress
    // and done, and the GUI writes cancelled.
    std::atomic<bool> cancelled{false};
    std::atomic<bool> done{false};
    std::atomic<unsigned> reached{0};
    std::atomic<unsigned> total{0};
    std::atomic<bool> pushing{false};
    // Written only by the worker and read only after join, which orders the two accesses.
    vcs::SyncReport result;
    std::thread worker([&] {
        result = vcs::SyncWithOffice(
            repository, office, author,
            [&](const std::string& stage, unsigned d, unsigned t) {
                // The GUI stores cancelled, and this callback's return value becomes false on the
                // first progress report after that.
                pushing = stage == "push";
                reached = d;
                total = t;
                return !cancelled.load();
            },
            choose);
        // Set after result is assigned, so the tick that sees it can quit the loop knowing the
        // report is complete.
        done = true;
    });
    QEventLoop loop;
    QTimer tick;
    // Each 50 ms tick runs on the GUI thread. After Cancel is pressed the dialog stays until the
    // worker returns, because the loop quits only on done.
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (progress.wasCanceled()) cancelled = true;
        progress.setLabelText(StageText(pushing ? "push" : "fetch"));
        // While total is still 0 this keeps the busy indicator, for example between stages.
        progress.setMaximum(static_cast<int>(total.load()));
        progress.setValue(static_cast<int>(reached.load()));
        if (done) loop.quit();
    });
    tick.start(50);
    // This blocks here but keeps processing events, so the dialog repaints and the Cancel click is
    // seen.
    loop.exec();
    // The worker's lambdas capture this function's locals by reference, so it must finish before
    // they go out of scope.
    worker.join();
    progress.close();
    return result;
}

// The key of an item in conflict: its file and label.
QString ConflictKey(const std::string& file, const std::string& label) { return Q(file + "\n" + label); }

} // namespace

// The tree has one top item per file. A file that fails validation or has no item list gets one
// plain explanatory row. Otherwise each item's page gets a header row, and under it a checkable
// row for that item.
TSyncConflicts::TSyncConflicts(const std::vector<vcs::FileConflict>& conflicts, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("SyncConflicts"));
    setWindowTitle(QStringLiteral("Конфликт изменений"));
    setFont(ArialFont(9, false, false));
    auto* label = new QLabel(QStringLiteral("Эти параметры изменены и здесь, и в офисе по-разному. Отметьте те, "
                                            "которым взять значение офиса; остальные останутся как здесь."),
                             this);
    label->setWordWrap(true);
    ListConflicts = new QTreeWidget(this);
    ListConflicts->setObjectName(QStringLiteral("ListConflicts"));
    ListConflicts->setColumnCount(3);
    ListConflicts->setHeaderLabels({QStringLiteral("Параметр"), QStringLiteral("Здесь"), QStringLiteral("В офисе")});
    ListConflicts->setMinimumSize(640, 260);
    ListConflicts->header()->resizeSection(0, 300);
    // Set by the first checkable row. With no such row B_Merge stays disabled, so "Отказаться" or
    // closing the window are the only ways out.
    bool choosable = false;
    for (const vcs::FileConflict& c : conflicts) {
        auto* file = new QTreeWidgetItem(ListConflicts, {Q(c.file)});
        file->setFirstColumnSpanned(true);
        if (c.invalid) new QTreeWidgetItem(file, {QStringLiteral("Слияние не проходит проверку: ") + Q(c.invalid->message)});
        else if (c.items.empty()) new QTreeWidgetItem(file, {QStringLiteral("Файл изменён с обеих сторон")});
        QTreeWidgetItem* page = nullptr;
        const items::Page* pageShown = nullptr;
        for (const items::ItemDifference& d : c.items) {
            // A new header is made only when the page differs from the previous item's page. A
            // page that comes back after another one therefore gets a second header.
            if (!pageShown || *pageShown != d.page) {
                pageShown = &d.page;
                page = new QTreeWidgetItem(file, {QString::fromUtf8(items::PageCaption(d.page))});
                page->setFirstColumnSpanned(true);
            }
            // Secret values are masked in both columns, so neither side's value shows.
            const QString secret = QStringLiteral("********");
            auto* row = new QTreeWidgetItem(page, {Q(d.label), d.secret ? secret : Q(Cp1251ToUtf8(d.a)),
                                                   d.secret ? secret : Q(Cp1251ToUtf8(d.b))});
            row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
            // The tick box is in column 2, "В офисе", and starts unchecked, so by default every
            // item keeps its local value.
            row->setCheckState(2, Qt::Unchecked);
            // Choice() reads this key back to match rows against the conflicts.
            row->setData(0, Qt::UserRole, ConflictKey(c.file, d.label));
            choosable = true;
        }
    }
    ListConflicts->expandAll();
    B_Merge = new QPushButton(QStringLiteral("Слить и отправить"), this);
    B_Merge->setObjectName(QStringLiteral("B_Merge"));
    B_Merge->setEnabled(choosable);
    B_Cancel = new QPushButton(QStringLiteral("Отказаться"), this);
    B_Cancel->setObjectName(QStringLiteral("B_Cancel"));
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(B_Merge);
    buttons->addWidget(B_Cancel);
    auto* main = new QVBoxLayout(this);
    main->addWidget(label);
    main->addWidget(ListConflicts, 1);
    main->addLayout(buttons);
    connect(B_Merge, &QPushButton::clicked, this, &QDialog::accept);
    connect(B_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Walks every tree item; header and message rows are not checkable, so only ticked item rows add
// their keys.
vcs::ConflictChoice TSyncConflicts::Choice() const {
    QSet<QString> office;
    for (QTreeWidgetItemIterator it(ListConflicts); *it; ++it)
        if ((*it)->checkState(2) == Qt::Checked) office.insert((*it)->data(0, Qt::UserRole).toString());
    // The set is captured by value, so the predicate stays usable after the dialog is destroyed.
    return [office](const std::string& file, const items::ItemDifference& d) {
        return office.contains(ConflictKey(file, d.label));
    };
}

void SynchronizeWorkFolder(TFormMain& form) {
    TDocuments* documents = form.Documents();
    // The command ends silently when there are no documents or the user declines to save.
    if (documents == nullptr || !documents->AskToSaveChanges()) return;
    std::string error;
    std::unique_ptr<vcs::Repository> repository = vcs::OpenRepository(ParamWork.ListPathSave, error);
    if (!repository) {
        documents->ShowError(QStringLiteral("Синхронизация невозможна: рабочая папка не ведёт историю изменений"),
                             QStringLiteral("Сохраните в рабочую папку конфигурацию, включив \"Вести историю "
                                            "изменений рабочей папки\" в \"Параметры работы\""),
                             false, true);
        return;
    }
    // The program syncs only with the office its settings name: a work
    // folder inside some other clone must never be pushed to that clone's
    // origin by a key press.
    const vcs::Office office{ParamWork.OfficeUrl, ParamWork.OfficeKeyFile};
    // An empty office address stops the sync before any transfer is attempted.
    if (office.url.empty()) {
        documents->ShowError(QStringLiteral("Не задан адрес репозитория офиса"),
                             QStringLiteral("Укажите его в \"Параметры работы\""), false, true);
        return;
    }
    const vcs::Signature author = vcs::AuthorOr(ParamWork.HistoryName, ParamWork.HistoryEmail);
    // The first run passes no choices, so conflicting items come back as Conflicts instead of
    // being resolved.
    vcs::SyncReport report = RunWithProgress(form, *repository, office, author, {});
    // Items in conflict: the user chooses each one's side, and the merge is
    // made and sent with those choices.
    if (report.result.status == vcs::SyncStatus::Conflicts) {
        TSyncConflicts window(report.conflicts, &form);
        // Rejecting the dialog ends the command with nothing merged and no message.
        if (window.exec() != QDialog::Accepted) return;
        // The second run can still end in Conflicts, and then the switch below lists them as an
        // error.
        report = RunWithProgress(form, *repository, office, author, window.Choice());
    }
    const vcs::SyncResult& result = report.result;

    switch (result.status) {
    case vcs::SyncStatus::UpToDate:
        documents->ShowDone(QStringLiteral("Синхронизация выполнена: новых изменений в офисе нет"));
        break;
    case vcs::SyncStatus::Merged: {
        // The open file changed: it is opened again, as it is now.
        const std::string open = NativePath(documents->CaptionFile());
        // With no file open, relative stays empty and the loop below reopens nothing.
        const std::optional<std::string> relative = open.empty() ? std::nullopt : repository->RelativePath(open);
        for (const std::string& f : result.changed)
            if (relative && f == *relative) documents->OpenFile(open, documents->CaptionFile());
        documents->ShowDone(QStringLiteral("Синхронизация выполнена: изменено файлов: %1").arg(result.changed.size()));
        break;
    }
    case vcs::SyncStatus::Conflicts: {
        QString text;
        // Each file's conflict text comes after its name and a colon; trimmed() drops the trailing
        // blank lines.
        for (const vcs::FileConflict& c : report.conflicts) text += Q(c.file + ":\n" + vcs::ConflictsText(c));
        documents->ShowError(QStringLiteral("Конфликт изменений: ничего не изменено"), text.trimmed(), false, true);
        break;
    }
    case vcs::SyncStatus::Offline:
        documents->ShowError(QStringLiteral("Нет связи с репозиторием офиса: ничего не изменено"),
                             Q(result.error), false, true);
        break;
    // A cancel the user asked for needs no message.
    case vcs::SyncStatus::Cancelled:
        break;
    case vcs::SyncStatus::Trouble:
        documents->ShowError(QStringLiteral("Синхронизация не удалась"), Q(result.error), false, true);
        break;
    }
}

void InstallOfficeSync(TFormMain& form) {
    // The lambda captures form by reference, so the form must outlive the command it owns.
    AddMainCommand(form, "A_Synchronize", QStringLiteral("Синхронизировать"), QKeySequence(Qt::Key_F5),
                   [&form] { SynchronizeWorkFolder(form); });
}

} // namespace zavro::ui
