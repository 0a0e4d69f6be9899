// Printing on a real print server, as an installer prints: the test starts
// a CUPS server of its own (see cups_server.h) with a raw queue, and drives
// the program's "Печать", the preview, the print dialog and the error
// window. A form printed arrives as one job whose PDF has the pages of the
// tool's PDF; a queue that refuses jobs, a stopped printer and a stopped
// server each open the error window, and nothing is reported as sent.
#define QTEST_QPA_MOUSE_HANDLING
#include <QComboBox>
#include <QRegularExpression>
#include <QTest>

#include "print/cups_server.h"
#include "print/print_command.h"
#include "print/print_script.h"
#include "ui/pages/pages.h"

using namespace zavro;
using namespace zavro::ui;
using namespace fixture;
using namespace print_test;

namespace {

constexpr const char* kQueue = "Formy";
const QString kFailed = QStringLiteral("Ошибка печати - принтер не может начать работу");

// The print dialog: the printer chosen with the keys, then, after the
// optional step, Enter.
Script::Act ChoosePrinter(const QString& name, QStringList* listed = nullptr,
                          std::function<void()> before = {}) {
    return [name, listed, before](QWidget* w) {
        auto* printers = w->findChild<QComboBox*>(QStringLiteral("printers"));
        QVERIFY2(printers != nullptr, "the print dialog's printer list");
        if (listed != nullptr)
            for (int i = 0; i < printers->count(); ++i)
                listed->append(printers->itemText(i));
        printers->setFocus();
        QTest::keyClick(printers, Qt::Key_Home);
        for (int i = 0; i < printers->count() && printers->currentText() != name; ++i)
            QTest::keyClick(printers, Qt::Key_Down);
        QCOMPARE(printers->currentText(), name);
        if (before) before();
        QTest::keyClick(w, Qt::Key_Return);
    };
}

} // namespace

class TestCupsPrint : public QObject {
    Q_OBJECT

    CupsServer server_;
    QTemporaryDir dir_;

    std::unique_ptr<TProgram> Start() {
        const QString source = dir_.filePath(QStringLiteral("source.ini"));
        // A full identifier prints alike from the page and from the file.
        WriteBytes(source, ConfigText("Склад 7", "0123456789AB"));
        auto program = fixture::Start({source.toStdString()}, AllPages());
        if (program != nullptr) print::AttachPrinting(*program->FormMain);
        return program;
    }
    static QString Status(TProgram& p) { return p.FormMain->StaticTextStatus->text(); }

    // Prints through the dialog with printer chosen; the error window, when
    // one opens, is answered and recorded, and the preview then closed.
    void PrintExpectingError(TProgram& program, ErrorSeen* error,
                             std::function<void()> before = {}) {
        PreviewSeen preview;
        Script script;
        script.Then(kPreview, PrintFromPreview(&preview))
            .Then(kPrintDialog, ChoosePrinter(QString::fromLatin1(kQueue), nullptr, before))
            .Then(kErrorWindow, AnswerError(error))
            .Then(kPreview, ClosePreview());
        Push(program.FormMain->B_Print);
        QVERIFY(script.Finish());
    }

  private slots:
    void initTestCase() {
        QString why;
        if (!server_.Start(&why)) QSKIP(qPrintable(QStringLiteral("cupsd cannot start here: ") + why));
        qputenv("CUPS_SERVER", server_.Socket().toLocal8Bit());
        QCOMPARE(server_.AddRawQueue(QString::fromLatin1(kQueue)), QString());
    }

    void printedFormArrivesAsTheToolsPdf() {
        auto program = Start();
        QVERIFY(program != nullptr);
        const int jobsBefore = server_.JobCount();
        PreviewSeen preview;
        Script script;
        script.Then(kPreview, PrintFromPreview(&preview))
            .Then(kPrintDialog, ChoosePrinter(QString::fromLatin1(kQueue)));
        Push(program->FormMain->B_Print);
        QVERIFY2(script.Finish(), "no window but the preview and the print dialog");

        // Sent: the job's number in the status line, one job in the spool.
        const QString status = Status(*program);
        const auto sent = QRegularExpression(
                              QStringLiteral("^Форма отправлена на принтер \"Formy\": задание (\\d+)"))
                              .match(status);
        QVERIFY2(sent.hasMatch(), qPrintable(status));
        QCOMPARE(server_.JobCount(), jobsBefore + 1);
        const QByteArray job = server_.JobDocument(sent.captured(1).toInt());
        QVERIFY(job.startsWith("%PDF-"));
        const QString jobPdf = dir_.filePath(QStringLiteral("job.pdf"));
        WriteBytes(jobPdf, job.toStdString());

        // The tool's PDF of the configuration printed (as the pages left it):
        // the same pages, line by line.
        const QString printed = dir_.filePath(QStringLiteral("printed.ini"));
        WriteBytes(printed, ConfigurationText(*program->WorkDevice));
        const QString toolPdf = dir_.filePath(QStringLiteral("tool.pdf"));
        QProcess tool;
        tool.start(QStringLiteral(ZAVRO_CLI),
                   {QStringLiteral("print"), printed, QStringLiteral("-o"), toolPdf});
        QVERIFY(tool.waitForFinished(30000) && tool.exitCode() == 0);
        const QStringList lines = PdfLines(jobPdf);
        QVERIFY(lines.contains(QStringLiteral("Конфигурацияустройства:(\"Склад7\"/0123-4567-89AB)")));
        QCOMPARE(lines, PdfLines(toolPdf));
        const WordExtent e = PdfWordExtent(jobPdf);
        QCOMPARE(e.pages, preview.pages);
        QCOMPARE(e.pages, PdfWordExtent(toolPdf).pages);
        // Inside 10 mm on every side (a glyph's box may reach a point out).
        const double margin = 10 * 72 / 25.4 - 1;
        QVERIFY(e.left >= margin && e.top >= margin);
        QVERIFY(e.right <= e.pageWidth - margin && e.bottom <= e.pageHeight - margin);
    }

