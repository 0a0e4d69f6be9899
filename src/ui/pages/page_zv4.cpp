/*
 * Edits the identifier, the four-part encryption key and four session timings of the
 * configuration. ZV4Binding converts between the device's stored code strings and the upper-case
 * grouped text the masked edits show. It also rewrites an edit's text when the edit is left, makes
 * generated or cleared keys, and moves the timings between the device and UpDownField values.
 * ZV4Page keeps no binding between calls: Redraw builds one from the device and Show puts it into
 * the widgets, while UnLoad builds one from the widgets with Read and stores it. Key parts can be
 * shown as stars, and the hide flag decides their echo mode whenever a part is left or the box is
 * clicked.
 */
#include "ui/pages/page_zv4.h"

#include <algorithm>
#include <cctype>

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QSignalBlocker>

#include "format/writer.h"
#include "model/device.h"
#include "widgets/glyphs.h"
#include "widgets/hints.h"
#include "widgets/look.h"
#include "widgets/resources.h"
#include "widgets/row_layout.h"
#include "ui/mainwindow.h"

namespace zavro::ui {

using Device = T_Command_DEVICE;

// In Qt mask syntax, ">" turns the following letters to upper case, each "h" is an optional
// hexadecimal digit, "-" is a literal and ";0" makes "0" the blank character. This mask gives
// three groups of four digits.
const char* const kIdentMask = ">hhhh-hhhh-hhhh;0";
// The same syntax gives eight groups of two digits, sixteen digits in all.
const char* const kKeyMask = ">hh-hh-hh-hh-hh-hh-hh-hh;0";

namespace {

constexpr int kIdentDigits = 12;
constexpr int kIdentGroup = 4;
constexpr int kKeyDigits = 16;
constexpr int kKeyGroup = 2;

// Each byte is passed to std::toupper as an unsigned char, so bytes above 127 never reach it as
// negative values.
std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// The edits show hexadecimal letters in upper case whatever the text given
// to them, so the shown form is upper case too.
std::string Shown(const std::string& stored, int group, int digits) {
    std::string text = stored;
    // Shown and Stored pass the same grouping to FormatCodeGroups and differ only in its last
    // flag; Shown then upper-cases the result.
    FormatCodeGroups(text, kHexDigits, '-', '0', group, -digits, true);
    return Upper(text);
}

std::string Stored(const std::string& shown, int group, int digits) {
    std::string text = shown;
    FormatCodeGroups(text, kHexDigits, '-', '0', group, -digits, false);
    return text;
}

// The positions of a masked text without its literals (one "-" after every
// group), missing or blank ones as "0", joined again by "-".
std::string RewritePositions(const std::string& shown, int group, int digits) {
    std::string value;
    // Every (group + 1)-th character is taken to be a "-" and skipped; for group 4 these are
    // indexes 4 and 9.
    for (std::size_t i = 0; i < shown.size(); ++i)
        if ((i + 1) % static_cast<std::size_t>(group + 1) != 0) value += shown[i];
    std::string out;
    // Example for group 4 and 12 digits: "12 4-ABCD-EF" leaves "12 4ABCDEF". The blank becomes "0"
    // and the two missing positions "0", giving "1204-ABCD-EF00". Positions beyond digits are
    // dropped.
    for (int p = 0; p < digits; ++p) {
        char c = p < static_cast<int>(value.size()) ? value[static_cast<std::size_t>(p)] : '0';
        if (c == ' ') c = '0';
        out += c;
        if ((p + 1) % group == 0 && p + 1 < digits) out += '-';
    }
    return out;
}

} // namespace

HexDigitSource SystemHexDigits() {
    // bounded(16u) yields a value from 0 to 15, one hexadecimal digit per call.
    return [] { return static_cast<int>(QRandomGenerator::system()->bounded(16u)); };
}

// ---- Binding ------------------------------------------------------------------

std::string ZV4Binding::ShownIdent(const std::string& stored) { return Shown(stored, kIdentGroup, kIdentDigits); }
std::string ZV4Binding::StoredIdent(const std::string& shown) { return Stored(shown, kIdentGroup, kIdentDigits); }
std::string ZV4Binding::ShownKey(const std::string& stored) { return Shown(stored, kKeyGroup, kKeyDigits); }
std::string ZV4Binding::StoredKey(const std::string& shown) { return Stored(shown, kKeyGroup, kKeyDigits); }

std::string ZV4Binding::IdentExit(const std::string& shown) {
    return RewritePositions(shown, kIdentGroup, kIdentDigits);
}

std::string ZV4Binding::KeyExit(const std::string& shown) { return RewritePositions(shown, kKeyGroup, kKeyDigits); }

// Each of the four parts draws 16 values from source, masks each to 0..15 as an index into
// kDigits, and puts "-" after every second digit except the last. This gives the 23-character form
// "XX-XX-XX-XX-XX-XX-XX-XX" that the key mask accepts.
std::array<std::string, 4> ZV4Binding::GenerateKey(const HexDigitSource& source) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::array<std::string, 4> parts;
    for (std::string& part : parts) {
        for (int p = 0; p < kKeyDigits; ++p) {
            part += kDigits[source() & 15];
            if (p % 2 == 1 && p + 1 < kKeyDigits) part += '-';
        }
    }
    return parts;
}

