/*
 * Holds every message the tool shows, in English and in Russian, and produces the text of one in
 * the language chosen for the run. The table is indexed directly by the Text value, and a
 * compile-time check keeps it complete and in enum order. The language is decided once, from the
 * locale variables of the environment; Tr then takes the row, picks its column and puts the
 * caller's arguments in place of %1, %2 and so on. SystemReason passes the C library's English
 * error reasons through the same table so that they come out in the chosen language too.
 */
#include "cli/texts.h"

#include <cstdlib>

namespace zavro::cli {

namespace {

// Each row is the id, the English text and the Russian text. A row's position must equal its id's
// numeric value, since Tr and SystemReason index the array with the id instead of searching it; a
// new message therefore needs its Text member and a row at the matching place. %N stands for Tr's
// N-th argument counted from 1, and the two languages may place them in different orders, as
// PatchValueOutOfRange puts %4 to %6 before %3.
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
     "  find [--code CODE] [--phone NUMBER] [--server ADDRESS[:PORT]] [--text TEXT]\n"
     "       PATH... [--key KEY | --key-file F] [--json]\n"
     "                                        the configurations (files or folders) that\n"
     "                                        hold every value given; 0 found, 1 none,\n"
     "                                        2 trouble\n"
     "  revoke-key CODE PATH... [--key KEY | --key-file F] [--dry-run] [-o OUT] [--json]\n"
     "                                        empty the key code CODE wherever it is and\n"
     "                                        write as apply writes; 0 revoked, 1 found\n"
     "                                        nowhere or invalid, 2 trouble\n"
     "  recover --list [--json]               the unsaved work kept in the configurator's\n"
     "                                        recovery journals, newest first\n"
     "  recover N [-o OUT]                    write journal N of that list as a\n"
     "                                        configuration\n"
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
     "standard output. diff writes UTF-8 and shows a changed file key, IP/UDP key\n"
     "or password as the Russian word for \"changed\", its values hidden, unless\n"
     "--show-secrets is given.\n"
     "Plain text shows control bytes escaped (\\t, \\x1b) and file names' bytes that\n"
     "are not UTF-8 as \\xNN. --json writes the result as one UTF-8 JSON object.\n",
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
     "  find [--code CODE] [--phone NUMBER] [--server ADDRESS[:PORT]] [--text TEXT]\n"
     "       PATH... [--key KEY | --key-file F] [--json]\n"
     "                                        конфигурации (файлы или папки), в которых\n"
     "                                        есть всё заданное; 0 найдено, 1 нет,\n"
     "                                        2 ошибка\n"
     "  revoke-key CODE PATH... [--key KEY | --key-file F] [--dry-run] [-o OUT] [--json]\n"
     "                                        стереть код ключа CODE везде, где он есть,\n"
     "                                        и записать, как apply; 0 удалён, 1 не\n"
     "                                        найден или не прошла проверку, 2 ошибка\n"
     "  recover --list [--json]               несохранённые изменения из журналов\n"
     "                                        восстановления, новые первыми\n"
     "  recover N [-o OUT]                    записать журнал N из этого списка как\n"
     "                                        конфигурацию\n"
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
     "UTF-8 на стандартный вывод. diff пишет в UTF-8 и показывает изменённый ключ\n"
     "файла, ключ IP/UDP или пароль словом \"изменён\", не раскрывая значений, если\n"
     "не задан --show-secrets. Обычный текст показывает управляющие байты как\n"
     "\\t, \\x1b, а байты имён файлов, не составляющие UTF-8, как \\xNN. С --json\n"
     "результат выводится одним объектом JSON в UTF-8.\n"},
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
    {Text::NotWritableFile, "the file may not be written", "запись в файл запрещена"},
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
    {Text::PatchValueOutOfRange, "%1:%2: value %4 outside its range %5..%6: %3",
     "%1:%2: значение %4 вне диапазона %5..%6: %3"},
    {Text::NoConfigurationCommand, "%1: holds no command of the configuration; not touched",
     "%1: нет ни одной команды конфигурации; файл не тронут"},
    {Text::StoppedBySignal, "stopped by signal %1: %2 files replaced, the others untouched",
     "остановлено сигналом %1: заменено файлов: %2, остальные не тронуты"},
    {Text::ResultOverReadLimit, "the result would be over %1 bytes, more than any command reads back",
     "результат больше %1 байт: его не прочтёт ни одна команда"},
    {Text::MoreThanOneIdent, "more than one identifier", "задано больше одного идентификатора"},
    {Text::NoCriterion, "nothing to find: give --code, --phone, --server or --text",
     "нечего искать: задайте --code, --phone, --server или --text"},
    {Text::NoPath, "no file or folder given", "не задан ни файл, ни папка"},
    {Text::BadKeyCode, "'%1' is not a key code (1 to 12 hexadecimal digits, not all 0)",
     "\"%1\" - не код ключа (от 1 до 12 шестнадцатеричных цифр, не одни 0)"},
    {Text::BadPhone, "'%1' is not a phone number", "\"%1\" - не номер телефона"},
    {Text::BadServer, "'%1' is not a server (ADDRESS or ADDRESS:PORT, port 1 to 65535)",
     "\"%1\" - не сервер (АДРЕС или АДРЕС:ПОРТ, порт от 1 до 65535)"},
    {Text::NoKeyCode, "no key code given", "не задан код ключа"},
    {Text::EncryptedInFolderNeedsKey, "%1: an encrypted container is read only with --key or --key-file",
     "%1: зашифрованный контейнер читается только с --key или --key-file"},
    {Text::RecoverNeedsListOrNumber, "recover needs --list or a journal's number",
     "для recover нужен --list или номер журнала"},
    {Text::NoSuchJournal, "there is no journal %1; see recover --list",
     "журнала %1 нет; см. recover --list"},
    {Text::JournalDamaged, "journal %1 is damaged and cannot be read: %2",
     "журнал %1 повреждён и не читается: %2"},
    {Text::JsonOnlyWithList, "--json is used only with --list", "--json задаётся только с --list"},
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

// Evaluated by the compiler: fails when the row count differs from Text::Count or when any row
// stands at a position other than its id. A missing row, a duplicate or two swapped rows all trip
// it, so the build stops instead of Tr returning the wrong message.
constexpr bool InOrder() {
    // Text::Count must equal the number of rows, so the table and the enum have to grow together.
    if (std::size(kTexts) != static_cast<std::size_t>(Text::Count)) return false;
    for (std::size_t i = 0; i < std::size(kTexts); ++i)
        if (kTexts[i].id != static_cast<Text>(i)) return false;
    return true;
}
static_assert(InOrder(), "the table holds every text once, in the order of Text");

// The function-local static is initialised on the first call only, so the environment is read once
// per run and later changes to it are ignored. That initialisation happens exactly once even when
// several threads reach it together, as the write batch's worker threads do when they call Tr for
// their failure reports.
bool Russian() {
    // LC_ALL, then LC_MESSAGES, then LANG: the order in which POSIX lets these variables decide
    // the language of messages.
    static const bool russian =
        ChoosesRussian(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
    return russian;
}

} // namespace

// The whole table as a read-only span, rows in Text order; kTexts has static storage, so the span
// stays valid for the whole run.
std::span<const TextRow> TextTable() {
    return kTexts;
}

// Compares the reason exactly and case-sensitively with the English text of six rows. On a match
// the row's text in the chosen language comes back, so under a Russian locale "Permission denied"
// becomes "Доступ запрещён", while under English the same words are returned.
std::string SystemReason(const std::string& reason) {
    // The tool never sets the C library's locale, so the system's reasons
    // come in English, as the table has them.
    for (const Text id : {Text::NoSuchFile, Text::PermissionDenied, Text::IsADirectory,
                          Text::FileTooLarge, Text::NoSpaceLeft, Text::ReadOnlyFileSystem})
        if (reason == kTexts[static_cast<std::size_t>(id)].english) return Tr(id);
    // Any other reason, for example "Too many open files", comes back unchanged and so stays
    // English even when Russian is chosen.
    return reason;
}

// The first variable that is set and not empty decides alone; the ones after it are not consulted.
// With LC_ALL=C and LANG=ru_RU.UTF-8 the answer is false, since "C" decides; with LC_ALL empty and
// LANG=ru_RU.UTF-8 it is true. Only the first two characters are compared, case-sensitively, so
// "ru" and "ru_UA" count but "RU" does not. Null pointers are skipped like empty values, and with
// none set the answer is English.
bool ChoosesRussian(const char* lcAll, const char* lcMessages, const char* lang) {
    for (const char* value : {lcAll, lcMessages, lang})
        if (value && *value) return std::string_view(value).substr(0, 2) == "ru";
    return false;
}

// Copies the chosen text character by character, putting an argument in place of each %N that
// names one; the arguments are inserted as given, never translated or escaped.
std::string Tr(Text id, std::initializer_list<std::string_view> args) {
    const TextRow& row = kTexts[static_cast<std::size_t>(id)];
    // Russian() fixes the column for the whole run, so one call never mixes the row's two texts.
    const std::string_view text = Russian() ? row.russian : row.english;
    std::string out;
    out.reserve(text.size());
    // out reserves the template's length up front; substituted arguments can only make it longer.
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The character after the current one is read as a one-based index, so '1' gives 0 and '3'
        // gives 2. A character below '1' wraps to a huge size_t, and the last character of the
        // text gets args.size(); either way the index fails the test below. Only one character is
        // read, so at most nine arguments can be named and %10 is %1 followed by 0.
        const std::size_t n =
            i + 1 < text.size() ? static_cast<std::size_t>(text[i + 1] - '1') : args.size();
        // When the index is not below the number of arguments, the '%' is kept as it is. "%1:%2:
        // not a command of the configuration: %3" with "p.txt", "7" and "xyz" gives "p.txt:7: not
        // a command of the configuration: xyz".
        if (text[i] == '%' && n < args.size()) {
            out += args.begin()[n];
            // Skips the digit, so it is not copied after the argument.
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace zavro::cli
