#include "ui/save_history.h"

#include <QDir>
#include <QLabel>

#include "services/volumes.h"
#include "services/work_settings.h"
#include "vcs/versioning.h"
#include "widgets/look.h"

namespace zavro::ui {

namespace {

vcs::FolderRules ProgramFolderRules() {
    vcs::FolderRules rules;
    rules.workFolder = ParamWork.ListPathSave;
    rules.home = QDir::homePath().toStdString();
    for (const Volume& v : RemovableVolumes(SystemVolumeSource())) rules.removable.push_back(v.mountPoint);
    return rules;
}

} // namespace

QString HistoryProblemText(const std::string& reason) {
    return QStringLiteral("Сохранено, но не записано в историю изменений: ") +
           QString::fromStdString(reason);
}

bool SaveWithHistory(const std::string& path, const std::function<bool()>& write, QLabel* status) {
    if (!ParamWork.KeepHistory) return write();
    const vcs::Signature author = vcs::AuthorOr(ParamWork.HistoryName, ParamWork.HistoryEmail);
    // The repository is found (or made, with the folder's files as they are)
    // before the write, so that the version before the save is in it.
    std::string error;
    std::unique_ptr<vcs::Repository> repository =
        vcs::RepositoryForSave(path, ProgramFolderRules(), author, error);
    if (!write()) return false;
    if (repository && vcs::CommitSave(*repository, path, author, error)) return true;
    if (!error.empty() && status != nullptr) {
        SetTextColor(status, Red());
        status->setText(HistoryProblemText(error));
        status->setToolTip(status->text());
    }
    return true;
}

} // namespace zavro::ui
