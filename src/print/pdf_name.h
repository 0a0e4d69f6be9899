// The file "Печать в файл" proposes for the form's PDF.
#pragma once

#include <string>

namespace zavro::print {

// The opened configuration's name with ".pdf" in its folder; without an
// opened file "config.pdf" in the work folder (or just "config.pdf" when
// there is none). Paths are the file system's own bytes.
std::string ProposedPdfPath(const std::string& openedFile, const std::string& workFolder);

} // namespace zavro::print
