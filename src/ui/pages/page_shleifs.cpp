/*
 * Edits the sixteen loops and three loop-wide settings of the configuration. Rule functions turn a
 * loop type code into three answers: whether the loop has a delay, whether it belongs to a
 * partition and what colour its row gets. ShleifsBinding keeps each grid row's texts and editor
 * flags plus the single controls' values. Its Shleifs_Save* methods write one cell into the
 * T_Command_DEVICE at once and set the row to match. ShleifsPage builds the widgets and calls a
 * save method and then ShowRow when a grid editor commits. Redraw, UnLoad and UnLoadQuietly move
 * the single controls through the binding.
 */
#include "ui/pages/page_shleifs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "model/catalogues.h"
#include "model/device.h"
#include "ui/mainwindow.h"
#include "widgets/grid/grid_editors.h"
#include "widgets/grid/string_grid.h"
#include "widgets/hints.h"

namespace zavro::ui {

using Device = T_Command_DEVICE;

// ---- Rules ----------------------------------------------------------------------

bool ShleifHasDelay(int type) { return type == 1 || type == 16; }

bool ShleifWithoutPart(int type) { return type == 7 || type == 14; }

// Types 1–6 and 16, 8–12, and 14–15 form the three colour groups. Types 7 and 13, and any other
// code, return no colour.
grid::RowColour SHL_GetColorType(int type) {
    if ((type >= 1 && type <= 6) || type == 16) return grid::kLightGreen;
    if (type >= 8 && type <= 12) return grid::kPink;
    if (type == 14 || type == 15) return grid::kLightBlue;
    return std::nullopt;
}

// ---- Binding --------------------------------------------------------------------

void ShleifsBinding::Redraw(const T_Command_DEVICE& work) {
    // rows[0] stays unused, so loop numbers 1..16 index rows directly.
    for (int i = 1; i <= kLoops; ++i) {
        ShleifRow& r = rows[static_cast<std::size_t>(i)];
        r.type = work.Get_ShleifType(i);
        r.typeText = work.Get_ShleifTypeName(i);
        r.delayEditor = ShleifHasDelay(r.type);
        r.delay = r.delayEditor ? NumberText(work.Get_ShleifDelay(i)) : std::string();
        r.name = ToScreen(work.Get_ShleifName(i));
        r.partEditor = !ShleifWithoutPart(r.type);
        const int part = work.Get_ShleifPart(i);
        // A loop that may have a partition but has 0 stored shows an empty cell, just like a loop
        // without a partition.
        r.part = r.partEditor && part != 0 ? NumberText(part) : std::string();
    }
    // The exit delay range is fixed at 1..180 here, the same range UD_Shleif_ExitDelay gets in
    // Create.
    exitDelay.min = 1;
    exitDelay.max = 180;
    exitDelay.Show(work.Get_ExitDelay());
    enterEnable = work.Get_EnterEnable();
    const int repeat = work.Get_AlarmRepeat();
    // A stored repeat count above 9 shows as item 0 ("Все"). A negative one shows as index -1,
    // which leaves the combo box with no item chosen. Values 0..9 pick the item of that index. For
    // example, 12 gives 0, -3 gives -1, and 5 gives item "5".
    alarmRepeat = repeat > 9 ? 0 : (repeat < 0 ? -1 : repeat);
}

void ShleifsBinding::UnLoad(T_Command_DEVICE& work) {
    // Committing every loop's own type again brings its stored delay and partition back in line
    // with the type rules. For example, a type-1 loop with delay 0 gets the Limit_ShleifDelay(1)
    // value.
    for (int i = 1; i <= kLoops; ++i) Shleifs_SaveType(work, i, work.Get_ShleifType(i));
    // A loop that found no free position in partition 1 tries again once
    // every loop of a type without partition has left its list, so that a
    // second UnLoad finds nothing left to place.
    for (int i = 1; i <= kLoops; ++i)
        if (!ShleifWithoutPart(work.Get_ShleifType(i)) && work.Get_ShleifPart(i) == 0)
            Shleifs_SaveType(work, i, work.Get_ShleifType(i));
    // The exit delay is written only when NumberOf yields a value; an empty or unreadable field
    // leaves the stored value unchanged.
    if (auto v = NumberOf(exitDelay.text)) work.Set_ExitDelay(*v);
    work.Set_EnterEnable(enterEnable);
    work.Set_AlarmRepeat(alarmRepeat);
}

// An out-of-range i is ignored. The type is stored first, and the delay and partition are then
// fitted to it, so switching types can zero or set both of them.
void ShleifsBinding::Shleifs_SaveType(T_Command_DEVICE& work, int i, int code) {
    if (i < 1 || i > kLoops) return;
    ShleifRow& r = rows[static_cast<std::size_t>(i)];
    r.type = code;
    r.typeText = ShleifTypeText(code);
    work.Set_ShleifType(i, code);
    if (ShleifHasDelay(code)) {
        // A zero delay for a type that needs one is replaced by the Limit_ShleifDelay(1) value; a
        // non-zero delay stays.
        if (work.Get_ShleifDelay(i) == 0) work.Set_ShleifDelay(i, Device::Limit_ShleifDelay(1));
        r.delay = NumberText(work.Get_ShleifDelay(i));
        r.delayEditor = true;
    } else {
        work.Set_ShleifDelay(i, 0);
        r.delay.clear();
        r.delayEditor = false;
    }
    // Types 7 and 14 have 0 stored as their partition, and their partition cell becomes empty with
    // no editor.
    if (ShleifWithoutPart(code)) {
        work.Set_ShleifPart(i, 0);
        r.part.clear();
        r.partEditor = false;
    } else {
        // A loop in no partition goes into partition 1; a loop that keeps
        // its partition shows it, even when its cell was empty before. The
        // row shows what was stored: a list of partition 1 with no free
        // position left (filled with numbers that are no loop) takes no
        // loop, and the loop stays in no partition, as Redraw shows it.
        int part = work.Get_ShleifPart(i);
        if (part == 0) {
            work.Set_ShleifPart(i, 1);
            part = work.Get_ShleifPart(i);
        }
        r.part = part != 0 ? NumberText(part) : std::string();
        r.partEditor = true;
    }
}

// The delay is stored only for a type that has one; otherwise 0 is stored and the cell cleared. No
// range check is made here.
void ShleifsBinding::Shleifs_SaveDelay(T_Command_DEVICE& work, int i, int delay) {
    if (i < 1 || i > kLoops) return;
    ShleifRow& r = rows[static_cast<std::size_t>(i)];
    if (ShleifHasDelay(work.Get_ShleifType(i))) {
        r.delay = NumberText(delay);
    } else {
        r.delay.clear();
        delay = 0;
    }
    work.Set_ShleifDelay(i, delay);
}

// For a type without a partition, 0 is stored whatever was chosen. Otherwise the cell shows the
// number given, not one read back from the device.
void ShleifsBinding::Shleifs_SavePart(T_Command_DEVICE& work, int i, int part) {
    if (i < 1 || i > kLoops) return;
    ShleifRow& r = rows[static_cast<std::size_t>(i)];
    if (ShleifWithoutPart(work.Get_ShleifType(i))) {
        r.part.clear();
        part = 0;
    } else {
        r.part = NumberText(part);
    }
    work.Set_ShleifPart(i, part);
}

// The row keeps the screen text, while the device receives FromScreen's conversion of it.
void ShleifsBinding::Shleifs_SaveName(T_Command_DEVICE& work, int i, const std::string& text) {
    if (i < 1 || i > kLoops) return;
    rows[static_cast<std::size_t>(i)].name = text;
    work.Set_ShleifName(i, FromScreen(text));
}

// ---- View -----------------------------------------------------------------------

namespace {
constexpr int kLeft = 8;
constexpr int kWidth = 700;
constexpr int kPartitions = 16;
} // namespace

ShleifsPage::~ShleifsPage() { CutOffGrid(SG_Shleifs); }

void ShleifsPage::Create(TFormMain& form, QWidget* tab) {
    using namespace grid;
    form_ = &form;

    RowLayout rows(tab, kLeft, 6, kWidth);
    CB_Shleif_AlarmRepeat = new QComboBox(tab);
    CB_Shleif_AlarmRepeat->setObjectName(QStringLiteral("CB_Shleif_AlarmRepeat"));
    CB_Shleif_AlarmRepeat->addItem(QStringLiteral("Все"));
    for (int n = 1; n <= 9; ++n) CB_Shleif_AlarmRepeat->addItem(QString::number(n));
    HintRow(rows.AddRow(QStringLiteral("Shleif_AlarmRepeat"),
                        QStringLiteral("Число повторов тревог по каждому шлейфу:"), CB_Shleif_AlarmRepeat, 60),
            520);
    CB_Shleif_EnterEnable = new QCheckBox(
        QStringLiteral("Формировать сообщение \"ВХОД\" при нарушении шлейфа с задержкой"), tab);
    CB_Shleif_EnterEnable->setObjectName(QStringLiteral("CB_Shleif_EnterEnable"));
    HintRow(rows.AddWide(QStringLiteral("Shleif_EnterEnable"), CB_Shleif_EnterEnable), 521);
    E_Shleif_ExitDelay = MakeEdit(tab, "E_Shleif_ExitDelay", 3, InputFilter::Digital);
    UD_Shleif_ExitDelay = MakeUpDown(tab, "UD_Shleif_ExitDelay", 1, 180);
    HintRow(rows.AddRow(QStringLiteral("Shleif_ExitDelay"), QStringLiteral("Задержка на выход (1..180):"),
                        E_Shleif_ExitDelay, 40, UD_Shleif_ExitDelay, QStringLiteral("  сек.")),
            522);
    const int y = rows.Finish() + 6;

    // There are kLoops + 1 rows: row 0 holds the column titles and rows 1..16 the loops.
    SG_Shleifs = MakeGrid(tab, "SG_Shleifs", ShleifsBinding::kLoops + 1, 5,
                          {QStringLiteral("№"), QStringLiteral("Тип шлейфа"), QStringLiteral("Задержка(сек.)"),
                           QStringLiteral("Псевдоним"), QStringLiteral("Раздел")},
                          510);
    SG_Shleifs->setGeometry(kLeft, y, kWidth, SG_Shleifs->FullHeight());
    SG_Shleifs->SetColumnAlign(1, CellAlign::LeftIndent);
    // The colour is read from binding_.rows, so it follows a type change only once the binding's
    // row has been updated.
    SG_Shleifs->SetRowColour([this](int row) {
        return row >= 1 && row <= ShleifsBinding::kLoops
                   ? SHL_GetColorType(binding_.rows[static_cast<std::size_t>(row)].type)
                   : RowColour();
    });

    TFormLB* type = SG_Create_FormLB(SG_Shleifs, nullptr, 1);
    // The list holds ShleifTypeAt(1) to ShleifTypeAt(15), and SHL_SG_LB_Type_Exit maps item k back
    // to ShleifTypeAt(k + 1).
    for (int k = 1; k <= 15; ++k) type->AddItem(Qs(ShleifTypeText(ShleifTypeAt(k))));
    SetControlHint(type, 511);
    type->OnCommit = [this](GridEditor& e, int, int) { SHL_SG_LB_Type_Exit(e); };
    TGridEdit* delay = SG_Create_DigitEdit(SG_Shleifs, 2);
    delay->SetLengthLimit(3);
    SetControlHint(delay, 512);
    delay->OnCommit = [this](GridEditor& e, int, int) { SHL_SG_ME_Delay_Exit(e); };
    TGridEdit* name = SG_Create_TextEdit(SG_Shleifs, 3);
    // The name editor takes at most 10 characters.
    name->SetLengthLimit(10);
    SetControlHint(name, 513);
    name->OnCommit = [this](GridEditor& e, int, int) { SHL_SG_ME_Name_Exit(e); };
    TFormLB* part = SG_Create_FormLB(SG_Shleifs, nullptr, 4);
    // Item p−1 stands for partition p, and SHL_SG_LB_Part_Exit passes k + 1, so the first item
    // stores partition 1.
    for (int p = 1; p <= kPartitions; ++p) part->AddItem(QString::number(p));
    SetControlHint(part, 514);
    part->OnCommit = [this](GridEditor& e, int, int) { SHL_SG_LB_Part_Exit(e); };

    FitGridToPage(SG_Shleifs, tab, 6, 1);
}

void ShleifsPage::SHL_SG_LB_Type_Exit(grid::GridEditor& editor) {
    T_Command_DEVICE* work = form_->WorkDevice();
    const int k = SelectedItem(editor);
    // With no device or no chosen item (a negative index), nothing changes.
    if (work == nullptr || k < 0) return;
    binding_.Shleifs_SaveType(*work, editor.Row(), ShleifTypeAt(k + 1));
    ShowRow(editor.Row());
}

void ShleifsPage::SHL_SG_ME_Delay_Exit(grid::GridEditor& editor) {
    T_Command_DEVICE* work = form_->WorkDevice();
    if (work == nullptr) return;
    binding_.Shleifs_SaveDelay(*work, editor.Row(), EditorNumber(editor));
    ShowRow(editor.Row());
}

void ShleifsPage::SHL_SG_LB_Part_Exit(grid::GridEditor& editor) {
    T_Command_DEVICE* work = form_->WorkDevice();
    const int k = SelectedItem(editor);
    if (work == nullptr || k < 0) return;
    binding_.Shleifs_SavePart(*work, editor.Row(), k + 1);
    ShowRow(editor.Row());
}

void ShleifsPage::SHL_SG_ME_Name_Exit(grid::GridEditor& editor) {
    T_Command_DEVICE* work = form_->WorkDevice();
    if (work == nullptr) return;
    binding_.Shleifs_SaveName(*work, editor.Row(), EditorText(editor));
    ShowRow(editor.Row());
}

void ShleifsPage::ShowRow(int i) {
    using namespace grid;
    // Cells and editor kinds come from binding_.rows[i]. Type and name are always editable; delay
    // and partition only when the row's flags allow.
    if (i < 1 || i > ShleifsBinding::kLoops) return;
    const ShleifRow& r = binding_.rows[static_cast<std::size_t>(i)];
    SG_Shleifs->SetCell(i, 1, Qs(r.typeText));
    SG_Shleifs->SetCell(i, 2, Qs(r.delay));
    SG_Shleifs->SetCell(i, 3, Qs(r.name));
    SG_Shleifs->SetCell(i, 4, Qs(r.part));
    SG_Edit_Enable(EditorKind::PopupList, SG_Shleifs, i, 1);
    SG_Edit_Enable(r.delayEditor ? std::optional(EditorKind::DigitEdit) : std::nullopt, SG_Shleifs, i, 2);
    SG_Edit_Enable(EditorKind::TextEdit, SG_Shleifs, i, 3);
    SG_Edit_Enable(r.partEditor ? std::optional(EditorKind::PopupList) : std::nullopt, SG_Shleifs, i, 4);
    // The whole row takes its type's colour.
    SG_Shleifs->RepaintRow(i);
}

void ShleifsPage::Redraw(T_Command_DEVICE& work) {
    binding_.Redraw(work);
    for (int i = 1; i <= ShleifsBinding::kLoops; ++i) ShowRow(i);
    ShowField(E_Shleif_ExitDelay, UD_Shleif_ExitDelay, binding_.exitDelay);
    CB_Shleif_EnterEnable->setChecked(binding_.enterEnable);
    // alarmRepeat may be -1, which leaves the combo box with nothing selected.
    CB_Shleif_AlarmRepeat->setCurrentIndex(binding_.alarmRepeat);
}

void ShleifsPage::UnLoad(T_Command_DEVICE& work) {
    ReadField(E_Shleif_ExitDelay, binding_.exitDelay);
    binding_.enterEnable = CB_Shleif_EnterEnable->isChecked();
    // currentIndex() is -1 when no item is chosen, and that value is passed on as the repeat
    // count.
    binding_.alarmRepeat = CB_Shleif_AlarmRepeat->currentIndex();
    binding_.UnLoad(work);
    // The binding's UnLoad may have rewritten rows (delays, partitions), so every row is shown
    // again.
    for (int i = 1; i <= ShleifsBinding::kLoops; ++i) ShowRow(i);
}

// Stores the same values as UnLoad, but through a copy of the binding, so binding_ is not changed
// and no row is redrawn. The device still receives the type-rule changes.
void ShleifsPage::UnLoadQuietly(T_Command_DEVICE& work) {
    // The grid's rows (which the binding's UnLoad rewrites) stay as shown.
    ShleifsBinding b = binding_;
    ReadField(E_Shleif_ExitDelay, b.exitDelay);
    b.enterEnable = CB_Shleif_EnterEnable->isChecked();
    b.alarmRepeat = CB_Shleif_AlarmRepeat->currentIndex();
    b.UnLoad(work);
}

} // namespace zavro::ui
