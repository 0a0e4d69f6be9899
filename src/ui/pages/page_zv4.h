// The page "IP/UDP" (Tab_ZV4): the panel's identifier at the monitoring
// station, the 256-bit key of the UDP link (four parts of sixteen
// hexadecimal digits) and the timing of the message sessions.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include <QPointer>
#include <string>

#include "ui/page.h"
#include "ui/pages/page_parts.h"

class QCheckBox;
class QLineEdit;

namespace zavro::ui {

class BitBtn;

// A source of random hexadecimal digits, each 0..15.
using HexDigitSource = std::function<int()>;
// The operating system's cryptographic random source: the generated key is
// the key of the panel's link, so it must not be predictable.
HexDigitSource SystemHexDigits();

struct ZV4Binding {
    std::string ident;              // E_ZV4_Ident as shown: XXXX-XXXX-XXXX
    std::array<std::string, 4> key; // E_ZV4_Key1..4 as shown: eight pairs joined by "-"
    UpDownField duty1;              // E_ZV4_Duty1
    UpDownField duty2;              // E_ZV4_Duty2
    UpDownField answer;             // E_ZV4_Answer
    UpDownField noAnswer;           // E_ZV4_NoAnswer

    void Redraw(const T_Command_DEVICE& work);
    void UnLoad(T_Command_DEVICE& work) const;

    // The identifier as shown (twelve digits in three groups of four, a
    // shorter one padded with "0" on the left, a longer one cut to its
    // first twelve) and as stored (the twelve digits without "-").
    static std::string ShownIdent(const std::string& stored);
    static std::string StoredIdent(const std::string& shown);
    // A key part as shown (sixteen digits in eight pairs) and as stored.
    static std::string ShownKey(const std::string& stored);
    static std::string StoredKey(const std::string& shown);

    // What leaving the identifier or a key edit makes of its shown text:
    // the positions without the "-" literals, a missing or blank position
    // becoming "0", joined again by "-".
    static std::string IdentExit(const std::string& shown);
    static std::string KeyExit(const std::string& shown);

    // "Генерация ключа": four key parts as shown, every digit drawn from source.
    static std::array<std::string, 4> GenerateKey(const HexDigitSource& source);
    // "Очистка ключа": the key the monitoring station uses by default.
    static std::string ClearedKeyPart();
};

// The edit masks: upper-case hexadecimal positions, "-" literals that are
// not part of the value, empty positions shown as "0".
extern const char* const kIdentMask;
extern const char* const kKeyMask;

class ZV4Page : public EditorPage {
public:
    ZV4Page();
    // The window's widgets outlive its pages: the edits' exit hooks go first.
    ~ZV4Page() override;
    void Create(TFormMain& form, QWidget* tab) override;
    void Redraw(T_Command_DEVICE& work) override;
    void UnLoad(T_Command_DEVICE& work) override;

    // The key edits show "*" for every character while this is true, except
    // while one of them has the focus. True when the window is made; only
    // the "Скрывать ключ" box changes it; opening configurations keeps it.
    bool HideCryptKey = true;

    void E_ZV4_IdentExit();
    void E_ZV4_KeyExit(int part);
    void B_ZV4_KeyGenerateClick();
    void B_ZV4_KeyClearClick();
    void CB_ZV4_KeyHideClick();

    // Where "Генерация ключа" draws its digits (tests give their own).
    void SetDigitSource(HexDigitSource source) { digits_ = std::move(source); }

private:
    void Show(const ZV4Binding& b);
    ZV4Binding Read() const;

    HexDigitSource digits_;
    std::vector<QPointer<QObject>> exitHooks_;
    QLineEdit* E_ZV4_Ident = nullptr;
    std::array<QLineEdit*, 4> E_ZV4_Key{};
    BitBtn* B_ZV4_KeyGenerate = nullptr;
    BitBtn* B_ZV4_KeyClear = nullptr;
    QCheckBox* CB_ZV4_KeyHide = nullptr;
    QLineEdit* E_ZV4_Duty1 = nullptr;
    TUpDown* UD_ZV4_Duty1 = nullptr;
    QLineEdit* E_ZV4_Duty2 = nullptr;
    TUpDown* UD_ZV4_Duty2 = nullptr;
    QLineEdit* E_ZV4_Answer = nullptr;
    TUpDown* UD_ZV4_Answer = nullptr;
    QLineEdit* E_ZV4_NoAnswer = nullptr;
    TUpDown* UD_ZV4_NoAnswer = nullptr;
};

} // namespace zavro::ui
