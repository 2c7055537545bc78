// The message windows: info (also errors and plain messages), question and help.
#pragma once

#include <bitset>
#include <cstdint>
#include <string>

namespace felmor {

// The plain message box: application title as caption, the text, one "OK" button.
void show_message(const std::string& text);

// A plain message; titel cut to 40, text to 80 characters. Short signal.
void zeig_meldung(const std::string& titel, const std::string& text, std::uint16_t hilfe);
// The E text nummer in red bold letters.
void zeig_fehler(std::uint16_t nummer, std::uint16_t hilfe);
// The I text nummer; taste is 13 after OK, 27 after Abbrechen.
void zeig_info(std::uint16_t nummer, std::uint16_t hilfe, bool mit_abbrechen);
// The F text nummer and "?"; antwort true after OK, false otherwise; taste 27 after
// Abbrechen, 0 after OK or Nein.
void zeig_frage(std::uint16_t nummer, std::uint16_t hilfe, bool vorgabe, bool mit_abbrechen);
// The ten help lines of hilfe_nr (965, the general help, when it is 0).
void zeig_hilfe();

using Zeichenmenge = std::bitset<256>;
Zeichenmenge zeichen_von_bis(unsigned char von, unsigned char bis);
// True when the first character of eingabe is in erlaubt; otherwise the E text fehler_nr
// is shown (unless it is 0) and the result is false.
bool pruef_zeichen(const std::string& eingabe, const Zeichenmenge& erlaubt, std::uint16_t hilfe,
                   std::uint16_t fehler_nr);

// Caption of a button: "&" and the T text t_nummer.
std::string knopf_beschriftung(std::uint16_t t_nummer);
// Title of a numbered window: the T text t_nummer, two blanks and the number in brackets.
std::string titel_mit_nummer(std::uint16_t t_nummer, std::uint16_t nummer);

}  // namespace felmor
