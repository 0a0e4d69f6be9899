// The "recover" command: the unsaved work the configurator keeps in its
// recovery journals, so that nothing depends on its window.
//
//   zavro6ip-cli recover --list [--json]
//   zavro6ip-cli recover N [-o OUT]
//
// The list has one line per journal, newest first, separated by tabs, in
// UTF-8: its number N, the time of the last change, its state ("можно
// восстановить", "программа работает" while the program that keeps it is
// still running, "повреждён"), the file it belongs to (or Конфигурация
// "по-умолчанию"), what became of that file on disk ("файл не изменялся",
// "файл изменён на диске", "файла нет", "-") and the journal's path.
// recover N writes the configuration text of journal N, as it was at its
// last change, to OUT (or to standard output). Nothing is removed.
#include <iostream>

#include "cli/cli.h"
#include "cli/json.h"
#include "cli/texts.h"
#include "format/recovery_journal.h"

namespace zavro::cli {

namespace {

const char* StateWord(const JournalEntry& e) {
    if (!e.state) return "повреждён";
    return e.running ? "программа работает" : "можно восстановить";
}

const char* FileNowWord(FileNow now) {
    switch (now) {
    case FileNow::Same: return "файл не изменялся";
    case FileNow::Changed: return "файл изменён на диске";
    case FileNow::Missing: return "файла нет";
    case FileNow::Defaults: break;
    }
    return "-";
}

const char* FileNowKey(FileNow now) {
    switch (now) {
    case FileNow::Same: return "same";
    case FileNow::Changed: return "changed";
    case FileNow::Missing: return "missing";
    case FileNow::Defaults: break;
    }
    return "none";
}

int List(bool json) {
    const std::vector<JournalEntry> entries = ListJournals(RecoveryRoot());
    if (json) {
        JsonWriter w(std::cout);
        w.BeginObject();
        w.Field("folder", FileNameText(RecoveryRoot()));
        w.Key("journals");
        w.BeginArray();
        int n = 0;
        for (const JournalEntry& e : entries) {
            w.BeginObject();
            w.Field("number", ++n);
            w.Field("journal", FileNameText(e.path));
            w.Field("running", e.running);
            w.Field("damaged", !e.state);
            if (e.state) {
                w.Field("time", e.state->time);
                w.Field("defaults", e.state->file.empty());
                w.Key("file");
                if (e.state->file.empty()) w.Null();
                else w.String(FileNameText(e.state->file));
                w.Field("file_now", FileNowKey(CompareFileNow(*e.state)));
                w.Field("unsaved", e.state->text != e.state->unchanged);
            }
            w.EndObject();
        }
        w.EndArray();
        w.EndObject();
    } else {
        int n = 0;
        for (const JournalEntry& e : entries) {
            std::cout << ++n << '\t' << (e.state ? e.state->time : std::string("-")) << '\t' << StateWord(e)
                      << '\t';
            if (e.state) {
                std::cout << (e.state->file.empty() ? std::string(kDefaultsConfigurationName)
                                                    : FileNameText(e.state->file))
                          << '\t' << FileNowWord(CompareFileNow(*e.state));
            } else {
                std::cout << "-\t-";
            }
            std::cout << '\t' << FileNameText(e.path) << '\n';
        }
    }
    std::cout.flush();
    return std::cout ? kExitOk : kExitFileError;
}

} // namespace

int CmdRecover(const std::vector<std::string>& args) {
    bool list = false;
    bool json = false;
    std::string number;
    std::string out;
    bool outGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string problem;
        if (a == "--list") list = true;
        else if (a == "--json") json = true;
        else if (ParseOutputOption(args, i, out, problem)) {
            if (!problem.empty()) return UsageError("recover: " + problem);
            if (outGiven) return UsageError("recover: " + Tr(Text::MoreThanOneOutput));
            outGiven = true;
        } else if (a.size() > 1 && a[0] == '-') return UsageError("recover: " + Tr(Text::UnknownOption, {a}));
        else if (!number.empty() || list) return UsageError("recover: " + Tr(Text::UnexpectedArgument, {a}));
        else number = a;
    }
    if (list) {
        if (outGiven) return UsageError("recover: " + Tr(Text::UnexpectedArgument, {"-o"}));
        return List(json);
    }
    if (json) return UsageError("recover: " + Tr(Text::JsonOnlyWithList));
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
        return UsageError("recover: " + Tr(Text::RecoverNeedsListOrNumber));
    const std::vector<JournalEntry> entries = ListJournals(RecoveryRoot());
    const unsigned long n = number.size() > 6 ? 0 : std::stoul(number);
    if (n == 0 || n > entries.size()) {
        std::cerr << "zavro6ip-cli: recover: " << Tr(Text::NoSuchJournal, {number}) << "\n";
        return kExitFileError;
    }
    const JournalEntry& e = entries[n - 1];
    if (!e.state) {
        std::cerr << "zavro6ip-cli: recover: " << Tr(Text::JournalDamaged, {number, FileNameText(e.path)}) << "\n";
        return kExitFileError;
    }
    return WriteBytes(e.state->text, out);
}

} // namespace zavro::cli
