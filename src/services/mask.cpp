/*
 * Builds a proposed configuration file name from up to four mask elements, each choosing one of
 * four texts by its kind. A wrapper reads the mask from the work settings.
 */
#include "services/mask.h"

namespace zavro {

std::string MaskFileName(int kind1, const std::string& prefix, const std::string& delimiter1,
                         int kind2, const std::string& alias, const std::string& delimiter2,
                         int kind3, const std::string& identifier,
                         const std::string& delimiter3, int kind4, const std::string& suffix) {
    // Kinds other than the four known constants give no text, so that element is skipped like an
    // empty one.
    const auto text = [&](int kind) -> const std::string* {
        switch (kind) {
        case kMaskPrefix: return &prefix;
        case kMaskAlias: return &alias;
        case kMaskIdent: return &identifier;
        case kMaskSuffix: return &suffix;
        default: return nullptr;
        }
    };
    const int kinds[4] = {kind1, kind2, kind3, kind4};
    // Delimiters belong to positions, not kinds; the fourth position has none.
    const std::string* delimiters[4] = {&delimiter1, &delimiter2, &delimiter3, nullptr};
    std::string name;
    std::string pending;
    for (int k = 0; k < 4; ++k) {
        const std::string* t = text(kinds[k]);
        if (t == nullptr || t->empty()) continue;
        // A delimiter is added only when another non-empty element follows. Example: kinds prefix,
        // alias, identifier, 0 with texts A, empty, 7 and delimiters "-", "+" give "A-7.ini".
        name += pending;
        name += *t;
        pending = delimiters[k] ? *delimiters[k] : std::string();
    }
    // A proposed name is a name, never a path: a device name such as
    // "Склад/2" must not send the file into a folder that is not there.
    for (char& c : name)
        if (c == '/' || c == '\\') c = '_';
    // With every element empty the name is just ".ini".
    return name + ".ini";
}

std::string MaskFileName(const TParamWork& work, const std::string& alias,
                         const std::string& identifier) {
    return MaskFileName(work.MaskIdent1, work.MaskPref, work.MaskDelim1, work.MaskIdent2, alias,
                        work.MaskDelim2, work.MaskIdent3, identifier, work.MaskDelim3,
                        work.MaskIdent4, work.MaskSuff);
}

} // namespace zavro