// All four parts get this same fixed text, already in the shown grouped form.
std::string ZV4Binding::ClearedKeyPart() { return "5C-5C-5C-5C-5C-5C-5C-5C"; }

namespace {
// Argument 0 of a Limit_* function gives the minimum and argument 2 the maximum, the same calls
// Create uses for the up-down ranges.
void Limits(UpDownField& field, int (*limit)(int)) {
    field.min = limit(0);
    field.max = limit(2);
}
} // namespace

void ZV4Binding::Redraw(const T_Command_DEVICE& work) {
    ident = ShownIdent(work.Get_Ident());
    // The edits are numbered 0..3, while the device's key parts are numbered 1..4.
    for (int i = 0; i < 4; ++i) key[static_cast<std::size_t>(i)] = ShownKey(work.Get_CryptKey(i + 1));
    Limits(duty1, &Device::Limit_Duty1);
    duty1.Show(work.Get_Duty1());
    Limits(duty2, &Device::Limit_Duty2);
    duty2.Show(work.Get_Duty2());
    Limits(answer, &Device::Limit_WaitAnswer);
    answer.Show(work.Get_WaitAnswer());
    Limits(noAnswer, &Device::Limit_NoAnswer);
    noAnswer.Show(work.Get_NoAnswer());
}

// The identifier and key parts are always written; each timing only when NumberOf yields a value,
// so an empty field keeps the stored value.
void ZV4Binding::UnLoad(T_Command_DEVICE& work) const {
    work.Set_Ident(StoredIdent(ident));
    for (int i = 0; i < 4; ++i) work.Set_CryptKey(i + 1, StoredKey(key[static_cast<std::size_t>(i)]));
    if (auto v = NumberOf(duty1.text)) work.Set_Duty1(*v);
    if (auto v = NumberOf(duty2.text)) work.Set_Duty2(*v);
    if (auto v = NumberOf(answer.text)) work.Set_WaitAnswer(*v);
    if (auto v = NumberOf(noAnswer.text)) work.Set_NoAnswer(*v);
}

// ---- View ---------------------------------------------------------------------

namespace {

constexpr int kLeft = 8;
constexpr int kWidth = 700;

// Runs a handler when its edit loses the focus (after the window's own exit
// handling, which is installed later and so runs first).
class FocusOutHook : public QObject {
public:
    // The hook is a child of the watched edit, so Qt deletes it together with the edit.
    FocusOutHook(QWidget* watched, std::function<void()> onExit)
        : QObject(watched), onExit_(std::move(onExit)) {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusOut && onExit_) onExit_();
        // The base filter returns false, so the focus-out event still reaches the edit.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> onExit_;
};

QLineEdit* MakeMaskEdit(QWidget* parent, const char* name, const char* mask) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    // The mask holds the edit to hexadecimal digits, as the hex filter would.
    edit->setInputMask(QString::fromLatin1(mask));
    return edit;
}

// The text of a masked edit with every position, also while it shows "*".
QString PositionsOf(QLineEdit* edit) {
    if (edit->echoMode() == QLineEdit::Normal) return edit->displayText();
    // The blocker keeps the edit's signals from reaching any slot while the echo mode is switched
    // to Normal and back.
    const QSignalBlocker quiet(edit);
    const QLineEdit::EchoMode mode = edit->echoMode();
    edit->setEchoMode(QLineEdit::Normal);
    const QString text = edit->displayText();
    edit->setEchoMode(mode);
    return text;
}

QGroupBox* MakeGroup(QWidget* parent, const char* name, const QString& title, int hintKey) {
    auto* group = new QGroupBox(title, parent);
    group->setObjectName(QString::fromLatin1(name));
    SetControlHint(group, hintKey);
    return group;
}

