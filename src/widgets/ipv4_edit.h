// The edit of an IPv4 address, used by every page that holds one (the SNMP
// manager, the GPRS and Ethernet servers, the LAN addresses).
//
// It always shows four groups of three digits joined by ".", a position not
// typed showing "0": 192.168.001.005. It is typed the way addresses are
// written:
//
//  - digits typed at the start of a group (or over a selected group) fill it
//    from the right, as they are typed: "1" shows 001, "10" shows 010; the
//    third digit completes the group and moves on to the next one, selected;
//  - "." ends the group (so do "," and the numeric keypad's decimal key):
//    the next group is selected and the next digit starts it afresh. A "."
//    right after a group was completed by its third digit is not needed and
//    is passed over, so 10.0.0.1 and 192.168.1.5 can be typed as written and
//    give 010.000.000.001 and 192.168.001.005;
//  - a digit typed inside a group (the caret put there with the mouse or
//    the arrow keys) replaces the digit right of the caret;
//  - Backspace removes the digit left of the caret and Delete the one right
//    of it, the rest of the group keeping its place on the right (192 gives
//    012 without its 9); at the start of a group (or in an empty one)
//    Backspace goes on into the group before. A selection typed over,
//    deleted or cut leaves "0" in its digits;
//  - pasting or dropping a whole address (four groups of one to three
//    digits joined by "." or ",", blanks around it allowed) puts it in
//    place of the whole value: 192.168.1.5 gives 192.168.001.005; any other
//    text is taken as typed, its digits and group ends one by one;
//  - arrows, Home, End, selecting with Shift or the mouse, copying and
//    undoing work as in any edit; every other character is refused.
//
// The value the program puts in (SetAddress) is shown as it is; what the
// user does is undoable, and emits textEdited as in any edit. textChanged
// and textEdited carry the shown form.
#pragma once

#include <optional>

#include <QLineEdit>
#include <QString>

namespace zavro::ui {

class TIpv4Edit : public QLineEdit {
    Q_OBJECT
public:
    static constexpr int kGroups = 4;
    static constexpr int kGroupDigits = 3;
    static constexpr int kLength = 15; // "000.000.000.000"

    explicit TIpv4Edit(QWidget* parent = nullptr);

    // The address as shown: four groups of three digits joined by ".",
    // e.g. "192.168.001.005".
    QString Address() const;
    // The same groups joined by another delimiter: Address(',') gives the
    // stored form "192,168,001,005".
    QString Address(QChar delimiter) const;
    // The number of group 0..3 (0..999).
    int Group(int index) const;

    // Shows an address. Four groups of exactly three digits joined by "." or
    // "," are shown as they are ("192,168,001,005" shows 192.168.001.005).
    // Any other text is read by the rule of the stored addresses: every run
    // of digits padded on the left with "0" to three, then the first twelve
    // digits, padded on the left with "0" to twelve ("10,0,0,1" shows
    // 010.000.000.001, "10001" 000.000.010.001, "" 000.000.000.000). The
    // pages give it the text their Redraw conversion makes.
    void SetAddress(const QString& address);

    // The whole address a pasted text stands for: four groups of one to three
    // digits joined by "." or ",", blanks around them allowed ("192.168.1.5"
    // gives "192.168.001.005"); none for any other text.
    static std::optional<QString> ParseAddress(const QString& text);

    // Pastes a text at the caret as the user does (the clipboard's text on
    // Ctrl+V, Shift+Insert, the context menu and the middle button).
    void PasteText(const QString& text);

    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    struct State;
    State Current() const;
    // Shows the result of the user's step as one undoable change.
    void Apply(const State& state);
    void Typed(const QString& text);
    void Cut();
    void ClearSelected();
    void ForgetEntry();
    void KeepCanonical();

    // The group being filled from the right by typing, the digits typed in
    // it and where the caret stood after the last of them.
    int entryGroup_ = -1;
    int entryCount_ = 0;
    int entryCursor_ = -1;
    // The last digit completed a group and moved on.
    bool justAdvanced_ = false;
    bool normalising_ = false;
};

} // namespace zavro::ui
