// The random user (random_user.h) in the real main window, offscreen: as
// many seeded sequences as fit in about a minute, or as many as asked:
//   ZAVRO_RANDOM_USER_SEQUENCES  sequences to run at most (default: no limit)
//   ZAVRO_RANDOM_USER_SECONDS    time for the sequences (default 60; 0: no limit)
//   ZAVRO_RANDOM_USER_START      first seed (default 1)
//   ZAVRO_RANDOM_USER_ACTIONS    actions in a sequence (default 40)
//   ZAVRO_RANDOM_USER_KEEP_GOING 1: go on after a failing sequence (long runs)
// A failure names the seed and the actions that led to it; the seed alone
// reproduces it: ZAVRO_RANDOM_USER_START=SEED ZAVRO_RANDOM_USER_SEQUENCES=1.
#include <QElapsedTimer>
#include <QTest>

#include "pages/random_user.h"

class TestRandomUser : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { window_ = std::make_unique<pages_test::PageWindow>(); }
    void cleanupTestCase() { window_.reset(); }

    void randomSequences() {
        const std::uint32_t count = fixed_point::EnvSetting("ZAVRO_RANDOM_USER_SEQUENCES", 0);
        const std::uint32_t start = fixed_point::EnvSetting("ZAVRO_RANDOM_USER_START", 1);
        const qint64 seconds = fixed_point::EnvSetting("ZAVRO_RANDOM_USER_SECONDS", 60);
        const int actions = static_cast<int>(fixed_point::EnvSetting("ZAVRO_RANDOM_USER_ACTIONS", 40));
        const bool keepGoing = fixed_point::EnvSetting("ZAVRO_RANDOM_USER_KEEP_GOING", 0) != 0;
        QElapsedTimer clock;
        clock.start();
        std::uint32_t done = 0;
        std::uint32_t failed = 0;
        std::vector<std::string> failures;
        for (std::uint32_t seed = start; failures.empty() || keepGoing; ++seed) {
            if ((count > 0 && done >= count) || (seconds > 0 && clock.elapsed() >= seconds * 1000)) break;
            random_user::User user(*window_, seed);
            const std::vector<std::string> found = user.Run(actions);
            ++done;
            if (!found.empty()) {
                ++failed;
                qWarning("%s", found.front().c_str());
                if (failures.size() < 20) failures.push_back(found.front());
            }
            if (done % 100 == 0) qInfo("%u sequences from seed %u, %u failed", done, start, failed);
        }
        qInfo("%u sequences of %d actions from seed %u in %lld s, %u failed", done, actions, start,
              clock.elapsed() / 1000, failed);
        std::string all;
        for (const std::string& f : failures) all += f + "\n";
        QVERIFY2(failures.empty(), all.c_str());
    }

private:
    std::unique_ptr<pages_test::PageWindow> window_;
};

QTEST_MAIN(TestRandomUser)
#include "test_random_user.moc"
