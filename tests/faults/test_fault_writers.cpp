// The window's writers under injected I/O faults (the fault build only,
// run by scripts/faults): libfiu's failure points of the core writer are
// enabled at random while a writer runs, and afterwards either the write
// succeeded and its targets are complete, or it reported a failure and
// every target is byte-identical to before; no temporary file is left.
//
// FAULT_RUNS (default 200) runs per writer, FAULT_PROBABILITY (default 0.05)
// the chance of each failure point to fail. Each writer prints its figures.
#define QTEST_QPA_MOUSE_HANDLING
#include <QTest>

#include <QDirIterator>

#include <fiu-control.h>
#include <fiu.h>

#include "app/document_fixture.h"
#include "services/file_writer.h"
#include "services/panel_history.h"
#include "ui/panel_write.h"
#include "widgets/messages/error_message.h"
#include "widgets/messages/ok_message.h"

using namespace zavro;
using namespace zavro::ui;
using namespace fixture;

namespace {

int Runs() { return qEnvironmentVariableIsSet("FAULT_RUNS") ? qEnvironmentVariableIntValue("FAULT_RUNS") : 200; }
float Probability() {
    return qEnvironmentVariableIsSet("FAULT_PROBABILITY") ? qEnvironmentVariable("FAULT_PROBABILITY").toFloat() : 0.05f;
}

// The failure points of the core writer, enabled while it lives.
struct Faults {
    Faults() { fiu_enable_random("zavro/*", 1, nullptr, 0, Probability()); }
    ~Faults() { fiu_disable("zavro/*"); }
};

// Every file under folder (hidden ones included), relative, with its bytes.
std::map<QString, std::string> Tree(const QString& folder) {
    std::map<QString, std::string> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files[QDir(folder).relativeFilePath(path)] = ReadBytes(path);
    }
    return files;
}

bool AnyHidden(const std::map<QString, std::string>& tree) {
    for (const auto& [name, bytes] : tree)
        if (QFileInfo(name).fileName().startsWith(QLatin1Char('.'))) return true;
    return false;
}

std::string PanelText(const char* name) {
    T_Command_DEVICE d;
    d.SetDefaults();
    d.Set_DeviceName(W(name));
    d.Set_Ident("0012AB340000");
    d.Set_FileKey(W("Ключ-0"));
    d.Set_FileKeyOld(W("Ключ-0"));
    return ConfigurationText(d);
}

} // namespace

class TestFaultWriters : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(fiu_init(0) == 0); }

    // The window's save (and the PDF's, and every FileWriter's): the
    // adapter over the core writer.
    void save() {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("config.ini"));
        const std::string oldBytes = PanelText("Склад 6");
        const std::string newBytes = PanelText("Склад 7") + std::string(200000, ' ');
        SafeFileWriter writer;
        int written = 0, refused = 0, unconfirmed = 0;
        for (int run = 0; run < Runs(); ++run) {
            WriteBytes(target, oldBytes);
            ReplaceResult result;
            {
                Faults faults;
                result = writer.Replace(target.toStdString(), newBytes, 0666);
            }
            const std::string now = ReadBytes(target);
            if (result.Ok()) {
                QVERIFY(now == newBytes);
                ++written;
            } else if (result.Renamed()) {
                QVERIFY(now == newBytes); // replaced, not confirmed on the medium
                ++unconfirmed;
            } else {
                QVERIFY2(now == oldBytes, qPrintable(QString::number(run)));
                ++refused;
            }
            QVERIFY(!AnyHidden(Tree(dir.path())));
        }
        qInfo("save: %d runs: %d written, %d failed with the old file intact, %d replaced but the folder "
              "not flushed (reported)", Runs(), written, refused, unconfirmed);
    }

    // "В устройство...": the panel's disk and the history's copies.
    void panelWrite() {
        QTemporaryDir work, disk, data;
        const QString source = work.filePath(QStringLiteral("source.ini"));
        WriteBytes(source, ConfigText("Склад 7", "0012AB340000"));
        auto program = Start({source.toStdString()});
        QVERIFY(program);
        OfferDisk(*program, disk.path());
        const QString root = data.filePath(QStringLiteral("history"));
        program->FormMain->Documents()->PanelWrite().SetHistory(std::make_shared<PanelHistory>(root.toStdString()));
        const std::string oldBytes = PanelText("Склад 6");
        const QString config = disk.filePath(QStringLiteral("config.ini"));
        const QString clock = disk.filePath(QStringLiteral("clock.txt"));
        int done = 0, untouched = 0, partial = 0;
        for (int run = 0; run < Runs(); ++run) {
            QDir(root).removeRecursively();
            QFile::remove(clock);
            WriteBytes(config, oldBytes);
            QString last;
            ModalScript script;
            script.Then(ChooseFirstDisk()).Then(AnswerPanelWrite(nullptr)).Then([&](QWidget* w) {
                if (auto* ok = qobject_cast<TFormOkMessage*>(w)) last = ok->StaticTextRecomendation->text();
                if (auto* error = qobject_cast<TFormErrorMessage*>(w)) last = error->ST_Message->text();
                Press(w, Qt::Key_Return);
            });
            {
                Faults faults;
                Push(program->FormMain->B_SaveToDevice);
                QVERIFY2(Finish(script), qPrintable(QString::number(run)));
            }
            const std::string written = ConfigurationText(*program->WorkDevice);
            const std::string now = ReadBytes(config);
            const auto history = Tree(root);
            QVERIFY2(!AnyHidden(history) && !AnyHidden(Tree(disk.path())), qPrintable(QString::number(run)));
            // What the history holds: the panel's copy and the written one,
            // of one stamp, each complete.
            for (const auto& [name, bytes] : history) {
                if (name.endsWith(QStringLiteral("_прибор.ini"))) QVERIFY(bytes == oldBytes);
                else if (name.endsWith(QStringLiteral("_записано.ini"))) QVERIFY(bytes == written);
                else QFAIL(qPrintable(name));
            }
            if (last == QStringLiteral("Файлы успешно записаны в устройство")) {
                QVERIFY(now == written);
                QVERIFY(ReadBytes(clock) == std::string(kClockFileText));
                QCOMPARE(int(history.size()), 2);
                ++done;
            } else if (now == oldBytes) {
                // Nothing replaced: no history entry for a write that never happened.
                QVERIFY2(history.empty(), qPrintable(last));
                QVERIFY(!QFile::exists(clock));
                ++untouched;
            } else {
                // config.ini replaced, something after it failed: reported.
                QVERIFY2(now == written, qPrintable(QString::number(run)));
                ++partial;
            }
        }
        qInfo("panel write: %d runs: %d written, %d failed with the panel's files intact and no history "
              "entry, %d reported as partial (config.ini in place)", Runs(), done, untouched, partial);
    }
};

QTEST_MAIN(TestFaultWriters)
#include "test_fault_writers.moc"
