// The real program killed while it keeps its recovery journal. Each run
// starts zavro6ip as a child process on a file, drives a seeded editing
// session through its test-only script (ZAVRO6IP_TEST_SCRIPT), and ends it
// at a random moment:
// - SIGKILL (also in the middle of a journal write): the journal on disk is
//   whole, and it is the last state whose write had completed or a later
//   one, never an older one; started again, the program offers it and
//   "Восстановить" shows exactly that configuration;
// - SIGTERM and SIGHUP: the program ends with 128 + the signal, once the
//   journal holds the last state handed over.
// A second program started while the first keeps its journal offers nothing
// and takes nothing. Every run has state, data and config folders of its
// own.
//
// ZAVRO6IP_KILL_RUNS and ZAVRO6IP_KILL_SEED change the number of runs and
// the first seed (scripts/recovery-kill runs as many as asked).
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <QTest>

#include "format/recovery_journal.h"
#include "format/writer.h"
#include "model/device.h"

using namespace zavro;

namespace {

struct Child {
    int status = 0;      // as waitpid gives it
    std::string output;  // the journal's events, one a line
};

struct Started {
    pid_t pid = -1;
    int out = -1; // what it prints
};

// Starts the program on the file with the script.
Started StartProgram(const std::string& dir, const std::string& script, const std::string& file) {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDERR_FILENO);
        ::setenv("XDG_STATE_HOME", (dir + "/state").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (dir + "/data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
        ::setenv("ZAVRO6IP_SETTINGS", (dir + "/settings.ini").c_str(), 1);
        ::setenv("HOME", dir.c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("ZAVRO6IP_TEST_SCRIPT", script.c_str(), 1);
        if (::chdir(dir.c_str()) != 0) ::_exit(120);
        ::execl(ZAVRO_PROGRAM, ZAVRO_PROGRAM, file.c_str(), static_cast<char*>(nullptr));
        ::_exit(121);
    }
    ::close(out[1]);
    return {pid, out[0]};
}

// Waits delayMs (or until the program ends, if delayMs < 0), sends the
// signal, and collects what it printed.
Child FinishProgram(const Started& program, int delayMs, int signal) {
    const pid_t pid = program.pid;
    const int out = program.out;
    Child child;
    const auto started = std::chrono::steady_clock::now();
    bool sent = false;
    for (;;) {
        int waited = 50;
        if (delayMs >= 0 && !sent) {
            const int elapsed = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                     std::chrono::steady_clock::now() - started)
                                                     .count());
            if (elapsed >= delayMs) {
                ::kill(pid, signal);
                sent = true;
            } else {
                waited = delayMs - elapsed;
            }
        }
        pollfd p{out, POLLIN, 0};
        if (::poll(&p, 1, waited) > 0) {
            char buffer[4096];
            const ssize_t n = ::read(out, buffer, sizeof buffer);
            if (n <= 0) break; // the program has ended
            child.output.append(buffer, static_cast<std::size_t>(n));
        }
        // A program that outlives its run is a failure; it is ended.
        if (std::chrono::steady_clock::now() - started > std::chrono::seconds(30)) ::kill(pid, SIGKILL);
    }
    ::close(out);
    ::waitpid(pid, &child.status, 0);
    return child;
}

Child RunProgram(const std::string& dir, const std::string& script, const std::string& file, int delayMs,
                 int signal) {
    return FinishProgram(StartProgram(dir, script, file), delayMs, signal);
}

// The journal's events as the program printed them: what was handed to
// the writer ("state N", "remove") and what it completed ("written N",
// "removed").
struct Events {
    std::vector<std::uint64_t> requests; // state numbers, 0 for a removal
    std::uint64_t lastWritten = 0;       // the last write completed

    std::uint64_t LastState() const {
        for (auto it = requests.rbegin(); it != requests.rend(); ++it)
            if (*it != 0) return *it;
        return 0;
    }
    bool LastRequestRemoves() const { return !requests.empty() && requests.back() == 0; }
    bool Requested(std::uint64_t state) const {
        return std::find(requests.begin(), requests.end(), state) != requests.end();
    }
    // Whether a removal was asked for after the state was handed over.
    bool RemovedAfter(std::uint64_t state) const {
        auto it = std::find(requests.begin(), requests.end(), state);
        return it != requests.end() && std::find(it, requests.end(), 0) != requests.end();
    }
};

Events ReadEvents(const std::string& output) {
    Events e;
    std::istringstream in(output);
    std::string word;
    std::uint64_t n = 0;
    while (in >> word) {
        if (word == "done") continue;
        in >> n;
        if (word == "state") e.requests.push_back(n);
        else if (word == "remove") e.requests.push_back(0);
        else if (word == "written") e.lastWritten = n;
    }
    return e;
}

// A seeded editing session: partition names, the siren time, undo, redo.
std::string Session(std::mt19937& random, int steps) {
    std::ostringstream s;
    for (int i = 0; i < steps; ++i) {
        const int what = static_cast<int>(random() % 10);
        if (what < 5) s << "line la" << 1 + random() % 16 << "-Zona" << random() % 1000 << "\n";
        else if (what < 7) s << "line st-" << 10 + random() % 200 << "\n";
        else if (what < 9) s << "undo\n";
        else s << "redo\n";
        s << "pause " << random() % 15 << "\n";
    }
    return s.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int EnvNumber(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0' ? std::atoi(v) : fallback;
}

} // namespace

class TestRecoveryKill : public QObject {
    Q_OBJECT
  private:
    int runs_ = 0;
    int restored_ = 0; // runs whose journal was offered and restored

