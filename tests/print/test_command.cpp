// The print command of the program, driven as an installer drives it: the
// "Печать" button, the preview, its print button, the print dialog, a PDF
// file, and a PDF that cannot be written.
#define QTEST_QPA_MOUSE_HANDLING
#include <QTest>

#include "app/document_fixture.h"
#include "print/print_script.h"
#include "services/file_writer.h"
#include "print/print_command.h"
#include "ui/pages/page_common.h"
#include "ui/pages/pages.h"

using namespace zavro;
using namespace zavro::ui;
using namespace fixture;
using namespace print_test;

namespace {

// A writer whose writing always fails, as on a full disk.
class FullDisk : public FileWriter {
  public:
    int calls = 0;
    ReplaceResult Replace(const std::string& path, std::string_view, unsigned) override {
        ++calls;
        return {ReplaceStatus::CannotWrite, ENOSPC, path};
    }
};

} // namespace

class TestPrintCommand : public QObject {
    Q_OBJECT

    struct Started {
        std::unique_ptr<TProgram> program;
        print::TPrintCommand* command = nullptr;
        TFormMain& Form() { return *program->FormMain; }
    };

    // The program with its pages on a configuration file, printing to a PDF file.
    Started Start(const QTemporaryDir& dir) {
        const QString source = dir.filePath(QStringLiteral("source.ini"));
        WriteBytes(source, ConfigText("Склад 7", "12AB"));
        Started s;
        s.program = fixture::Start({source.toStdString()}, AllPages());
        if (s.program == nullptr) qWarning("window not shown");
        s.command = print::AttachPrinting(s.Form());
        s.command->Printer().setOutputFormat(QPrinter::PdfFormat);
        return s;
    }

  private slots:
    void printsThePreviewedFormToAPdfFile() {
        QTemporaryDir dir;
        // Proposed beside the configuration, under its name.
        const QString pdf = dir.filePath(QStringLiteral("source.pdf"));
        Started s = Start(dir);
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
        QString proposed;
        Script script;
        script.Then(kPreview, PrintFromPreview(&preview))
            .Then(kPrintDialog, [&proposed](QWidget* w) {
                proposed = w->findChild<QLineEdit*>(QStringLiteral("filename"))->text();
                AnswerPrintDialog(Qt::Key_Return)(w);
            });
        Push(f.B_Print);
        QVERIFY(script.Finish());
        QCOMPARE(proposed, pdf);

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
                 (QStringList{"source.ini", "source.pdf"}));
    }

    void cancelledDialogPrintsNothing() {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("source.pdf"));
        Started s = Start(dir);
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
        const QString pdf = dir.filePath(QStringLiteral("source.pdf"));
        Started s = Start(dir);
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
