// The windows as the interface of the runs: each window unit presents its part here, and
// gui_einrichten installs them all.
#pragma once

#include <string>

#include "runtime/oberflaeche.h"

namespace felmor {

// The interface of the windows.
Oberflaeche& fenster_oberflaeche();

// The windows behind it, one routine each, in the units of the windows: each presents the
// window described and returns its answer.
namespace qt {
Knopf zeige(const Meldung& meldung);
int waehle(const Auswahl& auswahl);
void zeig_endebild(const std::string& titel, const std::string& text);
// The window takes its title from fenster_titel, as the routine describes it.
void zeig_datensicher();
void fortschritt(bool fertig);
void zeige_sicherwarnung(bool sichtbar);
Laufwerksantwort zeig_sicherungslaufwerk(const Sicherungsdialog& dialog);
Tabellenantwort zeig_tabelle(const Tabellenbild& tabelle);
std::string frage_medium_ordner();
}  // namespace qt

}  // namespace felmor
