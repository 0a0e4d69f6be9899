// Helpers of the print tests: the form's layout on a recording canvas with
// a fixed-pitch model font (a device pixel is a tenth of a millimetre, a
// character 23 wide, a line 43 high on an A4 sheet), and its texts as lines.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "model/cp1251.h"
#include "model/device.h"
#include "print/form.h"
#include "print/recording_canvas.h"

namespace zavro::print::testing {

inline std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A configuration at its defaults, a recording canvas and the form on it.
struct Sheet {
    explicit Sheet(const FixedMetrics& metrics = {}) : canvas(metrics), layout(canvas) {
        device.SetDefaults();
    }

    // The recorded texts as plain-text lines (UTF-8).
    std::vector<std::string> Lines() const {
        return SplitLines(PlainText(canvas.Ops(), layout.Geometry()));
    }

    // The recorded operations of one kind.
    std::vector<DrawOp> Ops(DrawOp::Kind kind) const {
        std::vector<DrawOp> out;
        for (const DrawOp& op : canvas.Ops())
            if (op.kind == kind) out.push_back(op);
        return out;
    }

    // The first recorded text equal to utf8, or nullptr.
    const DrawOp* Find(const std::string& utf8) const {
        const std::string cp = Utf8ToCp1251(utf8);
        for (const DrawOp& op : canvas.Ops())
            if (op.kind == DrawOp::kText && op.text == cp) return &op;
        return nullptr;
    }

    RecordingCanvas canvas;
    FormLayout layout;
    T_Command_DEVICE device;
};

inline std::string Cp(const std::string& utf8) {
    return Utf8ToCp1251(utf8);
}

} // namespace zavro::print::testing
