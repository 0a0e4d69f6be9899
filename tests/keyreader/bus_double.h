// A bus double for the reader's tests: the devices on it are changed by
// the test while the reader's worker polls it.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include <QString>

#include "keyreader/one_wire.h"

namespace zavro::keyreader::test {

// OWFS's simulated family-1 device 01.67C6697351FF: key code FF517369C667,
// typed last character first.
inline const QString kTypedA = QStringLiteral("766C963715FF");

inline Rom RomA() {
    Rom rom{0x01, 0x67, 0xC6, 0x69, 0x73, 0x51, 0xFF, 0};
    rom[7] = OneWireCrc8(rom.data(), 7);
    return rom;
}

// The devices on a bus double, changed by the test while the worker polls.
struct BusState {
    std::mutex mutex;
    std::vector<Rom> present;
    void Set(std::vector<Rom> devices) {
        const std::lock_guard lock(mutex);
        present = std::move(devices);
    }
};

class SharedBus : public OneWireBus {
public:
    explicit SharedBus(std::shared_ptr<BusState> state) : state_(std::move(state)) {}
    bool OpenSession() override { return true; }
    bool Setup() override { return true; }
    std::optional<Rom> Next() override {
        const std::lock_guard lock(state_->mutex);
        if (cursor_ < state_->present.size()) return state_->present[cursor_++];
        cursor_ = 0;
        return std::nullopt;
    }
    void EndSession() override {}

private:
    std::shared_ptr<BusState> state_;
    std::size_t cursor_ = 0;
};

} // namespace zavro::keyreader::test
