/*
 * Maps the core writer's replace statuses onto the window's two failure kinds and gives their
 * texts. Also provides the program's writer, which hands each replace straight to ReplaceFile.
 */
#include "services/file_writer.h"

namespace zavro {

WriteFailureText DescribeWriteFailure(WriteOutcome outcome) {
    switch (outcome) {
    case WriteOutcome::Written: break;
    case WriteOutcome::CannotReplace:
        return {QStringLiteral("Ошибка записи в файл - файл не может быть записан"),
                QStringLiteral("Проверьте отсутствие запрета записи")};
    case WriteOutcome::CannotCreate:
        return {QStringLiteral("Ошибка записи в файл - файл не может быть создан"),
                QStringLiteral("Проверьте отсутствие запрета записи и наличие свободного места")};
    }
    // Written gets empty texts, and so does any value outside the enum.
    return {};
}

WriteOutcome ToWriteOutcome(const ReplaceResult& result) {
    switch (result.status) {
    case ReplaceStatus::Replaced: return WriteOutcome::Written;
    case ReplaceStatus::NotRegular:
    // Statuses about the existing target map to CannotReplace; all others, and any unlisted value,
    // fall through to CannotCreate below.
    case ReplaceStatus::NotWritable: return WriteOutcome::CannotReplace;
    case ReplaceStatus::CannotCreate:
    case ReplaceStatus::CannotWrite:
    case ReplaceStatus::CannotRename:
    case ReplaceStatus::FolderNotFlushed: break;
    }
    return WriteOutcome::CannotCreate;
}

ReplaceResult SafeFileWriter::Replace(const std::string& path, std::string_view bytes, unsigned newFileMode) {
    // Path, bytes and mode go unchanged to the core writer.
    return ReplaceFile(path, bytes, newFileMode);
}

} // namespace zavro
