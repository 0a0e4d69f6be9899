/*
 * Keeps the list's sideways position under the user's control. scrollTo puts the horizontal scroll
 * bar back after the base scroll, plain Left and Right are swallowed, a show made by the program
 * returns to the left edge, and hiding drops the focus.
 */
#include "widgets/report_list.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QShowEvent>

namespace zavro::ui {

void TReportList::scrollTo(const QModelIndex& index, ScrollHint hint) {
    QScrollBar* sideways = horizontalScrollBar();
    const int x = sideways->value();
    QTreeWidget::scrollTo(index, hint);
    sideways->setValue(x);
}

void TReportList::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void TReportList::showEvent(QShowEvent* event) {
    QTreeWidget::showEvent(event);
    // Shown anew (not the window coming back from the task bar): at the left edge.
    if (!event->spontaneous()) horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
}

void TReportList::hideEvent(QHideEvent* event) {
    if (!event->spontaneous() && hasFocus()) clearFocus();
    QTreeWidget::hideEvent(event);
}

} // namespace zavro::ui
