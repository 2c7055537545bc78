// Tones: the Beep call of the NT family, and the PC speaker of the older family on an
// emulated device (port 0x61 bits 0 and 1, timer channel 2 on ports 0x42/0x43).
#pragma once

#include <cstdint>

namespace platform {

// A square wave of frequency Hz for ms milliseconds; returns when it has been played.
// Without a sound device the wait is silent.
void beep(std::uint32_t frequency, std::uint32_t ms);

// Processor port I/O on the emulated speaker device.
void port_out(std::uint16_t port, std::uint8_t value);
std::uint8_t port_in(std::uint16_t port);

// State of the emulated device, for tests.
struct SpeakerState {
    std::uint8_t port61 = 0;
    std::uint8_t mode = 0;      // last byte written to 0x43
    std::uint16_t divisor = 0;  // channel 2 divisor
    int mode_writes = 0;        // how often 0x43 was written
    int divisor_writes = 0;     // bytes written to 0x42
};
SpeakerState speaker_state();
void reset_speaker();

}  // namespace platform