BitBtn* MakeGlyphButton(QWidget* parent, const char* name, int tag, int hintKey) {
    // The caption key is -tag, so tag -11 gives caption 11; the tag itself is also passed to the
    // button.
    auto* b = new BitBtn(CaptionText(CaptionsMain(), -tag), tag, GlyphLayout::Left, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setFont(ArialFont(0, true, true));
    SetControlHint(b, hintKey);
    return b;
}

} // namespace

// digits_ draws from the system random generator, and the generate button passes it to
// GenerateKey.
ZV4Page::ZV4Page() : digits_(SystemHexDigits()) {}

ZV4Page::~ZV4Page() {
    // A QPointer becomes null when its hook was deleted along with its edit, and deleting null
    // does nothing, so each hook is deleted at most once.
    for (const QPointer<QObject>& hook : exitHooks_) delete hook.data();
}

void ZV4Page::Create(TFormMain& form, QWidget* tab) {
    (void)form;
    // The controls are made in the order of the tab stops.
    QGroupBox* identGroup = MakeGroup(tab, "GB_ZV4_Ident", QStringLiteral("Параметры идентификации:"), 1110);
    E_ZV4_Ident = MakeMaskEdit(identGroup, "E_ZV4_Ident", kIdentMask);
    for (int i = 0; i < 4; ++i) {
        const std::string name = "E_ZV4_Key" + std::to_string(i + 1);
        E_ZV4_Key[static_cast<std::size_t>(i)] = MakeMaskEdit(identGroup, name.c_str(), kKeyMask);
    }
    B_ZV4_KeyGenerate = MakeGlyphButton(identGroup, "B_ZV4_KeyGenerate", -11, 1113);
    B_ZV4_KeyClear = MakeGlyphButton(identGroup, "B_ZV4_KeyClear", -12, 1114);
    CB_ZV4_KeyHide = new QCheckBox(QStringLiteral("Скрывать ключ"), identGroup);
    CB_ZV4_KeyHide->setObjectName(QStringLiteral("CB_ZV4_KeyHide"));

    QGroupBox* paramGroup = MakeGroup(tab, "GB_ZV4_Param", QStringLiteral("Параметры сеансов связи:"), 1120);
    E_ZV4_Duty1 = MakeEdit(paramGroup, "E_ZV4_Duty1", 3, InputFilter::Digital);
    UD_ZV4_Duty1 = MakeUpDown(paramGroup, "UD_ZV4_Duty1", Device::Limit_Duty1(0), Device::Limit_Duty1(2));
    E_ZV4_Duty2 = MakeEdit(paramGroup, "E_ZV4_Duty2", 3, InputFilter::Digital);
    UD_ZV4_Duty2 = MakeUpDown(paramGroup, "UD_ZV4_Duty2", Device::Limit_Duty2(0), Device::Limit_Duty2(2));
    E_ZV4_Answer = MakeEdit(paramGroup, "E_ZV4_Answer", 2, InputFilter::Digital);
    UD_ZV4_Answer =
        MakeUpDown(paramGroup, "UD_ZV4_Answer", Device::Limit_WaitAnswer(0), Device::Limit_WaitAnswer(2));
    E_ZV4_NoAnswer = MakeEdit(paramGroup, "E_ZV4_NoAnswer", 3, InputFilter::Digital);
    UD_ZV4_NoAnswer =
        MakeUpDown(paramGroup, "UD_ZV4_NoAnswer", Device::Limit_NoAnswer(0), Device::Limit_NoAnswer(2));

    // The identification group: the identifier; the four key parts in two
    // lines of two, the buttons beside them; the hiding box below.
    RowLayout identRows = GroupRows(identGroup, kWidth);
    HintRow(identRows.AddRow(QStringLiteral("ZV4_Ident"), QStringLiteral("Идентификатор"), E_ZV4_Ident, 130), 1111);
    // Each key edit is as wide as a full key's text plus 16.
    const int keyWidth = RowLayout::TextWidth(E_ZV4_Key[0], QStringLiteral("DD-DD-DD-DD-DD-DD-DD-DD")) + 16;
    PageRow keyRow =
        identRows.AddRow(QStringLiteral("ZV4_Key"), QStringLiteral("Ключ шифрации "), E_ZV4_Key[0], keyWidth);
    const int lineHeight = E_ZV4_Key[0]->sizeHint().height();
    // The space keeps room for the second line of key parts below the first.
    identRows.AddSpace(lineHeight + 3);
    identRows.AddRow(QStringLiteral("ZV4_KeyHide"), QString(), CB_ZV4_KeyHide, 0);
    int y = PlaceGroup(identGroup, kLeft, 4, kWidth, identRows) + 4;
    // Once the group is placed, parts 2–4 are positioned relative to part 1. Part 2 sits 7 pixels
    // to its right, and parts 3 and 4 sit one line plus 3 pixels below parts 1 and 2.
    const QRect key1 = E_ZV4_Key[0]->geometry();
    E_ZV4_Key[1]->setGeometry(key1.right() + 7, key1.y(), keyWidth, key1.height());
    E_ZV4_Key[2]->setGeometry(key1.x(), key1.y() + key1.height() + 3, keyWidth, key1.height());
    E_ZV4_Key[3]->setGeometry(key1.right() + 7, key1.y() + key1.height() + 3, keyWidth, key1.height());
    // The buttons fill the space from 16 pixels right of part 2 to 16 pixels short of the page
    // width. Each is 2 pixels taller than an edit and level with one key line.
    const int buttonLeft = E_ZV4_Key[1]->geometry().right() + 16;
    const int buttonWidth = kWidth - 16 - buttonLeft;
    B_ZV4_KeyGenerate->setGeometry(buttonLeft, key1.y() - 1, buttonWidth, key1.height() + 2);
    B_ZV4_KeyClear->setGeometry(buttonLeft, E_ZV4_Key[2]->y() - 1, buttonWidth, key1.height() + 2);
    // The key row's strip was laid out for part 1 alone, so it is widened and made two lines high
    // to cover all four parts.
    keyRow.strip->setGeometry(keyRow.strip->x(), keyRow.strip->y(), E_ZV4_Key[1]->geometry().right() + 4 - keyRow.strip->x(),
                              2 * key1.height() + 5);
    HintRow(keyRow, 1112);
    for (QLineEdit* e : E_ZV4_Key) SetControlHint(e, 1112);
    // Parts 2–4 are raised so the resized strip does not cover them.
    for (QLineEdit* e : {E_ZV4_Key[1], E_ZV4_Key[2], E_ZV4_Key[3]}) e->raise();

    // The session group: the two duty periods on one line.
    RowLayout paramRows = GroupRows(paramGroup, kWidth);
    PageRow duty1 = paramRows.AddRow(QStringLiteral("ZV4_Duty1"),
                                     QStringLiteral("Период сообщений \"дежурный режим\":     тип 1 "), E_ZV4_Duty1,
                                     40, UD_ZV4_Duty1, QStringLiteral(" сек., "));
    duty1.unit->setObjectName(QStringLiteral("L_ZV4_Sec1"));
    HintRow(duty1, 1121);
    PageRow answer = paramRows.AddRow(QStringLiteral("ZV4_Answer"),
                                      QStringLiteral("Ожидание ответа на переданное сообщение "), E_ZV4_Answer, 40,
                                      UD_ZV4_Answer, QStringLiteral(" сек."));
    answer.unit->setObjectName(QStringLiteral("L_ZV4_Sec3"));
    HintRow(answer, 1123);
    HintRow(paramRows.AddRow(QStringLiteral("ZV4_NoAnswer"),
                             QStringLiteral("Максимальное число неответов на сообщение"), E_ZV4_NoAnswer, 40,
                             UD_ZV4_NoAnswer),
            1124);
    PlaceGroup(paramGroup, kLeft, y, kWidth, paramRows);
    // The first unit label is shrunk to its text, so duty 2's row can start 4 pixels after it on
    // the same line, at E_ZV4_Duty1's y.
    const int unitWidth = RowLayout::TextWidth(duty1.unit, duty1.unit->text()) + 2;
    duty1.unit->resize(unitWidth, duty1.unit->height());
    const int left2 = duty1.unit->x() + unitWidth + 4;
    RowLayout duty2Rows(paramGroup, left2, E_ZV4_Duty1->y(), kWidth - 8 - left2);
    PageRow duty2 = duty2Rows.AddRow(QStringLiteral("ZV4_Duty2"), QStringLiteral("тип 2 "), E_ZV4_Duty2, 40,
                                     UD_ZV4_Duty2, QStringLiteral(" сек."));
    duty2.unit->setObjectName(QStringLiteral("L_ZV4_Sec2"));
    HintRow(duty2, 1122);
    duty2Rows.Finish();
    // Duty 1's strip is cut to end just before duty 2's row.
    duty1.strip->resize(left2 - 2 - duty1.strip->x(), duty1.strip->height());

    // Handlers.
    exitHooks_.push_back(new FocusOutHook(E_ZV4_Ident, [this] { E_ZV4_IdentExit(); }));
    for (int i = 0; i < 4; ++i)
        exitHooks_.push_back(
            new FocusOutHook(E_ZV4_Key[static_cast<std::size_t>(i)], [this, i] { E_ZV4_KeyExit(i + 1); }));
    QObject::connect(B_ZV4_KeyGenerate, &QPushButton::clicked, B_ZV4_KeyGenerate, [this] { B_ZV4_KeyGenerateClick(); });
    QObject::connect(B_ZV4_KeyClear, &QPushButton::clicked, B_ZV4_KeyClear, [this] { B_ZV4_KeyClearClick(); });
    QObject::connect(CB_ZV4_KeyHide, &QCheckBox::clicked, CB_ZV4_KeyHide, [this] { CB_ZV4_KeyHideClick(); });

    // The key starts hidden: SetStarPassword prepares each part, and CB_ZV4_KeyHideClick then sets
    // the echo modes from the checked box.
    HideCryptKey = true;
    for (QLineEdit* e : E_ZV4_Key) SetStarPassword(e);
    CB_ZV4_KeyHide->setChecked(HideCryptKey);
    CB_ZV4_KeyHideClick();
}

