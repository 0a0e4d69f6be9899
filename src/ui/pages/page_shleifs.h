// The page "Шлейфы" (Tab_Shleifs): the number of alarm repeats, the "ВХОД"
// message, the exit delay, and the grid of the sixteen loops with their
// type, delay, name and partition. Grid cells are written into the
// configuration at once when their editor closes with a value accepted;
// the row rules tie a loop's delay and partition to its type.
#pragma once

#include <array>
#include <string>

#include <QPointer>

#include "ui/page.h"
#include "ui/pages/page_parts.h"
#include "widgets/grid/grid_logic.h"
#include "widgets/grid/string_grid.h"
#include "widgets/row_layout.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace zavro::ui {

namespace grid {
class GridEditor;
class TStringGrid;
} // namespace grid

// The loop-type rules (codes of the loop-type catalogue).
// Only "охранный с задержкой" (1) and "охранный с фиксированной задержкой" (16) have a delay.
bool ShleifHasDelay(int type);
// "не используется" (7) and "ПАТРУЛЬ" (14) belong to no partition.
bool ShleifWithoutPart(int type);
// Row colour by loop type: the guard types light green, the fire types pink,
// "ПАТРУЛЬ" and "УПРАВЛЕНИЕ" light blue, any other the window colour.
grid::RowColour SHL_GetColorType(int type);

// What one row of the loop grid shows and which cells can be edited.
struct ShleifRow {
    int type = 0;         // the stored type (the row's colour)
    std::string typeText; // column 1: the catalogue text (shown up to its "|")
    std::string delay;    // column 2
    bool delayEditor = false;
    std::string name;     // column 3
    std::string part;     // column 4
    bool partEditor = false;
    bool operator==(const ShleifRow&) const = default;
};

struct ShleifsBinding {
    static constexpr int kLoops = 16;

    std::array<ShleifRow, kLoops + 1> rows; // rows[i] = loop i; rows[0] unused
    int alarmRepeat = 0;                    // CB_Shleif_AlarmRepeat item ("Все" = 0)
    bool enterEnable = false;               // CB_Shleif_EnterEnable
    UpDownField exitDelay;                  // E_Shleif_ExitDelay, 1..180

    void Redraw(const T_Command_DEVICE& work);
    // Re-applies the loop-type rules to every loop (its rows rewritten as the
    // commits rewrite them), then stores the single controls.
    void UnLoad(T_Command_DEVICE& work);

    // The commit operations: they write the configuration at once and the
    // row as the grid shows it afterwards. Texts are screen texts (UTF-8).
    void Shleifs_SaveType(T_Command_DEVICE& work, int i, int code);
    void Shleifs_SaveDelay(T_Command_DEVICE& work, int i, int delay);
    void Shleifs_SavePart(T_Command_DEVICE& work, int i, int part);
    void Shleifs_SaveName(T_Command_DEVICE& work, int i, const std::string& text);
};

class ShleifsPage : public EditorPage {
public:
    // The window's widgets outlive its pages: the grid's handlers are cut off.
    ~ShleifsPage() override;
    void Create(TFormMain& form, QWidget* tab) override;
    void Redraw(T_Command_DEVICE& work) override;
    void UnLoad(T_Command_DEVICE& work) override;
    void UnLoadQuietly(T_Command_DEVICE& work) override;

    const ShleifsBinding& Binding() const { return binding_; }

    // The editor-close handlers of the loop grid (run when a value is accepted).
    void SHL_SG_LB_Type_Exit(grid::GridEditor& editor);
    void SHL_SG_ME_Delay_Exit(grid::GridEditor& editor);
    void SHL_SG_LB_Part_Exit(grid::GridEditor& editor);
    void SHL_SG_ME_Name_Exit(grid::GridEditor& editor);

private:
    void ShowRow(int i);

    TFormMain* form_ = nullptr;
    ShleifsBinding binding_;
    QComboBox* CB_Shleif_AlarmRepeat = nullptr;
    QCheckBox* CB_Shleif_EnterEnable = nullptr;
    QLineEdit* E_Shleif_ExitDelay = nullptr;
    TUpDown* UD_Shleif_ExitDelay = nullptr;
    QPointer<grid::TStringGrid> SG_Shleifs;
};

} // namespace zavro::ui
