// The windows as the interface of the runs: each window unit implements its part here, and
// gui_einrichten installs them all.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/oberflaeche.h"

namespace felmor {

// The interface of the windows.
Oberflaeche& fenster_oberflaeche();

// The windows behind it, one routine each, in the units of the windows.
namespace qt {
void show_message(const std::string& text);
void zeig_meldung(const std::string& titel, const std::string& text, std::uint16_t hilfe);
void zeig_fehler(std::uint16_t nummer, std::uint16_t hilfe);
void zeig_info(std::uint16_t nummer, std::uint16_t hilfe, bool mit_abbrechen);
void zeig_frage(std::uint16_t nummer, std::uint16_t hilfe, bool vorgabe, bool mit_abbrechen);
void zeig_endebild(const std::string& titel);
void zeig_datensicher();
void fortschritt(bool fertig);
void zeige_sicherwarnung(bool sichtbar);
void zeig_sicherungslaufwerk();
void zeig_tabelle();
std::string waehle_medium_aus(const std::vector<std::string>& ordner);
std::string frage_medium_ordner();
}  // namespace qt

}  // namespace felmor