// The identifier is never hidden, so displayText already holds every position.
void ZV4Page::E_ZV4_IdentExit() { E_ZV4_Ident->setText(Qs(ZV4Binding::IdentExit(Ss(E_ZV4_Ident->displayText())))); }

void ZV4Page::E_ZV4_KeyExit(int part) {
    QLineEdit* e = E_ZV4_Key[static_cast<std::size_t>(part - 1)];
    e->setText(Qs(ZV4Binding::KeyExit(Ss(PositionsOf(e)))));
    // The part has just lost focus, so with hiding on it goes back to stars.
    if (HideCryptKey) e->setEchoMode(QLineEdit::Password);
}

// The generated key only fills the edits; the device receives it when UnLoad reads them.
void ZV4Page::B_ZV4_KeyGenerateClick() {
    const std::array<std::string, 4> parts = ZV4Binding::GenerateKey(digits_);
    for (std::size_t i = 0; i < 4; ++i) E_ZV4_Key[i]->setText(Qs(parts[i]));
}

// Clearing also changes only the edits, not the device.
void ZV4Page::B_ZV4_KeyClearClick() {
    for (QLineEdit* e : E_ZV4_Key) e->setText(Qs(ZV4Binding::ClearedKeyPart()));
}

// HideCryptKey follows the box, and Show later sets the box back from it.
void ZV4Page::CB_ZV4_KeyHideClick() {
    HideCryptKey = CB_ZV4_KeyHide->isChecked();
    // A key part being edited stays readable until it is left.
    for (QLineEdit* e : E_ZV4_Key)
        e->setEchoMode(HideCryptKey && !e->hasFocus() ? QLineEdit::Password : QLineEdit::Normal);
}

