/*
 * Collects items into rounds and puts their staged files in place a batch at a time. Write stages
 * bytes in the current round's ReplaceBatch or records why they were refused, and Skip records an
 * empty item. Once kWriteBatch files are staged, StartCommit hands the round to a background
 * std::async commit and opens a new round. Only one round commits at a time, and rounds are
 * delivered in the order made, so reports follow item order. A signal only sets an atomic, which
 * Finish reads to choose between abandoning and committing the last round.
 */
#include "cli/write_run.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <future>
#include <optional>
#include <vector>

#include "format/text_buffer.h"

namespace zavro::cli {

namespace {

// How many results wait for one flush to the medium at most.
constexpr std::size_t kWriteBatch = 256;

// Set from the signal hook, hence atomic; the constructor clears it, so each run starts unstopped.
std::atomic<int> g_stopSignal{0};

// Runs in the signal handler: only notes the signal; the run stops itself.
bool NoteStop(int signal) {
    g_stopSignal.store(signal);
    return true;
}

} // namespace

struct WriteRun::Round {
    struct Item {
        std::size_t item;
        int staged = -1;                     // index in the batch
        std::optional<ReplaceResult> refused; // failed before staging
    };
    ReplaceBatch batch;
    std::vector<Item> items;
    std::future<std::vector<ReplaceResult>> committed;
};

WriteRun::WriteRun(Report report) : report_(std::move(report)), current_(std::make_unique<Round>()) {
    g_stopSignal.store(0);
    previousHook_ = SetInterruptHook(NoteStop);
}

WriteRun::~WriteRun() {
    // The commit thread holds a raw pointer to this round, so the commit must end before
    // committing_ is freed.
    if (committing_ && committing_->committed.valid()) committing_->committed.wait();
    current_.reset(); // removes whatever is still staged
    committing_.reset();
    SetInterruptHook(previousHook_);
}

int WriteRun::StopSignal() const { return g_stopSignal.load(); }

ReplaceResult WriteRun::Write(const std::string& path, const std::string& bytes) {
    Round::Item entry{counter_++, -1, std::nullopt};
    ReplaceResult result;
    if (bytes.size() > kMaxConfigurationFileSize) {
        result = {ReplaceStatus::CannotWrite, EFBIG, path};
    } else {
        result = current_->batch.Stage(path, bytes);
    }
    if (result.Ok())
        entry.staged = static_cast<int>(current_->batch.Staged()) - 1;
    else
        entry.refused = result;
    current_->items.push_back(std::move(entry));
    if (current_->batch.Staged() >= kWriteBatch) StartCommit();
    return result;
}

void WriteRun::Skip() {
    current_->items.push_back({counter_++, -1, std::nullopt});
}

void WriteRun::StartCommit() {
    // Waits for the previous round and reports it first, so at most one commit runs and reports
    // stay in order.
    FinishCommitting();
    committing_ = std::move(current_);
    current_ = std::make_unique<Round>();
    committing_->committed = std::async(std::launch::async,
                                        [round = committing_.get()] { return round->batch.Commit(); });
}

void WriteRun::FinishCommitting() {
    if (!committing_) return;
    const std::vector<ReplaceResult> results = committing_->committed.get();
    Deliver(*committing_, &results);
    committing_.reset();
}

void WriteRun::Deliver(Round& round, const std::vector<ReplaceResult>* results) {
    for (const Round::Item& entry : round.items) {
        if (entry.refused) {
            report_(entry.item, State::Failed, &*entry.refused);
        } else if (entry.staged < 0) {
            report_(entry.item, State::NothingWritten, nullptr);
        } else if (results == nullptr) {
            report_(entry.item, State::Stopped, nullptr);
        } else {
            const ReplaceResult& r = (*results)[static_cast<std::size_t>(entry.staged)];
            if (r.Ok()) ++replaced_;
            report_(entry.item, r.Ok() ? State::Written : State::Failed, &r);
        }
    }
}

void WriteRun::Finish() {
    FinishCommitting();
    // Even when stopped, the round already committing was finished and reported on the line above.
    if (StopSignal() != 0) {
        current_->batch.Abandon();
        Deliver(*current_, nullptr);
    } else {
        const std::vector<ReplaceResult> results = current_->batch.Commit();
        Deliver(*current_, &results);
    }
    current_ = std::make_unique<Round>();
}

} // namespace zavro::cli
