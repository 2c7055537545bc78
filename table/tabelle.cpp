// The table viewer's routine: the table described, its answer taken (no window).
#include "table/tabelle.h"

#include "runtime/ioerr.h"
#include "runtime/meldung.h"
#include "runtime/zustand.h"
#include "table/gitter.h"

namespace felmor {

namespace {

// The help of the table in pick mode.
constexpr std::uint16_t kHilfeAuswahl = 962;

}  // namespace

Tabellenbild aktuelle_tabelle() {
    const ListenKopf& kopf = listen_koepfe[listen_ebene];
    Tabellenbild t;
    t.titel = fenster_titel;
    t.zeilen = kopf.zeilen;
    t.vorwahl = vorgewaehlte_zeile(kopf);
    t.waehlen = tab_waehlen;
    return t;
}

void lies_listenzeile(int zeile, std::int32_t ort_suchen, std::int32_t ort_lesen) {
    // Line i is the list file's record i - 1.
    listen_datei.seek(zeile - 1);
    ioerr_pruef(ort_suchen);
    listen_datei.read(listen_satz.bytes.data());
    ioerr_pruef(ort_lesen);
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
    // Until the window is answered it counts as closed.
    taste = 27;
    const Tabellenantwort a = oberflaeche().zeig_tabelle(aktuelle_tabelle());
    taste = a.taste;
    if (a.taste != 13 || !waehlen) return;
    if (a.doppelklick)
        lies_listenzeile(a.zeile, kOrtDoppelSuchen, kOrtDoppelLesen);
    else
        lies_listenzeile(a.zeile, kOrtEnterSuchen, kOrtEnterLesen);
    listen_koepfe[listen_ebene].auswahl_zeile = static_cast<std::uint16_t>(a.zeile);
    tab_gewaehlt = true;
}

}  // namespace felmor
