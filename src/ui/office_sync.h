// "Синхронизировать": the work folder kept in step with the office's
// repository. Unsaved changes are offered for saving first (as "Открыть"
// does); the fetch, merge and push run on a thread of their own behind a
// progress window with "Отменить"; the outcome is told in the program's
// message windows; a sync that changed the open file opens it again. Items
// changed differently on both sides are shown for the user to choose.
#pragma once

#include <vector>

#include <QDialog>

#include "vcs/versioning.h"

class QPushButton;
class QTreeWidget;

namespace zavro::ui {

// The items a sync found changed differently here and at the office, file
// by file and page by page with both values; the user ticks those that take
// the office's value ("В офисе"), the others keep the local one, and "Слить
// и отправить" makes the merge and sends it.
class TSyncConflicts : public QDialog {
    Q_OBJECT
public:
    TSyncConflicts(const std::vector<vcs::FileConflict>& conflicts, QWidget* parent);
    // The choices made: true for an item ticked for the office.
    vcs::ConflictChoice Choice() const;

    QTreeWidget* ListConflicts;
    QPushButton* B_Merge;  // "Слить и отправить"
    QPushButton* B_Cancel; // "Отказаться"
};

class TFormMain;

// Runs a synchronisation of the work folder now.
void SynchronizeWorkFolder(TFormMain& form);

// The command in the main window: the context menus of the status line and
// the list, and F5.
void InstallOfficeSync(TFormMain& form);

} // namespace zavro::ui
