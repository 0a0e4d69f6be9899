// The "print" command: the printed form of a configuration.
//
//   zavro6ip-cli print IN [--key KEY | --key-file F] [-o OUT.pdf]
//
// IN is opened as "convert" opens it and printed as it stands (there are no
// pages to unload). With -o the form goes to OUT as a PDF on A4 sheets,
// replacing OUT only by a complete file ("-o -": the PDF on standard
// output). Without -o the form's lines go to standard output as UTF-8 text,
// one printed line per line, the texts of a line at their columns and
// separated by blanks, a line holding a form feed between pages.
//
// The form is laid out with the same font and page in both cases, so the
// text has the PDF's page breaks. Qt runs on its offscreen platform; no
// display is needed.
#include <cstdlib>
#include <iostream>

#include "cli/cli.h"
#include "cli/texts.h"

#ifdef ZAVRO_CLI_PDF
#include <QGuiApplication>

#include "model/cp1251.h"
#include "print/form.h"
#include "print/pdf_form.h"
#endif

namespace zavro::cli {

int CmdPrint(const std::vector<std::string>& args) {
    InputSpec input;
    std::string out;
    bool toFile = false;
    std::string problem;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (ParseOutputOption(args, i, out, problem)) {
            if (!problem.empty()) return UsageError(problem);
            if (out.empty()) return UsageError("print: " + Tr(Text::OutputNeedsFileName));
            toFile = true;
            continue;
        }
        if (ParseInputOption(args, i, input, problem)) {
            if (!problem.empty()) return UsageError(problem);
            continue;
        }
        if (args[i].size() > 1 && args[i][0] == '-')
            return UsageError("print: " + Tr(Text::UnknownOption, {args[i]}));
        if (!input.path.empty()) return UsageError("print: " + Tr(Text::MoreThanOneInput));
        input.path = args[i];
    }
    problem = CheckInputSpec(input);
    if (!problem.empty()) return UsageError("print: " + problem);

#ifdef ZAVRO_CLI_PDF
    T_Command_DEVICE device;
    if (const int status = OpenInput(input, device); status != kExitOk) return status;

    // The tool never needs a display: Qt draws on its offscreen platform,
    // and its notes about the session (no runtime folder and the like) stay
    // out of the tool's one-line errors.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    static int argc = 1;
    static char name[] = "zavro6ip-cli";
    static char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);

    const QString title = QString::fromStdString(Cp1251ToUtf8(print::JobTitle(device)));
    const print::PdfResult pdf =
        print::RenderFormPdf(device, title, print::ShortDateText(), print::DefaultPdfLayout(),
                             print::kPdfResolution, !toFile);
    if (!pdf.ok) {
        std::cerr << "zavro6ip-cli: " << (toFile ? out : Tr(Text::StandardOutput)) << ": "
                  << Tr(Text::FormNotDrawn) << "\n";
        return kExitFileError;
    }
    if (!toFile) return WriteBytes(pdf.plainText, std::string());
    return WriteBytes(
        std::string(pdf.bytes.constData(), static_cast<std::size_t>(pdf.bytes.size())),
        out == "-" ? std::string() : out);
#else
    std::cerr << "zavro6ip-cli: print: " << Tr(Text::NoQtToDraw) << "\n";
    return kExitFileError;
#endif
}

} // namespace zavro::cli
