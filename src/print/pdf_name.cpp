/*
 * Proposes a PDF path from the opened file or the work folder, falling back to a bare
 * "config.pdf".
 */
#include "print/pdf_name.h"

#include <filesystem>

namespace zavro::print {

std::string ProposedPdfPath(const std::string& openedFile, const std::string& workFolder) {
    namespace fs = std::filesystem;
    if (!openedFile.empty()) {
        fs::path p(openedFile);
        // A path ending in a separator has no file name; otherwise "a/b.cfg" becomes "a/b.pdf" and
        // "a/b" becomes "a/b.pdf".
        if (p.has_filename()) return p.replace_extension(".pdf").string();
    }
    if (workFolder.empty()) return "config.pdf";
    return (fs::path(workFolder) / "config.pdf").string();
}

} // namespace zavro::print
