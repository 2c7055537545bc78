// The search for existing installations: the folder \ZARUZORI on the drives C: to Z:.
#pragma once

namespace felmor {

struct Auswahl;

// Fills lw_anzahl and lw_liste with the drives that hold the installation folder, in
// letter order, at most 10. A drive without a medium is passed over without a prompt.
void suche_installationen();

// The drive chooser over the drives of lw_liste; each pick goes to lw_wahl (0: none).
Auswahl laufwerkswahl();

}  // namespace felmor
