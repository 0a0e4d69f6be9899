// The print command of the main window ("Печать"): the configuration is
// brought up to date from the pages, its identifier takes its printed form,
// the form is shown in a print preview, and from there the print dialog
// sends it to a printer or to a PDF file.
//
// A PDF file is made in memory and then written beside the target and
// renamed over it, so a file that cannot be written (read-only folder, full
// disk) leaves no partial file; the failure is shown in the error window.
#pragma once

#include <memory>

#include <QObject>
#include <QPrinter>

class QPrintDialog;
class QPrintPreviewDialog;

namespace zavro {
class T_Command_DEVICE;
class FileWriter;
enum class WriteOutcome;
namespace ui {
class TFormMain;
}
} // namespace zavro

namespace zavro::print {

class TPrintCommand : public QObject {
    Q_OBJECT
  public:
    explicit TPrintCommand(ui::TFormMain& form);
    ~TPrintCommand() override;

    // The handler of B_Print.
    void B_PrintClick();

    // The printer of the program's run: its choice, paper and file name
    // are kept from one print to the next.
    QPrinter& Printer() { return printer_; }
    // The print dialog (made at the first print).
    QPrintDialog* PrintDialog1() const { return printDialog_; }
    // The file system that PDF files are written through.
    void SetFileWriter(std::shared_ptr<FileWriter> writer);

    // Runs the job on the printer: the form drawn on paper, or, when the
    // printer writes a file, the PDF written whole. Failures are shown in
    // the error window; true when the job was done.
    bool PrintJob(QPrinter& printer);

  private:
    void PaintRequested(QPrinter* printer);
    void PreviewPrint(QPrintPreviewDialog& preview);
    void ShowError(const QString& message, const QString& recommendation);
    void ShowWriteFailure(WriteOutcome outcome);
    T_Command_DEVICE* Work() const;

    ui::TFormMain& form_;
    QPrinter printer_;
    QPrintDialog* printDialog_ = nullptr;
    std::shared_ptr<FileWriter> writer_;
};

// Makes the form's print command and binds it to the "Печать" button.
TPrintCommand* AttachPrinting(ui::TFormMain& form);

} // namespace zavro::print
