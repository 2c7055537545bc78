#include "table/liste.h"

#include "platform/file.h"
#include "runtime/helfer.h"
#include "runtime/ioerr.h"
#include "runtime/zustand.h"

namespace felmor {

namespace {

constexpr std::int32_t kOrtAnlegen = 9101;
constexpr std::int32_t kOrtWiederOeffnen = 9102;
constexpr std::int32_t kZuVieleEbenen = 9101;

void datei_schliessen() {
    listen_datei.close();
    platform::io_result();
}

}  // namespace

std::string listen_pfad(std::uint8_t ebene) {
    return kurz(akt_lw + "\\ZARUZORI" + "\\bbb" + zahl_text(ebene, 0), 40);
}

void oeffne_liste(std::uint8_t zeilen_breite, Stopps stopps, const std::string& ueberschrift) {
    datei_schliessen();
    tab_gewaehlt = false;
    tab_druck_proc = &tu_nichts;
    tab_zeilen_proc = &tu_nichts;
    tab_zeilen_aktiv = false;

    if (listen_ebene >= kMaxEbenen) {
        // There are 100 descriptors: the level stays where it is and no file is open, so
        // the lines of this list cannot reach any file.
        progfehler(kZuVieleEbenen);
        return;
    }
    ++listen_ebene;
    ListenKopf& kopf = listen_koepfe[listen_ebene];
    kopf.pfad = listen_pfad(listen_ebene);
    listen_datei.assign(kopf.pfad);
    listen_datei.rewrite(kListenSatzGroesse);
    ioerr_pruef(kOrtAnlegen);

    kopf.zeilen = 0;
    kopf.auswahl_zeile = 1;
    kopf.ueberschrift = kurz(kurz(ueberschrift, kZeilenText), zeilen_breite);
    kopf.zeilen_breite = zeilen_breite;
    kopf.stopps = stopps;
    const Spalten s = berechne_spalten(zeilen_breite, stopps);
    kopf.spalten = s.anzahl;
    kopf.breiten = s.breiten;
}

void neue_zeile() {
    ListenKopf& kopf = listen_koepfe[listen_ebene];
    ++kopf.zeilen;
    listen_satz = ListenSatz{};
    listen_satz.set_schrift("1");
    listen_satz.set_grund("4");
    listen_satz.set_text(leere_zeile(kopf.stopps));
}

void setze_text(std::uint8_t spalte, const std::string& text) {
    listen_satz.set_text(ueberschreibe(listen_satz.text(), spalte, text));
}

void schreibe_zeile(std::int32_t ort) {
    // The record of the line counted last, wherever the file stands: the viewer and the
    // reopening of a level move it.
    const std::uint16_t zeilen = listen_koepfe[listen_ebene].zeilen;
    if (zeilen > 0) listen_datei.seek(zeilen - 1);
    listen_datei.write(listen_satz.bytes.data());
    ioerr_pruef(ort);
}

void schliesse_liste() {
    if (listen_ebene == 0) return;
    datei_schliessen();
    --listen_ebene;
    if (listen_ebene == 0) return;
    listen_datei.assign(listen_koepfe[listen_ebene].pfad);
    // Read and write, whatever the mode for opening existing files is at the time.
    listen_datei.reset(kListenSatzGroesse, 2);
    ioerr_pruef(kOrtWiederOeffnen);
}

}  // namespace felmor
