// The pages' round trip over random configurations: each seed makes a
// configuration text from the command table (valid and damaged), reads it
// as the window opens a file, and runs Redraw of every page and UnLoad of
// every page twice. The text after the second pass equals the text after
// the first, and the first pass changes only what the table of allowed
// differences (fixed_point.h) explains. Every seed goes through the pages'
// bindings; every WINDOW_EVERY-th seed also through the real main window.
//
// The counts are environment variables, for longer runs (scripts/property):
//   ZAVRO_FIXED_POINT_SEEDS        seeds to run (default 2000)
//   ZAVRO_FIXED_POINT_START        first seed (default 1)
//   ZAVRO_FIXED_POINT_WINDOW_EVERY every how many seeds the window runs (default 10)
#include <QTest>

#include <cstdlib>
#include <string>

#include "format/writer.h"
#include "pages/fixed_point.h"
#include "pages/page_window.h"

using namespace zavro;
using namespace fixed_point;

namespace {

// The findings of one seed, at most a few of each kind.
struct Findings {
    std::vector<std::string> messages;
    void Add(const char* what, std::uint32_t seed, const std::vector<Violation>& found) {
        for (std::size_t i = 0; i < found.size() && i < 3; ++i) messages.push_back(Describe(std::string(what) + ", seed " + std::to_string(seed), found[i]));
    }
};

// One configuration through the bindings: the findings of both passes; the
// configuration after the first pass is left in written.
void CheckBindings(std::uint32_t seed, const std::string& text, Findings& findings, T_Command_DEVICE& written) {
    T_Command_DEVICE read;
    Open(text, read);
    written = read;
    BindingsPass(written);
    findings.Add("bindings, first pass", seed, Disallowed(read, written));
    T_Command_DEVICE second = written;
    BindingsPass(second);
    findings.Add("bindings, second pass", seed, Differences(written, second));
}

} // namespace

class TestFixedPoint : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { window_ = std::make_unique<pages_test::PageWindow>(); }
    void cleanupTestCase() { window_.reset(); }

    // Minimal cases of faults the property found, and the conversions the
    // table allows, through the window.
    void cases_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("delay loop with delay 0") << QByteArray("lm3-1.0\r\n");
        QTest::newRow("loop in two partitions") << QByteArray("zn1-5\r\nzn2-5,1\r\n");
        QTest::newRow("loop of no partition listed") << QByteArray("lm4-7\r\nzn3-4\r\n");
        QTest::newRow("message mode 3") << QByteArray("sm-3\r\n");
        QTest::newRow("server name of blanks") << QByteArray("gs2-\t.5\r\n");
        QTest::newRow("server name of digits in blanks") << QByteArray("gs8-\t9.7\r\n");
        QTest::newRow("partition 1 full of numbers that are no loop")
            << QByteArray("zn1-17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32\r\n");
        QTest::newRow("partition 1 freed by a later loop") << QByteArray("zn1-16,216\r\nlm16-7\r\n");
        QTest::newRow("short identifier") << QByteArray("gi-1a\r\n");
        QTest::newRow("trap address of letters") << QByteArray("sa-ab.7\r\n");
    }
    void cases() {
        QFETCH(QByteArray, text);
        Findings findings;
        CheckWindow(0, text.toStdString(), findings);
        QVERIFY2(findings.messages.empty(), Joined(findings).c_str());
    }

    // A loop in no partition whose partition-1 list has no free position:
    // the grid row shows what is stored, no partition, as Redraw shows it.
    void loopRowShowsStoredPartition() {
        T_Command_DEVICE d;
        Open("zn1-17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32\r\n", d);
        ui::ShleifsBinding b;
        b.Redraw(d);
        b.UnLoad(d);
        for (int loop = 1; loop <= 16; ++loop) {
            if (ui::ShleifWithoutPart(d.Get_ShleifType(loop))) continue;
            QCOMPARE(d.Get_ShleifPart(loop), 0);
            QCOMPARE(b.rows[static_cast<std::size_t>(loop)].part, std::string());
        }
    }

    void randomConfigurations() {
        const std::uint32_t count = fixed_point::EnvSetting("ZAVRO_FIXED_POINT_SEEDS", 2000);
        const std::uint32_t start = fixed_point::EnvSetting("ZAVRO_FIXED_POINT_START", 1);
        const std::uint32_t every = std::max<std::uint32_t>(1, fixed_point::EnvSetting("ZAVRO_FIXED_POINT_WINDOW_EVERY", 10));
        Findings findings;
        std::uint32_t windowRuns = 0;
        for (std::uint32_t seed = start; seed - start < count && findings.messages.size() < 12; ++seed) {
            const std::string text = RandomText(seed);
            T_Command_DEVICE bindings;
            CheckBindings(seed, text, findings, bindings);
            if ((seed - start) % every == 0) {
                ++windowRuns;
                CheckWindow(seed, text, findings);
                // The window's controls hold what the bindings hold.
                if (ConfigurationText(window_->Work()) != ConfigurationText(bindings))
                    findings.Add("window against bindings", seed, Differences(bindings, window_->Work()));
            }
        }
        qInfo("%u seeds from %u, %u of them through the window", count, start, windowRuns);
        QVERIFY2(findings.messages.empty(), Joined(findings).c_str());
    }

private:
    // One configuration through the window: opened as a text file is opened
    // (which shows it on every page), taken back, shown and taken back again.
    void CheckWindow(std::uint32_t seed, const std::string& text, Findings& findings) {
        ui::TFormMain* f = window_->f;
        T_Command_DEVICE read;
        Open(text, read);
        f->SetMemoText(text);
        f->Documents()->LoadFormFromFile(*f->WorkDevice(), "");
        f->UnLoad_All();
        const T_Command_DEVICE first = window_->Work();
        findings.Add("window, first pass", seed, Disallowed(read, first));
        f->Redraw_All();
        f->UnLoad_All();
        findings.Add("window, second pass", seed, Differences(first, window_->Work()));
    }

    static std::string Joined(const Findings& findings) {
        std::string all;
        for (const std::string& m : findings.messages) all += m + "\n";
        return all;
    }

    std::unique_ptr<pages_test::PageWindow> window_;
};

QTEST_MAIN(TestFixedPoint)
#include "test_fixed_point.moc"
