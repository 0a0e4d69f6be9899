#include "widgets/ipv4_edit.h"

#include <algorithm>
#include <string>

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionFrame>

#include "format/writer.h"

namespace zavro::ui {

namespace {

constexpr int kStride = TIpv4Edit::kGroupDigits + 1; // a group and its "."
const QString kZeroGroup = QStringLiteral("000");

bool IsCanonical(const QString& text) {
    if (text.size() != TIpv4Edit::kLength) return false;
    for (int i = 0; i < TIpv4Edit::kLength; ++i) {
        const bool dot = i % kStride == TIpv4Edit::kGroupDigits;
        const QChar c = text[i];
        if (dot ? c != QLatin1Char('.') : (c < QLatin1Char('0') || c > QLatin1Char('9'))) return false;
    }
    return true;
}

// The group of a caret position and the position inside it (0..3, 3 being
// after its last digit): 3 is the end of group 0, 4 the start of group 1.
void Locate(int position, int& group, int& offset) {
    group = std::min(position / kStride, TIpv4Edit::kGroups - 1);
    offset = position - group * kStride;
}

int Significant(const QString& group) {
    int zeros = 0;
    while (zeros < group.size() && group[zeros] == QLatin1Char('0')) ++zeros;
    return static_cast<int>(group.size()) - zeros;
}

} // namespace

// One step of the user on the shown text, without the widget.
struct TIpv4Edit::State {
    QString text;
    int cursor = 0;
    int selStart = 0;
    int selLength = 0; // a selection ends at the caret
    int entryGroup = -1;
    int entryCount = 0;
    bool justAdvanced = false;

    QString GroupText(int g) const { return text.mid(g * kStride, kGroupDigits); }
    void SetGroup(int g, const QString& digits) { text.replace(g * kStride, kGroupDigits, digits); }
    void Select(int start, int length) {
        selStart = start;
        selLength = length;
        cursor = start + length;
    }

    // Typing over a selection, deleting or cutting it leaves "0" in its digits.
    void ZeroSelection() {
        if (selLength <= 0) return;
        for (int i = selStart; i < selStart + selLength && i < kLength; ++i)
            if (text[i] != QLatin1Char('.')) text[i] = QLatin1Char('0');
        cursor = selStart;
        selLength = 0;
        entryGroup = -1;
    }

    void Digit(QChar d) {
        justAdvanced = false;
        ZeroSelection();
        int g = 0;
        int o = 0;
        Locate(cursor, g, o);
        if (entryGroup == g && o == kGroupDigits && entryCount < kGroupDigits) {
            // Filling the group from the right.
            SetGroup(g, GroupText(g).mid(1) + d);
            ++entryCount;
        } else if (o > 0 && o < kGroupDigits) {
            // Inside a group: the digit right of the caret is replaced.
            text[cursor] = d;
            ++cursor;
            entryGroup = -1;
            return;
        } else {
            // At the start of a group, or past the end of one: a new group.
            if (o == kGroupDigits) {
                if (g == kGroups - 1) return;
                ++g;
            }
            SetGroup(g, QStringLiteral("00") + d);
            entryGroup = g;
            entryCount = 1;
        }
        cursor = g * kStride + kGroupDigits;
        if (entryCount == kGroupDigits) {
            entryGroup = -1;
            if (g < kGroups - 1) {
                Select((g + 1) * kStride, kGroupDigits);
                justAdvanced = true;
            }
        }
    }

    void EndGroup() {
        if (justAdvanced) { // the third digit has already ended the group
            justAdvanced = false;
            return;
        }
        int g = 0;
        int o = 0;
        Locate(selLength > 0 ? selStart + selLength : cursor, g, o);
        entryGroup = -1;
        if (g < kGroups - 1) Select((g + 1) * kStride, kGroupDigits);
        else Select(kLength, 0);
    }

    void Backspace() {
        justAdvanced = false;
        if (selLength > 0) {
            ZeroSelection();
            return;
        }
        int g = 0;
        int o = 0;
        Locate(cursor, g, o);
        for (;;) {
            if (o == 0 || (o == kGroupDigits && GroupText(g) == kZeroGroup &&
                           !(entryGroup == g && entryCount > 0))) {
                // Nothing left of the caret in this group: on into the one before.
                if (g == 0) return;
                --g;
                o = kGroupDigits;
                cursor = g * kStride + kGroupDigits;
                entryGroup = -1;
                continue;
            }
            const QString digits = GroupText(g);
            SetGroup(g, QStringLiteral("0") + digits.left(o - 1) + digits.mid(o));
            if (o == kGroupDigits) {
                // At the end: the group goes on being filled from the right.
                const bool typing = entryGroup == g;
                entryGroup = g;
                entryCount = typing ? std::max(entryCount - 1, 0) : Significant(GroupText(g));
            } else {
                entryGroup = -1;
            }
            return;
        }
    }

