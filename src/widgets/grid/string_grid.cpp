/*
 * Builds the pages' string grid: a table whose row 0 is drawn by a fixed title header above the
 * scrolled rows and whose column 0 holds row numbers, with one delegate painting every cell.
 * Backgrounds come from CellFillOf and an optional row colour rule; texts are cut at their first
 * bar and drawn either by the column's own painter or by DrawCellText in the column's alignment.
 * The row height follows the font until it is set explicitly, and the column widths are recomputed
 * whenever FitHeight changes the height and the scroll bar.
 */
#include "widgets/grid/string_grid.h"

#include <algorithm>

#include <QEvent>
#include <QFocusEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>

#include "widgets/look.h"

namespace zavro::ui::grid {

QColor ToColor(const RowColour& colour) {
    // A row with no colour takes the window colour.
    if (!colour) return WindowColor();
    return QColor(colour->red, colour->green, colour->blue);
}

// Draws every cell of a grid: background by the grid's rule, then the text,
// by the page's painter where the column has one.
class TStringGridDelegate : public QStyledItemDelegate {
public:
    explicit TStringGridDelegate(TStringGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    // The background is always painted first, so a column painter draws only over it; save and
    // restore keep the painter's pen and font changes from reaching the next cell. Row 0 never
    // reaches a painter.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const CellState state{index.row(), index.column(), grid_->IsLit(index.row(), index.column())};
        p->fillRect(option.rect, grid_->CellBackground(state.row, state.column));
        const QString text = ShownPart(index.data(Qt::DisplayRole).toString());
        if (state.row >= 1) {
            auto it = grid_->painters_.find(state.column);
            if (it != grid_->painters_.end() && it->second) {
                p->save();
                it->second(*p, option.rect, state, text);
                p->restore();
                return;
            }
        }
        if (text.isEmpty()) return;
        p->setPen(grid_->palette().color(QPalette::WindowText));
        p->setFont(grid_->font());
        grid_->DrawCellText(*p, option.rect, text, grid_->ColumnAlign(state.column));
    }

private:
    TStringGrid* grid_;
};

namespace {

// Asks the style for its grid line colour, so the title row's lines match the lines the table
// draws.
QColor GridLineColor(const QWidget* w) {
    QStyleOptionViewItem option;
    option.initFrom(w);
    return QColor::fromRgba(static_cast<QRgb>(w->style()->styleHint(QStyle::SH_Table_GridLineColor, &option, w)));
}

// Row 0 holds the titles and column 0 the row numbers; SetCell makes their items neither
// selectable nor enabled.
bool IsFixed(int row, int column) { return row <= 0 || column <= 0; }

} // namespace

// ---- Title row ----------------------------------------------------------------

TFixedRowHeader::TFixedRowHeader(TStringGrid* grid) : QHeaderView(Qt::Horizontal, grid), grid_(grid) {
    setSectionsClickable(false);
    setHighlightSections(false);
    setSectionsMovable(false);
    setStretchLastSection(false);
    setMinimumSectionSize(1);
    setSectionResizeMode(QHeaderView::Fixed);
}

// The title row takes the body's row height, so it lines up with the scrolled rows.
QSize TFixedRowHeader::sizeHint() const {
    return {QHeaderView::sizeHint().width(), grid_->DefaultRowHeight()};
}

void TFixedRowHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    if (!rect.isValid()) return;
    painter->save();
    const int line = grid_->GridLineWidth();
    // The cell shrinks by the grid line width on its right and bottom, and those two strips are
    // filled with the grid line colour.
    const QRect cell = rect.adjusted(0, 0, -line, -line);
    painter->fillRect(cell, FaceColor());
    painter->fillRect(QRect(rect.right() - line + 1, rect.top(), line, rect.height()), GridLineColor(grid_));
    painter->fillRect(QRect(rect.left(), rect.bottom() - line + 1, rect.width(), line), GridLineColor(grid_));
    painter->setPen(grid_->palette().color(QPalette::WindowText));
    painter->setFont(grid_->font());
    // The title is read from row 0's items, which is why SetCell repaints this header when row 0
    // changes.
    grid_->DrawCellText(*painter, cell, ShownPart(grid_->Cell(0, logicalIndex)), grid_->ColumnAlign(logicalIndex));
    painter->restore();
}

