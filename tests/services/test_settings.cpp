// Work settings: defaults, the round trip through a settings file, stored
// values that read as defaults, and the path and port helpers.
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include "services/settings_store.h"
#include "services/work_settings.h"

using namespace zavro;

class SettingsTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before every test function, so each test gets a fresh empty folder and
    // ZAVRO6IP_SETTINGS points at a settings file there that does not exist yet.
    void init();
    void missingValuesGiveDefaults();
    void roundTrip();
    void storedValues_data();
    void storedValues();
    void writeFailureIsReported();
    void trailingSeparator_data();
    void trailingSeparator();
    void programFolder_data();
    void programFolder();
    void portDevice_data();
    void portDevice();

private:
    // Writes one raw value to the settings file, bypassing SaveWorkSettings, so a test can plant
    // any text under a value name; sync() puts it on disk before LoadWorkSettings reads it.
    QString WriteRaw(const QString& name, const QString& value);
    // Owned through unique_ptr so that init() can replace the previous test's folder, which
    // removes it.
    std::unique_ptr<QTemporaryDir> dir_;
    QString file_;
};

void SettingsTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    file_ = dir_->filePath("settings.ini");
    // WorkSettingsLocation() follows this variable, as missingValuesGiveDefaults checks, so every
    // test reads and writes only its own file.
    qputenv("ZAVRO6IP_SETTINGS", file_.toLocal8Bit());
}

QString SettingsTest::WriteRaw(const QString& name, const QString& value) {
    QSettings raw(file_, QSettings::IniFormat);
    raw.setValue(name, value);
    raw.sync();
    return raw.fileName();
}

void SettingsTest::missingValuesGiveDefaults() {
    QCOMPARE(WorkSettingsLocation(), file_);
    // The fields are preset to values unlike the defaults, so each check below proves that
    // LoadWorkSettings wrote the field and did not just leave it alone.
    TParamWork w;
    w.ProgramPath = "/opt/zavro/";
    w.HideHint = true;
    w.MaskMode = false;
    w.MaskIdent3 = 0;
    w.KeepHistory = false;
    LoadWorkSettings(w);
    QCOMPARE(w.HideHint, false);
    QCOMPARE(w.PortTM, 0);
    QCOMPARE(w.OwfsAdapter, std::string());
    QCOMPARE(w.ListModeOpenSave, false);
    // With nothing stored, the save folder falls back to ProgramPath as it was before the load,
    // here "/opt/zavro/".
    QCOMPARE(w.ListPathSave, std::string("/opt/zavro/"));
    QCOMPARE(w.MaskMode, true);
    QCOMPARE(w.MaskPref, std::string("GSM4"));
    QCOMPARE(w.MaskDelim1, std::string("_"));
    QCOMPARE(w.MaskDelim2, std::string("_"));
    QCOMPARE(w.MaskDelim3, std::string("_"));
    QCOMPARE(w.MaskSuff, std::string());
    QCOMPARE(int(w.MaskIdent1), 1);
    QCOMPARE(int(w.MaskIdent2), 2);
    QCOMPARE(int(w.MaskIdent3), 3);
    QCOMPARE(int(w.MaskIdent4), 4);
    QCOMPARE(w.KeepHistory, true);
    QCOMPARE(w.HistoryName, std::string());
    QCOMPARE(w.HistoryEmail, std::string());
    QVERIFY(!QFile::exists(file_)); // reading writes nothing
}

