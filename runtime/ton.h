// Waiting with the message loop running, and the signal tones.
#pragma once

#include <cstdint>

namespace felmor {

// Process pending window messages. The window layer installs the routine; without one
// nothing is processed.
void verarbeite_nachrichten();
void setze_nachrichten_routine(void (*routine)());

void warte(std::int32_t ms);
void ton(bool kurz);
void spiel_ton(std::int32_t frequenz, std::int32_t dauer);
void lautsprecher_an(std::uint16_t frequenz);
void lautsprecher_aus();
void port_schreib(std::uint16_t port, std::int32_t wert);  // writes the low byte
std::uint8_t port_lies(std::uint16_t port);

}  // namespace felmor
