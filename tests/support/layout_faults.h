// What a user would see wrong in a window's layout: a control reaching
// outside its parent (cut off), a caption wider or taller than its control
// (clipped), and two captions lying over each other. Used to look at every
// window at the scales of high-density screens, where a text measured at one
// resolution and drawn at another can outgrow the place it was given.
//
// Only the program's own controls are judged: widgets with an object name
// that is not one of Qt's internal ones ("qt_..."), shown and not inside a
// scroll area's viewport.
#pragma once

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QWidget>

#include <algorithm>

namespace layout_faults {

inline bool Judged(const QWidget* w, const QWidget* root) {
    if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_"))) return false;
    if (!w->isVisibleTo(root)) return false;
    for (const QWidget* p = w->parentWidget(); p != nullptr && p != root; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(p) != nullptr) return false;
    return true;
}

// The size a plain text needs, line by line.
inline QSize TextSize(const QFontMetrics& fm, const QString& text) {
    int width = 0;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& line : lines) width = std::max(width, fm.horizontalAdvance(line));
    return {width, static_cast<int>(lines.size()) * fm.height()};
}

// The rectangle of a control's text, in the control's coordinates, when it
// has a caption of its own; empty otherwise.
inline QString CaptionFault(const QWidget* w) {
    const QFontMetrics fm(w->font());
    auto tooSmall = [](QSize need, QSize have) {
        return need.width() > have.width() || need.height() > have.height();
    };
    auto describe = [](QSize need, QSize have) {
        return QStringLiteral("needs %1x%2, has %3x%4")
            .arg(need.width()).arg(need.height()).arg(have.width()).arg(have.height());
    };
    if (const auto* l = qobject_cast<const QLabel*>(w)) {
        if (l->text().isEmpty() || l->textFormat() == Qt::RichText) return {};
        const QSize have = l->contentsRect().size();
        if (l->wordWrap()) {
            const int need = l->heightForWidth(l->width());
            if (need > l->height()) return describe({l->width(), need}, l->size());
            return {};
        }
        const QSize need = TextSize(fm, l->text());
        return tooSmall(need, have) ? describe(need, have) : QString();
    }
    if (qobject_cast<const QCheckBox*>(w) != nullptr || qobject_cast<const QRadioButton*>(w) != nullptr) {
        const auto* b = static_cast<const QAbstractButton*>(w);
        if (b->text().isEmpty()) return {};
        const QSize need = b->sizeHint();
        return tooSmall(need, b->size()) ? describe(need, b->size()) : QString();
    }
    if (const auto* b = qobject_cast<const QPushButton*>(w)) {
        // A drawn glyph must fit the button; a text caption must fit its face.
        if (!b->icon().isNull() && b->text().isEmpty()) {
            const QSize need = b->iconSize();
            return tooSmall(need, b->size()) ? describe(need, b->size()) : QString();
        }
        if (b->text().isEmpty()) return {};
        const QSize need = TextSize(fm, QString(b->text()).remove(QLatin1Char('&'))) + QSize(6, 4);
        return tooSmall(need, b->size()) ? describe(need, b->size()) : QString();
    }
    if (const auto* g = qobject_cast<const QGroupBox*>(w)) {
        if (g->title().isEmpty()) return {};
        QStyleOptionGroupBox option;
        option.initFrom(g);
        option.text = g->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        if (g->isCheckable()) option.subControls |= QStyle::SC_GroupBoxCheckBox;
        option.lineWidth = 1;
        const QRect label =
            g->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, g);
        // The style places the title; the whole title must lie within the box.
        const QSize need = fm.size(Qt::TextShowMnemonic, g->title());
        if (label.left() + need.width() > g->width() || need.height() > label.height() + 2)
            return describe(need, {g->width() - label.left(), label.height()});
        return {};
    }
    if (const auto* c = qobject_cast<const QComboBox*>(w)) {
        if (c->currentText().isEmpty()) return {};
        QStyleOptionComboBox option;
        option.initFrom(c);
        option.editable = c->isEditable();
        option.currentText = c->currentText();
        const QRect field =
            c->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, c);
        const QSize need = TextSize(fm, c->currentText());
        return tooSmall(need, field.size()) ? describe(need, field.size()) : QString();
    }
    return {};
}

// Whether the control shows a caption that another caption could hide. A
// label of blanks (the strip behind a row, which lies under the row's
// controls by design) shows none.
inline bool HasCaption(const QWidget* w) {
    if (const auto* l = qobject_cast<const QLabel*>(w)) return !l->text().trimmed().isEmpty();
    if (qobject_cast<const QCheckBox*>(w) != nullptr || qobject_cast<const QRadioButton*>(w) != nullptr)
        return !static_cast<const QAbstractButton*>(w)->text().trimmed().isEmpty();
    return false;
}

// Every fault under root, one line each: the control's name and what is wrong.
inline QStringList Faults(QWidget* root) {
    QStringList faults;
    QList<QWidget*> judged;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!Judged(w, root)) continue;
        judged << w;
        const QWidget* parent = w->parentWidget();
        if (parent != nullptr && !parent->rect().contains(w->geometry()))
            faults << QStringLiteral("%1: outside %2 (%3,%4 %5x%6 in %7x%8)")
                          .arg(w->objectName(), parent->objectName())
                          .arg(w->x()).arg(w->y()).arg(w->width()).arg(w->height())
                          .arg(parent->width()).arg(parent->height());
        const QString caption = CaptionFault(w);
        if (!caption.isEmpty()) faults << QStringLiteral("%1: caption clipped, %2").arg(w->objectName(), caption);
    }
    for (qsizetype i = 0; i < judged.size(); ++i) {
        const QWidget* a = judged[i];
        if (!HasCaption(a)) continue;
        for (qsizetype j = i + 1; j < judged.size(); ++j) {
            const QWidget* b = judged[j];
            if (b->parentWidget() != a->parentWidget() || !HasCaption(b)) continue;
            if (a->geometry().intersects(b->geometry()))
                faults << QStringLiteral("%1 and %2: captions overlap").arg(a->objectName(), b->objectName());
        }
    }
    return faults;
}

} // namespace layout_faults
