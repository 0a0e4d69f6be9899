/*
 * Edits the four relays of the configuration. Free rule functions turn a relay mode code into
 * three answers: whether the relay has a running time, which partitions editor it takes and what
 * colour its row gets. ReleBinding holds the grid's row texts and the two check-box values, and
 * writes each grid change into the T_Command_DEVICE at once. RelePage builds the widgets and moves
 * data between them and the binding. Redraw fills the binding from the device and then paints
 * every row; each grid editor's commit calls one Reles_Save* method and then ShowRow for that row;
 * UnLoad writes back only the check boxes.
 */
#include "ui/pages/page_rele.h"

#include <algorithm>

#include <QCheckBox>

#include "model/catalogues.h"
#include "model/device.h"
#include "ui/mainwindow.h"
#include "widgets/grid/grid_editors.h"
#include "widgets/grid/string_grid.h"
#include "widgets/hints.h"
#include "widgets/row_layout.h"

namespace zavro::ui {

using Device = T_Command_DEVICE;

namespace {
constexpr int kSmsMode = 0;  // "управление SMS"
constexpr int kLockMode = 10; // "ЗАМОК"
constexpr int kPartitions = 16;
} // namespace

// ---- Rules ----------------------------------------------------------------------

bool ReleHasDelay(int mode) { return mode != kSmsMode && mode != kLockMode; }

// Mode 0 gets no partitions cell and mode 10 a single-partition list. Every other code, including
// any outside the catalogue, gets the check list of partitions.
RelePartsEditor RelePartsEditorOf(int mode) {
    if (mode == kSmsMode) return RelePartsEditor::None;
    if (mode == kLockMode) return RelePartsEditor::Single;
    return RelePartsEditor::Set;
}

// Codes 1–5, 6–9 and 10 fall into three colour groups. Code 0 and anything below 0 or above 10
// return no colour.
grid::RowColour RELE_GetColorType(int mode) {
    if (mode >= 1 && mode <= 5) return grid::kLightGreen;
    if (mode >= 6 && mode <= 9) return grid::kPink;
    if (mode == kLockMode) return grid::kLightBlue;
    return std::nullopt;
}

// ---- Binding --------------------------------------------------------------------

void ReleBinding::Redraw(const T_Command_DEVICE& work) {
    // Row 0 stays untouched, so the indexes match the relay numbers 1 to 4 that the device's
    // getters take.
    for (int r = 1; r <= kReles; ++r) {
        ReleRow& row = rows[static_cast<std::size_t>(r)];
        row.mode = work.Get_ReleMode(r);
        row.modeText = work.Get_ReleModeName(r);
        row.delayEditor = ReleHasDelay(row.mode);
        // The delay and parts texts stay empty for modes without those editors, whatever the
        // device still holds for them.
        row.delay = row.delayEditor ? NumberText(work.Get_ReleDelay(r)) : std::string();
        row.partsEditor = RelePartsEditorOf(row.mode);
        row.parts = row.partsEditor != RelePartsEditor::None ? PartsToText(work.Get_ReleParts(r)) : std::string();
    }
    activeKTS = work.Get_ReleActiveKTS();
    activeTamper = work.Get_ReleActiveTamper();
}

void ReleBinding::UnLoad(T_Command_DEVICE& work) const {
    work.Set_ReleActiveKTS(activeKTS);
    work.Set_ReleActiveTamper(activeTamper);
}

// An out-of-range r is ignored. Changing a mode also fits the relay's other settings to the new
// mode: a timed mode gets a non-zero delay, an untimed one has its delay zeroed, and the
// partitions are cut down to what the mode allows.
void ReleBinding::Reles_SaveType(T_Command_DEVICE& work, int r, int code) {
    if (r < 1 || r > kReles) return;
    ReleRow& row = rows[static_cast<std::size_t>(r)];
    row.mode = code;
    row.modeText = ReleModeText(code);
    work.Set_ReleMode(r, code);
    if (ReleHasDelay(code)) {
        // A zero delay becomes the Device::Limit_ReleDelay(1) value, so a newly timed relay never
        // keeps 0; a non-zero delay is kept.
        if (work.Get_ReleDelay(r) == 0) work.Set_ReleDelay(r, Device::Limit_ReleDelay(1));
        row.delay = NumberText(work.Get_ReleDelay(r));
        row.delayEditor = true;
    } else {
        work.Set_ReleDelay(r, 0);
        row.delay.clear();
        row.delayEditor = false;
    }
    // parts starts empty, so mode 0 stores an empty set.
    PartSet parts;
    if (code != kSmsMode) {
        parts = work.Get_ReleParts(r);
        // An empty set becomes partition 1. For mode 10 a non-empty set is cut to its lowest
        // member, e.g. {3, 7} becomes {3}. Every other mode keeps the set unchanged.
        if (parts.Empty()) {
            parts = PartSet{1};
        } else if (code == kLockMode) {
            int lowest = 1;
            while (!parts.Has(lowest)) ++lowest;
            parts = PartSet{lowest};
        }
    }
    work.Set_ReleParts(r, parts);
    row.partsEditor = RelePartsEditorOf(code);
    row.parts = PartsToText(parts);
}

// The typed time is stored only when the relay's stored mode has a running time. Otherwise 0 is
// stored and the cell emptied, so a timeless mode never gets a delay.
void ReleBinding::Reles_SaveDelay(T_Command_DEVICE& work, int r, int time) {
    if (r < 1 || r > kReles) return;
    ReleRow& row = rows[static_cast<std::size_t>(r)];
    if (ReleHasDelay(work.Get_ReleMode(r))) {
        row.delay = NumberText(time);
    } else {
        row.delay.clear();
        time = 0;
    }
    work.Set_ReleDelay(r, time);
}

// The cell text is built from the set read back from the device after storing, so the cell shows
// what the device kept rather than the argument.
void ReleBinding::Reles_SaveParts(T_Command_DEVICE& work, int r, const PartSet& parts) {
    if (r < 1 || r > kReles) return;
    work.Set_ReleParts(r, parts);
    rows[static_cast<std::size_t>(r)].parts = PartsToText(work.Get_ReleParts(r));
}

// ---- View -----------------------------------------------------------------------

namespace {
constexpr int kLeft = 8;
constexpr int kWidth = 700;
} // namespace

RelePage::~RelePage() { CutOffGrid(SG_Reles); }

void RelePage::Create(TFormMain& form, QWidget* tab) {
    using namespace grid;
    form_ = &form;

    RowLayout rows(tab, kLeft, 6, kWidth);
    CB_Rele_ActiveKTS = new QCheckBox(QStringLiteral("Активация реле при нарушении шлейфа КТС"), tab);
    CB_Rele_ActiveKTS->setObjectName(QStringLiteral("CB_Rele_ActiveKTS"));
    HintRow(rows.AddWide(QStringLiteral("Rele_ActiveKTS"), CB_Rele_ActiveKTS), 621);
    CB_Rele_ActiveTamper = new QCheckBox(QStringLiteral("Активация реле при нарушении тампера"), tab);
    CB_Rele_ActiveTamper->setObjectName(QStringLiteral("CB_Rele_ActiveTamper"));
    HintRow(rows.AddWide(QStringLiteral("Rele_ActiveTamper"), CB_Rele_ActiveTamper), 622);
    const int y = rows.Finish() + 6;

    SG_Reles = MakeGrid(tab, "SG_Reles", ReleBinding::kReles + 1, 4,
                        {QStringLiteral("№"), QStringLiteral("Тип реле"), QStringLiteral("Время работы(сек.)"),
                         QStringLiteral("Разделы")},
                        610);
    SG_Reles->setGeometry(kLeft, y, kWidth, SG_Reles->FullHeight());
    SG_Reles->SetColumnAlign(1, CellAlign::LeftIndent);
    // The colour comes from binding_.rows, so a row's binding entry must be updated before
    // RepaintRow for the colour to follow a mode change. The title row gets no colour.
    SG_Reles->SetRowColour([this](int row) {
        return row >= 1 && row <= ReleBinding::kReles
                   ? RELE_GetColorType(binding_.rows[static_cast<std::size_t>(row)].mode)
                   : RowColour();
    });

    TFormLB* mode = SG_Create_FormLB(SG_Reles, nullptr, 1);
    // The list holds ReleModeAt(1) to ReleModeAt(11) in order, and RELE_SG_CB_Type_Exit maps the
    // zero-based chosen item k back to ReleModeAt(k + 1).
    for (int k = 1; k <= 11; ++k) mode->AddItem(Qs(ReleModeText(ReleModeAt(k))));
    SetControlHint(mode, 611);
    mode->OnCommit = [this](GridEditor& e, int, int) { RELE_SG_CB_Type_Exit(e); };
    TGridEdit* delay = SG_Create_DigitEdit(SG_Reles, 2);
    delay->SetLengthLimit(3);
    SetControlHint(delay, 612);
    delay->OnCommit = [this](GridEditor& e, int, int) { RELE_SG_ME_Delay_Exit(e); };
    EditorList* parts = SG_Create_ObjectList(SG_Reles, 3);
    // Column 3 gets two editors sharing the list parts: the check list for a set and the pop-up
    // list for one partition. ShowRow enables one kind per row, chosen by the row's partsEditor.
    TGridCheckList* set = SG_Create_CheckListBox(SG_Reles, parts, 3);
    for (int p = 1; p <= kPartitions; ++p) set->AddItem(QStringLiteral("Раздел ") + QString::number(p));
    SetControlHint(set, 613);
    set->OnCommit = [this](GridEditor& e, int, int) { RELE_SG_CLB_Part_Exit(e); };
    TFormLB* single = SG_Create_FormLB(SG_Reles, parts, 3);
    // Item p−1 stands for partition p, so RELE_SG_LB_Part_Exit turns item k into PartSet{k + 1};
    // the third item gives {3}.
    for (int p = 1; p <= kPartitions; ++p) single->AddItem(QString::number(p));
    SetControlHint(single, 613);
    single->OnCommit = [this](GridEditor& e, int, int) { RELE_SG_LB_Part_Exit(e); };

    // The mode column is as wide as its longest mode name, so that every
    // mode can be read; the time column fits its title.
    int modeWidth = SG_Reles->FittedWidth(SG_Reles->Cell(0, 1));
    for (int k = 1; k <= 11; ++k)
        modeWidth = std::max(modeWidth, SG_Reles->FittedWidth(Qs(ReleModeText(ReleModeAt(k)))));
    FitGridToPage(SG_Reles, tab, 6, 3, {{1, modeWidth}});
}

void RelePage::RELE_SG_CB_Type_Exit(grid::GridEditor& editor) {
    T_Command_DEVICE* work = form_->WorkDevice();
    const int k = SelectedItem(editor);
    // With no working device, or no item chosen (a negative index), the commit changes nothing.
    if (work == nullptr || k < 0) return;
    binding_.Reles_SaveType(*work, editor.Row(), ReleModeAt(k + 1));
    ShowRow(editor.Row());
}

void RelePage::RELE_SG_ME_Delay_Exit(grid::GridEditor& editor) {
    T_Command_DEVICE* work = form_->WorkDevice();
    if (work == nullptr) return;
    binding_.Reles_SaveDelay(*work, editor.Row(), EditorNumber(editor));
    ShowRow(editor.Row());
}

void RelePage::RELE_SG_LB_Part_Exit(grid::GridEditor& editor) {
    T_Command_DEVICE* work = form_->WorkDevice();
    const int k = SelectedItem(editor);
    if (work == nullptr || k < 0) return;
    binding_.Reles_SaveParts(*work, editor.Row(), PartSet{k + 1});
    ShowRow(editor.Row());
}

void RelePage::RELE_SG_CLB_Part_Exit(grid::GridEditor& editor) {
    T_Command_DEVICE* work = form_->WorkDevice();
    if (work == nullptr) return;
    binding_.Reles_SaveParts(*work, editor.Row(), TickedParts(editor));
    ShowRow(editor.Row());
}

void RelePage::ShowRow(int r) {
    using namespace grid;
    // Every cell text and editor kind comes from binding_.rows[r], so callers update the binding
    // first. The mode column always keeps its pop-up list.
    if (r < 1 || r > ReleBinding::kReles) return;
    const ReleRow& row = binding_.rows[static_cast<std::size_t>(r)];
    SG_Reles->SetCell(r, 1, Qs(row.modeText));
    SG_Reles->SetCell(r, 2, Qs(row.delay));
    SG_Reles->SetCell(r, 3, Qs(row.parts));
    SG_Edit_Enable(EditorKind::PopupList, SG_Reles, r, 1);
    SG_Edit_Enable(row.delayEditor ? std::optional(EditorKind::DigitEdit) : std::nullopt, SG_Reles, r, 2);
    std::optional<EditorKind> parts;
    if (row.partsEditor == RelePartsEditor::Single) parts = EditorKind::PopupList;
    else if (row.partsEditor == RelePartsEditor::Set) parts = EditorKind::CheckList;
    SG_Edit_Enable(parts, SG_Reles, r, 3);
    SG_Reles->RepaintRow(r);
}

// The binding is filled before any row is shown, since ShowRow and the colour callback both read
// it.
void RelePage::Redraw(T_Command_DEVICE& work) {
    binding_.Redraw(work);
    for (int r = 1; r <= ReleBinding::kReles; ++r) ShowRow(r);
    CB_Rele_ActiveKTS->setChecked(binding_.activeKTS);
    CB_Rele_ActiveTamper->setChecked(binding_.activeTamper);
}

// Grid edits have already reached work through the commit handlers, so only the check boxes are
// read here.
void RelePage::UnLoad(T_Command_DEVICE& work) {
    binding_.activeKTS = CB_Rele_ActiveKTS->isChecked();
    binding_.activeTamper = CB_Rele_ActiveTamper->isChecked();
    binding_.UnLoad(work);
}

} // namespace zavro::ui
