/*
 * Draws the form's text, lines and rectangles on a Qt paint device through a painter already
 * active on it, with every coordinate in device pixels. Text comes in as Windows-1251 bytes and is
 * turned into a Qt string one byte at a time. SelectFont sets the base font that Styled varies by
 * style bits, so it must come before any measuring or drawing of text. Widths and heights are
 * taken from font metrics of the device itself, so measured and drawn text agree.
 */
#include "print/qt_canvas.h"

#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPen>

#include "model/cp1251.h"

namespace zavro::print {

QString Cp1251ToQString(std::string_view text) {
    QString s;
    s.reserve(static_cast<qsizetype>(text.size()));
    for (char c : text)
        s.append(QChar(static_cast<char16_t>(Cp1251ToUnicode(static_cast<std::uint8_t>(c)))));
    return s;
}

QtCanvas::QtCanvas(QPainter& painter, QPagedPaintDevice& device, QSize page, QPoint offset)
    : painter_(painter), device_(device), page_(page), offset_(offset) {}

int QtCanvas::LogicalDpiX() const {
    return device_.logicalDpiX();
}
int QtCanvas::LogicalDpiY() const {
    return device_.logicalDpiY();
}

void QtCanvas::SelectFont(std::string_view face, int points) {
    font_ = QFont(QString::fromUtf8(face.data(), static_cast<qsizetype>(face.size())));
    font_.setPointSize(points);
    font_.setStyleHint(QFont::TypeWriter);
    font_.setFixedPitch(true);
    // Binds the font to the device so its metrics follow the device's resolution rather than the
    // screen's.
    font_ = QFont(font_, &device_);
    painter_.setFont(font_);
}

QFont QtCanvas::Styled(int style) const {
    QFont f = font_;
    f.setBold((style & kBold) != 0);
    f.setItalic((style & kItalic) != 0);
    f.setUnderline((style & kUnderline) != 0);
    f.setStrikeOut((style & kStrikeOut) != 0);
    return f;
}

int QtCanvas::TextWidth(std::string_view text, int style) {
    return QFontMetrics(Styled(style), &device_).horizontalAdvance(Cp1251ToQString(text));
}

// The height depends on the style alone, not on the text.
int QtCanvas::TextHeight(std::string_view, int style) {
    return QFontMetrics(Styled(style), &device_).height();
}

void QtCanvas::Text(int x, int bottom, std::string_view text, int style) {
    const QFont f = Styled(style);
    painter_.setFont(f);
    painter_.setPen(Qt::black);
    painter_.setBrush(Qt::NoBrush);
    // drawText takes the baseline; raising it by the descent puts the lowest descenders on bottom.
    const int descent = QFontMetrics(f, &device_).descent();
    painter_.drawText(QPoint(x, bottom - descent), Cp1251ToQString(text));
}

void QtCanvas::CondensedText(int x, int bottom, std::string_view text, int style, int width) {
    const QFont f = Styled(style);
    const QString s = Cp1251ToQString(text);
    const int natural = QFontMetrics(f, &device_).horizontalAdvance(s);
    // The natural <= 0 test keeps the scale below from dividing by zero.
    if (natural <= width || natural <= 0) {
        Text(x, bottom, text, style);
        return;
    }
    // Drawn narrower by a scale of the painter alone: the glyphs and the
    // text a PDF reader finds stay those of the text.
    painter_.save();
    // Moving the origin to x and drawing at 0 shrinks the text from its left edge: natural 200,
    // width 150 gives scale 0.75, and the text still starts at x.
    painter_.translate(x, 0);
    painter_.scale(static_cast<double>(width) / natural, 1.0);
    Text(0, bottom, text, style);
    painter_.restore();
}

void QtCanvas::Line(int x1, int y1, int x2, int y2, int penWidth) {
    painter_.setPen(QPen(Qt::black, penWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter_.drawLine(x1, y1, x2, y2);
}

void QtCanvas::FillRect(int left, int top, int right, int bottom, Rgb color) {
    painter_.fillRect(QRect(left, top, right - left, bottom - top),
                      QColor(color.r, color.g, color.b));
}

void QtCanvas::FrameRect(int left, int top, int right, int bottom, int penWidth) {
    painter_.setPen(QPen(Qt::black, penWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(QRect(left, top, right - left, bottom - top));
}

void QtCanvas::NewPage() {
    // Once false, ok_ stays false for the rest of the job.
    if (!device_.newPage()) ok_ = false;
}

} // namespace zavro::print
