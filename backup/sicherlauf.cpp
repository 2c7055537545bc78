// The launcher of the backup and restore runs: the run described, its window through the
// interface installed (no window).
#include "backup/datensicher.h"
#include "runtime/helfer.h"
#include "runtime/oberflaeche.h"
#include "runtime/textdb.h"
#include "runtime/zustand.h"

namespace felmor {

bool starte_datensicher(std::uint16_t titel_nr, std::uint8_t modus, bool ohne_abbruch,
                        char laufwerk) {
    felmor::ohne_abbruch = ohne_abbruch;
    sicher_modus = modus;
    fenster_titel = kurz(utext(titel_nr), 164);
    sicher_lw = laufwerk;
    oberflaeche().zeig_datensicher(fenster_titel);
    return !lauf_ok;
}

void fortschritt(bool fertig) {
    ++fortschritt_zaehler;
    oberflaeche().fortschritt(fertig);
}

void zeige_sicherwarnung(bool sichtbar) {
    oberflaeche().zeige_sicherwarnung(sichtbar);
}

}  // namespace felmor
