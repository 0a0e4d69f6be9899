// The text forms of network addresses on the GPRS and Ethernet pages.
//
// A text value of the configuration ends at ".", so an address is stored
// with "," where the screen shows ".":
//  - an IPv4 address as four groups of exactly three digits joined by ","
//    (192.168.1.5 is stored as 192,168,001,005);
//  - a server's DNS name as typed, without leading and trailing blanks,
//    with every "." stored as ","; a name field left empty is stored as the
//    address 000,000,000,000 (the points of "000.000.000.000" would end the
//    text in a file and the server's port would be lost with them); a name
//    of nothing but digits and "." as the IPv4 address it reads back as;
//  - a stored server text made only of digits and "," (the empty text
//    included) is read as an IPv4 address, "000.000.000.000" (what earlier
//    versions kept in memory for an empty name) as an empty DNS name, any
//    other as a DNS name.
// APNs, GPRS logins and passwords also keep "." as ",".
#pragma once

#include <string>

namespace zavro::ui {

// The address edits show this for "no address".
inline constexpr const char* kZeroAddress = "000.000.000.000";

// An address as the IPv4 edit shows it: four groups of three digits joined
// by "."; and as it is stored: joined by ",". Either way from any text.
std::string ShownIPv4(const std::string& text);
std::string StoredIPv4(const std::string& text);

// A stored text with every "," turned into "." (Windows-1251 in, UTF-8 out),
// and a typed text with every "." stored as "," (UTF-8 in, Windows-1251 out).
std::string ShownDotted(const std::string& stored);
std::string StoredDotted(const std::string& shown);

// A DNS name field as stored: without leading and trailing blanks (every
// character up to the blank), empty as "000,000,000,000", else "." as ",".
std::string StoredServerName(const std::string& shown);

// One server row of the GPRS or Ethernet page: the radio pair "IP" / "DNS",
// the IPv4 edit, the name edit and the UDP port edit, as they show.
struct ServerRow {
    bool dns = false;  // the "DNS" radio is selected, else the "IP" one
    std::string ip;    // the IPv4 edit: 010.000.000.001
    std::string name;  // the name edit (UTF-8)
    std::string port;  // the port edit

    // The row of a stored address and port.
    void Show(const std::string& stored, int portValue);
    // The address the row stores: the IPv4 edit's text for "IP", the name
    // for "DNS" (an IPv4 address for a name of digits and "." alone).
    std::string Address() const;
    // The port stored: 0 for an empty edit; none for a text that is no
    // number, which keeps the stored port.
    bool PortValue(int& value) const;

    // The IPv4 edit and the name edit are enabled with their radio while
    // the row's group is in use.
    bool IpEnabled(bool inUse) const { return inUse && !dns; }
    bool NameEnabled(bool inUse) const { return inUse && dns; }

    bool operator==(const ServerRow&) const = default;
};

} // namespace zavro::ui
