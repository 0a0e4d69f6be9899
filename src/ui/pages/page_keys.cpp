/*
 * Edits the configuration's keys in a grid whose row k is key k: name, mode, code and partitions,
 * with the header in row 0. KeysBinding keeps each row's shown text, filled from T_Command_DEVICE
 * by Redraw; each grid editor's commit writes through a Keys_Save method, which stores the value,
 * reads back what was stored, and then ShowRow copies the row into the cells. Codes are padded to
 * twelve characters and refused when another key holds them. PaintCode draws a code's trailing
 * zeros in red, or stars while codes are hidden. A pop-up check list above the clearing button
 * removes the ticked partitions from every key at once, so UnLoad has nothing left to write.
 */
#include "ui/pages/page_keys.h"

#include <algorithm>

#include <QCheckBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include "model/catalogues.h"
#include "model/device.h"
#include "ui/mainwindow.h"
#include "validation/validation.h"
#include "widgets/glyphs.h"
#include "widgets/grid/grid_editors.h"
#include "widgets/grid/string_grid.h"
#include "widgets/hints.h"
#include "widgets/look.h"
#include "widgets/resources.h"

namespace zavro::ui {

namespace {
// The partition lists hold sixteen items, where item j stands for partition j + 1.
constexpr int kPartitions = 16;
// Used as the padded code length, the editor's length limit, the length of the star string and the
// width of the code column.
constexpr int kCodeLength = 12;
// Grid columns; column 0 holds the key number and has no editor.
constexpr int kColumnName = 1;
constexpr int kColumnMode = 2;
constexpr int kColumnCode = 3;
constexpr int kColumnParts = 4;
} // namespace

// ---- Rules ------------------------------------------------------------------------

grid::RowColour KEY_GetColorType(int mode) {
    // Modes 0, 1 and 2 each get a row colour; any other mode gives no colour.
    switch (mode) {
    case 0: return grid::kLightGreen;
    case 1: return grid::kPink;
    case 2: return grid::kLightBlue;
    default: return std::nullopt;
    }
}

// An empty text stays empty. Any star turns the whole code into twelve stars. A shorter text is
// padded on the right with '0', so "1A2" becomes "1A2000000000"; a longer text is kept whole.
std::string NormaliseKeyCode(const std::string& text) {
    if (text.empty()) return text;
    if (text.find('*') != std::string::npos) return std::string(kCodeLength, '*');
    std::string code = text;
    if (code.size() < static_cast<std::size_t>(kCodeLength)) code.resize(kCodeLength, '0');
    return code;
}

// Splits the code into its significant part and its trailing zeros. For "1A2000000000": end is 2
// and significant is 3, giving "1A2" and "000000000". An all-zero code has no significant part, so
// all of it comes back as zeros. Both parts are used when the cell is lit or codes are shown.
KeyCodeLook KeyCodeLookOf(const std::string& code, bool hideCodes, bool litCell) {
    const std::size_t end = code.find_last_not_of('0');
    const std::size_t significant = end == std::string::npos ? 0 : end + 1;
    if (litCell || !hideCodes) return {code.substr(0, significant), code.substr(significant)};
    // Hidden: nothing for an empty or all-zero code, stars for any other.
    if (significant == 0) return {};
    return {std::string(kCodeLength, '*'), {}};
}

// Names the other key that already holds the code.
std::string DuplicateCodeMessage(int otherKey) { return "Повтор (ключ №" + std::to_string(otherKey) + ")"; }

// ---- Binding ----------------------------------------------------------------------

void KeysBinding::Redraw(const T_Command_DEVICE& work) {
    // Entry k of rows matches grid row k; entry 0 is not filled here.
    for (int k = 1; k <= kKeys; ++k) {
        KeyRow& r = rows[static_cast<std::size_t>(k)];
        r.mode = work.Get_KeyType(k);
        r.name = ToScreen(work.Get_KeyName(k));
        r.modeText = KeyTypeText(r.mode);
        r.code = ToScreen(work.Get_KeyCode(k));
        r.parts = PartsToText(work.Get_KeyParts(k));
    }
}

// A key number out of 1..kKeys is ignored.
void KeysBinding::Keys_SaveName(T_Command_DEVICE& work, int k, const std::string& text) {
    if (k < 1 || k > kKeys) return;
    work.Set_KeyName(k, FromScreen(text));
    // What is stored: the mode prefix and the name share ten characters.
    rows[static_cast<std::size_t>(k)].name = ToScreen(work.Get_KeyName(k));
}

// The stored mode is read back. modeText is built from the requested mode.
void KeysBinding::Keys_SaveType(T_Command_DEVICE& work, int k, int mode) {
    if (k < 1 || k > kKeys) return;
    KeyRow& r = rows[static_cast<std::size_t>(k)];
    work.Set_KeyType(k, mode);
    r.mode = work.Get_KeyType(k);
    r.modeText = KeyTypeText(mode);
    // A mode prefix can shorten a ten-character name to nine.
    r.name = ToScreen(work.Get_KeyName(k));
}

// Returns 0 when the code is stored, or the number of another key that holds the same code; in
// that case nothing is stored and the row keeps its old code. A match on key k itself does not
// count. A key number out of range returns 0 and stores nothing.
int KeysBinding::Keys_SaveCode(T_Command_DEVICE& work, int k, const std::string& text) {
    if (k < 1 || k > kKeys) return 0;
    const std::string code = NormaliseKeyCode(FromScreen(text));
    const int other = validation::Check_Code_Double(work, 0, code);
    if (other != 0 && other != k) return other;
    work.Set_KeyCode(k, code);
    rows[static_cast<std::size_t>(k)].code = ToScreen(code);
    return 0;
}

void KeysBinding::Keys_SaveParts(T_Command_DEVICE& work, int k, const PartSet& parts) {
    if (k < 1 || k > kKeys) return;
    work.Set_KeyParts(k, parts);
    rows[static_cast<std::size_t>(k)].parts = PartsToText(parts);
}

// Clears the given bits from every key's partitions; for example, clearing {2} leaves a key's {1,
// 2, 5} as {1, 5}. Every key is rewritten, even one that held none of the cleared partitions.
void KeysBinding::KEY_ClearParts(T_Command_DEVICE& work, const PartSet& clear) {
    for (int k = 1; k <= kKeys; ++k) {
        PartSet parts = work.Get_KeyParts(k);
        parts.bits &= ~clear.bits;
        work.Set_KeyParts(k, parts);
        rows[static_cast<std::size_t>(k)].parts = PartsToText(parts);
    }
}

// ---- The clearing list ------------------------------------------------------------

TPartClearList::TPartClearList(QWidget* parent) : QListWidget(parent) {
    // Sixteen checkable items, all unticked. The list starts hidden and is opened by
    // CLB_Key_ClearPart_Show.
    for (int p = 1; p <= kPartitions; ++p) {
        auto* item = new QListWidgetItem(QStringLiteral("Раздел ") + QString::number(p), this);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SetControlColor(this, FocusYellow());
    hide();
}

// Item j gives partition j + 1.
PartSet TPartClearList::Ticked() const {
    PartSet parts;
    for (int j = 0; j < count(); ++j)
        if (item(j)->checkState() == Qt::Checked) parts.Insert(j + 1);
    return parts;
}

void TPartClearList::ClearTicks() {
    for (int j = 0; j < count(); ++j) item(j)->setCheckState(Qt::Unchecked);
}

void TPartClearList::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Enter, Return and Escape go only to OnKey; the page applies the ticks on Enter and drops
    // them on Escape.
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
        // The key goes no further.
        if (OnKey) OnKey(key);
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void TPartClearList::showEvent(QShowEvent* event) {
    QListWidget::showEvent(event);
    // Counts the showings, so an Escape queued in focusOutEvent can tell whether it still belongs
    // to the current showing.
    ++shown_;
}

void TPartClearList::focusOutEvent(QFocusEvent* event) {
    QListWidget::focusOutEvent(event);
    // Any other way out than Enter, Escape and a press on "Очистить разделы"
    // closes it without clearing: an Escape is queued to it. It reaches only
    // the showing it was queued for, never one opened after it. Leaving the
    // page hides the page first, so the list's own state is what counts.
    if (event->reason() != Qt::PopupFocusReason && !isHidden())
        QMetaObject::invokeMethod(
            this,
            [this, shown = shown_] {
                if (shown == shown_ && OnKey) OnKey(Qt::Key_Escape);
            },
            Qt::QueuedConnection);
}

// ---- View -------------------------------------------------------------------------

namespace {
constexpr int kLeft = 8;
constexpr int kWidth = 700;
constexpr int kBelowGrid = 38; // the check box and the buttons under the grid
constexpr int kButtonHeight = 30;
constexpr int kButtonWidth = 170;

// A font of another family two points larger than base, whether base is
// given in points or in pixels.
QFont TwoPointsLarger(const QFont& base, const QString& family, const QWidget* device) {
    // When the base font is sized in pixels, two points are turned into pixels at the widget's
    // logical DPI: at 96 DPI, 2 * 96 / 72 = 2.67, which rounds to 3 pixels.
    QFont f(family);
    f.setStyleHint(QFont::Monospace);
    f.setBold(base.bold());
    f.setItalic(base.italic());
    if (base.pointSizeF() > 0) f.setPointSizeF(base.pointSizeF() + 2);
    else f.setPixelSize(base.pixelSize() + qRound(2.0 * device->logicalDpiY() / 72.0));
    return f;
}

// Runs an action on a left mouse press on a widget.
class PressWatch : public QObject {
public:
    // The watcher is a child of the widget. Its filter returns the base result, so the press still
    // reaches the widget.
    PressWatch(QWidget* w, std::function<void()> action) : QObject(w), action_(std::move(action)) {
        w->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && action_)
            action_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> action_;
};

} // namespace

KeysPage::~KeysPage() {
    // The window's widgets outlive its pages: their handlers are cut off.
    CutOffGrid(SG_Keys);
    if (CLB_KEY_PartClear != nullptr) CLB_KEY_PartClear->OnKey = nullptr;
    // Deleting the watchers removes their filters, which call into this page.
    delete pressWatch_;
    delete resizeWatch_;
}

void KeysPage::Create(TFormMain& form, QWidget* tab) {
    using namespace grid;
    form_ = &form;
    tab_ = tab;
    // The iButton reader joins through the window's hooks (none attached:
    // nothing happens); a test may put hooks of its own in their place.
    if (!reader_.start && !reader_.stop)
        reader_ = {[&form](QLineEdit* editor) { form.KeyReaderStartPolling(editor); },
                   [&form] { form.KeyReaderStopPolling(); }};
    // Codes start hidden, matching the check box ticked below.
    form.HideKeyCodes = true;

    // kKeys + 1 rows (the header and one per key) and five columns.
    SG_Keys = MakeGrid(tab, "SG_Keys", KeysBinding::kKeys + 1, 5,
                       {QStringLiteral("№"), QStringLiteral("Пользователь"), QStringLiteral("Режим работы"),
                        QStringLiteral("Код управления"), QStringLiteral("Разделы")},
                       710);
    SG_Keys->setGeometry(kLeft, 6, kWidth, SG_Keys->FullHeight());
    SG_Set_Tag(SG_Keys, 1);
    // Rows take their colour from the key's stored mode; the header gets the default colour.
    SG_Keys->SetRowColour([this](int row) {
        return row >= 1 && row <= KeysBinding::kKeys ? KEY_GetColorType(binding_.rows[static_cast<std::size_t>(row)].mode)
                                                      : RowColour();
    });
    // One font serves the code editor, PaintCode and LayOut's width of the code column.
    codeFont_ = TwoPointsLarger(SG_Keys->font(), QStringLiteral("Courier New"), SG_Keys);
    SG_Keys->SetTextPainter(kColumnCode, [this](QPainter& p, const QRect& cell, const CellState& s, const QString& text) {
        PaintCode(p, cell, s, text);
    });
    // The grid has no enter handler of the page.
    NoEnterHandler(form, SG_Keys);

    TGridEdit* name = SG_Create_TextEdit(SG_Keys, kColumnName);
    SetControlHint(name, 711);
    name->OnCommit = [this](GridEditor& e, int, int) { KEY_SG_ME_Name_Exit(e); };
    TFormLB* mode = SG_Create_FormLB(SG_Keys, nullptr, kColumnMode);
    // Lists the three modes in catalogue order; the type handler relies on this order.
    for (int k = 1; k <= 3; ++k) mode->AddItem(Qs(KeyTypeText(KeyTypeAt(k))));
    SetControlHint(mode, 712);
    mode->OnCommit = [this](GridEditor& e, int, int) { KEY_SG_LB_Type_Exit(e); };
    // Accepts hex digits and '*', up to twelve characters.
    codeEditor_ = SG_Create_HexEdit(SG_Keys, nullptr, kColumnCode);
    codeEditor_->SetFilter(InputFilter::HexAndStar); // SG_HexStarEdit_KeyPress
    codeEditor_->SetLengthLimit(kCodeLength);
    codeEditor_->setFont(codeFont_);
    SetControlHint(codeEditor_, 713);
    codeEditor_->OnEnter = [this](GridEditor& e) { KEY_SG_ME_Code_Enter(e); };
    codeEditor_->OnExit = [this](GridEditor& e) { KEY_SG_ME_Code_Exit(e); };
    // When the code is a duplicate, the message is shown at the cell, nothing is stored and the
    // row is not refreshed.
    codeEditor_->OnCommit = [this](GridEditor& e, int row, int) {
        T_Command_DEVICE* work = form_->WorkDevice();
        if (work == nullptr) return;
        if (const int other = binding_.Keys_SaveCode(*work, row, EditorText(e)); other != 0) {
            form_->ShowCellMessage(SG_Keys, row, kColumnCode, Qs(DuplicateCodeMessage(other)));
            return;
        }
        ShowRow(row);
    };
    TGridCheckList* parts = SG_Create_CheckListBox(SG_Keys, nullptr, kColumnParts);
    for (int p = 1; p <= kPartitions; ++p) parts->AddItem(QStringLiteral("Раздел ") + QString::number(p));
    SetControlHint(parts, 716);
    parts->OnCommit = [this](GridEditor& e, int, int) { KEY_SG_CLB_Part_Exit(e); };

    CB_HideKeyCodes = new QCheckBox(QStringLiteral("Скрывать коды"), tab);
    CB_HideKeyCodes->setObjectName(QStringLiteral("CB_HideKeyCodes"));
    CB_HideKeyCodes->setChecked(true);
    // Each toggle updates the form's flag and repaints the grid.
    QObject::connect(CB_HideKeyCodes, &QCheckBox::toggled, CB_HideKeyCodes, [this] { CB_HideKeyCodesClick(); });

    B_KeyPartClear = new BitBtn(CaptionText(CaptionsMain(), 13), -13, GlyphLayout::Top, tab);
    B_KeyPartClear->setObjectName(QStringLiteral("B_KeyPartClear"));
    SetControlHint(B_KeyPartClear, 717);
    QObject::connect(B_KeyPartClear, &QPushButton::clicked, B_KeyPartClear, [this] { B_KeyPartClearClick(); });
    // Shares the first button's rectangle and is shown in its place only while the clearing list
    // is open.
    B_KeyPartClearNow = new BitBtn(CaptionText(CaptionsMain(), 14), -14, GlyphLayout::Top, tab);
    B_KeyPartClearNow->setObjectName(QStringLiteral("B_KeyPartClearNow"));
    SetControlHint(B_KeyPartClearNow, 717);
    B_KeyPartClearNow->hide();
    // Acting on the press means the ticks are applied at once. The Escape queued when the list
    // loses focus runs later, finds the list hidden, and is ignored.
    pressWatch_ = new PressWatch(B_KeyPartClearNow, [this] { B_KeyPartClearNowMouseDown(); });

    CLB_KEY_PartClear = new TPartClearList(tab);
    CLB_KEY_PartClear->setObjectName(QStringLiteral("CLB_KEY_PartClear"));
    CLB_KEY_PartClear->setFont(SG_Keys->font());
    SetControlHint(CLB_KEY_PartClear, 717);
    CLB_KEY_PartClear->OnKey = [this](int key) { KEY_CLB_PartClearKeyPress(key); };
    NoEnterHandler(form, CLB_KEY_PartClear);

    // The page is laid out again on every resize of the tab.
    resizeWatch_ = WhenResized(tab, [this] { LayOut(); });
}

void KeysPage::LayOut() {
    // The grid fills the page above the row of the box and the buttons; the
    // mode column shows its longest mode name and the code column twelve
    // characters of the code font; the partitions column takes the rest.
    int modeWidth = SG_Keys->FittedWidth(SG_Keys->Cell(0, kColumnMode));
    for (int k = 1; k <= 3; ++k) modeWidth = std::max(modeWidth, SG_Keys->FittedWidth(Qs(KeyTypeText(KeyTypeAt(k)))));
    const QFontMetrics codeMetrics(codeFont_);
    // The code column is as wide as twelve zeros in the code font plus two "8"s of the grid font
    // as margin, or as its header if that is wider.
    const int codeWidth = std::max(SG_Keys->FittedWidth(SG_Keys->Cell(0, kColumnCode)),
                                   codeMetrics.horizontalAdvance(QString(kCodeLength, QLatin1Char('0'))) +
                                       2 * SG_Keys->TextWidth(QStringLiteral("8")));
    SG_Keys->FitColumns(kColumnParts, {{kColumnMode, modeWidth}, {kColumnCode, codeWidth}});
    // The grid keeps at least five rows of height, however short the tab.
    SG_Keys->FitHeight(std::max(tab_->height() - SG_Keys->y() - kBelowGrid, 5 * SG_Keys->DefaultRowHeight()));

    const auto columnLeft = [this](int column) {
        return SG_Keys->viewport()->mapTo(tab_, QPoint(SG_Keys->columnViewportPosition(column), 0)).x();
    };
    const int y = SG_Keys->geometry().bottom() + 5;
    // The 20-pixel box is centred in the 30-pixel button row: (30 - 20) / 2 = 5.
    CB_HideKeyCodes->setGeometry(columnLeft(kColumnCode) + 4, y + (kButtonHeight - 20) / 2,
                                 SG_Keys->columnWidth(kColumnCode), 20);
    // The button is 170 pixels wide unless the partitions column is narrower.
    const int buttonWidth = std::min(kButtonWidth, SG_Keys->columnWidth(kColumnParts));
    const QRect button(columnLeft(kColumnParts), y, buttonWidth, kButtonHeight);
    B_KeyPartClear->setGeometry(button);
    B_KeyPartClearNow->setGeometry(button);
    // Just above the button, as wide as it, tall enough for its sixteen rows,
    // each at least as tall as its box and its text need.
    const int itemHeight = std::max(SG_Keys->DefaultRowHeight() - 2 * SG_Keys->GridLineWidth(),
                                    grid::CheckRowHeight(CLB_KEY_PartClear));
    // Four pixels are added for the frame. With 20-pixel items the list is 16 * 20 + 4 = 324
    // pixels tall and ends at the button's top.
    const int height = kPartitions * itemHeight + 4;
    CLB_KEY_PartClear->setGeometry(button.left(), button.top() - height, button.width(), height);
    for (int j = 0; j < CLB_KEY_PartClear->count(); ++j)
        CLB_KEY_PartClear->item(j)->setSizeHint(QSize(button.width() - 4, itemHeight));
}

void KeysPage::PaintCode(QPainter& p, const QRect& cell, const grid::CellState& state, const QString& text) const {
    // The cell's own text is split here, so the hide flag and the lit state are applied at every
    // paint.
    const KeyCodeLook look = KeyCodeLookOf(Ss(text), form_->HideKeyCodes, state.lit);
    if (look.text.empty() && look.zeros.empty()) return;
    const QString dark = Qs(look.text);
    const QString red = Qs(look.zeros);
    p.setFont(codeFont_);
    p.setClipRect(cell);
    const QFontMetrics fm(codeFont_);
    const int darkWidth = fm.horizontalAdvance(dark);
    // The dark part and the zeros are centred together as one string. The zeros follow straight
    // after the dark part, in red.
    const int x = cell.left() + (cell.width() - darkWidth - fm.horizontalAdvance(red)) / 2;
    const int baseline = cell.top() + 2 + fm.ascent();
    p.setPen(SG_Keys->palette().color(QPalette::WindowText));
    p.drawText(x, baseline, dark);
    p.setPen(Red());
    p.drawText(x + darkWidth, baseline, red);
}

void KeysPage::SMSK_Redraw_KeyName(int k) {
    // Runs only when a hook is set.
    if (smskRedraw_) smskRedraw_(k);
}

void KeysPage::CB_HideKeyCodesClick() {
    // Repainting makes PaintCode read the new flag.
    form_->HideKeyCodes = CB_HideKeyCodes->isChecked();
    SG_Keys->viewport()->update();
}

void KeysPage::KEY_SG_ME_Name_Exit(grid::GridEditor& editor) {
    T_Command_DEVICE* work = form_->WorkDevice();
    if (work == nullptr) return;
    binding_.Keys_SaveName(*work, editor.Row(), EditorText(editor));
    ShowRow(editor.Row());
    // The stored name can be shorter than the typed one, so the hook gets the row after it is
    // refreshed.
    SMSK_Redraw_KeyName(editor.Row());
}

void KeysPage::KEY_SG_LB_Type_Exit(grid::GridEditor& editor) {
    T_Command_DEVICE* work = form_->WorkDevice();
    const int mode = SelectedItem(editor); // the catalogue's positions 1..3 hold the modes 0..2
    // A negative item means nothing was chosen, and the mode is left unchanged.
    if (work == nullptr || mode < 0) return;
    binding_.Keys_SaveType(*work, editor.Row(), mode);
    ShowRow(editor.Row());
}

void KeysPage::KEY_SG_ME_Code_Enter(grid::GridEditor&) {
    // The reader list is emptied and polling starts into the code editor; leaving the editor stops
    // it.
    form_->LB_1Wire->clear();
    if (reader_.start) reader_.start(codeEditor_);
}

void KeysPage::KEY_SG_ME_Code_Exit(grid::GridEditor&) {
    if (reader_.stop) reader_.stop();
}

void KeysPage::KEY_SG_CLB_Part_Exit(grid::GridEditor& editor) {
    T_Command_DEVICE* work = form_->WorkDevice();
    if (work == nullptr) return;
    binding_.Keys_SaveParts(*work, editor.Row(), TickedParts(editor));
    ShowRow(editor.Row());
}

void KeysPage::B_KeyPartClearClick() {
    // A visible list is closed with its ticks applied; a hidden one is opened.
    if (CLB_KEY_PartClear->isVisible()) CLB_Key_ClearPart_Hide(true);
    else CLB_Key_ClearPart_Show();
}

void KeysPage::B_KeyPartClearNowMouseDown() {
    if (CLB_KEY_PartClear->isVisible()) CLB_Key_ClearPart_Hide(true);
}

void KeysPage::KEY_CLB_PartClearKeyPress(int key) {
    // An Escape queued after the list was closed changes nothing (one queued
    // as the page was left still closes it, hidden with its page).
    if (CLB_KEY_PartClear->isHidden()) return;
    // Enter and Return apply the ticks; Escape drops them.
    CLB_Key_ClearPart_Hide(key != Qt::Key_Escape);
}

void KeysPage::CLB_Key_ClearPart_Show() {
    // The ticks of the last opening are not kept. The list is raised above the grid and given the
    // focus so that its keys reach it.
    CLB_KEY_PartClear->ClearTicks();
    CLB_KEY_PartClear->setCurrentRow(0);
    CLB_KEY_PartClear->raise();
    CLB_KEY_PartClear->show();
    CLB_KEY_PartClear->setFocus(Qt::OtherFocusReason);
    B_KeyPartClearNow->show();
    B_KeyPartClear->hide();
}

void KeysPage::CLB_Key_ClearPart_Hide(bool apply) {
    // With no work device the list still closes, but nothing is cleared.
    const PartSet clear = CLB_KEY_PartClear->Ticked();
    CLB_KEY_PartClear->hide();
    if (apply) {
        if (T_Command_DEVICE* work = form_->WorkDevice()) {
            binding_.KEY_ClearParts(*work, clear);
            // Every key's partitions cell is rewritten, since any of them may have changed.
            for (int k = 1; k <= KeysBinding::kKeys; ++k)
                SG_Keys->SetCell(k, kColumnParts, Qs(binding_.rows[static_cast<std::size_t>(k)].parts));
            // Reports the change to the form.
            form_->Event_Change(B_KeyPartClear);
        }
    }
    B_KeyPartClearNow->hide();
    B_KeyPartClear->show();
    // Not when the page was left: the focus is elsewhere by then.
    if (B_KeyPartClear->isVisible()) B_KeyPartClear->setFocus(Qt::OtherFocusReason);
}

// Writes the row's four cells from the binding, enables the row's editors and repaints the row.
void KeysPage::ShowRow(int k) {
    using namespace grid;
    const KeyRow& r = binding_.rows[static_cast<std::size_t>(k)];
    SG_Keys->SetCell(k, kColumnName, Qs(r.name));
    SG_Keys->SetCell(k, kColumnMode, Qs(r.modeText));
    SG_Keys->SetCell(k, kColumnCode, Qs(r.code));
    SG_Keys->SetCell(k, kColumnParts, Qs(r.parts));
    SG_Edit_Enable(EditorKind::TextEdit, SG_Keys, k, kColumnName);
    SG_Edit_Enable(EditorKind::PopupList, SG_Keys, k, kColumnMode);
    SG_Edit_Enable(EditorKind::HexEdit, SG_Keys, k, kColumnCode);
    SG_Edit_Enable(EditorKind::CheckList, SG_Keys, k, kColumnParts);
    SG_Keys->RepaintRow(k);
}

void KeysPage::Redraw(T_Command_DEVICE& work) {
    // Setting the box fires its toggle handler only if the state changes, and that handler writes
    // the same flag back.
    CB_HideKeyCodes->setChecked(form_->HideKeyCodes);
    binding_.Redraw(work);
    for (int k = 1; k <= KeysBinding::kKeys; ++k) ShowRow(k);
}

void KeysPage::UnLoad(T_Command_DEVICE&) {
    // Everything on this page is committed at once.
}

// Returns null when the form has no keys page or the page is not a KeysPage.
KeysPage* FindKeysPage(const TFormMain& form) { return dynamic_cast<KeysPage*>(form.Page(PageId::Keys)); }

} // namespace zavro::ui
