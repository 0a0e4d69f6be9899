// The page "GPRS" (Tab_GPRS): whether GPRS is used, the access parameters
// of both SIM cards and three receiving servers per SIM card, each an IPv4
// address or a DNS name with a UDP port. With "=" checked the SIM-2 servers
// are those of SIM card 1: checking it copies them into the configuration
// at once, and while it stays checked the SIM-2 rows follow the SIM-1 rows.
#pragma once

#include <array>
#include <string>

#include <QPointer>

#include "ui/page.h"
#include "ui/pages/address_form.h"
#include "ui/pages/server_view.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace zavro::ui {

class CaptionGroupBox;

// Every enabled state and caption colour of the GPRS page.
struct GprsEnabling {
    bool lockNoIPChannelOn = false; // what the Modes page's lock box is told
    bool controls = false;          // every control but the two on/off radios
    bool servers2 = false;          // GB_GPRS_Servers2 with the radios, port labels and ports of servers 4..6
    std::array<bool, 6> ip{};       // E_GPRS_IP_Server1..6
    std::array<bool, 6> name{};     // E_GPRS_DNS_Server1..6
    CaptionColor sims = CaptionColor::Grey;     // GB_GPRS_SIM1, GB_GPRS_SIM2
    CaptionColor servers1 = CaptionColor::Grey; // GB_GPRS_Servers1
    CaptionColor servers2Caption = CaptionColor::Grey;

    bool operator==(const GprsEnabling&) const = default;
};

struct GprsBinding {
    bool on = false;  // RB_GPRS_ON selected
    bool off = false; // RB_GPRS_OFF selected (neither until the first Redraw)
    std::array<std::string, 2> apn;      // E_GPRS_APN1, 2 (UTF-8, "." shown)
    std::array<std::string, 2> login;    // E_GPRS_Login1, 2
    std::array<std::string, 2> password; // E_GPRS_Password1, 2
    std::array<ServerRow, 6> servers;    // k = 1..6: SIM-1 servers 1..3, SIM-2 servers 1..3
    bool equal = false;                  // CB_GPRS_Equal

    // Redraw_GPRS. With "=" derived checked, the SIM-1 servers are stored
    // and copied onto the SIM-2 servers of the configuration at once.
    void Redraw(T_Command_DEVICE& work);
    void UnLoad(T_Command_DEVICE& work) const;
    // Redraw_GPRS_Server and Unload_GPRS_Server: the three servers of a SIM card.
    void RedrawServers(const T_Command_DEVICE& work, int sim);
    void UnloadServers(T_Command_DEVICE& work, int sim) const;
    // The copying part of GPRS_EqualElements: while "=" is checked the
    // SIM-1 rows are stored, copied onto the SIM-2 servers of the
    // configuration and shown in the SIM-2 rows.
    void EqualElements(T_Command_DEVICE& work);

    // GPRS_EnableElements followed by GPRS_EqualElements.
    GprsEnabling Enabling() const;

    // While "=" is checked, typing into a SIM-1 address or port edit, or
    // choosing a SIM-1 radio, changes the SIM-2 row the same way.
    void FollowAddresses(); // Event_GPRS_ServerChange: the six address edits
    void FollowPorts();     // Event_GPRS_PortChange: the three port edits
    void FollowRadio(int k); // RB_GPRS_IP_ServerClick / RB_GPRS_DNS_ServerClick, k = 1..6
};

class GprsPage : public EditorPage {
public:
    void Create(TFormMain& form, QWidget* tab) override;
    void Redraw(T_Command_DEVICE& work) override;
    void UnLoad(T_Command_DEVICE& work) override;

    void RB_GPRS_ActiveClick();
    void CB_GPRS_EqualClick();
    void ServerRadioClick(int k); // RB_GPRS_IP_ServerClick / RB_GPRS_DNS_ServerClick
    void Event_GPRS_ServerChange();
    void Event_GPRS_PortChange();

private:
    void Show(const GprsBinding& b);
    void ShowServer(int k, const ServerRow& row);
    GprsBinding Read() const;
    void ApplyEnabling(const GprsEnabling& e);
    // GPRS_EqualElements on the configuration being edited.
    void EqualElements();

    TFormMain* form_ = nullptr;
    bool redrawing_ = false; // click handling is suppressed while Redraw sets the controls
    QRadioButton* RB_GPRS_OFF = nullptr;
    QRadioButton* RB_GPRS_ON = nullptr;
    std::array<CaptionGroupBox*, 2> GB_GPRS_SIM{};
    std::array<QLineEdit*, 2> E_GPRS_APN{};
    std::array<QLineEdit*, 2> E_GPRS_Login{};
    std::array<QLineEdit*, 2> E_GPRS_Password{};
    QCheckBox* CB_GPRS_Equal = nullptr;
    QLabel* L_GPRS_Equal1 = nullptr;
    QLabel* L_GPRS_Equal2 = nullptr;
    std::array<CaptionGroupBox*, 2> GB_GPRS_Servers{};
    std::array<QGroupBox*, 6> GB_GPRS_Server{};
    // RB_GPRS_IP_Server, RB_GPRS_DNS_Server, E_GPRS_IP_Server,
    // E_GPRS_DNS_Server, L_GPRS_Port and E_GPRS_Port of servers 1..6.
    std::array<ServerRowControls, 6> server_{};
};

} // namespace zavro::ui
