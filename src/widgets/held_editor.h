// Editors that hold a value of their own while they are open, apart from
// the control they edit: the grids' in-place editors and the pop-up lists
// over a cell. Before the configuration is judged (the window closing,
// another file opened, the defaults put in) whatever they hold is stored as
// if the user had confirmed it; before an undo or redo they are closed
// without storing anything, so that nothing a closing editor writes comes
// back over the state put back.
#pragma once

#include <vector>

#include <QPointer>
#include <QWidget>

namespace zavro::ui {

class THeldEditor {
public:
    THeldEditor() = default;
    virtual ~THeldEditor();
    THeldEditor(const THeldEditor&) = delete;
    THeldEditor& operator=(const THeldEditor&) = delete;

    // Closes the open editor with its value stored (commit) or dropped.
    virtual void CloseHeld(bool commit) = 0;

protected:
    // The editor has opened over a control of a window (anchor) / has closed.
    void HeldOpened(QWidget* anchor);
    void HeldClosed();

private:
    friend std::vector<THeldEditor*> OpenHeldEditors(const QWidget* window);
    QPointer<QWidget> anchor_;
};

// The editors open over the controls of a window, in the order they opened.
std::vector<THeldEditor*> OpenHeldEditors(const QWidget* window);

// Closes every editor open over a window's controls, storing what they hold
// or not; true when there was one.
bool CloseHeldEditors(const QWidget* window, bool commit);

} // namespace zavro::ui