    void printerAddedMeanwhileIsListed() {
        auto program = Start();
        QVERIFY(program != nullptr);
        QCOMPARE(server_.AddRawQueue(QStringLiteral("Vtoroi")), QString());
        QStringList listed;
        PreviewSeen preview;
        Script script;
        script.Then(kPreview, PrintFromPreview(&preview))
            .Then(kPrintDialog, [&listed](QWidget* w) {
                auto* printers = w->findChild<QComboBox*>(QStringLiteral("printers"));
                for (int i = 0; i < printers->count(); ++i)
                    listed << printers->itemText(i);
                QTest::keyClick(w, Qt::Key_Escape);
            })
            .Then(kPreview, ClosePreview());
        Push(program->FormMain->B_Print);
        QVERIFY(script.Finish());
        QVERIFY2(listed.contains(QStringLiteral("Vtoroi")), qPrintable(listed.join(", ")));
    }

    void refusingQueueAndStoppedPrinterAreReported_data() {
        QTest::addColumn<QString>("refuse");
        QTest::addColumn<QString>("undo");
        QTest::addColumn<QString>("advice");
        QTest::newRow("rejecting") << "cupsreject" << "cupsaccept" << "cupsaccept Formy";
        QTest::newRow("stopped") << "cupsdisable" << "cupsenable" << "cupsenable Formy";
    }
    void refusingQueueAndStoppedPrinterAreReported() {
        QFETCH(QString, refuse);
        QFETCH(QString, undo);
        QFETCH(QString, advice);
        auto program = Start();
        QVERIFY(program != nullptr);
        server_.Tool(refuse.toLatin1().constData(), {QString::fromLatin1(kQueue)});
        const QString statusBefore = Status(*program);
        const int jobsBefore = server_.JobCount();
        ErrorSeen error;
        PrintExpectingError(*program, &error);
        server_.Tool(undo.toLatin1().constData(), {QString::fromLatin1(kQueue)});
        QVERIFY2(error.message.startsWith(kFailed + QLatin1Char('\n')), qPrintable(error.message));
        QVERIFY2(error.message.contains(QStringLiteral("Formy")), qPrintable(error.message));
        QVERIFY2(error.recommendation.contains(advice), qPrintable(error.recommendation));
        QCOMPARE(Status(*program), statusBefore);
        QCOMPARE(server_.JobCount(), jobsBefore);
    }

    void printerRemovedMeanwhileIsReported() {
        auto program = Start();
        QVERIFY(program != nullptr);
        const QString statusBefore = Status(*program);
        ErrorSeen error;
        // Taken off the server while the print dialog is open.
        PrintExpectingError(*program, &error, [this] {
            server_.Tool("lpadmin", {QStringLiteral("-x"), QString::fromLatin1(kQueue)});
        });
        QCOMPARE(server_.AddRawQueue(QString::fromLatin1(kQueue)), QString());
        QVERIFY2(error.message.startsWith(
                     kFailed + QStringLiteral("\nСервер печати не знает принтер \"Formy\"")),
                 qPrintable(error.message));
        QCOMPARE(Status(*program), statusBefore);
    }

    // A server that stops reading the document part-way (here: its limit
    // on a request's size) leaves no job to print later.
    void documentCutShortIsReportedAndItsJobCancelled() {
        server_.Stop();
        server_.SetExtraConfiguration(QStringLiteral("MaxRequestSize 4k\n"));
        QString why;
        QVERIFY2(server_.Start(&why), qPrintable(why));
        auto program = Start();
        QVERIFY(program != nullptr);
        const QString statusBefore = Status(*program);
        ErrorSeen error;
        PrintExpectingError(*program, &error);
        const QString pending = server_.Tool("lpstat", {QStringLiteral("-o"), QString::fromLatin1(kQueue)});
        server_.Stop();
        server_.SetExtraConfiguration(QString());
        QVERIFY2(server_.Start(&why), qPrintable(why));
        QVERIFY2(error.message.startsWith(
                     kFailed + QStringLiteral("\nФорма передана на сервер печати не полностью")),
                 qPrintable(error.message));
        QCOMPARE(Status(*program), statusBefore);
        QCOMPARE(pending, QString());
    }

    void stoppedServerIsReported() {
        auto program = Start();
        QVERIFY(program != nullptr);
        const QString statusBefore = Status(*program);
        ErrorSeen error;
        // The server stops while the print dialog is open.
        PrintExpectingError(*program, &error, [this] { server_.Stop(); });
        QVERIFY2(error.message.startsWith(kFailed + QStringLiteral("\nСервер печати CUPS недоступен")),
                 qPrintable(error.message));
        QVERIFY(error.recommendation.contains(QStringLiteral("CUPS")));
        QCOMPARE(Status(*program), statusBefore);
    }
};

QTEST_MAIN(TestCupsPrint)
#include "test_cups_print.moc"
