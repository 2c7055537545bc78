// The text database: numbered texts of the kinds E, F, H, I, K, T and U in a file of
// 94-byte records (\ZARUZORI\TDB\text.txt), indexed once, looked up by kind and number.
// No windows here: the report of a missing text goes through a routine that the window
// layer installs.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/textsatz.h"

namespace felmor {

inline constexpr int kTextIndexGroesse = 5000;

// Build the index from ordner + "\text.txt" (ordner cut to 20 characters). True when the
// file holds exactly seven groups (and at most 5000 records). Sets io_fehler to the code
// of opening the file. The file stays open.
bool lade_textindex(const std::string& ordner);

// The text of kind art and number nummer with its first "$$$" replaced by parameter
// (cut to 80), cut to 164; "" when missing (reported unless the kind is H). A number the
// program added that the database lacks has the program's own text (eigentexte.h).
std::string hol_text(char art, std::uint16_t nummer, const std::string& parameter);

// The fetch routines of the kinds: parameter from the kind's slot, result cut to 80 or 164
// characters. The slot is emptied whether the text was found or not.
std::string etext(std::uint16_t nummer);  // E slot, 80
std::string ftext(std::uint16_t nummer);  // F slot, 164
std::string itext(std::uint16_t nummer);  // I slot, 164
std::string ttext(std::uint16_t nummer);  // T slot, 80
std::string utext(std::uint16_t nummer);  // no slot (empty parameter), 80

// The window layer installs the routine that shows a missing-text report
// (title, text, help number); without one nothing is shown. While that routine runs, further
// missing texts are not reported, so a report whose own captions are missing ends there.
void setze_meldungs_routine(void (*zeig)(const std::string& titel, const std::string& text,
                                         std::uint16_t hilfe));

// The same from the bytes of a text database file held in memory (the database an
// installation package brings): true when they hold exactly seven groups (and at most 5000
// records, all whole). Texts are then looked up there, until the next load or reset; a
// database that does not pass leaves none.
bool lade_textindex_aus(std::string inhalt);

// Close the file and forget the index (tests, and a fresh start). The report routine stays.
void textdb_zuruecksetzen();

}  // namespace felmor
