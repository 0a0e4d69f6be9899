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

} // namespace

ItemMerge MergeConfigurationTexts(const std::optional<std::string>& base, const std::string& ours,
                                  const std::string& theirs) {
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
        for (std::size_t i = 0; i < mine.size() && i < common.size() && i < their.size(); ++i) {
            MergeValue(common[i].Value1, mine[i].Value1, their[i].Value1, officeSide[i].Value1, conflict);
            MergeValue(common[i].Value2, mine[i].Value2, their[i].Value2, officeSide[i].Value2, conflict);
            MergeValue(common[i].Text1, mine[i].Text1, their[i].Text1, officeSide[i].Text1, conflict);
            MergeValue(common[i].Text2, mine[i].Text2, their[i].Text2, officeSide[i].Text2, conflict);
            for (int p = 1; p <= 16; ++p)
                MergeValue(common[i].Aux[p], mine[i].Aux[p], their[i].Aux[p], officeSide[i].Aux[p], conflict);
        }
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
