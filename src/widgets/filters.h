// Character filters of the edit fields.
//
// A character set is a set of Windows-1251 codes. Typed characters and
// edit texts are judged by the Windows-1251 code of each character; a
// character that has no Windows-1251 code is outside every set.
#pragma once

#include <bitset>
#include <initializer_list>
#include <string>

#include <QString>

class QLineEdit;
class QObject;

namespace zavro::ui {

using CharSet = std::bitset<256>;

// Builds a set from single codes and inclusive ranges.
struct CodeRange {
    int first;
    int last;
};
CharSet MakeCharSet(std::initializer_list<CodeRange> ranges);

constexpr int kBackspace = 8;

// The sets of the input filters; each includes backspace.
const CharSet& SetTextSpace();   // blank, digits, codes 65..122, codes 192..255
const CharSet& SetText();        // digits, codes 65..255 (no blank)
const CharSet& SetPhoneNumber(); // # * + and digits
const CharSet& SetDigital();     // digits
const CharSet& SetHex();         // digits, A..F, a..f
const CharSet& SetHexAndStar();  // * and the hexadecimal digits
const CharSet& SetFileKey();     // key of an encrypted file: as SetTextSpace
const CharSet& SetPortDigits();  // backspace and digits (COM-port edit)
// Characters a file-name element may hold: every code except " * / : < > ? \ |.
const CharSet& SetFileNameChars();

// The Windows-1251 code of a character, or -1 when it has none. The
// unassigned byte 0x98 has no character, so U+0098 has no code either.
int Cp1251Code(char32_t ch);

// Whether a character belongs to a set.
bool InSet(char32_t ch, const CharSet& set);

// Deletes from a Windows-1251 text every byte outside the set.
void FilterChars(std::string& text, const CharSet& set);
// Deletes from a screen text every character outside the set.
void FilterChars(QString& text, const CharSet& set);

// Filters the edit's text in place and puts the caret after its last character.
void FilterEditText(QLineEdit* edit, const CharSet& set);

// ---- What the user may put into an edit --------------------------------------
//
// An edit's input rule judges only what the user adds: text typed, pasted
// (shortcut, context menu, middle button), dropped or given by an input
// method. The characters added are held to the rule's set (the others are
// left out; a typed one is swallowed), converted to upper case when the rule
// says so, and cut to the room the length limit leaves. A text the program
// puts into the edit (setText: the value a page's Redraw shows) is shown
// exactly as it is, even with characters outside the set or longer than the
// limit, and stays exactly so until the user changes it; the characters of
// it the user keeps are never touched, and undoing the user's changes brings
// it back unchanged. So a page whose UnLoad reads an untouched edit stores
// the value it showed.
//
// The rule is the edit's validator; an edit has one rule, which the
// functions below configure.

// Held to a set of characters (typed characters outside it are swallowed).
void InstallEditFilter(QLineEdit* edit, const CharSet& set);
// The same: kept for the key handlers' name; pasted text obeys it too.
void InstallKeyFilter(QLineEdit* edit, const CharSet& set);
// At most limit characters can be typed, pasted or dropped; a longer text
// put there by the program stays and can be shortened.
void InstallTypedLengthLimit(QLineEdit* edit, int limit);
// Letters the user adds are put in upper case.
void InstallUpperCase(QLineEdit* edit, bool upper = true);

// The set of the SNMP community: every character a configuration text can
// carry as a value, that is all but "." and ";" (which end a value there) and
// the control characters.
const CharSet& SetCommunity();

} // namespace zavro::ui
