#include "widgets/filters.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QValidator>

#include <algorithm>

#include "model/cp1251.h"

namespace zavro::ui {

CharSet MakeCharSet(std::initializer_list<CodeRange> ranges) {
    CharSet set;
    for (const auto& r : ranges)
        for (int c = r.first; c <= r.last; ++c) set.set(static_cast<std::size_t>(c));
    return set;
}

namespace {

constexpr CodeRange kDigits{'0', '9'};
constexpr CodeRange kBack{kBackspace, kBackspace};

} // namespace

const CharSet& SetTextSpace() {
    static const CharSet s = MakeCharSet({kBack, {' ', ' '}, kDigits, {65, 122}, {192, 255}});
    return s;
}

const CharSet& SetText() {
    static const CharSet s = MakeCharSet({kBack, kDigits, {65, 255}});
    return s;
}

const CharSet& SetPhoneNumber() {
    static const CharSet s = MakeCharSet({kBack, {'#', '#'}, {'*', '+'}, kDigits});
    return s;
}

const CharSet& SetDigital() {
    static const CharSet s = MakeCharSet({kBack, kDigits});
    return s;
}

const CharSet& SetHex() {
    static const CharSet s = MakeCharSet({kBack, kDigits, {'A', 'F'}, {'a', 'f'}});
    return s;
}

const CharSet& SetHexAndStar() {
    static const CharSet s = MakeCharSet({kBack, {'*', '*'}, kDigits, {'A', 'F'}, {'a', 'f'}});
    return s;
}

const CharSet& SetFileKey() { return SetTextSpace(); }

const CharSet& SetPortDigits() { return SetDigital(); }

const CharSet& SetFileNameChars() {
    static const CharSet s = [] {
        CharSet all;
        all.set();
        for (char c : std::string("\"*/:<>?\\|")) all.reset(static_cast<unsigned char>(c));
        return all;
    }();
    return s;
}

int Cp1251Code(char32_t ch) {
    if (ch == 0x98) return -1;
    return UnicodeToCp1251(ch);
}

bool InSet(char32_t ch, const CharSet& set) {
    const int code = Cp1251Code(ch);
    return code >= 0 && set.test(static_cast<std::size_t>(code));
}

void FilterChars(std::string& text, const CharSet& set) {
    std::string kept;
    kept.reserve(text.size());
    for (char c : text) {
        const auto code = static_cast<unsigned char>(c);
        if (code != 0x98 && set.test(code)) kept += c;
    }
    text.swap(kept);
}

void FilterChars(QString& text, const CharSet& set) {
    QString kept;
    kept.reserve(text.size());
    for (char32_t ch : text.toUcs4())
        if (InSet(ch, set)) kept += QString::fromUcs4(&ch, 1);
    text = kept;
}

void FilterEditText(QLineEdit* edit, const CharSet& set) {
    QString text = edit->text();
    FilterChars(text, set);
    if (text != edit->text()) edit->setText(text);
    edit->setCursorPosition(static_cast<int>(text.size()));
}

// ---- The input rule --------------------------------------------------------

namespace {

class InputRule : public QValidator {
public:
    explicit InputRule(QLineEdit* edit) : QValidator(edit), edit_(edit), last_(edit->text()) {
        edit->installEventFilter(this);
    }

    void SetCharSet(const CharSet& set) {
        set_ = set;
        hasSet_ = true;
    }
    void SetLimit(int limit) { limit_ = limit; }
    void SetUpper(bool upper) { upper_ = upper; }

    // Called by the edit for every new text, before it is shown or
    // announced. The edit's undo history tells who made the text: after a
    // change of the user the edit can undo it and has nothing to redo; a
    // text the program set has cleared the history, and an undo leaves
    // something to redo. Only the user's own changes are judged, and of them
    // only the characters added.
    State validate(QString& input, int& pos) const override {
        const QString old = last_;
        if (input == old) return Acceptable;
        const bool byUser = edit_->isUndoAvailable() && !edit_->isRedoAvailable();
        if (!byUser) {
            last_ = input;
            return Acceptable;
        }
        // The new text is old[0, prefix) + added + old[old.size() - suffix, end):
        // the caret stands after what was added, so the suffix is the text
        // right of it (unless the change was made elsewhere).
        const qsizetype n = input.size();
        const qsizetype m = old.size();
        qsizetype end = std::clamp<qsizetype>(pos, 0, n);
        qsizetype suffix = n - end;
        if (suffix > m || QStringView(old).right(suffix) != QStringView(input).mid(end)) {
            suffix = 0;
            while (suffix < std::min(n, m) && input[n - 1 - suffix] == old[m - 1 - suffix]) ++suffix;
            end = n - suffix;
        }
        qsizetype prefix = 0;
        const qsizetype maxPrefix = std::min(end, m - suffix);
        while (prefix < maxPrefix && input[prefix] == old[prefix]) ++prefix;
        QString added = input.mid(prefix, end - prefix);
        QString kept = added;
        if (hasSet_) FilterChars(kept, set_);
        if (upper_) kept = kept.toUpper();
        if (limit_ >= 0) {
            const qsizetype room = limit_ - (n - added.size());
            if (kept.size() > room) kept.truncate(std::max<qsizetype>(room, 0));
        }
        if (kept != added) {
            input = input.left(prefix) + kept + input.mid(end);
            pos = static_cast<int>(prefix + kept.size());
        }
        last_ = input;
        return Acceptable;
    }

protected:
    // A typed character the rule would leave out is swallowed at once, so
    // that the edit keeps its undo history.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != edit_ || event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) != 0) return false;
        const QString text = key->text();
        bool printable = false;
        for (char32_t ch : text.toUcs4()) {
            if (ch < 0x20 || ch == 0x7F) continue; // control keys pass
            printable = true;
            if (hasSet_ && !InSet(ch, set_)) return true;
        }
        if (printable && limit_ >= 0 && !edit_->isReadOnly())
            return edit_->text().size() - edit_->selectedText().size() >= limit_;
        return false;
    }

private:
    QLineEdit* edit_;
    CharSet set_;
    bool hasSet_ = false;
    int limit_ = -1;
    bool upper_ = false;
    mutable QString last_;
};

// The edit's rule, made on first use; the edit owns it.
InputRule* EditInputRule(QLineEdit* edit) {
    if (edit == nullptr) return nullptr;
    if (auto* rule = dynamic_cast<InputRule*>(const_cast<QValidator*>(edit->validator())))
        return rule;
    auto* rule = new InputRule(edit);
    edit->setValidator(rule);
    return rule;
}

} // namespace

void InstallEditFilter(QLineEdit* edit, const CharSet& set) {
    if (InputRule* rule = EditInputRule(edit)) rule->SetCharSet(set);
}

void InstallKeyFilter(QLineEdit* edit, const CharSet& set) { InstallEditFilter(edit, set); }

void InstallTypedLengthLimit(QLineEdit* edit, int limit) {
    if (InputRule* rule = EditInputRule(edit)) rule->SetLimit(limit);
}

void InstallUpperCase(QLineEdit* edit, bool upper) {
    if (InputRule* rule = EditInputRule(edit)) rule->SetUpper(upper);
}

const CharSet& SetCommunity() {
    static const CharSet s = [] {
        CharSet all;
        all.set();
        for (int c = 0; c < 0x20; ++c) all.reset(static_cast<std::size_t>(c));
        all.reset(0x7F);
        all.reset('.');
        all.reset(';');
        all.set(kBackspace);
        return all;
    }();
    return s;
}

} // namespace zavro::ui
