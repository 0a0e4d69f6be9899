// Keeping the files of panel writes in the history folder: exact bytes,
// distinct names for writes in one second, nothing ever replaced, and a
// folder that cannot take the copy.
#include <QTest>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "services/panel_history.h"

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
    WriteOutcome WriteFile(const std::string&, std::string_view) override {
        ++calls;
        return WriteOutcome::CannotCreate;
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
        QVERIFY(history.Begin("0012-AB34-0000"));
        QCOMPARE(history.Stamp(), std::string("2026-12-13_10-20-30"));
        QCOMPARE(int(history.Keep(KeptKind::Panel, ".ini", ini)), int(WriteOutcome::Written));
        QCOMPARE(ReadAll(history.Kept()), ini);
        QCOMPARE(int(history.Keep(KeptKind::Panel, ".cry", cry)), int(WriteOutcome::Written));
        QCOMPARE(ReadAll(history.Kept()), cry);
        QCOMPARE(int(history.Keep(KeptKind::Written, ".ini", "written")), int(WriteOutcome::Written));

        // The second write of the same second takes a stamp of its own.
        QVERIFY(history.Begin("0012-AB34-0000"));
        QCOMPARE(history.Stamp(), std::string("2026-12-13_10-20-30-2"));
        QCOMPARE(int(history.Keep(KeptKind::Written, ".ini", "again")), int(WriteOutcome::Written));
        const QDir folder(root.filePath(QStringLiteral("0012-AB34-0000")));
        QCOMPARE(folder.entryList(QDir::Files, QDir::Name),
                 (QStringList{"2026-12-13_10-20-30-2_записано.ini", "2026-12-13_10-20-30_записано.ini",
                              "2026-12-13_10-20-30_прибор.cry", "2026-12-13_10-20-30_прибор.ini"}));
        QCOMPARE(ReadAll(folder.filePath(QStringLiteral("2026-12-13_10-20-30_записано.ini")).toStdString()),
                 std::string("written"));
        // A kept file is never written over.
        QCOMPARE(int(history.Keep(KeptKind::Written, ".ini", "third")), int(WriteOutcome::CannotReplace));
        QCOMPARE(ReadAll(history.Kept()), std::string("again"));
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
        QVERIFY(history.Begin("без идентификатора"));
        QCOMPARE(int(history.Keep(KeptKind::Panel, ".ini", "x")), int(WriteOutcome::CannotCreate));
        QCOMPARE(writer->calls, 1);
        QVERIFY(history.Kept().empty());
        QVERIFY(QDir(root.filePath(QStringLiteral("без идентификатора"))).isEmpty());
    }

    void localTime() {
        const HistoryTime t = ToHistoryTime(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
        QCOMPARE(HistoryStamp(t), std::string("2026-01-02_03-04-05"));
    }
};

QTEST_MAIN(TestPanelHistory)
#include "test_panel_history.moc"
