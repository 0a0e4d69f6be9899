/*
 * Keeps in-place cell editors for QTableWidget grids: each grid gets a context, found through a
 * static hash, that records the editors of each column and the editor enabled for each cell.
 * Enter, Return or Space on the grid, or a double click, leads to SG_Open_Edit. It closes any
 * other open editor of the grid, lets SG_Edit_Tune set a starting text or a length limit, and
 * opens the cell's editor over the current cell. There are three kinds of editor: a line edit, a
 * check list and a pop-up list window. Each one ends in GridEditor::Close, which, when the commit
 * flag is set and the value changed, hands the value to OnCommit or writes it into the cell, and
 * then tells the commit watcher. Editors must be created with the SG_Create_* functions and
 * enabled per cell with SG_Edit_Enable before they can open; the device, the message hider and the
 * commit watcher are shared by all grids.
 */
#include "widgets/grid/grid_editors.h"

#include <algorithm>
#include <map>

#include <QHash>

#include <QApplication>
#include <QCursor>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QVBoxLayout>

#include "model/cp1251.h"
#include "model/device.h"
#include "widgets/hints.h"
#include "widgets/look.h"

namespace zavro::ui::grid {

namespace {

// Set by SG_Set_Device and read only by SG_Edit_Tune, which does nothing while it is null.
const T_Command_DEVICE* g_device = nullptr;
// Called at the very start of SG_Open_Edit, before any check, so the message goes even when no
// editor opens.
std::function<void()> g_hideMessage;
// Called after each committed change with the grid, row and column that were written.
std::function<void(QTableWidget*, int, int)> g_commitWatcher;

class GridContext;

// The context of each grid, found without searching the grid's children
// (a page's Redraw binds a thousand cells at a time).
QHash<const QTableWidget*, GridContext*>& Contexts() {
    // A function-local static, so the hash exists before the first context registers itself.
    static QHash<const QTableWidget*, GridContext*> contexts;
    return contexts;
}

// What a grid keeps about its editors.
class GridContext : public QObject {
public:
    // Runs when the grid, the context's QObject parent, deletes it; removing the entry keeps
    // Context from handing out a destroyed object.
    ~GridContext() override { Contexts().remove(grid_); }

    // Switching off the grid's own edit triggers leaves these editors as the only way to edit a
    // cell; keys reach eventFilter, and double clicks and cell changes go to SG_DblClick and
    // SG_SelectCell.
    explicit GridContext(QTableWidget* grid) : QObject(grid), grid_(grid) {
        setObjectName(QStringLiteral("zavroGridContext"));
        Contexts().insert(grid, this);
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->installEventFilter(this);
        connect(grid, &QTableWidget::cellDoubleClicked, this, [grid](int, int) { SG_DblClick(grid); });
        connect(grid, &QTableWidget::currentCellChanged, this,
                [grid](int, int, int, int) { SG_SelectCell(grid); });
    }

    // A list column picks one of several editors by kind; a direct column has a single editor that
    // is used whatever kind is asked for.
    struct Column {
        bool isList = false;
        std::vector<GridEditor*> editors;
    };

    // operator[] creates an empty, non-list column on first use.
    Column& ColumnAt(int column) { return columns[column]; }

    // The kinds are listed in the same order as the column's editors, so an index found in the
    // template is also an index into editors; an unknown column gives a default template.
    ColumnTemplate Template(int column) const {
        ColumnTemplate t;
        auto it = columns.find(column);
        if (it == columns.end()) return t;
        t.isList = it->second.isList;
        for (GridEditor* e : it->second.editors) t.kinds.push_back(e->Kind());
        return t;
    }

    std::map<int, Column> columns;
    // Keyed by (row, column); filled and erased by SG_Edit_Enable and read by SG_Cell_Editor.
    std::map<std::pair<int, int>, GridEditor*> active;
    // Every editor made for the grid, in creation order; searched whenever the open editor is
    // needed.
    std::vector<GridEditor*> all;
    // Owns the EditorList objects handed out by SG_Create_ObjectList; unique_ptr keeps their
    // addresses fixed while the vector grows.
    std::vector<std::unique_ptr<EditorList>> lists;
    // Passed to SG_Edit_Tune, which acts only when it is 1.
    int tag = 0;

protected:
    // Only unmodified or keypad keys are passed on; when SG_KeyPress takes one (Return, Enter,
    // Space), returning true stops it from reaching the table.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == grid_ && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier)
                if (SG_KeyPress(grid_, key->key())) return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QTableWidget* grid_;
};

// Unlike EnsureContext, it never creates a context: a null grid, or one never set up, gives null.
GridContext* Context(QTableWidget* grid) {
    if (grid == nullptr) return nullptr;
    return Contexts().value(grid, nullptr);
}

// The new context enters itself in the hash in its constructor.
GridContext* EnsureContext(QTableWidget* grid) {
    GridContext* c = Context(grid);
    return c != nullptr ? c : new GridContext(grid);
}

// The editor's parent: the grid's own parent, so that the editor lies over
// the grid and not inside its scrolled area.
QWidget* EditorParent(QTableWidget* grid) {
    // Falls back to the grid itself when the grid has no parent widget.
    return grid->parentWidget() != nullptr ? grid->parentWidget() : grid;
}

// Both roles are set, because a line edit fills its background with Base and other widgets use
// Window.
void PaintYellow(QWidget* w) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Base, FocusYellow());
    pal.setColor(QPalette::Window, FocusYellow());
    w->setPalette(pal);
}

