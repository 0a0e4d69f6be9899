// Nothing the user did is lost when the window goes: closing it (by any
// means) and the end of the session (logout, shutdown) ask "Сохранить
// изменения в конфигурации?" when the configuration is changed, as opening
// another configuration does. Whether it is changed is the change
// tracker's decision: what the user has in hand committed, the pages'
// UnLoad compared with the unchanged text.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include <QObject>

namespace zavro::ui {

class TChangeTracker;

class TLeaveGuard : public QObject {
    Q_OBJECT
public:
    // ask: the question with its three answers; true when the window may
    // go (saved, or not to be saved), false when the user stays.
    TLeaveGuard(TChangeTracker& changes, std::function<bool()> ask, QObject* parent = nullptr);

    // The window is closing: false keeps it open. A configuration the
    // session's end has already been answered for is not asked about again.
    bool MayClose();

    // The session manager asks the program to commit its data before the
    // session ends. interactionAllowed: whether the session lets the
    // program ask now. False cancels the end of the session.
    bool CommitData(bool interactionAllowed);

    // What becomes of unsaved changes when the session's end allows no
    // question: true when they have been kept elsewhere and the session may
    // end without asking. While unset, the question is asked anyway.
    std::function<bool()> KeepUnsavedWithoutAsking;

private:
    TChangeTracker& changes_;
    std::function<bool()> ask_;
    // The configuration text the session's end let go unsaved.
    std::optional<std::string> settled_;
};

} // namespace zavro::ui
