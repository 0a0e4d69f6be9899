// The print system of the program: the CUPS server that CUPS_SERVER or the
// client configuration names, as the print dialog lists its printers.
#pragma once

#include <memory>

#include "print/spooler.h"

namespace zavro::print {

std::unique_ptr<PrintSpooler> MakeCupsSpooler();

} // namespace zavro::print
