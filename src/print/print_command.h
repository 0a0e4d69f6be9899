// The print command of the main window ("Печать"): the configuration is
// brought up to date from the pages, its identifier takes its printed form,
// the form is shown in a print preview, and from there the print dialog
// sends it to a printer or to a PDF file.
//
// A printer gets the form as the PDF the tool makes, sent to the print
// system as one job; the job counts as printed only when the print system
// took it (its number shows in the status line). A job it does not take is
// shown in the error window with the print system's own words.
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

class PrintSpooler;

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
    // The print dialog of the last print (made anew for each, so that it
    // lists the printers there are now).
    QPrintDialog* PrintDialog1() const { return printDialog_; }
    // The file system that PDF files are written through.
    void SetFileWriter(std::shared_ptr<FileWriter> writer);
    // The print system that printers' jobs are sent to.
    void SetSpooler(std::shared_ptr<PrintSpooler> spooler);

    // Runs the job on the printer: the form's PDF sent to the print system,
    // or, when the printer writes a file, written whole. Failures are shown
    // in the error window; true when the job was taken or the file written.
    bool PrintJob(QPrinter& printer);

  private:
    void PaintRequested(QPrinter* printer);
    void PreviewPrint(QPrintPreviewDialog& preview);
    void ShowError(const QString& message, const QString& recommendation);
    void ShowWriteFailure(WriteOutcome outcome);
    // A note in the status line for a while, then the line as it was.
    void ShowStatus(const QString& text);
    bool SendToPrinter(QPrinter& printer, const T_Command_DEVICE& work);
    bool WritePdfFile(QPrinter& printer, const T_Command_DEVICE& work);
    // The PDF file "Печать в файл" proposes.
    QString ProposedFile() const;
    T_Command_DEVICE* Work() const;

    ui::TFormMain& form_;
    QPrinter printer_;
    QPrintDialog* printDialog_ = nullptr;
    std::shared_ptr<FileWriter> writer_;
    std::shared_ptr<PrintSpooler> spooler_;
};

// Makes the form's print command and binds it to the "Печать" button.
TPrintCommand* AttachPrinting(ui::TFormMain& form);

} // namespace zavro::print