    void Delete() {
        justAdvanced = false;
        if (selLength > 0) {
            ZeroSelection();
            return;
        }
        int g = 0;
        int o = 0;
        Locate(cursor, g, o);
        if (o == kGroupDigits) {
            if (g == kGroups - 1) return;
            ++g;
            o = 0;
        }
        const QString digits = GroupText(g);
        SetGroup(g, QStringLiteral("0") + digits.left(o) + digits.mid(o + 1));
        cursor = g * kStride + o + 1;
        entryGroup = -1;
    }

    void ClearGroup() {
        justAdvanced = false;
        ZeroSelection();
        int g = 0;
        int o = 0;
        Locate(cursor, g, o);
        SetGroup(g, kZeroGroup);
        cursor = g * kStride + kGroupDigits;
        entryGroup = g;
        entryCount = 0;
    }
};

TIpv4Edit::TIpv4Edit(QWidget* parent) : QLineEdit(parent) {
    setText(QStringLiteral("000.000.000.000"));
    // A text put in any other way is brought to the address form.
    connect(this, &QLineEdit::textChanged, this, [this] { KeepCanonical(); });
}

QSize TIpv4Edit::sizeHint() const {
    QSize size = QLineEdit::sizeHint();
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QSize text(fontMetrics().horizontalAdvance(QStringLiteral("000.000.000.000")) + 8,
                     size.height());
    size.setWidth(style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, this).width());
    return size;
}

QString TIpv4Edit::Address() const { return text(); }

QString TIpv4Edit::Address(QChar delimiter) const {
    QString shown = text();
    shown.replace(QLatin1Char('.'), delimiter);
    return shown;
}

int TIpv4Edit::Group(int index) const {
    if (index < 0 || index >= kGroups) return 0;
    return text().mid(index * kStride, kGroupDigits).toInt();
}

void TIpv4Edit::SetAddress(const QString& address) {
    ForgetEntry();
    QString shown = address;
    shown.replace(QLatin1Char(','), QLatin1Char('.'));
    if (!IsCanonical(shown)) {
        std::string digits = address.toStdString();
        FormatCodeGroups(digits, kDecimalDigits, '.', '0', kGroupDigits, -12, true);
        shown = QString::fromStdString(digits);
    }
    normalising_ = true;
    setText(shown);
    normalising_ = false;
}

std::optional<QString> TIpv4Edit::ParseAddress(const QString& text) {
    static const QRegularExpression address(QStringLiteral(
        "^\\s*([0-9]{1,3})[.,]([0-9]{1,3})[.,]([0-9]{1,3})[.,]([0-9]{1,3})\\s*$"));
    const QRegularExpressionMatch m = address.match(text);
    if (!m.hasMatch()) return std::nullopt;
    QStringList groups;
    for (int i = 1; i <= kGroups; ++i) groups << m.captured(i).rightJustified(kGroupDigits, QLatin1Char('0'));
    return groups.join(QLatin1Char('.'));
}

void TIpv4Edit::KeepCanonical() {
    if (normalising_ || IsCanonical(text())) return;
    SetAddress(text());
}

void TIpv4Edit::ForgetEntry() {
    entryGroup_ = -1;
    entryCount_ = 0;
    entryCursor_ = -1;
    justAdvanced_ = false;
}

TIpv4Edit::State TIpv4Edit::Current() const {
    State s;
    s.text = text();
    s.cursor = cursorPosition();
    if (hasSelectedText()) {
        s.selStart = selectionStart();
        s.selLength = static_cast<int>(selectedText().size());
    }
    // The group being filled goes on only while the caret stays where the
    // last digit left it.
    if (entryCursor_ >= 0 && s.cursor == entryCursor_ && !hasSelectedText()) {
        s.entryGroup = entryGroup_;
        s.entryCount = entryCount_;
    }
    s.justAdvanced = justAdvanced_;
    return s;
}

void TIpv4Edit::Apply(const State& s) {
    if (s.text != text()) {
        // One undoable change of the whole text, announced as the user's.
        selectAll();
        insert(s.text);
    }
    if (s.selLength > 0) setSelection(s.selStart, s.selLength);
    else setCursorPosition(s.cursor);
    entryGroup_ = s.entryGroup;
    entryCount_ = s.entryCount;
    entryCursor_ = s.entryGroup >= 0 ? s.cursor : -1;
    justAdvanced_ = s.justAdvanced;
}

