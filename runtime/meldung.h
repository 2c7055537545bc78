// The message windows: info (also errors and plain messages), question and help.
#pragma once

#include <bitset>
#include <cstdint>
#include <string>

namespace felmor {

void zeig_meldung(const std::string& titel, const std::string& text, std::uint16_t hilfe);
void zeig_fehler(std::uint16_t nummer, std::uint16_t hilfe);
void zeig_info(std::uint16_t nummer, std::uint16_t hilfe, bool mit_abbrechen);
void zeig_frage(std::uint16_t nummer, std::uint16_t hilfe, bool vorgabe, bool mit_abbrechen);
void zeig_hilfe();

using Zeichenmenge = std::bitset<256>;
Zeichenmenge zeichen_von_bis(unsigned char von, unsigned char bis);
bool pruef_zeichen(const std::string& eingabe, const Zeichenmenge& erlaubt, std::uint16_t hilfe,
                   std::uint16_t fehler_nr);

}  // namespace felmor
