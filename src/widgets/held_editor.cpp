#include "widgets/held_editor.h"

#include <algorithm>

namespace zavro::ui {

namespace {

std::vector<THeldEditor*>& Open() {
    static std::vector<THeldEditor*> open;
    return open;
}

void Forget(THeldEditor* editor) {
    auto& open = Open();
    open.erase(std::remove(open.begin(), open.end(), editor), open.end());
}

} // namespace

THeldEditor::~THeldEditor() { Forget(this); }

void THeldEditor::HeldOpened(QWidget* anchor) {
    anchor_ = anchor;
    Forget(this);
    Open().push_back(this);
}

void THeldEditor::HeldClosed() { Forget(this); }

std::vector<THeldEditor*> OpenHeldEditors(const QWidget* window) {
    std::vector<THeldEditor*> found;
    for (THeldEditor* e : Open()) {
        // The anchor's chain of parents, across pop-up windows, reaches the window.
        for (const QWidget* w = e->anchor_; w != nullptr; w = w->parentWidget())
            if (w == window) {
                found.push_back(e);
                break;
            }
    }
    return found;
}

bool CloseHeldEditors(const QWidget* window, bool commit) {
    const std::vector<THeldEditor*> open = OpenHeldEditors(window);
    // Closing one may close another (the focus moves): each is looked up again.
    for (THeldEditor* e : open) {
        const auto now = OpenHeldEditors(window);
        if (std::find(now.begin(), now.end(), e) != now.end()) e->CloseHeld(commit);
    }
    return !open.empty();
}

} // namespace zavro::ui
