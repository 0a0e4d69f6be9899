#include "print/print_command.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPageLayout>
#include <QPaintEngine>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QTimer>

#include "services/file_writer.h"
#include "services/work_settings.h"
#include "model/cp1251.h"
#include "model/device.h"
#include "print/cups_spooler.h"
#include "print/form.h"
#include "print/pdf_form.h"
#include "print/pdf_name.h"
#include "widgets/look.h"
#include "widgets/messages/error_message.h"
#include "ui/document_ops.h"
#include "ui/mainwindow.h"

namespace zavro::print {

namespace {

const QString kPrinterFailed = QStringLiteral("Ошибка печати - принтер не может начать работу");
const QString kPrinterFailedHint = QStringLiteral("Проверьте подключение и готовность принтера");

QString Q(const std::string& cp1251) {
    return QString::fromStdString(Cp1251ToUtf8(cp1251));
}

// The printer's sheet: its paper and its unprintable margins.
QPageLayout PrinterSheet(const QPrinter& printer) {
    QPageLayout layout = printer.pageLayout();
    layout.setUnits(QPageLayout::Millimeter);
    return QPageLayout(layout.pageSize(), layout.orientation(), layout.minimumMargins(),
                       QPageLayout::Millimeter);
}

// Draws the form on a printer's preview: the same pages as the PDF, placed
// on the printer's sheet as the job will have them.
bool PaintOnPrinter(QPrinter& printer, const T_Command_DEVICE& device) {
    const QPageLayout sheet = PrinterSheet(printer);
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    PaintForm(painter, printer, PlaceForm(SheetOf(sheet)), device, ShortDateText());
    return painter.end();
}

// How long a note stays in the status line.
constexpr int kStatusNoteMs = 15000;

// The preview's own print action, found by the text the dialog gives it.
QAction* PreviewPrintAction(QPrintPreviewDialog& preview) {
    const QString text = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    for (QAction* action : preview.findChildren<QAction*>())
        if (action->text() == text) return action;
    return nullptr;
}

} // namespace

TPrintCommand::TPrintCommand(ui::TFormMain& form)
    : QObject(&form), form_(form), printer_(QPrinter::HighResolution),
      writer_(std::make_shared<SafeFileWriter>()), spooler_(MakeCupsSpooler()) {
    // A4, and the resolution of the PDF files, so that paper, preview and
    // PDF show one form (lines of two pixels stay visible on paper).
    printer_.setPageSize(QPageSize(QPageSize::A4));
    printer_.setResolution(kPdfResolution);
}

TPrintCommand::~TPrintCommand() = default;

void TPrintCommand::SetFileWriter(std::shared_ptr<FileWriter> writer) {
    writer_ = std::move(writer);
}

void TPrintCommand::SetSpooler(std::shared_ptr<PrintSpooler> spooler) {
    spooler_ = std::move(spooler);
}

T_Command_DEVICE* TPrintCommand::Work() const {
    return form_.WorkDevice();
}

void TPrintCommand::B_PrintClick() {
    T_Command_DEVICE* work = Work();
    if (work == nullptr) return;
    // The configuration takes the state of every page; no validation.
    form_.UnLoad_All();
    // The identifier keeps its printed form until the IP/UDP page stores it again.
    StorePrintedIdent(*work);
    printer_.setDocName(Q(JobTitle(*work)));

    // The form is seen before paper is used; the preview's print button
    // asks for the printer and runs the job.
    QPrintPreviewDialog preview(&printer_, &form_);
    preview.setObjectName(QStringLiteral("PrintPreview"));
    preview.setWindowState(preview.windowState() | Qt::WindowMaximized);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, &TPrintCommand::PaintRequested);
    if (QAction* print = PreviewPrintAction(preview)) {
        disconnect(print, nullptr, &preview, nullptr);
        connect(print, &QAction::triggered, this, [this, &preview] { PreviewPrint(preview); });
    }
    preview.exec();
}

void TPrintCommand::PreviewPrint(QPrintPreviewDialog& preview) {
    // Made anew each time: the dialog reads the list of printers when it is
    // made, and a printer (or a print server) may have come since.
    delete printDialog_;
    printDialog_ = new QPrintDialog(&printer_, &form_);
    printDialog_->setObjectName(QStringLiteral("PrintDialog1"));
    // "Печать в файл" proposes a file beside the configuration, never a
    // name made of the job's title (whose "IP/GPRS" would be a folder).
    if (auto* file = printDialog_->findChild<QLineEdit*>(QStringLiteral("filename")))
        file->setText(ProposedFile());
    // Cancelled: nothing is printed and the preview stays.
    if (printDialog_->exec() != QDialog::Accepted) return;
    T_Command_DEVICE* work = Work();
    if (work == nullptr) return;
    printer_.setDocName(Q(JobTitle(*work)));
    if (PrintJob(printer_)) preview.accept();
}

