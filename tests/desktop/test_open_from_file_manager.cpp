// A configuration opened from a file manager: the desktop entry's command
// line with its %f replaced by the file's name, passed on as main() passes
// its arguments, opens that file in the window, whatever the name holds
// (blanks, Cyrillic letters, bytes that are not UTF-8).
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>
#include <string>
#include <vector>

#include "app/document_fixture.h"
#include "app/program.h"
#include "model/device.h"

using namespace zavro;
using fixture::ConfigText;
using fixture::W;

namespace {

// The words of the desktop entry's Exec line.
QStringList ExecLine() {
    QFile file(QStringLiteral(ZAVRO_DESKTOP_FILE));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1String("Exec=")))
            return line.mid(5).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    return {};
}

} // namespace

class TestOpenFromFileManager : public QObject {
    Q_OBJECT
private slots:
    void opensTheFile_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("plain") << QByteArray("site12.ini");
        QTest::newRow("blanks") << QByteArray("site 12 (copy).ini");
        QTest::newRow("UTF-8") << QByteArray("Склад №7.ini");
        // "Склад.ini" as another system's disk may have named it.
        QTest::newRow("Windows-1251") << QByteArray("\xD1\xEA\xEB\xE0\xE4.ini");
        QTest::newRow("upper-case extension") << QByteArray("config.INI");
    }
    void opensTheFile() {
        QFETCH(QByteArray, name);
        QTemporaryDir dir;
        const std::string path = dir.path().toStdString() + "/" + name.toStdString();
        {
            std::ofstream out(path, std::ios::binary);
            const std::string text = ConfigText("Склад 7", "12AB");
            out.write(text.data(), static_cast<std::streamsize>(text.size()));
        }

        const QStringList exec = ExecLine();
        QCOMPARE(exec, QStringList({QStringLiteral("zavro6ip"), QStringLiteral("%f")}));
        // What the desktop hands to main(): %f is one argument, the name's bytes.
        std::vector<std::string> words;
        for (const QString& word : exec)
            words.push_back(word == QLatin1String("%f") ? path : word.toStdString());
        std::vector<const char*> argv;
        for (const std::string& w : words) argv.push_back(w.c_str());
        const std::vector<std::string> arguments =
            app::ProgramArguments(static_cast<int>(argv.size()), argv.data());
        QCOMPARE(arguments, std::vector<std::string>({path}));

        // Recovery journals of its own: none left by an earlier run is offered.
        qputenv("XDG_STATE_HOME", dir.filePath(QStringLiteral("state")).toLocal8Bit());
        app::AssembledProgram assembled = app::AssembleProgram(arguments);
        ui::TFormMain& f = *assembled.program->FormMain;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QVERIFY(QTest::qWaitFor([&] { return f.StartupDone(); }, 10000));
        QVERIFY(f.PagesParam->isVisible());
        QCOMPARE(assembled.program->WorkDevice->Get_Ident(), std::string("12AB"));
        QVERIFY(assembled.program->WorkDevice->Get_DeviceName().rfind(W("Склад 7"), 0) == 0);
        QVERIFY2(f.windowTitle().contains(QFile::decodeName(QByteArray::fromStdString(path))),
                 qPrintable(f.windowTitle()));
    }
};

QTEST_MAIN(TestOpenFromFileManager)
#include "test_open_from_file_manager.moc"
