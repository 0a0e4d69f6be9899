// The page "Ключи" (Tab_Keys): the 250 users, each with a name, a mode, a key
// code (an iButton code or a keypad code) and the partitions it controls.
// Every cell is written into the configuration at once when its editor
// closes with a value accepted, so UnLoad_Keys has nothing to do. Codes can
// be drawn hidden; a pop-up list removes chosen partitions from every key.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QFont>
#include <QListWidget>
#include <QPointer>

#include "model/sets.h"
#include "ui/page.h"
#include "ui/pages/page_parts.h"
#include "widgets/grid/grid_logic.h"
#include "widgets/grid/string_grid.h"

class QCheckBox;
class QLineEdit;
class QPainter;

namespace zavro::ui {

class BitBtn;
namespace grid {
class GridEditor;
class TGridEdit;
class TStringGrid;
struct CellState;
} // namespace grid

// ---- Rules -------------------------------------------------------------------

// Row colour by key mode: 0 light green, 1 pink, 2 light blue, any other the
// window colour.
grid::RowColour KEY_GetColorType(int mode);

// The code Keys_SaveCode stores for a typed text: an empty text stays empty,
// a text holding "*" becomes twelve stars, a shorter text is padded on the
// right with "0" to twelve characters.
std::string NormaliseKeyCode(const std::string& text);

// How the code column draws a code: the part in the window-text colour and
// the trailing zeros after it in red, centred together. Shown in full when
// the cell is the selected cell of the focused grid or codes are not hidden;
// hidden, an empty or all-zero code shows nothing and any other twelve stars.
struct KeyCodeLook {
    std::string text;  // window-text colour
    std::string zeros; // red
    bool operator==(const KeyCodeLook&) const = default;
};
KeyCodeLook KeyCodeLookOf(const std::string& code, bool hideCodes, bool litCell);

// ---- Binding -----------------------------------------------------------------

// What one row of the key grid shows.
struct KeyRow {
    int mode = 0;         // the stored mode (the row's colour)
    std::string name;     // column 1
    std::string modeText; // column 2
    std::string code;     // column 3, as stored
    std::string parts;    // column 4
    bool operator==(const KeyRow&) const = default;
};

struct KeysBinding {
    static constexpr int kKeys = 250;

    std::vector<KeyRow> rows = std::vector<KeyRow>(kKeys + 1); // rows[k] = key k; rows[0] unused

    void Redraw(const T_Command_DEVICE& work);

    // The commit operations: they write the configuration at once and the
    // row as the grid shows it afterwards. Texts are screen texts (UTF-8).
    void Keys_SaveName(T_Command_DEVICE& work, int k, const std::string& text);
    void Keys_SaveType(T_Command_DEVICE& work, int k, int mode);
    // Stores the normalised code unless another key holds it; returns 0 when
    // stored, else the number of that other key (nothing stored, the row kept).
    int Keys_SaveCode(T_Command_DEVICE& work, int k, const std::string& text);
    void Keys_SaveParts(T_Command_DEVICE& work, int k, const PartSet& parts);
    // Removes the partitions of clear from every key.
    void KEY_ClearParts(T_Command_DEVICE& work, const PartSet& clear);
};

// The duplicate-code message over the code cell.
std::string DuplicateCodeMessage(int otherKey);

// ---- The key reader's hooks ------------------------------------------------------

// Where the key reader joins the page: while the code editor is open the
// reader types the codes it reads into it. Either may be empty (no reader).
struct KeyReaderHooks {
    // KEY_SG_ME_Code_Enter: the code editor has opened and has the focus;
    // codes read from now on go into target.
    std::function<void(QLineEdit* target)> start;
    // KEY_SG_ME_Code_Exit: the code editor closes; reading stops.
    std::function<void()> stop;
};

// ---- View --------------------------------------------------------------------

// The list of partitions to clear from all keys: Enter applies, Escape
// cancels, losing the focus cancels (an Escape is queued to it).
class TPartClearList : public QListWidget {
    Q_OBJECT
public:
    explicit TPartClearList(QWidget* parent);
    std::function<void(int key)> OnKey; // KEY_CLB_PartClearKeyPress
    PartSet Ticked() const;
    void ClearTicks();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int shown_ = 0; // counts the showings
};

class KeysPage : public EditorPage {
public:
    ~KeysPage() override;
    void Create(TFormMain& form, QWidget* tab) override;
    void Redraw(T_Command_DEVICE& work) override;
    void UnLoad(T_Command_DEVICE& work) override;

    const KeysBinding& Binding() const { return binding_; }

    // The key reader (its own unit) attaches here; without it entering and
    // leaving the code editor only do the page's part.
    void SetKeyReader(KeyReaderHooks hooks) { reader_ = std::move(hooks); }
    // The SMS-K page refreshes a key's caption in its key list here; until
    // it does, SMSK_Redraw_KeyName does nothing.
    void SetSmskKeyNameRedraw(std::function<void(int key)> redraw) { smskRedraw_ = std::move(redraw); }
    void SMSK_Redraw_KeyName(int k);

    void CB_HideKeyCodesClick();
    // The editor handlers of the key grid.
    void KEY_SG_ME_Name_Exit(grid::GridEditor& editor);
    void KEY_SG_LB_Type_Exit(grid::GridEditor& editor);
    void KEY_SG_ME_Code_Enter(grid::GridEditor& editor);
    void KEY_SG_ME_Code_Exit(grid::GridEditor& editor);
    void KEY_SG_CLB_Part_Exit(grid::GridEditor& editor);
    // Clearing partitions from all keys.
    void B_KeyPartClearClick();
    void B_KeyPartClearNowMouseDown();
    void KEY_CLB_PartClearKeyPress(int key);
    void CLB_Key_ClearPart_Show();
    void CLB_Key_ClearPart_Hide(bool apply);

private:
    void ShowRow(int k);
    void LayOut();
    void PaintCode(QPainter& painter, const QRect& cell, const grid::CellState& state, const QString& text) const;

    TFormMain* form_ = nullptr;
    QWidget* tab_ = nullptr;
    KeysBinding binding_;
    KeyReaderHooks reader_;
    std::function<void(int)> smskRedraw_;
    QFont codeFont_;
    QPointer<grid::TStringGrid> SG_Keys;
    grid::TGridEdit* codeEditor_ = nullptr;
    QCheckBox* CB_HideKeyCodes = nullptr;
    BitBtn* B_KeyPartClear = nullptr;
    BitBtn* B_KeyPartClearNow = nullptr;
    QPointer<TPartClearList> CLB_KEY_PartClear;
    QPointer<QObject> pressWatch_;
    QPointer<QObject> resizeWatch_;
};

// The Keys page of the window, for the key reader and the SMS-K page; none
// when it is not registered.
KeysPage* FindKeysPage(const TFormMain& form);

} // namespace zavro::ui
