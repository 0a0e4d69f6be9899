// Keeping the files of panel writes in the history folder: exact bytes,
// distinct stamps for writes in one second (two programs included), nothing
// ever replaced, a set dropped whole, the user's modes, and a folder that
// cannot take the copy.
#include <QTest>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "services/panel_history.h"

#include <sys/stat.h>

using namespace zavro;

namespace {

std::string ReadAll(const std::string& path) {
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly)) return "<unreadable>";
    return f.readAll().toStdString();
}

// Every write refused, as on a full or write-protected medium.
class RefusingWriter : public FileWriter {
public:
    int calls = 0;
    ReplaceResult Replace(const std::string& path, std::string_view, unsigned) override {
        ++calls;
        return {ReplaceStatus::CannotCreate, EACCES, path};
    }
};

// Puts each file in place, but its folder is never flushed, as a medium
// that fails under the rename.
class UnflushedWriter : public SafeFileWriter {
public:
    ReplaceResult Replace(const std::string& path, std::string_view bytes, unsigned mode) override {
        ReplaceResult result = SafeFileWriter::Replace(path, bytes, mode);
        if (result.Ok()) result.status = ReplaceStatus::FolderNotFlushed;
        return result;
    }
};

const QDateTime kMoment(QDate(2026, 12, 13), QTime(10, 20, 30));

} // namespace

