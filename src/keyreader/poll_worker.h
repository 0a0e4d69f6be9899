// The reader's worker thread, in plain C++: it polls the bus at a steady
// period while polling is on, and hands each key code to a delivery
// function together with the number of the polling run it belongs to.
//
// A 1-Wire search takes tens of milliseconds on a serial adapter, and the
// library may block for seconds on an adapter that does not answer, so
// nothing of the bus ever runs on the caller's thread: every call here
// only leaves a request for the worker and returns at once.
//
// A poll that does not reach the adapter (pulled out, its server gone) is
// tried again after a retry delay instead of the period: the first delay,
// doubled at each further failure up to the longest delay, and back to the
// period as soon as the adapter answers. An adapter that comes back is thus
// found within about the longest delay, while one that stays away costs a
// few attempts a second instead of one every period.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "keyreader/one_wire.h"

namespace zavro::keyreader {

// The delays between polls while the adapter does not answer.
struct PollRetry {
    std::chrono::milliseconds first{250};
    std::chrono::milliseconds longest{1000};
};

class PollWorker {
public:
    // Called on the worker thread for each key code to type, with the run
    // the poll belonged to. It must only hand the code on (post it).
    using Deliver = std::function<void(std::uint64_t run, const std::string& code)>;

    using Retry = PollRetry;

    PollWorker(std::chrono::milliseconds period, Deliver deliver, Retry retry = {});
    // Stops the worker. A worker held up inside the bus (an adapter that
    // does not answer) is left to finish on its own: the caller is kept
    // waiting for at most about half a second, and nothing is delivered
    // any more.
    ~PollWorker();
    PollWorker(const PollWorker&) = delete;
    PollWorker& operator=(const PollWorker&) = delete;

    // Puts a bus in place of the current one (none: no bus). The worker
    // ends the old bus and clears the setup flag before its next poll,
    // which comes at once.
    void SetBus(std::unique_ptr<OneWireBus> bus);

    // Starts a polling run: the seen-devices table is emptied and the first
    // poll comes at once. Returns the run's number.
    std::uint64_t Start();
    // Ends the polling run; codes of the run still on their way are the
    // receiver's to drop (their run number is no longer current).
    void Stop();

    // Number of polls made so far, and of those that did not reach the
    // adapter (for measurements and tests).
    std::uint64_t PollCount() const;
    std::uint64_t FailedPollCount() const;

private:
    struct Shared;
    static void Run(std::shared_ptr<Shared> shared);

    std::shared_ptr<Shared> shared_;
};

} // namespace zavro::keyreader
