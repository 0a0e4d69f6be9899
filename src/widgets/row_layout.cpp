/*
 * Draws and drives a two-arrow spinner that steps a number held in a bound line edit, and lays
 * editor rows out at fixed pixel positions. TUpDown takes its own mouse presses and wheel turns,
 * plus the Up and Down keys and the wheel from the edit through an event filter. Every path ends
 * in Step, which rereads the edit, clamps the number and writes it back. RowLayout collects rows
 * with AddRow, AddWide and AddSpace and sets no geometry until Finish measures the captions and
 * places every widget. GroupRows, Finish and PlaceGroup together fit a column of rows inside a
 * group box and size the box to them.
 */
#include "widgets/row_layout.h"

#include <algorithm>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QStyleOptionGroupBox>

namespace zavro::ui {

// ---- Up-down --------------------------------------------------------------

TUpDown::TUpDown(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    // The first repeat comes 400 ms after the press, and the lambda then shortens the interval to
    // 60 ms, so a held arrow waits once and then steps fast until mouseReleaseEvent stops the
    // timer.
    repeat_.setInterval(400);
    connect(&repeat_, &QTimer::timeout, this, [this] {
        repeat_.setInterval(60);
        if (pressed_ != 0) Step(pressed_);
    });
}

void TUpDown::SetAssociate(QLineEdit* edit) {
    // The filter moves from the old edit to the new one, so keys and wheel turns come only from
    // the edit bound last.
    if (associate_ != nullptr) associate_->removeEventFilter(this);
    associate_ = edit;
    associateObject_ = edit;
    if (edit != nullptr) edit->installEventFilter(this);
}

void TUpDown::SetRange(int min, int max) {
    min_ = std::min(min, max);
    max_ = std::max(min, max);
    position_ = std::clamp(position_, min_, max_);
}

void TUpDown::SetPosition(int position) {
    position_ = std::clamp(position, min_, max_);
    if (associate_ != nullptr) associate_->setText(QString::number(position_));
    emit positionChanged(position_);
}

void TUpDown::Step(int direction) {
    if (associate_ != nullptr) {
        bool ok = false;
        // The edit's text is the base of the step, so a number the user typed counts. With range 0
        // to 100 and "57" typed, Step(1) gives 58. "150" clamps to 100 and stays 100, and text
        // that is not a number leaves position_ as it was.
        const int typed = associate_->text().toInt(&ok);
        if (ok) position_ = std::clamp(typed, min_, max_);
    }
    SetPosition(position_ + (direction > 0 ? 1 : -1));
    // stepped is emitted only here, after positionChanged, so a direct SetPosition emits
    // positionChanged alone.
    emit stepped();
}

void TUpDown::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int half = height() / 2;
    const QRect halves[2] = {QRect(0, 0, width(), half), QRect(0, half, width(), height() - half)};
    for (int i = 0; i < 2; ++i) {
        QStyleOptionButton b;
        b.initFrom(this);
        b.rect = halves[i];
        b.state |= QStyle::State_Raised;
        if ((i == 0 && pressed_ > 0) || (i == 1 && pressed_ < 0)) b.state |= QStyle::State_Sunken;
        style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &b, &p, this);
        QStyleOption arrow;
        arrow.initFrom(this);
        arrow.rect = halves[i].adjusted(3, 2, -3, -2);
        style()->drawPrimitive(i == 0 ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown,
                               &arrow, &p, this);
    }
}

void TUpDown::mousePressEvent(QMouseEvent* event) {
    // pressedDown goes out for every press, even a right click or a press while disabled, because
    // it comes before the button check.
    emit pressedDown();
    if (event->button() != Qt::LeftButton || !isEnabled()) return;
    // A press in the upper half steps up and one in the lower half steps down; the timer then
    // repeats the same direction.
    pressed_ = event->position().y() < height() / 2 ? 1 : -1;
    Step(pressed_);
    repeat_.setInterval(400);
    repeat_.start();
    update();
}

void TUpDown::mouseReleaseEvent(QMouseEvent*) {
    const bool held = pressed_ != 0;
    pressed_ = 0;
    repeat_.stop();
    update();
    // released is emitted only when a left press on an enabled spinner had started a hold.
    if (held) emit released();
}

