// The iButton reader's poll over a 1-Wire bus, in plain C++.
//
// A bus is reached in sessions: open a session, set the adapter up (once
// until it succeeds), take one step of the device search, end the session.
// Each poll is one such session. A search step reports the next device on
// the bus, the end of the search when it has gone past the last device
// (then the next step starts a new search), or that the adapter no longer
// answers. A device is known by its 64-bit ROM: byte 0 the family code,
// bytes 1..6 the serial number (least significant byte first), byte 7 the
// CRC.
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

// What one step of the device search found.
enum class SearchResult {
    Device, // a device: its ROM has been filled in
    End,    // no further device (an empty bus, or past the last device)
    Lost,   // the adapter did not answer (pulled out, its server gone)
};

// The 1-Wire bus the reader polls.
class OneWireBus {
public:
    virtual ~OneWireBus() = default;
    // Opens a session; false when no session could be opened (no adapter,
    // no library): the poll then does nothing more.
    virtual bool OpenSession() = 0;
    // Sets the adapter up; false when that failed.
    virtual bool Setup() = 0;
    // One step of the device search. After Lost the bus starts over from
    // its own initialisation at the next session.
    virtual SearchResult Next(Rom& rom) = 0;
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
// or after Forget. Polls that do not reach the adapter (no session, a
// failed set-up, a lost search) neither see nor age anything, so a key
// held on the reader while the adapter drops out and comes back is not
// typed again.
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
    // Whether the last poll reached the adapter: a session opened, the
    // adapter set up and the search answered. False before the first poll.
    bool AdapterAnswered() const { return answered_; }
    std::size_t SeenCount() const { return seen_.size(); }

private:
    struct Seen {
        Rom rom{};
        std::int16_t countdown = kCountdown;
    };
    std::map<std::string, Seen> seen_;
    bool setup_ = false;
    bool answered_ = false;
};

} // namespace zavro::keyreader
