// The search field of list mode: as the installer types, the list of the
// work folder shows only the configurations in which some item's shown value
// contains the text (key codes, names, phones, servers and ports, APNs,
// identifiers, aliases), and its column "Найдено" names the first item found.
// The values are indexed by the workers that test the rows, so typing never
// waits for the disk; rows not tested yet are shown once they are, if they
// match.
//
// Ctrl+F in list mode puts the focus into the field. Escape clears the
// search; a second Escape leaves list mode as before. Enter in the field
// opens nothing, so that the Enter the iButton reader types after a code
// leaves the list filtered: while the field has the focus, a key touched to
// the reader types its code into it, as into the Keys page's code editor.
#pragma once

#include <cstdint>
#include <vector>

#include <QFont>
#include <QObject>
#include <QString>

#include "items/search.h"

class QLineEdit;
class QShortcut;
class QTreeWidget;

namespace zavro {
class FileList;
}

namespace zavro::ui {

class TFormMain;

class TListSearch : public QObject {
    Q_OBJECT
public:
    // The column "Найдено" of the list.
    static constexpr int kFoundColumn = 4;

    // Puts the field above the list of the form and the column beside its
    // columns; gives the list its indexer.
    TListSearch(TFormMain& form, QTreeWidget& view, FileList& list, QObject* parent = nullptr);

    QLineEdit* Field() const { return field_; }
    bool Active() const { return !query_.Empty(); }

    // The list was built anew: the search is cleared.
    void Reset();
    // The rows at these positions were tested: shown or hidden by the search.
    void RowsTested(const std::vector<std::size_t>& positions);
    // The rows changed places (a sort): the search is applied again.
    void Refresh();

    // What the column "Найдено" shows for the row at the position.
    QString FoundText(std::size_t position) const;
    // The column's font: plain and smaller than the list's, so that a
    // key's number, name and code fit.
    QFont FoundFont() const { return foundFont_; }
    // Whether the row at the position is shown.
    bool Shown(std::size_t position) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Apply();
    // Finds the text in the row at the position and shows or hides it.
    void Test(std::size_t position);
    // The selection on a row shown: the first one when the selected row is
    // hidden; none when no row is shown.
    void KeepSelectionShown();
    void ShowColumn(bool shown);

    TFormMain& form_;
    QTreeWidget& view_;
    FileList& list_;
    QLineEdit* field_ = nullptr;
    QShortcut* find_ = nullptr;
    QFont foundFont_;
    items::TextQuery query_;
    // Per row: the entry found (table row × 256 + grid row), or -1.
    std::vector<std::int32_t> found_;
};

} // namespace zavro::ui
