#include "ui/change_tracker.h"

#include <algorithm>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QSlider>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>

#include "format/writer.h"
#include "model/device.h"
#include "ui/mainwindow.h"
#include "widgets/glyphs.h"
#include "widgets/grid/grid_editors.h"
#include "widgets/held_editor.h"
#include "widgets/row_layout.h"

namespace zavro::ui {

namespace {

constexpr const char* kWatchedProperty = "zavroWatched"; // bool: its changes are reported

bool IsWatched(const QObject* o) { return o != nullptr && o->property(kWatchedProperty).toBool(); }

// Every window's tracker: a grid editor's commit goes to the tracker of the
// window that holds the grid.
std::vector<TChangeTracker*>& Trackers() {
    static std::vector<TChangeTracker*> trackers;
    return trackers;
}

} // namespace

TChangeTracker::TChangeTracker(TFormMain& form) : QObject(&form), form_(form) {
    setObjectName(QStringLiteral("ChangeTracker"));
    qApp->installEventFilter(this);
    // A grid editor that commits a value reports it at its cell.
    Trackers().push_back(this);
    grid::SG_Set_CommitWatcher([](QTableWidget* grid, int row, int column) {
        for (TChangeTracker* t : Trackers())
            if (grid->window() == &t->form_) t->Report(grid, row, column);
    });
}

TChangeTracker::~TChangeTracker() { Stop(); }

void TChangeTracker::Stop() {
    if (stopped_) return;
    stopped_ = true;
    pending_.reset();
    qApp->removeEventFilter(this);
    auto& trackers = Trackers();
    trackers.erase(std::remove(trackers.begin(), trackers.end(), this), trackers.end());
    if (trackers.empty()) grid::SG_Set_CommitWatcher(nullptr);
}

void TChangeTracker::Watch(QWidget* control) {
    if (control == nullptr || IsWatched(control)) return;
    control->setProperty(kWatchedProperty, true);
    // Edits are followed through the application's events (left, Enter, a drop).
    if (qobject_cast<QLineEdit*>(control) != nullptr) {
    } else if (auto* box = qobject_cast<QAbstractButton*>(control)) {
        // Boxes, radio buttons and the pages' buttons: clicked is the user's.
        connect(box, &QAbstractButton::clicked, this, [this, box] { Report(box); });
    } else if (auto* list = qobject_cast<QComboBox*>(control)) {
        // The keys, a choice in the list and the wheel (focused only) activate it.
        list->setFocusPolicy(Qt::StrongFocus);
        connect(list, &QComboBox::activated, this, [this, list] { Report(list); });
    } else if (auto* bar = qobject_cast<QSlider*>(control)) {
        // A drag is one change, made when the bar is let go; the keys and
        // the wheel (a move while the bar is not held) one each.
        bar->setFocusPolicy(Qt::StrongFocus);
        connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar](int action) {
            if (action != QAbstractSlider::SliderMove || !bar->isSliderDown()) Report(bar);
        });
        connect(bar, &QAbstractSlider::sliderReleased, this, [this, bar] { Report(bar); });
    } else if (auto* upDown = qobject_cast<TUpDown*>(control)) {
        // An arrow or key held down is one change, made when it is let go.
        const auto report = [this, upDown] {
            Report(upDown->Associate() != nullptr ? static_cast<QWidget*>(upDown->Associate()) : upDown);
        };
        connect(upDown, &TUpDown::stepped, this, [upDown, report] {
            if (!upDown->Held()) report();
        });
        connect(upDown, &TUpDown::released, this, report);
    }
}

ChangePlace TChangeTracker::PlaceOf(QWidget* control, int row, int column) const {
    std::optional<PageId> page;
    for (QWidget* w = control; w != nullptr && !page; w = w->parentWidget()) page = form_.PageOf(w);
    return ChangePlace{page ? static_cast<int>(*page) : -1, control->objectName().toStdString(), row, column};
}

void TChangeTracker::Report(QWidget* control, int row, int column) {
    if (stopped_ || restoring_ || control == nullptr || form_.WorkDevice() == nullptr) return;
    const ChangePlace place = PlaceOf(control, row, column);
    // A change at another place is recorded on its own.
    if (pending_ && !(*pending_ == place)) Record();
    pending_ = place;
    if (!posted_) {
        posted_ = true;
        QTimer::singleShot(0, this, [this] {
            posted_ = false;
            if (pending_) Record();
        });
    }
}

