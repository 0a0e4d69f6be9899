// The rules of the grid cell editors that need no widgets: which editor a
// cell gets, where an editor is placed, how a check list reads its cell, how
// a pop-up list item splits into its shown part and its hint, the commit
// flag, and the preparation of the key grid's cells.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QRect>
#include <QString>

namespace zavro::ui::grid {

enum class EditorKind { PhoneEdit, DigitEdit, HexEdit, TextEdit, CheckList, PopupList };

// ---- Editor choice ------------------------------------------------------
//
// A column's template is none, one editor or an ordered list of alternative
// editors (indexes into the column's editors). The active editor of a cell
// (SG_Edit_Enable) is chosen from it by kind: from a list the first editor of
// exactly that kind, from a single editor that editor whatever the kind.
struct ColumnTemplate {
    bool isList = false;
    std::vector<EditorKind> kinds; // one entry for a single editor
};
// The position in the template of the chosen editor, or none.
std::optional<int> ChooseEditor(const ColumnTemplate& column, std::optional<EditorKind> kind);
// SG_Edit_Get: the position of the editor of exactly that kind, or none.
std::optional<int> EditorOfKind(const ColumnTemplate& column, EditorKind kind);

// ---- Commit flag ----------------------------------------------------------
//
// Set when a text edit or check list opens, cleared when a pop-up list opens;
// Enter in a pop-up list sets it, Escape in a text edit or pop-up list
// clears it. The closing handlers store the value only while it is set.
bool CommitFlag();
void SetCommitFlag(bool set);

// ---- Check list -----------------------------------------------------------
//
// The checks of a check list of count items read from a cell: with fewer
// than 2 items the only item is checked when the text is not empty; else the
// text is comma-separated entries, each n or a-b (items counted from 1),
// numbers beyond the count ignored.
std::vector<bool> ChecksFromText(const QString& text, int count);
// The cell text of the checks, in the same notation (runs as 1-3,5).
QString TextFromChecks(const std::vector<bool>& checks);

// ---- Placement ------------------------------------------------------------
//
// cell: the cell's rectangle in the coordinates of the editor's parent.
QRect PlaceOverCell(const QRect& cell);
// A check list of itemCount items of itemHeight over the cell, inside a
// parent of parentHeight pixels.
QRect PlaceCheckList(const QRect& cell, int itemCount, int itemHeight, int parentHeight);
// A pop-up list over the cell (screen coordinates), on a screen of
// screenHeight pixels whose work area ends at workBottom (exclusive).
QRect PlacePopupList(const QRect& cellOnScreen, int itemCount, int itemHeight, int screenHeight,
                     int workBottom);

// ---- Pop-up list items --------------------------------------------------
//
// "short|long": shown as the short part, the long part is its hint.
struct ItemParts {
    QString shown;
    QString hint;
};
ItemParts SplitItem(const QString& text);
// The item whose text equals the cell's text, or the first (0 with no items: -1).
int ItemForCell(const std::vector<QString>& items, const QString& cellText);

// ---- Drawing of the string grids -----------------------------------------
//
// Row 0 of a string grid holds the column titles and column 0 the row
// numbers. The selected cell of the current row has the light yellow
// background while the grid has the focus; any other cell of rows 1 and
// below has the colour of its row by the page's rule (none: the window
// colour); the title row keeps the colour of fixed cells. Texts are drawn
// up to their first "|" (catalogue texts carry a description after it).
struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const Rgb&) const = default;
};
// A row colour: an RGB value, or none for the window colour.
using RowColour = std::optional<Rgb>;

inline constexpr Rgb kLightGreen{0x71, 0xFF, 0x71};
inline constexpr Rgb kPink{0xFF, 0xAA, 0xAA};
inline constexpr Rgb kLightBlue{0xAA, 0xAA, 0xFF};
inline constexpr Rgb kSelectedCell{0xFF, 0xFF, 0x96};

enum class CellFill {
    Fixed, // the title row: the colour of fixed cells
    Lit,   // the selected cell while the grid has the focus: light yellow
    Row,   // the colour of the cell's row
};
CellFill CellFillOf(int row, bool currentCell, bool gridFocused);

// The part of a cell text that is shown: everything before the first "|".
QString ShownPart(const QString& text);

// ---- Key grid preparation (grid tag 1) -------------------------------------
//
// The name edit takes 9 characters when the key has a type prefix and 10
// otherwise; the code edit opens with the stored code without its trailing
// "0" characters.
int KeyNameMaxLength(int keyType);
std::string CodeWithoutTrailingZeros(const std::string& code);

} // namespace zavro::ui::grid
