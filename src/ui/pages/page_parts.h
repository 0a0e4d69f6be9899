// What every editor page is made of. A page is two halves:
//
//  - a binding: a struct of plain values, one field per control as the
//    control shows it (texts in UTF-8, ticks, item indexes, up-down ranges
//    and positions, enabled states), with Redraw (configuration into the
//    fields) and UnLoad (fields into the configuration) and the page's rules
//    (labels, enabling). It needs no widgets and is tested on its own;
//  - a view: an EditorPage whose Create step builds the controls and whose
//    Redraw and UnLoad steps only copy between the binding and the controls.
//
// The helpers below are the pieces the views and bindings share.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include <QString>
#include <QStringList>

#include "model/sets.h"
#include "widgets/grid/key_filters.h"

class QLineEdit;
class QObject;
class QWidget;

namespace zavro::ui {

struct PageRow;
class TUpDown;
class TFormMain;
namespace grid {
class GridEditor;
class TStringGrid;
} // namespace grid

// ---- Plain values ----------------------------------------------------------

// A number edit with its up-down: the edit's text, the up-down's range
// and position.
struct UpDownField {
    std::string text;
    int min = 0;
    int max = 0;
    int position = 0;

    // The value shown as its decimal text; the up-down takes it within its range.
    void Show(int value);
};

// The decimal text of a number.
std::string NumberText(int value);

// The number of an edit's text: empty gives 0; a decimal text (digits, a
// leading "-" allowed) gives its value (beyond the int range: the int
// minimum or maximum, which every range rule rejects); any other text gives
// none, and the stored value is then kept.
std::optional<int> NumberOf(const std::string& text);

// Configuration texts (Windows-1251) and screen texts (UTF-8).
std::string ToScreen(const std::string& cp1251);
std::string FromScreen(const std::string& utf8);

// The label beside a track bar: " (выкл)" at 0 or less, else " (n)".
std::string TrackLabel(int position);

// ---- Controls --------------------------------------------------------------

QString Qs(const std::string& utf8);
std::string Ss(const QString& text);

// A masked edit of a page: its name, the most characters the user may type
// and its input filter (none: any character).
QLineEdit* MakeEdit(QWidget* parent, const char* name, int maxLength,
                    std::optional<InputFilter> filter);
TUpDown* MakeUpDown(QWidget* parent, const char* name, int min, int max);

// Keeps a group stretched down to the bottom of its page, margin pixels
// above it, whenever the page changes its size (never shorter than laid out).
void StretchToBottom(QWidget* group, QWidget* page, int margin);

// Gives the row's control, its labels and its up-down the hint key.
void HintRow(const PageRow& row, int key);
// Enables or disables the row's control, labels and up-down together.
void EnableRow(const PageRow& row, bool enabled);

// Copies an up-down field into an edit and its up-down, and the edit's text back.
// The edit shows the stored value as it is, even outside the up-down's
// range, so that validation sees (and reports) what the configuration holds.
void ShowField(QLineEdit* edit, TUpDown* upDown, const UpDownField& field);
// Puts a number's text into an edit as it is: the digit filter judges what
// the user types, not the stored value (a port of -1 stays -1).
void SetNumberText(QLineEdit* edit, const std::string& text);
void ReadField(const QLineEdit* edit, UpDownField& field);

// ---- Grids ----------------------------------------------------------------

// A page's string grid: its name, its size (the title row and the number
// column counted), the column titles, the numbers of its rows and its hint.
grid::TStringGrid* MakeGrid(QWidget* parent, const char* name, int rows, int columns,
                            const QStringList& titles, int hintKey);
// Keeps a grid exactly as high as its rows, or, when they do not fit above
// the bottom of its page less margin pixels, shortened with a scroll bar,
// whenever the page changes its size; its columns fitted as
// TStringGrid::FitColumns says.
void FitGridToPage(grid::TStringGrid* grid, QWidget* page, int margin, int restColumn,
                   const std::map<int, int>& widths = {});

// What a closing editor holds: the selected item of a pop-up list (from 0;
// -1 for another editor), the number of a digit edit ("0" when empty), the
// partitions ticked in a check list (item k is partition k + 1).
int SelectedItem(const grid::GridEditor& editor);
int EditorNumber(const grid::GridEditor& editor);
PartSet TickedParts(const grid::GridEditor& editor);
// The screen text of a text editor.
std::string EditorText(const grid::GridEditor& editor);

// Cuts a grid off from its page: the handlers of its editors, its row
// colour rule and its text painters (the window's widgets outlive its pages).
void CutOffGrid(grid::TStringGrid* grid);

// Runs action whenever a page changes its size (and once now); returns the
// watching object (a child of the page), which ends the watch when deleted.
QObject* WhenResized(QWidget* page, std::function<void()> action);

// A control of a page that follows none of the window's conventions: it has
// no enter handler, so entering it neither lights it up nor makes it the
// page's remembered control (the key grid and its clearing list).
void NoEnterHandler(TFormMain& form, QWidget* control);

} // namespace zavro::ui
