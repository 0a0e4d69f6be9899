#include "widgets/caption_group_box.h"

#include <QStyleOptionGroupBox>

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

} // namespace zavro::ui
