// Merging a configuration changed on two sides item by item against their
// common version: every value of every command (its numbers, texts and
// list positions, so that a command holding two items, such as a SIM
// card's balance period and request code, merges each on its own) takes
// the side that changed it; the same change on both sides is one change;
// different changes to one value are a conflict, and so is a merged result
// that fails validation as a save would.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "items/items.h"
#include "validation/validation.h"

namespace zavro::vcs {

struct ItemMerge {
    bool merged = false;
    std::string text; // the merged configuration text (merged only)
    // The conflicting items, page by page: a = the local value, b = the
    // office's (items::ItemDifference, secrets marked).
    std::vector<items::ItemDifference> conflicts;
    // A merge whose result fails validation: the rule it fails.
    std::optional<validation::FailureReport> invalid;
};

// The user's choice for an item changed differently on both sides: true
// takes the office's value, false keeps the local one. Without a choice
// such an item is a conflict.
using ItemChoice = std::function<bool(const items::ItemDifference& conflict)>;

// The merge of two configuration texts (as files hold them) against their
// common version; none: the file is new on both sides (the defaults are
// then the common version).
ItemMerge MergeConfigurationTexts(const std::optional<std::string>& base, const std::string& ours,
                                  const std::string& theirs, const ItemChoice& choose = {});

} // namespace zavro::vcs
