// The tool's own texts, each in English and in Russian, in one table: the
// usage and the messages about arguments and files. The language follows
// the locale as POSIX takes it for messages: the first of LC_ALL,
// LC_MESSAGES and LANG that is set and not empty decides, and a value
// beginning with "ru" gives Russian, any other value (or none) English.
//
// What the tool reports about a configuration stays as the configurator
// says it, in Russian, whatever the locale: the blocks of check, the pages
// and items of diff, the lines of apply, the container's messages.
//
// A new text: add its name to Text and its row, in the same place, to the
// table in texts.cpp (the build checks the order), then write
// Tr(Text::Name) or, with values for %1, %2, ..., Tr(Text::Name, {a, b}).
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace zavro::cli {

enum class Text {
    Usage,
    // Arguments
    NoCommand,
    UnknownCommand,
    UnknownOption,
    OptionNeedsValue,
    UnexpectedArgument,
    NoInputFile,
    MoreThanOneInput,
    MoreThanOneOutput,
    KeyOptionsExclude,
    EncryptedNeedsKey,
    EncryptedNeedsNonEmptyKey,
    // Files
    CannotBeRead,
    NotRegularFile,
    WriteFailed,
    CannotCreateFile,
    FolderNotFlushed,
    NotWritableFile,
    StandardOutput,
    CannotWriteStandardOutput,
    // check
    AllAndRepairExclude,
    RepairNeedsOutput,
    OutputOnlyWithRepair,
    JsonNeedsStandardOutput,
    // list
    MoreThanOneFolder,
    NoFolder,
    // print
    OutputNeedsFileName,
    FormNotDrawn,
    NoQtToDraw,
    // diff
    EncryptedNeedsOption,
    OptionNeedsNonEmptyKey,
    OutputNeedsFile,
    MoreThanTwoFiles,
    TwoFilesNeeded,
    OutputOnlyWithPatch,
    PatchAndJsonExclude,
    // apply
    NoPatch,
    NoTarget,
    OutputOnlyWithOneTarget,
    OutputNotStandardOutput,
    EmptyTargetName,
    ContainerNeverWritten,
    BadPatchLine,
    PatchValueOutOfRange,
    NoConfigurationCommand,
    StoppedBySignal,
    ResultOverReadLimit,
    // history
    MoreThanOneIdent,
    // find, revoke-key
    NoCriterion,
    NoPath,
    BadKeyCode,
    BadPhone,
    BadServer,
    NoKeyCode,
    EncryptedInFolderNeedsKey,
    // recover
    RecoverNeedsListOrNumber,
    NoSuchJournal,
    JournalDamaged,
    JsonOnlyWithList,
    // init, log, show, and the history of the tool's writes
    OneFolderNeeded,
    AlreadyInRepository,
    RepositoryMade,
    RepositoryNotMade,
    OneFileNeeded,
    RevisionAndFileNeeded,
    NotInRepository,
    HistoryNotRecorded,
    SyncUpToDate,
    SyncMerged,
    SyncConflict,
    SyncOffline,
    SyncTrouble,
    KeepLocalAndTakeOfficeExclude,
    // The system's reasons (SystemReason)
    NoSuchFile,
    PermissionDenied,
    IsADirectory,
    FileTooLarge,
    NoSpaceLeft,
    ReadOnlyFileSystem,

    Count // not a text: the number of texts
};

struct TextRow {
    Text id;
    const char* english; // UTF-8
    const char* russian; // UTF-8
};

// Every text, in the order of Text.
std::span<const TextRow> TextTable();

// A reason the system gave for a failed file operation, in the tool's
// language where the table has it, else as the system put it.
std::string SystemReason(const std::string& reason);

// Whether these settings choose Russian (nullptr: not set).
bool ChoosesRussian(const char* lcAll, const char* lcMessages, const char* lang);

// The text in the language of the environment (read once), with %1, %2,
// ... replaced by args in order.
std::string Tr(Text id, std::initializer_list<std::string_view> args = {});

} // namespace zavro::cli
