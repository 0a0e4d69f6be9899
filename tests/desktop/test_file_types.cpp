// The file types the package registers with the desktop: the type database
// built from the installed XML (as update-mime-database builds it after
// installing) tells a configuration by its first line, an encrypted container
// by its extension, and leaves every other .ini and text file alone.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr const char* kConfig = "application/x-zavro6ip-config";
constexpr const char* kContainer = "application/x-zavro6ip-container";

} // namespace

class TestFileTypes : public QObject {
    Q_OBJECT
    QTemporaryDir data_;

private slots:
    void initTestCase() {
        // The database of the system plus ours, as after installing; it must
        // be in place before the first look-up reads the databases.
        const QString packages = data_.filePath(QStringLiteral("mime/packages"));
        QVERIFY(QDir().mkpath(packages));
        QVERIFY(QFile::copy(QStringLiteral(ZAVRO_MIME_XML), packages + QStringLiteral("/zavro6ip.xml")));
        qputenv("XDG_DATA_HOME", data_.path().toLocal8Bit());
        qputenv("XDG_DATA_DIRS", QByteArray("/usr/share"));
        QProcess update;
        update.start(QStringLiteral(ZAVRO_UPDATE_MIME_DATABASE), {data_.filePath(QStringLiteral("mime"))});
        QVERIFY(update.waitForFinished(30000));
        QVERIFY2(update.exitCode() == 0 && update.readAllStandardError().isEmpty(),
                 "update-mime-database rejects the types");
    }

    void typeOfFile_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("type");
        const QByteArray config = "Korvant-Config GSM4 soft v.3.0       \r\nfe-    \r\n";
        QTest::newRow("configuration") << "site.ini" << config << kConfig;
        QTest::newRow("configuration, upper-case extension") << "SITE.INI" << config << kConfig;
        QTest::newRow("configuration without extension") << "config" << config << kConfig;
        QTest::newRow("container") << "site.cry" << QByteArray("\xC7\xC0\xC2\xD0\xCE\r\n0123456789") << kContainer;
        QTest::newRow("container, upper-case") << "SITE.CRY" << QByteArray(16, '\x7F') << kContainer;
        QTest::newRow("settings of another program") << "other.ini" << QByteArray("[General]\nsize=3\n")
                                                     << "text/plain";
        QTest::newRow("text") << "notes.txt" << QByteArray("Korvant-Config is the first line\n")
                              << "text/plain";
    }
    void typeOfFile() {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, type);
        QTemporaryDir dir;
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        const QMimeType found = QMimeDatabase().mimeTypeForFile(file.fileName());
        QCOMPARE(found.name(), type);
    }
};

QTEST_MAIN(TestFileTypes)
#include "test_file_types.moc"
