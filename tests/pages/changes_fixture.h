// The main window opened on a file, as the tests of the changes drive it:
// undo and redo by their keys, the caption's mark, the configuration text.
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <string>

#include "app/document_fixture.h"
#include "format/writer.h"
#include "ui/mainwindow.h"
#include "widgets/messages/ok_message.h"
#include "ui/pages/pages.h"

namespace changes_fixture {

using namespace fixture;
using namespace zavro;
using namespace zavro::ui;

// The window records a change once the event that made it is handled.
inline void Settle() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

inline QWidget* Focused(TFormMain& f) {
    QWidget* w = QApplication::focusWidget();
    return w != nullptr ? w : &f;
}
inline void Undo(TFormMain& f) {
    QTest::keyClick(Focused(f), Qt::Key_Z, Qt::ControlModifier);
    Settle();
}
inline void Redo(TFormMain& f, bool shiftZ = false) {
    if (shiftZ) QTest::keyClick(Focused(f), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    else QTest::keyClick(Focused(f), Qt::Key_Y, Qt::ControlModifier);
    Settle();
}

inline bool Marked(const TFormMain& f) { return f.windowTitle().endsWith(QLatin1Char('*')); }
inline std::string Text(const TFormMain& f) { return ConfigurationText(*f.WorkDevice()); }

struct Opened {
    QTemporaryDir dir;
    QString file;
    std::unique_ptr<TProgram> program;
    TFormMain* f = nullptr;
    explicit Opened(const std::string& text = ConfigText("Склад 1")) {
        file = dir.filePath(QStringLiteral("a.ini"));
        WriteBytes(file, text);
        program = Start({file.toStdString()}, AllPages());
        if (!program) return;
        f = program->FormMain.get();
        f->activateWindow();
        if (!QTest::qWaitForWindowActive(f)) qWarning("window not active");
    }
    template <class T = QWidget> T* W(const char* name) const {
        return f->findChild<T*>(QString::fromLatin1(name));
    }
};

// Focuses a control of a page, as a click on it would.
inline void Enter(TFormMain& f, PageId page, QWidget* control) { f.GotoItem(f.Tab(page), control); }

// Types into the password edit of "Общие" and leaves it with Tab.
inline void TypePassword(TFormMain& f, const char* typed, bool leave = true) {
    auto* edit = f.findChild<QLineEdit*>(QStringLiteral("E_Common_Password"));
    Enter(f, PageId::Common, edit);
    edit->selectAll();
    QTest::keyClicks(edit, typed);
    if (leave) QTest::keyClick(edit, Qt::Key_Tab);
    Settle();
}

// Opens the editor of a grid cell as Enter does: the editor, or none.
inline QWidget* OpenCell(TFormMain& f, const char* page, const char* grid, int row, int column) {
    if (!f.GotoItem(page, grid, row, column)) return nullptr;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QWidget* editor = QApplication::focusWidget();
    return editor != nullptr && qobject_cast<QTableWidget*>(editor) == nullptr ? editor : nullptr;
}

// Closes the window as the title bar's button or Alt+F4 does: whether the
// question "Сохранить изменения в конфигурации?" came (answered "Отмена",
// so the window stays), and whether the window closed.
struct CloseSeen {
    bool asked = false;
    bool closed = false;
};
inline CloseSeen TryClose(TFormMain& f) {
    CloseSeen seen;
    ModalScript script;
    script.Then([&seen](QWidget* w) {
        auto* dlg = qobject_cast<TFormSaveQuestion*>(w);
        seen.asked = dlg != nullptr && dlg->StaticTextMessage->text() == QStringLiteral("Сохранить изменения в конфигурации?");
        if (dlg != nullptr) Push(dlg->BitBtnCancel);
    });
    seen.closed = f.close();
    if (!seen.asked) script.Stop();
    else Finish(script);
    if (!seen.closed) {
        // Back to the window, as the user is once the question has gone.
        f.activateWindow();
        if (!QTest::qWaitForWindowActive(&f)) qWarning("window not active again");
    }
    return seen;
}

} // namespace changes_fixture
