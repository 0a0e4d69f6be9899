// The recovery journal's writer: a thread of its own takes the states the
// window hands over and puts them on disk, so that the window never waits
// for the disk. Coalesced: a state handed over while another is being
// written replaces any state still waiting, so only the last one is written
// next; a removal handed over likewise replaces a waiting state.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "format/recovery_journal.h"

namespace zavro {

class JournalWriter {
  public:
    // What the thread did, reported on the writer's thread.
    struct Outcome {
        bool removal = false;       // a removal, else a write
        std::uint64_t sequence = 0; // of the state written
        bool ok = true;
        int error = 0; // errno of a failure
    };

    explicit JournalWriter(std::unique_ptr<RecoveryJournal> journal);
    // Finishes what was handed over, then stops the thread. The journal
    // stays on disk unless a removal was handed over last.
    ~JournalWriter();
    JournalWriter(const JournalWriter&) = delete;
    JournalWriter& operator=(const JournalWriter&) = delete;

    // Hands a state over (cheap: a move under a lock and a wake-up).
    void Submit(JournalState state);
    // Hands over the removal of the journal.
    void Remove();
    // Waits until everything handed over is done.
    void Wait();

    // Called on the writer's thread after each write or removal. Set before
    // the first Submit.
    std::function<void(const Outcome&)> OnDone;

    const RecoveryJournal& Journal() const { return *journal_; }

  private:
    void Run();

    std::unique_ptr<RecoveryJournal> journal_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::optional<JournalState> state_; // waiting to be written
    bool removal_ = false;              // a removal waiting (instead of a state)
    bool busy_ = false;
    bool stop_ = false;
    std::thread thread_;
};

} // namespace zavro
