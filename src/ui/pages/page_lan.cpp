/*
 * Converts between the device configuration and the widgets of the local-network page. LanBinding
 * holds the page as plain screen values: the mode, MAC, addresses, the DHCP and automatic-DNS
 * flags and three server rows. From those values it derives a LanEnabling that says what is
 * enabled, which group is shown and how each caption is coloured. Redraw goes configuration →
 * binding → widgets → enabling, and UnLoad goes widgets → binding → configuration. A radio checked
 * by the user recomputes the enabling from the widgets, but the redrawing_ flag blocks that while
 * Show fills them.
 */
#include "ui/pages/page_lan.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "format/writer.h"
#include "model/device.h"
#include "widgets/caption_group_box.h"
#include "widgets/hints.h"
#include "widgets/ipv4_edit.h"
#include "widgets/look.h"
#include "ui/mainwindow.h"
#include "ui/pages/page_mode.h"
#include "ui/pages/page_parts.h"

namespace zavro::ui {

// ---- Binding ------------------------------------------------------------------

std::string LanBinding::ShownMac(const std::string& stored) {
    std::string text = stored;
    // The stored MAC text is regrouped for display with hex digits and '-' separators; the result
    // is only shown, because UnLoad never writes a MAC back.
    FormatCodeGroups(text, kHexDigits, '-', '0', 4, -12, true);
    return text;
}

void LanBinding::Redraw(const T_Command_DEVICE& work) {
    const int stored = work.Get_LanMode();
    // Any stored mode other than 1 or 2 is shown as off, so a stored 5 reads as 0 and UnLoad later
    // writes back 0.
    mode = stored == 1 || stored == 2 ? stored : 0;
    mac = ShownMac(work.Get_MacAddress());
    ip = ShownIPv4(work.Get_LanIP());
    mask = ShownIPv4(work.Get_LanMask());
    gateway = ShownIPv4(work.Get_LanGateway());
    dhcp = ip == kZeroAddress && mask == kZeroAddress && gateway == kZeroAddress;
    dns = ShownIPv4(work.Get_LanDNS());
    // Automatic DNS is inferred the same way, from a zero DNS address.
    dnsAuto = dns == kZeroAddress;
    // The configuration numbers servers 1 to 3, while the array holds them at 0 to 2.
    for (int n = 1; n <= 3; ++n) servers[n - 1].Show(work.Get_LanServer(n), work.Get_LanPort(n));
}

void LanBinding::UnLoad(T_Command_DEVICE& work) const {
    work.Set_LanMode(mode);
    // With DHCP chosen, the shown address, mask and gateway are dropped and an empty text goes to
    // StoredIPv4 in their place.
    work.Set_LanIP(StoredIPv4(dhcp ? std::string() : ip));
    work.Set_LanMask(StoredIPv4(dhcp ? std::string() : mask));
    work.Set_LanGateway(StoredIPv4(dhcp ? std::string() : gateway));
    work.Set_LanDNS(StoredIPv4(dnsAuto ? std::string() : dns));
    for (int n = 1; n <= 3; ++n) {
        const ServerRow& row = servers[n - 1];
        work.Set_LanServer(n, row.Address());
        int port = 0;
        // The port is written only when the row's port text yields a value; otherwise the stored
        // port is left as it was.
        if (row.PortValue(port)) work.Set_LanPort(n, port);
    }
}

// Example: mode 1, dhcp true, dnsAuto false gives controls on, the Ethernet group shown with a
// maroon caption, the address edits off and the DNS edit on.
LanEnabling LanBinding::Enabling() const {
    LanEnabling e;
    const bool used = mode != 0;
    // Handed to the mode page by ApplyEnabling, so that page follows whether the network is in
    // use.
    e.lockNoIPChannelOn = used;
    e.controls = used;
    e.offShown = mode == 0;
    // In mode 0 the Ethernet group stays shown, and the off panel is laid over it.
    e.ethernetShown = mode != 2;
    e.wifiShown = mode == 2;
    const auto color = [](bool maroon) { return maroon ? CaptionColor::Maroon : CaptionColor::Grey; };
    e.ethernet = color(mode == 1);
    e.wifi = color(mode == 2);
    // The DNS caption is maroon only in Ethernet mode, while the servers caption is maroon in both
    // used modes.
    e.dns = color(mode == 1);
    e.servers = color(used);
    e.addresses = used && !dhcp;
    e.dnsEdit = used && !dnsAuto;
    for (int n = 0; n < 3; ++n) {
        // Each server row decides for itself whether its IP and name edits are enabled, given
        // whether the network is used.
        e.ip[n] = servers[n].IpEnabled(used);
        e.name[n] = servers[n].NameEnabled(used);
    }
    return e;
}

// ---- View ---------------------------------------------------------------------

namespace {

constexpr int kLeft = 8;
constexpr int kColumn = 340;
constexpr int kAddressWidth = 110;

// A hint key of 0 or below sets no hint; the Wi-Fi group passes 0.
CaptionGroupBox* MakeGroup(QWidget* parent, const char* name, const QString& title, int hintKey) {
    auto* group = new CaptionGroupBox(title, parent);
    group->setObjectName(QString::fromLatin1(name));
    if (hintKey > 0) SetControlHint(group, hintKey);
    return group;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QWidget* buddy, int hintKey) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setBuddy(buddy);
    if (hintKey > 0) SetControlHint(label, hintKey);
    return label;
}

// A caption and its edit on one line; returns the y below them.
int PlaceLabeled(QLabel* label, QWidget* edit, int left, int captionWidth, int top, int editWidth, int h) {
    label->setGeometry(left, top, captionWidth, h);
    edit->setGeometry(left + captionWidth, top, editWidth, h);
    return top + h + 3;
}

int CaptionWidth(std::initializer_list<const QLabel*> labels) {
    int w = 0;
    // The widest caption plus 8 pixels, so the edits of one group line up in a column; an empty
    // list gives 0.
    for (const QLabel* l : labels) w = std::max(w, l->fontMetrics().horizontalAdvance(l->text()) + 8);
    return w;
}

} // namespace

