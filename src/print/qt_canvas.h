// The printed form on a Qt paint device: a printer, a print preview or a
// PDF, through QPainter.
#pragma once

#include <QFont>
#include <QPainter>
#include <QPoint>
#include <QSize>
#include <QString>

#include "print/canvas.h"

class QPagedPaintDevice;

namespace zavro::print {

// Windows-1251 bytes as a Qt string.
QString Cp1251ToQString(std::string_view text);

class QtCanvas : public Canvas {
  public:
    // Paints with a painter active on device. page: the sheet in device
    // pixels; offset: where the printable area begins on it (the painter's
    // origin being the sheet's corner).
    QtCanvas(QPainter& painter, QPagedPaintDevice& device, QSize page, QPoint offset);

    int LogicalDpiX() const override;
    int LogicalDpiY() const override;
    int PageWidth() const override { return page_.width(); }
    int PageHeight() const override { return page_.height(); }
    int OffsetX() const override { return offset_.x(); }
    int OffsetY() const override { return offset_.y(); }
    void SelectFont(std::string_view face, int points) override;
    int TextWidth(std::string_view text, int style) override;
    int TextHeight(std::string_view text, int style) override;
    void Text(int x, int bottom, std::string_view text, int style) override;
    void CondensedText(int x, int bottom, std::string_view text, int style, int width) override;
    void Line(int x1, int y1, int x2, int y2, int penWidth) override;
    void FillRect(int left, int top, int right, int bottom, Rgb color) override;
    void FrameRect(int left, int top, int right, int bottom, int penWidth) override;
    void NewPage() override;

    // False once a new page could not be begun.
    bool Ok() const { return ok_; }

  private:
    QFont Styled(int style) const;

    QPainter& painter_;
    QPagedPaintDevice& device_;
    QSize page_;
    QPoint offset_;
    QFont font_;
    bool ok_ = true;
};

} // namespace zavro::print
