/*
 * Connects three editor pages for phone numbers (SMS, SMS-К and GSM-дозвон) to the device
 * configuration, keeping the configuration logic in binding structs apart from the Qt widgets. A
 * page's Redraw fills a fresh binding from the configuration and copies its rows, colours and
 * control values onto the widgets. Each grid editor's commit calls a static Save function of the
 * binding, which writes the cell into the configuration at once and returns the row re-read from
 * it for ShowRow to display. UnLoad goes the other way, but only for controls outside the grids.
 * Create must run first, since every handler uses the form_ it stores.
 */
#include "ui/pages/page_phones.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>

#include "model/catalogues.h"
#include "model/device.h"
#include "widgets/grid/grid_editors.h"
#include "widgets/grid/string_grid.h"
#include "widgets/hints.h"
#include "widgets/row_layout.h"
#include "ui/mainwindow.h"
#include "ui/pages/page_keys.h"
#include "ui/pages/page_mode.h"
#include "ui/pages/page_parts.h"

namespace zavro::ui {

// ---- Row colours ------------------------------------------------------------------

grid::RowColour SMS_GetColorType(int type) {
    // Several type codes share a colour, for example 1 and 4 are both pink; an unlisted type such
    // as 5 gives nullopt, so the row keeps the window colour.
    switch (type) {
    case 1:
    case 4: return grid::kPink;
    case 2:
    case 8: return grid::kLightBlue;
    case 3: return grid::kLightGreen;
    default: return std::nullopt;
    }
}

grid::RowColour GSM_GetColorType(int type) {
    // Colours by range rather than single codes: type 3 is pink, 6 light green, 7 light blue, and
    // 0 or 8 give no colour.
    if (type >= 1 && type <= 4) return grid::kPink;
    if (type == 5 || type == 6) return grid::kLightGreen;
    if (type == 7) return grid::kLightBlue;
    return std::nullopt;
}

// ---- SMS ------------------------------------------------------------------------------

PhoneRow SMSBinding::Row(const T_Command_DEVICE& work, int phone) {
    // The type is read once and used for both the text and the colour, so the second cell and the
    // row colour always describe the same stored type.
    const int type = work.Get_SmsType(phone);
    return {ToScreen(work.Get_SmsPhone(phone)), SmsTypeText(type), SMS_GetColorType(type)};
}

void SMSBinding::Redraw(const T_Command_DEVICE& work) {
    // Phones count from 1 but the array from 0, so phone i lands in rows[i - 1]; phone 9 goes to
    // rows[8].
    for (int i = 1; i <= kPhoneCount; ++i) rows[static_cast<std::size_t>(i - 1)] = Row(work, i);
    name = ToScreen(work.Get_DeviceName());
    modeDouble = work.Get_SmsModeDouble();
    cyrillic = work.Get_SmsCyrillic();
}

void SMSBinding::UnLoad(T_Command_DEVICE& work) const {
    // The grid rows are not written here, because each cell reaches the configuration when its
    // editor commits.
    work.Set_DeviceName(FromScreen(name));
    work.Set_SmsModeDouble(modeDouble);
    work.Set_SmsCyrillic(cyrillic);
}

std::vector<std::string> SMSBinding::TypeItems() {
    std::vector<std::string> items;
    // Item n of the list is the type SmsTypeAt(n), so a list position need not equal a type code;
    // SMS_SaveType uses the same mapping to go back.
    for (int n = 1; n <= 6; ++n) items.push_back(SmsTypeText(SmsTypeAt(n)));
    return items;
}

PhoneRow SMSBinding::SMS_SavePhone(T_Command_DEVICE& work, int phone, const std::string& text) {
    // The row is rebuilt from the configuration after storing, so the returned cell shows the
    // value as stored, not the raw typed text.
    work.Set_SmsPhone(phone, FromScreen(text));
    return Row(work, phone);
}

PhoneRow SMSBinding::SMS_SaveType(T_Command_DEVICE& work, int phone, int item) {
    // List items count from 0 while SmsTypeAt counts from 1: item 0 stores SmsTypeAt(1), the first
    // entry built by TypeItems.
    work.Set_SmsType(phone, SmsTypeAt(item + 1));
    return Row(work, phone);
}

// ---- SMS-К ------------------------------------------------------------------------------

PhoneRow SMSKBinding::Row(const T_Command_DEVICE& work, int phone) {
    // The second cell shows the stored key set as text, and the colour is always nullopt.
    return {ToScreen(work.Get_SmsKPhone(phone)), KeySetToText(work.Get_SmsKKeys(phone)), std::nullopt};
}

void SMSKBinding::Redraw(const T_Command_DEVICE& work) {
    for (int i = 1; i <= kPhoneCount; ++i) rows[static_cast<std::size_t>(i - 1)] = Row(work, i);
    // Sizing the vector first makes every index 0..249 valid for the writes below.
    keyNames.resize(kSmsKKeyCount);
    for (int k = 1; k <= kSmsKKeyCount; ++k) keyNames[static_cast<std::size_t>(k - 1)] = KeyItem(work, k);
}

std::vector<std::string> SMSKBinding::InitialKeyNames() {
    std::vector<std::string> names;
    names.reserve(kSmsKKeyCount);
    // Gives placeholder captions "Ключ 1" to "Ключ 250" for the list built in Create, before any
    // configuration exists.
    for (int k = 1; k <= kSmsKKeyCount; ++k) names.push_back("Ключ " + NumberText(k));
    return names;
}

std::string SMSKBinding::KeyItem(const T_Command_DEVICE& work, int key) { return ToScreen(work.Get_KeyCaption(key)); }

KeySet SMSKBinding::KeysOfChecks(const std::vector<bool>& checks) {
    KeySet keys;
    // Both bounds apply: a shorter vector yields fewer keys, and items past the key count are
    // ignored. For example, checks {false, true, true} yields keys 2 and 3.
    for (std::size_t j = 0; j < checks.size() && j < static_cast<std::size_t>(kSmsKKeyCount); ++j)
        if (checks[j]) keys.Insert(static_cast<int>(j) + 1);
    return keys;
}

PhoneRow SMSKBinding::SMSK_SavePhone(T_Command_DEVICE& work, int phone, const std::string& text) {
    work.Set_SmsKPhone(phone, FromScreen(text));
    return Row(work, phone);
}

PhoneRow SMSKBinding::SMSK_SaveKeys(T_Command_DEVICE& work, int phone, const std::vector<bool>& checks) {
    work.Set_SmsKKeys(phone, KeysOfChecks(checks)); // keeps the five lowest
    return Row(work, phone);
}

// ---- GSM-дозвон -------------------------------------------------------------------------

PhoneRow GSMBinding::Row(const T_Command_DEVICE& work, int phone) {
    const int type = work.Get_GsmType(phone);
    // The type text depends on the data mode as well as the type, so any data-mode change must
    // rebuild every row, as DataModeChange does.
    return {ToScreen(work.Get_GsmPhone(phone)), GsmTypeText(type, work.Get_GsmDataMode()), GSM_GetColorType(type)};
}

std::vector<std::string> GSMBinding::DataModeItems() {
    std::vector<std::string> items;
    // Item n of the list is DataModeAt(n), and the combo box index is stored directly as the data
    // mode.
    for (int n = 1; n <= 3; ++n) items.push_back(DataModeText(DataModeAt(n)));
    return items;
}

// Five fixed items, so a stored protocol from 0 to 4 is a valid index; this is why Redraw resets
// values above 4.
std::vector<std::string> GSMBinding::ProtocolItems() { return {"Автоопр.", "v.32", "v.34", "v.120", "v.110"}; }

std::vector<std::string> GSMBinding::TypeItems(int dataMode) {
    std::vector<std::string> items;
    // Catalogue positions 1 to 24 are tried, and those GsmTypeAt marks -1 for this data mode are
    // left out, so the list length varies with the mode.
    for (int n = 1; n <= 24; ++n)
        if (const int type = GsmTypeAt(n, dataMode); type != -1) items.push_back(GsmTypeText(type, dataMode));
    return items;
}

void GSMBinding::Redraw(T_Command_DEVICE& work) {
    // Values past the last combo item (3 data modes, 5 protocols) would select nothing. They are
    // rewritten to 0 in the configuration before being read, so a stored 5 becomes 0 and shows the
    // first item.
    if (work.Get_GsmDataMode() > 2) work.Set_GsmDataMode(0);
    if (work.Get_GsmProtocol() > 4) work.Set_GsmProtocol(0);
    // A value below 0 selects no item (and is stored back as it is).
    const int mode = work.Get_GsmDataMode();
    // The combo index is clamped to -1 for negative modes, but TypeItems still gets the raw mode
    // as stored.
    dataMode = mode >= 0 ? mode : -1;
    protocol = work.Get_GsmProtocol() >= 0 ? work.Get_GsmProtocol() : -1;
    typeItems = TypeItems(mode);
    for (int i = 1; i <= kPhoneCount; ++i) rows[static_cast<std::size_t>(i - 1)] = Row(work, i);
}

// The data mode is not written here, because DataModeChange stores it the moment the user picks
// it.
void GSMBinding::UnLoad(T_Command_DEVICE& work) const { work.Set_GsmProtocol(protocol); }

void GSMBinding::DataModeChange(T_Command_DEVICE& work, int item) {
    // The item index is stored as the data mode, then read back so the type list matches what the
    // configuration holds.
    work.Set_GsmDataMode(item);
    dataMode = item;
    typeItems = TypeItems(work.Get_GsmDataMode());
    // Every row is redone because the type text depends on the data mode; the stored types
    // themselves stay untouched.
    for (int i = 1; i <= kPhoneCount; ++i) rows[static_cast<std::size_t>(i - 1)] = Row(work, i);
}

PhoneRow GSMBinding::GSM_SavePhone(T_Command_DEVICE& work, int phone, const std::string& text) {
    work.Set_GsmPhone(phone, FromScreen(text));
    return Row(work, phone);
}

PhoneRow GSMBinding::GSM_SaveType(T_Command_DEVICE& work, int phone, int item) {
    // The item is resolved against the data mode currently stored, the same one TypeItems used to
    // build the visible list.
    work.Set_GsmType(phone, GsmTypeAt(item + 1, work.Get_GsmDataMode()));
    return Row(work, phone);
}

// ---- Views ----------------------------------------------------------------------------------

namespace {

// The left margin of every page's controls, in pixels; kWidth is the width of the grids and
// control rows.
constexpr int kLeft = 8;
constexpr int kWidth = 700;
constexpr int kRows = kPhoneCount + 1; // the title row and the nine phones

// A phone grid: the title row and nine phones, the number column, the phone
// column for seventeen wide characters, the second column the rest; exactly
// as high as its rows.
grid::TStringGrid* MakePhoneGrid(QWidget* parent, const char* name, int hintKey, const QString& phoneTitle,
                                 const QString& secondTitle, int left, int top, int width) {
    // The grid has three columns: number, phone, and type or keys.
    auto* grid = new grid::TStringGrid(kRows, 3, parent);
    grid->setObjectName(QString::fromLatin1(name));
    SetControlHint(grid, hintKey);
    // The editors take the grid's size in points.
    QFont f = grid->font();
    // A font given in pixels reports a point size of -1, so the real point size is taken from
    // QFontInfo and set on the grid, letting the editors size themselves from it.
    if (f.pointSizeF() <= 0) {
        f.setPointSizeF(QFontInfo(f).pointSizeF());
        grid->setFont(f);
    }
    grid->SetHeaders({QStringLiteral("№"), phoneTitle, secondTitle});
    grid->NumberRows();
    grid->setGeometry(left, top, width, grid->FullHeight());
    grid->FitColumns(2, {{1, grid->FittedWidth(QString(17, QLatin1Char('W')))}});
    grid->FitHeight(grid->FullHeight());
    return grid;
}

void SetCell(grid::TStringGrid* grid, int row, int column, const std::string& text) {
    grid->SetCell(row, column, Qs(text));
}

QRadioButton* MakeRadio(QWidget* parent, const char* name, const QString& caption, int hintKey) {
    auto* rb = new QRadioButton(caption, parent);
    rb->setObjectName(QString::fromLatin1(name));
    SetControlHint(rb, hintKey);
    return rb;
}

QGroupBox* MakeRadioGroup(QWidget* parent, const char* name, const QString& title, int hintKey, QRadioButton* a,
                          QRadioButton* b) {
    auto* group = new QGroupBox(title, parent);
    group->setObjectName(QString::fromLatin1(name));
    SetControlHint(group, hintKey);
    a->setParent(group);
    b->setParent(group);
    const int top = group->fontMetrics().height() + 10; // below the title and the frame's top line
    const int h = a->sizeHint().height();
    const int w = std::max(a->sizeHint().width(), b->sizeHint().width());
    // Both buttons share the wider button's width and sit 10 px in, the second 2 px below the
    // first. For example, if the font line is 16 and h is 20, then top is 26, b sits at 48, and
    // the group is 26 + 40 + 8 = 74 high.
    a->setGeometry(10, top, w, h);
    b->setGeometry(10, top + h + 2, w, h);
    group->resize(w + 24, top + 2 * h + 8);
    return group;
}

grid::TGridEdit* MakePhoneEditor(QTableWidget* grid, int hintKey) {
    // The phone editor belongs to column 1 and is limited to kPhoneLength characters.
    grid::TGridEdit* edit = grid::SG_Create_PhoneEdit(grid, 1);
    edit->setObjectName(grid->objectName() + QStringLiteral("_ME_Phone"));
    edit->SetLengthLimit(kPhoneLength);
    SetControlHint(edit, hintKey);
    return edit;
}

} // namespace

// ---- SMS ---------------------------------------------------------------------------------

void SMSPage::Create(TFormMain& form, QWidget* tab) {
    // form_ is stored before any handler is attached, because every commit handler reads the work
    // device through it.
    form_ = &form;
    E_SMS_Name = MakeEdit(tab, "E_SMS_Name", 10, InputFilter::Text);
    RowLayout nameRows(tab, kLeft, 12, 260);
    HintRow(nameRows.AddRow(QStringLiteral("SMS_Name"), QStringLiteral("Псевдоним :"), E_SMS_Name, 110), 801);
    nameRows.Finish();
    RB_SMS_ModeDouble = MakeRadio(tab, "RB_SMS_ModeDouble", QStringLiteral("дублирование IP/CSD"), 821);
    RB_SMS_ModeRezerv = MakeRadio(tab, "RB_SMS_ModeRezerv", QStringLiteral("резервирование IP/CSD"), 822);
    QGroupBox* mode = MakeRadioGroup(tab, "GB_SMS_Mode", QStringLiteral("Режим отправки SMS"), 820,
                                     RB_SMS_ModeDouble, RB_SMS_ModeRezerv);
    RB_SMS_Cyrillic = MakeRadio(tab, "RB_SMS_Cyrillic", QStringLiteral("\"кириллица\""), 831);
    RB_SMS_Translit = MakeRadio(tab, "RB_SMS_Translit", QStringLiteral("\"транслит\""), 832);
    QGroupBox* alphabet = MakeRadioGroup(tab, "G_SMS_ModeSMS", QStringLiteral("Кодировка SMS"), 830, RB_SMS_Cyrillic,
                                         RB_SMS_Translit);
    // Both groups get the same size: the larger width plus 20 and the larger height. Alphabet is
    // right-aligned at kLeft + kWidth and mode sits 8 px to its left; with widths 180 and 160,
    // groupWidth is 200, alphabet x is 508 and mode x is 300.
    const int groupWidth = std::max(mode->width(), alphabet->width()) + 20;
    const int groupHeight = std::max(mode->height(), alphabet->height());
    alphabet->setGeometry(kLeft + kWidth - groupWidth, 4, groupWidth, groupHeight);
    mode->setGeometry(alphabet->x() - 8 - groupWidth, 4, groupWidth, groupHeight);

    // The grid starts 8 px below the two groups.
    SG_SMS = MakePhoneGrid(tab, "SG_SMS", 810, QStringLiteral("Номер телефона"),
                           QStringLiteral("Режим отправки сообщений"), kLeft, 4 + groupHeight + 8, kWidth);
    // The grid asks the page for each row's colour. Row 0, the title row, is never written and
    // stays nullopt from the zero-initialised array.
    SG_SMS->SetRowColour([this](int row) { return colours_[static_cast<std::size_t>(row)]; });
    form.BindControl(SG_SMS, std::nullopt); // the grid has no enter handler of the page
    grid::TGridEdit* phone = MakePhoneEditor(SG_SMS, 811);
    phone->OnCommit = [this](grid::GridEditor& e, int row, int) { SMS_SG_ME_Phone_Exit(e, row); };
    // The popup list for column 2 is filled once, since the SMS type items never change.
    grid::TFormLB* types = grid::SG_Create_FormLB(SG_SMS, nullptr, 2);
    types->setObjectName(QStringLiteral("SG_SMS_CB_Type"));
    SetControlHint(types, 812);
    for (const std::string& item : SMSBinding::TypeItems()) types->AddItem(Qs(item));
    types->OnCommit = [this](grid::GridEditor& e, int row, int) { SMS_SG_CB_Type_Exit(e, row); };
}

void SMSPage::ShowRow(int phone, const PhoneRow& row) {
    SetCell(SG_SMS, phone, 1, row.phone);
    SetCell(SG_SMS, phone, 2, row.second);
    // The cell texts are always written, but the row is repainted only when its colour actually
    // changes.
    if (colours_[static_cast<std::size_t>(phone)] != row.colour) {
        colours_[static_cast<std::size_t>(phone)] = row.colour;
        SG_SMS->RepaintRow(phone);
    }
}

void SMSPage::SMS_SG_ME_Phone_Exit(grid::GridEditor& editor, int row) {
    // Without a work device nothing is stored and the row is not redrawn.
    if (T_Command_DEVICE* work = form_->WorkDevice())
        ShowRow(row, SMSBinding::SMS_SavePhone(*work, row, Ss(editor.Value())));
}

void SMSPage::SMS_SG_CB_Type_Exit(grid::GridEditor& editor, int row) {
    // A negative SelectedIndex means no item is chosen, so nothing is stored.
    const int item = static_cast<grid::TFormLB&>(editor).SelectedIndex();
    if (T_Command_DEVICE* work = form_->WorkDevice(); work != nullptr && item >= 0)
        ShowRow(row, SMSBinding::SMS_SaveType(*work, row, item));
}

void SMSPage::Redraw(T_Command_DEVICE& work) {
    SMSBinding b;
    b.Redraw(work);
    for (int i = 1; i <= kPhoneCount; ++i) {
        ShowRow(i, b.rows[static_cast<std::size_t>(i - 1)]);
        // Both editors are re-enabled for every row on each redraw.
        grid::SG_Edit_Enable(grid::EditorKind::PhoneEdit, SG_SMS, i, 1);
        grid::SG_Edit_Enable(grid::EditorKind::PopupList, SG_SMS, i, 2);
    }
    E_SMS_Name->setText(Qs(b.name));
    (b.modeDouble ? RB_SMS_ModeDouble : RB_SMS_ModeRezerv)->setChecked(true);
    (b.cyrillic ? RB_SMS_Cyrillic : RB_SMS_Translit)->setChecked(true);
    // The Modes page's SMS item is redrawn only when that page is found.
    if (ModePage* mode = FindModePage(*form_)) mode->Redraw_RuleSMS(work);
}

void SMSPage::UnLoad(T_Command_DEVICE& work) {
    SMSBinding b;
    // Only the fields that the binding's UnLoad writes are filled; rows stay empty.
    b.name = Ss(E_SMS_Name->text());
    b.modeDouble = RB_SMS_ModeDouble->isChecked();
    b.cyrillic = RB_SMS_Cyrillic->isChecked();
    b.UnLoad(work);
}

// ---- SMS-К --------------------------------------------------------------------------------

void SMSKPage::Create(TFormMain& form, QWidget* tab) {
    // A key renamed on the Keys page shows its new caption in the key list.
    if (KeysPage* keys = FindKeysPage(form))
        keys->SetSmskKeyNameRedraw([this](int key) { SMSK_Redraw_KeyName(key); });
    // Because form_ is set after the callback is registered, SMSK_Redraw_KeyName checks form_ for
    // null before using it.
    form_ = &form;
    // Its rows are never coloured.
    SG_SMSK = MakePhoneGrid(tab, "SG_SMSK", 910, QStringLiteral("Номер телефона"),
                            QStringLiteral("Набор ключей (не более 5-и)"), kLeft, 8, kWidth);
    form.BindControl(SG_SMSK, std::nullopt); // the grid has no enter handler of the page
    grid::TGridEdit* phone = MakePhoneEditor(SG_SMSK, 911);
    phone->OnCommit = [this](grid::GridEditor& e, int row, int) {
        if (T_Command_DEVICE* work = form_->WorkDevice())
            ShowRow(row, SMSKBinding::SMSK_SavePhone(*work, row, Ss(e.Value())));
    };
    // The key check list is the editor for column 2.
    keys_ = grid::SG_Create_CheckListBox(SG_SMSK, nullptr, 2);
    keys_->setObjectName(QStringLiteral("SG_SMSK_CLB_Keys"));
    SetControlHint(keys_, 912);
    // Four columns of items, filled top to bottom.
    keys_->setFlow(QListView::TopToBottom);
    keys_->setWrapping(true);
    keys_->setResizeMode(QListView::Adjust);
    keys_->setUniformItemSizes(true);
    keys_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Column 2's width, less the frame on both sides, is split into four. For example, (401 + 1 -
    // 2) / 4 gives 100 px per column.
    const int columnWidth = (SG_SMSK->columnWidth(2) + 1 - 2 * keys_->frameWidth()) / 4;
    keys_->setGridSize(QSize(columnWidth, grid::CheckRowHeight(keys_)));
    // These are placeholders; Redraw replaces each item's text with the key's caption.
    for (const std::string& name : SMSKBinding::InitialKeyNames()) keys_->AddItem(Qs(name));
    keys_->OnCommit = [this](grid::GridEditor& e, int row, int) {
        if (T_Command_DEVICE* work = form_->WorkDevice())
            ShowRow(row, SMSKBinding::SMSK_SaveKeys(*work, row, static_cast<grid::TGridCheckList&>(e).Checks()));
    };
}

void SMSKPage::ShowRow(int phone, const PhoneRow& row) {
    // Unlike the other pages, this ShowRow has no colour step because its rows are never coloured.
    SetCell(SG_SMSK, phone, 1, row.phone);
    SetCell(SG_SMSK, phone, 2, row.second);
}

void SMSKPage::SMSK_Redraw_KeyName(int key) {
    const T_Command_DEVICE* work = form_ != nullptr ? form_->WorkDevice() : nullptr;
    // A key outside 1..count() is ignored; count() is the number of list items, 250 after Create.
    if (work == nullptr || key < 1 || key > keys_->count()) return;
    // Key k is list item k - 1.
    keys_->item(key - 1)->setText(Qs(SMSKBinding::KeyItem(*work, key)));
}

void SMSKPage::Redraw(T_Command_DEVICE& work) {
    SMSKBinding b;
    b.Redraw(work);
    for (int i = 1; i <= kPhoneCount; ++i) {
        ShowRow(i, b.rows[static_cast<std::size_t>(i - 1)]);
        grid::SG_Edit_Enable(grid::EditorKind::PhoneEdit, SG_SMSK, i, 1);
        grid::SG_Edit_Enable(grid::EditorKind::CheckList, SG_SMSK, i, 2);
    }
    // The captions are read through form_'s work device inside SMSK_Redraw_KeyName, not from the
    // work argument or from b.keyNames.
    for (int k = 1; k <= kSmsKKeyCount; ++k) SMSK_Redraw_KeyName(k);
}

void SMSKPage::UnLoad(T_Command_DEVICE&) {}

// dynamic_cast yields null when the page is missing or of another type.
SMSKPage* FindSMSKPage(const TFormMain& form) { return dynamic_cast<SMSKPage*>(form.Page(PageId::SMSK)); }

// ---- GSM-дозвон ------------------------------------------------------------------------------

void GSMPage::Create(TFormMain& form, QWidget* tab) {
    form_ = &form;
    CB_GSM_DataMode = new QComboBox(tab);
    CB_GSM_DataMode->setObjectName(QStringLiteral("CB_GSM_DataMode"));
    // The combo index equals the data mode that DataModeChange stores.
    for (const std::string& item : GSMBinding::DataModeItems()) CB_GSM_DataMode->addItem(Qs(item));
    CB_GSM_Protocol = new QComboBox(tab);
    CB_GSM_Protocol->setObjectName(QStringLiteral("CB_GSM_Protocol"));
    for (const std::string& item : GSMBinding::ProtocolItems()) CB_GSM_Protocol->addItem(Qs(item));
    // Each list under its caption, side by side.
    const int protocolWidth = 140;
    // The mode list gets 700 - 140 - 16 = 544 px; the protocol list sits at the right edge, x =
    // 708 - 140 = 568, leaving a 16 px gap.
    const int modeWidth = kWidth - protocolWidth - 16;
    auto* modeCaption = new QLabel(QStringLiteral("Способ передачи тревожных сообщений:"), tab);
    modeCaption->setObjectName(QStringLiteral("L_GSM_DataMode_1"));
    modeCaption->setBuddy(CB_GSM_DataMode);
    auto* protocolCaption = new QLabel(QStringLiteral("Протокол для соединения:"), tab);
    protocolCaption->setObjectName(QStringLiteral("L_GSM_Protocol_1"));
    protocolCaption->setBuddy(CB_GSM_Protocol);
    for (QWidget* w : {static_cast<QWidget*>(modeCaption), static_cast<QWidget*>(CB_GSM_DataMode)})
        SetControlHint(w, 1011);
    for (QWidget* w : {static_cast<QWidget*>(protocolCaption), static_cast<QWidget*>(CB_GSM_Protocol)})
        SetControlHint(w, 1012);
    // Each caption is a font line plus 4 px high, and each list sits directly under its caption.
    const int captionHeight = modeCaption->fontMetrics().height() + 4;
    const int listHeight = CB_GSM_DataMode->sizeHint().height();
    modeCaption->setGeometry(kLeft, 6, modeWidth, captionHeight);
    CB_GSM_DataMode->setGeometry(kLeft, 6 + captionHeight, modeWidth, listHeight);
    protocolCaption->setGeometry(kLeft + kWidth - protocolWidth, 6, protocolWidth, captionHeight);
    CB_GSM_Protocol->setGeometry(kLeft + kWidth - protocolWidth, 6 + captionHeight, protocolWidth, listHeight);
    // activated fires only on a user choice, not on setCurrentIndex, so Show in Redraw does not
    // store a data mode again.
    QObject::connect(CB_GSM_DataMode, &QComboBox::activated, CB_GSM_DataMode,
                     [this](int item) { CB_GSM_DataModeChange(item); });

    // The grid starts 10 px below the lists.
    SG_GSM = MakePhoneGrid(tab, "SG_GSM", 1020, QStringLiteral("Номер телефона"),
                           QStringLiteral("Режим выполнения звонков"), kLeft, 6 + captionHeight + listHeight + 10,
                           kWidth);
    SG_GSM->SetRowColour([this](int row) { return colours_[static_cast<std::size_t>(row)]; });
    form.BindControl(SG_GSM, std::nullopt); // the grid has no enter handler of the page
    grid::TGridEdit* phone = MakePhoneEditor(SG_GSM, 1021);
    phone->OnCommit = [this](grid::GridEditor& e, int row, int) {
        if (T_Command_DEVICE* work = form_->WorkDevice())
            ShowRow(row, GSMBinding::GSM_SavePhone(*work, row, Ss(e.Value())));
    };
    // The type list is kept in a member because its items are rebuilt whenever the data mode
    // changes.
    types_ = grid::SG_Create_FormLB(SG_GSM, nullptr, 2);
    types_->setObjectName(QStringLiteral("SG_GSM_CB_Type"));
    SetControlHint(types_, 1022);
    types_->OnCommit = [this](grid::GridEditor& e, int row, int) {
        // A negative index means nothing is chosen, so nothing is stored.
        const int item = static_cast<grid::TFormLB&>(e).SelectedIndex();
        if (T_Command_DEVICE* work = form_->WorkDevice(); work != nullptr && item >= 0)
            ShowRow(row, GSMBinding::GSM_SaveType(*work, row, item));
    };
}

void GSMPage::ShowRow(int phone, const PhoneRow& row) {
    SetCell(SG_GSM, phone, 1, row.phone);
    SetCell(SG_GSM, phone, 2, row.second);
    if (colours_[static_cast<std::size_t>(phone)] != row.colour) {
        colours_[static_cast<std::size_t>(phone)] = row.colour;
        SG_GSM->RepaintRow(phone);
    }
}

void GSMPage::GSM_PhoneType_Rebuld(const GSMBinding& b) {
    // The list is cleared first, otherwise each data-mode change would append another full set of
    // items.
    types_->ClearItems();
    for (const std::string& item : b.typeItems) types_->AddItem(Qs(item));
}

void GSMPage::Show(const GSMBinding& b) {
    // An index of -1 clears the combo box selection, which is the case for stored values below 0.
    CB_GSM_DataMode->setCurrentIndex(b.dataMode);
    CB_GSM_Protocol->setCurrentIndex(b.protocol);
    ShowTypes(b);
}

void GSMPage::ShowTypes(const GSMBinding& b) {
    // The type list is rebuilt before the rows, so the popup list and the cells follow the same
    // data mode.
    GSM_PhoneType_Rebuld(b);
    for (int i = 1; i <= kPhoneCount; ++i) {
        ShowRow(i, b.rows[static_cast<std::size_t>(i - 1)]);
        grid::SG_Edit_Enable(grid::EditorKind::PhoneEdit, SG_GSM, i, 1);
        grid::SG_Edit_Enable(grid::EditorKind::PopupList, SG_GSM, i, 2);
    }
}

void GSMPage::CB_GSM_DataModeChange(int item) {
    T_Command_DEVICE* work = form_->WorkDevice();
    // Without a work device the choice is not stored, though the combo box keeps showing it.
    if (work == nullptr) return;
    // The protocol list keeps what the user chose; only the types follow.
    GSMBinding b;
    // Only the type list and rows of this binding are used; its protocol stays -1 and is never
    // shown.
    b.DataModeChange(*work, item);
    ShowTypes(b);
}

void GSMPage::Redraw(T_Command_DEVICE& work) {
    GSMBinding b;
    b.Redraw(work);
    Show(b);
}

void GSMPage::UnLoad(T_Command_DEVICE& work) {
    GSMBinding b;
    // currentIndex is -1 when nothing is selected, and that value is stored as it is.
    b.protocol = CB_GSM_Protocol->currentIndex();
    b.UnLoad(work);
}

SMSPage::~SMSPage() { CutOffGrid(SG_SMS); }
SMSKPage::~SMSKPage() { CutOffGrid(SG_SMSK); }
GSMPage::~GSMPage() { CutOffGrid(SG_GSM); }

} // namespace zavro::ui
