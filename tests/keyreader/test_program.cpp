// The reader joined to the program: opened on the stored settings at start,
// reopened by "Применить" of the settings dialog, driven by the main
// window's hooks the Keys page calls, gone with the main window.
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "dialogs/dialog_config.h"
#include "keyreader/program_reader.h"
#include "services/settings_store.h"
#include "ui/mainwindow.h"

#include "bus_double.h"

using namespace zavro;
using namespace zavro::keyreader;
using namespace zavro::keyreader::test;

class TestProgram : public QObject {
    Q_OBJECT
private slots:
    // Rows pair a stored port and adapter text with the options ReaderInitText must build. Ports 0
    // and 400 give no options, while 1 and 101 name serial devices. Any adapter text wins over the
    // port, as row "OWFS text first" shows with port 101 and "usb".
    void initText_data() {
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("adapter");
        QTest::addColumn<QString>("options");
        QTest::newRow("none") << 0 << "" << "";
        QTest::newRow("COM 1") << 1 << "" << "--unaliased -d /dev/ttyS0";
        QTest::newRow("USB serial 101") << 101 << "" << "--unaliased -d /dev/ttyUSB0";
        QTest::newRow("no such port") << 400 << "" << "";
        QTest::newRow("OWFS text first") << 101 << "usb" << "--unaliased -u";
        QTest::newRow("owserver") << 0 << "host:4304" << "--unaliased -s host:4304";
    }
    void initText() {
        QFETCH(int, port);
        QFETCH(QString, adapter);
        QFETCH(QString, options);
        QCOMPARE(QString::fromStdString(ReaderInitText(port, adapter.toStdString())), options);
    }

    void attachedToTheProgram() {
        QTemporaryDir dir;
        // The settings file is placed in the temporary directory before saving, so StartProgram
        // below starts from PortTM 101 rather than any real settings.
        qputenv("ZAVRO6IP_SETTINGS", dir.filePath(QStringLiteral("settings.ini")).toLocal8Bit());
        TParamWork stored;
        stored.PortTM = 101;
        QVERIFY(SaveWorkSettings(stored));

        auto program = ui::StartProgram({});
        ui::TFormMain& form = *program->FormMain;
        auto state = std::make_shared<BusState>();
        std::vector<std::string> opened;
        // The factory records each options string it is asked to open and hands back a bus double
        // over the shared state, so the test sees every reopen and controls what the bus reports.
        QPointer<TKeyReader> reader = AttachKeyReader(*program, [&](const std::string& options) {
            opened.push_back(options);
            return std::make_unique<SharedBus>(state);
        });
        // Exactly one open at start: port 101 with no adapter gives the same options as the "USB
        // serial 101" row.
        QCOMPARE(opened, std::vector<std::string>{"--unaliased -d /dev/ttyUSB0"});
        QVERIFY(reader->IsOpen());

        // "Применить" reopens it on the adapter typed into the dialog.
        TDialogConfig& dialog = *program->DialogConfig;
        // ShowModal blocks in its own event loop, so the typing is queued on a zero timer to run
        // inside it, and Return must accept the dialog with mrOk.
        QTimer::singleShot(0, &dialog, [&] {
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            dialog.E_OwfsAdapter->setFocus();
            QTest::keyClicks(dialog.E_OwfsAdapter, QStringLiteral("127.0.0.1:4304"));
            QTest::keyClick(dialog.E_OwfsAdapter, Qt::Key_Return);
        });
        QCOMPARE(dialog.ShowModal(), int(ui::mrOk));
        QCOMPARE(opened.back(), std::string("--unaliased -s 127.0.0.1:4304"));
        QVERIFY(reader->IsOpen());

        // The code editor the Keys page hands over through the window.
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        auto* editor = new QLineEdit(&form);
        editor->show();
        editor->setFocus();
        QVERIFY(editor->hasFocus());
        // The worker polls on its own schedule, hence the long wait for RomA's code to appear.
        form.KeyReaderStartPolling(editor);
        QCOMPARE(reader->Target(), editor);
        state->Set({RomA()});
        QTRY_COMPARE_WITH_TIMEOUT(editor->text(), kTypedA, 20000);
        form.KeyReaderStopPolling();
        QCOMPARE(reader->Target(), nullptr);

        // Closed with the window.
        program.reset();
        // QPointer goes null once the reader is destroyed, so resetting the program must delete
        // it.
        QVERIFY(reader.isNull());
    }
};

QTEST_MAIN(TestProgram)
#include "test_program.moc"
