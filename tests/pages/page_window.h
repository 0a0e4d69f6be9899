// The main window with every page, as the page tests drive it: started
// without arguments, shown, active and done starting up, with a file key so
// that validation and saving have one; and validation run in it with every
// report answered the same way.
#pragma once

#include <QLineEdit>
#include <QMetaType>
#include <QStringList>
#include <QTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/device.h"
#include "ui/document_ops.h"
#include "ui/mainwindow.h"
#include "ui/pages/pages.h"
#include "validation/validation.h"

namespace pages_test {

// Puts a configuration into the window's device before it is shown.
using Setup = std::function<void(zavro::T_Command_DEVICE&)>;

// A user who answers every validation report the same way; "Исправить" goes
// to the control through the window's own document operations.
struct AnsweringUi : zavro::validation::ValidationUi {
    zavro::ui::TFormMain* f;
    zavro::validation::Answer answer;
    std::vector<zavro::validation::FailureReport> reports;
    AnsweringUi(zavro::ui::TFormMain* form, zavro::validation::Answer a) : f(form), answer(a) {}
    zavro::validation::Answer ShowFailure(const zavro::validation::FailureReport& r) override {
        reports.push_back(r);
        return answer;
    }
    void GotoItem(const zavro::validation::ItemRef& item) override {
        QVERIFY(f->GotoItem(item.page, item.control, item.row, item.column));
    }
    void RedrawPage(const std::string& page) override { f->RedrawPage(page); }
    bool GprsEqualChecked() override { return f->Documents()->GprsEqualChecked(); }
    void ClearGprsEqual() override { f->Documents()->ClearGprsEqual(); }
};

// What validation made of the configuration: whether it passed, and the
// reports it showed.
struct Validated {
    bool passed = false;
    std::vector<zavro::validation::FailureReport> reports;
};

struct PageWindow {
    std::unique_ptr<zavro::ui::TProgram> program;
    zavro::ui::TFormMain* f = nullptr;

    PageWindow() {
        program = zavro::ui::StartProgram({}, zavro::ui::AllPages());
        f = program->FormMain.get();
        f->show();
        f->activateWindow();
        if (!QTest::qWaitForWindowActive(f)) qWarning("window not active");
        if (!QTest::qWaitFor([this] { return f->StartupDone(); })) qWarning("start-up not done");
        Work().Set_FileKey("key");
    }
    zavro::T_Command_DEVICE& Work() const { return *f->WorkDevice(); }
    template <class T = QWidget> T* W(const QString& name) const {
        T* w = f->findChild<T*>(name);
        if (w == nullptr) qWarning("no control %s", qPrintable(name));
        return w;
    }
    void Show(zavro::ui::PageId page) const { f->GotoItem(f->Tab(page), nullptr); }
    // Sets the configuration up and shows it, as opening a file does.
    void Load(const Setup& setup) const {
        if (setup) setup(Work());
        f->Redraw_All();
    }
    // Shows a page: the names of its visible controls that reach outside it.
    QStringList ControlsOutside(zavro::ui::PageId page) const {
        Show(page);
        QWidget* tab = f->Tab(page);
        QStringList outside;
        for (QWidget* w : tab->findChildren<QWidget*>()) {
            const QRect r(w->mapTo(tab, QPoint(0, 0)), w->size());
            if (w->isVisibleTo(tab) && !tab->rect().contains(r)) outside << w->objectName();
        }
        return outside;
    }
    // Validation as a save runs it, after the pages' UnLoad, every report
    // answered the same way.
    Validated Validate(zavro::validation::Answer answer) const {
        f->UnLoad_All();
        AnsweringUi ui(f, answer);
        const bool passed = zavro::validation::Check_All(Work(), ui);
        return {passed, ui.reports};
    }
    // A click where a user clicks a radio button, check box or edit.
    void ClickIn(QWidget* w) const { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2)); }
    void Clear(QLineEdit* e) const {
        ClickIn(e);
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
    }
    // Empties an edit (masked or not) and types from its first position.
    void Retype(QLineEdit* e, const QString& typed) const {
        Clear(e);
        QTest::keyClick(e, Qt::Key_Home);
        QTest::keyClicks(e, typed);
    }
};

} // namespace pages_test

Q_DECLARE_METATYPE(pages_test::Setup)
