// The table viewer: shows the list of the current level in a modal window and lets the user
// pick a line.
#pragma once

#include <cstdint>

namespace felmor {

// Shows the current list. hilfe: help number (962 in pick mode when 0); waehlen: pick mode;
// drucken: the print button is enabled; gitter: grid lines; db: the data button may show.
// Results: tab_gewaehlt, and after a pick the line's record in listen_satz and its number in
// auswahl_zeile of the level. An empty list gives the message "Keine Information vorhanden".
void zeig_tabelle(std::uint16_t hilfe, bool waehlen, bool drucken, bool gitter, bool db);

}  // namespace felmor
