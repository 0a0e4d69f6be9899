// The history of the changes made to one opened configuration, for undo and
// redo and for the mark of unsaved changes.
//
// Each state is a whole configuration as it was after a change, with its
// configuration text (what the comparisons look at) and the place where the
// change was made (what undo and redo bring into view). A state belongs to
// a document: the configuration as opened, or the defaults put in its place
// by "По-умолчанию", which the window shows under another caption and status
// line. Each document has its unchanged text (as opened, or as last saved
// or written to the panel); the configuration is changed while the current
// state's text differs from its document's unchanged text.
#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <string>

#include "model/device.h"

namespace zavro {

// Where a change was made: the page (its number, -1 for none), the
// control's name (empty for the page itself) and, in a grid, the cell.
struct ChangePlace {
    int page = -1;
    std::string control;
    int row = 0;
    int column = 0;

    bool operator==(const ChangePlace&) const = default;
};

class ChangeHistory {
public:
    // The undo steps kept for one configuration; older ones are forgotten.
    static constexpr std::size_t kSteps = 100;

    struct State {
        T_Command_DEVICE device;
        std::string text;
        int document = 0;
        ChangePlace place; // where the change that led here was made
    };

    explicit ChangeHistory(std::size_t steps = kSteps);

    // A new history with one state, unchanged: an opened configuration.
    void Start(const T_Command_DEVICE& device, std::string text);

    // Records the configuration after a change, unless its text is that of
    // the current state. The states that could be redone are dropped, and
    // the oldest one beyond the step limit. True when a change was recorded.
    bool Record(const T_Command_DEVICE& device, std::string text, const ChangePlace& place);
    // Records the configuration as a document of its own, unchanged as it
    // is (the defaults put in place of the configuration shown); recorded
    // even when its text is the current one. Returns the new document.
    int RecordDocument(const T_Command_DEVICE& device, std::string text, const ChangePlace& place);

    bool CanUndo() const { return current_ > 0; }
    bool CanRedo() const { return current_ + 1 < states_.size(); }
    // Steps back: the state now current, or none when there is nothing to
    // undo. The change taken back was made at Place(undone), see UndonePlace.
    const State* Undo();
    // Steps forward again: the state now current, or none.
    const State* Redo();
    // The place of the change the last Undo took back.
    const ChangePlace& UndonePlace() const { return undone_; }

    const State& Current() const { return states_[current_]; }
    const std::string& Text() const { return Current().text; }
    int Document() const { return Current().document; }

    // The current text becomes its document's unchanged one (after saving
    // or writing to the panel).
    void MarkUnchanged();
    // Whether the current text differs from its document's unchanged text.
    bool Changed() const { return ChangedFrom(Text()); }
    // Whether a text differs from the current document's unchanged text.
    bool ChangedFrom(const std::string& text) const;
    // The unchanged text of the current state's document.
    const std::string& UnchangedText() const;

    std::size_t UndoSteps() const { return current_; }
    std::size_t RedoSteps() const { return states_.size() - 1 - current_; }

private:
    void Push(State state);

    std::size_t steps_;
    std::deque<State> states_;
    std::size_t current_ = 0;
    std::map<int, std::string> unchanged_; // per document
    int nextDocument_ = 1;
    ChangePlace undone_;
};

} // namespace zavro
