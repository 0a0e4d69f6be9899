// How apply puts the configurations it changed in place, shared with the
// other commands that change configurations where they lie (revoke-key):
// one target at a time is made (a thousand configurations never sit in
// memory together), its result written as WriteRun writes it (the core
// writer, in batches committed on a thread of their own while the next
// targets are made), and each target's line printed, in order, once its
// file is in place. SIGINT, SIGTERM and SIGHUP stop the run between
// targets: nothing half-made is left and what was replaced is reported.
#pragma once

#include <deque>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "cli/write_run.h"
#include "format/crypto_container.h"

namespace zavro::cli {

// What a command decided to write for one target: the file (empty when
// nothing is written) and its new bytes.
struct TargetWrite {
    std::string path;
    std::string bytes;
};

// An encrypted container is never rewritten in place (only to -o): prints
// why on standard error and returns the problem word "encrypted"; nullptr
// when the target may be written.
const char* RefuseContainerInPlace(const std::string& command, const std::string& target,
                                   const std::string& out);

// Prints on standard error why path could not be replaced (a result no
// command could read back is named as such) and returns the problem word
// "unwritable".
const char* ReportWriteFailure(const std::string& path, const ReplaceResult& result);

// Prints on standard error that a signal stopped the command after
// `replaced` files were put in place.
void ReportStopped(const std::string& command, int signal, std::size_t replaced);

// The files one run wrote, recorded at its end as one version of each
// repository that holds them, whatever the number of files. A version not
// made is reported on standard error; the files stay written.
class RunVersion {
  public:
    // A file written, with its line of the version's body.
    void Add(const std::string& path, std::string line);
    void Record(const std::string& command, const std::string& subject) const;
    std::size_t Files() const { return paths_.size(); }

  private:
    std::vector<std::string> paths_;
    std::vector<std::string> lines_;
};

// Each target in turn: make decides what becomes of it (filling write when
// it has something to write) and returns its outcome; report hears of each
// outcome, in the order of the targets, once its file is in place, with the
// problem word of a write that failed (nullptr otherwise). Targets left when
// a signal came are neither made nor reported. Returns that signal, 0 when
// the run was not stopped.
template <typename Outcome>
int WriteTargets(const std::string& command, const std::vector<std::string>& targets,
                 const std::function<Outcome(const std::string& target, TargetWrite& write)>& make,
                 const std::function<void(const std::string& target, Outcome& outcome,
                                          const char* failure)>& report) {
    struct Pending {
        const std::string* target;
        Outcome outcome;
        std::string path;
    };
    std::deque<Pending> pending;
    WriteRun run([&](std::size_t, WriteRun::State state, const ReplaceResult* result) {
        Pending item = std::move(pending.front());
        pending.pop_front();
        if (state == WriteRun::State::Stopped) return; // untouched; counted below
        const char* failure =
            state == WriteRun::State::Failed ? ReportWriteFailure(item.path, *result) : nullptr;
        report(*item.target, item.outcome, failure);
    });
    for (const std::string& target : targets) {
        if (run.StopSignal() != 0) break;
        TargetWrite write;
        Outcome outcome = make(target, write);
        pending.push_back(Pending{&target, std::move(outcome), write.path});
        if (write.path.empty())
            run.Skip();
        else
            run.Write(write.path, write.bytes);
        SecureWipe(write.bytes);
    }
    run.Finish();
    const int signal = run.StopSignal();
    if (signal != 0) ReportStopped(command, signal, run.Replaced());
    return signal;
}

} // namespace zavro::cli