QString TPrintCommand::ProposedFile() const {
    const QString opened = form_.Documents() != nullptr ? form_.Documents()->OpenedFile() : QString();
    return ui::ShownPath(ProposedPdfPath(ui::NativePath(opened), ParamWork.ListPathSave));
}

void TPrintCommand::PaintRequested(QPrinter* printer) {
    T_Command_DEVICE* work = Work();
    if (printer == nullptr || work == nullptr) return;
    // The preview draws into pictures; anything else is a real job.
    if (printer->paintEngine() != nullptr &&
        printer->paintEngine()->type() == QPaintEngine::Picture)
        PaintOnPrinter(*printer, *work);
    else
        PrintJob(*printer);
}

bool TPrintCommand::PrintJob(QPrinter& printer) {
    T_Command_DEVICE* work = Work();
    if (work == nullptr) return false;
    if (printer.outputFormat() == QPrinter::PdfFormat) return WritePdfFile(printer, *work);
    return SendToPrinter(printer, *work);
}

bool TPrintCommand::SendToPrinter(QPrinter& printer, const T_Command_DEVICE& work) {
    const PdfResult pdf = RenderFormPdf(work, printer.docName(), ShortDateText(), PrinterSheet(printer));
    if (!pdf.ok || spooler_ == nullptr) {
        ShowError(kPrinterFailed, kPrinterFailedHint);
        return false;
    }
    PrintJobRequest job;
    job.printer = printer.printerName().toStdString();
    job.title = printer.docName().toStdString();
    job.document.assign(pdf.bytes.constData(), static_cast<std::size_t>(pdf.bytes.size()));
    job.copies = printer.copyCount();
    job.collate = printer.collateCopies();
    // A server far away may take a while to answer.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const SpoolResult result = spooler_->Submit(job);
    QApplication::restoreOverrideCursor();
    if (!result.Sent()) {
        const SpoolFailureText text = DescribeSpoolFailure(result);
        ShowError(QString::fromStdString(text.message), QString::fromStdString(text.recommendation));
        return false;
    }
    ShowStatus(QString::fromStdString(SentText(result)));
    return true;
}

bool TPrintCommand::WritePdfFile(QPrinter& printer, const T_Command_DEVICE& work) {
    // A PDF file: made whole in memory, then stored so that a failure
    // leaves no partial file (and an earlier file as it was).
    const QString fileName = printer.outputFileName();
    const QPageLayout pdfLayout =
        DefaultPdfLayout(printer.pageLayout().pageSize(), printer.pageLayout().orientation());
    const PdfResult pdf = RenderFormPdf(work, printer.docName(), ShortDateText(), pdfLayout);
    if (fileName.isEmpty() || !pdf.ok) {
        ShowWriteFailure(WriteOutcome::CannotCreate);
        return false;
    }
    const WriteOutcome outcome = writer_->WriteFile(
        fileName.toStdString(),
        std::string_view(pdf.bytes.constData(), static_cast<std::size_t>(pdf.bytes.size())));
    if (outcome == WriteOutcome::Written) return true;
    ShowWriteFailure(outcome);
    return false;
}

void TPrintCommand::ShowStatus(const QString& text) {
    QLabel* status = form_.StaticTextStatus;
    if (status == nullptr) return;
    const QString before = status->text();
    const QPalette colours = status->palette();
    ui::SetTextColor(status, ui::Green());
    status->setText(text);
    // The line comes back as it was, unless something else has been
    // written there meanwhile.
    QTimer::singleShot(kStatusNoteMs, status, [status = QPointer<QLabel>(status), text, before, colours] {
        if (status == nullptr || status->text() != text) return;
        status->setText(before);
        status->setPalette(colours);
    });
}

void TPrintCommand::ShowWriteFailure(WriteOutcome outcome) {
    const WriteFailureText failure = DescribeWriteFailure(outcome);
    ShowError(failure.message, failure.recommendation);
}

void TPrintCommand::ShowError(const QString& message, const QString& recommendation) {
    ui::TProgram* program = form_.Program();
    if (program == nullptr || !program->FormErrorMessage) return;
    ui::TFormErrorMessage& dlg = *program->FormErrorMessage;
    dlg.SetMessages(message, recommendation, false, true);
    dlg.ShowModal();
}

TPrintCommand* AttachPrinting(ui::TFormMain& form) {
    auto* command = new TPrintCommand(form);
    form.OnPrint = [command] { command->B_PrintClick(); };
    return command;
}

} // namespace zavro::print