// With a list, the editor joins the list's column, which SG_Create_ObjectList already marked as a
// list. Without a list, a direct editor, or any editor for a column above 0, replaces the column's
// editors with itself and makes the column a direct one. A non-direct editor without a list for
// column 0 or less is kept only in all, so SG_Edit_Enable never picks it. Example:
// SG_Create_FormLB(grid, nullptr, 2) leaves column 2 holding just that pop-up list.
void Register(GridContext* c, GridEditor* e, EditorList* list, int column, bool direct) {
    c->all.push_back(e);
    if (list != nullptr) {
        c->ColumnAt(list->column).editors.push_back(e);
    } else if (direct || column > 0) {
        GridContext::Column& col = c->ColumnAt(column);
        col.isList = false;
        col.editors = {e};
    }
}

} // namespace

// ---- Mouse outside an open editor ----------------------------------------

class MouseWatch : public QObject {
public:
    // Installed on the whole application by WatchMouse, so presses on any widget are seen, not
    // only those on the grid.
    explicit MouseWatch(GridEditor* editor) : editor_(editor) {}

protected:
    // The press is never eaten: every path returns false, so the click still reaches the widget
    // under the pointer.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonPress || !editor_->IsOpen())
            return QObject::eventFilter(watched, event);
        auto* target = qobject_cast<QWidget*>(watched);
        QWidget* self = editor_->Widget();
        if (target == nullptr || !target->isWidgetType()) return false;
        // The press inside the editor belongs to it.
        if (target == self || self->isAncestorOf(target)) return false;
        const auto* me = static_cast<QMouseEvent*>(event);
        // A press on some other widget that still falls inside the editor's rectangle, such as a
        // window stacked over it, is left alone as well.
        if (self->rect().contains(self->mapFromGlobal(me->globalPosition().toPoint())))
            return false;
        // Outside: as if Enter (commit flag set) or Escape had been pressed.
        if (QTableWidget* grid = editor_->Grid()) grid->setFocus(Qt::MouseFocusReason);
        editor_->Close();
        return false;
    }

private:
    GridEditor* editor_;
};

// The filter is made once per editor and kept: switching off only uninstalls it, and the next Open
// installs the same object again.
void GridEditor::WatchMouse(bool on) {
    if (on) {
        if (mouseWatch_ == nullptr) {
            mouseWatch_ = new MouseWatch(this);
            // Goes with the editor's widget, and with it out of the filters.
            mouseWatch_->setParent(Widget());
        }
        qApp->installEventFilter(mouseWatch_);
    } else if (mouseWatch_ != nullptr) {
        qApp->removeEventFilter(mouseWatch_);
    }
}

// visualRect is in the viewport's coordinates; it is carried through global coordinates into the
// target's, and its size is kept. Example: a cell at (40, 20) in a viewport whose origin lies at
// (10, 30) of the target gives a top-left of (50, 50).
QRect GridEditor::CellRectIn(QWidget* target) const {
    QRect cell = grid_->visualRect(grid_->model()->index(row_, column_));
    cell.moveTopLeft(target->mapFromGlobal(grid_->viewport()->mapToGlobal(cell.topLeft())));
    return cell;
}

// Close writes to the row and column recorded here, even if the grid's current cell has moved
// since.
void GridEditor::BeginOpen() {
    row_ = grid_->currentRow();
    column_ = grid_->currentColumn();
    open_ = true;
    HeldOpened(grid_);
}

// With commit false, Close writes nothing and the commit watcher is not called.
void GridEditor::CloseHeld(bool commit) {
    SetCommitFlag(commit);
    Close();
}

