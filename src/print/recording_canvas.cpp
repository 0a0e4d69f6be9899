/*
 * Records each drawing call of a form as a DrawOp tagged with the current page number, and passes
 * the call on to an inner canvas when one was given. Measurements come from that inner canvas, or
 * otherwise from the fixed-pitch FixedMetrics. NewPage only advances the page number that later
 * ops carry, and SelectFont keeps the face and size for inspection. PlainText turns a recorded op
 * list back into text lines: it groups the text ops by page and bottom edge, then places each one
 * at a character column.
 */
#include "print/recording_canvas.h"

#include <algorithm>
#include <map>
#include <utility>

#include "model/cp1251.h"

namespace zavro::print {

RecordingCanvas::RecordingCanvas(const FixedMetrics& metrics) : fixed_(metrics) {}
RecordingCanvas::RecordingCanvas(Canvas& inner) : inner_(&inner) {}

int RecordingCanvas::LogicalDpiX() const {
    return inner_ ? inner_->LogicalDpiX() : fixed_.dpiX;
}
int RecordingCanvas::LogicalDpiY() const {
    return inner_ ? inner_->LogicalDpiY() : fixed_.dpiY;
}
int RecordingCanvas::PageWidth() const {
    return inner_ ? inner_->PageWidth() : fixed_.pageWidth;
}
int RecordingCanvas::PageHeight() const {
    return inner_ ? inner_->PageHeight() : fixed_.pageHeight;
}
int RecordingCanvas::OffsetX() const {
    return inner_ ? inner_->OffsetX() : fixed_.offsetX;
}
int RecordingCanvas::OffsetY() const {
    return inner_ ? inner_->OffsetY() : fixed_.offsetY;
}

void RecordingCanvas::SelectFont(std::string_view face, int points) {
    face_ = std::string(face);
    points_ = points;
    if (inner_) inner_->SelectFont(face, points);
}

int RecordingCanvas::TextWidth(std::string_view text, int style) {
    if (inner_) return inner_->TextWidth(text, style);
    // Fixed-pitch width counts every byte as one character, so with the default char width of 23 a
    // 10-byte text measures 230.
    return fixed_.charWidth * static_cast<int>(text.size());
}

int RecordingCanvas::TextHeight(std::string_view text, int style) {
    return inner_ ? inner_->TextHeight(text, style) : fixed_.textHeight;
}

void RecordingCanvas::Text(int x, int bottom, std::string_view text, int style) {
    // A text op keeps its left edge in x1 and its bottom in y1, with the style in the style slot;
    // condensed stays 0 for plain text.
    ops_.push_back({DrawOp::kText, page_, x, bottom, 0, 0, style, {}, std::string(text)});
    if (inner_) inner_->Text(x, bottom, text, style);
}

void RecordingCanvas::CondensedText(int x, int bottom, std::string_view text, int style,
                                    int width) {
    // Recorded as an ordinary text op; only the trailing condensed field carries the narrowed
    // width.
    ops_.push_back({DrawOp::kText, page_, x, bottom, 0, 0, style, {}, std::string(text), width});
    if (inner_) inner_->CondensedText(x, bottom, text, style, width);
}

void RecordingCanvas::Line(int x1, int y1, int x2, int y2, int penWidth) {
    ops_.push_back({DrawOp::kLine, page_, x1, y1, x2, y2, penWidth, {}, {}});
    if (inner_) inner_->Line(x1, y1, x2, y2, penWidth);
}

void RecordingCanvas::FillRect(int left, int top, int right, int bottom, Rgb color) {
    ops_.push_back({DrawOp::kFill, page_, left, top, right, bottom, 0, color, {}});
    if (inner_) inner_->FillRect(left, top, right, bottom, color);
}

void RecordingCanvas::FrameRect(int left, int top, int right, int bottom, int penWidth) {
    ops_.push_back({DrawOp::kFrame, page_, left, top, right, bottom, penWidth, {}, {}});
    if (inner_) inner_->FrameRect(left, top, right, bottom, penWidth);
}

void RecordingCanvas::NewPage() {
    // Only ops recorded afterwards carry the new number, so Pages() counts a started page even
    // when nothing is drawn on it.
    ++page_;
    if (inner_) inner_->NewPage();
}

std::string PlainText(const std::vector<DrawOp>& ops, const PageGeometry& g) {
    // Texts by page, then by their bottom edge, then left to right.
    std::map<std::pair<int, int>, std::vector<std::pair<int, const std::string*>>> lines;
    // Starting at 1 means an empty op list still gives one page; the highest page seen decides how
    // many form feeds close the output.
    int pages = 1;
    for (const DrawOp& op : ops) {
        pages = std::max(pages, op.page);
        // Empty texts are skipped, so a page or line holding only empty texts produces no line.
        if (op.kind == DrawOp::kText && !op.text.empty())
            lines[{op.page, op.y1}].push_back({op.x1, &op.text});
    }
    std::string out;
    int page = 1;
    // The map iterates in (page, bottom) order: pages in ascending order, and within a page the
    // lines by ascending bottom coordinate.
    for (auto& [where, texts] : lines) {
        // One form-feed line is written for each page boundary crossed before this line's page, so
        // pages with no text still get their separator.
        for (; page < where.first; ++page)
            out += "\f\n";
        // A stable sort keeps the recording order of texts that start at the same x.
        std::stable_sort(texts.begin(), texts.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::string line; // Windows-1251: one byte per character
        for (const auto& [x, text] : texts) {
            // The column is (x - originX) * 250 / (dpiX * CharWidth), rounded by RoundHalfEven;
            // e.g. dpiX 250, CharWidth 10 and x - originX 230 give 57500 / 2500 = 23. A CharWidth
            // of zero or less puts every text at column 0.
            const long long column =
                g.CharWidth > 0 ? RoundHalfEven(250LL * (x - g.originX), 1LL * g.dpiX * g.CharWidth)
                                : 0;
            // The line is padded with blanks up to the column; if it already reaches that column,
            // one blank is added after a non-blank instead, so touching texts never merge.
            if (static_cast<long long>(line.size()) < column)
                line.resize(static_cast<std::size_t>(column), ' ');
            else if (!line.empty() && line.back() != ' ')
                line += ' ';
            line += *text;
        }
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        // The line is built in single-byte Windows-1251 and converted to UTF-8 once, when it is
        // complete.
        out += Cp1251ToUtf8(line);
        out += '\n';
    }
    // Separators for the pages after the last text line, up to the highest recorded page.
    for (; page < pages; ++page)
        out += "\f\n";
    return out;
}

} // namespace zavro::print
