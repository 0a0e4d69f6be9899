// Changes tracked as the user makes them, with undo and redo.
//
// Whether the configuration is changed is decided by the configuration
// itself: the text UnLoad of every page gives for what the pages show,
// compared with the unchanged text (the same for the configuration as it
// was shown right after opening, after "По-умолчанию" or after a save). The
// caption's mark follows that comparison after every input event, and
// before the configuration is left or replaced, whatever the user has in
// hand (an open grid editor or pop-up list, an edit's typing) is committed
// first and the comparison made again.
//
// The controls' reports split the changes into undo steps and say where
// each was made: an edit left (or Enter pressed) after typing, pasting or a
// drop, a grid editor committed, a box, radio button, list, up-down or track
// bar changed by the user (the keys, the mouse or the wheel of a focused
// control), a page's button or operation. An up-down's arrow held down is
// one step, made when it is let go. A report is recorded once the event
// that made it has been handled: the pages' UnLoad steps copy the controls
// into the working configuration, and its text is compared with the one
// recorded last; only a differing text is a change. Redraw never reports
// anything, and a wheel over a list, bar or up-down that has not the focus
// scrolls past it without changing it.
//
// Ctrl+Z takes the last change back, Ctrl+Y and Ctrl+Shift+Z make it again;
// while an edit holds typing of its own not yet committed, the edit undoes
// and redoes that typing first. An open grid editor or pop-up list is closed
// without storing its value before the state is put back; what the pages
// show that no control reported is recorded first as a step of its own. An
// undo or redo puts the whole configuration back, redraws every page and
// brings the control where the change was made into view with the focus.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include <QObject>

#include "model/change_history.h"
#include "ui/page.h"

class QKeyEvent;
class QLineEdit;
class QWidget;

namespace zavro::ui {

class TFormMain;

class TChangeTracker : public QObject {
    Q_OBJECT
public:
    explicit TChangeTracker(TFormMain& form);
    ~TChangeTracker() override;

    // Watches one control of a page for the changes the user commits.
    void Watch(QWidget* control);
    // A change the user committed at a control of a page (in a grid, at its
    // cell). Recorded when the event being handled is over, or at once when
    // a change at another place is reported meanwhile.
    void Report(QWidget* control, int row = 0, int column = 0);
    // Records what is waiting: the typing of the focused edit as if it had
    // been left, and a reported change.
    void Flush();
    // Commits whatever the user has in hand in the window: the open grid
    // editors and pop-up lists as Enter would, the typing of its edits
    // (whether the window is active or not) as leaving them would.
    void CommitInHand();
    // The text UnLoad of every page gives for what the pages show; the
    // working configuration is left as it was.
    std::string ShownText();

    // A new history of the working configuration as it is now (opened).
    void Start();
    // Records the working configuration as it is now (a save ran the pages'
    // UnLoad and validation may have put defaults in), and makes it the
    // unchanged one.
    void MarkUnchanged();
    // Records the working configuration, set to its defaults, as a
    // document of its own, unchanged. Returns the document.
    int RecordDocument();
    // Whether the configuration differs from what was last opened, saved or
    // written to the panel: what the user has in hand is committed, and
    // what the pages show is recorded as a change when it is one.
    bool Changed();
    // The caption's mark: what the pages showed after the last input event
    // differs from the unchanged text.
    bool Marked() const { return marked_; }

    bool Undo();
    bool Redo();

    const ChangeHistory& History() const { return history_; }

    // After every change, undo and redo (the caption follows).
    std::function<void()> OnChanged;
    // When an undo or redo brings back a state of another document.
    std::function<void(int document)> OnDocument;

    // Nothing is reported or recorded any more (the window is going).
    void Stop();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Records what the pages show, when it differs from the state recorded
    // last, as a change at the place reported (or at the focused control).
    void Record();
    void SetMarked(bool marked);
    // The mark is looked at again once the input event being handled is over.
    void ScheduleMark();
    bool InWindow(const QWidget* w) const;
    ChangePlace PlaceOf(QWidget* control, int row = 0, int column = 0) const;
    bool KeyPress(QWidget* target, QKeyEvent* key);
    // An edit left or confirmed: its typing, if any, is committed.
    void EditCommitted(QLineEdit* edit);
    void Restore(const ChangeHistory::State& state, const ChangePlace& place);
    void BringIntoView(const ChangePlace& place);

    TFormMain& form_;
    ChangeHistory history_;
    std::optional<ChangePlace> pending_;
    bool posted_ = false;
    bool markPosted_ = false;
    bool marked_ = false;
    bool restoring_ = false;
    bool stopped_ = false;
};

} // namespace zavro::ui
