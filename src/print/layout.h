// The layout engine of the printed form: the page geometry in tenths of a
// millimetre, the table record and the painter that measures or draws one
// table, and the page-break test.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "print/canvas.h"

namespace zavro::print {

// Rounds num / den (den > 0) to the nearest integer, halves to even.
long long RoundHalfEven(long long num, long long den);

// The page as the form sees it. Positions are integers in tenths of a
// millimetre from the top left corner of the usable area; an inch counts as
// 25 mm, so a device has dpi / 25 pixels per millimetre.
struct PageGeometry {
    int dpiX = 0;
    int dpiY = 0;
    int originX = 0; // device pixels: the printer's physical offset
    int originY = 0;
    int UsableWidth = 0;
    int UsableHeight = 0;
    int LineHeight = 0; // height of "Рр"
    int CharWidth = 0;  // width of "0"

    // Device coordinate of a page position: truncated towards zero, plus the origin.
    int DevX(int p) const;
    int DevY(int p) const;
    // A device width or height in tenths of a millimetre, rounded.
    int TenthsX(int pixels) const;
    int TenthsY(int pixels) const;
};

// Every device gets the same pages: the form is laid out on an A4 sheet
// inside margins of 10 mm, as the PDF of the form is, whatever the device's
// own unprintable margins; a sheet whose printable area is smaller gets the
// same pages scaled down into it.
inline constexpr double kFormMarginMm = 10;
inline constexpr double kFormAreaWidthMm = 210 - 2 * kFormMarginMm;
inline constexpr double kFormAreaHeightMm = 297 - 2 * kFormMarginMm;

// A sheet of a device in millimetres: its size and its unprintable margins.
struct SheetMm {
    double width = 210;
    double height = 297;
    double left = 0, top = 0, right = 0, bottom = 0;
};

// Where the form's area goes on a sheet: its top left corner in millimetres
// from the sheet's corner, and the scale (at most 1) of the whole area.
struct FormPlacement {
    double left = kFormMarginMm;
    double top = kFormMarginMm;
    double scale = 1;
};

// The area at 10 mm from the sheet's edges, or at the device's own margins
// where they are wider, scaled down when it does not fit between them.
FormPlacement PlaceForm(const SheetMm& sheet);

inline constexpr const char* kFormFontFace = "Courier New";
inline constexpr int kFormFontPoints = 11;

// Computes the geometry of the canvas and selects the form's font.
PageGeometry PrintGeometry(Canvas& canvas);

// One cell: width in characters of the font, Windows-1251 text, style bits.
struct RCell {
    std::uint8_t Width = 0;
    std::string Text;
    std::uint8_t Style = kPlain;
};

struct RRow {
    std::vector<RCell> Cells;
};

// A table; when its first row has exactly one cell, that row is a title
// written above the frame.
struct RTable {
    std::vector<RRow> Rows;
};

// Appends a cell to the last row, or to a new last row when newRow is set
// (or the table has no row yet).
void AddCell(RTable& table, int width, std::string text, bool newRow, int style);

struct PaintSize {
    int width = 0;
    int height = 0;
};

inline constexpr Rgb kSilver{192, 192, 192};
inline constexpr int kPenWidth = 2;

// Measures and draws tables on one print job.
class FormLayout {
  public:
    explicit FormLayout(Canvas& canvas);

    Canvas& Target() { return canvas_; }
    const PageGeometry& Geometry() const { return geometry_; }
    // Pages begun so far (the first page counts).
    int PageCount() const { return pages_; }

    // The table's width and height; draws it only when draw is set.
    PaintSize PaintTable(int x, int y, const RTable& table, bool draw);

    // y when y + height is less than the usable height; otherwise begins a
    // new page and returns 0. At the top of a page it never begins another
    // one, so that nothing taller than a page leaves an empty page behind.
    int NewPageIfNeeded(int y, int height);
    void NewPage();

    // A text with its bottom on y, at page positions.
    void Text(int x, int y, const std::string& text, int style);
    // Width of a text in tenths of a millimetre.
    int TextWidth(const std::string& text, int style);

  private:
    Canvas& canvas_;
    PageGeometry geometry_;
    int pages_ = 1;
};

} // namespace zavro::print