// Clearing open_ first makes any re-entrant call, from a focus-out or a hide during closing,
// return at once. OnExit runs before the commit, the commit needs both the flag and Changed(), and
// HideEditor comes last.
void GridEditor::Close() {
    if (!open_) return;
    open_ = false;
    HeldClosed();
    // The pop-up list never installs the mouse watch, so there is nothing to remove for it.
    if (kind_ != EditorKind::PopupList) WatchMouse(false);
    if (OnExit) OnExit(*this);
    if (CommitFlag() && Changed()) {
        if (OnCommit) {
            OnCommit(*this, row_, column_);
        } else if (grid_ != nullptr) {
            QTableWidgetItem* item = grid_->item(row_, column_);
            // A cell without an item gets one before the value is written.
            if (item == nullptr) {
                item = new QTableWidgetItem();
                grid_->setItem(row_, column_, item);
            }
            item->setText(Value());
        }
        // The watcher hears of both kinds of commit: through OnCommit, or by writing into the
        // item.
        if (g_commitWatcher && grid_ != nullptr) g_commitWatcher(grid_, row_, column_);
    }
    HideEditor();
}

// ---- Text edits ------------------------------------------------------------

TGridEdit::TGridEdit(EditorKind kind, QTableWidget* grid, InputFilter filter)
    : QLineEdit(EditorParent(grid)), GridEditor(kind, grid), filter_(filter) {
    // Made hidden as a child of the grid's parent; frameless, bold and yellow, so while it is open
    // it looks like a highlighted cell.
    hide();
    setFrame(false);
    QFont f = grid->font();
    f.setBold(true);
    setFont(f);
    PaintYellow(this);
    // The key filter is applied in keyPressEvent with the edit's current
    // filter, so that a page can put another in its place; the edit's input
    // rule holds pasted and dropped text to the same set, and leaves the
    // cell's text shown as it is.
    SetFilter(filter);
    // Hex edits also get the upper-case conversion.
    if (kind_ == EditorKind::HexEdit) InstallUpperCase(this);
}

// The stored filter checks typed keys in keyPressEvent, and the installed set holds pasted and
// dropped text to the same filter.
void TGridEdit::SetFilter(InputFilter filter) {
    filter_ = filter;
    InstallEditFilter(this, FilterSet(filter));
}

// A limit of 0 or less is passed on as -1, and it also switches off the room check in
// keyPressEvent.
void TGridEdit::SetLengthLimit(int limit) {
    limit_ = limit;
    InstallTypedLengthLimit(this, limit > 0 ? limit : -1);
}

// The commit flag is set from the start, so leaving the edit any way but Escape commits. A given
// initial text takes the place of the cell's text, and opened_ keeps the text that was shown.
void TGridEdit::Open(const std::optional<QString>& initial) {
    BeginOpen();
    SetCommitFlag(true);
    raise();
    // raise puts the edit above the grid, which is its sibling under the same parent.
    setGeometry(PlaceOverCell(CellRectIn(parentWidget())));
    const QTableWidgetItem* item = grid_->item(row_, column_);
    opened_ = initial ? *initial : (item != nullptr ? item->text() : QString());
    setText(opened_);
    show();
    setFocus(Qt::OtherFocusReason);
    selectAll();
    WatchMouse(true);
    if (OnEnter) OnEnter(*this);
}

// Escape clears the commit flag and then takes the Enter path. Moving the focus to the grid
// triggers focusOutEvent, which closes with the flag as it now stands, so the Close after it
// returns at once.
void TGridEdit::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Escape) SetCommitFlag(false);
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (grid_ != nullptr) grid_->setFocus(Qt::OtherFocusReason);
        Close();
        event->accept();
        return;
    }
    // The edit's filter: a typed character outside its set is swallowed, and
    // so is one for which the length limit leaves no room.
    const QString text = event->text();
    // Ctrl and Meta combinations, such as paste, skip this check and go straight to QLineEdit; the
    // installed input rule then holds pasted text.
    if (!text.isEmpty() && (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) == 0) {
        bool printable = false;
        for (char32_t ch : text.toUcs4()) {
            // Control characters, such as those of Backspace or Tab, are skipped, so editing keys
            // keep working.
            if (ch < 0x20 || ch == 0x7F) continue;
            printable = true;
            if (!FilterKeyPress(filter_, ch)) {
                event->accept();
                return;
            }
        }
        // The room left is the current length minus the selection that the typed character
        // replaces. Example: with limit 8 and 8 characters, 3 of them selected, 8 - 3 = 5 < 8, so
        // the key goes through; with nothing selected, 8 >= 8 and the key is swallowed.
        if (printable && limit_ > 0 && this->text().size() - selectedText().size() >= limit_) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

// Any other loss of focus, such as a click elsewhere or Tab, closes with the commit flag as Open
// left it, which is set.
void TGridEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Leaving the window or opening a menu is not leaving the edit.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    Close();
}

// ---- Check list --------------------------------------------------------------

int CheckRowHeight(const QWidget* list) {
    // The taller of the style's check box and one line of text, plus 4 pixels. Example: a 13-pixel
    // box and a 16-pixel line give 20.
    const int box = list->style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, list);
    return std::max(box, list->fontMetrics().height()) + 4;
}