void LanPage::Create(TFormMain& form, QWidget* tab) {
    form_ = &form;
    const int h = RowHeight(tab);
    // Contents of each group start below its title, one font height plus 8 pixels down.
    const int title = tab->fontMetrics().height() + 8;

    // The mode radios along the top.
    auto* modes = new QButtonGroup(tab);
    RB_LAN_OFF = MakeRadio(tab, QStringLiteral("RB_LAN_OFF"), QStringLiteral("Выкл."), 1301);
    RB_LAN_ETH = MakeRadio(tab, QStringLiteral("RB_LAN_ETH"), QStringLiteral("Ethernet"), 1302);
    RB_LAN_WIFI = MakeRadio(tab, QStringLiteral("RB_LAN_WIFI"), QStringLiteral("Wi-Fi"), 1303);
    int x = kLeft + 8;
    for (QRadioButton* r : {RB_LAN_OFF, RB_LAN_ETH, RB_LAN_WIFI}) {
        modes->addButton(r);
        r->setGeometry(x, 4, RadioWidth(r), h);
        x += RadioWidth(r) + 16;
    }
    // Every group starts below the row of mode radios.
    const int top = 4 + h + 4;

    // The Ethernet group: MAC address, DHCP or the own addresses, the DNS server.
    GB_LAN_Ethernet = MakeGroup(tab, "GB_LAN_Ethernet", QStringLiteral("Параметры Ethernet-подключения:"), 1310);
    // The width inside the column, leaving 8 pixels on each side.
    const int inner = kColumn - 16;
    E_LAN_Eth_MAC = new QLineEdit(GB_LAN_Ethernet);
    E_LAN_Eth_MAC->setObjectName(QStringLiteral("E_LAN_Eth_MAC"));
    E_LAN_Eth_MAC->setReadOnly(true);
    SetControlColor(E_LAN_Eth_MAC, FaceColor());
    SetControlHint(E_LAN_Eth_MAC, 1304);
    L_LAN_Eth_MAC = MakeLabel(GB_LAN_Ethernet, "L_LAN_Eth_MAC", QStringLiteral("МАС-адрес:"), E_LAN_Eth_MAC, 1304);
    {
        QFont italic = L_LAN_Eth_MAC->font();
        italic.setItalic(true);
        L_LAN_Eth_MAC->setFont(italic);
        SetTextColor(L_LAN_Eth_MAC, Gray());
    }
    auto* addressing = new QButtonGroup(GB_LAN_Ethernet);
    RB_LAN_DHCP = MakeRadio(GB_LAN_Ethernet, QStringLiteral("RB_LAN_DHCP"),
                            QStringLiteral("получить IP-адрес автоматически"), 1311);
    RB_LAN_StaticIP = MakeRadio(GB_LAN_Ethernet, QStringLiteral("RB_LAN_StaticIP"),
                                QStringLiteral("Использовать адрес, маску сети и шлюз"), 1312);
    addressing->addButton(RB_LAN_DHCP);
    addressing->addButton(RB_LAN_StaticIP);
    E_LAN_IP = MakeIPv4Edit(GB_LAN_Ethernet, QStringLiteral("E_LAN_IP"));
    E_LAN_Mask = MakeIPv4Edit(GB_LAN_Ethernet, QStringLiteral("E_LAN_Mask"));
    E_LAN_GateWay = MakeIPv4Edit(GB_LAN_Ethernet, QStringLiteral("E_LAN_GateWay"));
    SetControlHint(E_LAN_IP, 1313);
    SetControlHint(E_LAN_Mask, 1314);
    SetControlHint(E_LAN_GateWay, 1315);
    L_LAN_IP = MakeLabel(GB_LAN_Ethernet, "L_LAN_IP", QStringLiteral("IP-адрес"), E_LAN_IP, 1313);
    L_LAN_Mask = MakeLabel(GB_LAN_Ethernet, "L_LAN_Mask", QStringLiteral("Маска подсети"), E_LAN_Mask, 1314);
    L_LAN_GateWay = MakeLabel(GB_LAN_Ethernet, "L_LAN_GateWay", QStringLiteral("Шлюз сети"), E_LAN_GateWay, 1315);
    int y = title;
    const int macCaption = CaptionWidth({L_LAN_Eth_MAC});
    y = PlaceLabeled(L_LAN_Eth_MAC, E_LAN_Eth_MAC, 8, macCaption, y, kAddressWidth, h) + 2;
    RB_LAN_DHCP->setGeometry(8, y, inner, h);
    y += h + 2;
    RB_LAN_StaticIP->setGeometry(8, y, inner, h);
    y += h + 3;
    const int indent = 28;
    const int captions = CaptionWidth({L_LAN_IP, L_LAN_Mask, L_LAN_GateWay});
    y = PlaceLabeled(L_LAN_IP, E_LAN_IP, indent, captions, y, kAddressWidth, h);
    y = PlaceLabeled(L_LAN_Mask, E_LAN_Mask, indent, captions, y, kAddressWidth, h);
    y = PlaceLabeled(L_LAN_GateWay, E_LAN_GateWay, indent, captions, y, kAddressWidth, h) + 2;
    GB_LAN_DNS = MakeGroup(GB_LAN_Ethernet, "GB_LAN_DNS", QStringLiteral("Параметры DNS-сервера:"), 1320);
    auto* dnsChoice = new QButtonGroup(GB_LAN_DNS);
    RB_LAN_DNS_Auto = MakeRadio(GB_LAN_DNS, QStringLiteral("RB_LAN_DNS_Auto"),
                                QStringLiteral("Получить адрес DNS-сервера автоматически"), 1321);
    RB_LAN_DNS_Manual = MakeRadio(GB_LAN_DNS, QStringLiteral("RB_LAN_DNS_Manual"),
                                  QStringLiteral("Использовать DNS-сервер"), 1322);
    dnsChoice->addButton(RB_LAN_DNS_Auto);
    dnsChoice->addButton(RB_LAN_DNS_Manual);
    // Automatic DNS is the default until a Redraw sets the real choice.
    RB_LAN_DNS_Auto->setChecked(true);
    E_LAN_DNS = MakeIPv4Edit(GB_LAN_DNS, QStringLiteral("E_LAN_DNS"));
    SetControlHint(E_LAN_DNS, 1323);
    int dy = title;
    RB_LAN_DNS_Auto->setGeometry(8, dy, inner - 16, h);
    dy += h + 2;
    const int manual = RadioWidth(RB_LAN_DNS_Manual);
    RB_LAN_DNS_Manual->setGeometry(8, dy, manual, h);
    E_LAN_DNS->setGeometry(8 + manual + 4, dy, kAddressWidth, h);
    dy += h + 6;
    // The DNS group sits inside the Ethernet group; its height is known only after its contents
    // are placed.
    GB_LAN_DNS->setGeometry(8, y, inner, dy);
    y += dy + 6;
    // The Wi-Fi group and the off panel reuse this height so that they cover exactly the same
    // area.
    const int groupHeight = y;
    GB_LAN_Ethernet->setGeometry(kLeft, top, kColumn, groupHeight);

    // The Wi-Fi group at the same place. Its SSID and password have no
    // place in the configuration: they are read-only and show nothing, so
    // that nothing typed there would be silently dropped.
    GB_LAN_WiFi = MakeGroup(tab, "GB_LAN_WiFi", QStringLiteral("Параметры Wi-Fi-подключения:"), 0);
    E_LAN_WiFi_Name = MakeEdit(GB_LAN_WiFi, "E_LAN_WiFi_Name", 32, std::nullopt);
    E_LAN_WiFi_Pass = MakeEdit(GB_LAN_WiFi, "E_LAN_WiFi_Pass", 32, std::nullopt);
    // The Wi-Fi MAC edit shows the fixed text LanBinding::kWiFiMac and is never refreshed by Show.
    E_LAN_WiFi_MAC = new QLineEdit(QString::fromLatin1(LanBinding::kWiFiMac), GB_LAN_WiFi);
    E_LAN_WiFi_MAC->setObjectName(QStringLiteral("E_LAN_WiFi_MAC"));
    for (QLineEdit* e : {E_LAN_WiFi_Name, E_LAN_WiFi_Pass, E_LAN_WiFi_MAC}) {
        e->setReadOnly(true);
        SetControlColor(e, FaceColor());
    }
    SetControlHint(E_LAN_WiFi_Name, 1330);
    SetControlHint(E_LAN_WiFi_Pass, 1331);
    SetControlHint(E_LAN_WiFi_MAC, 1305);
    L_LAN_WiFi_Name = MakeLabel(GB_LAN_WiFi, "L_LAN_WiFi_Name", QStringLiteral("SSID"), E_LAN_WiFi_Name, 1330);
    L_LAN_WiFi_Pass = MakeLabel(GB_LAN_WiFi, "L_LAN_WiFi_Pass", QStringLiteral("Пароль"), E_LAN_WiFi_Pass, 1331);
    L_LAN_WiFi_MAC = MakeLabel(GB_LAN_WiFi, "L_LAN_WiFi_MAC", QStringLiteral("МАС-адрес:"), E_LAN_WiFi_MAC, 1305);
    const int wifiCaptions = CaptionWidth({L_LAN_WiFi_Name, L_LAN_WiFi_Pass, L_LAN_WiFi_MAC});
    y = title;
    y = PlaceLabeled(L_LAN_WiFi_Name, E_LAN_WiFi_Name, 8, wifiCaptions, y, 180, h);
    y = PlaceLabeled(L_LAN_WiFi_Pass, E_LAN_WiFi_Pass, 8, wifiCaptions, y, 180, h);
    PlaceLabeled(L_LAN_WiFi_MAC, E_LAN_WiFi_MAC, 8, wifiCaptions, y, kAddressWidth, h);
    GB_LAN_WiFi->setGeometry(kLeft, top, kColumn, groupHeight);
    GB_LAN_WiFi->hide();

    // "Not used", over the Ethernet group.
    GB_LAN_OFF = new QGroupBox(tab);
    GB_LAN_OFF->setObjectName(QStringLiteral("GB_LAN_OFF"));
    L_LAN_OFF = new QLabel(QStringLiteral("Локальная сеть не используется"), GB_LAN_OFF);
    L_LAN_OFF->setObjectName(QStringLiteral("L_LAN_OFF"));
    L_LAN_OFF->setAlignment(Qt::AlignCenter);
    GB_LAN_OFF->setGeometry(kLeft, top, kColumn, groupHeight);
    L_LAN_OFF->setGeometry(4, 4, kColumn - 8, groupHeight - 8);
    // The filled background lets the panel hide the Ethernet group under it, which stays shown in
    // mode 0.
    GB_LAN_OFF->setAutoFillBackground(true);
    GB_LAN_OFF->hide();

    // The servers, on the right.
    GB_LAN_Servers = MakeGroup(tab, "GB_LAN_Servers", QStringLiteral("Параметры серверов приема сообщений:"), 1340);
    // The servers take what remains of the 716-pixel page to the right of the column: 716 - 16 -
    // 340 - 8 = 352.
    const int serversWidth = 716 - 2 * kLeft - kColumn - 8;
    y = title;
    for (int n = 0; n < 3; ++n) {
        const QString number = QString::number(n + 1);
        server_[n] = MakeServerRow(GB_LAN_Servers, QStringLiteral("LAN"), number, {1342, 1343, 1344});
        L_LAN_Server[n] = new QLabel("№" + number, GB_LAN_Servers);
        L_LAN_Server[n]->setObjectName("L_LAN_Server_" + number);
        // Sized by the widest label "№3", so all three rows start at the same x.
        const int label = L_LAN_Server[n]->fontMetrics().horizontalAdvance(QStringLiteral("№3")) + 8;
        L_LAN_Server[n]->setGeometry(8, y, label, h);
        // PlaceServerRow gives the height the row used; 10 pixels separate the rows.
        y += PlaceServerRow(server_[n], 8 + label, y, serversWidth - 16 - label) + 10;
    }
    // The servers group is at least as tall as the left column.
    GB_LAN_Servers->setGeometry(kLeft + kColumn + 8, top, serversWidth, std::max(y, groupHeight));

    // Every radio of the page keeps the enabling up to date.
    for (QRadioButton* r : {RB_LAN_OFF, RB_LAN_ETH, RB_LAN_WIFI, RB_LAN_DHCP, RB_LAN_StaticIP, RB_LAN_DNS_Auto,
                            RB_LAN_DNS_Manual})
        QObject::connect(r, &QRadioButton::toggled, r, [this](bool checked) {
            // Only the radio that becomes checked reacts, so one click recomputes once rather than
            // also for the radio being unchecked. During Show the widgets are half filled, so
            // nothing is recomputed.
            if (checked && !redrawing_) LAN_EnableElements();
        });
    for (const ServerRowControls& c : server_)
        for (QRadioButton* r : {c.ip, c.dns})
            QObject::connect(r, &QRadioButton::toggled, r, [this](bool checked) {
                if (checked && !redrawing_) LAN_EnableElements();
            });

    // Create_LAN ends by hiding the Wi-Fi radio: only "Выкл." and
    // "Ethernet" can be chosen.
    RB_LAN_WIFI->hide();
}

