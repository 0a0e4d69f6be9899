/*
 * Keeps the configuration states in a deque with an index to the current one, plus a map from
 * document number to its unchanged text. Push is the one path that adds a state, and it drops the
 * redo states, any overflow and any documents no longer used.
 */
#include "model/change_history.h"

#include <utility>

namespace zavro {

// A step limit of zero is raised to one; the first state belongs to document 0, whose unchanged
// text is empty.
ChangeHistory::ChangeHistory(std::size_t steps) : steps_(steps == 0 ? 1 : steps) {
    states_.push_back(State{T_Command_DEVICE(), std::string(), 0, {}});
    unchanged_[0] = std::string();
}

void ChangeHistory::Start(const T_Command_DEVICE& device, std::string text) {
    states_.clear();
    unchanged_.clear();
    current_ = 0;
    nextDocument_ = 1;
    undone_ = {};
    unchanged_[0] = text;
    states_.push_back(State{device, std::move(text), 0, {}});
}

void ChangeHistory::Push(State state) {
    states_.erase(states_.begin() + static_cast<std::ptrdiff_t>(current_) + 1, states_.end());
    states_.push_back(std::move(state));
    while (states_.size() > steps_ + 1) states_.pop_front();
    current_ = states_.size() - 1;
    // A document none of the kept states belongs to is forgotten.
    for (auto it = unchanged_.begin(); it != unchanged_.end();) {
        bool used = false;
        for (const State& s : states_) used = used || s.document == it->first;
        it = used ? std::next(it) : unchanged_.erase(it);
    }
}

bool ChangeHistory::Record(const T_Command_DEVICE& device, std::string text, const ChangePlace& place) {
    if (text == Text()) return false;
    // The new state keeps the current state's document, so it is compared against that document's
    // unchanged text.
    Push(State{device, std::move(text), Document(), place});
    return true;
}

int ChangeHistory::RecordDocument(const T_Command_DEVICE& device, std::string text, const ChangePlace& place) {
    const int document = nextDocument_++;
    unchanged_[document] = text;
    Push(State{device, std::move(text), document, place});
    return document;
}

const ChangeHistory::State* ChangeHistory::Undo() {
    if (!CanUndo()) return nullptr;
    // The place is taken from the state being left, since that state holds where the undone change
    // was made.
    undone_ = states_[current_].place;
    --current_;
    return &states_[current_];
}

const ChangeHistory::State* ChangeHistory::Redo() {
    if (!CanRedo()) return nullptr;
    ++current_;
    return &states_[current_];
}

const std::string& ChangeHistory::UnchangedText() const {
    static const std::string none;
    const auto it = unchanged_.find(Document());
    return it == unchanged_.end() ? none : it->second;
}

void ChangeHistory::MarkUnchanged() { unchanged_[Document()] = Text(); }

bool ChangeHistory::ChangedFrom(const std::string& text) const {
    const auto it = unchanged_.find(Document());
    // A document with no unchanged text counts as changed.
    return it == unchanged_.end() || it->second != text;
}

} // namespace zavro
