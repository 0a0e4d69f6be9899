// The surface the printed form is drawn on: a page of a printer job, a PDF
// page, or a recording for tests and plain-text output. Coordinates are the
// device's pixels with the origin at the sheet's top left corner; texts are
// Windows-1251 bytes as the configuration holds them, converted only by the
// canvas that puts them on paper.
#pragma once

#include <cstdint>
#include <string_view>

namespace zavro::print {

// Font style bits.
enum FontStyle : int {
    kPlain = 0,
    kBold = 1,
    kItalic = 2,
    kUnderline = 4,
    kStrikeOut = 8,
};

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

class Canvas {
  public:
    virtual ~Canvas() = default;

    // The page: logical pixels per inch, the sheet's size in device pixels
    // and the printer's physical offset (its unprintable margin).
    virtual int LogicalDpiX() const = 0;
    virtual int LogicalDpiY() const = 0;
    virtual int PageWidth() const = 0;
    virtual int PageHeight() const = 0;
    virtual int OffsetX() const = 0;
    virtual int OffsetY() const = 0;

    // Chooses the font face (UTF-8) and size in points for everything that
    // follows; only the style changes afterwards.
    virtual void SelectFont(std::string_view face, int points) = 0;

    // Size of a text in the font with a style, in device pixels.
    virtual int TextWidth(std::string_view text, int style) = 0;
    virtual int TextHeight(std::string_view text, int style) = 0;

    // A text with a transparent background, left edge at x and its bottom
    // edge on y.
    virtual void Text(int x, int bottom, std::string_view text, int style) = 0;
    // The same text narrowed to width device pixels: the same letters on
    // the same line, drawn condensed so that a text wider than its cell
    // stays inside it.
    virtual void CondensedText(int x, int bottom, std::string_view text, int style, int width) = 0;
    // A solid black line.
    virtual void Line(int x1, int y1, int x2, int y2, int penWidth) = 0;
    // A filled rectangle without outline (right and bottom edges excluded).
    virtual void FillRect(int left, int top, int right, int bottom, Rgb color) = 0;
    // A solid black rectangle outline without fill.
    virtual void FrameRect(int left, int top, int right, int bottom, int penWidth) = 0;
    // Ends the page and begins the next one.
    virtual void NewPage() = 0;
};

} // namespace zavro::print