    // One run: a session ended by the signal after delayMs. Returns false
    // (with the reason) when the journal broke its promise.
    void Run(unsigned seed, int signal) {
        std::mt19937 random(seed);
        QTemporaryDir temp;
        const std::string dir = temp.path().toStdString();
        const std::string file = dir + "/object.ini";
        T_Command_DEVICE d;
        d.SetDefaults();
        WriteFile(file, ConfigurationText(d));
        WriteFile(dir + "/session", Session(random, 10 + static_cast<int>(random() % 30)));
        // From before the window is up to after the session is over.
        const int delay = 100 + static_cast<int>(random() % 700);
        const Child killed = RunProgram(dir, dir + "/session", file, delay, signal);
        const Events events = ReadEvents(killed.output);
        const std::string root = RecoveryRoot((dir + "/state").c_str(), dir.c_str());
        const std::vector<JournalEntry> journals = ListJournals(root);
        const QByteArray where = QByteArray("seed ") + QByteArray::number(seed) + " delay " +
                                 QByteArray::number(delay) + " events: " + QByteArray::fromStdString(killed.output);
        QVERIFY2(journals.size() <= 1, where);
        ++runs_;
        if (signal != SIGKILL && WIFEXITED(killed.status)) {
            // Ended by itself: the journal holds the last state handed over.
            QVERIFY2(WEXITSTATUS(killed.status) == 128 + signal, where);
            if (events.LastState() > 0 && !events.LastRequestRemoves()) {
                QVERIFY2(journals.size() == 1 && journals[0].state, where);
                QVERIFY2(journals[0].state->sequence == events.LastState(), where);
            }
        } else if (signal != SIGKILL) {
            // Ended before its handler was there: nothing was handed over yet.
            QVERIFY2(events.requests.empty(), where);
        }
        if (journals.empty()) {
            // No journal: no write had completed, or a removal came after it.
            QVERIFY2(events.lastWritten == 0 || events.RemovedAfter(events.lastWritten), where);
            return;
        }
        // Whole, and never older than the last write completed.
        QVERIFY2(journals[0].state, where);
        const JournalState& state = *journals[0].state;
        QVERIFY2(state.sequence >= events.lastWritten, where);
        QVERIFY2(events.Requested(state.sequence), where);
        QCOMPARE(state.file, file);
        // Started again: the offered configuration is that state.
        WriteFile(dir + "/again", "click B_Restore\ndump " + dir + "/restored.ini\nexit 0\n");
        const Child again = RunProgram(dir, dir + "/again", file, -1, 0);
        QVERIFY2(WIFEXITED(again.status) && WEXITSTATUS(again.status) == 0, where);
        QVERIFY2(ReadFile(dir + "/restored.ini") == state.text, where);
        ++restored_;
    }

    void Runs(int signal, int runs, unsigned first) {
        for (int i = 0; i < runs; ++i) {
            Run(first + static_cast<unsigned>(i), signal);
            if (QTest::currentTestFailed()) return;
        }
    }

  private slots:
    // A second program started while the first keeps its journal offers
    // nothing and takes nothing; each keeps its own.
    void twoProgramsKeepTheirOwnJournals() {
        QTemporaryDir temp;
        const std::string dir = temp.path().toStdString();
        const std::string file = dir + "/object.ini";
        T_Command_DEVICE d;
        d.SetDefaults();
        WriteFile(file, ConfigurationText(d));
        WriteFile(dir + "/first", "line la1-First\npause 20000\n");
        const Started first = StartProgram(dir, dir + "/first", file);
        const std::string root = RecoveryRoot((dir + "/state").c_str(), dir.c_str());
        QVERIFY(QTest::qWaitFor([&] { return ListJournals(root).size() == 1; }, 10000));
        const std::string kept = ReadFile(ListJournals(root)[0].path);
        WriteFile(dir + "/second", "line la2-Second\npause 300\ndump " + dir + "/second.ini\nexit 0\n");
        const Child second = RunProgram(dir, dir + "/second", file, -1, 0);
        // Shown no recovery window, it ran its script through.
        QVERIFY(WIFEXITED(second.status) && WEXITSTATUS(second.status) == 0);
        const std::vector<JournalEntry> both = ListJournals(root);
        QCOMPARE(both.size(), std::size_t(2)); // the second's own, and the first's untouched
        QVERIFY(both[0].running != both[1].running); // the second has ended
        for (const JournalEntry& e : both)
            if (e.running) QCOMPARE(ReadFile(e.path), kept);
        FinishProgram(first, 0, SIGKILL);
    }

    void cleanupTestCase() {
        qInfo("%d runs, %d of them with a journal restored after the restart", runs_, restored_);
    }
    void killedAtRandomMoments() {
        Runs(SIGKILL, EnvNumber("ZAVRO6IP_KILL_RUNS", 50), static_cast<unsigned>(EnvNumber("ZAVRO6IP_KILL_SEED", 1)));
    }
    void terminatedCompletesTheJournal() {
        Runs(SIGTERM, EnvNumber("ZAVRO6IP_KILL_RUNS", 50) / 5, static_cast<unsigned>(EnvNumber("ZAVRO6IP_KILL_SEED", 1)));
    }
    void hungUpCompletesTheJournal() {
        Runs(SIGHUP, EnvNumber("ZAVRO6IP_KILL_RUNS", 50) / 10, static_cast<unsigned>(EnvNumber("ZAVRO6IP_KILL_SEED", 1)) + 1000);
    }
};

QTEST_GUILESS_MAIN(TestRecoveryKill)
#include "test_recovery_kill.moc"
