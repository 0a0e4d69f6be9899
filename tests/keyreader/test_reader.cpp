// The iButton reader driving a key-code editor: the grid's hex edit with
// the key filter of the Keys page, entered and left as the Keys page does
// (polling starts when the editor gets the focus and stops when it loses
// it). First over a bus double, then through the real libowcapi on OWFS's
// simulated bus, in process and through an owserver on a loopback port.
#include <atomic>
#include <condition_variable>
#include <mutex>

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QTableWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include "keyreader/key_reader.h"
#include "keyreader/owfs_bus.h"
#include "keyreader/owfs_text.h"
#include "widgets/grid/grid_editors.h"

#include "bus_double.h"

using namespace zavro::keyreader;
using namespace zavro::keyreader::test;
using namespace zavro::ui::grid;

namespace {

constexpr int kCode = 3;

// A key grid with the Keys page's code editor: the grid's hex edit taking
// hexadecimal digits and "*", committing into the cell on Return.
struct KeyGrid {
    QWidget window;
    QTableWidget* grid;
    TGridEdit* code;
    QLineEdit* other;
    TKeyReader& reader;
    int typed = 0;

    explicit KeyGrid(TKeyReader& r) : reader(r) {
        window.resize(500, 300);
        grid = new QTableWidget(4, 5, &window);
        grid->setGeometry(10, 10, 480, 200);
        other = new QLineEdit(&window);
        other->setGeometry(10, 230, 200, 24);
        code = SG_Create_HexEdit(grid, nullptr, kCode);
        code->SetFilter(zavro::ui::InputFilter::HexAndStar);
        for (int r = 1; r < 4; ++r) {
            grid->setItem(r, kCode, new QTableWidgetItem(QStringLiteral("12")));
            SG_Edit_Enable(EditorKind::HexEdit, grid, r, kCode);
        }
        // As the Keys page's enter and exit handlers of the code editor do.
        QObject::connect(qApp, &QApplication::focusChanged, &window, [this](QWidget* old, QWidget* now) {
            if (old == code) reader.StopPolling();
            if (now == code) reader.StartPolling(code);
        });
        QObject::connect(&reader, &TKeyReader::codeTyped, &window, [this] { ++typed; });
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    void Open(int row) {
        grid->setFocus();
        grid->setCurrentCell(row, kCode);
        QTest::keyClick(grid, Qt::Key_Return);
    }
    QString Cell(int row) const { return grid->item(row, kCode)->text(); }

    // Lets the worker make a few more polls and delivers what they found.
    void Polls(int count) {
        const std::uint64_t target = reader.PollCount() + static_cast<std::uint64_t>(count);
        QTRY_VERIFY_WITH_TIMEOUT(reader.PollCount() >= target, 20000);
        QCoreApplication::processEvents();
    }
};

bool LibraryPresent() { return LoadOwfsApi() != nullptr; }

// A free TCP port on the loopback interface.
quint16 FreePort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) return 0;
    return probe.serverPort();
}

bool WaitForServer(quint16 port) {
    for (int i = 0; i < 100; ++i) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (socket.waitForConnected(200)) return true;
        QTest::qWait(50);
    }
    return false;
}

} // namespace

