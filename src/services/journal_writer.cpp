/*
 * One background thread drains a single-slot mailbox guarded by mutex_. Submit and Remove
 * overwrite the slot and wake the thread. The thread takes what is there and writes or removes the
 * journal with the lock released. It then reports through OnDone and signals idle_ once the slot
 * is empty again.
 */
#include "services/journal_writer.h"

#include <utility>

namespace zavro {

JournalWriter::JournalWriter(std::unique_ptr<RecoveryJournal> journal)
    : journal_(std::move(journal)), thread_([this] { Run(); }) {}

JournalWriter::~JournalWriter() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // Even with stop_ set, Run still performs any waiting state or removal before it returns.
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void JournalWriter::Submit(JournalState state) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        state_ = std::move(state);
        // A new state cancels a removal that is still waiting.
        removal_ = false;
    }
    wake_.notify_one();
}

void JournalWriter::Remove() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        state_.reset();
        removal_ = true;
    }
    wake_.notify_one();
}

void JournalWriter::Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    // Returns only when nothing is in progress and nothing waits; work handed over during the wait
    // extends it.
    idle_.wait(lock, [this] { return !busy_ && !state_ && !removal_; });
}

void JournalWriter::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || state_ || removal_; });
        // When stopping with work still waiting, the work is done first and the loop exits on a
        // later pass.
        if (!state_ && !removal_) return; // stopped with nothing left
        Outcome outcome;
        std::optional<JournalState> state = std::move(state_);
        state_.reset();
        outcome.removal = removal_;
        removal_ = false;
        busy_ = true;
        // Disk work and OnDone run unlocked, so Submit never waits for the disk.
        lock.unlock();
        if (state) {
            outcome.sequence = state->sequence;
            outcome.ok = journal_->Write(*state, outcome.error);
        } else {
            outcome.ok = journal_->Remove(outcome.error);
        }
        if (OnDone) OnDone(outcome);
        lock.lock();
        busy_ = false;
        // idle_ fires only when no new work arrived during the write; otherwise the loop takes
        // that work first.
        if (!state_ && !removal_) idle_.notify_all();
    }
}

} // namespace zavro
