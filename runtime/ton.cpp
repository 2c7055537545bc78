/*
 * Plays signal tones and waits while window messages keep being processed. ton plays a fixed
 * sequence through spiel_ton, which either calls the platform's beep or, on platform ids other
 * than 2, drives the speaker through its ports and times the tone with warte. On that second path
 * the speaker stays on between tones, and ton switches it off at the end.
 */
#include "runtime/ton.h"

#include <chrono>
#include <thread>

#include "platform/sound.h"
#include "platform/system.h"
#include "runtime/zustand.h"

namespace felmor {

namespace {

void (*g_nachrichten)() = nullptr;

struct Ton {
    std::int32_t frequenz, dauer;
};
constexpr Ton kKurz[] = {{300, 100}};
constexpr Ton kLang[] = {{100, 300}, {200, 300}, {300, 300}, {400, 300}, {500, 300}};

void schlafe(std::int64_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace

void setze_nachrichten_routine(void (*routine)()) { g_nachrichten = routine; }

void verarbeite_nachrichten() {
    if (g_nachrichten != nullptr) g_nachrichten();
}

// Processes messages at least once, even for 0 or a negative time. A slow message routine can
// stretch the wait beyond ms.
void warte(std::int32_t ms) {
    const std::uint32_t start = platform::tick_count();
    for (;;) {
        verarbeite_nachrichten();
        // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10
        // gives 32.
        const std::uint32_t vergangen = platform::tick_count() - start;
        if (static_cast<std::int64_t>(vergangen) >= ms) return;
        // Sleep a little between the passes instead of spinning.
        std::int64_t rest = static_cast<std::int64_t>(ms) - vergangen;
        schlafe(rest < 5 ? rest : 5);
    }
}

// The tone switch of the master record silences the tones, but the speaker is switched off either
// way.
void ton(bool kurz) {
    const bool an = stamm.tonschalter() != 0;
    if (kurz) {
        for (const Ton& t : kKurz)
            if (an) spiel_ton(t.frequenz, t.dauer);
    } else {
        for (const Ton& t : kLang)
            if (an) spiel_ton(t.frequenz, t.dauer);
    }
    lautsprecher_aus();
}

void spiel_ton(std::int32_t frequenz, std::int32_t dauer) {
    if (platform::platform_id() == 2) {
        // A negative duration would turn into a huge unsigned one, hence the 0.
        platform::beep(static_cast<std::uint32_t>(frequenz),
                       static_cast<std::uint32_t>(dauer < 0 ? 0 : dauer));
    } else {
        lautsprecher_an(static_cast<std::uint16_t>(frequenz & 0xFFFF));
        // Leaves the speaker sounding; whoever calls spiel_ton directly must call lautsprecher_aus
        // afterwards.
        warte(dauer);
    }
}

void lautsprecher_an(std::uint16_t frequenz) {
    // The divisor has to fit in 16 bits: 18 would give 66287, 19 gives 62799. This also keeps 0
    // out of the division.
    if (frequenz <= 18) return;
    const std::uint32_t teiler = 1193181u / frequenz;
    const std::uint8_t s = port_lies(0x61);
    // When both low bits are already set, only the divisor changes, so a sequence moves on without
    // a restart.
    if ((s & 3) == 0) {
        port_schreib(0x61, s | 3);
        port_schreib(0x43, 0xB6);
    }
    // Low byte first, then high: 300 gives 3977, sent as 0x89 and 0x0F.
    port_schreib(0x42, static_cast<std::int32_t>(teiler & 0xFF));
    port_schreib(0x42, static_cast<std::int32_t>(teiler >> 8));
}

void lautsprecher_aus() {
    if (platform::platform_id() == 2) return;
    // Clears the two bits that lautsprecher_an sets and keeps the other six.
    port_schreib(0x61, port_lies(0x61) & 0xFC);
}

void port_schreib(std::uint16_t port, std::int32_t wert) {
    platform::port_out(port, static_cast<std::uint8_t>(wert & 0xFF));
}

std::uint8_t port_lies(std::uint16_t port) { return platform::port_in(port); }

}  // namespace felmor
