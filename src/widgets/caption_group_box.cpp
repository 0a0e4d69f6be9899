#include "widgets/caption_group_box.h"

#include <QStyleOptionGroupBox>
#include <QStylePainter>

namespace zavro::ui {

void CaptionGroupBox::initStyleOption(QStyleOptionGroupBox* option) const {
    QGroupBox::initStyleOption(option);
    if (!captionColor_.isValid()) return;
    option->textColor = captionColor_;
    // Some styles (Fusion among them) draw the title with the window text of
    // the option's palette instead, in the colour group of the box's state.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        option->palette.setColor(group, QPalette::WindowText, captionColor_);
}

void CaptionGroupBox::paintEvent(QPaintEvent* event) {
    if (!captionColor_.isValid() || title().isEmpty()) {
        QGroupBox::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    QStyleOptionGroupBox frame = option;
    frame.subControls &= ~QStyle::SC_GroupBoxLabel;
    painter.drawComplexControl(QStyle::CC_GroupBox, frame);
    const QRect text = style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
    QPalette palette = option.palette;
    palette.setColor(QPalette::WindowText, captionColor_);
    const int alignment = Qt::TextShowMnemonic | Qt::AlignHCenter | static_cast<int>(option.textAlignment);
    style()->drawItemText(&painter, text, alignment, palette, true, option.text, QPalette::WindowText);
}

} // namespace zavro::ui