void LanPage::Show(const LanBinding& b) {
    // Set for the whole of Show so that the toggled handlers of Create do not recompute the
    // enabling from partly filled widgets.
    redrawing_ = true;
    (b.mode == 2 ? RB_LAN_WIFI : b.mode == 1 ? RB_LAN_ETH : RB_LAN_OFF)->setChecked(true);
    E_LAN_Eth_MAC->setText(Qs(b.mac));
    E_LAN_IP->SetAddress(Qs(b.ip));
    E_LAN_Mask->SetAddress(Qs(b.mask));
    E_LAN_GateWay->SetAddress(Qs(b.gateway));
    (b.dhcp ? RB_LAN_DHCP : RB_LAN_StaticIP)->setChecked(true);
    E_LAN_DNS->SetAddress(Qs(b.dns));
    (b.dnsAuto ? RB_LAN_DNS_Auto : RB_LAN_DNS_Manual)->setChecked(true);
    for (int n = 0; n < 3; ++n) ShowServerRow(server_[n], b.servers[n]);
    redrawing_ = false;
}

LanBinding LanPage::Read() const {
    LanBinding b;
    // Read takes the mode from the checked radio; none checked reads as 0.
    b.mode = RB_LAN_WIFI->isChecked() ? 2 : RB_LAN_ETH->isChecked() ? 1 : 0;
    // Read back for completeness only, since LanBinding::UnLoad ignores mac.
    b.mac = Ss(E_LAN_Eth_MAC->text());
    b.dhcp = RB_LAN_DHCP->isChecked();
    b.ip = Ss(E_LAN_IP->Address());
    b.mask = Ss(E_LAN_Mask->Address());
    b.gateway = Ss(E_LAN_GateWay->Address());
    b.dnsAuto = RB_LAN_DNS_Auto->isChecked();
    b.dns = Ss(E_LAN_DNS->Address());
    for (int n = 0; n < 3; ++n) b.servers[n] = ReadServerRow(server_[n]);
    return b;
}

