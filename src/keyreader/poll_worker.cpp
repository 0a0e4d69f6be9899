#include "keyreader/poll_worker.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace zavro::keyreader {

// Everything the worker thread and its owner share; the thread holds it
// too, so it outlives an owner that stopped waiting for the thread.
struct PollWorker::Shared {
    std::mutex mutex;
    std::condition_variable wake;     // requests for the worker
    std::condition_variable finished; // the worker has ended
    std::chrono::milliseconds period{50};
    Retry retry;
    Deliver deliver;

    // Requests, under the mutex.
    bool stop = false;
    bool busChanged = false;
    std::unique_ptr<OneWireBus> pendingBus;
    bool polling = false;
    bool forget = false;
    std::uint64_t run = 0;
    std::chrono::steady_clock::time_point nextPoll{};
    bool done = false;
    std::uint64_t polls = 0;
    std::uint64_t failedPolls = 0;
    // The delay after the last failed poll; zero while the adapter answers.
    std::chrono::milliseconds retryDelay{0};

    // The worker's own.
    std::unique_ptr<OneWireBus> bus;
    KeyPoller poller;
};

PollWorker::PollWorker(std::chrono::milliseconds period, Deliver deliver, Retry retry)
    : shared_(std::make_shared<Shared>()) {
    shared_->period = period;
    shared_->retry = retry;
    shared_->deliver = std::move(deliver);
    std::thread(&PollWorker::Run, shared_).detach();
}

PollWorker::~PollWorker() {
    std::unique_lock lock(shared_->mutex);
    shared_->stop = true;
    shared_->deliver = nullptr;
    shared_->wake.notify_all();
    shared_->finished.wait_for(lock, std::chrono::milliseconds(500), [this] { return shared_->done; });
}

void PollWorker::SetBus(std::unique_ptr<OneWireBus> bus) {
    std::unique_ptr<OneWireBus> replaced;
    {
        const std::lock_guard lock(shared_->mutex);
        replaced = std::move(shared_->pendingBus); // never taken by the worker
        shared_->pendingBus = std::move(bus);
        shared_->busChanged = true;
    }
    shared_->wake.notify_all();
}

std::uint64_t PollWorker::Start() {
    std::uint64_t run = 0;
    {
        const std::lock_guard lock(shared_->mutex);
        run = ++shared_->run;
        shared_->polling = true;
        shared_->forget = true;
        shared_->nextPoll = std::chrono::steady_clock::now();
        shared_->retryDelay = std::chrono::milliseconds(0);
    }
    shared_->wake.notify_all();
    return run;
}

void PollWorker::Stop() {
    const std::lock_guard lock(shared_->mutex);
    shared_->polling = false;
    ++shared_->run;
}

std::uint64_t PollWorker::PollCount() const {
    const std::lock_guard lock(shared_->mutex);
    return shared_->polls;
}

std::uint64_t PollWorker::FailedPollCount() const {
    const std::lock_guard lock(shared_->mutex);
    return shared_->failedPolls;
}

void PollWorker::Run(std::shared_ptr<Shared> s) {
    std::unique_lock lock(s->mutex);
    while (!s->stop) {
        if (s->busChanged) {
            // The old bus is ended outside the lock: that may take a while.
            std::unique_ptr<OneWireBus> old = std::move(s->bus);
            s->bus = std::move(s->pendingBus);
            s->busChanged = false;
            s->poller.ResetSetup();
            s->nextPoll = std::chrono::steady_clock::now();
            s->retryDelay = std::chrono::milliseconds(0);
            lock.unlock();
            old.reset();
            lock.lock();
            continue;
        }
        if (!s->polling || !s->bus) {
            s->wake.wait(lock);
            continue;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now < s->nextPoll) {
            s->wake.wait_until(lock, s->nextPoll);
            continue;
        }
        // A steady period; a poll that overran it does not cause a burst.
        s->nextPoll = std::max(s->nextPoll + s->period, now);
        if (s->forget) {
            s->poller.Forget();
            s->forget = false;
        }
        const std::uint64_t run = s->run;
        ++s->polls;
        lock.unlock();
        const std::optional<std::string> code = s->poller.Poll(*s->bus);
        const bool answered = s->poller.AdapterAnswered();
        const auto after = std::chrono::steady_clock::now();
        lock.lock();
        if (answered) {
            s->retryDelay = std::chrono::milliseconds(0);
        } else {
            // The adapter is away: try again later, more rarely the longer it stays away.
            ++s->failedPolls;
            s->retryDelay = s->retryDelay.count() == 0
                                ? s->retry.first
                                : std::min(s->retryDelay * 2, s->retry.longest);
            s->nextPoll = std::max(s->nextPoll, after + s->retryDelay);
        }
        if (code && s->deliver) s->deliver(run, *code);
    }
    // Ending the bus here keeps every call into it on this thread.
    std::unique_ptr<OneWireBus> bus = std::move(s->bus);
    std::unique_ptr<OneWireBus> pending = std::move(s->pendingBus);
    lock.unlock();
    bus.reset();
    pending.reset();
    lock.lock();
    s->done = true;
    s->finished.notify_all();
}

} // namespace zavro::keyreader
