// A canvas that records what is drawn on it: for tests, and for the form's
// plain-text lines. Its measurements come either from a fixed-pitch model
// or from another canvas, which then also receives every drawing.
#pragma once

#include <string>
#include <vector>

#include "print/canvas.h"
#include "print/layout.h"

namespace zavro::print {

struct DrawOp {
    enum Kind { kText, kLine, kFill, kFrame };
    Kind kind = kText;
    int page = 1;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0; // text: left and bottom in x1, y1
    int style = 0;                      // text style; pen width of lines and frames
    Rgb color;                          // fills
    std::string text;                   // Windows-1251
    int condensed = 0;                  // text narrowed to this width, 0 when not
};

// The page and font of the fixed-pitch model, in device pixels.
struct FixedMetrics {
    int dpiX = 250; // 10 pixels per millimetre: a device pixel is a tenth of a millimetre
    int dpiY = 250;
    int pageWidth = 2100;
    int pageHeight = 2970;
    int offsetX = 0;
    int offsetY = 0;
    int charWidth = 23;
    int textHeight = 43;
};

class RecordingCanvas : public Canvas {
  public:
    explicit RecordingCanvas(const FixedMetrics& metrics = {});
    // Measures with inner and draws on it as well.
    explicit RecordingCanvas(Canvas& inner);

    const std::vector<DrawOp>& Ops() const { return ops_; }
    int Pages() const { return page_; }
    const std::string& FontFace() const { return face_; }
    int FontPoints() const { return points_; }

    int LogicalDpiX() const override;
    int LogicalDpiY() const override;
    int PageWidth() const override;
    int PageHeight() const override;
    int OffsetX() const override;
    int OffsetY() const override;
    void SelectFont(std::string_view face, int points) override;
    int TextWidth(std::string_view text, int style) override;
    int TextHeight(std::string_view text, int style) override;
    void Text(int x, int bottom, std::string_view text, int style) override;
    void CondensedText(int x, int bottom, std::string_view text, int style, int width) override;
    void Line(int x1, int y1, int x2, int y2, int penWidth) override;
    void FillRect(int left, int top, int right, int bottom, Rgb color) override;
    void FrameRect(int left, int top, int right, int bottom, int penWidth) override;
    void NewPage() override;

  private:
    FixedMetrics fixed_;
    Canvas* inner_ = nullptr;
    std::vector<DrawOp> ops_;
    int page_ = 1;
    std::string face_;
    int points_ = 0;
};

// The recorded texts as plain text (UTF-8): one line per text line of a
// page, top to bottom, each text at the column of its position in the
// form's character grid and at least one blank after the text before it;
// trailing blanks removed. A line holding only a form feed separates pages.
std::string PlainText(const std::vector<DrawOp>& ops, const PageGeometry& geometry);

} // namespace zavro::print