namespace {

// Rows at least CheckRowHeight high.
class CheckRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The height is only ever raised, never lowered, and the width is left as the base delegate
    // gives it.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        if (option.widget != nullptr) s.setHeight(std::max(s.height(), CheckRowHeight(option.widget)));
        return s;
    }
};

} // namespace

// Only the size, bold and italic are taken from the grid's font; the family stays the list's own.
TGridCheckList::TGridCheckList(QTableWidget* grid)
    : QListWidget(EditorParent(grid)), GridEditor(EditorKind::CheckList, grid) {
    hide();
    QFont f = font();
    // The grid's size, in points or in pixels as the grid's font gives it.
    if (grid->font().pointSizeF() > 0) f.setPointSizeF(grid->font().pointSizeF());
    else if (grid->font().pixelSize() > 0) f.setPixelSize(grid->font().pixelSize());
    f.setBold(grid->font().bold());
    f.setItalic(grid->font().italic());
    setFont(f);
    PaintYellow(this);
    setItemDelegate(new CheckRowDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    // A double click toggles the item under the cursor as well as the check box itself.
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { ToggleCurrent(); });
}

void TGridCheckList::AddItem(const QString& text) {
    auto* item = new QListWidgetItem(text, this);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
}

// One flag per item, in list order.
std::vector<bool> TGridCheckList::Checks() const {
    std::vector<bool> checks;
    for (int i = 0; i < count(); ++i) checks.push_back(item(i)->checkState() == Qt::Checked);
    return checks;
}

// Items past the end of checks are unchecked, and extra flags are ignored.
void TGridCheckList::SetChecks(const std::vector<bool>& checks) {
    for (int i = 0; i < count(); ++i)
        item(i)->setCheckState(static_cast<std::size_t>(i) < checks.size() && checks[static_cast<std::size_t>(i)]
                                   ? Qt::Checked
                                   : Qt::Unchecked);
}

void TGridCheckList::ToggleCurrent() {
    QListWidgetItem* it = currentItem();
    if (it == nullptr) return;
    it->setCheckState(it->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

// The row height is taken from the first row's size hint, which comes through CheckRowDelegate and
// is at least 1; an empty list uses the height of a line of text.
void TGridCheckList::Open(const std::optional<QString>& initial) {
    BeginOpen();
    SetCommitFlag(true);
    raise();
    QWidget* parent = parentWidget();
    const int itemHeight = count() > 0 ? std::max(sizeHintForRow(0), 1) : fontMetrics().height();
    setGeometry(PlaceCheckList(CellRectIn(parent), count(), itemHeight, parent->height()));
    const QTableWidgetItem* item = grid_->item(row_, column_);
    // The starting text, or the cell's text, is turned into one flag per item; opened_ keeps the
    // checks the list opened with.
    SetChecks(ChecksFromText(initial ? *initial : (item != nullptr ? item->text() : QString()), count()));
    opened_ = Checks();
    // At the first ticked item (the first item when none is), wherever the
    // list was left the last time.
    if (count() > 0) {
        const auto ticked = std::find(opened_.begin(), opened_.end(), true);
        const int first = ticked != opened_.end() ? static_cast<int>(ticked - opened_.begin()) : 0;
        setCurrentRow(first);
    }
    show();
    if (currentItem() != nullptr) scrollToItem(currentItem(), QAbstractItemView::PositionAtTop);
    MarkCutItems();
    setFocus(Qt::OtherFocusReason);
    WatchMouse(true);
    if (OnEnter) OnEnter(*this);
}

// Every other key, arrows included, goes to QListWidget.
void TGridCheckList::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
        // The commit flag stays set: Escape stores the checks too.
        if (grid_ != nullptr) grid_->setFocus(Qt::OtherFocusReason);
        Close();
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

// As in the text edit, leaving the window or opening a menu does not close the list.
void TGridCheckList::focusOutEvent(QFocusEvent* event) {
    QListWidget::focusOutEvent(event);
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    Close();
}

// doItemsLayout runs first so that visualRect matches the current size. An item whose delegate
// asks for more width than its rectangle gets its full text as a tooltip, and any other item gets
// an empty one; the tooltip is set only when it changes.
void TGridCheckList::MarkCutItems() {
    doItemsLayout();
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    for (int i = 0; i < count(); ++i) {
        QListWidgetItem* it = item(i);
        const QModelIndex index = indexFromItem(it);
        option.rect = visualRect(index);
        const bool cut = itemDelegateForIndex(index)->sizeHint(option, index).width() > option.rect.width();
        const QString tip = cut ? it->text() : QString();
        if (it->toolTip() != tip) it->setToolTip(tip);
    }
}

// ---- Pop-up list -------------------------------------------------------------

namespace {

// Draws an item as its short part; the selected one on the highlight colour
// with white text, the others on yellow.
class PopupItemDelegate : public QStyledItemDelegate {
public:
    PopupItemDelegate(TFormLB* form, QObject* parent) : QStyledItemDelegate(parent), form_(form) {}

    // The text comes from the full item text in UserRole, through SplitItem, not from the display
    // role. It is drawn 2 pixels in from the top-left on a single line, so a long item is cut at
    // the right edge.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const bool selected = (option.state & QStyle::State_Selected) != 0;
        p->save();
        p->fillRect(option.rect, selected ? option.palette.color(QPalette::Highlight) : FocusYellow());
        p->setPen(selected ? QColor(Qt::white) : option.palette.color(QPalette::WindowText));
        p->setFont(option.font);
        const QString shown = SplitItem(index.data(Qt::UserRole).toString()).shown;
        const QRect r = option.rect.adjusted(2, 2, 0, 0);
        p->drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shown);
        p->restore();
    }

    // Every row is given the form's ItemHeight, which Open sets from the cell's height.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        s.setHeight(form_->ItemHeight());
        return s;
    }

private:
    TFormLB* form_;
};

} // namespace

