/*
 * Filters the list-mode rows of the work folder by the text typed into a field above the list.
 * Each change of the text makes a new query, and Apply tests every row's search index against it,
 * hiding the rows without a match. For each row it stores in found_ the packed entry found, which
 * FoundText later turns into the text of the "Найдено" column. RowsTested tests rows as they are
 * reported tested, Refresh applies the query again after a sort, and Reset clears everything when
 * the list is built anew.
 */
#include "ui/list_search.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QShortcut>
#include <QTreeWidget>

#include "format/file_list.h"
#include "ui/mainwindow.h"

namespace zavro::ui {

namespace {

// Where the field and the list lie in list mode.
constexpr QRect kFieldRect{6, 4, 724, 26};
constexpr QRect kListRect{6, 34, 724, 414};
// The widths of the file column without and with the column "Найдено".
constexpr int kFileWidth = 780;
// While searching, the file column gives up 650 pixels (780 − 130) to make room for the 560-pixel
// "Найдено" column.
constexpr int kFileWidthSearching = 130;
constexpr int kFoundWidth = 560;

// For example, item 3 with n 5 packs to 3 × 256 + 5 = 773; two entries stay distinct only while n
// is below 256.
std::int32_t Packed(const items::SearchEntry& entry) {
    return static_cast<std::int32_t>(entry.item) * 256 + entry.n;
}

// The index a row is searched in: its own, or for an encrypted container
// what its plain summary tells.
std::string RowIndex(const FileListRow& row) {
    // A row with its own index, any row that is not an encrypted container, and the placeholder
    // row all keep their own index, which may be empty.
    if (!row.index.empty() || row.icon != kListIconCrypto || row.alias == kListAliasPlaceholder)
        return row.index;
    return items::SummaryIndex(row.alias, row.ident);
}

} // namespace

TListSearch::TListSearch(TFormMain& form, QTreeWidget& view, FileList& list, QObject* parent)
    : QObject(parent), form_(form), view_(view), list_(list) {
    // From now on the list builds each row's index with the search module's indexer.
    list_.SetIndexer(items::BuildSearchIndex);

    field_ = new QLineEdit(&form_);
    field_->setObjectName(QStringLiteral("E_ListSearch"));
    field_->setGeometry(kFieldRect);
    field_->setPlaceholderText(
        QStringLiteral("Поиск: код ключа, имя, телефон, сервер, идентификатор (Ctrl+F)"));
    field_->setClearButtonEnabled(true);
    field_->setVisible(view_.isVisible());
    field_->installEventFilter(this);
    view_.setGeometry(kListRect);
    view_.installEventFilter(this);

    // The list grows a fifth column that stays hidden until a query is active.
    view_.setColumnCount(kFoundColumn + 1);
    view_.headerItem()->setText(kFoundColumn, QStringLiteral("Найдено"));
    view_.header()->resizeSection(kFoundColumn, kFoundWidth);
    view_.header()->setSectionResizeMode(kFoundColumn, QHeaderView::Fixed);
    view_.setColumnHidden(kFoundColumn, true);
    foundFont_ = QFont(QStringLiteral("Arial"));
    foundFont_.setPixelSize(14);

    // Ctrl+F belongs to the list only while it is shown.
    find_ = new QShortcut(QKeySequence::Find, &form_);
    find_->setContext(Qt::WindowShortcut);
    find_->setEnabled(view_.isVisible());
    connect(find_, &QShortcut::activated, this, [this] {
        field_->setFocus(Qt::ShortcutFocusReason);
        field_->selectAll();
    });
    connect(field_, &QLineEdit::textChanged, this, [this] { Apply(); });
}

void TListSearch::Reset() {
    query_ = {};
    found_.clear();
    // Without the blocker, clearing the field would emit textChanged and run Apply over every row
    // for an empty query.
    const QSignalBlocker quiet(field_);
    field_->clear();
    ShowColumn(false);
}

void TListSearch::Refresh() {
    if (Active()) Apply();
}

void TListSearch::RowsTested(const std::vector<std::size_t>& positions) {
    if (!Active()) return;
    for (const std::size_t position : positions) Test(position);
    KeepSelectionShown();
}

bool TListSearch::Shown(std::size_t position) const {
    // With a query active, a row past the end of found_ (one added after the last Apply) counts as
    // hidden.
    return !Active() || (position < found_.size() && found_[position] >= 0);
}

QString TListSearch::FoundText(std::size_t position) const {
    if (!Active() || position >= found_.size() || found_[position] < 0) return {};
    const std::string index = RowIndex(list_.Rows()[position]);
    const std::int32_t packed = found_[position];
    // The entry is found again by comparing packed values; if the index no longer holds it, the
    // text is empty.
    for (const items::SearchEntry& entry : items::IndexEntries(index))
        if (Packed(entry) == packed)
            return QString::fromStdString(items::FoundText(index, entry, !form_.HideKeyCodes));
    return {};
}

void TListSearch::Apply() {
    query_ = items::MakeTextQuery(field_->text().toStdString());
    const std::size_t count = list_.Rows().size();
    // found_ is filled only while a query is active. With no query it stays empty, and the loop
    // only shows again the rows an earlier search hid.
    found_.assign(Active() ? count : 0, -1);
    // Updates are off during the loop so that the view repaints once for all rows.
    view_.setUpdatesEnabled(false);
    for (std::size_t i = 0; i < count; ++i) {
        if (Active()) {
            Test(i);
        } else if (view_.isRowHidden(static_cast<int>(i), QModelIndex())) {
            view_.setRowHidden(static_cast<int>(i), QModelIndex(), false);
        }
    }
    ShowColumn(Active());
    view_.setUpdatesEnabled(true);
    KeepSelectionShown();
}

void TListSearch::Test(std::size_t position) {
    if (position >= found_.size()) return;
    const FileListRow& row = list_.Rows()[position];
    std::optional<items::SearchEntry> found;
    // A row not tested yet has nothing to find in; it is looked at once tested.
    if (row.mark != kListUntested) {
        if (row.index.empty()) found = items::FindText(RowIndex(row), query_);
        else found = items::FindText(row.index, query_);
    }
    found_[position] = found ? Packed(*found) : -1;
    const int r = static_cast<int>(position);
    const bool hide = !found;
    // setRowHidden is called only when the state actually changes.
    if (view_.isRowHidden(r, QModelIndex()) != hide) view_.setRowHidden(r, QModelIndex(), hide);
}

void TListSearch::KeepSelectionShown() {
    const QList<QTreeWidgetItem*> selected = view_.selectedItems();
    // The selection stays as it is while its first row is visible; otherwise it moves to the first
    // visible row.
    if (!selected.isEmpty() && !selected.constFirst()->isHidden()) return;
    for (int i = 0; i < view_.topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = view_.topLevelItem(i);
        if (item->isHidden()) continue;
        view_.setCurrentItem(item);
        item->setSelected(true);
        return;
    }
    view_.clearSelection();
}

void TListSearch::ShowColumn(bool shown) {
    // Returning early leaves the file column's width untouched when the column is already in the
    // asked state.
    if (view_.isColumnHidden(kFoundColumn) == !shown) return;
    view_.setColumnHidden(kFoundColumn, !shown);
    // Section 3 is the "Файл" column of the list.
    view_.header()->resizeSection(3, shown ? kFileWidthSearching : kFileWidth);
}

bool TListSearch::eventFilter(QObject* watched, QEvent* event) {
    // The field and Ctrl+F follow the list's visibility, so they appear and disappear with list
    // mode.
    if (watched == &view_ && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        field_->setVisible(event->type() == QEvent::Show);
        find_->setEnabled(event->type() == QEvent::Show);
    }
    // While the field has the focus, the key reader types into it; losing the focus stops the
    // reader.
    if (watched == field_ && event->type() == QEvent::FocusIn) form_.KeyReaderStartPolling(field_);
    if (watched == field_ && event->type() == QEvent::FocusOut) form_.KeyReaderStopPolling();
    if ((watched == field_ || watched == &view_) && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Escape clears the search first; only then does it leave list mode.
        if (key->key() == Qt::Key_Escape && !field_->text().isEmpty()) {
            field_->clear();
            return true;
        }
        if (watched == field_) {
            // Enter opens nothing here: the reader types one after each code.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) return true;
            // Down or PageDown moves the focus into the list, so the filtered rows can be walked
            // with the keys.
            if (key->key() == Qt::Key_Down || key->key() == Qt::Key_PageDown) {
                view_.setFocus(Qt::TabFocusReason);
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace zavro::ui
