// The "history" command: the configurations kept by the configurator's
// writes to panels' disks, newest first.
//
//   zavro6ip-cli history [IDENT]
//
// One line per kept file, separated by tabs, in UTF-8: the time of the
// write, the panel's identifier (its folder), the device name, "прибор"
// (found on the panel's disk before it was replaced) or "записано" (written
// to it), and the file's path. IDENT (0012-AB34-0000, 0012AB340000 or
// "без идентификатора") lists that panel only.
#include <iostream>

#include "cli/cli.h"
#include "cli/texts.h"
#include "cli/plain_text.h"
#include "format/history.h"
#include "model/cp1251.h"

namespace zavro::cli {

int CmdHistory(const std::vector<std::string>& args) {
    std::string ident;
    for (const std::string& a : args) {
        if (a.size() > 1 && a[0] == '-') return UsageError("history: " + Tr(Text::UnknownOption, {a}));
        if (!ident.empty()) return UsageError("history: " + Tr(Text::MoreThanOneIdent));
        ident = a;
    }
    for (const HistoryEntry& e : ListHistory(HistoryRoot(), ident)) {
        std::cout << e.time << '\t' << PlainText(e.ident) << '\t' << PlainText(Cp1251ToUtf8(e.alias))
                  << '\t' << KeptKindWord(e.name.kind) << '\t' << PlainFileName(e.path) << '\n';
    }
    std::cout.flush();
    return std::cout ? kExitOk : kExitFileError;
}

} // namespace zavro::cli