// The hide flag is kept from earlier rather than taken from the binding, and the echo modes are
// set before the texts.
void ZV4Page::Show(const ZV4Binding& b) {
    CB_ZV4_KeyHide->setChecked(HideCryptKey);
    CB_ZV4_KeyHideClick();
    E_ZV4_Ident->setText(Qs(b.ident));
    for (std::size_t i = 0; i < 4; ++i) E_ZV4_Key[i]->setText(Qs(b.key[i]));
    ShowField(E_ZV4_Duty1, UD_ZV4_Duty1, b.duty1);
    ShowField(E_ZV4_Duty2, UD_ZV4_Duty2, b.duty2);
    ShowField(E_ZV4_Answer, UD_ZV4_Answer, b.answer);
    ShowField(E_ZV4_NoAnswer, UD_ZV4_NoAnswer, b.noAnswer);
}

ZV4Binding ZV4Page::Read() const {
    ZV4Binding b;
    // The shown text keeps every position; text() would drop the typed
    // zeros, since the mask's blank is "0" too.
    b.ident = Ss(E_ZV4_Ident->displayText());
    // Key parts are read through PositionsOf, so stars never replace their digits.
    for (std::size_t i = 0; i < 4; ++i) b.key[i] = Ss(PositionsOf(E_ZV4_Key[i]));
    ReadField(E_ZV4_Duty1, b.duty1);
    ReadField(E_ZV4_Duty2, b.duty2);
    ReadField(E_ZV4_Answer, b.answer);
    ReadField(E_ZV4_NoAnswer, b.noAnswer);
    return b;
}

// A fresh binding is built from the device each time, since the page keeps none.
void ZV4Page::Redraw(T_Command_DEVICE& work) {
    ZV4Binding b;
    b.Redraw(work);
    Show(b);
}

// The widgets are read into a new binding, which is stored into work at once.
void ZV4Page::UnLoad(T_Command_DEVICE& work) { Read().UnLoad(work); }

} // namespace zavro::ui
