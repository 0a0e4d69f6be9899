#include "ui/leave_guard.h"

#include <utility>

#include <QGuiApplication>
#include <QSessionManager>

#include "ui/change_tracker.h"

namespace zavro::ui {

TLeaveGuard::TLeaveGuard(TChangeTracker& changes, std::function<bool()> ask, QObject* parent)
    : QObject(parent), changes_(changes), ask_(std::move(ask)) {
    setObjectName(QStringLiteral("LeaveGuard"));
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
            // Asking for interaction is what grants it.
            const bool allowed = manager.allowsInteraction();
            if (!CommitData(allowed)) manager.cancel();
            if (allowed) manager.release();
        });
    }
}

bool TLeaveGuard::MayClose() {
    if (settled_ && changes_.Changed() && changes_.History().Text() == *settled_) return true;
    return !ask_ || ask_();
}

bool TLeaveGuard::CommitData(bool interactionAllowed) {
    settled_.reset();
    if (!changes_.Changed()) return true;
    bool mayEnd = false;
    if (!interactionAllowed && KeepUnsavedWithoutAsking && KeepUnsavedWithoutAsking()) mayEnd = true;
    else mayEnd = !ask_ || ask_();
    // Let go unsaved ("Не сохранять", or kept elsewhere): the window closing
    // with the session does not ask again.
    if (mayEnd && changes_.Changed()) settled_ = changes_.History().Text();
    return mayEnd;
}

} // namespace zavro::ui
