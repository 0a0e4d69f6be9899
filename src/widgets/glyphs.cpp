/*
 * Builds the pictures of image buttons and sets them as each button's icon. A picture loaded from
 * resources has its corner colour made transparent and is drawn onto a coloured box, with an
 * optional word-wrapped caption beside or below it. PaintFormButtons walks each BitBtn of a window
 * and takes its caption from a 1-based table by the absolute value of its tag. It paints the
 * focused button in the focus colour and the rest in the face colour, and leaves tag-0 buttons
 * alone.
 */
#include "widgets/glyphs.h"

#include <QFontMetrics>
#include <QIcon>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>

#include <QtMath>

#include <algorithm>
#include <cmath>

#include "widgets/look.h"
#include "widgets/resources.h"

namespace zavro::ui {

// Resources are registered before the first image is read. An image that fails to load is skipped,
// so later pictures move up one index. The list's size is that of the first loaded image.
ImageList LoadImageList(const QStringList& resources) {
    InitUiResources();
    ImageList list;
    for (const QString& name : resources) {
        QImage img(name);
        if (img.isNull()) continue;
        img = img.convertToFormat(QImage::Format_RGB32);
        if (list.pictures.empty()) list.size = img.size();
        list.pictures.push_back(img);
    }
    return list;
}

// Return or Enter, the keypad's too, with no other modifier clicks an enabled button and is
// consumed; every other key goes to QPushButton.
void BitBtn::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && modifiers == Qt::NoModifier && isEnabled()) {
        click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

// The table is 1-based: n = 1 gives the first entry, while 0, negatives and n past the end give an
// empty caption.
QString CaptionText(const CaptionTable& table, int n) {
    if (n < 1 || n > table.size()) return {};
    return table.at(n - 1);
}

namespace {

// The picture with its background colour made transparent.
QImage Transparent(const QImage& picture, QRgb background) {
    // Pixels are compared with alpha forced opaque on both sides, so only RGB must match; each
    // match becomes fully transparent.
    QImage img = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if ((line[x] | 0xFF000000u) == (background | 0xFF000000u)) line[x] = 0;
    }
    return img;
}

// A rectangle given by its left, top, right and bottom edges (right and
// bottom exclusive, as the drawing rules count them).
QRect Edges(int left, int top, int right, int bottom) {
    return {left, top, right - left, bottom - top};
}

} // namespace

