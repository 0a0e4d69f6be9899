#include "services/file_writer.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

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
    return {};
}

WriteOutcome SafeFileWriter::WriteFile(const std::string& path, std::string_view bytes) {
    const QString name = QString::fromStdString(path);
    const QFileInfo target(name);
    if (target.exists() && (target.isDir() || !target.isWritable())) return WriteOutcome::CannotReplace;
    QSaveFile out(name);
    // A rename is the only way the target changes; never a direct write.
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly)) return WriteOutcome::CannotCreate;
    if (!WriteBody(out, bytes)) {
        out.cancelWriting();
        return WriteOutcome::CannotCreate; // the destructor removes the temporary file
    }
    // commit() flushes the file to the disk before renaming it over the target.
    if (!out.commit()) return WriteOutcome::CannotCreate;
    if (!SyncFolder(QFile::encodeName(target.absolutePath()).toStdString()))
        return WriteOutcome::CannotCreate;
    return WriteOutcome::Written;
}

bool SafeFileWriter::SyncFolder(const std::string& folder) {
#ifdef Q_OS_UNIX
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    int result = ::fsync(fd);
    // A file system that cannot flush a folder at all (it keeps no separate
    // folder data to flush) has nothing more to put on the medium.
    if (result != 0 && (errno == EINVAL || errno == ENOTSUP)) result = 0;
    ::close(fd);
    return result == 0;
#else
    (void)folder;
    return true;
#endif
}

bool SafeFileWriter::WriteBody(QIODevice& out, std::string_view bytes) {
    const auto size = static_cast<qint64>(bytes.size());
    qint64 done = 0;
    while (done < size) {
        const qint64 n = out.write(bytes.data() + done, size - done);
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

} // namespace zavro