void LanPage::ApplyEnabling(const LanEnabling& e) {
    QWidget* const page[] = {GB_LAN_Ethernet, RB_LAN_StaticIP, RB_LAN_DHCP, GB_LAN_Servers, GB_LAN_DNS,
                             RB_LAN_DNS_Auto, RB_LAN_DNS_Manual, L_LAN_Eth_MAC, E_LAN_Eth_MAC, GB_LAN_WiFi,
                             L_LAN_WiFi_Name, E_LAN_WiFi_Name, L_LAN_WiFi_Pass, E_LAN_WiFi_Pass, L_LAN_WiFi_MAC,
                             E_LAN_WiFi_MAC, GB_LAN_OFF, L_LAN_OFF};
    // One switch for every control of the page, the off panel included; the finer switches below
    // override parts of it.
    for (QWidget* w : page) w->setEnabled(e.controls);
    for (int n = 0; n < 3; ++n) {
        const ServerRowControls& c = server_[n];
        for (QWidget* w : {static_cast<QWidget*>(L_LAN_Server[n]), static_cast<QWidget*>(c.ip),
                           static_cast<QWidget*>(c.dns), static_cast<QWidget*>(c.portLabel),
                           static_cast<QWidget*>(c.portEdit)})
            w->setEnabled(e.controls);
        // The per-row edits follow the row's own choice instead of the page-wide switch.
        c.ipEdit->setEnabled(e.ip[n]);
        c.nameEdit->setEnabled(e.name[n]);
    }
    for (QWidget* w : {static_cast<QWidget*>(L_LAN_IP), static_cast<QWidget*>(E_LAN_IP),
                       static_cast<QWidget*>(L_LAN_Mask), static_cast<QWidget*>(E_LAN_Mask),
                       static_cast<QWidget*>(L_LAN_GateWay), static_cast<QWidget*>(E_LAN_GateWay)})
        w->setEnabled(e.addresses);
    E_LAN_DNS->setEnabled(e.dnsEdit);
    GB_LAN_Ethernet->setVisible(e.ethernetShown);
    GB_LAN_WiFi->setVisible(e.wifiShown);
    GB_LAN_OFF->setVisible(e.offShown);
    // Raised so the off panel lies above the Ethernet group, which stays visible in mode 0.
    if (e.offShown) GB_LAN_OFF->raise();
    GB_LAN_Ethernet->SetCaptionColor(ColorOf(e.ethernet));
    GB_LAN_WiFi->SetCaptionColor(ColorOf(e.wifi));
    GB_LAN_DNS->SetCaptionColor(ColorOf(e.dns));
    GB_LAN_Servers->SetCaptionColor(ColorOf(e.servers));
    // When no mode page is registered, nothing more happens.
    if (ModePage* modes = FindModePage(*form_)) modes->Mode_LockNoIP_LAN_Enable(e.lockNoIPChannelOn);
}

// Works from the widgets as they stand, not from the configuration, so it reflects unsaved
// choices.
void LanPage::LAN_EnableElements() { ApplyEnabling(Read().Enabling()); }

void LanPage::Redraw(T_Command_DEVICE& work) {
    LanBinding b;
    b.Redraw(work);
    Show(b);
    // The enabling is applied directly here, because the radio handlers were blocked during Show.
    ApplyEnabling(b.Enabling());
}

// The binding is built afresh from the widgets; nothing from the last Redraw is kept.
void LanPage::UnLoad(T_Command_DEVICE& work) { Read().UnLoad(work); }

} // namespace zavro::ui