void TUpDown::wheelEvent(QWheelEvent* event) {
    // Only while the row is being edited: a wheel turned to scroll past it
    // changes nothing.
    if (!isEnabled() || associate_ == nullptr || !associate_->hasFocus()) {
        event->ignore();
        return;
    }
    Wheel(event);
}

void TUpDown::Wheel(QWheelEvent* event) {
    event->accept();
    // Turns are summed in wheel_ and spent in whole steps of 120, the standard notch. Two touchpad
    // deltas of 60 give one step, and any remainder waits for the next event.
    wheel_ += event->angleDelta().y();
    while (wheel_ >= QWheelEvent::DefaultDeltasPerStep) {
        wheel_ -= QWheelEvent::DefaultDeltasPerStep;
        Step(1);
    }
    while (wheel_ <= -QWheelEvent::DefaultDeltasPerStep) {
        wheel_ += QWheelEvent::DefaultDeltasPerStep;
        Step(-1);
    }
}

void TUpDown::LetGo() {
    // Ends a key hold only once, so a second release or a focus loss with no key held emits
    // nothing.
    if (!keyHeld_) return;
    keyHeld_ = false;
    emit released();
}

bool TUpDown::eventFilter(QObject* watched, QEvent* event) {
    // The watched object is compared as a plain pointer and never cast, so events of other watched
    // objects pass straight to the base class.
    if (watched != associateObject_) return QWidget::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && isEnabled()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            if (type == QEvent::KeyPress) {
                keyHeld_ = true;
                Step(key->key() == Qt::Key_Up ? 1 : -1);
            } else if (!key->isAutoRepeat()) {
                LetGo(); // the key itself is up, not one of its repeats
            }
            // Both the press and the release of Up and Down are consumed, so the edit never
            // receives them; each auto-repeated press steps once more.
            return true;
        }
    } else if (type == QEvent::Wheel && isEnabled() && associate_ != nullptr && associate_->hasFocus()) {
        // The wheel steps the number of the focused edit, one step a notch.
        Wheel(static_cast<QWheelEvent*>(event));
        return true;
    } else if (type == QEvent::FocusOut) {
        LetGo(); // the key's release goes elsewhere now
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Rows --------------------------------------------------------------------

RowLayout::RowLayout(QWidget* parent, int left, int top, int width)
    : parent_(parent), left_(left), top_(top), width_(width) {}

int RowLayout::TextWidth(const QWidget* widget, const QString& text) {
    return widget->fontMetrics().horizontalAdvance(text);
}

QLabel* RowLayout::MakeLabel(const QString& name, const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text, parent_);
    label->setObjectName(name);
    label->setBuddy(buddy);
    label->setTextFormat(Qt::PlainText);
    return label;
}

PageRow& RowLayout::AddRow(const QString& name, const QString& caption, QWidget* control,
                           int controlWidth, TUpDown* upDown, const QString& unit) {
    PageRow row;
    row.control = control;
    row.upDown = upDown;
    row.controlWidth = controlWidth;
    row.extraTop = pendingSpace_;
    pendingSpace_ = 0;
    const QString base = QStringLiteral("L_") + name;
    row.strip = MakeLabel(base + QStringLiteral("_0"), QString(), control);
    if (!caption.isEmpty()) row.caption = MakeLabel(base + QStringLiteral("_1"), caption, control);
    if (!unit.isEmpty()) row.unit = MakeLabel(base + QStringLiteral("_2"), unit, control);
    if (control != nullptr && control->parentWidget() != parent_) control->setParent(parent_);
    if (upDown != nullptr) {
        if (upDown->parentWidget() != parent_) upDown->setParent(parent_);
        if (auto* edit = qobject_cast<QLineEdit*>(control)) upDown->SetAssociate(edit);
    }
    rows_.push_back(row);
    return rows_.back();
}

PageRow& RowLayout::AddWide(const QString& name, QWidget* control) {
    PageRow& row = AddRow(name, QString(), control, -1);
    return row;
}

