// The table viewer: shows the list of the current level in a modal window and lets the user
// pick a line.
#pragma once

#include <cstdint>

#include "runtime/oberflaeche.h"

namespace felmor {

// Shows the current list. hilfe: help number (962 in pick mode when 0); waehlen: pick mode;
// drucken: the print button is enabled; gitter: grid lines; db: the data button may show.
// Results: taste (13 picked, 27 closed, 30 the extra button), tab_gewaehlt, and after a
// pick the line's record in listen_satz and its number in auswahl_zeile of the level. An
// empty list gives the message "Keine Information vorhanden".
void zeig_tabelle(std::uint16_t hilfe, bool waehlen, bool drucken, bool gitter, bool db);

// The table of the current level as the viewer options and the list state describe it.
Tabellenbild aktuelle_tabelle();

// Where the record of a line is read: for a double click, and for Enter.
inline constexpr std::int32_t kOrtDoppelSuchen = 105, kOrtDoppelLesen = 106;
inline constexpr std::int32_t kOrtEnterSuchen = 107, kOrtEnterLesen = 108;

// Reads the record of line zeile of the current list into listen_satz; a failure is a fatal
// I/O error at ort_suchen (the seek) or ort_lesen (the read).
void lies_listenzeile(int zeile, std::int32_t ort_suchen, std::int32_t ort_lesen);

}  // namespace felmor
