/*
 * Converts between page positions in tenths of a millimetre and device pixels, measures the form's
 * font once per canvas, and draws framed tables and single lines of text through a Canvas.
 * FormLayout keeps that geometry and counts the pages it begins; callers ask it for a table's size
 * with draw false, then draw at the position NewPageIfNeeded chose. Tables are built row by row
 * with AddCell, and a first row holding one cell is drawn as a title above the frame.
 */
#include "print/layout.h"

#include <algorithm>

#include "model/cp1251.h"

namespace zavro::print {

// den must be positive; callers pass 2, 4 or a dpi of at least 1. Examples: 7/2 gives 4, 5/2 gives
// 2, and -5/2 gives -2 through floor division to -3 with remainder 1.
long long RoundHalfEven(long long num, long long den) {
    long long q = num / den;
    long long r = num % den;
    if (r < 0) { // floor division, so that r lies in 0..den-1
        r += den;
        --q;
    }
    if (2 * r > den || (2 * r == den && (q & 1) != 0)) ++q;
    return q;
}

// A page position p in device pixels is p × dpi / 250: p tenths of a
// millimetre at dpi × 0.04 pixels per millimetre, in exact integers.
int PageGeometry::DevX(int p) const {
    // Truncates toward zero, while the conversions back to tenths round half-even: at 600 dpi, 100
    // tenths give 240 pixels and 240 pixels give 100 tenths again.
    return static_cast<int>(1LL * p * dpiX / 250) + originX;
}
int PageGeometry::DevY(int p) const {
    return static_cast<int>(1LL * p * dpiY / 250) + originY;
}
int PageGeometry::TenthsX(int pixels) const {
    return static_cast<int>(RoundHalfEven(250LL * pixels, dpiX));
}
int PageGeometry::TenthsY(int pixels) const {
    return static_cast<int>(RoundHalfEven(250LL * pixels, dpiY));
}

PageGeometry PrintGeometry(Canvas& canvas) {
    PageGeometry g;
    // A dpi of at least 1 keeps the divisions in TenthsX and TenthsY defined.
    g.dpiX = std::max(1, canvas.LogicalDpiX());
    g.dpiY = std::max(1, canvas.LogicalDpiY());
    g.originX = canvas.OffsetX();
    g.originY = canvas.OffsetY();
    // The usable area is the page less the origin offset taken on both sides.
    g.UsableWidth = g.TenthsX(canvas.PageWidth() - 2 * g.originX);
    g.UsableHeight = g.TenthsY(canvas.PageHeight() - 2 * g.originY);
    canvas.SelectFont(kFormFontFace, kFormFontPoints);
    // The line height comes from a sample text's height and the character width from the width of
    // "0", the unit every cell width is multiplied by.
    g.LineHeight = g.TenthsY(canvas.TextHeight(Utf8ToCp1251("Рр"), kPlain));
    g.CharWidth = g.TenthsX(canvas.TextWidth("0", kPlain));
    return g;
}

FormPlacement PlaceForm(const SheetMm& sheet) {
    // Each margin is at least kFormMarginMm; the scale only shrinks the form, and with no room
    // left at all it stays 1.
    const double left = std::max(kFormMarginMm, sheet.left);
    const double top = std::max(kFormMarginMm, sheet.top);
    const double right = std::max(kFormMarginMm, sheet.right);
    const double bottom = std::max(kFormMarginMm, sheet.bottom);
    const double width = sheet.width - left - right;
    const double height = sheet.height - top - bottom;
    FormPlacement p{left, top, 1.0};
    if (width <= 0 || height <= 0) return p;
    p.scale = std::min({1.0, width / kFormAreaWidthMm, height / kFormAreaHeightMm});
    return p;
}

// A row is started when asked or when the table has none yet; width and style are stored in one
// byte each, so they must lie in 0 to 255.
void AddCell(RTable& table, int width, std::string text, bool newRow, int style) {
    if (newRow || table.Rows.empty()) table.Rows.emplace_back();
    table.Rows.back().Cells.push_back(
        RCell{static_cast<std::uint8_t>(width), std::move(text), static_cast<std::uint8_t>(style)});
}

FormLayout::FormLayout(Canvas& canvas) : canvas_(canvas), geometry_(PrintGeometry(canvas)) {}

PaintSize FormLayout::PaintTable(int x, int y, const RTable& table, bool draw) {
    const PageGeometry& g = geometry_;
    const int lh = g.LineHeight;
    const int cw = g.CharWidth;
    const int rows = static_cast<int>(table.Rows.size());
    // The columns are those of the second row (the first is a title or,
    // without one, has the same cells).
    const RRow* columns = rows >= 2 ? &table.Rows[1] : rows == 1 ? &table.Rows[0] : nullptr;
    int chars = 0;
    if (columns != nullptr)
        for (const RCell& c : columns->Cells)
            chars += c.Width;
    // The width is the measured width of that many 'X' characters, not a multiple of CharWidth.
    const int width = chars > 0 ? g.TenthsX(canvas_.TextWidth(std::string(chars, 'X'), kPlain)) : 0;
    const PaintSize size{width, rows * lh};
    if (!draw || rows == 0) return size;

    // Every other row from the third on is shaded: rows 3, 5, 7 and so on.
    for (int r = 3; r <= rows; r += 2)
        canvas_.FillRect(g.DevX(x), g.DevY(y + (r - 1) * lh), g.DevX(x + width), g.DevY(y + r * lh),
                         kSilver);
    const bool titled = table.Rows[0].Cells.size() == 1;
    for (int r = 1; r <= rows; ++r) {
        const int bottom = y + r * lh;
        int before = 0;
        for (const RCell& c : table.Rows[r - 1].Cells) {
            if (!c.Text.empty()) {
                // The text starts a quarter character into its cell, rounded half-even: x 0, two
                // characters before, CharWidth 20 give (160 + 20) / 4 = 45.
                const int left = static_cast<int>(RoundHalfEven(4LL * (x + before * cw) + cw, 4));
                // The cell's room: from the text's start to a quarter of a
                // character before the cell's right border. A title stands
                // above the frame, in no cell.
                const int right =
                    static_cast<int>(RoundHalfEven(4LL * (x + (before + c.Width) * cw) - cw, 4));
                const int room = g.DevX(right) - g.DevX(left);
                // A text wider than its room is drawn condensed to fit, except the title.
                if (!(titled && r == 1) && canvas_.TextWidth(c.Text, c.Style) > room)
                    canvas_.CondensedText(g.DevX(left), g.DevY(bottom), c.Text, c.Style, room);
                else
                    canvas_.Text(g.DevX(left), g.DevY(bottom), c.Text, c.Style);
            }
            before += c.Width;
        }
    }
    // A rule is drawn under each row but the last, the title row included.
    for (int r = 1; r < rows; ++r)
        canvas_.Line(g.DevX(x), g.DevY(y + r * lh), g.DevX(x + width - 2), g.DevY(y + r * lh),
                     kPenWidth);
    const int frameTop = titled ? y + lh : y;
    const int frameHeight = (titled ? rows - 1 : rows) * lh;
    if (columns != nullptr) {
        int before = 0;
        const std::size_t n = columns->Cells.size();
        // Vertical lines separate the column row's cells, with none after the last cell, where the
        // frame stands.
        for (std::size_t j = 0; j + 1 < n; ++j) {
            before += columns->Cells[j].Width;
            const int vx = x + before * cw;
            canvas_.Line(g.DevX(vx), g.DevY(frameTop), g.DevX(vx),
                         g.DevY(frameTop + frameHeight - 1), kPenWidth);
        }
    }
    canvas_.FrameRect(g.DevX(x), g.DevY(frameTop), g.DevX(x + width),
                      g.DevY(frameTop + frameHeight), kPenWidth);
    return size;
}

int FormLayout::NewPageIfNeeded(int y, int height) {
    // A break never happens at y 0 or above it, so a section taller than a page still starts at
    // the top; a section ending exactly on the usable height is moved.
    if (y + height < geometry_.UsableHeight || y <= 0) return y;
    NewPage();
    return 0;
}

void FormLayout::NewPage() {
    canvas_.NewPage();
    ++pages_;
}

void FormLayout::Text(int x, int y, const std::string& text, int style) {
    // Empty texts are skipped, so the sections can pass unset values without a check.
    if (text.empty()) return;
    canvas_.Text(geometry_.DevX(x), geometry_.DevY(y), text, style);
}

int FormLayout::TextWidth(const std::string& text, int style) {
    return geometry_.TenthsX(canvas_.TextWidth(text, style));
}

} // namespace zavro::print
