#include "ui/office_sync.h"

#include <atomic>
#include <thread>

#include <QAction>
#include <QEventLoop>
#include <QKeySequence>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>

#include "services/work_settings.h"
#include "ui/document_ops.h"
#include "ui/main_commands.h"
#include "ui/mainwindow.h"
#include "vcs/versioning.h"

namespace zavro::ui {

namespace {

QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }

// The progress window's text of a stage.
QString StageText(const std::string& stage) {
    return stage == "push" ? QStringLiteral("Отправка изменений в репозиторий офиса...")
                           : QStringLiteral("Получение изменений из репозитория офиса...");
}

// Runs the sync on a thread of its own; the window's event loop turns
// meanwhile with the progress window shown; "Отменить" stops the transfer.
vcs::SyncReport RunWithProgress(TFormMain& form, vcs::Repository& repository, const vcs::Office& office,
                                const vcs::Signature& author) {
    QProgressDialog progress(QStringLiteral("Синхронизация с репозиторием офиса..."),
                             QStringLiteral("Отменить"), 0, 0, &form);
    progress.setObjectName(QStringLiteral("SyncProgress"));
    progress.setWindowTitle(QStringLiteral("Синхронизация"));
    progress.setWindowModality(Qt::WindowModal);
    // Shown only when the sync takes a while (a local office is quick).
    progress.setMinimumDuration(300);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setValue(0);

    std::atomic<bool> cancelled{false};
    std::atomic<bool> done{false};
    std::atomic<unsigned> reached{0};
    std::atomic<unsigned> total{0};
    std::atomic<bool> pushing{false};
    vcs::SyncReport result;
    std::thread worker([&] {
        result = vcs::SyncWithOffice(repository, office, author, [&](const std::string& stage, unsigned d, unsigned t) {
            pushing = stage == "push";
            reached = d;
            total = t;
            return !cancelled.load();
        });
        done = true;
    });
    QEventLoop loop;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (progress.wasCanceled()) cancelled = true;
        progress.setLabelText(StageText(pushing ? "push" : "fetch"));
        progress.setMaximum(static_cast<int>(total.load()));
        progress.setValue(static_cast<int>(reached.load()));
        if (done) loop.quit();
    });
    tick.start(50);
    loop.exec();
    worker.join();
    progress.close();
    return result;
}

} // namespace

void SynchronizeWorkFolder(TFormMain& form) {
    TDocuments* documents = form.Documents();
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
    const vcs::Office office{ParamWork.OfficeUrl, ParamWork.OfficeKeyFile};
    if (office.url.empty() && repository->OfficeUrl().empty()) {
        documents->ShowError(QStringLiteral("Не задан адрес репозитория офиса"),
                             QStringLiteral("Укажите его в \"Параметры работы\""), false, true);
        return;
    }
    const vcs::Signature author = vcs::AuthorOr(ParamWork.HistoryName, ParamWork.HistoryEmail);
    const vcs::SyncReport report = RunWithProgress(form, *repository, office, author);
    const vcs::SyncResult& result = report.result;

    switch (result.status) {
    case vcs::SyncStatus::UpToDate:
        documents->ShowDone(QStringLiteral("Синхронизация выполнена: новых изменений в офисе нет"));
        break;
    case vcs::SyncStatus::Merged: {
        // The open file changed: it is opened again, as it is now.
        const std::string open = NativePath(documents->CaptionFile());
        const std::optional<std::string> relative = open.empty() ? std::nullopt : repository->RelativePath(open);
        for (const std::string& f : result.changed)
            if (relative && f == *relative) documents->OpenFile(open, documents->CaptionFile());
        documents->ShowDone(QStringLiteral("Синхронизация выполнена: изменено файлов: %1").arg(result.changed.size()));
        break;
    }
    case vcs::SyncStatus::Conflicts: {
        QString text;
        for (const vcs::FileConflict& c : report.conflicts) text += Q(c.file + ":\n" + vcs::ConflictsText(c));
        documents->ShowError(QStringLiteral("Конфликт изменений: ничего не изменено"), text.trimmed(), false, true);
        break;
    }
    case vcs::SyncStatus::Offline:
        documents->ShowError(QStringLiteral("Нет связи с репозиторием офиса: ничего не изменено"),
                             Q(result.error), false, true);
        break;
    case vcs::SyncStatus::Cancelled:
        break;
    case vcs::SyncStatus::Trouble:
        documents->ShowError(QStringLiteral("Синхронизация не удалась"), Q(result.error), false, true);
        break;
    }
}

void InstallOfficeSync(TFormMain& form) {
    AddMainCommand(form, "A_Synchronize", QStringLiteral("Синхронизировать"), QKeySequence(Qt::Key_F5),
                   [&form] { SynchronizeWorkFolder(form); });
}

} // namespace zavro::ui
