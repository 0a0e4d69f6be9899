// The iButton reader's poll over a 1-Wire bus, in plain C++.
//
// A bus is reached in sessions: open a session, set the adapter up (once
// until it succeeds), take one step of the device search, end the session.
// Each poll is one such session. A search step reports the next device on
// the bus, or nothing when the search has gone past the last device (then
// the next step starts a new search). A device is known by its 64-bit ROM:
// byte 0 the family code, bytes 1..6 the serial number (least significant
// byte first), byte 7 the CRC.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace zavro::keyreader {

using Rom = std::array<std::uint8_t, 8>;

// iButtons (DS1990A and the like) carry family code 1; only they give a key code.
inline constexpr std::uint8_t kKeyFamily = 0x01;

// The 1-Wire bus the reader polls.
class OneWireBus {
public:
    virtual ~OneWireBus() = default;
    // Opens a session; false when no session could be opened (no adapter,
    // no library): the poll then does nothing more.
    virtual bool OpenSession() = 0;
    // Sets the adapter up; false when that failed.
    virtual bool Setup() = 0;
    // One step of the device search: the next device's ROM, or nothing
    // when no further device was found.
    virtual std::optional<Rom> Next() = 0;
    virtual void EndSession() = 0;
};

// The key code: the twelve upper-case hexadecimal digits of ROM bytes 6
// down to 1, the serial number with its most significant byte first.
std::string KeyCodeOfRom(const Rom& rom);

// The key of the seen-devices table: the sixteen upper-case hexadecimal
// digits of ROM bytes 7 down to 0.
std::string SeenKeyOfRom(const Rom& rom);

// The 1-Wire CRC-8 (polynomial x^8 + x^5 + x^4 + 1, reflected) of bytes;
// ROM byte 7 is that of bytes 0..6.
std::uint8_t OneWireCrc8(const std::uint8_t* bytes, std::size_t count);

// The poll of the reader and its table of recently seen devices. A device
// that stays on the reader is typed once; it is typed again only after 31
// polls in which the search reported no device since its last sighting,
// or after Forget.
class KeyPoller {
public:
    static constexpr std::int16_t kCountdown = 30;

    // One poll of the bus: the key code to type when a family-1 device was
    // seen that is not in the table, else nothing.
    std::optional<std::string> Poll(OneWireBus& bus);

    // Empties the table (the key-code editor is entered again).
    void Forget() { seen_.clear(); }
    // Clears the setup flag (the reader was closed): the next poll sets the adapter up again.
    void ResetSetup() { setup_ = false; }

    bool SetupDone() const { return setup_; }
    std::size_t SeenCount() const { return seen_.size(); }

private:
    struct Seen {
        Rom rom{};
        std::int16_t countdown = kCountdown;
    };
    std::map<std::string, Seen> seen_;
    bool setup_ = false;
};

} // namespace zavro::keyreader
