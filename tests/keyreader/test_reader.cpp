// The iButton reader driving a key-code editor: the grid's hex edit with
// the key filter of the Keys page, entered and left as the Keys page does
// (polling starts when the editor gets the focus and stops when it loses
// it). First over a bus double, then through the real libowcapi on OWFS's
// simulated bus, in process and through an owserver on a loopback port.
// The adapter dropping out and coming back: over the bus double, over a
// stand-in for libowcapi, and with an owserver killed and started again.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include "keyreader/key_reader.h"
#include "keyreader/owfs_bus.h"
#include "keyreader/owfs_text.h"
#include "widgets/grid/grid_editors.h"

#include "bus_double.h"

using namespace zavro::keyreader;
using namespace zavro::keyreader::test;
using namespace zavro::ui::grid;

namespace {

// The longest the window's event loop may be held up while the adapter is
// away. A bus call made on the window's thread would hold it for seconds
// (OWFS waits 5 s for a server that is gone); ticks of a busy machine, or of
// a sanitizer build, stay well below this.
constexpr qint64 kLongestHold = 1000;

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

bool OwserverPresent() { return !QStandardPaths::findExecutable(QStringLiteral("owserver")).isEmpty(); }

// The longest time the window's event loop went without running a 10 ms
// timer: how long it was held up.
class LoopGauge {
public:
    LoopGauge() {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            longest_ = std::max(longest_, since_.restart());
        });
        since_.start();
        timer_.start();
    }
    qint64 Longest() const { return std::max(longest_, since_.elapsed()); }

private:
    QTimer timer_;
    QElapsedTimer since_;
    qint64 longest_ = 0;
};

// An editor that keeps the focus after Return, so the reader goes on
// polling after a code is typed; counts the codes typed into it.
struct HeldEditor {
    QLineEdit editor;
    int typed = 0;
    explicit HeldEditor(TKeyReader& reader) {
        QObject::connect(&reader, &TKeyReader::codeTyped, &editor, [this] { ++typed; });
        editor.show();
        editor.activateWindow();
        editor.setFocus();
    }
};

// From the adapter's return: the second key is typed within 2 s, the key
// held through the drop-out is not typed again, and the window's event loop
// was never held up. Qt Test's checks return from here only: the caller
// goes on to its own checks and clean-up.
void RecoveredOnce(HeldEditor& e, const LoopGauge& loop) {
    QElapsedTimer back;
    back.start();
    QTRY_COMPARE_WITH_TIMEOUT(e.typed, 2, 5000);
    const qint64 recovery = back.elapsed();
    qInfo("recovery %lld ms, event loop held up at most %lld ms", recovery, loop.Longest());
    QVERIFY2(recovery < 2000, qPrintable(QStringLiteral("recovered after %1 ms").arg(recovery)));
    QCOMPARE(e.editor.text(), kTypedB);
    // The held key is not typed again.
    QTest::qWait(200);
    QCOMPARE(e.typed, 2);
    QVERIFY2(loop.Longest() < kLongestHold, qPrintable(QStringLiteral("held up %1 ms").arg(loop.Longest())));
}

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

