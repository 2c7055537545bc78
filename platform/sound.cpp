// The emulated PC speaker of the older Windows family and the tone of the NT family.
#include "platform/sound.h"

#include <cstdint>
#include <mutex>

#include "platform/intern.h"
#include "platform/system.h"

namespace platform {

namespace {

constexpr std::uint32_t kTimerClock = 1193181;

// The emulated PC speaker: port 0x61 and timer channel 2.
struct Speaker {
    std::mutex m;
    SpeakerState s;
    bool low_next = true;          // channel 2 takes the low byte next
    bool sounding = false;
    std::uint32_t since = 0;       // tick at which the current tone began
    std::uint32_t frequency = 0;
};

Speaker& sp() {
    static Speaker s;
    return s;
}

std::uint32_t current_frequency(const SpeakerState& s) {
    return s.divisor == 0 ? kTimerClock / 65536 : kTimerClock / s.divisor;
}


// Called with the lock held after every change of the device.
void update(Speaker& k) {
    bool on = (k.s.port61 & 3) == 3;
    std::uint32_t f = current_frequency(k.s);
    std::uint32_t now = tick_count();
    if (k.sounding && (!on || f != k.frequency)) {
        // A tone that did not last a tick (the divisor set right after switching on) is no tone.
        if (seams::recording_tones() && now != k.since)
            seams::record_tone(k.frequency, now - k.since, false);
        k.sounding = false;
    }
    if (on && !k.sounding) {
        k.sounding = true;
        k.since = now;
        k.frequency = f;
    }
    if (seams::recording_tones()) return;
    speaker_sound(on, f);
}

}  // namespace

void beep(std::uint32_t frequency, std::uint32_t ms) {
    if (seams::recording_tones()) {
        seams::record_tone(frequency, ms, true);
        return;
    }
    if (!play_square(frequency, ms)) sleep_ms(ms);
}

void port_out(std::uint16_t port, std::uint8_t value) {
    auto& k = sp();
    std::lock_guard lock(k.m);
    switch (port) {
        case 0x61:
            k.s.port61 = value;
            break;
        case 0x43:
            k.s.mode = value;
            ++k.s.mode_writes;
            k.low_next = true;
            break;
        case 0x42:
            if (k.low_next)
                k.s.divisor = static_cast<std::uint16_t>((k.s.divisor & 0xFF00) | value);
            else
                k.s.divisor = static_cast<std::uint16_t>((k.s.divisor & 0x00FF) | (value << 8));
            k.low_next = !k.low_next;
            ++k.s.divisor_writes;
            if (!k.low_next) return;  // the counter takes the new value with its high byte
            break;
        default:
            return;
    }
    update(k);
}

std::uint8_t port_in(std::uint16_t port) {
    auto& k = sp();
    std::lock_guard lock(k.m);
    if (port == 0x61) return k.s.port61;
    return 0xFF;
}

SpeakerState speaker_state() {
    auto& k = sp();
    std::lock_guard lock(k.m);
    return k.s;
}

void reset_speaker() {
    auto& k = sp();
    std::lock_guard lock(k.m);
    k.s = SpeakerState{};
    k.low_next = true;
    k.sounding = false;
    speaker_sound(false, 0);
}

}  // namespace platform
