// Tones through Beep. Where Beep returns before the tone has lasted (no speaker, or a system
// that only rings a bell), the rest is waited, so that a tone always takes its time.
#include <windows.h>

#include <cstdint>

#include "platform/intern.h"

namespace platform {

bool play_square(std::uint32_t frequency, std::uint32_t ms) {
    const DWORD start = GetTickCount();
    Beep(frequency, ms);
    const DWORD took = GetTickCount() - start;
    if (took < ms) Sleep(ms - took);
    return true;
}

void sleep_ms(std::uint32_t ms) { Sleep(ms); }

// The older family's speaker has no device on this system; its state is kept all the same.
void speaker_sound(bool, std::uint32_t) {}

}  // namespace platform