void TChangeTracker::Record() {
    if (stopped_) return;
    T_Command_DEVICE* work = form_.WorkDevice();
    if (work == nullptr) return;
    ChangePlace place;
    if (pending_) place = *pending_;
    else if (QWidget* focus = form_.focusWidget(); focus != nullptr && IsWatched(focus)) place = PlaceOf(focus);
    pending_.reset();
    form_.UnLoad_All();
    std::string text = ConfigurationText(*work);
    const bool recorded = history_.Record(*work, std::move(text), place);
    SetMarked(history_.Changed());
    if (recorded && OnChanged) OnChanged();
}

std::string TChangeTracker::ShownText() {
    T_Command_DEVICE* work = form_.WorkDevice();
    if (work == nullptr) return {};
    // UnLoad writes the working configuration, which stays as it was: what
    // it holds changes only with a recorded change.
    const T_Command_DEVICE kept = *work;
    form_.UnLoad_AllQuietly();
    std::string text = ConfigurationText(*work);
    *work = kept;
    return text;
}

void TChangeTracker::SetMarked(bool marked) {
    if (marked == marked_) return;
    marked_ = marked;
    if (OnChanged) OnChanged();
}

void TChangeTracker::ScheduleMark() {
    if (markPosted_) return;
    markPosted_ = true;
    QTimer::singleShot(0, this, [this] {
        markPosted_ = false;
        if (stopped_ || restoring_ || form_.WorkDevice() == nullptr) return;
        SetMarked(history_.ChangedFrom(ShownText()));
    });
}

bool TChangeTracker::InWindow(const QWidget* w) const {
    // The window's own widgets and the pop-up windows over its controls.
    for (; w != nullptr; w = w->parentWidget())
        if (w == &form_) return true;
    return false;
}

void TChangeTracker::EditCommitted(QLineEdit* edit) {
    if (!edit->isModified()) return;
    // The edit's own undo ends here: what it held is a committed change now,
    // which the history takes back. (A masked edit's exit handler puts its
    // text in anew, which ends it too.)
    if (edit->inputMask().isEmpty()) {
        const QSignalBlocker quiet(edit);
        const int cursor = edit->cursorPosition();
        edit->setText(edit->text());
        edit->setCursorPosition(cursor);
    }
    edit->setModified(false);
    Report(edit);
}

void TChangeTracker::Flush() {
    if (stopped_) return;
    auto* edit = qobject_cast<QLineEdit*>(form_.focusWidget());
    if (edit != nullptr && IsWatched(edit)) EditCommitted(edit);
    if (pending_) Record();
}

void TChangeTracker::CommitInHand() {
    if (stopped_) return;
    CloseHeldEditors(&form_, true);
    // The focused edit first (its typing is where the focus is), then any
    // other holding text dropped into it.
    Flush();
    for (QLineEdit* edit : form_.findChildren<QLineEdit*>())
        if (IsWatched(edit) && edit->isModified()) EditCommitted(edit);
}

void TChangeTracker::Start() {
    pending_.reset();
    if (T_Command_DEVICE* work = form_.WorkDevice()) history_.Start(*work, ShownText());
    marked_ = false;
    if (OnChanged) OnChanged();
}

void TChangeTracker::MarkUnchanged() {
    Flush();
    Record();
    history_.MarkUnchanged();
    marked_ = false;
    if (OnChanged) OnChanged();
}

int TChangeTracker::RecordDocument() {
    pending_.reset();
    int document = history_.Document();
    if (T_Command_DEVICE* work = form_.WorkDevice())
        document = history_.RecordDocument(*work, ShownText(), ChangePlace{});
    marked_ = history_.Changed();
    if (OnChanged) OnChanged();
    return document;
}

bool TChangeTracker::Changed() {
    if (stopped_) return history_.Changed();
    CommitInHand();
    Record();
    return history_.Changed();
}

bool TChangeTracker::Undo() {
    if (stopped_) return false;
    // An open editor's value is dropped, not stored over what comes back.
    CloseHeldEditors(&form_, false);
    // What the pages show that no control reported (a default put in by a
    // save's validation) is a step of its own, not lost by going back.
    Flush();
    if (ShownText() != history_.Text()) Record();
    const int before = history_.Document();
    const ChangeHistory::State* state = history_.Undo();
    if (state == nullptr) return false;
    const ChangePlace place = history_.UndonePlace();
    Restore(*state, place);
    if (state->document != before && OnDocument) OnDocument(state->document);
    if (OnChanged) OnChanged();
    return true;
}

