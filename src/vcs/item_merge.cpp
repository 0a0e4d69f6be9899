#include "vcs/item_merge.h"

#include <memory>

#include "format/writer.h"
#include "model/command_table.h"
#include "model/device.h"
#include "vcs/versioning.h"

namespace zavro::vcs {

namespace {

// One value of the three sides: the merge takes the side that changed it.
// The local value stays in a conflict; office gets the office's.
template <typename T>
void MergeValue(const T& base, T& merged, const T& theirs, T& office, bool& conflict) {
    if (merged == theirs || theirs == base) return;
    if (merged == base) {
        merged = theirs;
        office = theirs;
        return;
    }
    office = theirs;
    conflict = true;
}

// The values of one command, each merged on its own.
template <typename Visit>
void EachValue(T_Command& mine, const T_Command& common, const T_Command& their, T_Command& office, Visit visit) {
    visit(common.Value1, mine.Value1, their.Value1, office.Value1);
    visit(common.Value2, mine.Value2, their.Value2, office.Value2);
    visit(common.Text1, mine.Text1, their.Text1, office.Text1);
    visit(common.Text2, mine.Text2, their.Text2, office.Text2);
    for (int p = 1; p <= 16; ++p) visit(common.Aux[p], mine.Aux[p], their.Aux[p], office.Aux[p]);
}

// Whether any of these items is one the user gave to the office.
bool ChosenForOffice(const std::vector<items::ItemDifference>& items, const ItemChoice& choose) {
    for (const items::ItemDifference& d : items)
        if (choose(d)) return true;
    return false;
}

} // namespace

ItemMerge MergeConfigurationTexts(const std::optional<std::string>& base, const std::string& ours,
                                  const std::string& theirs, const ItemChoice& choose) {
    auto b = std::make_unique<T_Command_DEVICE>();
    auto merged = std::make_unique<T_Command_DEVICE>();
    auto other = std::make_unique<T_Command_DEVICE>();
    if (base) OpenBytes(*base, *b);
    else b->SetDefaults();
    OpenBytes(ours, *merged);
    OpenBytes(theirs, *other);
    // office: the merge with the office's value wherever they conflict.
    auto office = std::make_unique<T_Command_DEVICE>(*merged);
    bool conflict = false;
    for (int kind = 0; kind < kKindCount; ++kind) {
        std::vector<T_Command>& mine = merged->Commands(kind);
        std::vector<T_Command>& officeSide = office->Commands(kind);
        const std::vector<T_Command>& common = b->Commands(kind);
        const std::vector<T_Command>& their = other->Commands(kind);
        for (std::size_t i = 0; i < mine.size() && i < common.size() && i < their.size(); ++i)
            EachValue(mine[i], common[i], their[i], officeSide[i], [&](const auto& c, auto& m, const auto& t, auto& o) {
                MergeValue(c, m, t, o, conflict);
            });
    }
    // The user's choices: a value in conflict goes to the office when an item
    // it shows in was given to the office.
    if (conflict && choose) {
        conflict = false;
        auto probe = std::make_unique<T_Command_DEVICE>(*merged);
        for (int kind = 0; kind < kKindCount; ++kind) {
            std::vector<T_Command>& mine = merged->Commands(kind);
            std::vector<T_Command>& officeSide = office->Commands(kind);
            std::vector<T_Command>& probed = probe->Commands(kind);
            for (std::size_t i = 0; i < mine.size(); ++i)
                EachValue(mine[i], mine[i], officeSide[i], probed[i], [&](const auto&, auto& m, const auto& o, auto& p) {
                    if (m == o) return;
                    p = o; // this value alone on the office's side: which items show it?
                    if (ChosenForOffice(items::CompareConfigurations(*merged, *probe), choose)) m = o;
                    else p = m;
                });
        }
        *office = *merged;
        probe.reset();
    }
    ItemMerge result;
    if (conflict) {
        result.conflicts = items::CompareConfigurations(*merged, *office);
        return result;
    }
    result.invalid = validation::ValidateUnattended(*merged);
    if (result.invalid) return result;
    result.merged = true;
    result.text = ConfigurationText(*merged);
    return result;
}

} // namespace zavro::vcs
