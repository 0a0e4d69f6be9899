// The window "Восстановление несохранённых изменений", shown at start when
// journals of programs that ended without saving are found. For each: the
// file it belongs to (or Конфигурация "по-умолчанию"), the time of its last
// change, and what differs, page by page, from that file as it is on disk
// now, in the words of the panel write window and the command-line
// comparison (the shared item table; secrets starred, a changed secret reads
// "изменён"). A file changed on disk since it was opened, a file gone and a
// journal that cannot be read are said so.
//
// "Восстановить" ends the window with the selected journal chosen;
// "Удалить" removes the selected journal after a confirmation (a damaged
// journal is never removed); "Позже" (also Escape) keeps them all for the
// next start.
#pragma once

#include <functional>
#include <vector>

#include <QLabel>
#include <QStringList>
#include <QTreeWidget>

#include "format/recovery_journal.h"
#include "items/items.h"
#include "widgets/look_dialog.h"

namespace zavro::ui {

// What the window shows of one journal.
struct RecoveryOffer {
    QString name;      // the file's name, or Конфигурация "по-умолчанию"
    QString path;      // the file's full path, empty for the defaults
    QString time;      // of the last change
    QString fileState; // the file on disk now, in a few words
    QString note;      // said above the differences (empty for none)
    bool readable = true;
    std::vector<items::ItemDifference> differences; // disk now (a) -> journal (b)
};

// The offer of a journal: its differences against its file as it is on disk
// now (a file that cannot be read, or an encrypted one, stands for the text
// it was opened with, and the note says so).
RecoveryOffer MakeRecoveryOffer(const JournalEntry& entry);

class TFormRecovery : public LookDialog {
    Q_OBJECT
public:
    static constexpr const char* kCaption = "Восстановление несохранённых изменений";

    explicit TFormRecovery(QWidget* parent = nullptr);

    void SetOffers(std::vector<RecoveryOffer> offers);
    // The journal selected (its index among the offers), -1 for none.
    int Selected() const;

    // Asked before "Удалить" removes the selected journal: true to remove.
    std::function<bool(int index)> ConfirmRemoval;
    // Removes the journal; false when it could not be removed.
    std::function<bool(int index)> Remove;

    // The differences shown, as lines: a page's caption, then each of its
    // items as "  label: difference".
    QStringList Lines() const;

    QLabel* L_Title;
    QLabel* ST_Explanation;
    QTreeWidget* TV_Journals;
    QLabel* ST_Note;
    QTreeWidget* TV_Differences;
    BitBtn* B_Later;
    BitBtn* B_Restore;
    BitBtn* B_Remove;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowSelected();
    void RemoveSelected();

    std::vector<RecoveryOffer> offers_;
    std::vector<int> indexes_; // the offer of each row (rows go when removed)
};

} // namespace zavro::ui