bool TChangeTracker::Redo() {
    if (stopped_) return false;
    CloseHeldEditors(&form_, false);
    // What the pages show that no control reported (a default put in by a
    // save's validation) is a step of its own, not lost by going back.
    Flush();
    if (ShownText() != history_.Text()) Record();
    const int before = history_.Document();
    const ChangeHistory::State* state = history_.Redo();
    if (state == nullptr) return false;
    Restore(*state, state->place);
    if (state->document != before && OnDocument) OnDocument(state->document);
    if (OnChanged) OnChanged();
    return true;
}

void TChangeTracker::Restore(const ChangeHistory::State& state, const ChangePlace& place) {
    T_Command_DEVICE* work = form_.WorkDevice();
    if (work == nullptr) return;
    // Nothing the redrawing or the moving of the focus sets off is a change.
    restoring_ = true;
    *work = state.device;
    form_.Redraw_All();
    BringIntoView(place);
    restoring_ = false;
    pending_.reset();
    marked_ = history_.Changed();
}

void TChangeTracker::BringIntoView(const ChangePlace& place) {
    if (place.page < 0 || place.page >= kEditorPageCount) return;
    QWidget* tab = form_.Tab(static_cast<PageId>(place.page));
    QWidget* control = nullptr;
    if (!place.control.empty()) control = tab->findChild<QWidget*>(QString::fromStdString(place.control));
    if (auto* grid = qobject_cast<QTableWidget*>(control); grid != nullptr && place.row > 0)
        grid->setCurrentCell(place.row, place.column);
    form_.GotoItem(tab, control);
}

bool TChangeTracker::KeyPress(QWidget* target, QKeyEvent* key) {
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    const bool undo = key->key() == Qt::Key_Z && mods == Qt::ControlModifier;
    const bool redo = (key->key() == Qt::Key_Y && mods == Qt::ControlModifier) ||
                      (key->key() == Qt::Key_Z && mods == (Qt::ControlModifier | Qt::ShiftModifier));
    if (!undo && !redo) return false;
    // Only the pages of the window; never a dialog, a pop-up or the list.
    if (target->window() != &form_ || QApplication::activeModalWidget() != nullptr) return false;
    if (!form_.PagesParam->isVisible()) return false;
    QWidget* focus = QApplication::focusWidget();
    if (auto* edit = qobject_cast<QLineEdit*>(focus); edit != nullptr && IsWatched(edit) && !edit->isReadOnly()) {
        // The edit's own typing, not yet committed, goes first.
        if (undo && edit->isUndoAvailable()) return false;
        if (redo && edit->isRedoAvailable()) {
            if (key->matches(QKeySequence::Redo)) return false;
            edit->redo();
            return true;
        }
    }
    // An open grid editor or pop-up list is closed without storing its value.
    if (undo) Undo();
    else Redo();
    return true;
}

bool TChangeTracker::eventFilter(QObject* watched, QEvent* event) {
    if (stopped_ || !watched->isWidgetType()) return QObject::eventFilter(watched, event);
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (KeyPress(widget, key)) return true;
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && IsWatched(widget))
            if (auto* edit = qobject_cast<QLineEdit*>(widget)) EditCommitted(edit);
        if (InWindow(widget)) ScheduleMark();
        break;
    }
    case QEvent::KeyRelease:
    case QEvent::MouseButtonRelease:
    case QEvent::InputMethod:
        if (InWindow(widget)) ScheduleMark();
        break;
    case QEvent::Wheel:
        // A list or bar turns with the wheel only while it has the focus;
        // otherwise the wheel goes on to what lies below (the page scrolls).
        if (IsWatched(widget) && (qobject_cast<QComboBox*>(widget) || qobject_cast<QSlider*>(widget)) &&
            !widget->hasFocus()) {
            event->ignore();
            return true;
        }
        if (InWindow(widget)) ScheduleMark();
        break;
    case QEvent::Drop:
        // Text dropped into an edit is committed as typing left is, focused
        // or not, once the edit has taken it.
        if (auto* edit = qobject_cast<QLineEdit*>(widget); edit != nullptr && IsWatched(edit)) {
            QPointer<QLineEdit> target(edit);
            QTimer::singleShot(0, this, [this, target] {
                if (target != nullptr && !stopped_) EditCommitted(target);
            });
        }
        if (InWindow(widget)) ScheduleMark();
        break;
    case QEvent::FocusOut:
        if (IsWatched(widget)) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // A pop-up or another window is not leaving the edit.
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                if (auto* edit = qobject_cast<QLineEdit*>(widget)) EditCommitted(edit);
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace zavro::ui
