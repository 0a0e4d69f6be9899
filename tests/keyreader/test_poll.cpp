// The reader's poll over a bus double, OWFS's texts, and the key code's
// byte order.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <ostream>
#include <thread>
#include <string>
#include <vector>

#include "keyreader/one_wire.h"
#include "keyreader/owfs_text.h"
#include "keyreader/poll_worker.h"

using namespace zavro::keyreader;

namespace {

// Builds an eight-byte ROM in the order OWFS lays it out: the family byte first, then the six
// serial bytes in the order given, then the CRC-8 of those seven bytes in the last byte. This lets
// the fixtures compare equal to the ROMs the text parsers build.
Rom MakeRom(std::uint8_t family, std::array<std::uint8_t, 6> serial) {
    Rom rom{family};
    for (std::size_t i = 0; i < 6; ++i) rom[i + 1] = serial[i];
    rom[7] = OneWireCrc8(rom.data(), 7);
    return rom;
}

// OWFS's simulated "01.67C6697351FF" and two more devices.
const Rom kA = MakeRom(0x01, {0x67, 0xC6, 0x69, 0x73, 0x51, 0xFF});
const Rom kB = MakeRom(0x01, {0x4A, 0xEC, 0x29, 0xCD, 0xBA, 0xAB});
// Family 0x28 is not a key family, and the cases expect it never to be typed.
const Rom kThermometer = MakeRom(0x28, {0x11, 0x22, 0x33, 0x44, 0x55, 0x66});
// Each key code is the serial with its byte order reversed: kA's 67 C6 69 73 51 FF becomes
// FF517369C667, and kB's 4A EC 29 CD BA AB becomes ABBACD29EC4A.
const std::string kCodeA = "FF517369C667";
const std::string kCodeB = "ABBACD29EC4A";

// A bus whose search walks the devices present, one per step, and reports
// the end past the last one; sessions, set-ups and searches can be made to
// fail.
struct FakeBus : OneWireBus {
    std::vector<Rom> present;
    // These are counts of calls still to fail, and each failing call uses one up, so FailOpen(5)
    // makes the next five polls find no session.
    int openFailures = 0;
    int setupFailures = 0;
    int searchLosses = 0;
    // The search position: each Next hands out one device, and either End or a loss rewinds it to
    // the start.
    std::size_t cursor = 0;
    bool inSession = false;
    // opens counts only the sessions that did open, so the test can require exactly one EndSession
    // for each.
    int opens = 0, setups = 0, ends = 0;

