/*
 * Maps each input filter to its character set and builds the named key and change handlers as
 * one-line wrappers over two shared functions: FilterKeyPress judges one typed character and
 * FilterChange cleans an edit's whole text. BindInputFilter passes the set to InstallEditFilter,
 * which attaches the behaviour to an edit.
 */
#include "widgets/grid/key_filters.h"

#include <QLineEdit>

namespace zavro::ui {

const CharSet& FilterSet(InputFilter filter) {
    switch (filter) {
    case InputFilter::TextSpace: return SetTextSpace();
    case InputFilter::Text: return SetText();
    case InputFilter::PhoneNumber: return SetPhoneNumber();
    case InputFilter::Digital: return SetDigital();
    case InputFilter::Hex: return SetHex();
    case InputFilter::HexAndStar: return SetHexAndStar();
    }
    // A value outside the six enumerators, such as one cast from an integer, falls back to the
    // digital set.
    return SetDigital();
}

bool FilterKeyPress(InputFilter filter, char32_t ch) {
    // Backspace passes whether or not the filter's set holds it.
    return ch == static_cast<char32_t>(kBackspace) || InSet(ch, FilterSet(filter));
}

bool EditTextSpace_KeyPress(char32_t ch) { return FilterKeyPress(InputFilter::TextSpace, ch); }
bool EditText_KeyPress(char32_t ch) { return FilterKeyPress(InputFilter::Text, ch); }
bool EditPhoneNumber_KeyPress(char32_t ch) { return FilterKeyPress(InputFilter::PhoneNumber, ch); }
bool EditDigital_KeyPress(char32_t ch) { return FilterKeyPress(InputFilter::Digital, ch); }
bool EditHex_KeyPress(char32_t ch) { return FilterKeyPress(InputFilter::Hex, ch); }
bool EditHexAndStar_KeyPress(char32_t ch) { return FilterKeyPress(InputFilter::HexAndStar, ch); }

void FilterChange(InputFilter filter, QLineEdit* edit) {
    // A null edit is ignored, as it is in BindInputFilter.
    if (edit != nullptr) FilterEditText(edit, FilterSet(filter));
}

void EditTextSpace_Change(QLineEdit* edit) { FilterChange(InputFilter::TextSpace, edit); }
void EditText_Change(QLineEdit* edit) { FilterChange(InputFilter::Text, edit); }
void EditPhoneNumber_Change(QLineEdit* edit) { FilterChange(InputFilter::PhoneNumber, edit); }
void EditDigital_Change(QLineEdit* edit) { FilterChange(InputFilter::Digital, edit); }
void EditHex_Change(QLineEdit* edit) { FilterChange(InputFilter::Hex, edit); }
void EditHexAndStar_Change(QLineEdit* edit) { FilterChange(InputFilter::HexAndStar, edit); }

void BindInputFilter(QLineEdit* edit, InputFilter filter) {
    if (edit != nullptr) InstallEditFilter(edit, FilterSet(filter));
}

} // namespace zavro::ui
