#include "keyreader/one_wire.h"

namespace zavro::keyreader {

namespace {

void AppendHex(std::string& out, std::uint8_t byte) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0x0F];
}

} // namespace

std::string KeyCodeOfRom(const Rom& rom) {
    std::string code;
    code.reserve(12);
    for (int i = 6; i >= 1; --i) AppendHex(code, rom[static_cast<std::size_t>(i)]);
    return code;
}

std::string SeenKeyOfRom(const Rom& rom) {
    std::string key;
    key.reserve(16);
    for (int i = 7; i >= 0; --i) AppendHex(key, rom[static_cast<std::size_t>(i)]);
    return key;
}

std::uint8_t OneWireCrc8(const std::uint8_t* bytes, std::size_t count) {
    std::uint8_t crc = 0;
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t b = bytes[i];
        for (int bit = 0; bit < 8; ++bit) {
            const bool mix = ((crc ^ b) & 1) != 0;
            crc >>= 1;
            if (mix) crc ^= 0x8C;
            b >>= 1;
        }
    }
    return crc;
}

std::optional<std::string> KeyPoller::Poll(OneWireBus& bus) {
    answered_ = false;
    if (!bus.OpenSession()) return std::nullopt;
    std::optional<std::string> typed;
    if (!setup_) setup_ = bus.Setup();
    if (setup_) {
        Rom rom{};
        switch (bus.Next(rom)) {
        case SearchResult::Device: {
            answered_ = true;
            const std::string key = SeenKeyOfRom(rom);
            auto it = seen_.find(key);
            if (it == seen_.end()) {
                it = seen_.emplace(key, Seen{rom, kCountdown}).first;
                if (rom[0] == kKeyFamily) typed = KeyCodeOfRom(rom);
            }
            it->second.countdown = kCountdown;
            break;
        }
        case SearchResult::End:
            answered_ = true;
            // No device this time: every entry ages; one that has been
            // away long enough is dropped, so it is typed again on return.
            for (auto it = seen_.begin(); it != seen_.end();) {
                if (it->second.countdown <= 0) {
                    it = seen_.erase(it);
                } else {
                    --it->second.countdown;
                    ++it;
                }
            }
            break;
        case SearchResult::Lost:
            // Neither a sighting nor an empty bus: the table stays as it
            // is. The adapter that comes back is set up again.
            setup_ = false;
            break;
        }
    }
    bus.EndSession();
    return typed;
}

} // namespace zavro::keyreader