// ---- Grid -------------------------------------------------------------------------

TStringGrid::TStringGrid(int rows, int columns, QWidget* parent) : QTableWidget(rows, columns, parent) {
    setHorizontalHeader(new TFixedRowHeader(this));
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Row 0 is shown by the title row above the scrolled rows.
    if (rows > 0) setRowHidden(0, true);
    // Built-in editing is off; cells are changed only through the grid editors or SetCell.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // Both scroll bars start off; FitHeight turns the vertical one on when the rows do not fit.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setItemDelegate(new TStringGridDelegate(this));
    // Font height plus 5 is the default until SetDefaultRowHeight fixes a height.
    ApplyRowHeight(fontMetrics().height() + 5);
    // The grid starts at its first body cell when it has one.
    if (rows > 1 && columns > 1) setCurrentCell(1, 1);
}

QString TStringGrid::Cell(int row, int column) const {
    const QTableWidgetItem* it = item(row, column);
    return it != nullptr ? it->text() : QString();
}

void TStringGrid::SetCell(int row, int column, const QString& text) {
    // An out-of-range cell is ignored, and unchanged text returns without a repaint.
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return;
    QTableWidgetItem* it = item(row, column);
    if (it == nullptr) {
        it = new QTableWidgetItem(text);
        // The flags are set only when the item is created.
        it->setFlags(IsFixed(row, column) ? Qt::NoItemFlags : Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        setItem(row, column, it);
    } else if (it->text() != text) {
        it->setText(text);
    } else {
        return;
    }
    // The header draws row 0 from the items, so it has to be repainted itself.
    if (row == 0) horizontalHeader()->viewport()->update();
}

void TStringGrid::SetHeaders(const QStringList& titles) {
    // Titles beyond the column count are ignored.
    for (int c = 0; c < titles.size() && c < columnCount(); ++c) SetCell(0, c, titles[c]);
}

void TStringGrid::NumberRows() {
    for (int r = 1; r < rowCount(); ++r) SetCell(r, 0, QString::number(r));
}

void TStringGrid::RepaintRow(int row) {
    if (row < 0 || row >= rowCount()) return;
    viewport()->update(QRect(0, rowViewportPosition(row), viewport()->width(), rowHeight(row)));
}

void TStringGrid::SetRowColour(RowColourRule rule) {
    rowColour_ = std::move(rule);
    viewport()->update();
}

void TStringGrid::SetColumnAlign(int column, CellAlign align) { align_[column] = align; }

CellAlign TStringGrid::ColumnAlign(int column) const {
    auto it = align_.find(column);
    // A column with no alignment set is centred.
    return it != align_.end() ? it->second : CellAlign::Centre;
}

void TStringGrid::SetTextPainter(int column, TextPainter painter) { painters_[column] = std::move(painter); }

bool TStringGrid::IsLit(int row, int column) const {
    // True only for the current cell of a body row while the grid has the focus.
    return CellFillOf(row, row == currentRow() && column == currentColumn(), hasFocus()) == CellFill::Lit;
}

QColor TStringGrid::CellBackground(int row, int column) const {
    switch (CellFillOf(row, row == currentRow() && column == currentColumn(), hasFocus())) {
    case CellFill::Fixed: return FaceColor();
    case CellFill::Lit: return QColor(kSelectedCell.red, kSelectedCell.green, kSelectedCell.blue);
    case CellFill::Row: break;
    }
    // Without a rule, every row takes the window colour.
    return ToColor(rowColour_ ? rowColour_(row) : RowColour());
}

void TStringGrid::DrawCellText(QPainter& painter, const QRect& cell, const QString& text, CellAlign align) const {
    if (text.isEmpty()) return;
    // LeftIndent indents by half the width of "8" and aligns left; every other alignment centres
    // the text; all text sits 2 pixels below the top.
    const int indent = align == CellAlign::LeftIndent ? TextWidth(QStringLiteral("8")) / 2 : 0;
    const Qt::Alignment flags = (align == CellAlign::LeftIndent ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignTop;
    painter.drawText(cell.adjusted(indent, 2, 0, 0), static_cast<int>(flags) | Qt::TextSingleLine, text);
}

void TStringGrid::SetDefaultRowHeight(int height) {
    rowHeightSet_ = true;
    ApplyRowHeight(height);
}

void TStringGrid::ApplyRowHeight(int height) {
    // At least 2 pixels; the default section size covers rows added later, and the loop skips the
    // hidden row 0.
    rowHeight_ = std::max(height, 2);
    verticalHeader()->setDefaultSectionSize(rowHeight_);
    for (int r = 1; r < rowCount(); ++r) setRowHeight(r, rowHeight_);
    horizontalHeader()->updateGeometry();
    updateGeometries();
}

int TStringGrid::TextWidth(const QString& text) const { return fontMetrics().horizontalAdvance(text); }

int TStringGrid::FittedWidth(const QString& text) const {
    // For example, shown text 40 pixels wide, an "8" of 7 and a 1-pixel line give 40+14+1 = 55.
    return TextWidth(ShownPart(text)) + 2 * TextWidth(QStringLiteral("8")) + GridLineWidth();
}

int TStringGrid::InnerWidth() const {
    int w = width() - 2 * frameWidth();
    if (verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        w -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
    return w;
}

void TStringGrid::FitColumns(int restColumn, const std::map<int, int>& widths) {
    // The arguments are kept so that FitHeight can reapply them after it changes the scroll bar.
    restColumn_ = restColumn;
    widths_ = widths;
    ApplyColumns();
}

void TStringGrid::ApplyColumns() {
    // Nothing is sized until FitColumns names a rest column of 0 or more.
    if (restColumn_ < 0) return;
    int used = 0;
    for (int c = 0; c < columnCount(); ++c) {
        if (c == restColumn_) continue;
        auto it = widths_.find(c);
        const int w = it != widths_.end() ? it->second : FittedWidth(Cell(0, c));
        setColumnWidth(c, w);
        used += w;
    }
    // The rest column takes what is left of the inner width, but never less than its own title
    // needs.
    if (restColumn_ < columnCount())
        setColumnWidth(restColumn_, std::max(InnerWidth() - used, FittedWidth(Cell(0, restColumn_))));
}

// Row 0 is counted although it is hidden, since the title row takes its height.
int TStringGrid::FullHeight() const { return rowCount() * rowHeight_ + 2 * frameWidth(); }

int TStringGrid::FitHeight(int maxHeight) {
    int height = FullHeight();
    if (height <= maxHeight) {
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    } else {
        // As many whole rows below the title row as fit.
        const int rows = std::max((maxHeight - 2 * frameWidth()) / rowHeight_ - 1, 1);
        height = (rows + 1) * rowHeight_ + 2 * frameWidth();
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    resize(width(), height);
    // Turning the scroll bar on or off changes InnerWidth, so the columns are laid out again.
    ApplyColumns();
    return height;
}

QModelIndex TStringGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
    const QModelIndex index = QTableWidget::moveCursor(cursorAction, modifiers);
    // A move that lands on the title row or the number column is pushed back to row 1 or column 1.
    if (!index.isValid() || !IsFixed(index.row(), index.column())) return index;
    // The fixed row and column are never current.
    return model()->index(std::max(index.row(), 1), std::max(index.column(), 1));
}

void TStringGrid::focusInEvent(QFocusEvent* event) {
    QTableWidget::focusInEvent(event);
    // A cell chosen while the grid was hidden (validation) comes into view;
    // a click is not disturbed by scrolling under it.
    if (event->reason() != Qt::MouseFocusReason && currentIndex().isValid()) scrollTo(currentIndex());
    viewport()->update();
}

void TStringGrid::changeEvent(QEvent* event) {
    QTableWidget::changeEvent(event);
    // A font change resizes the rows only while no height has been set explicitly.
    if (event->type() == QEvent::FontChange && !rowHeightSet_) ApplyRowHeight(fontMetrics().height() + 5);
}

void TStringGrid::focusOutEvent(QFocusEvent* event) {
    QTableWidget::focusOutEvent(event);
    // The repaint takes the light yellow off the current cell now that the grid has lost the
    // focus.
    viewport()->update();
}

} // namespace zavro::ui::grid
