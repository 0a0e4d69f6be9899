#include "cli/texts.h"

#include <cstdlib>

namespace zavro::cli {

namespace {

constexpr TextRow kTexts[] = {
    {Text::Usage,
     "usage: zavro6ip-cli COMMAND [ARGS]\n"
     "\n"
     "  new [-o OUT]                          write the default configuration\n"
     "  convert IN [-o OUT] [--key KEY | --key-file F]\n"
     "                                        read IN as the configurator opens it and\n"
     "                                        write its configuration text\n"
     "  check IN [--key KEY | --key-file F] [-v] [--all] [--repair -o OUT] [--json]\n"
     "                                        validate IN rule by rule\n"
     "  list DIR [--json]                     the configurations of a work folder\n"
     "  print IN [--key KEY | --key-file F] [-o OUT.pdf]\n"
     "                                        the printed form of IN: a PDF (A4) to OUT,\n"
     "                                        or its lines as text to standard output\n"
     "  diff A B [--key-a KEY] [--key-b KEY] [--show-secrets] [--json]\n"
     "                                        the items in which A and B differ, page by\n"
     "                                        page; 0 equal, 1 different, 2 trouble\n"
     "  diff A B --patch [-o P] [--key-a KEY] [--key-b KEY]\n"
     "                                        the lines of B's configuration text that\n"
     "                                        differ from A's: a patch for apply\n"
     "  apply P TARGET... [--key KEY | --key-file F] [--dry-run] [-o OUT] [--json]\n"
     "                                        read the patch P over each target, validate\n"
     "                                        and write it in place (or to OUT with one\n"
     "                                        target); 0 done, 1 invalid, 2 trouble\n"
     "  history [IDENT]                       the configurations kept by writes to the\n"
     "                                        panels' disks, newest first (of panel IDENT)\n"
     "  init DIR                              make a repository of a work folder with a\n"
     "                                        first version of its configurations\n"
     "  log FILE [--json]                     the versions of FILE in its repository,\n"
     "                                        newest first, with their differences\n"
     "  show REV FILE [-o OUT]                FILE as version REV holds it\n"
     "  sync [DIR] [--key-file F] [--keep-local | --take-office] [--json]\n"
     "                                        fetch the office's versions, merge them item\n"
     "                                        by item and push ours; 0 done, 1 conflicts,\n"
     "                                        2 trouble\n"
     "\n"
     "  --help, --version\n"
     "\n"
     "Configuration text is written as Windows-1251 with CR LF line ends, to OUT or\n"
     "to standard output. An IN ending in .cry (any case) is an encrypted container\n"
     "and needs its key; apply writes one only with -o. print writes a PDF to OUT\n"
     "(\"-o -\": standard output) or, without -o, the form's lines as UTF-8 text to\n"
     "standard output. diff writes UTF-8 and shows file keys, the IP/UDP key and\n"
     "passwords as stars unless --show-secrets is given. --json writes the result\n"
     "as one UTF-8 JSON object.\n",
     "использование: zavro6ip-cli КОМАНДА [АРГУМЕНТЫ]\n"
     "\n"
     "  new [-o OUT]                          записать конфигурацию по умолчанию\n"
     "  convert IN [-o OUT] [--key KEY | --key-file F]\n"
     "                                        прочитать IN, как его открывает\n"
     "                                        конфигуратор, и записать текст его\n"
     "                                        конфигурации\n"
     "  check IN [--key KEY | --key-file F] [-v] [--all] [--repair -o OUT] [--json]\n"
     "                                        проверить IN правило за правилом\n"
     "  list DIR [--json]                     конфигурации рабочей папки\n"
     "  print IN [--key KEY | --key-file F] [-o OUT.pdf]\n"
     "                                        печатная форма IN: PDF (A4) в OUT или\n"
     "                                        её строки текстом на стандартный вывод\n"
     "  diff A B [--key-a KEY] [--key-b KEY] [--show-secrets] [--json]\n"
     "                                        элементы, которыми различаются A и B, по\n"
     "                                        страницам; 0 равны, 1 различаются,\n"
     "                                        2 ошибка\n"
     "  diff A B --patch [-o P] [--key-a KEY] [--key-b KEY]\n"
     "                                        строки текста конфигурации B, которые\n"
     "                                        отличаются от строк A: патч для apply\n"
     "  apply P TARGET... [--key KEY | --key-file F] [--dry-run] [-o OUT] [--json]\n"
     "                                        прочитать патч P поверх каждой\n"
     "                                        конфигурации, проверить её и записать на\n"
     "                                        место (или в OUT, если она одна); 0 готово,\n"
     "                                        1 не прошла проверку, 2 ошибка\n"
     "  history [IDENT]                       конфигурации, сохранённые при записи на\n"
     "                                        диски приборов, новые первыми (прибора\n"
     "                                        IDENT)\n"
     "  init DIR                              создать репозиторий рабочей папки с\n"
     "                                        первой версией её конфигураций\n"
     "  log FILE [--json]                     версии FILE в его репозитории, новые\n"
     "                                        первыми, с их изменениями\n"
     "  show REV FILE [-o OUT]                FILE в том виде, в каком он был в версии\n"
     "                                        REV\n"
     "  sync [DIR] [--key-file F] [--keep-local | --take-office] [--json]\n"
     "                                        получить версии офиса, слить их со своими\n"
     "                                        по параметрам и отправить; 0 готово,\n"
     "                                        1 конфликты, 2 ошибка\n"
     "\n"
     "  --help, --version\n"
     "\n"
     "Текст конфигурации записывается в Windows-1251 с концами строк CR LF в OUT или\n"
     "на стандартный вывод. IN с расширением .cry (в любом регистре) - зашифрованный\n"
     "контейнер, ему нужен ключ; apply записывает его только с -o. print записывает\n"
     "PDF в OUT (\"-o -\": на стандартный вывод) или, без -o, строки формы текстом\n"
     "UTF-8 на стандартный вывод. diff пишет в UTF-8 и показывает ключи файла, ключ\n"
     "IP/UDP и пароли звёздочками, если не задан --show-secrets. С --json результат\n"
     "выводится одним объектом JSON в UTF-8.\n"},
    {Text::NoCommand, "no command given", "не задана команда"},
    {Text::UnknownCommand, "unknown command '%1'", "неизвестная команда \"%1\""},
    {Text::UnknownOption, "unknown option '%1'", "неизвестный параметр \"%1\""},
    {Text::OptionNeedsValue, "option %1 needs a value", "параметру %1 нужно значение"},
    {Text::UnexpectedArgument, "unexpected argument '%1'", "лишний аргумент \"%1\""},
    {Text::NoInputFile, "no input file given", "не задан входной файл"},
    {Text::MoreThanOneInput, "more than one input file", "задано больше одного входного файла"},
    {Text::MoreThanOneOutput, "more than one output file", "задано больше одного выходного файла"},
    {Text::KeyOptionsExclude, "--key and --key-file exclude each other",
     "--key и --key-file исключают друг друга"},
    {Text::EncryptedNeedsKey, "an encrypted file needs --key or --key-file",
     "для зашифрованного файла нужен --key или --key-file"},
    {Text::EncryptedNeedsNonEmptyKey, "an encrypted file needs a key that is not empty",
     "для зашифрованного файла нужен непустой ключ"},
    {Text::CannotBeRead, "cannot be read", "не удаётся прочитать"},
    {Text::NotRegularFile, "not a regular file", "не обычный файл"},
    {Text::WriteFailed, "write failed", "ошибка записи"},
    {Text::CannotCreateFile, "cannot create the file", "не удаётся создать файл"},
    {Text::FolderNotFlushed, "the folder could not be flushed to the disk",
     "не удалось сбросить папку на диск"},
    {Text::StandardOutput, "standard output", "стандартный вывод"},
    {Text::CannotWriteStandardOutput, "cannot write to standard output",
     "не удаётся писать на стандартный вывод"},
    {Text::AllAndRepairExclude, "--all and --repair exclude each other",
     "--all и --repair исключают друг друга"},
    {Text::RepairNeedsOutput, "--repair needs -o OUT", "для --repair нужен -o OUT"},
    {Text::OutputOnlyWithRepair, "-o is used only with --repair", "-o задаётся только с --repair"},
    {Text::JsonNeedsStandardOutput, "--json needs standard output; give --repair a file",
     "--json занимает стандартный вывод; задайте для --repair файл"},
    {Text::MoreThanOneFolder, "more than one folder", "задано больше одной папки"},
    {Text::NoFolder, "no folder given", "не задана папка"},
    {Text::OutputNeedsFileName, "-o needs a file name", "для -o нужно имя файла"},
    {Text::FormNotDrawn, "the form could not be drawn", "не удалось нарисовать форму"},
    {Text::NoQtToDraw, "this build of the tool has no Qt to draw the form",
     "эта сборка программы не имеет Qt, чтобы нарисовать форму"},
    {Text::EncryptedNeedsOption, "%1 is encrypted and needs %2", "%1 зашифрован, нужен %2"},
    {Text::OptionNeedsNonEmptyKey, "%1 needs a key that is not empty",
     "для %1 нужен непустой ключ"},
    {Text::OutputNeedsFile, "option -o needs a file", "для параметра -o нужен файл"},
    {Text::MoreThanTwoFiles, "more than two files", "задано больше двух файлов"},
    {Text::TwoFilesNeeded, "two files are needed", "нужны два файла"},
    {Text::OutputOnlyWithPatch, "-o is used only with --patch", "-o задаётся только с --patch"},
    {Text::PatchAndJsonExclude, "--patch and --json exclude each other",
     "--patch и --json исключают друг друга"},
    {Text::NoPatch, "no patch given", "не задан патч"},
    {Text::NoTarget, "no target given", "не задана ни одна конфигурация"},
    {Text::OutputOnlyWithOneTarget, "-o is used only with exactly one target",
     "-o задаётся только при одной конфигурации"},
    {Text::OutputNotStandardOutput, "-o needs a file; standard output carries the results",
     "для -o нужен файл: на стандартный вывод идут результаты"},
    {Text::EmptyTargetName, "an empty target name", "пустое имя конфигурации"},
    {Text::ContainerNeverWritten, "%1: an encrypted container is never written; give -o OUT",
     "%1: зашифрованный контейнер не перезаписывается; задайте -o OUT"},
    {Text::BadPatchLine, "%1:%2: not a command of the configuration: %3",
     "%1:%2: не команда конфигурации: %3"},
    {Text::MoreThanOneIdent, "more than one identifier", "задано больше одного идентификатора"},
    {Text::OneFolderNeeded, "one folder is needed", "нужна одна папка"},
    {Text::AlreadyInRepository, "%1: already in the repository of %2",
     "%1: уже в репозитории папки %2"},
    {Text::RepositoryMade, "%1: repository made, configurations recorded: %2",
     "%1: репозиторий создан, записано конфигураций: %2"},
    {Text::RepositoryNotMade, "%1: no repository made: %2", "%1: репозиторий не создан: %2"},
    {Text::OneFileNeeded, "one file is needed", "нужен один файл"},
    {Text::RevisionAndFileNeeded, "a version and a file are needed", "нужны версия и файл"},
    {Text::NotInRepository, "%1: not in a repository", "%1: не в репозитории"},
    {Text::HistoryNotRecorded, "changes not recorded in the history: %1",
     "изменения не записаны в историю: %1"},
    {Text::SyncUpToDate, "in step with the office: nothing new", "синхронизировано: нового нет"},
    {Text::SyncMerged, "in step with the office: files changed: %1",
     "синхронизировано: изменено файлов: %1"},
    {Text::SyncConflict, "conflict: %1 (nothing changed)", "конфликт: %1 (ничего не изменено)"},
    {Text::SyncOffline, "the office's repository cannot be reached, nothing changed: %1",
     "нет связи с репозиторием офиса, ничего не изменено: %1"},
    {Text::SyncTrouble, "synchronisation failed: %1", "синхронизация не удалась: %1"},
    {Text::KeepLocalAndTakeOfficeExclude, "--keep-local and --take-office exclude each other",
     "--keep-local и --take-office исключают друг друга"},
    {Text::NoSuchFile, "No such file or directory", "Нет такого файла или папки"},
    {Text::PermissionDenied, "Permission denied", "Доступ запрещён"},
    {Text::IsADirectory, "Is a directory", "Это папка"},
    {Text::FileTooLarge, "File too large", "Файл слишком велик"},
    {Text::NoSpaceLeft, "No space left on device", "На устройстве не осталось места"},
    {Text::ReadOnlyFileSystem, "Read-only file system", "Файловая система только для чтения"},
};

constexpr bool InOrder() {
    if (std::size(kTexts) != static_cast<std::size_t>(Text::Count)) return false;
    for (std::size_t i = 0; i < std::size(kTexts); ++i)
        if (kTexts[i].id != static_cast<Text>(i)) return false;
    return true;
}
static_assert(InOrder(), "the table holds every text once, in the order of Text");

bool Russian() {
    static const bool russian =
        ChoosesRussian(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
    return russian;
}

} // namespace

std::span<const TextRow> TextTable() {
    return kTexts;
}

std::string SystemReason(const std::string& reason) {
    // The tool never sets the C library's locale, so the system's reasons
    // come in English, as the table has them.
    for (const Text id : {Text::NoSuchFile, Text::PermissionDenied, Text::IsADirectory,
                          Text::FileTooLarge, Text::NoSpaceLeft, Text::ReadOnlyFileSystem})
        if (reason == kTexts[static_cast<std::size_t>(id)].english) return Tr(id);
    return reason;
}

bool ChoosesRussian(const char* lcAll, const char* lcMessages, const char* lang) {
    for (const char* value : {lcAll, lcMessages, lang})
        if (value && *value) return std::string_view(value).substr(0, 2) == "ru";
    return false;
}

std::string Tr(Text id, std::initializer_list<std::string_view> args) {
    const TextRow& row = kTexts[static_cast<std::size_t>(id)];
    const std::string_view text = Russian() ? row.russian : row.english;
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t n =
            i + 1 < text.size() ? static_cast<std::size_t>(text[i + 1] - '1') : args.size();
        if (text[i] == '%' && n < args.size()) {
            out += args.begin()[n];
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace zavro::cli