class TestReader : public QObject {
    Q_OBJECT
private slots:
    void typesReversedCodeAndCompletesEdit() {
        auto state = std::make_shared<BusState>();
        TKeyReader reader([state](const std::string&) { return std::make_unique<SharedBus>(state); });
        QVERIFY(reader.Open("double"));
        KeyGrid g(reader);
        g.Open(1);
        QVERIFY(g.code->hasFocus());
        QCOMPARE(reader.Target(), g.code);
        state->Set({RomA()});
        // Replaced, completed with Return and stored into the row.
        QTRY_COMPARE_WITH_TIMEOUT(g.Cell(1), kTypedA, 20000);
        QVERIFY(!g.code->isVisible());
        QVERIFY(g.grid->hasFocus());
        QCOMPARE(reader.Target(), nullptr);
        QCOMPARE(g.typed, 1);

        // Held on the reader: entering the next key's code types it again.
        g.Open(2);
        QTRY_COMPARE_WITH_TIMEOUT(g.Cell(2), kTypedA, 20000);
        QCOMPARE(g.typed, 2);

        // Lifted while no editor is open, touched again while one is.
        state->Set({});
        g.Open(3);
        g.Polls(3);
        QCOMPARE(g.code->text(), QStringLiteral("12"));
        QCOMPARE(g.typed, 2);
        state->Set({RomA()});
        QTRY_COMPARE_WITH_TIMEOUT(g.Cell(3), kTypedA, 20000);
        QCOMPARE(g.typed, 3);

        // With nothing on the reader the editor is typed into by hand.
        state->Set({});
        g.Open(2);
        g.Polls(2);
        QTest::keyClicks(g.code, QStringLiteral("ab*9z"));
        QCOMPARE(g.code->text(), QStringLiteral("AB*9"));
    }

    void codeArrivingAfterFocusLossIsDropped() {
        auto state = std::make_shared<BusState>();
        TKeyReader reader([state](const std::string&) { return std::make_unique<SharedBus>(state); });
        reader.Open("double");
        KeyGrid g(reader);
        g.Open(1);
        // The focus moves on before the code arrives (polling not yet stopped).
        g.other->setFocus();
        reader.StartPolling(g.code);
        state->Set({RomA()});
        g.Polls(3);
        QCOMPARE(g.typed, 0);
        QCOMPARE(g.other->text(), QString());
        QCOMPARE(g.Cell(1), QStringLiteral("12"));
    }

    void noLibraryOrNoAdapterLeavesTypingByHand() {
        QVERIFY(MakeOwfsBus("--unaliased -u", {{QStringLiteral("zavro-no-such-library"), QString()}}) == nullptr);
        // A library without OWFS's entry points (the C maths library).
        QVERIFY(MakeOwfsBus("--unaliased -u", {{QStringLiteral("m"), QStringLiteral("6")}}) == nullptr);
        QVERIFY(MakeOwfsBus("", OwfsLibraryNames()) == nullptr);

        TKeyReader reader([](const std::string& options) {
            return MakeOwfsBus(options, {{QStringLiteral("zavro-no-such-library"), QString()}});
        });
        QVERIFY(!reader.Open(OwfsInitText("usb", "")));
        QVERIFY(!reader.IsOpen());
        KeyGrid g(reader);
        g.Open(1);
        QCOMPARE(reader.Target(), g.code);
        QTest::keyClicks(g.code, QStringLiteral("a1*"));
        QTest::keyClick(g.code, Qt::Key_Return);
        QCOMPARE(g.Cell(1), QStringLiteral("A1*"));
        QCOMPARE(g.typed, 0);
    }

    void hungAdapterDoesNotHoldUpTheWindow() {
        // A bus stuck in opening its session until the test lets it go.
        struct Gate {
            std::mutex mutex;
            std::condition_variable cv;
            bool open = false;
            std::atomic<bool> entered{false};
        };
        auto gate = std::make_shared<Gate>();
        class StuckBus : public OneWireBus {
        public:
            explicit StuckBus(std::shared_ptr<Gate> g) : g_(std::move(g)) {}
            bool OpenSession() override {
                g_->entered = true;
                std::unique_lock lock(g_->mutex);
                g_->cv.wait(lock, [this] { return g_->open; });
                return false;
            }
            bool Setup() override { return false; }
            std::optional<Rom> Next() override { return std::nullopt; }
            void EndSession() override {}

        private:
            std::shared_ptr<Gate> g_;
        };
        {
            TKeyReader reader([gate](const std::string&) { return std::make_unique<StuckBus>(gate); });
            reader.Open("stuck");
            QLineEdit edit;
            reader.StartPolling(&edit);
            QTRY_VERIFY_WITH_TIMEOUT(gate->entered.load(), 20000);
            reader.Close();            // returns at once
            QVERIFY(reader.Open("stuck"));
            reader.StopPolling();
        } // and so does the reader's end
        {
            const std::lock_guard lock(gate->mutex);
            gate->open = true;
        }
        gate->cv.notify_all();
    }

