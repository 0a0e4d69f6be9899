// A report-style list (rows of columns) wider than its window whose columns
// stay where the user put them: a click on a cell or a key that moves the
// current row never scrolls it sideways, and it opens at its left edge.
// Only its horizontal scroll bar moves it sideways.
#pragma once

#include <QTreeWidget>

namespace zavro::ui {

class TReportList : public QTreeWidget {
    Q_OBJECT
public:
    using QTreeWidget::QTreeWidget;

    // Brings the row into view vertically only (the view would also scroll
    // the cell's column into view).
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

protected:
    // Left and Right, which scroll a view of whole rows sideways, do nothing.
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Hidden with the focus, it passes the focus to no one (the toolkit
    // would give it to the next control by Tab, selecting an edit's whole
    // text): its owner puts the focus where it belongs.
    void hideEvent(QHideEvent* event) override;
};

} // namespace zavro::ui