// Each field is given a value unlike its default, including Cyrillic text and a comma in a path,
// so a value lost or mangled by the INI file shows up.
void SettingsTest::roundTrip() {
    TParamWork w;
    w.HideHint = true;
    w.PortTM = 103;
    w.OwfsAdapter = "localhost:4304";
    w.ListModeOpenSave = true;
    w.ListPathSave = "/home/user/Конфигурации, 2024/";
    w.MaskMode = false;
    w.MaskPref = "Объект";
    w.MaskDelim1 = "-";
    w.MaskDelim2 = ";";
    w.MaskDelim3 = "=";
    w.MaskSuff = "v1";
    w.MaskIdent1 = 2;
    w.MaskIdent2 = 0;
    w.MaskIdent3 = 4;
    w.MaskIdent4 = 1;
    w.KeepHistory = false;
    w.HistoryName = "Иван Петров";
    w.HistoryEmail = "ivan@office";
    w.OfficeUrl = "ssh://git@office/configs.git";
    w.OfficeKeyFile = "/home/user/.ssh/id_ed25519";
    QVERIFY(SaveWorkSettings(w));

    TParamWork back;
    // A different ProgramPath makes sure ListPathSave comes back from the file and not from its
    // ProgramPath fallback.
    back.ProgramPath = "/elsewhere/";
    LoadWorkSettings(back);
    QCOMPARE(back.HideHint, true);
    QCOMPARE(back.PortTM, 103);
    QCOMPARE(back.OwfsAdapter, w.OwfsAdapter);
    QCOMPARE(back.ListModeOpenSave, true);
    QCOMPARE(back.ListPathSave, w.ListPathSave);
    QCOMPARE(back.MaskMode, false);
    QCOMPARE(back.MaskPref, w.MaskPref);
    QCOMPARE(back.MaskDelim1, w.MaskDelim1);
    QCOMPARE(back.MaskDelim2, w.MaskDelim2);
    QCOMPARE(back.MaskDelim3, w.MaskDelim3);
    QCOMPARE(back.MaskSuff, w.MaskSuff);
    QCOMPARE(int(back.MaskIdent1), 2);
    QCOMPARE(int(back.MaskIdent2), 0);
    QCOMPARE(int(back.MaskIdent3), 4);
    QCOMPARE(int(back.MaskIdent4), 1);
    QCOMPARE(back.KeepHistory, false);
    QCOMPARE(back.HistoryName, w.HistoryName);
    QCOMPARE(back.HistoryEmail, w.HistoryEmail);
    QCOMPARE(back.OfficeUrl, w.OfficeUrl);
    QCOMPARE(back.OfficeKeyFile, w.OfficeKeyFile);

    // Booleans are stored as the integers 0 and 1, under the value names.
    QSettings raw(file_, QSettings::IniFormat);
    QCOMPARE(raw.value("HideHint").toString(), QString("1"));
    QCOMPARE(raw.value("MaskMode").toString(), QString("0"));
    QCOMPARE(raw.value("ListModeOpenSave").toString(), QString("1"));
    QCOMPARE(raw.value("PortTM").toString(), QString("103"));
    QCOMPARE(raw.value("OwfsAdapter").toString(), QString("localhost:4304"));
    QCOMPARE(raw.value("MaskIdent1").toString(), QString("2"));
    QCOMPARE(raw.value("MaskPref").toString(), QString("Объект"));
    QCOMPARE(raw.value("KeepHistory").toString(), QString("0"));
    // ProgramPath is not part of the saved settings.
    QVERIFY(!raw.contains("ProgramPath"));
}

void SettingsTest::storedValues_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("expected");
    // Each row stores raw text under a value name, then reads one field back as an int. For
    // example, MaskIdent2 set to 9 or -1 reads as its default 2, while 0 is kept.
    QTest::newRow("MaskIdent2 9 reads 2") << "MaskIdent2" << "9" << "MaskIdent2" << 2;
    QTest::newRow("MaskIdent2 -1 reads 2") << "MaskIdent2" << "-1" << "MaskIdent2" << 2;
    QTest::newRow("MaskIdent2 0 reads 0") << "MaskIdent2" << "0" << "MaskIdent2" << 0;
    QTest::newRow("MaskIdent4 text reads 4") << "MaskIdent4" << "x" << "MaskIdent4" << 4;
    // For the booleans, 0 reads false and any other text, digits or not, reads true.
    QTest::newRow("MaskMode 0 is false") << "MaskMode" << "0" << "MaskMode" << 0;
    QTest::newRow("MaskMode 5 is true") << "MaskMode" << "5" << "MaskMode" << 1;
    QTest::newRow("MaskMode text is true") << "MaskMode" << "abc" << "MaskMode" << 1;
    QTest::newRow("HideHint 7 is true") << "HideHint" << "7" << "HideHint" << 1;
    QTest::newRow("HideHint 0 is false") << "HideHint" << "0" << "HideHint" << 0;
    QTest::newRow("ListModeOpenSave 1") << "ListModeOpenSave" << "1" << "ListModeOpenSave" << 1;
    QTest::newRow("PortTM 12") << "PortTM" << "12" << "PortTM" << 12;
    // A port stored as text that is not a number reads as 0, the same as no port.
    QTest::newRow("PortTM text reads 0") << "PortTM" << "COM3" << "PortTM" << 0;
}

