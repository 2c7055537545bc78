// Lists of text lines for the table viewer, stacked in levels 1 to 100. Each level keeps its
// lines in a list file of its own, akt_lw + "\ZARUZORI\bbb" + level, one 177-byte record a
// line; the descriptors and the line buffer are the shared listen_koepfe and listen_satz.
//
// Order of the calls: oeffne_liste; for every line neue_zeile, setze_text and field settings
// as needed, schreibe_zeile; then zeig_tabelle; then schliesse_liste.
#pragma once

#include <cstdint>
#include <string>

#include "table/spalten.h"

namespace felmor {

// The list file of a level.
std::string listen_pfad(std::uint8_t ebene);

// Opens the next level with an empty list file (a fatal I/O error at location 9101 when it
// cannot be created). A 101st level is reported as program error 9101; the level stays at
// 100 and no file is open, so nothing can be written for it.
void oeffne_liste(std::uint8_t zeilen_breite, Stopps stopps, const std::string& ueberschrift);

// Counts a new line of the current level and resets listen_satz for it. Writes nothing.
void neue_zeile();

// Writes text (tabs expanded) over the line buffer's text from position spalte on.
void setze_text(std::uint8_t spalte, const std::string& text);

// Writes listen_satz as the record of the line counted last (appends it to the list file of
// the current level); a failure is a fatal I/O error at location ort.
void schreibe_zeile(std::int32_t ort);

// Closes the current level and reopens the file of the level below (location 9102).
void schliesse_liste();

}  // namespace felmor
