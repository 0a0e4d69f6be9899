// The controls the GPRS and Ethernet pages share: a server row (the radio
// pair "IP" / "DNS", the IPv4 edit, the name edit, the UDP port with its
// caption), the IPv4 edit itself and radio buttons with their hints.
#pragma once

#include <array>

#include <QString>

#include "ui/pages/address_form.h"

class QColor;
class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace zavro::ui {

class TIpv4Edit;

// The caption colours of a group in use and of one out of use.
enum class CaptionColor { Maroon, Grey };
QColor ColorOf(CaptionColor color);

struct ServerRowControls {
    QRadioButton* ip = nullptr;      // RB_<page>_IP_Server<n>
    QRadioButton* dns = nullptr;     // RB_<page>_DNS_Server<n>
    TIpv4Edit* ipEdit = nullptr;     // E_<page>_IP_Server<n>
    QLineEdit* nameEdit = nullptr;   // E_<page>_DNS_Server<n>
    QLabel* portLabel = nullptr;     // L_<page>_Port<n> "UDP-порт"
    QLineEdit* portEdit = nullptr;   // E_<page>_Port<n>
};

// The hint keys of a row: the IP radio and edit, the DNS radio and edit,
// the port and its caption.
struct ServerRowHints {
    int ip;
    int dns;
    int port;
};

// Builds the controls of server row n of a page ("GPRS", "LAN") into
// parent; the two radios are exclusive between themselves only.
ServerRowControls MakeServerRow(QWidget* parent, const QString& page, const QString& n,
                                const ServerRowHints& hints);
// Lays a row out at (left, top) across width pixels, on two lines: "IP"
// with the address and the port, "DNS" with the name. Returns its height.
int PlaceServerRow(const ServerRowControls& c, int left, int top, int width);

// Copies a row's values into its controls (the handlers of the controls
// are the caller's to hold back), and the controls' values into a row.
void ShowServerRow(const ServerRowControls& c, const ServerRow& row);
ServerRow ReadServerRow(const ServerRowControls& c);

// The IPv4 edit of an address, named.
TIpv4Edit* MakeIPv4Edit(QWidget* parent, const QString& name);

QRadioButton* MakeRadio(QWidget* parent, const QString& name, const QString& caption, int hintKey);
// The width a radio button needs for its caption.
int RadioWidth(const QRadioButton* radio);
// The height of a line of edits on a page.
int RowHeight(const QWidget* page);

} // namespace zavro::ui
