/*
 * Makes the program Russian: it installs Qt's Russian translator once per application, makes the
 * Russian locale the default, and gives file dialogs a proxy model that rewrites the size, type
 * and date columns of their file list in that locale. InstallRussian should run before any dialog
 * is built so the toolkit's texts come out translated. RussianFileDetails is applied to each file
 * dialog separately.
 */
#include "widgets/language.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLibraryInfo>
#include <QTreeView>
#include <QPointer>
#include <QTranslator>

namespace zavro::ui {

QLocale ProgramLocale() { return QLocale(QLocale::Russian, QLocale::Russia); }

bool InstallRussian() {
    // Runs on every call, before the early return, so the default locale is set again even when
    // the translator is already in place.
    QLocale::setDefault(ProgramLocale());
    // Holds the installed translator, which the application owns. The QPointer turns null if the
    // translator is destroyed, so a later call installs a new one. After a failed load it stays
    // null and each call tries to load again.
    static QPointer<QTranslator> translator;
    if (!translator.isNull()) return true;
    auto* t = new QTranslator(QCoreApplication::instance());
    if (!t->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    translator = t;
    return true;
}

QString ShortDateText(const QDate& date) { return ProgramLocale().toString(date, QLocale::ShortFormat); }

namespace {

// The file list of a file dialog with its size, type and date columns
// written in the program's language. Qt's Russian translations lack the
// type of a folder and of a drive; a file's type is the MIME database's
// comment, which follows the default (Russian) locale.
class RussianDetailsModel : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        constexpr int kSizeColumn = 1;
        constexpr int kTypeColumn = 2;
        constexpr int kDateColumn = 3;
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (files != nullptr && role == Qt::DisplayRole &&
            (index.column() == kSizeColumn || index.column() == kTypeColumn || index.column() == kDateColumn)) {
            const QFileInfo info = files->fileInfo(mapToSource(index));
            if (index.column() == kTypeColumn) {
                if (info.isRoot()) return QStringLiteral("Диск");
                if (info.isDir()) return QStringLiteral("Папка");
                return QIdentityProxyModel::data(index, role);
            }
            if (index.column() == kDateColumn)
                return ProgramLocale().toString(info.lastModified(), QLocale::ShortFormat);
            // Folders and drives fall through to the base model's size text; only files get the
            // locale's formatted size.
            if (info.isFile()) return ProgramLocale().formattedDataSize(info.size());
        }
        return QIdentityProxyModel::data(index, role);
    }
};

} // namespace

void RussianFileDetails(QFileDialog* dialog) {
    dialog->setProxyModel(new RussianDetailsModel(dialog));
    dialog->setViewMode(QFileDialog::Detail);
    dialog->resize(880, 520);
    if (auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = view->header();
        header->setStretchLastSection(false);
        const int widths[] = {300, 90, 170, 130};
        for (int c = 0; c < header->count() && c < 4; ++c) header->resizeSection(c, widths[c]);
    }
}

} // namespace zavro::ui