QImage BuildGlyph(QSize buttonSize, int tag, GlyphLayout layout, const QFont& font,
                  const QColor& textColor, const ImageList& images, const QColor& box,
                  const QString& caption, qreal devicePixelRatio) {
    // The glyph is 6 pixels narrower and lower than the button, at least 1×1, and is allocated at
    // the device pixel ratio; a non-positive ratio counts as 1. A 75×25 button at ratio 1.5 gives
    // W = 69, H = 19 and a 104×29 image.
    const int W = std::max(buttonSize.width() - 6, 1);
    const int H = std::max(buttonSize.height() - 6, 1);
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    QImage glyph(QSize(qCeil(W * ratio), qCeil(H * ratio)), QImage::Format_ARGB32);
    glyph.setDevicePixelRatio(ratio);
    QPainter p(&glyph);
    // The pictures are small bitmaps: enlarged smoothly at a fractional ratio,
    // pixel for pixel at a whole one.
    p.setRenderHint(QPainter::SmoothPixmapTransform, ratio != std::floor(ratio));
    int w = 0;
    // Tags pick pictures 1-based. The picture's top-left pixel is taken as its background, filling
    // the glyph's border and made transparent in the picture. Without a picture the border is red.
    if (tag >= 1 && tag <= images.Count()) {
        const QImage& picture = images.pictures[static_cast<std::size_t>(tag - 1)];
        const int iw = picture.width();
        const int ih = picture.height();
        const QRgb K = picture.pixel(0, 0);
        w = iw;
        glyph.fill(QColor::fromRgb(K));
        p.fillRect(Edges(2, 2, W - 2, H - 2), box);
        // Without a caption the picture is centred. With Left it sits 4 pixels from the left,
        // vertically centred one pixel low. Otherwise it is horizontally centred, 6 pixels from
        // the top.
        QRect target;
        if (caption.isEmpty())
            target = Edges((W - iw) / 2, (H - ih) / 2, W - (W - iw) / 2, H - (H - ih) / 2);
        else if (layout == GlyphLayout::Left)
            target = Edges(4, (H - ih) / 2 + 1, iw + 4, (H - ih) / 2 + ih + 1);
        else
            target = Edges((W - iw) / 2, 6, W - (W - iw) / 2, ih + 6);
        p.drawImage(target, Transparent(picture, K));
    } else {
        glyph.fill(Red());
        p.fillRect(Edges(2, 2, W - 2, H - 2), box);
    }
    if (!caption.isEmpty()) {
        // With Left the caption wraps in the width the picture leaves and starts at x = H/2 + w -
        // 5, vertically centred. Otherwise it wraps across the glyph, is centred horizontally and
        // starts at H - (height/4)*5 - 2: a 16-high text with H = 40 starts at 18.
        const int measureWidth = layout == GlyphLayout::Left ? W - w : W;
        const int flags = Qt::AlignHCenter | Qt::TextWordWrap;
        p.setFont(font);
        p.setPen(textColor);
        const QRect measured =
            QFontMetrics(font).boundingRect(QRect(0, 0, measureWidth, 0), flags, caption);
        const int right = measured.width();
        const int bottom = measured.height();
        int dx = 0;
        int dy = 0;
        if (layout == GlyphLayout::Left) {
            dx = H / 2 + w - 5;
            dy = (H - bottom) / 2;
        } else {
            dx = (W - right) / 2;
            dy = H - (bottom / 4) * 5 - 2;
        }
        p.drawText(QRect(dx, dy, right, bottom), flags, caption);
    }
    p.end();
    return glyph;
}

void PaintButtonGlyph(BitBtn* button, const ImageList& images, const QColor& box,
                      const QString& caption) {
    if (button == nullptr) return;
    const QImage glyph = BuildGlyph(button->size(), button->Tag(), button->Layout(),
                                    button->font(), button->palette().color(QPalette::ButtonText),
                                    images, box, caption, button->devicePixelRatioF());
    QWidget* parent = button->parentWidget();
    // The parent's updates are paused while text, icon and size change, and re-enabled only when
    // this call paused them.
    const bool locked = parent != nullptr && parent->updatesEnabled();
    if (locked) parent->setUpdatesEnabled(false);
    button->setText(QString());
    button->setIcon(QIcon(QPixmap::fromImage(glyph)));
    // The icon size is the glyph's device-independent size, so a high-ratio image is not shown
    // enlarged.
    button->setIconSize(glyph.deviceIndependentSize().toSize());
    if (locked) parent->setUpdatesEnabled(true);
}

void PaintButtonFocused(BitBtn* button, const ImageList& images, const QString& caption) {
    if (button != nullptr && button->Tag() != 0)
        PaintButtonGlyph(button, images, FocusYellow(), caption);
}

void PaintButtonNormal(BitBtn* button, const ImageList& images, const QString& caption) {
    if (button != nullptr && button->Tag() != 0)
        PaintButtonGlyph(button, images, FaceColor(), caption);
}

void PaintFormButtons(QWidget* window, const ImageList& images, const CaptionTable& captions) {
    if (window == nullptr) return;
    const QList<BitBtn*> buttons = window->findChildren<BitBtn*>();
    const QWidget* focused = window->window()->focusWidget();
    // Buttons are visited in reverse of findChildren's order. A button counts as focused only when
    // it is the top-level window's focus widget.
    for (auto it = buttons.crbegin(); it != buttons.crend(); ++it) {
        BitBtn* button = *it;
        if (button->Tag() == 0) continue;
        const QString caption = CaptionText(captions, std::abs(button->Tag()));
        if (button == focused) PaintButtonFocused(button, images, caption);
        else PaintButtonNormal(button, images, caption);
    }
}

} // namespace zavro::ui