class TestPanelHistory : public QObject {
    Q_OBJECT
private slots:
    void keepsExactBytesUnderOneStampPerWrite() {
        QTemporaryDir root;
        PanelHistory history(root.path().toStdString(), std::make_shared<SafeFileWriter>(),
                             [] { return kMoment; });
        const std::string ini = "oa-\xCE\xE1\xFA\r\nla3-x   \r\n";
        const std::string cry("\x00\x01\xFF\r\n", 5);
        std::unique_ptr<HistoryWrite> first = history.Begin("0012-AB34-0000");
        QVERIFY(first);
        QCOMPARE(first->Stamp(), std::string("2026-12-13_10-20-30"));
        QCOMPARE(int(first->Keep(KeptKind::Panel, ".ini", ini)), int(WriteOutcome::Written));
        QCOMPARE(ReadAll(first->Kept()), ini);
        QCOMPARE(int(first->Keep(KeptKind::Panel, ".cry", cry)), int(WriteOutcome::Written));
        QCOMPARE(ReadAll(first->Kept()), cry);

        // A second write of the same second, begun while the first is still
        // going (another program), takes a stamp of its own.
        std::unique_ptr<HistoryWrite> second = history.Begin("0012-AB34-0000");
        QVERIFY(second);
        QCOMPARE(second->Stamp(), std::string("2026-12-13_10-20-30-2"));
        QCOMPARE(int(first->Keep(KeptKind::Written, ".ini", "written")), int(WriteOutcome::Written));
        QCOMPARE(int(second->Keep(KeptKind::Written, ".ini", "again")), int(WriteOutcome::Written));
        first.reset();
        const QDir folder(root.filePath(QStringLiteral("0012-AB34-0000")));
        QCOMPARE(folder.entryList(QDir::Files, QDir::Name),
                 (QStringList{"2026-12-13_10-20-30-2_записано.ini", "2026-12-13_10-20-30_записано.ini",
                              "2026-12-13_10-20-30_прибор.cry", "2026-12-13_10-20-30_прибор.ini"}));
        QCOMPARE(ReadAll(folder.filePath(QStringLiteral("2026-12-13_10-20-30_записано.ini")).toStdString()),
                 std::string("written"));
        // A kept file is never written over.
        QCOMPARE(int(second->Keep(KeptKind::Written, ".ini", "third")), int(WriteOutcome::CannotReplace));
        QCOMPARE(ReadAll(second->Kept()), std::string("again"));
        second.reset();
        // The reservations are gone with their writes.
        QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden).size(), 4);
    }

    // The history holds codes and keys: the user's alone.
    void foldersAndFilesAreTheUsersAlone() {
        QTemporaryDir data;
        const QString root = data.filePath(QStringLiteral("a/history"));
        PanelHistory history(root.toStdString());
        std::unique_ptr<HistoryWrite> write = history.Begin("0012-AB34-0000");
        QVERIFY(write);
        QCOMPARE(int(write->Keep(KeptKind::Panel, ".ini", "x")), int(WriteOutcome::Written));
        const auto mode = [](const QString& path) {
            struct stat st {};
            return ::stat(path.toLocal8Bit().constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
        };
        QCOMPARE(mode(data.filePath(QStringLiteral("a"))), 0700);
        QCOMPARE(mode(root), 0700);
        QCOMPARE(mode(root + QStringLiteral("/0012-AB34-0000")), 0700);
        QCOMPARE(mode(QString::fromStdString(write->Kept())), 0600);
    }

    // A write that never happened leaves nothing of its set.
    void aDroppedSetLeavesNoEntry() {
        QTemporaryDir root;
        PanelHistory history(root.path().toStdString(), std::make_shared<SafeFileWriter>(),
                             [] { return kMoment; });
        std::unique_ptr<HistoryWrite> done = history.Begin("0012-AB34-0000");
        QCOMPARE(int(done->Keep(KeptKind::Panel, ".ini", "done")), int(WriteOutcome::Written));
        done.reset();
        std::unique_ptr<HistoryWrite> dropped = history.Begin("0012-AB34-0000");
        QCOMPARE(int(dropped->Keep(KeptKind::Panel, ".ini", "dropped")), int(WriteOutcome::Written));
        dropped->Drop();
        dropped.reset();
        QCOMPARE(QDir(root.filePath(QStringLiteral("0012-AB34-0000"))).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"2026-12-13_10-20-30_прибор.ini"});
    }

    // A copy in place but not confirmed is part of the set: dropped with it.
    void anUnconfirmedCopyIsDroppedWithTheSet() {
        QTemporaryDir root;
        PanelHistory history(root.path().toStdString(), std::make_shared<UnflushedWriter>());
        std::unique_ptr<HistoryWrite> write = history.Begin("0012-AB34-0000");
        QVERIFY(write);
        QCOMPARE(int(write->Keep(KeptKind::Panel, ".ini", "x")), int(WriteOutcome::CannotCreate));
        write->Drop();
        write.reset();
        QCOMPARE(QDir(root.filePath(QStringLiteral("0012-AB34-0000"))).entryList(QDir::Files | QDir::Hidden),
                 QStringList{});
    }

    void aFolderThatCannotBeMade() {
        QTemporaryDir dir;
        // A file where the history's folder should be.
        const QString blocked = dir.filePath(QStringLiteral("history"));
        QFile file(blocked);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        PanelHistory history(blocked.toStdString());
        QVERIFY(!history.Begin("0012-AB34-0000"));
        QVERIFY(QFileInfo(blocked).isFile());
        const WriteFailureText text = DescribeHistoryFailure(history.Folder("0012-AB34-0000"));
        QVERIFY(text.message.contains(QStringLiteral("не заменена")));
        QVERIFY(text.recommendation.endsWith(blocked + QStringLiteral("/0012-AB34-0000")));
    }

    void aWriteThatFails() {
        QTemporaryDir root;
        auto writer = std::make_shared<RefusingWriter>();
        PanelHistory history(root.path().toStdString(), writer, [] { return kMoment; });
        std::unique_ptr<HistoryWrite> write = history.Begin("без идентификатора");
        QVERIFY(write);
        QCOMPARE(int(write->Keep(KeptKind::Panel, ".ini", "x")), int(WriteOutcome::CannotCreate));
        QCOMPARE(writer->calls, 1);
        QVERIFY(write->Kept().empty());
        QVERIFY(QDir(root.filePath(QStringLiteral("без идентификатора"))).isEmpty());
    }

    void localTime() {
        const HistoryTime t = ToHistoryTime(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
        QCOMPARE(HistoryStamp(t), std::string("2026-01-02_03-04-05"));
    }
};

QTEST_MAIN(TestPanelHistory)
#include "test_panel_history.moc"
