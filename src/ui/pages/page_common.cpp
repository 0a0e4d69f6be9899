/*
 * Moves the "Общие" page's values between the device configuration and its edits through a plain
 * CommonBinding. Redraw fills a binding from the configuration and Show puts it on the controls.
 * Read takes the controls back into a binding, and UnLoad writes that binding to the
 * configuration. Create builds the key rows, the two SIM number rows and the balance group. It
 * wires each card's request-code edit to BalancePhoneChanged, so that card's period row is enabled
 * only while the card has a code. Both cards go through the same loops, with array index i and
 * card number i + 1.
 */
#include "ui/pages/page_common.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "model/device.h"
#include "widgets/hints.h"
#include "widgets/look.h"
#include "ui/mainwindow.h"
#include "widgets/row_layout.h"

namespace zavro::ui {

using Device = T_Command_DEVICE;

// ---- Binding ------------------------------------------------------------------

void CommonBinding::Redraw(const T_Command_DEVICE& work) {
    // Texts pass through ToScreen here and back through FromScreen in UnLoad, so the binding
    // always holds the shown form.
    key = ToScreen(work.Get_FileKey());
    keyOld = ToScreen(work.Get_FileKeyOld());
    password = ToScreen(work.Get_SmsPassword());
    for (int i = 0; i < 2; ++i) {
        // The configuration numbers the cards 1 and 2 and the arrays 0 and 1; for example, i = 1
        // reads card 2.
        const int sim = i + 1;
        phone[i] = ToScreen(work.Get_DevicePhone(sim));
        balancePhone[i] = ToScreen(work.Get_BalancePhone(sim));
        balanceDelay[i].min = Device::Limit_BalanceDelay(0);
        balanceDelay[i].max = Device::Limit_BalanceDelay(2);
        // A card without a request code shows 0 whatever period is stored. For example, with
        // balancePhone[0] empty the field shows 0 even if Get_BalanceDelay(1) is 5.
        balanceDelay[i].Show(BalanceDelayEnabled(balancePhone[i]) ? work.Get_BalanceDelay(sim) : 0);
        balanceValue[i].min = Device::Limit_BalanceValue(0);
        balanceValue[i].max = Device::Limit_BalanceValue(2);
        balanceValue[i].Show(work.Get_BalanceValue(sim));
    }
}

void CommonBinding::UnLoad(T_Command_DEVICE& work) const {
    work.Set_FileKey(FromScreen(key));
    work.Set_FileKeyOld(FromScreen(keyOld));
    work.Set_SmsPassword(FromScreen(password));
    for (int i = 0; i < 2; ++i) {
        const int sim = i + 1;
        work.Set_DevicePhone(sim, FromScreen(phone[i]));
        work.Set_BalancePhone(sim, FromScreen(balancePhone[i]));
        // Only a text NumberOf can read as a number is stored; otherwise the configuration keeps
        // its value. A card without a code has "0" in its period edit, put there by
        // BalancePhoneChanged, so its period is stored as 0.
        if (auto v = NumberOf(balanceDelay[i].text)) work.Set_BalanceDelay(sim, *v);
        if (auto v = NumberOf(balanceValue[i].text)) work.Set_BalanceValue(sim, *v);
    }
}

// ---- View ---------------------------------------------------------------------

namespace {
constexpr int kLeft = 8;
constexpr int kWidth = 700;
constexpr int kStatusLine = 20; // the main window's status line lies above
constexpr int kKeyWidth = 260;
} // namespace

void CommonPage::Create(TFormMain& form, QWidget* tab) {
    // Create_CommonMain: the key, the old key and the password.
    E_Common_KEY = MakeEdit(tab, "E_Common_KEY", 32, InputFilter::TextSpace);
    E_Common_KEYOld = MakeEdit(tab, "E_Common_KEYOld", 32, InputFilter::TextSpace);
    E_Common_Password = MakeEdit(tab, "E_Common_Password", 5, InputFilter::Text);
    for (QLineEdit* e : {E_Common_KEY, E_Common_KEYOld, E_Common_Password}) {
        SetStarPassword(e); // shown in clear while the edit has the focus
        form.BindControl(e, PageId::Common, true);
    }
    // The rows start 6 pixels below the main window's status line.
    RowLayout main(tab, kLeft, kStatusLine + 6, kWidth);
    HintRow(main.AddRow(QStringLiteral("Common_KEY"), QStringLiteral("Ключ шифрования файла"),
                        E_Common_KEY, kKeyWidth),
            101);
    HintRow(main.AddRow(QStringLiteral("Common_KEYOld"),
                        QStringLiteral("\"Старый\" ключ (для смены ключа)"), E_Common_KEYOld,
                        kKeyWidth),
            102);
    HintRow(main.AddRow(QStringLiteral("Common_Password"),
                        QStringLiteral("Пароль удаленного управления"), E_Common_Password,
                        kKeyWidth / 2),
            103);
    // The next group starts 8 pixels below the bottom that Finish returns.
    int y = main.Finish() + 8;

    // Create_PhoneNumber: the numbers of the SIM cards, for reference.
    auto* phones = new QGroupBox(
        QStringLiteral("Номера используемых SIM-карт (для справки, прибором в работе не используются)"), tab);
    phones->setObjectName(QStringLiteral("G_PhonesNumber"));
    SetControlHint(phones, 104);
    RowLayout phoneRows = GroupRows(phones, kWidth);
    const char* phoneNames[2] = {"E_Common_PhoneNumber1", "E_Common_PhoneNumber2"};
    const QString phoneCaptions[2] = {QStringLiteral("Номер телефона SIM-карты №1  "),
                                      QStringLiteral("Номер телефона SIM-карты №2 ")};
    for (int i = 0; i < 2; ++i) {
        E_Common_PhoneNumber[i] = MakeEdit(phones, phoneNames[i], 16, InputFilter::PhoneNumber);
        // Skipping two characters drops the "E_" prefix, so "E_Common_PhoneNumber1" gives the row
        // name "Common_PhoneNumber1".
        HintRow(phoneRows.AddRow(QString::fromLatin1(phoneNames[i] + 2), phoneCaptions[i],
                                 E_Common_PhoneNumber[i], 140),
                105);
    }
    // y moves 6 pixels below the placed group, where the balance group will start.
    y = PlaceGroup(phones, kLeft, y, kWidth, phoneRows) + 6;

    // Create_PhoneBalance: the balance control of both cards.
    auto* balance = new QGroupBox(QStringLiteral("Контроль баланса"), tab);
    balance->setObjectName(QStringLiteral("G_Common_ParamBalance"));
    SetControlHint(balance, 106);
    RowLayout rows = GroupRows(balance, kWidth);
    for (int i = 0; i < 2; ++i) {
        const QString n = QString::number(i + 1);
        // MakeEdit takes a C string, so the names are built from a std::string copy of the card
        // number.
        const std::string sn = n.toStdString();
        // The separator is added only once, before the second card's rows.
        if (i == 1) {
            auto* separator = new QLabel(
                QStringLiteral("_________________________________________________________"), balance);
            separator->setObjectName(QStringLiteral("L_Common_BalanceSeparator"));
            // Across the group from its left, between the two cards' rows.
            rows.AddWide(QStringLiteral("Common_BalanceSeparator"), separator);
        }
        E_Common_BalancePhone[i] =
            MakeEdit(balance, ("E_Common_BalancePhone" + sn).c_str(), 16, InputFilter::PhoneNumber);
        E_Common_BalanceDelay[i] =
            MakeEdit(balance, ("E_Common_BalanceDelay" + sn).c_str(), 3, InputFilter::Digital);
        UD_Common_BalanceDelay[i] = MakeUpDown(balance, ("UD_Common_BalanceDelay" + sn).c_str(), 0, 48);
        E_Common_BalanceVal[i] =
            MakeEdit(balance, ("E_Common_BalanceVal" + sn).c_str(), 3, InputFilter::Digital);
        UD_Common_BalanceVal[i] = MakeUpDown(balance, ("UD_Common_BalanceVal" + sn).c_str(), 0, 48);
        HintRow(rows.AddRow("Common_BalancePhone" + n,
                            "Код запроса баланса SIM-карты №" + n + " ", E_Common_BalancePhone[i], 140),
                107);
        PageRow& delayRow = rows.AddRow("Common_BalanceDelay" + n,
                                        "Период опроса баланса SIM-карты №" + n + " (0..48) ",
                                        E_Common_BalanceDelay[i], 40, UD_Common_BalanceDelay[i],
                                        QStringLiteral("  час."));
        HintRow(delayRow, 108);
        // Keeps a copy of the period row so that BalancePhoneChanged can enable or disable it
        // later.
        balanceDelayRow_[i] = delayRow;
        // textChanged is also emitted when setText is called, so Show's writing of a request code
        // updates the period row too, not only the user's typing.
        QObject::connect(E_Common_BalancePhone[i], &QLineEdit::textChanged, E_Common_BalancePhone[i],
                         [this, i] { BalancePhoneChanged(i); });
        HintRow(rows.AddRow("Common_BalanceVal" + n,
                            QStringLiteral("Порог оповещения о низком балансе счета "),
                            E_Common_BalanceVal[i], 40, UD_Common_BalanceVal[i],
                            QStringLiteral("  единиц тарификации")),
                109);
    }
    PlaceGroup(balance, kLeft, y, kWidth, rows);
    // Both request-code edits are still empty here, so both period rows start disabled and showing
    // "0".
    for (int i = 0; i < 2; ++i) BalancePhoneChanged(i);
}

void CommonPage::BalancePhoneChanged(int card) {
    // Uses the same rule as CommonBinding::Redraw, so the screen and the stored period agree.
    const bool enabled = CommonBinding::BalanceDelayEnabled(Ss(E_Common_BalancePhone[card]->text()));
    EnableRow(balanceDelayRow_[card], enabled);
    // What is stored for a card without a request code.
    if (!enabled) E_Common_BalanceDelay[card]->setText(QStringLiteral("0"));
}

void CommonPage::Show(const CommonBinding& b) {
    E_Common_KEY->setText(Qs(b.key));
    E_Common_KEYOld->setText(Qs(b.keyOld));
    E_Common_Password->setText(Qs(b.password));
    for (int i = 0; i < 2; ++i) {
        E_Common_PhoneNumber[i]->setText(Qs(b.phone[i]));
        E_Common_BalancePhone[i]->setText(Qs(b.balancePhone[i]));
        // The request code was set first, and its textChanged handler may already have put "0"
        // here. ShowField then writes the binding's value, which Redraw has already made 0 for a
        // card without a code.
        ShowField(E_Common_BalanceDelay[i], UD_Common_BalanceDelay[i], b.balanceDelay[i]);
        ShowField(E_Common_BalanceVal[i], UD_Common_BalanceVal[i], b.balanceValue[i]);
    }
}

CommonBinding CommonPage::Read() const {
    CommonBinding b;
    b.key = Ss(E_Common_KEY->text());
    b.keyOld = Ss(E_Common_KEYOld->text());
    b.password = Ss(E_Common_Password->text());
    for (int i = 0; i < 2; ++i) {
        b.phone[i] = Ss(E_Common_PhoneNumber[i]->text());
        b.balancePhone[i] = Ss(E_Common_BalancePhone[i]->text());
        ReadField(E_Common_BalanceDelay[i], b.balanceDelay[i]);
        ReadField(E_Common_BalanceVal[i], b.balanceValue[i]);
    }
    return b;
}

void CommonPage::Redraw(T_Command_DEVICE& work) {
    CommonBinding b;
    b.Redraw(work);
    Show(b);
}

// Reads the controls into a fresh binding and writes it to the configuration.
void CommonPage::UnLoad(T_Command_DEVICE& work) { Read().UnLoad(work); }

} // namespace zavro::ui
