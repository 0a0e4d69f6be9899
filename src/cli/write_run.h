// Writing many configurations in one run, as apply writes them (and every
// command that rewrites panels' files in bulk): each result is checked,
// staged by the core writer, and the staged files are put in place a batch
// at a time, on a thread of their own while the next batch is made. Each
// item is reported, in the order given, once its file is in place.
//
// SIGINT, SIGTERM and SIGHUP stop a run cleanly: the files staged and not
// committed are removed, a batch being committed is finished and reported,
// and the command ends with 128 + the signal.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "format/replace_file.h"

namespace zavro::cli {

class WriteRun {
  public:
    enum class State {
        NothingWritten, // the item had nothing to write
        Written,        // result: the file is in place
        Failed,         // result: why the file was not replaced
        Stopped,        // staged, then dropped when a signal stopped the run
    };
    // Called in the order of the items, on the thread that adds them.
    using Report = std::function<void(std::size_t item, State state, const ReplaceResult* result)>;

    explicit WriteRun(Report report);
    ~WriteRun();
    WriteRun(const WriteRun&) = delete;
    WriteRun& operator=(const WriteRun&) = delete;

    // Adds an item that writes bytes to path. A result over the read limit
    // (one that no command could read back) is refused with EFBIG, as is a
    // target the core writer refuses; the failure is returned and the item
    // reported as Failed in its turn.
    ReplaceResult Write(const std::string& path, const std::string& bytes);
    // Adds an item with nothing to write.
    void Skip();

    // The signal that stopped the run, 0 while none came. The command checks
    // it between its items and calls Finish when it is set.
    int StopSignal() const;

    // Commits what is staged (nothing when stopped) and reports every item.
    void Finish();

    std::size_t Replaced() const { return replaced_; }

  private:
    struct Round;
    void Deliver(Round& round, const std::vector<ReplaceResult>* results);
    void StartCommit();
    void FinishCommitting();

    Report report_;
    std::unique_ptr<Round> current_;
    std::unique_ptr<Round> committing_;
    std::size_t counter_ = 0; // items added
    std::size_t replaced_ = 0;
    InterruptHook previousHook_ = nullptr;
};

// The exit status of a command stopped by a signal.
inline int StoppedStatus(int signal) { return 128 + signal; }

} // namespace zavro::cli
