#include "format/crc16.h"

#include <array>

namespace zavro {

namespace {

// Slicing by eight: table k gives the CRC change of a byte followed by k
// zero bytes, so eight bytes are taken with eight independent look-ups
// instead of a chain of eight dependent ones.
using Crc16Tables = std::array<std::array<std::uint16_t, 256>, 8>;

constexpr Crc16Tables MakeTables() {
    Crc16Tables t{};
    // Table 0: the bit-by-bit rule applied to every byte value once: crc XOR
    // byte, then eight shifts, each followed by XOR 0xA001 when the bit
    // shifted out was 1.
    for (unsigned b = 0; b < 256; ++b) {
        unsigned crc = b;
        for (int i = 0; i < 8; ++i)
            crc = (crc & 1u) ? (crc >> 1) ^ 0xA001u : crc >> 1;
        t[0][b] = static_cast<std::uint16_t>(crc);
    }
    for (std::size_t k = 1; k < t.size(); ++k)
        for (unsigned b = 0; b < 256; ++b)
            t[k][b] = static_cast<std::uint16_t>((t[k - 1][b] >> 8) ^ t[0][t[k - 1][b] & 0xFFu]);
    return t;
}

constexpr Crc16Tables kTables = MakeTables();

} // namespace

std::uint16_t Crc16Modbus(const std::uint8_t* data, std::size_t size, std::uint16_t crc) {
    const auto& t = kTables;
    while (size >= 8) {
        crc = static_cast<std::uint16_t>(
            t[7][(crc ^ data[0]) & 0xFFu] ^ t[6][((crc >> 8) ^ data[1]) & 0xFFu] ^ t[5][data[2]] ^
            t[4][data[3]] ^ t[3][data[4]] ^ t[2][data[5]] ^ t[1][data[6]] ^ t[0][data[7]]);
        data += 8;
        size -= 8;
    }
    for (std::size_t i = 0; i < size; ++i)
        crc = static_cast<std::uint16_t>((crc >> 8) ^ t[0][(crc ^ data[i]) & 0xFFu]);
    return crc;
}

} // namespace zavro