// A stand-in for libowcapi: initialisation that can be made to fail, a
// bus listing that can be made empty or to fail, counted calls.
struct FakeOwfs {
    static inline int inits = 0;
    static inline int finishes = 0;
    static inline bool initFails = false;
    static inline int listing = 0; // 0 a device, 1 empty, 2 error
    static inline std::string options;
    static ssize_t Init(const char* params) {
        options = params;
        if (initFails) return -1;
        ++inits;
        return 0;
    }
    static ssize_t Get(const char*, char** buffer, std::size_t* length) {
        static const char kListing[] = "01.67C6697351FF/,bus.0/,settings/,system/";
        if (listing == 2) return -1;
        const std::size_t n = listing == 0 ? sizeof kListing - 1 : 0;
        *buffer = static_cast<char*>(std::malloc(n + 1));
        std::memcpy(*buffer, kListing, n);
        (*buffer)[n] = 0;
        *length = n;
        return static_cast<ssize_t>(n);
    }
    static void Finish() { ++finishes; }
};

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
            SearchResult Next(Rom&) override { return SearchResult::End; }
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

    // The adapter stops answering in the middle of a search, then is pulled
    // out, long enough for the retries to have reached their longest delay;
    // it comes back with the key still held and a second key touched.
    // Failing calls into the bus take a while, as a library waiting for an
    // adapter does: made on the window's thread, they would hold it up.
    void adapterDropsOutAndComesBack() {
        auto state = std::make_shared<BusState>();
        state->Forbid(std::this_thread::get_id(), std::chrono::milliseconds(120));
        TKeyReader reader([state](const std::string&) { return std::make_unique<SharedBus>(state); });
        QVERIFY(reader.Open("double"));
        HeldEditor e(reader);
        QVERIFY(QTest::qWaitForWindowActive(&e.editor));
        LoopGauge loop;
        reader.StartPolling(&e.editor);
        state->Set({RomA()});
        QTRY_COMPARE_WITH_TIMEOUT(e.typed, 1, 5000);
        QCOMPARE(e.editor.text(), kTypedA);

        const std::uint64_t failedBefore = reader.FailedPollCount();
        state->SetAdapter(true, false);
        QTest::qWait(300);
        state->SetAdapter(false);
        QTest::qWait(900);
        // Retried a few times, not at every period (which would be seven
        // attempts or more).
        const std::uint64_t failed = reader.FailedPollCount() - failedBefore;
        QVERIFY2(failed >= 2 && failed <= 6, qPrintable(QStringLiteral("%1 failed polls").arg(failed)));

        state->Set({RomA(), RomB()});
        state->SetAdapter(true);
        RecoveredOnce(e, loop);
        QCOMPARE(state->forbiddenCalls, 0);
        reader.StopPolling();
    }

    // The OWFS bus over a stand-in for libowcapi: every initialisation that
    // succeeded is ended with OW_finish once, after a listing that failed or
    // came back empty, and the next session initialises OWFS again, its own
    // messages switched off. An owserver is asked for a connection first.
    void owfsBusEndsAndRestartsOwfs() {
        auto api = std::make_shared<OwfsApi>();
        api->init = &FakeOwfs::Init;
        api->get = &FakeOwfs::Get;
        api->finish = &FakeOwfs::Finish;
        const auto search = [](OwfsBus& bus) {
            Rom rom{};
            const SearchResult found = bus.Next(rom);
            return found == SearchResult::Device ? rom == RomA() ? 1 : -1 : found == SearchResult::End ? 0 : 2;
        };
        {
            OwfsBus bus(api, "--unaliased -u");
            FakeOwfs::initFails = true;
            QVERIFY(!bus.OpenSession());
            QCOMPARE(FakeOwfs::options, std::string("--error_print=3 --unaliased -u"));
            FakeOwfs::initFails = false;
            QVERIFY(bus.OpenSession());
            QVERIFY(bus.OpenSession());
            QCOMPARE(FakeOwfs::inits, 1);
            QCOMPARE(search(bus), 1);
            QCOMPARE(search(bus), 0);
            for (int failure : {1, 2}) {
                FakeOwfs::listing = failure;
                QCOMPARE(search(bus), 2);
                QCOMPARE(FakeOwfs::finishes, FakeOwfs::inits);
                FakeOwfs::listing = 0;
                QVERIFY(bus.OpenSession());
                QCOMPARE(search(bus), 1);
                QCOMPARE(search(bus), 0);
            }
            QCOMPARE(FakeOwfs::inits, 3);
        }
        QCOMPARE(FakeOwfs::finishes, 3);

        // An owserver that does not take the connection is not initialised.
        const quint16 closed = FreePort();
        OwfsBus absent(api, QStringLiteral("--unaliased -s 127.0.0.1:%1").arg(closed).toStdString());
        QVERIFY(!absent.OpenSession());
        QCOMPARE(FakeOwfs::inits, 3);
        QTcpServer listening;
        QVERIFY(listening.listen(QHostAddress::LocalHost, 0));
        OwfsBus present(api, QStringLiteral("--unaliased -s 127.0.0.1:%1").arg(listening.serverPort()).toStdString());
        QVERIFY(present.OpenSession());
        QCOMPARE(FakeOwfs::inits, 4);
    }

    // The ROM the OWFS bus reads is OWFS's own answer for each device, and
    // the key code is the serial number most significant byte first.
    void romIsOwfsOwnAnswer() {
        if (!LibraryPresent()) QSKIP("libowcapi (Debian libowcapi-3.2-4) is not installed");
        std::shared_ptr<const OwfsApi> api = LoadOwfsApi();
        OwfsBus bus(api, OwfsInitText("--fake=01,28", ""));
        QVERIFY(bus.OpenSession());
        std::vector<Rom> roms;
        for (Rom rom{}; bus.Next(rom) == SearchResult::Device;) roms.push_back(rom);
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

    // The editor keeps the focus while the owserver is killed and, once the
    // retries have reached their longest delay, started again with a second
    // key beside the held one: the second key is typed within two seconds of
    // the server's return, the held one not again, and the window is never
    // held up.
    void owserverKilledAndRestarted() {
        if (!LibraryPresent()) QSKIP("libowcapi (Debian libowcapi-3.2-4) is not installed");
        if (!OwserverPresent()) QSKIP("owserver (Debian package owserver) is not installed");
        const quint16 port = FreePort();
        QVERIFY(port != 0);
        const QString address = QStringLiteral("127.0.0.1:%1").arg(port);
        const auto arguments = [&](const char* fake) {
            return QStringList{QString::fromLatin1(fake), QStringLiteral("-p"), address,
                               QStringLiteral("--foreground")};
        };
        QProcess server;
        server.start(QStringLiteral("owserver"), arguments("--fake=01"));
        QVERIFY(server.waitForStarted());
        QVERIFY(WaitForServer(port));

        TKeyReader reader;
        QVERIFY(reader.Open(OwfsInitText(address.toStdString(), "")));
        HeldEditor e(reader);
        QVERIFY(QTest::qWaitForWindowActive(&e.editor));
        LoopGauge loop;
        reader.StartPolling(&e.editor);
        QTRY_COMPARE_WITH_TIMEOUT(e.typed, 1, 5000);
        QCOMPARE(e.editor.text(), kTypedA);

        server.kill();
        server.waitForFinished();
        QTest::qWait(1200);
        QCOMPARE(e.typed, 1);

        server.start(QStringLiteral("owserver"), arguments("--fake=01,01"));
        QVERIFY(server.waitForStarted());
        QVERIFY(WaitForServer(port));
        RecoveredOnce(e, loop);
        reader.StopPolling();
        server.kill();
        server.waitForFinished();
    }
};

QTEST_MAIN(TestReader)
#include "test_reader.moc"
