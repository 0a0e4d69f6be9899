// The page "Ethernet" (Tab_LAN): whether and how the panel uses the local
// network (off, Ethernet, Wi-Fi), its own address, mask and gateway or
// DHCP, its DNS server or automatic DNS, its MAC address, and three
// receiving servers reached over the local network. DHCP and automatic DNS
// are not stored as such: they store all-zero addresses, and an all-zero
// address shows them chosen.
#pragma once

#include <array>
#include <string>

#include "ui/page.h"
#include "ui/pages/address_form.h"
#include "ui/pages/server_view.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace zavro::ui {

class CaptionGroupBox;
class TIpv4Edit;

// Every enabled state, visibility and caption colour of the Ethernet page.
struct LanEnabling {
    bool lockNoIPChannelOn = false; // what the Modes page's lock box is told
    bool controls = false;          // every control but the three mode radios
    bool offShown = false;          // GB_LAN_OFF, lying over the Ethernet group
    bool ethernetShown = false;     // GB_LAN_Ethernet
    bool wifiShown = false;         // GB_LAN_WiFi
    CaptionColor ethernet = CaptionColor::Grey;
    CaptionColor wifi = CaptionColor::Grey;
    CaptionColor dns = CaptionColor::Grey;
    CaptionColor servers = CaptionColor::Grey;
    bool addresses = false;         // the own address, mask and gateway rows (LAN_DHCP_Disable)
    bool dnsEdit = false;           // E_LAN_DNS (LAN_DNS_Auto_Disable)
    std::array<bool, 3> ip{};       // E_LAN_IP_Server1..3
    std::array<bool, 3> name{};     // E_LAN_DNS_Server1..3

    bool operator==(const LanEnabling&) const = default;
};

struct LanBinding {
    // The fixed text of the Wi-Fi group's MAC address.
    static constexpr const char* kWiFiMac = "1234-5678-9012";

    int mode = 0;          // 0 RB_LAN_OFF, 1 RB_LAN_ETH, 2 RB_LAN_WIFI (hidden) selected
    std::string mac;       // E_LAN_Eth_MAC: XXXX-XXXX-XXXX
    bool dhcp = false;     // RB_LAN_DHCP selected, else RB_LAN_StaticIP
    std::string ip;        // E_LAN_IP, as shown: 192.168.001.005
    std::string mask;      // E_LAN_Mask
    std::string gateway;   // E_LAN_GateWay
    bool dnsAuto = true;   // RB_LAN_DNS_Auto selected, else RB_LAN_DNS_Manual
    std::string dns;       // E_LAN_DNS
    std::array<ServerRow, 3> servers;

    void Redraw(const T_Command_DEVICE& work);
    // Stores the addresses and servers whatever the mode: switching the
    // network off clears nothing.
    void UnLoad(T_Command_DEVICE& work) const;

    // LAN_EnableElements with the address and server radios as they are.
    LanEnabling Enabling() const;

    // The MAC address as shown: twelve hexadecimal digits in groups of four.
    static std::string ShownMac(const std::string& stored);
};

class LanPage : public EditorPage {
public:
    void Create(TFormMain& form, QWidget* tab) override;
    void Redraw(T_Command_DEVICE& work) override;
    void UnLoad(T_Command_DEVICE& work) override;

    // RB_LAN_ActiveClick, RB_LAN_DHCP_Click, RB_LAN_DNS_Click and
    // RB_LAN_IP_DNS_ServerClick: the enabling follows the radios.
    void LAN_EnableElements();

private:
    void Show(const LanBinding& b);
    LanBinding Read() const;
    void ApplyEnabling(const LanEnabling& e);

    TFormMain* form_ = nullptr;
    bool redrawing_ = false;
    QRadioButton* RB_LAN_OFF = nullptr;
    QRadioButton* RB_LAN_ETH = nullptr;
    QRadioButton* RB_LAN_WIFI = nullptr;
    CaptionGroupBox* GB_LAN_Ethernet = nullptr;
    QLabel* L_LAN_Eth_MAC = nullptr;
    QLineEdit* E_LAN_Eth_MAC = nullptr;
    QRadioButton* RB_LAN_DHCP = nullptr;
    QRadioButton* RB_LAN_StaticIP = nullptr;
    QLabel* L_LAN_IP = nullptr;
    TIpv4Edit* E_LAN_IP = nullptr;
    QLabel* L_LAN_Mask = nullptr;
    TIpv4Edit* E_LAN_Mask = nullptr;
    QLabel* L_LAN_GateWay = nullptr;
    TIpv4Edit* E_LAN_GateWay = nullptr;
    CaptionGroupBox* GB_LAN_DNS = nullptr;
    QRadioButton* RB_LAN_DNS_Auto = nullptr;
    QRadioButton* RB_LAN_DNS_Manual = nullptr;
    TIpv4Edit* E_LAN_DNS = nullptr;
    CaptionGroupBox* GB_LAN_WiFi = nullptr;
    QLabel* L_LAN_WiFi_Name = nullptr;
    QLineEdit* E_LAN_WiFi_Name = nullptr;
    QLabel* L_LAN_WiFi_Pass = nullptr;
    QLineEdit* E_LAN_WiFi_Pass = nullptr;
    QLabel* L_LAN_WiFi_MAC = nullptr;
    QLineEdit* E_LAN_WiFi_MAC = nullptr;
    QGroupBox* GB_LAN_OFF = nullptr;
    QLabel* L_LAN_OFF = nullptr;
    CaptionGroupBox* GB_LAN_Servers = nullptr;
    std::array<QLabel*, 3> L_LAN_Server{};
    // RB_LAN_IP_Server, RB_LAN_DNS_Server, E_LAN_IP_Server,
    // E_LAN_DNS_Server, L_LAN_Port and E_LAN_Port of servers 1..3.
    std::array<ServerRowControls, 3> server_{};
};

} // namespace zavro::ui
