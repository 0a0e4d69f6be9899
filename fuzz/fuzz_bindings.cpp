// Fuzz target: the pages' bindings on any file bytes. The bytes are loaded
// through the text buffer and read as the window opens a text file; every
// page's binding then runs Redraw and UnLoad, twice. The second pass must
// change nothing and the first only what the table of the pages' own
// conversions allows (tests/pages/fixed_point.h); anything else aborts with
// the command and both lines. No widget is made.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "format/text_buffer.h"
#include "pages/fixed_point.h"

namespace {

void Report(const char* where, const std::vector<fixed_point::Violation>& found) {
    if (found.empty()) return;
    for (const fixed_point::Violation& v : found) std::fprintf(stderr, "%s\n", fixed_point::Describe(where, v).c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text =
        zavro::LoadTextBuffer(std::string_view(reinterpret_cast<const char*>(data), size));
    zavro::T_Command_DEVICE read;
    fixed_point::Open(text, read);
    zavro::T_Command_DEVICE first = read;
    fixed_point::BindingsPass(first);
    Report("first pass", fixed_point::Disallowed(read, first));
    zavro::T_Command_DEVICE second = first;
    fixed_point::BindingsPass(second);
    Report("second pass", fixed_point::Differences(first, second));
    return 0;
}
