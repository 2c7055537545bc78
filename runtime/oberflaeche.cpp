// The routines of the window headers: what they do for the run, then the window through the
// interface installed.
#include "runtime/oberflaeche.h"

#include <cstdio>
#include <cstdlib>

#include "backup/datensicher.h"
#include "backup/datensicherlw.h"
#include "runtime/helfer.h"
#include "runtime/listensatz.h"
#include "runtime/meldung.h"
#include "runtime/textdb.h"
#include "runtime/ton.h"
#include "runtime/zustand.h"
#include "table/tabelle.h"

namespace felmor {

namespace {

Oberflaeche* g_oberflaeche = nullptr;

// The help of the table in pick mode.
constexpr std::uint16_t kHilfeAuswahl = 962;

}  // namespace

void setze_oberflaeche(Oberflaeche* o) {
    g_oberflaeche = o;
}

Oberflaeche& oberflaeche() {
    if (g_oberflaeche == nullptr) {
        std::fputs(
            "felmor: Ein Lauf will etwas zeigen, doch keine Oberfl\xC3\xA4"
            "che ist eingerichtet\n",
            stderr);
        std::abort();
    }
    return *g_oberflaeche;
}

void pause_zum_malen(std::int32_t ms) {
    // Without an interface (a run's own test) the pause is kept, as for the windows.
    if (g_oberflaeche == nullptr || g_oberflaeche->malt()) warte(ms);
}

void show_message(const std::string& text) {
    oberflaeche().show_message(text);
}

void zeig_meldung(const std::string& titel, const std::string& text, std::uint16_t hilfe) {
    oberflaeche().zeig_meldung(titel, text, hilfe);
}

void zeig_fehler(std::uint16_t nummer, std::uint16_t hilfe) {
    oberflaeche().zeig_fehler(nummer, hilfe);
}

void zeig_info(std::uint16_t nummer, std::uint16_t hilfe, bool mit_abbrechen) {
    oberflaeche().zeig_info(nummer, hilfe, mit_abbrechen);
}

void zeig_frage(std::uint16_t nummer, std::uint16_t hilfe, bool vorgabe, bool mit_abbrechen) {
    oberflaeche().zeig_frage(nummer, hilfe, vorgabe, mit_abbrechen);
}

bool starte_datensicher(std::uint16_t titel_nr, std::uint8_t modus, bool ohne_abbruch,
                        char laufwerk) {
    felmor::ohne_abbruch = ohne_abbruch;
    sicher_modus = modus;
    fenster_titel = kurz(utext(titel_nr), 164);
    sicher_lw = laufwerk;
    oberflaeche().zeig_datensicher();
    return !lauf_ok;
}

void fortschritt(bool fertig) {
    ++fortschritt_zaehler;
    oberflaeche().fortschritt(fertig);
}

void zeige_sicherwarnung(bool sichtbar) {
    oberflaeche().zeige_sicherwarnung(sichtbar);
}

void zeig_sicherungslaufwerk() {
    oberflaeche().zeig_sicherungslaufwerk();
}

void zeig_tabelle(std::uint16_t hilfe, bool waehlen, bool drucken, bool gitter, bool db) {
    tab_gewaehlt = false;
    if (listen_ebene == 0 || listen_koepfe[listen_ebene].zeilen == 0) {
        show_message("Keine Information vorhanden");
        return;
    }
    tab_waehlen = waehlen;
    tab_drucken = drucken;
    tab_gitter = gitter;
    hilfe_nr = hilfe;
    tab_db = db;
    if (hilfe_nr == 0 && waehlen) hilfe_nr = kHilfeAuswahl;
    oberflaeche().zeig_tabelle();
}

}  // namespace felmor
