// The "list" command: the rows the configurator's list of a work folder
// shows once every row is tested.
//
//   zavro6ip-cli list DIR [--json]
//
// One line per file, all *.ini files first, then all *.cry files, each kind
// sorted by file name in byte order: icon (0 text, 1 encrypted), alias,
// identifier as shown, file name, separated by tabs, in UTF-8. With --json
// the same rows as one JSON object (see the README).
#include <chrono>
#include <iostream>

#include "cli/cli.h"
#include "cli/json.h"
#include "cli/plain_text.h"
#include "cli/texts.h"
#include "format/file_list.h"
#include "model/cp1251.h"

namespace zavro::cli {

int CmdList(const std::vector<std::string>& args) {
    std::string folder;
    bool json = false;
    for (const std::string& a : args) {
        if (a == "--json") {
            json = true;
            continue;
        }
        if (a.size() > 1 && a[0] == '-') return UsageError("list: " + Tr(Text::UnknownOption, {a}));
        if (!folder.empty()) return UsageError("list: " + Tr(Text::MoreThanOneFolder));
        folder = a;
    }
    if (folder.empty()) return UsageError("list: " + Tr(Text::NoFolder));

    T_Command_DEVICE probe;
    FileList list;
    list.Build(folder, probe);
    while (list.TestTick(probe, 2, std::chrono::milliseconds(20)) > 0) {
    }
    if (json) {
        JsonWriter out(std::cout);
        out.BeginObject();
        out.Field("folder", FileNameText(folder));
        out.Key("configurations");
        out.BeginArray();
        for (const FileListRow& row : list.Rows()) {
            out.BeginObject();
            out.Field("file", FileNameText(row.fileName));
            out.Field("path", FileNameText(JoinPath(folder, row.fileName)));
            out.Field("encrypted", row.icon == kListIconCrypto);
            out.Field("alias", Cp1251ToUtf8(row.alias));
            out.Field("ident", row.ident);
            out.EndObject();
        }
        out.EndArray();
        out.EndObject();
    } else {
        for (const FileListRow& row : list.Rows()) {
            std::cout << row.icon << '\t' << PlainText(Cp1251ToUtf8(row.alias)) << '\t'
                      << PlainText(row.ident) << '\t' << PlainFileName(row.fileName) << '\n';
        }
    }
    std::cout.flush();
    return std::cout ? kExitOk : kExitFileError;
}

} // namespace zavro::cli
