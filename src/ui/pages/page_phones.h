// The three phone pages: "SMS" (Tab_SMS, nine phones that receive SMS
// messages with the kind of events sent, the device name, the SMS mode and
// alphabet), "SMS-К" (Tab_SMSK, nine phones told when chosen keys arm or
// disarm the panel) and "GSM-дозвон" (Tab_GSM, nine phones the panel dials,
// the data mode and the protocol). Grid cells are written into the
// configuration as soon as their editor closes with its value accepted.
#pragma once

#include <array>
#include <string>
#include <vector>

#include <QPointer>

#include "model/sets.h"
#include "widgets/grid/grid_logic.h"
#include "ui/page.h"

class QComboBox;
class QLineEdit;
class QRadioButton;
class QTableWidget;

namespace zavro::ui {

inline constexpr int kPhoneCount = 9;
inline constexpr int kSmsKKeyCount = 250;
// The phone edits take at most this many typed characters.
inline constexpr int kPhoneLength = 16;

// SMS rows by SMS type: 1 and 4 pink, 2 and 8 light blue, 3 light green,
// anything else the window colour.
grid::RowColour SMS_GetColorType(int type);
// Dial rows by dial type: 1 to 4 pink, 5 and 6 light green, 7 light blue,
// anything else the window colour.
grid::RowColour GSM_GetColorType(int type);

// One row of a phone grid as shown: the phone cell, the second cell (the
// full catalogue text "short|description" or the key numbers) and the
// row's colour.
struct PhoneRow {
    std::string phone;
    std::string second;
    grid::RowColour colour; // none: the window colour
    bool operator==(const PhoneRow&) const = default;
};

// ---- SMS ----------------------------------------------------------------------

struct SMSBinding {
    std::array<PhoneRow, kPhoneCount> rows; // SG_SMS rows 1..9
    std::string name;          // E_SMS_Name
    bool modeDouble = false;   // RB_SMS_ModeDouble selected, else RB_SMS_ModeRezerv
    bool cyrillic = false;     // RB_SMS_Cyrillic selected, else RB_SMS_Translit

    // (The page's Redraw also shows the Modes page's SMS control item.)
    void Redraw(const T_Command_DEVICE& work);
    // The name and the two radio groups; the grid is committed at once.
    void UnLoad(T_Command_DEVICE& work) const;

    static PhoneRow Row(const T_Command_DEVICE& work, int phone);
    // The six items of the type list, in catalogue order.
    static std::vector<std::string> TypeItems();
    // The commits of the two cells (phone 1..9; item of the list from 0);
    // they return the row as it is shown afterwards.
    static PhoneRow SMS_SavePhone(T_Command_DEVICE& work, int phone, const std::string& text);
    static PhoneRow SMS_SaveType(T_Command_DEVICE& work, int phone, int item);
};

// ---- SMS-К --------------------------------------------------------------------

struct SMSKBinding {
    std::array<PhoneRow, kPhoneCount> rows; // SG_SMSK rows 1..9 (never coloured)
    std::vector<std::string> keyNames;      // the 250 items of the key check list

    void Redraw(const T_Command_DEVICE& work);

    static PhoneRow Row(const T_Command_DEVICE& work, int phone);
    // The items of the key check list before any configuration is shown.
    static std::vector<std::string> InitialKeyNames();
    // Item k (from 1) of the key check list: the key's caption.
    static std::string KeyItem(const T_Command_DEVICE& work, int key);
    // The key set of the ticked items (item j, from 0, is key j + 1).
    static KeySet KeysOfChecks(const std::vector<bool>& checks);
    static PhoneRow SMSK_SavePhone(T_Command_DEVICE& work, int phone, const std::string& text);
    // Stores the ticked keys (at most the five lowest remain).
    static PhoneRow SMSK_SaveKeys(T_Command_DEVICE& work, int phone, const std::vector<bool>& checks);
};

// ---- GSM-дозвон ------------------------------------------------------------------

struct GSMBinding {
    std::array<PhoneRow, kPhoneCount> rows; // SG_GSM rows 1..9
    int dataMode = -1;                      // CB_GSM_DataMode item
    int protocol = -1;                      // CB_GSM_Protocol item
    std::vector<std::string> typeItems;     // the dial-type list of the data mode

    // Repairs a data mode above 2 and a protocol above 4 to 0 in the
    // configuration first, then shows it.
    void Redraw(T_Command_DEVICE& work);
    // The protocol only; the data mode is stored when it changes.
    void UnLoad(T_Command_DEVICE& work) const;