// A Qt::Popup top-level window may reach outside the grid's window, and Qt hides it on a click
// outside it; that hide ends in hideEvent and Close, so this editor has no mouse watch.
TFormLB::TFormLB(QTableWidget* grid)
    : QWidget(grid, Qt::Popup | Qt::FramelessWindowHint), GridEditor(EditorKind::PopupList, grid) {
    hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The window is exactly as tall as Open makes it: not the list's
    // minimum (room for a scroll bar), which is taller than a few items.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    list_ = new TListBoxMenu(this);
    layout->addWidget(list_);
    // The window is as wide as the cell; a long item is cut, not scrolled to.
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    PaintYellow(list_);
    QFont f = grid->font();
    // The font is one point, or one pixel, smaller than the grid's, but never below 1.
    if (f.pointSizeF() > 1) f.setPointSizeF(f.pointSizeF() - 1);
    else if (f.pixelSize() > 1) f.setPixelSize(f.pixelSize() - 1);
    list_->setFont(f);
    list_->setItemDelegate(new PopupItemDelegate(this, list_));
    // All rows are ItemHeight high, so uniform sizes hold.
    list_->setUniformItemSizes(true);
    // Tracking is needed so that moves without a pressed button reach eventFilter through the
    // viewport.
    list_->setMouseTracking(true);
    list_->viewport()->setMouseTracking(true);
    list_->installEventFilter(this);
    list_->viewport()->installEventFilter(this);
    connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { Finish(true); });
    connect(list_, &QListWidget::currentRowChanged, this, [this](int) { ShowItemHint(); });
    // A starting value only; Open replaces it with the cell's height plus 1.
    itemHeight_ = grid->rowHeight(0) > 0 ? grid->rowHeight(0) : itemHeight_;

    // A separate tool-tip window beside the list, showing the selected item's description.
    hint_ = new QLabel(this, Qt::ToolTip);
    hint_->setObjectName(QStringLiteral("SG_LB_Hint"));
    hint_->setWordWrap(true);
    hint_->setMargin(0);
    hint_->setContentsMargins(3, 1, 3, 1);
    hint_->setFrameShape(QFrame::Box);
    hint_->setIndent(0); // a framed label would indent its text by half an "x"
    hint_->setPalette(QToolTip::palette());
    hint_->setAutoFillBackground(true);
    hint_->hide();
}

// With open_ cleared, a hide during destruction returns from hideEvent before Close.
TFormLB::~TFormLB() { open_ = false; }

// The shown part is the display text, and the full text is stored in UserRole, where ItemText,
// Value and the delegate read it.
void TFormLB::AddItem(const QString& text) {
    auto* item = new QListWidgetItem(SplitItem(text).shown, list_);
    item->setData(Qt::UserRole, text);
    item->setToolTip(QString());
}

void TFormLB::ClearItems() { list_->clear(); }

QString TFormLB::ItemText(int index) const {
    const QListWidgetItem* item = list_->item(index);
    return item != nullptr ? item->data(Qt::UserRole).toString() : QString();
}

// The shown part of the selected item, or the empty text when there is none.
QString TFormLB::Value() const {
    const int i = SelectedIndex();
    return i >= 0 ? SplitItem(ItemText(i)).shown : QString();
}