    // The ROM the OWFS bus reads is OWFS's own answer for each device, and
    // the key code is the serial number most significant byte first.
    void romIsOwfsOwnAnswer() {
        if (!LibraryPresent()) QSKIP("libowcapi (Debian libowcapi-3.2-4) is not installed");
        std::shared_ptr<const OwfsApi> api = LoadOwfsApi();
        OwfsBus bus(api, OwfsInitText("--fake=01,28", ""));
        QVERIFY(bus.OpenSession());
        std::vector<Rom> roms;
        while (auto rom = bus.Next()) roms.push_back(*rom);
        QCOMPARE(roms.size(), std::size_t{2});
        for (const Rom& rom : roms) {
            char name[16];
            std::snprintf(name, sizeof name, "%02X.%02X%02X%02X%02X%02X%02X", rom[0], rom[1], rom[2],
                          rom[3], rom[4], rom[5], rom[6]);
            const std::optional<std::string> address = api->Get(std::string("/") + name + "/address");
            QVERIFY(address);
            QCOMPARE(ParseOwfsAddress(*address), std::optional<Rom>(rom));
        }
        QCOMPARE(roms[0], RomA());
        QCOMPARE(KeyCodeOfRom(roms[0]), std::string("FF517369C667"));
        QCOMPARE(int(roms[1][0]), 0x28);
    }

    void owfsSimulatedBus() {
        if (!LibraryPresent()) QSKIP("libowcapi (Debian libowcapi-3.2-4) is not installed");
        TKeyReader reader;
        // Only a thermometer: nothing is typed.
        QVERIFY(reader.Open(OwfsInitText("--fake=28", "")));
        KeyGrid g(reader);
        g.Open(1);
        g.Polls(6);
        QCOMPARE(g.typed, 0);
        QCOMPARE(g.code->text(), QStringLiteral("12"));
        // The settings name another adapter: the next poll uses it.
        QVERIFY(reader.Open(OwfsInitText("--fake=01,28", "")));
        QTRY_COMPARE_WITH_TIMEOUT(g.Cell(1), kTypedA, 20000);
        QCOMPARE(g.typed, 1);
    }

    void owserverOnLoopback() {
        if (!LibraryPresent()) QSKIP("libowcapi (Debian libowcapi-3.2-4) is not installed");
        const quint16 port = FreePort();
        QVERIFY(port != 0);
        const QStringList arguments{QStringLiteral("--fake=01"), QStringLiteral("-p"),
                                    QStringLiteral("127.0.0.1:%1").arg(port), QStringLiteral("--foreground")};
        QProcess server;
        server.start(QStringLiteral("owserver"), arguments);
        QVERIFY2(server.waitForStarted(), "owserver (Debian package owserver) is needed");
        QVERIFY(WaitForServer(port));

        TKeyReader reader;
        QVERIFY(reader.Open(OwfsInitText(QStringLiteral("127.0.0.1:%1").arg(port).toStdString(), "")));
        KeyGrid g(reader);
        g.Open(1);
        QTRY_COMPARE_WITH_TIMEOUT(g.Cell(1), kTypedA, 20000);

        // The owserver goes away: nothing is typed, typing by hand works.
        server.kill();
        server.waitForFinished();
        g.Open(2);
        g.Polls(4);
        QCOMPARE(g.typed, 1);
        QTest::keyClicks(g.code, QStringLiteral("5"));
        QTest::keyClick(g.code, Qt::Key_Return);
        QCOMPARE(g.Cell(2), QStringLiteral("5"));

        // It comes back: the reader finds it again at its next polls.
        server.start(QStringLiteral("owserver"), arguments);
        QVERIFY(server.waitForStarted());
        QVERIFY(WaitForServer(port));
        g.Open(2);
        QTRY_COMPARE_WITH_TIMEOUT(g.Cell(2), kTypedA, 20000);
        server.kill();
        server.waitForFinished();
    }
};

QTEST_MAIN(TestReader)
#include "test_reader.moc"
