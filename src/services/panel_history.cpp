/*
 * Keeps the files of one panel write as a set. PanelHistory::Begin makes the panel's folder and
 * reserves a time stamp, and the HistoryWrite it returns stores each file under that stamp through
 * the shared FileWriter. It remembers every file put in place, so Drop can unlink them all.
 * Destroying the HistoryWrite releases the stamp but leaves its files. Also converts moments to
 * the history's local time and builds the error texts for history failures.
 */
#include "services/panel_history.h"

#include <QFile>

#include <unistd.h>

#include "format/file_list.h"

namespace zavro {

namespace {

// Paths are held as raw bytes; QFile::decodeName gives the QString form used for QFile calls and
// for the texts shown.
QString Shown(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

QString CheckFolder(const std::string& folder) {
    return QStringLiteral("Проверьте отсутствие запрета записи и наличие свободного места в папке ") +
           Shown(folder);
}

} // namespace

HistoryWrite::HistoryWrite(std::string folder, std::string stamp, std::shared_ptr<FileWriter> writer)
    : folder_(std::move(folder)), stamp_(std::move(stamp)), writer_(std::move(writer)) {}

HistoryWrite::~HistoryWrite() { ReleaseHistoryStamp(folder_, stamp_); }

WriteOutcome HistoryWrite::Keep(KeptKind kind, std::string_view extension, std::string_view bytes) {
    const std::string path = JoinPath(folder_, KeptFileName(stamp_, kind, extension));
    // A kept file is never replaced: the stamp is this write's alone, so a
    // name already taken means something else put it there.
    if (QFile::exists(Shown(path))) return WriteOutcome::CannotReplace;
    const ReplaceResult result = writer_->Replace(path, bytes, kKeptFileMode);
    // A copy in place but not confirmed on the medium belongs to the set
    // too: dropping the set removes it.
    if (result.Renamed()) made_.push_back(path);
    // Kept() names only a file whose write fully succeeded; each successful Keep overwrites it
    // with the newest path.
    if (result.Ok()) kept_ = path;
    return ToWriteOutcome(result);
}

void HistoryWrite::Drop() {
    // Failed unlinks are ignored; both lists are cleared either way, so a second Drop does
    // nothing.
    for (const std::string& path : made_)
        ::unlink(path.c_str());
    made_.clear();
    kept_.clear();
}

PanelHistory::PanelHistory(std::string root, std::shared_ptr<FileWriter> writer, Clock clock)
    : root_(std::move(root)), writer_(std::move(writer)), clock_(std::move(clock)) {
    // An empty clock falls back to the current time.
    if (!clock_) clock_ = [] { return QDateTime::currentDateTime(); };
}

std::unique_ptr<HistoryWrite> PanelHistory::Begin(const std::string& identName) {
    int error = 0;
    // error is filled by the helpers but not passed on: the caller sees only a null result.
    if (!MakeHistoryFolder(root_, identName, error)) return nullptr;
    const std::string folder = Folder(identName);
    std::string stamp = ReserveHistoryStamp(folder, ToHistoryTime(clock_()), error);
    // An empty stamp means none could be reserved.
    if (stamp.empty()) return nullptr;
    return std::make_unique<HistoryWrite>(folder, std::move(stamp), writer_);
}

HistoryTime ToHistoryTime(const QDateTime& time) {
    // The moment is converted to local time first, so a UTC moment is stamped by the local clock;
    // milliseconds are dropped.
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
