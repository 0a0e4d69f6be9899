// The page "Реле" (Tab_Rele): the relays' reaction to the panic loop and to
// the tamper, and the grid of the four relays with their mode, running time
// and partitions. Grid cells are written into the configuration at once when
// their editor closes with a value accepted; the mode decides whether a relay
// has a running time and whether it takes a set of partitions or one.
#pragma once

#include <array>
#include <string>

#include <QPointer>

#include "model/sets.h"
#include "ui/page.h"
#include "ui/pages/page_parts.h"
#include "widgets/grid/grid_logic.h"
#include "widgets/grid/string_grid.h"

class QCheckBox;

namespace zavro::ui {

namespace grid {
class GridEditor;
class TStringGrid;
} // namespace grid

// The relay-mode rules (codes of the relay-mode catalogue): "управление SMS"
// (0) has neither running time nor partitions, "ЗАМОК" (10) no running time
// and exactly one partition, every other mode a running time and a set.
bool ReleHasDelay(int mode);
enum class RelePartsEditor {
    None,   // no editor, empty cell
    Single, // the pop-up list of the partitions 1 to 16
    Set,    // the check list of sixteen partitions
};
RelePartsEditor RelePartsEditorOf(int mode);
// Row colour by relay mode: the guard modes light green, the fire modes
// pink, "ЗАМОК" light blue, any other the window colour.
grid::RowColour RELE_GetColorType(int mode);

// What one row of the relay grid shows and which cells can be edited.
struct ReleRow {
    int mode = 0;         // the stored mode (the row's colour)
    std::string modeText; // column 1: the catalogue text (shown up to its "|")
    std::string delay;    // column 2
    bool delayEditor = false;
    std::string parts;    // column 3
    RelePartsEditor partsEditor = RelePartsEditor::None;
    bool operator==(const ReleRow&) const = default;
};

struct ReleBinding {
    static constexpr int kReles = 4;

    std::array<ReleRow, kReles + 1> rows; // rows[r] = relay r; rows[0] unused
    bool activeKTS = false;               // CB_Rele_ActiveKTS
    bool activeTamper = false;            // CB_Rele_ActiveTamper

    void Redraw(const T_Command_DEVICE& work);
    // Only the two check boxes: the grid is committed at once.
    void UnLoad(T_Command_DEVICE& work) const;

    // The commit operations: they write the configuration at once and the
    // row as the grid shows it afterwards.
    void Reles_SaveType(T_Command_DEVICE& work, int r, int code);
    void Reles_SaveDelay(T_Command_DEVICE& work, int r, int time);
    void Reles_SaveParts(T_Command_DEVICE& work, int r, const PartSet& parts);
};

class RelePage : public EditorPage {
public:
    // The window's widgets outlive its pages: the grid's handlers are cut off.
    ~RelePage() override;
    void Create(TFormMain& form, QWidget* tab) override;
    void Redraw(T_Command_DEVICE& work) override;
    void UnLoad(T_Command_DEVICE& work) override;

    const ReleBinding& Binding() const { return binding_; }

    // The editor-close handlers of the relay grid (run when a value is accepted).
    void RELE_SG_CB_Type_Exit(grid::GridEditor& editor);
    void RELE_SG_ME_Delay_Exit(grid::GridEditor& editor);
    void RELE_SG_LB_Part_Exit(grid::GridEditor& editor);
    void RELE_SG_CLB_Part_Exit(grid::GridEditor& editor);

private:
    void ShowRow(int r);

    TFormMain* form_ = nullptr;
    ReleBinding binding_;
    QCheckBox* CB_Rele_ActiveKTS = nullptr;
    QCheckBox* CB_Rele_ActiveTamper = nullptr;
    QPointer<grid::TStringGrid> SG_Reles;
};

} // namespace zavro::ui