// Application hints are off while the list is open, and hideEvent turns them back on. The commit
// flag starts cleared, so only Enter or a double click, through Finish(true), commits.
void TFormLB::Open(const std::optional<QString>& initial) {
    BeginOpen();
    SetApplicationHintsEnabled(false);
    SetCommitFlag(false);
    // Global coordinates, because the list is a top-level window; each item is one pixel taller
    // than the cell.
    QRect onScreen = grid_->visualRect(grid_->model()->index(row_, column_));
    onScreen.moveTopLeft(grid_->viewport()->mapToGlobal(onScreen.topLeft()));
    itemHeight_ = onScreen.height() + 1;
    list_->doItemsLayout();
    QScreen* screen = grid_->screen();
    // Without a screen, a 1024 by 768 one is assumed.
    const QRect avail = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const int screenHeight = screen != nullptr ? screen->geometry().height() : 768;
    setGeometry(PlacePopupList(onScreen, ItemCount(), itemHeight_, screenHeight, avail.bottom() + 1));

    const QTableWidgetItem* item = grid_->item(row_, column_);
    const QString cellText = initial ? *initial : (item != nullptr ? item->text() : QString());
    std::vector<QString> full, shown;
    for (int i = 0; i < ItemCount(); ++i) {
        full.push_back(ItemText(i));
        shown.push_back(SplitItem(ItemText(i)).shown);
    }
    // An exact match with an item's full text wins; otherwise ItemForCell chooses from the shown
    // parts.
    int index = -1;
    for (std::size_t i = 0; i < full.size() && index < 0; ++i)
        if (full[i] == cellText) index = static_cast<int>(i);
    if (index < 0) index = ItemForCell(shown, cellText);
    list_->setCurrentRow(index);
    show();
    raise();
    // The pointer position is saved at opening, so a move event without real movement, such as the
    // window appearing under a still pointer, does not change the selection.
    lastMouse_ = QCursor::pos();
    list_->setFocus(Qt::PopupFocusReason);
    ShowItemHint();
    if (OnEnter) OnEnter(*this);
}

// Hiding is what closes: hideEvent calls Close, which then sees the commit flag set here.
void TFormLB::Finish(bool commit) {
    SetCommitFlag(commit);
    if (grid_ != nullptr) grid_->setFocus(Qt::OtherFocusReason);
    hide();
}

// Enter and Escape on the list are eaten here, so the list never handles them itself.
bool TFormLB::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Finish(true);
            return true;
        }
        if (key == Qt::Key_Escape) {
            Finish(false);
            return true;
        }
    }
    if (watched == list_->viewport() && event->type() == QEvent::MouseMove) {
        const auto* me = static_cast<QMouseEvent*>(event);
        const QPoint global = me->globalPosition().toPoint();
        // Only a pointer that really moved selects the item under it.
        if (global != lastMouse_) {
            lastMouse_ = global;
            const QModelIndex index = list_->indexAt(me->position().toPoint());
            if (index.isValid()) list_->setCurrentRow(index.row());
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool TFormLB::event(QEvent* event) {
    // When another window becomes active, the list hides and so closes, committing only if the
    // flag was already set.
    if (event->type() == QEvent::WindowDeactivate && isVisible()) hide();
    if (event->type() == QEvent::KeyPress) {
        // Keys reaching the window itself go to the list.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Finish(true);
            return true;
        }
        if (key == Qt::Key_Escape) {
            Finish(false);
            return true;
        }
    }
    return QWidget::event(event);
}

// The hint is always hidden. Close runs only while the list is still open, so a hide after Close,
// or during destruction, does nothing more.
void TFormLB::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    hint_->hide();
    if (!open_) return;
    // Hiding is the end of the editing, however it came about.
    Close();
    SetApplicationHintsEnabled(!HintsHiddenByUser());
}

// Runs at Open and on each change of the current row; it does nothing but hide the hint while the
// window is hidden or the user has hints hidden.
void TFormLB::ShowItemHint() {
    const int i = SelectedIndex();
    // The description's lines are separated by CR.
    const QString hint = i >= 0 ? SplitItem(ItemText(i)).hint.replace(QLatin1Char('\r'), QLatin1Char('\n')) : QString();
    if (!isVisible() || hint.isEmpty() || HintsHiddenByUser()) {
        hint_->hide();
        return;
    }
    hint_->setText(hint);
    // The word-wrapped text at most four times as wide as the list, and no
    // wider than the screen leaves right of the list; 6 pixels across and 2
    // down around it, inside the window's frame.
    const int left = geometry().right() + 1;
    // Example: a list 150 wide whose window ends at x 899, on an available area ending at x 1279,
    // with a 1-pixel frame: extraWidth is 8 and maxWidth is min(600, 1280 - 900 - 8) = 372. It is
    // never below 40.
    const int extraWidth = 6 + 2 * hint_->frameWidth();
    int maxWidth = 4 * list_->width();
    if (const QScreen* screen = grid_ != nullptr ? grid_->screen() : nullptr)
        maxWidth = std::min(maxWidth, screen->availableGeometry().right() + 1 - left - extraWidth);
    maxWidth = std::max(maxWidth, 40);
    // Measured as the window draws it: its own font, and no wider than the
    // width at which the window itself wraps the text no more than at the
    // widest it may be.
    const QFontMetrics fm(hint_->font());
    // The 100000-pixel height keeps the measured height from being cut.
    const QRect text = fm.boundingRect(QRect(0, 0, maxWidth, 100000),
                                       Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, hint);
    const int widest = maxWidth + extraWidth;
    // lowest is the label's height at the widest width. The width starts at the measured text
    // width plus extras and grows one pixel at a time until the label wraps into no more lines
    // than it does at the widest.
    const int lowest = hint_->heightForWidth(widest);
    int width = std::min(text.width() + extraWidth, widest);
    while (width < widest && hint_->heightForWidth(width) > lowest) ++width;
    // The larger of the label's own height and the measured text height plus margins and frame.
    const QSize size(width, std::max(hint_->heightForWidth(width), text.height() + 2 + 2 * hint_->frameWidth()));
    const QRect item = list_->visualRect(list_->model()->index(i, 0));
    const QPoint middle = list_->viewport()->mapToGlobal(QPoint(0, item.center().y()));
    // The hint's top edge is at the middle of the selected item, just right of the window.
    hint_->setGeometry(QRect(QPoint(left, middle.y()), size));
    hint_->show();
    hint_->raise();
}

