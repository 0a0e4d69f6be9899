#include "print/print_command.h"

#include <QAction>
#include <QCoreApplication>
#include <QPageLayout>
#include <QPaintEngine>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>

#include "services/file_writer.h"
#include "model/cp1251.h"
#include "model/device.h"
#include "print/form.h"
#include "print/pdf_form.h"
#include "widgets/messages/error_message.h"
#include "ui/mainwindow.h"

namespace zavro::print {

namespace {

const QString kPrinterFailed = QStringLiteral("Ошибка печати - принтер не может начать работу");
const QString kPrinterFailedHint = QStringLiteral("Проверьте подключение и готовность принтера");

QString Q(const std::string& cp1251) {
    return QString::fromStdString(Cp1251ToUtf8(cp1251));
}

// A printer draws from the sheet's corner; the printable area begins at
// its unprintable margin.
QPoint PhysicalOffset(const QPrinter& printer) {
    QPageLayout layout = printer.pageLayout();
    layout.setUnits(QPageLayout::Point);
    const QMarginsF m = layout.minimumMargins();
    const double scale = printer.resolution() / 72.0;
    return {qRound(m.left() * scale), qRound(m.top() * scale)};
}

// Draws the form on a printer (or a preview of it) from the sheet's corner.
bool PaintOnPrinter(QPrinter& printer, const T_Command_DEVICE& device) {
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    PaintForm(painter, printer, QSize(printer.width(), printer.height()), PhysicalOffset(printer),
              device, ShortDateText());
    return painter.end();
}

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
      writer_(std::make_shared<SafeFileWriter>()) {
    // A4, and the resolution of the PDF files, so that paper, preview and
    // PDF show one form (lines of two pixels stay visible on paper).
    printer_.setPageSize(QPageSize(QPageSize::A4));
    printer_.setResolution(kPdfResolution);
}

TPrintCommand::~TPrintCommand() = default;

void TPrintCommand::SetFileWriter(std::shared_ptr<FileWriter> writer) {
    writer_ = std::move(writer);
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
    if (printDialog_ == nullptr) {
        printDialog_ = new QPrintDialog(&printer_, &form_);
        printDialog_->setObjectName(QStringLiteral("PrintDialog1"));
    }
    // Cancelled: nothing is printed and the preview stays.
    if (printDialog_->exec() != QDialog::Accepted) return;
    T_Command_DEVICE* work = Work();
    if (work == nullptr) return;
    printer_.setDocName(Q(JobTitle(*work)));
    if (PrintJob(printer_)) preview.accept();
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
    if (printer.outputFormat() != QPrinter::PdfFormat) {
        if (PaintOnPrinter(printer, *work)) return true;
        ShowError(kPrinterFailed, kPrinterFailedHint);
        return false;
    }
    // A PDF file: made whole in memory, then stored so that a failure
    // leaves no partial file (and an earlier file as it was).
    const QString fileName = printer.outputFileName();
    const QPageLayout pdfLayout =
        DefaultPdfLayout(printer.pageLayout().pageSize(), printer.pageLayout().orientation());
    const PdfResult pdf = RenderFormPdf(*work, printer.docName(), ShortDateText(), pdfLayout);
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
