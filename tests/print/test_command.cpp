// The print command of the program, driven as an installer drives it: the
// "Печать" button, the preview, its print button, the print dialog, a PDF
// file, and a PDF that cannot be written.
#define QTEST_QPA_MOUSE_HANDLING
#include <QTest>

#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QToolBar>
#include <QToolButton>

#include "app/document_fixture.h"
#include "services/file_writer.h"
#include "print/print_command.h"
#include "ui/pages/page_common.h"
#include "ui/pages/pages.h"

using namespace zavro;
using namespace zavro::ui;
using namespace fixture;

namespace {

// A writer whose writing always fails, as on a full disk.
class FullDisk : public FileWriter {
  public:
    int calls = 0;
    WriteOutcome WriteFile(const std::string&, std::string_view) override {
        ++calls;
        return WriteOutcome::CannotCreate;
    }
};

QString PdfText(const QString& path) {
    QProcess p;
    p.start(QStringLiteral(ZAVRO_PDFTOTEXT), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                              QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput());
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
Script::Act PrintFromPreview(PreviewSeen* seen) {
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
Script::Act AnswerPrintDialog(Qt::Key key) {
    return [key](QWidget* w) {
        auto* dialog = qobject_cast<QPrintDialog*>(w);
        QVERIFY2(dialog != nullptr, "the print dialog was expected");
        QCOMPARE(dialog->objectName(), QStringLiteral("PrintDialog1"));
        QTest::keyClick(dialog, key);
    };
}

Script::Act ClosePreview() {
    return [](QWidget* w) {
        QVERIFY2(qobject_cast<QPrintPreviewDialog*>(w) != nullptr,
                 "the print preview was expected");
        QTest::keyClick(w, Qt::Key_Escape);
    };
}

} // namespace

class TestPrintCommand : public QObject {
    Q_OBJECT

    struct Started {
        std::unique_ptr<TProgram> program;
        print::TPrintCommand* command = nullptr;
        TFormMain& Form() { return *program->FormMain; }
    };

    // The program with its pages on a configuration file, printing to a PDF file.
    Started Start(const QTemporaryDir& dir, const QString& pdf) {
        const QString source = dir.filePath(QStringLiteral("source.ini"));
        WriteBytes(source, ConfigText("Склад 7", "12AB"));
        PageRegistry pages;
        RegisterPages(pages);
        Started s;
        s.program = fixture::Start({source.toStdString()}, std::move(pages));
        if (s.program == nullptr) qWarning("window not shown");
        s.command = print::AttachPrinting(s.Form());
        s.command->Printer().setOutputFormat(QPrinter::PdfFormat);
        s.command->Printer().setOutputFileName(pdf);
        return s;
    }

  private slots:
    void printsThePreviewedFormToAPdfFile() {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("form.pdf"));
        Started s = Start(dir, pdf);
        TFormMain& f = s.Form();
        // A password typed on the page reaches the form: the pages are unloaded first.
        f.GotoItem(f.Tab(PageId::Common), nullptr);
        auto* password = f.findChild<QLineEdit*>(QStringLiteral("E_Common_Password"));
        QVERIFY(password != nullptr);
        password->setFocus();
        QTest::keyClick(password, Qt::Key_End);
        while (!password->text().isEmpty())
            QTest::keyClick(password, Qt::Key_Backspace);
        TypeText(password, QStringLiteral("4321"));

        PreviewSeen preview;
        Script script;
        script.Then(kPreview, PrintFromPreview(&preview))
            .Then(kPrintDialog, AnswerPrintDialog(Qt::Key_Return));
        Push(f.B_Print);
        QVERIFY(script.Finish());

        // The "IP/UDP" page shows the stored 12AB as 0000-0000-12AB and the
        // unload before printing stores that, which the form then prints.
        QVERIFY(preview.title.endsWith(
            QStringLiteral("ЗАВРО КОРВАЛ IP/GPRS 16(Склад 7 0000-0000-12AB)")));
        QVERIFY(preview.pages >= 2);
        // The identifier keeps its printed form in the configuration.
        QCOMPARE(QString::fromStdString(s.program->WorkDevice->Get_Ident()),
                 QStringLiteral("0000-0000-12AB"));
        QCOMPARE(s.command->Printer().docName(),
                 QStringLiteral("ЗАВРО КОРВАЛ IP/GPRS 16(Склад 7 0000-0000-12AB)"));
        const QString text = PdfText(pdf);
        QVERIFY2(
            text.contains(QStringLiteral("Конфигурация устройства:(\"Склад 7\"/0000-0000-12AB)")),
            qPrintable(text.left(300)));
        QVERIFY(text.contains(QStringLiteral("Пароль доступа \"4321\"")));
        QVERIFY(text.contains(QStringLiteral("Подпись:")));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name),
                 (QStringList{"form.pdf", "source.ini"}));
    }

    void cancelledDialogPrintsNothing() {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("form.pdf"));
        Started s = Start(dir, pdf);
        PreviewSeen preview;
        Script script;
        // Cancelled in the print dialog: back in the preview, which is closed.
        script.Then(kPreview, PrintFromPreview(&preview))
            .Then(kPrintDialog, AnswerPrintDialog(Qt::Key_Escape))
            .Then(kPreview, ClosePreview());
        Push(s.Form().B_Print);
        QVERIFY(script.Finish());
        QVERIFY(!QFile::exists(pdf));
        QCOMPARE(QString::fromStdString(s.program->WorkDevice->Get_Ident()),
                 QStringLiteral("0000-0000-12AB"));
    }

    void pdfThatCannotBeWrittenIsReported() {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("form.pdf"));
        Started s = Start(dir, pdf);
        auto disk = std::make_shared<FullDisk>();
        s.command->SetFileWriter(disk);
        PreviewSeen preview;
        ErrorSeen error;
        Script script;
        // The error is shown, the preview stays for another try and is closed.
        script.Then(kPreview, PrintFromPreview(&preview))
            .Then(kPrintDialog, AnswerPrintDialog(Qt::Key_Return))
            .Then(kErrorWindow, AnswerError(&error))
            .Then(kPreview, ClosePreview());
        Push(s.Form().B_Print);
        QVERIFY(script.Finish());
        QCOMPARE(disk->calls, 1);
        QCOMPARE(error.message, QStringLiteral("Ошибка записи в файл - файл не может быть создан"));
        QCOMPARE(error.recommendation,
                 QStringLiteral("Проверьте отсутствие запрета записи и наличие свободного места"));
        QVERIFY(!QFile::exists(pdf));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name), QStringList{"source.ini"});
    }
};

QTEST_MAIN(TestPrintCommand)
#include "test_command.moc"
