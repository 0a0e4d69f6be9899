#include "ui/pages/page_phones.h"

#include "model/catalogues.h"
#include "model/device.h"
#include "ui/pages/page_parts.h"

namespace zavro::ui {

// ---- Row colours ------------------------------------------------------------------

RowColour SMS_GetColorType(int type) {
    switch (type) {
    case 1:
    case 4: return RowColour::Pink;
    case 2:
    case 8: return RowColour::LightBlue;
    case 3: return RowColour::LightGreen;
    default: return RowColour::Window;
    }
}

RowColour GSM_GetColorType(int type) {
    if (type >= 1 && type <= 4) return RowColour::Pink;
    if (type == 5 || type == 6) return RowColour::LightGreen;
    if (type == 7) return RowColour::LightBlue;
    return RowColour::Window;
}

// ---- SMS ------------------------------------------------------------------------------

PhoneRow SMSBinding::Row(const T_Command_DEVICE& work, int phone) {
    const int type = work.Get_SmsType(phone);
    return {ToScreen(work.Get_SmsPhone(phone)), SmsTypeText(type), SMS_GetColorType(type)};
}

void SMSBinding::Redraw(const T_Command_DEVICE& work) {
    for (int i = 1; i <= kPhoneCount; ++i) rows[static_cast<std::size_t>(i - 1)] = Row(work, i);
    name = ToScreen(work.Get_DeviceName());
    modeDouble = work.Get_SmsModeDouble();
    cyrillic = work.Get_SmsCyrillic();
}

void SMSBinding::UnLoad(T_Command_DEVICE& work) const {
    work.Set_DeviceName(FromScreen(name));
    work.Set_SmsModeDouble(modeDouble);
    work.Set_SmsCyrillic(cyrillic);
}

std::vector<std::string> SMSBinding::TypeItems() {
    std::vector<std::string> items;
    for (int n = 1; n <= 6; ++n) items.push_back(SmsTypeText(SmsTypeAt(n)));
    return items;
}

PhoneRow SMSBinding::SMS_SavePhone(T_Command_DEVICE& work, int phone, const std::string& text) {
    work.Set_SmsPhone(phone, FromScreen(text));
    return Row(work, phone);
}

PhoneRow SMSBinding::SMS_SaveType(T_Command_DEVICE& work, int phone, int item) {
    work.Set_SmsType(phone, SmsTypeAt(item + 1));
    return Row(work, phone);
}

// ---- SMS-К ------------------------------------------------------------------------------

PhoneRow SMSKBinding::Row(const T_Command_DEVICE& work, int phone) {
    return {ToScreen(work.Get_SmsKPhone(phone)), KeySetToText(work.Get_SmsKKeys(phone)), RowColour::Window};
}

void SMSKBinding::Redraw(const T_Command_DEVICE& work) {
    for (int i = 1; i <= kPhoneCount; ++i) rows[static_cast<std::size_t>(i - 1)] = Row(work, i);
    keyNames.resize(kSmsKKeyCount);
    for (int k = 1; k <= kSmsKKeyCount; ++k) keyNames[static_cast<std::size_t>(k - 1)] = KeyItem(work, k);
}

std::vector<std::string> SMSKBinding::InitialKeyNames() {
    std::vector<std::string> names;
    names.reserve(kSmsKKeyCount);
    for (int k = 1; k <= kSmsKKeyCount; ++k) names.push_back("Ключ " + NumberText(k));
    return names;
}

std::string SMSKBinding::KeyItem(const T_Command_DEVICE& work, int key) { return ToScreen(work.Get_KeyCaption(key)); }

KeySet SMSKBinding::KeysOfChecks(const std::vector<bool>& checks) {
    KeySet keys;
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
    return {ToScreen(work.Get_GsmPhone(phone)), GsmTypeText(type, work.Get_GsmDataMode()), GSM_GetColorType(type)};
}

std::vector<std::string> GSMBinding::DataModeItems() {
    std::vector<std::string> items;
    for (int n = 1; n <= 3; ++n) items.push_back(DataModeText(DataModeAt(n)));
    return items;
}

std::vector<std::string> GSMBinding::ProtocolItems() { return {"Автоопр.", "v.32", "v.34", "v.120", "v.110"}; }

std::vector<std::string> GSMBinding::TypeItems(int dataMode) {
    std::vector<std::string> items;
    for (int n = 1; n <= 24; ++n)
        if (const int type = GsmTypeAt(n, dataMode); type != -1) items.push_back(GsmTypeText(type, dataMode));
    return items;
}

void GSMBinding::Redraw(T_Command_DEVICE& work) {
    if (work.Get_GsmDataMode() > 2) work.Set_GsmDataMode(0);
    if (work.Get_GsmProtocol() > 4) work.Set_GsmProtocol(0);
    // A value below 0 selects no item (and is stored back as it is).
    const int mode = work.Get_GsmDataMode();
    dataMode = mode >= 0 ? mode : -1;
    protocol = work.Get_GsmProtocol() >= 0 ? work.Get_GsmProtocol() : -1;
    typeItems = TypeItems(mode);
    for (int i = 1; i <= kPhoneCount; ++i) rows[static_cast<std::size_t>(i - 1)] = Row(work, i);
}

void GSMBinding::UnLoad(T_Command_DEVICE& work) const { work.Set_GsmProtocol(protocol); }

void GSMBinding::DataModeChange(T_Command_DEVICE& work, int item) {
    work.Set_GsmDataMode(item);
    dataMode = item;
    typeItems = TypeItems(work.Get_GsmDataMode());
    for (int i = 1; i <= kPhoneCount; ++i) rows[static_cast<std::size_t>(i - 1)] = Row(work, i);
}

PhoneRow GSMBinding::GSM_SavePhone(T_Command_DEVICE& work, int phone, const std::string& text) {
    work.Set_GsmPhone(phone, FromScreen(text));
    return Row(work, phone);
}

PhoneRow GSMBinding::GSM_SaveType(T_Command_DEVICE& work, int phone, int item) {
    work.Set_GsmType(phone, GsmTypeAt(item + 1, work.Get_GsmDataMode()));
    return Row(work, phone);
}

} // namespace zavro::ui