void TIpv4Edit::Typed(const QString& typed) {
    State s = Current();
    for (const QChar c : typed) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) s.Digit(c);
        else if (c == QLatin1Char('.') || c == QLatin1Char(',')) s.EndGroup();
    }
    Apply(s);
}

void TIpv4Edit::PasteText(const QString& pasted) {
    if (isReadOnly()) return;
    if (const std::optional<QString> whole = ParseAddress(pasted)) {
        State s = Current();
        s.text = *whole;
        s.Select(kLength, 0);
        s.entryGroup = -1;
        s.justAdvanced = false;
        Apply(s);
        return;
    }
    Typed(pasted);
}

void TIpv4Edit::Cut() {
    if (!hasSelectedText()) return;
    copy();
    ClearSelected();
}

void TIpv4Edit::ClearSelected() {
    State s = Current();
    s.justAdvanced = false;
    s.ZeroSelection();
    Apply(s);
}

void TIpv4Edit::keyPressEvent(QKeyEvent* event) {
    if (isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const auto step = [this, event](void (State::*op)()) {
        State s = Current();
        (s.*op)();
        Apply(s);
        event->accept();
    };
    if (event->matches(QKeySequence::Paste)) {
        PasteText(QGuiApplication::clipboard()->text());
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Cut)) {
        Cut();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        ForgetEntry();
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (event->matches(QKeySequence::DeleteStartOfWord) || event->matches(QKeySequence::DeleteEndOfWord)) {
        step(&State::ClearGroup);
        return;
    }
    if (event->matches(QKeySequence::DeleteCompleteLine)) {
        selectAll();
        ClearSelected();
        event->accept();
        return;
    }
    const int key = event->key();
    if (key == Qt::Key_Backspace) {
        step(&State::Backspace);
        return;
    }
    if (key == Qt::Key_Delete) {
        step(&State::Delete);
        return;
    }
    // The numeric keypad's decimal key gives "." or "," by the keyboard
    // layout; either ends the group.
    if ((event->modifiers() & Qt::KeypadModifier) != 0 && (key == Qt::Key_Period || key == Qt::Key_Comma)) {
        Typed(QStringLiteral("."));
        event->accept();
        return;
    }
    const QString text = event->text();
    if (!text.isEmpty() && text.at(0).isPrint() &&
        (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) == 0) {
        Typed(text); // digits and group ends; anything else is refused
        event->accept();
        return;
    }
    justAdvanced_ = false;
    QLineEdit::keyPressEvent(event);
}

void TIpv4Edit::inputMethodEvent(QInputMethodEvent* event) {
    if (isReadOnly()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // What an input method commits is taken as typed; nothing is composed
    // inside the address.
    if (!event->commitString().isEmpty()) Typed(event->commitString());
    event->accept();
}

void TIpv4Edit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    // The menu's own editing commands would put raw text in: they go
    // through the address rules instead. Its actions are known by their
    // texts, which the edit takes from its own translations.
    const auto is = [](const QAction* action, const char* text) {
        return action->text().section(QLatin1Char('\t'), 0, 0) == QLineEdit::tr(text);
    };
    for (QAction* action : menu->actions()) {
        const auto redirect = [this, action](auto&& slot) {
            QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, slot);
        };
        if (is(action, "&Paste"))
            redirect([this] { PasteText(QGuiApplication::clipboard()->text()); });
        else if (is(action, "Cu&t"))
            redirect([this] { Cut(); });
        else if (is(action, "Delete"))
            redirect([this] { ClearSelected(); });
        else if (is(action, "&Undo") || is(action, "&Redo"))
            connect(action, &QAction::triggered, this, [this] { ForgetEntry(); });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}

void TIpv4Edit::mouseReleaseEvent(QMouseEvent* event) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::MiddleButton && !isReadOnly() && clipboard->supportsSelection() &&
        rect().contains(event->position().toPoint())) {
        setCursorPosition(cursorPositionAt(event->position().toPoint()));
        PasteText(clipboard->text(QClipboard::Selection));
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TIpv4Edit::dropEvent(QDropEvent* event) {
    if (isReadOnly() || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    const QString dropped = event->mimeData()->text();
    // The edit's own drop, with nothing to insert, puts the caret where the
    // text was dropped and ends the drag's look; the text then goes in as pasted.
    QMimeData nothing;
    nothing.setText(QStringLiteral(""));
    QDropEvent place(event->position(), Qt::CopyAction, &nothing, event->buttons(), event->modifiers());
    QLineEdit::dropEvent(&place);
    PasteText(dropped);
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

} // namespace zavro::ui
