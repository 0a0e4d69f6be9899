#include "services/panel_history.h"

#include <QDir>
#include <QFile>

#include "format/file_list.h"

namespace zavro {

namespace {

QString Shown(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

QString CheckFolder(const std::string& folder) {
    return QStringLiteral("Проверьте отсутствие запрета записи и наличие свободного места в папке ") +
           Shown(folder);
}

} // namespace

PanelHistory::PanelHistory(std::string root, std::shared_ptr<FileWriter> writer, Clock clock)
    : root_(std::move(root)), writer_(std::move(writer)), clock_(std::move(clock)) {
    if (!clock_) clock_ = [] { return QDateTime::currentDateTime(); };
}

bool PanelHistory::Begin(const std::string& identName) {
    folder_ = Folder(identName);
    stamp_.clear();
    kept_.clear();
    if (!QDir().mkpath(Shown(folder_))) return false;
    stamp_ = FreeHistoryStamp(folder_, ToHistoryTime(clock_()));
    return true;
}

WriteOutcome PanelHistory::Keep(KeptKind kind, std::string_view extension, std::string_view bytes) {
    const std::string path = JoinPath(folder_, KeptFileName(stamp_, kind, extension));
    // A kept file is never replaced: a name already taken (by another
    // program writing the same panel's history) is refused.
    if (QFile::exists(Shown(path))) return WriteOutcome::CannotReplace;
    const WriteOutcome outcome = writer_->WriteFile(path, bytes);
    if (outcome == WriteOutcome::Written) kept_ = path;
    return outcome;
}

HistoryTime ToHistoryTime(const QDateTime& time) {
    const QDateTime local = time.toLocalTime();
    const QDate d = local.date();
    const QTime t = local.time();
    return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()};
}

WriteFailureText DescribeHistoryFailure(const std::string& folder) {
    return {QStringLiteral("Копия конфигурации прибора не может быть сохранена в истории - "
                           "конфигурация в приборе не заменена"),
            CheckFolder(folder)};
}

WriteFailureText DescribeWrittenNotKept(const std::string& folder) {
    return {QStringLiteral("Файлы записаны в устройство, но копия записанной конфигурации "
                           "не сохранена в истории"),
            CheckFolder(folder)};
}

} // namespace zavro
