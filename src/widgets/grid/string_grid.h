// The string grid of the list pages (loops, relays, keys, phones): one fixed
// title row, one fixed column of row numbers, one row per item, one column
// per parameter, and one way of drawing shared by every such grid:
//
//  - the selected cell of the current row is light yellow while the grid has
//    the focus; every other cell of rows 1 and below has its row's colour by
//    the page's rule (none: the window colour); the title row has the colour
//    of fixed cells;
//  - texts in the window-text colour, two pixels below the cell's top, up to
//    their first "|", each column centred or left-aligned with an indent of
//    half the width of the digit "8";
//  - a page may draw the text of a column itself (the key codes), over the
//    background drawn here;
//  - columns fitted to their title texts (or given widths), one column taking
//    the rest of the width; the grid exactly as high as its rows, or
//    shortened to whole rows with a vertical scroll bar when it may not be.
//
// Row and column numbers are those of the grid: row 0 is the title row (it
// stays in view above the scrolled rows), rows 1 and below are the items, so
// row n is item n; column 0 holds the numbers. Only cells of rows and columns
// from 1 can be current. The in-place editors of grid_editors.h work on it
// like on any QTableWidget.
#pragma once

#include <functional>
#include <map>

#include <QColor>
#include <QHeaderView>
#include <QString>
#include <QStringList>
#include <QTableWidget>

#include "widgets/grid/grid_logic.h"

class QPainter;

namespace zavro::ui::grid {

// The horizontal alignment of a column's texts.
enum class CellAlign {
    Centre,     // centred
    LeftIndent, // left, indented by half the width of the digit "8"
};

// A cell as its drawing sees it.
struct CellState {
    int row = 0;
    int column = 0;
    bool lit = false; // the selected cell of the current row while the grid has the focus
};

class TStringGrid : public QTableWidget {
    Q_OBJECT
public:
    // rows and columns count the title row and the number column.
    TStringGrid(int rows, int columns, QWidget* parent = nullptr);

    // ---- Cells ----
    QString Cell(int row, int column) const;
    // Writes a cell's text and repaints the cell when the text changes.
    void SetCell(int row, int column, const QString& text);
    // The titles of columns 0, 1, ... in row 0.
    void SetHeaders(const QStringList& titles);
    // Column 0 of rows 1 and below: 1, 2, ...
    void NumberRows();
    // Repaints a whole row (after its colour changed).
    void RepaintRow(int row);

    // ---- Drawing ----
    // The page's rule of a row's colour (rows 1 and below); without one every
    // row has the window colour.
    using RowColourRule = std::function<RowColour(int row)>;
    void SetRowColour(RowColourRule rule);
    void SetColumnAlign(int column, CellAlign align);
    CellAlign ColumnAlign(int column) const;
    // A page's own drawing of a column's texts in rows 1 and below: the
    // background is drawn already; cell is the cell's rectangle and text the
    // shown part of the cell text.
    using TextPainter =
        std::function<void(QPainter& painter, const QRect& cell, const CellState& state, const QString& text)>;
    void SetTextPainter(int column, TextPainter painter);
    // Whether a cell is the selected cell of the current row while the grid
    // has the focus.
    bool IsLit(int row, int column) const;
    // The background of a cell as it is drawn now.
    QColor CellBackground(int row, int column) const;
    // Draws a text into a cell as every column of the grid does: in the
    // painter's font and pen, two pixels below the top, aligned.
    void DrawCellText(QPainter& painter, const QRect& cell, const QString& text, CellAlign align) const;

    // ---- Geometry ----
    // The height of every row, the grid line included; until one is set it
    // follows the grid's font (the font's height and 5 pixels).
    int DefaultRowHeight() const { return rowHeight_; }
    void SetDefaultRowHeight(int height);
    int GridLineWidth() const { return 1; }
    // The width of a text in the grid's font.
    int TextWidth(const QString& text) const;
    // The width of a column that fits a text: the text and a margin.
    int FittedWidth(const QString& text) const;
    // Every column but restColumn fits its title text, or takes the width
    // given for it; restColumn takes the rest of the grid's inner width
    // (never less than its own title needs). Kept when the height changes.
    void FitColumns(int restColumn, const std::map<int, int>& widths = {});
    // The height of the title row and every item row, with the frame.
    int FullHeight() const;
    // Exactly as high as the rows, without scroll bars, when that is at most
    // maxHeight; otherwise as many whole rows as fit in maxHeight, with a
    // vertical scroll bar. Returns the height taken.
    int FitHeight(int maxHeight);

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend class TStringGridDelegate;
    void ApplyRowHeight(int height);
    void ApplyColumns();
    int InnerWidth() const;

    RowColourRule rowColour_;
    std::map<int, CellAlign> align_;
    std::map<int, TextPainter> painters_;
    int rowHeight_ = 18;
    bool rowHeightSet_ = false;
    int restColumn_ = -1;
    std::map<int, int> widths_;
};

// The title row above the scrolled rows, drawn as the grid draws row 0.
class TFixedRowHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit TFixedRowHeader(TStringGrid* grid);
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    TStringGrid* grid_;
};

// The colour of a row colour (none: the window colour).
QColor ToColor(const RowColour& colour);

} // namespace zavro::ui::grid
