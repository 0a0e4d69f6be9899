// What a user does that QTest has no helper for: a notch of the wheel, a
// key held down (its press, the keyboard's repeats, its release), text
// dragged from elsewhere and dropped. Each is handled before it returns.
#pragma once

#include <QApplication>
#include <QMimeData>
#include <QWheelEvent>
#include <QWidget>

namespace user_input {

inline void Settle() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// Notches of the wheel over the middle of a widget; whether it took them.
inline bool Wheel(QWidget* w, int notches) {
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent wheel(at, w->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &wheel);
    Settle();
    return wheel.isAccepted();
}

inline void HoldKey(QWidget* w, Qt::Key key, int repeats) {
    QKeyEvent first(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &first);
    for (int i = 0; i < repeats; ++i) {
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(w, &up);
        QKeyEvent again(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(w, &again);
        Settle();
    }
    QKeyEvent last(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(w, &last);
    Settle();
}

inline void DropText(QWidget* w, const QString& text, QPoint at) {
    QMimeData data;
    data.setText(text);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &drop);
    Settle();
}

} // namespace user_input
