// The print command's windows answered as an installer answers them: the
// preview, its print button, the print dialog; and the text of a PDF as
// pdftotext reads it (ZAVRO_PDFTOTEXT names the program).
#pragma once

#include <QApplication>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <deque>
#include <functional>

#include "app/document_fixture.h"
#include "print/pdf_probe.h"

namespace print_test {

using fixture::Push;

inline QString PdfText(const QString& path) {
    return RunPdfToText({QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                         path, QStringLiteral("-")});
}

// Modal windows answered in turn, each step waiting for a window of its
// own kind: between two nested windows the preview is briefly the active
// one, and must not be taken for the next window.
class Script {
  public:
    using Act = std::function<void(QWidget*)>;
    Script() {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }
    Script& Then(const char* className, Act act) {
        steps_.push_back({className, std::move(act)});
        return *this;
    }
    // Runs until every step is done and no window is left (at most 10 s).
    bool Finish() {
        const bool done = QTest::qWaitFor(
            [this] { return steps_.empty() && QApplication::activeModalWidget() == nullptr; },
            10000);
        timer_.stop();
        while (QWidget* w = QApplication::activeModalWidget()) {
            if (auto* dialog = qobject_cast<QDialog*>(w))
                dialog->reject();
            else
                break;
        }
        return done;
    }

  private:
    void Poll() {
        QWidget* w = QApplication::activeModalWidget();
        if (w == nullptr || !w->isVisible() || steps_.empty() ||
            !w->inherits(steps_.front().className))
            return;
        Act act = std::move(steps_.front().act);
        steps_.pop_front();
        QTimer::singleShot(0, w, [act = std::move(act), w] { act(w); });
    }
    struct Step {
        const char* className;
        Act act;
    };
    QTimer timer_;
    std::deque<Step> steps_;
};

constexpr const char* kPreview = "QPrintPreviewDialog";
constexpr const char* kPrintDialog = "QPrintDialog";
constexpr const char* kErrorWindow = "zavro::ui::TFormErrorMessage";

struct PreviewSeen {
    QString title;
    int pages = 0;
};

// The preview: records it, then presses its print button.
inline Script::Act PrintFromPreview(PreviewSeen* seen) {
    return [seen](QWidget* w) {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(w);
        QVERIFY2(preview != nullptr, "the print preview was expected");
        seen->title = preview->windowTitle();
        seen->pages = preview->findChild<QPrintPreviewWidget*>()->pageCount();
        const QString text = QCoreApplication::translate("QPrintPreviewDialog", "Print");
        for (QAction* action : preview->findChildren<QAction*>()) {
            if (action->text() != text) continue;
            QWidget* button = preview->findChild<QToolBar*>()->widgetForAction(action);
            QVERIFY(button != nullptr);
            Push(button);
            return;
        }
        QFAIL("the preview has no print button");
    };
}

// The print dialog: Enter accepts it, Escape cancels it.
inline Script::Act AnswerPrintDialog(Qt::Key key) {
    return [key](QWidget* w) {
        auto* dialog = qobject_cast<QPrintDialog*>(w);
        QVERIFY2(dialog != nullptr, "the print dialog was expected");
        QCOMPARE(dialog->objectName(), QStringLiteral("PrintDialog1"));
        QTest::keyClick(dialog, key);
    };
}

inline Script::Act ClosePreview() {
    return [](QWidget* w) {
        QVERIFY2(qobject_cast<QPrintPreviewDialog*>(w) != nullptr,
                 "the print preview was expected");
        QTest::keyClick(w, Qt::Key_Escape);
    };
}

} // namespace print_test