void RowLayout::AddSpace(int pixels) { pendingSpace_ += pixels; }

int RowLayout::Finish() {
    // The caption column is as wide as the widest caption.
    int captionWidth = 0;
    for (const PageRow& r : rows_)
        if (r.caption != nullptr && r.controlWidth >= 0)
            captionWidth = std::max(captionWidth, TextWidth(r.caption, r.caption->text()));
    // With left_ 8, a widest caption of 90 px and a gap of 8, controls start at x 106; with no
    // caption at all they start at left_. Wide rows are left out of the measurement because their
    // controls start at left_ anyway.
    const int controlLeft = left_ + (captionWidth > 0 ? captionWidth + gap_ : 0);

    int y = top_;
    for (PageRow& r : rows_) {
        y += r.extraTop;
        // A row is as high as its caption's font plus 4 px or its control's size hint, whichever
        // is larger; a row with neither has height 0.
        int height = r.caption != nullptr ? r.caption->fontMetrics().height() + 4 : 0;
        if (r.control != nullptr) height = std::max(height, r.control->sizeHint().height());
        int x = controlLeft;
        if (r.control != nullptr) {
            int w = r.controlWidth;
            if (w < 0) { // alone at the row's left, at its own width
                x = left_;
                // A wide control keeps its size hint but never runs past the row's width, less the
                // room its unit label needs.
                const int room = width_ - (r.unit != nullptr ? TextWidth(r.unit, r.unit->text()) + gap_ : 0);
                w = std::min(r.control->sizeHint().width(), room);
            } else if (w == 0) {
                w = r.control->sizeHint().width();
            }
            r.control->setGeometry(x, y, w, height);
            x += w;
        }
        if (r.upDown != nullptr) {
            r.upDown->setGeometry(x, y, r.upDown->sizeHint().width(), height);
            x += r.upDown->sizeHint().width();
        }
        if (r.caption != nullptr)
            r.caption->setGeometry(left_, y, std::max(captionWidth, 1) + gap_ / 2, height);
        if (r.unit != nullptr) {
            x += unitGap_;
            const int w = TextWidth(r.unit, r.unit->text()) + 2;
            r.unit->setGeometry(x, y, std::max(w, left_ + width_ - x), height);
        }
        // The strip lies behind the whole row.
        r.strip->setGeometry(left_ - 2, y - 1, width_ + 4, height + 2);
        // lower puts the strip beneath its sibling widgets, so the caption, control and unit are
        // drawn above it.
        r.strip->lower();
        y += height + spacing_;
    }
    // The last row's spacing is taken back, so the result is the bottom of the last row; with no
    // rows it is top_.
    return rows_.empty() ? top_ : y - spacing_;
}

int GroupContentsTop(const QGroupBox* group) {
    // Where the box's style puts the inside of its frame, below the title.
    QStyleOptionGroupBox option;
    option.initFrom(group);
    // A rectangle at least 200 px wide and 200 px high gives the style room to place the title and
    // frame, whatever the box's current size.
    option.rect = QRect(0, 0, std::max(group->width(), 200), 200);
    option.text = group->title();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    option.textAlignment = group->alignment();
    const QRect contents =
        group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, group);
    // The result is never less than the font's height, so the rows clear the title even if the
    // style reports a contents top higher up.
    return std::max(contents.top(), group->fontMetrics().height());
}

// Leaves 8 px on each side: a width of 300 leaves 284 px for the rows, starting at x 8 and 4 px
// under the contents top.
RowLayout GroupRows(QGroupBox* group, int width) {
    // The rows (and their strips) start inside the frame, clear of its edge.
    return RowLayout(group, 8, GroupContentsTop(group) + 4, width - 16);
}

int PlaceGroup(QGroupBox* group, int left, int top, int width, RowLayout& rows) {
    // The rows use the box's own coordinates, so Finish's bottom plus an 8 px margin is the box's
    // height, and top plus that height is where the next box may start.
    const int bottom = rows.Finish();
    group->setGeometry(left, top, width, bottom + 8);
    return top + bottom + 8;
}

} // namespace zavro::ui