// ---- Framework ---------------------------------------------------------------

EditorList* SG_Create_ObjectList(QTableWidget* grid, int column) {
    // The column becomes a list column with no editors, and editors made later with this list join
    // it. The returned pointer is owned by the context and lasts as long as the grid.
    GridContext* c = EnsureContext(grid);
    c->lists.push_back(std::make_unique<EditorList>(EditorList{column}));
    GridContext::Column& col = c->ColumnAt(column);
    col.isList = true;
    col.editors.clear();
    return c->lists.back().get();
}

namespace {

TGridEdit* CreateEdit(QTableWidget* grid, EditorKind kind, InputFilter filter, EditorList* list,
                      int column, bool direct) {
    GridContext* c = EnsureContext(grid);
    // The edit is owned by the grid's parent widget, its QObject parent; the context keeps only a
    // pointer.
    auto* e = new TGridEdit(kind, grid, filter);
    Register(c, e, list, column, direct);
    return e;
}

} // namespace

// These three are direct editors, so each replaces whatever editors its column had.
TGridEdit* SG_Create_PhoneEdit(QTableWidget* grid, int column) {
    return CreateEdit(grid, EditorKind::PhoneEdit, InputFilter::PhoneNumber, nullptr, column, true);
}
TGridEdit* SG_Create_DigitEdit(QTableWidget* grid, int column) {
    return CreateEdit(grid, EditorKind::DigitEdit, InputFilter::Digital, nullptr, column, true);
}
TGridEdit* SG_Create_TextEdit(QTableWidget* grid, int column) {
    return CreateEdit(grid, EditorKind::TextEdit, InputFilter::Text, nullptr, column, true);
}
TGridEdit* SG_Create_HexEdit(QTableWidget* grid, EditorList* list, int column) {
    return CreateEdit(grid, EditorKind::HexEdit, InputFilter::Hex, list, column, false);
}

TFormLB* SG_Create_FormLB(QTableWidget* grid, EditorList* list, int column) {
    GridContext* c = EnsureContext(grid);
    auto* e = new TFormLB(grid);
    Register(c, e, list, column, false);
    return e;
}

TGridCheckList* SG_Create_CheckListBox(QTableWidget* grid, EditorList* list, int column) {
    GridContext* c = EnsureContext(grid);
    auto* e = new TGridCheckList(grid);
    Register(c, e, list, column, false);
    return e;
}

// Without a kind, or for an unknown or empty column, or a list column with no editor of that kind,
// the cell's entry is erased and the cell will not open. In a direct column the kind is ignored
// and its one editor is used. Example: a list column holding a hex edit and a pop-up list, asked
// for PopupList, enables the second.
void SG_Edit_Enable(std::optional<EditorKind> kind, QTableWidget* grid, int row, int column) {
    GridContext* c = EnsureContext(grid);
    // The choice of ChooseEditor, made on the column's editors themselves.
    GridEditor* chosen = nullptr;
    if (kind) {
        if (auto it = c->columns.find(column); it != c->columns.end() && !it->second.editors.empty()) {
            const GridContext::Column& col = it->second;
            if (!col.isList) {
                chosen = col.editors.front();
            } else {
                for (GridEditor* e : col.editors)
                    if (e->Kind() == *kind) {
                        chosen = e;
                        break;
                    }
            }
        }
    }
    if (chosen != nullptr) c->active[{row, column}] = chosen;
    else c->active.erase({row, column});
}

