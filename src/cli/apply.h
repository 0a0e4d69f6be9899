// How apply puts the configurations it changed in place, shared with the
// other commands that change configurations where they lie (revoke-key):
// refusals as apply's (an encrypted container is written only to -o), each
// file replaced whole through the safe writer, in batches flushed at once on
// a thread of their own while the next targets are made, and each target's
// line printed, in order, once its file is in place.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zavro::cli {

class TargetWriter {
  public:
    // Hears of each target, in the order of Write and Skip, once its file is
    // in place or has failed (written false); a target skipped is heard of
    // with written true as soon as those before it are.
    using Report = std::function<void(std::size_t target, bool written)>;

    // command: the command's name for messages.
    TargetWriter(std::string command, Report report);
    // Finish.
    ~TargetWriter();
    TargetWriter(const TargetWriter&) = delete;
    TargetWriter& operator=(const TargetWriter&) = delete;

    // The next target's new configuration text, written to out (-o) or in
    // place of the target. Returns the reason it is refused ("encrypted",
    // "unwritable", after a message on standard error) or nullptr; path gets
    // the file it goes to. A refused target is reported as not written.
    const char* Write(const std::string& target, const std::string& out, const std::string& text,
                      std::string& path);
    // The next target has nothing to write.
    void Skip();
    // Puts everything staged in place and reports every target left.
    void Finish();

  private:
    struct Round;
    void StartCommit();
    void FinishCommitting();

    std::string command_;
    Report report_;
    std::size_t next_ = 0; // the next target's number
    std::unique_ptr<Round> current_;
    std::unique_ptr<Round> committing_;
};

// Each target in turn: make decides what becomes of it (telling the writer
// what to write, or to skip it) and returns its outcome; report hears of each
// outcome, in the order of the targets, once its file is in place (written
// false when it could not be). One target at a time: a thousand
// configurations never sit in memory together.
template <typename Outcome>
void WriteTargets(const std::string& command, const std::vector<std::string>& targets,
                  const std::function<Outcome(const std::string& target, TargetWriter& writer)>& make,
                  const std::function<void(const std::string& target, Outcome& outcome, bool written)>& report) {
    std::map<std::size_t, Outcome> pending;
    TargetWriter writer(command, [&](std::size_t number, bool written) {
        report(targets[number], pending.at(number), written);
        pending.erase(number);
    });
    // A target is heard of only after its own turn, so its outcome is there.
    for (std::size_t i = 0; i < targets.size(); ++i) pending[i] = make(targets[i], writer);
    writer.Finish();
}

} // namespace zavro::cli
