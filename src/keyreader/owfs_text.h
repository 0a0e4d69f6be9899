// What the reader says to OWFS and reads back from it, in plain C++: the
// adapter options given to the library's initialisation, and the devices
// of a bus directory listing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "keyreader/one_wire.h"

namespace zavro::keyreader {

// The options of OWFS's initialisation for the reader's adapter; empty
// when there is no adapter.
//   adapter: the installer's OWFS adapter text, which takes precedence when
//     it is not blank:
//       "usb"               the USB adapter DS9490R ("-u");
//       "/dev/..."          a DS2480B-based serial adapter on that device ("-d /dev/...");
//       "host:port", "host", ":port" or "port"   an owserver ("-s ...");
//       "-..."              OWFS's own options, used as they are (for example
//                           "--fake=01" for a simulated bus, "--link=/dev/ttyUSB0").
//   portDevice: the serial device of the work setting's port number
//     (empty for none), a DS2480B-based serial adapter.
// Device names are always asked for without aliases.
std::string OwfsInitText(const std::string& adapter, const std::string& portDevice);

// The owserver that OWFS's initialisation options name ("-s address",
// "--server=address" or "--server address"; the address "host:port",
// "host", ":port" or "port", host defaulting to localhost and port to
// 4304); none when they name no server or the address is not such.
struct ServerAddress {
    std::string host;
    std::uint16_t port = 0;
    bool operator==(const ServerAddress&) const = default;
};
std::optional<ServerAddress> OwserverOfInitText(const std::string& initText);

// The devices of an OWFS directory listing ("01.67C6697351FF/,28.4AEC29CDBAAB/,bus.0/,..."),
// in listing order: each entry named by a family and a serial number gives
// the ROM in byte order, its CRC computed. Other entries are skipped.
std::vector<Rom> ParseOwfsDirectory(const std::string& listing);

// The ROM of OWFS's "address" property: sixteen hexadecimal digits, ROM
// bytes 0 to 7; none when the text is not such.
std::optional<Rom> ParseOwfsAddress(const std::string& text);

} // namespace zavro::keyreader
