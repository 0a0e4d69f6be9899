// The main window's commands without a button of their own: each has a
// shortcut and sits in the context menus of the status line and the list.
#pragma once

#include <functional>

#include <QAction>
#include <QKeySequence>
#include <QTreeWidget>

#include "ui/mainwindow.h"

namespace zavro::ui {

inline QAction* AddMainCommand(TFormMain& form, const char* name, const QString& text,
                               const QKeySequence& shortcut, std::function<void()> run) {
    auto* action = new QAction(text, &form);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(action, &QAction::triggered, &form, std::move(run));
    form.addAction(action);
    for (QWidget* w : std::initializer_list<QWidget*>{form.StaticTextStatus, form.ListFileConfig}) {
        w->setContextMenuPolicy(Qt::ActionsContextMenu);
        w->addAction(action);
    }
    return action;
}

} // namespace zavro::ui