void SettingsTest::storedValues() {
    QFETCH(QString, name);
    QFETCH(QString, stored);
    QFETCH(QString, field);
    QFETCH(int, expected);
    WriteRaw(name, stored);
    TParamWork w;
    LoadWorkSettings(w);
    // Picks the field named in the row's field column. Any name not listed falls through to
    // PortTM.
    const int value = field == "MaskIdent2"         ? w.MaskIdent2
                      : field == "MaskIdent4"       ? w.MaskIdent4
                      : field == "MaskMode"         ? int(w.MaskMode)
                      : field == "HideHint"         ? int(w.HideHint)
                      : field == "ListModeOpenSave" ? int(w.ListModeOpenSave)
                                                    : w.PortTM;
    QCOMPARE(value, expected);
}

void SettingsTest::writeFailureIsReported() {
    // A plain file stands where the settings folder should be, so the settings file under it
    // cannot be created.
    QFile blocker(dir_->filePath("not-a-folder"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // This overrides only this test's path; the next init() sets it back.
    qputenv("ZAVRO6IP_SETTINGS", dir_->filePath("not-a-folder/settings.ini").toLocal8Bit());
    QVERIFY(!SaveWorkSettings(TParamWork()));
}

void SettingsTest::trailingSeparator_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("result");
    QTest::newRow("added") << "/tmp/Work" << "/tmp/Work/";
    QTest::newRow("kept") << "/tmp/Work/" << "/tmp/Work/";
    // An empty path becomes "/" and not an empty string.
    QTest::newRow("empty") << "" << "/";
}

void SettingsTest::trailingSeparator() {
    QFETCH(QString, path);
    QFETCH(QString, result);
    QCOMPARE(QString::fromStdString(WithTrailingSeparator(path.toStdString())), result);
}

void SettingsTest::programFolder_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("folder");
    QTest::newRow("full path") << "/opt/zavro/bin/zavro6ip" << "/opt/zavro/bin/";
    QTest::newRow("root") << "/zavro6ip" << "/";
    // The folder keeps its trailing separator, and a bare file name has no folder, which gives an
    // empty string.
    QTest::newRow("no separator") << "zavro6ip" << "";
}

void SettingsTest::programFolder() {
    QFETCH(QString, file);
    QFETCH(QString, folder);
    QCOMPARE(QString::fromStdString(ProgramFolderOf(file.toStdString())), folder);
}

void SettingsTest::portDevice_data() {
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("device");
    // The rows map numbers to devices. 1 to 99 give /dev/ttyS with one less (4 gives ttyS3), 101
    // upward give ttyUSB counted from 101 (103 gives ttyUSB2), and 201 gives ttyACM0. The values
    // 0, 100, 300 and -1 give no device.
    QTest::newRow("none") << 0 << "";
    QTest::newRow("COM1") << 1 << "/dev/ttyS0";
    QTest::newRow("COM4") << 4 << "/dev/ttyS3";
    QTest::newRow("COM99") << 99 << "/dev/ttyS98";
    QTest::newRow("100") << 100 << "";
    QTest::newRow("USB 0") << 101 << "/dev/ttyUSB0";
    QTest::newRow("USB 2") << 103 << "/dev/ttyUSB2";
    QTest::newRow("ACM 0") << 201 << "/dev/ttyACM0";
    QTest::newRow("300") << 300 << "";
    QTest::newRow("negative") << -1 << "";
}

void SettingsTest::portDevice() {
    QFETCH(int, port);
    QFETCH(QString, device);
    QCOMPARE(QString::fromStdString(PortTMDevice(port)), device);
}

QTEST_MAIN(SettingsTest)
#include "test_settings.moc"
