// A bus double for the reader's tests: the devices on it, and whether its
// adapter is there and answers, are changed by the test while the reader's
// worker polls it.
#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <QString>

#include "keyreader/one_wire.h"

namespace zavro::keyreader::test {

// OWFS's simulated family-1 device 01.67C6697351FF: key code FF517369C667,
// typed last character first.
inline const QString kTypedA = QStringLiteral("766C963715FF");
// The second one OWFS simulates, 01.4AEC29CDBAAB: key code ABBACD29EC4A.
inline const QString kTypedB = QStringLiteral("A4CE92DCABBA");

inline Rom RomA() {
    Rom rom{0x01, 0x67, 0xC6, 0x69, 0x73, 0x51, 0xFF, 0};
    rom[7] = OneWireCrc8(rom.data(), 7);
    return rom;
}

inline Rom RomB() {
    Rom rom{0x01, 0x4A, 0xEC, 0x29, 0xCD, 0xBA, 0xAB, 0};
    rom[7] = OneWireCrc8(rom.data(), 7);
    return rom;
}

// The adapter and the devices on a bus double.
struct BusState {
    std::mutex mutex;
    std::vector<Rom> present;
    // Sessions open only while the adapter is there (a USB adapter pulled
    // out); while it does not answer, sessions open but every search finds
    // it gone (an owserver stopped after the library was initialised).
    bool adapter = true;
    bool answering = true;
    // How long a failing call takes, as a library waiting for an adapter
    // that is not there.
    std::chrono::milliseconds failTime{0};
    // Counted by the bus: sessions opened, openings and searches that
    // failed, and calls made on the thread the test forbids (the window's).
    int sessions = 0;
    int failures = 0;
    int forbiddenCalls = 0;
    std::thread::id forbidden;

    void Set(std::vector<Rom> devices) {
        const std::lock_guard lock(mutex);
        present = std::move(devices);
    }
    void SetAdapter(bool there, bool answers = true) {
        const std::lock_guard lock(mutex);
        adapter = there;
        answering = answers;
    }
    void Forbid(std::thread::id thread, std::chrono::milliseconds failing) {
        const std::lock_guard lock(mutex);
        forbidden = thread;
        failTime = failing;
    }
};

class SharedBus : public OneWireBus {
public:
    explicit SharedBus(std::shared_ptr<BusState> state) : state_(std::move(state)) {}
    bool OpenSession() override {
        std::chrono::milliseconds wait{0};
        {
            const std::lock_guard lock(state_->mutex);
            Called();
            if (state_->adapter) {
                ++state_->sessions;
                return true;
            }
            ++state_->failures;
            wait = state_->failTime;
        }
        std::this_thread::sleep_for(wait);
        return false;
    }
    bool Setup() override { return true; }
    SearchResult Next(Rom& rom) override {
        std::chrono::milliseconds wait{0};
        {
            const std::lock_guard lock(state_->mutex);
            Called();
            if (state_->answering) {
                if (cursor_ < state_->present.size()) {
                    rom = state_->present[cursor_++];
                    return SearchResult::Device;
                }
                cursor_ = 0;
                return SearchResult::End;
            }
            ++state_->failures;
            cursor_ = 0;
            wait = state_->failTime;
        }
        std::this_thread::sleep_for(wait);
        return SearchResult::Lost;
    }
    void EndSession() override {}

private:
    void Called() {
        if (std::this_thread::get_id() == state_->forbidden) ++state_->forbiddenCalls;
    }

    std::shared_ptr<BusState> state_;
    std::size_t cursor_ = 0;
};

} // namespace zavro::keyreader::test