    static PhoneRow Row(const T_Command_DEVICE& work, int phone);
    // The three data-mode items and the five protocol items.
    static std::vector<std::string> DataModeItems();
    static std::vector<std::string> ProtocolItems();
    // GSM_PhoneType_Rebuld: the dial types of a data mode, in catalogue order.
    static std::vector<std::string> TypeItems(int dataMode);
    // CB_GSM_DataModeChange: stores the data mode and shows the page for it
    // (the type list and every type cell; the stored types do not change).
    void DataModeChange(T_Command_DEVICE& work, int item);
    static PhoneRow GSM_SavePhone(T_Command_DEVICE& work, int phone, const std::string& text);
    static PhoneRow GSM_SaveType(T_Command_DEVICE& work, int phone, int item);
};

// ---- Views -------------------------------------------------------------------------

namespace grid {
class GridEditor;
class TFormLB;
class TGridCheckList;
class TStringGrid;
} // namespace grid

class SMSPage : public EditorPage {
public:
    // The window's widgets outlive its pages: the grid's handlers are cut off.
    ~SMSPage() override;
    void Create(TFormMain& form, QWidget* tab) override;
    // Also shows the Modes page's SMS control item.
    void Redraw(T_Command_DEVICE& work) override;
    void UnLoad(T_Command_DEVICE& work) override;

private:
    void ShowRow(int phone, const PhoneRow& row);
    void SMS_SG_ME_Phone_Exit(grid::GridEditor& editor, int row);
    void SMS_SG_CB_Type_Exit(grid::GridEditor& editor, int row);

    TFormMain* form_ = nullptr;
    QLineEdit* E_SMS_Name = nullptr;
    QRadioButton* RB_SMS_ModeDouble = nullptr;
    QRadioButton* RB_SMS_ModeRezerv = nullptr;
    QRadioButton* RB_SMS_Cyrillic = nullptr;
    QRadioButton* RB_SMS_Translit = nullptr;
    QPointer<grid::TStringGrid> SG_SMS;
    std::array<grid::RowColour, kPhoneCount + 1> colours_{}; // by grid row
};

class SMSKPage : public EditorPage {
public:
    // The window's widgets outlive its pages: the grid's handlers are cut off.
    ~SMSKPage() override;
    void Create(TFormMain& form, QWidget* tab) override;
    void Redraw(T_Command_DEVICE& work) override;
    // Nothing: everything on the page is stored at once.
    void UnLoad(T_Command_DEVICE& work) override;

    // Item k (from 1) of the key check list reads the key's caption; the
    // Keys page calls it whenever a key's name is committed.
    void SMSK_Redraw_KeyName(int key);
    // The key check list (for the Keys page and the benchmarks).
    grid::TGridCheckList* KeyList() const { return keys_; }

private:
    void ShowRow(int phone, const PhoneRow& row);

    TFormMain* form_ = nullptr;
    QPointer<grid::TStringGrid> SG_SMSK;
    grid::TGridCheckList* keys_ = nullptr;
};

class GSMPage : public EditorPage {
public:
    // The window's widgets outlive its pages: the grid's handlers are cut off.
    ~GSMPage() override;
    void Create(TFormMain& form, QWidget* tab) override;
    void Redraw(T_Command_DEVICE& work) override;
    void UnLoad(T_Command_DEVICE& work) override;

    // The user chose a data mode: stored at once, the type list and cells follow it.
    void CB_GSM_DataModeChange(int item);

private:
    void Show(const GSMBinding& b);
    // The type list and the nine rows.
    void ShowTypes(const GSMBinding& b);
    void ShowRow(int phone, const PhoneRow& row);
    // GSM_PhoneType_Rebuld: the type list of the binding's data mode.
    void GSM_PhoneType_Rebuld(const GSMBinding& b);

    TFormMain* form_ = nullptr;
    QComboBox* CB_GSM_DataMode = nullptr;
    QComboBox* CB_GSM_Protocol = nullptr;
    QPointer<grid::TStringGrid> SG_GSM;
    std::array<grid::RowColour, kPhoneCount + 1> colours_{}; // by grid row
    grid::TFormLB* types_ = nullptr;
};

// The SMS-К page of the window, for the Keys page; none when it is not registered.
SMSKPage* FindSMSKPage(const TFormMain& form);

} // namespace zavro::ui