    bool OpenSession() override {
        // These expectations check the poller's call order: no second session while one is open,
        // and Setup, Next and EndSession only inside a session.
        EXPECT_FALSE(inSession);
        // A failed opening neither enters a session nor counts in opens, so the poller must not
        // call EndSession after it.
        if (openFailures > 0) {
            --openFailures;
            return false;
        }
        ++opens;
        inSession = true;
        return true;
    }
    bool Setup() override {
        EXPECT_TRUE(inSession);
        // Setup is counted before it fails, so Case::setups includes failed set-ups;
        // FailedSetupAgesNothing expects 42, which is 1 + 40 failures + 1.
        ++setups;
        if (setupFailures > 0) {
            --setupFailures;
            return false;
        }
        return true;
    }
    SearchResult Next(Rom& rom) override {
        EXPECT_TRUE(inSession);
        // A loss rewinds the cursor just as the end does, so the first search after the adapter
        // returns starts again from the first device.
        if (searchLosses > 0) {
            --searchLosses;
            cursor = 0;
            return SearchResult::Lost;
        }
        if (cursor < present.size()) {
            rom = present[cursor++];
            return SearchResult::Device;
        }
        cursor = 0;
        return SearchResult::End;
    }
    void EndSession() override {
        EXPECT_TRUE(inSession);
        inSession = false;
        ++ends;
    }
};

// One scripted action of a case: devices is read only by Devices, and count only by Polls and the
// Fail and Lose steps.
struct Step {
    enum Op { Devices, Polls, Reenter, Reopen, FailOpen, FailSetup, Lose } op;
    std::vector<Rom> devices;
    int count = 0;
};
Step On(std::vector<Rom> d) { return {Step::Devices, std::move(d), 0}; }
// Off is an empty device list, not a failure: polls still reach the adapter and simply find no
// device.
Step Off() { return {Step::Devices, {}, 0}; }
Step Poll(int n) { return {Step::Polls, {}, n}; }
Step Reenter() { return {Step::Reenter, {}, 0}; }
Step Reopen() { return {Step::Reopen, {}, 0}; }
Step FailOpen(int n) { return {Step::FailOpen, {}, n}; }
Step FailSetup(int n) { return {Step::FailSetup, {}, n}; }
Step Lose(int n) { return {Step::Lose, {}, n}; }

struct Case {
    const char* name;
    std::vector<Step> steps;
    // "poll number: code" of every code typed, polls counted from 1.
    std::vector<std::string> typed;
    // This is the expected bus.setups over the whole case. The default of 1 means one set-up lasts
    // across sessions unless a reset or a loss forces another.
    int setups = 1;
    // Polls that reached the adapter.
    int answered = -1; // -1: every poll
};

// gtest uses this overload to print a parameter, so failure messages show the case's name.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Poll_ : public testing::TestWithParam<Case> {};

TEST_P(Poll_, TypesEachArrivingKeyOnce) {
    FakeBus bus;
    KeyPoller poller;
    std::vector<std::string> typed;
    int polls = 0;
    int answered = 0;
    for (const Step& s : GetParam().steps) {
        switch (s.op) {
        case Step::Devices:
            // Rewinding here makes the next poll walk the new device list from its first entry.
            bus.present = s.devices;
            bus.cursor = 0;
            break;
        case Step::Polls:
            for (int i = 0; i < s.count; ++i) {
                ++polls;
                // Poll numbers run across the whole case, not per step, which matches the
                // numbering in Case::typed.
                if (auto code = poller.Poll(bus)) typed.push_back(std::to_string(polls) + ": " + *code);
                // Only polls after which the poller reports that the adapter answered are counted;
                // failed openings, failed set-ups and lost searches are not.
                if (poller.AdapterAnswered()) ++answered;
            }
            break;
        // Forget clears what the poller has seen, so a key still on the bus is typed again, as in
        // ReenteringTypesAgain.
        case Step::Reenter: poller.Forget(); break;
        // ResetSetup makes the next session call Setup again; ReopenSetsUpAgain therefore expects
        // 2 set-ups.
        case Step::Reopen: poller.ResetSetup(); break;
        case Step::FailOpen: bus.openFailures = s.count; break;
        case Step::FailSetup: bus.setupFailures = s.count; break;
        case Step::Lose: bus.searchLosses = s.count; break;
        }
    }
    EXPECT_EQ(typed, GetParam().typed);
    EXPECT_EQ(bus.setups, GetParam().setups);
    EXPECT_EQ(answered, GetParam().answered < 0 ? polls : GetParam().answered);
    EXPECT_EQ(bus.ends, bus.opens) << "every opened session is ended, no other";
    EXPECT_FALSE(bus.inSession);
}

// The poll numbers follow from the fake search giving one device per poll: with kA alone, odd
// polls see kA and even polls reach the end. In BackAfter31EmptyPolls, kA is typed at poll 1,
// polls 2 to 32 are empty, and kA is retyped at poll 33; with only 30 empty polls the entry
// survives. In HeldThroughLostSearches, the loss at poll 2 forces a set-up on each of polls 3 to
// 42, giving 41 set-ups. Only poll 1 and polls 42 to 46 are answered, 6 in all.
INSTANTIATE_TEST_SUITE_P(
    KeyPoller, Poll_,
    testing::Values(
        Case{"Touch", {On({kA}), Poll(1)}, {"1: " + kCodeA}},
        Case{"NothingOnTheBus", {Poll(50)}, {}},
        Case{"HeldIsTypedOnce", {On({kA}), Poll(200)}, {"1: " + kCodeA}},
        Case{"BackAfter31EmptyPolls", {On({kA}), Poll(1), Off(), Poll(31), On({kA}), Poll(1)},
             {"1: " + kCodeA, "33: " + kCodeA}},
        Case{"BackAfter30EmptyPolls", {On({kA}), Poll(1), Off(), Poll(30), On({kA}), Poll(1)},
             {"1: " + kCodeA}},
        // Held: every other step of the search reports no device, yet the
        // sightings in between keep the entry.
        Case{"HeldThenLiftedFor31", {On({kA}), Poll(40), Off(), Poll(31), On({kA}), Poll(1)},
             {"1: " + kCodeA, "72: " + kCodeA}},
        Case{"ReenteringTypesAgain", {On({kA}), Poll(2), Reenter(), Poll(3)},
             {"1: " + kCodeA, "3: " + kCodeA}},
        Case{"ThermometerNeverTyped", {On({kThermometer}), Poll(100)}, {}},
        Case{"ThermometerBeforeKey", {On({kThermometer, kA}), Poll(10)}, {"2: " + kCodeA}},
        Case{"TwoKeys", {On({kA, kB}), Poll(10)}, {"1: " + kCodeA, "2: " + kCodeB}},
        Case{"SessionCannotOpen", {On({kA}), FailOpen(5), Poll(6)}, {"6: " + kCodeA}, 1, 1},
        // Polls without a session do not age the table.
        Case{"UnopenedSessionsDoNotAge", {On({kA}), Poll(1), FailOpen(40), Off(), Poll(40), On({kA}), Poll(1)},
             {"1: " + kCodeA}, 1, 2},
        Case{"SetupFailsOnce", {On({kA}), FailSetup(1), Poll(2)}, {"2: " + kCodeA}, 2, 1},
        // A failed set-up searches nothing and ages nothing.
        Case{"FailedSetupAgesNothing", {On({kA}), Poll(1), Off(), Reopen(), FailSetup(40), Poll(40), On({kA}), Poll(1)},
             {"1: " + kCodeA}, 42, 2},
        Case{"ReopenSetsUpAgain", {On({kA}), Poll(2), Reopen(), Poll(2)}, {"1: " + kCodeA}, 2},
        // The adapter drops out while the key is held and comes back: the
        // lost searches are no empty bus, the key is not typed again; the
        // adapter is set up again after each loss.
        Case{"HeldThroughLostSearches", {On({kA}), Poll(1), Lose(40), Poll(40), Poll(5)},
             {"1: " + kCodeA}, 41, 6},
        // Lifted while the adapter was away: it ages once the bus answers
        // again and is typed on its next touch.
        Case{"LiftedDuringLossTypedOnNextTouch",
             {On({kA}), Poll(1), Lose(10), Off(), Poll(10), Poll(31), On({kA}), Poll(1)},
             {"1: " + kCodeA, "43: " + kCodeA}, 11, 33},
        Case{"TouchedWhileAdapterAwayTypedOnReturn", {On({kA}), Lose(3), FailOpen(3), Poll(7)},
             {"7: " + kCodeA}, 4, 1}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// SeenKeyOfRom gives the whole ROM reversed, with the CRC 4B first and the family 01 last, while
// KeyCodeOfRom keeps only the six serial bytes.
TEST(KeyCode, SerialMostSignificantByteFirst) {
    EXPECT_EQ(KeyCodeOfRom(kA), kCodeA);
    EXPECT_EQ(SeenKeyOfRom(kA), "4BFF517369C66701");
    // The CRC of OWFS's answer for that device ("0167C6697351FF4B").
    EXPECT_EQ(kA[7], 0x4B);
    const Rom zero{};
    EXPECT_EQ(KeyCodeOfRom(zero), "000000000000");
}

TEST(OwfsText, InitOptions) {
    struct Row {
        std::string adapter, port, options;
    };
    // The rows show the rules. A blank adapter falls back to the port as a serial device, and
    // "usb" in any case or spacing selects -u. A device path overrides the port, host:port or a
    // bare number goes to -s, and an option starting with -- passes through unchanged. Every
    // non-empty result begins with --unaliased.
    for (const Row& r : std::vector<Row>{
             {"", "", ""},
             {"  ", "", ""},
             {"", "/dev/ttyUSB0", "--unaliased -d /dev/ttyUSB0"},
             {"usb", "/dev/ttyS0", "--unaliased -u"},
             {" USB ", "", "--unaliased -u"},
             {"/dev/ttyACM1", "/dev/ttyS0", "--unaliased -d /dev/ttyACM1"},
             {"localhost:4304", "", "--unaliased -s localhost:4304"},
             {"192.168.1.5:4304", "", "--unaliased -s 192.168.1.5:4304"},
             {"4304", "", "--unaliased -s 4304"},
             {"--fake=01", "/dev/ttyS0", "--unaliased --fake=01"},
             {"--link=/dev/ttyUSB0", "", "--unaliased --link=/dev/ttyUSB0"},
         })
        EXPECT_EQ(OwfsInitText(r.adapter, r.port), r.options) << r.adapter << " | " << r.port;
}

TEST(OwfsText, OwserverOfOptions) {
    struct Row {
        std::string options;
        std::optional<ServerAddress> server;
    };
    // The host defaults to localhost and the port to 4304. The value may follow -s attached or
    // separated, or follow --server with = or a space. A non-numeric port, a port above 65535 or a
    // missing value gives no server, and so do options that name no server.
    for (const Row& r : std::vector<Row>{
             {"--unaliased -s localhost:4304", ServerAddress{"localhost", 4304}},
             {"--unaliased -s 192.168.1.5:4305", ServerAddress{"192.168.1.5", 4305}},
             {"--unaliased -s 4310", ServerAddress{"localhost", 4310}},
             {"--unaliased -s :4311", ServerAddress{"localhost", 4311}},
             {"--unaliased -s owhost", ServerAddress{"owhost", 4304}},
             {"--unaliased --server=10.0.0.2:4304", ServerAddress{"10.0.0.2", 4304}},
             {"--unaliased --server 10.0.0.3", ServerAddress{"10.0.0.3", 4304}},
             {"--unaliased -s10.0.0.4:99", ServerAddress{"10.0.0.4", 99}},
             {"--unaliased -u", std::nullopt},
             {"--unaliased -d /dev/ttyUSB0", std::nullopt},
             {"--unaliased --fake=01", std::nullopt},
             {"--unaliased -s host:port", std::nullopt},
             {"--unaliased -s host:70000", std::nullopt},
             {"--unaliased -s", std::nullopt},
         })
        EXPECT_EQ(OwserverOfInitText(r.options), r.server) << r.options;
}

TEST(OwfsText, DirectoryListing) {
    // Only entries of the form family.twelve-hex-digits become ROMs, kept in listing order, with
    // or without the trailing slash and in either letter case. Any family is kept, so the
    // thermometer is included. The CRC is added, so the results equal the MakeRom fixtures.
    // Service directories, a short serial and a non-hex family are dropped.
    const std::vector<Rom> roms = ParseOwfsDirectory(
        "01.67C6697351FF/,28.112233445566/,bus.0/,uncached/,settings/,system/,statistics/,"
        "structure/,simultaneous/,alarm/,01.4aec29cdbaab,1F.12345/,ZZ.67C6697351FF/");
    EXPECT_EQ(roms, (std::vector<Rom>{kA, kThermometer, kB}));
    EXPECT_TRUE(ParseOwfsDirectory("").empty());
    EXPECT_TRUE(ParseOwfsDirectory("bus.0/,settings/").empty());
}

TEST(OwfsText, Address) {
    // The address is sixteen hex digits, CRC included; fourteen digits or a non-hex character
    // gives no ROM.
    EXPECT_EQ(ParseOwfsAddress("0167C6697351FF4B"), kA);
    EXPECT_FALSE(ParseOwfsAddress("0167C6697351FF"));
    EXPECT_FALSE(ParseOwfsAddress("0167C6697351FF4G"));
}

// The worker's retries while the adapter is away: each failed poll waits
// longer than the one before, up to the longest delay, and once the adapter
// answers the polls come at the period again.
TEST(PollWorker, RetriesMoreRarelyWhileTheAdapterIsAway) {
    using Clock = std::chrono::steady_clock;
    // This state is shared between the test thread and the worker's thread, so every access takes
    // the mutex.
    struct Attempts {
        std::mutex mutex;
        bool adapter = false;
        std::vector<Clock::time_point> failed, answered;
    };
    struct Bus : OneWireBus {
        explicit Bus(std::shared_ptr<Attempts> a) : attempts(std::move(a)) {}
        bool OpenSession() override {
            const std::lock_guard lock(attempts->mutex);
            (attempts->adapter ? attempts->answered : attempts->failed).push_back(Clock::now());
            return attempts->adapter;
        }
        bool Setup() override { return true; }
        SearchResult Next(Rom&) override { return SearchResult::End; }
        void EndSession() override {}
        std::shared_ptr<Attempts> attempts;
    };
    using std::chrono::milliseconds;
    auto attempts = std::make_shared<Attempts>();
    // 40 ms is the first retry delay and 120 ms the longest. The 2 ms period is far shorter, so
    // the spacing of failed polls reflects the retry delay, not the period.
    const PollWorker::Retry retry{milliseconds(40), milliseconds(120)};
    PollWorker worker(milliseconds(2), [](std::uint64_t, const std::string&) {}, retry);
    worker.SetBus(std::make_unique<Bus>(attempts));
    worker.Start();
    const auto count = [&](std::vector<Clock::time_point>& v) {
        const std::lock_guard lock(attempts->mutex);
        return v.size();
    };
    while (count(attempts->failed) < 6) std::this_thread::sleep_for(milliseconds(5));
    {
        const std::lock_guard lock(attempts->mutex);
        attempts->adapter = true;
    }
    while (count(attempts->answered) < 5) std::this_thread::sleep_for(milliseconds(5));
    worker.Stop();

    const std::lock_guard lock(attempts->mutex);
    // The minimum gaps double from the first delay and stop at the longest: 40, then 80, then 160
    // capped to 120.
    const std::vector<milliseconds> least{milliseconds(40), milliseconds(80), milliseconds(120),
                                          milliseconds(120), milliseconds(120)};
    for (std::size_t i = 0; i < least.size(); ++i)
        EXPECT_GE(attempts->failed[i + 1] - attempts->failed[i], least[i]) << "retry " << i + 1;
    // This is read after Stop, so the worker cannot add a failure between the two counts.
    EXPECT_EQ(worker.FailedPollCount(), attempts->failed.size());
    // Back at the period: the answered polls come faster than the shortest retry.
    const auto answeredSpan = attempts->answered[4] - attempts->answered[1];
    EXPECT_LT(answeredSpan, 3 * retry.first);
}

} // namespace