// The index from EditorOfKind is a position in the column's editors, because Template lists the
// kinds in the same order.
GridEditor* SG_Edit_Get(EditorKind kind, QTableWidget* grid, int column) {
    GridContext* c = Context(grid);
    if (c == nullptr) return nullptr;
    auto it = c->columns.find(column);
    if (it == c->columns.end()) return nullptr;
    if (auto i = EditorOfKind(c->Template(column), kind))
        return it->second.editors[static_cast<std::size_t>(*i)];
    return nullptr;
}

// Null when the grid has no context or the cell was never enabled.
GridEditor* SG_Cell_Editor(QTableWidget* grid, int row, int column) {
    GridContext* c = Context(grid);
    if (c == nullptr) return nullptr;
    auto it = c->active.find({row, column});
    return it == c->active.end() ? nullptr : it->second;
}

GridEditor* SG_Column_Editor(QTableWidget* grid, int column) {
    GridContext* c = Context(grid);
    if (c == nullptr) return nullptr;
    auto it = c->columns.find(column);
    if (it == c->columns.end() || it->second.editors.empty()) return nullptr;
    return it->second.editors.front();
}

// The first open editor in creation order.
GridEditor* SG_Open_Editor(QTableWidget* grid) {
    GridContext* c = Context(grid);
    if (c == nullptr) return nullptr;
    for (GridEditor* e : c->all)
        if (e->IsOpen()) return e;
    return nullptr;
}

void SG_Open_Edit(QTableWidget* grid) {
    if (g_hideMessage) g_hideMessage();
    GridContext* c = Context(grid);
    if (c == nullptr) return;
    const int row = grid->currentRow();
    const int column = grid->currentColumn();
    // Row 0 never opens, and neither does a grid with no current cell (-1).
    if (row <= 0 || column < 0) return;
    GridEditor* editor = SG_Cell_Editor(grid, row, column);
    if (editor == nullptr) return;
    // Another editor of this grid still open is closed first.
    if (GridEditor* open = SG_Open_Editor(grid); open != nullptr && open != editor) open->Close();
    std::optional<QString> initial;
    // Tune first resets initial, so it stays empty unless Tune sets it.
    SG_Edit_Tune(c->tag, editor, initial, column, row);
    editor->Open(initial);
}

bool SG_KeyPress(QTableWidget* grid, int key) {
    // Return, Enter and Space are always reported as taken, even when no editor opens, so the
    // grid's filter swallows them.
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Space) return false;
    SG_Open_Edit(grid);
    return true;
}

void SG_DblClick(QTableWidget* grid) { SG_Open_Edit(grid); }


// Pop-up lists are left out, because they close through their own hide. Moving the focus to the
// grid lets an open edit close through its focus-out with its commit flag, and the loop closes
// anything still open.
void SG_SelectCell(QTableWidget* grid) {
    GridContext* c = Context(grid);
    if (c == nullptr) return;
    bool any = false;
    for (GridEditor* e : c->all)
        if (e->Kind() != EditorKind::PopupList && e->IsOpen()) any = true;
    if (!any) return;
    grid->setFocus(Qt::OtherFocusReason);
    for (GridEditor* e : c->all)
        if (e->Kind() != EditorKind::PopupList && e->IsOpen()) e->Close();
}

void SG_Edit_Tune(int gridTag, GridEditor* editor, std::optional<QString>& initial, int column,
                  int row) {
    initial.reset();
    // Only tag-1 grids with a device set are tuned, and the row is used as the index for the
    // device's getters.
    if (gridTag != 1 || editor == nullptr || g_device == nullptr) return;
    if (column == 1) {
        // A limit of typing: a longer stored name opens whole.
        if (auto* edit = dynamic_cast<TGridEdit*>(editor))
            edit->SetLengthLimit(KeyNameMaxLength(g_device->Get_KeyType(row)));
    } else if (column == 3) {
        // Column 3 opens with the device's key code, converted from CP1251, instead of the cell's
        // text.
        initial = QString::fromStdString(Cp1251ToUtf8(CodeWithoutTrailingZeros(g_device->Get_KeyCode(row))));
    }
}

// Creates the context if the grid has none yet.
void SG_Set_Tag(QTableWidget* grid, int tag) { EnsureContext(grid)->tag = tag; }

int SG_Tag(QTableWidget* grid) {
    GridContext* c = Context(grid);
    // 0 for a grid without a context.
    return c != nullptr ? c->tag : 0;
}

void SG_Set_Device(const T_Command_DEVICE* device) { g_device = device; }

void SG_Set_MessageHider(std::function<void()> hide) { g_hideMessage = std::move(hide); }

void SG_Set_CommitWatcher(std::function<void(QTableWidget* grid, int row, int column)> watcher) {
    g_commitWatcher = std::move(watcher);
}

} // namespace zavro::ui::grid
