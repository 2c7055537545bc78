#include "app/installation.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/entpacken.h"
#include "app/inventar.h"
#include "app/lwsuche.h"
#include "app/optionen.h"
#include "app/umsetzung.h"
#include "backup/abgleich.h"
#include "backup/datenordner.h"
#include "backup/format.h"
#include "backup/katalog.h"
#include "backup/sichern.h"
#include "backup/sicherzustand.h"
#include "backup/zaehler.h"
#include "platform/codes.h"
#include "platform/drives.h"
#include "platform/file.h"
#include "platform/menu.h"
#include "platform/system.h"
#include "runtime/endebild.h"
#include "runtime/helfer.h"
#include "runtime/ioerr.h"
#include "runtime/meldung.h"
#include "runtime/oberflaeche.h"
#include "runtime/textdb.h"
#include "runtime/ton.h"

namespace felmor {

namespace {

constexpr std::int64_t kMindestMB = 15;
constexpr std::int64_t kMB = 1000000;
constexpr const char* kStammDatei = "\\ZARUZORI\\BUCH\\stamm.dat";
constexpr std::array kOrdnerbaum = {
    "\\ZARUZORI",         "\\ZARUZORI\\BUCH", "\\ZARUZORI\\TDB",   "\\ZARUZORI\\EXPORT",
    "\\ZARUZORI\\BILDER", "\\ZARUZORI\\SEPA", "\\ZARUZORI\\SPOOL",
};

void keine_wiederherstellung() {
    lauf_ok = false;
}

void keine_sicherung(char) {
    lauf_ok = false;
}

void ungueltiges_laufwerk(SetupOberflaeche& fenster) {
    show_message("Ung\xFCltige Laufwerkbezeichnung");
    fenster.modalergebnis_zuruecksetzen();
    fenster.setze_eingabe("");
    fenster.fokus_auf_eingabe();
}

// What the probe of the master data found.
enum class Stammdaten { kDa, kFehlen, kNichtLesbar };

// The data set has master data when stamm.dat can be opened (a file shorter than one record
// still counts); it has none when the file or its folder is missing. Any other failure (no
// access, in use, a damaged medium) leaves the question open, with its code in io_fehler.
Stammdaten pruefe_stammdaten() {
    platform::File datei;
    datei.assign(kStammDatei);
    datei.reset(kStammGroesse, 0);
    io_fehler = platform::io_result();
    datei.close();
    platform::io_result();
    if (io_fehler == 0 || io_fehler == platform::kReadPastEnd) return Stammdaten::kDa;
    if (io_fehler == platform::kFileNotFound || io_fehler == platform::kPathNotFound)
        return Stammdaten::kFehlen;
    return Stammdaten::kNichtLesbar;
}

// Master data that are there but cannot be read now are no reason to restore over them, nor
// to install over them.
void melde_stamm_nicht_lesbar() {
    show_message(std::string("Die Datei ") + kStammDatei +
                 " konnte nicht ge\xF6"
                 "ffnet werden (Fehler " +
                 zahl_text(io_fehler, 0) + "); die vorhandenen Daten bleiben unver\xE4ndert.");
    lauf_ok = false;
}

// Reads the master record into stamm; a short read is not reported. Returns the code the
// seek and read left (100 for a short read).
int lies_stamm() {
    platform::File datei;
    datei.assign(kStammDatei);
    datei.reset(kStammGroesse, 0);
    ioerr_pruef(1);
    datei.seek(0);
    datei.read(stamm.bytes.data());
    const int code = platform::io_result();
    datei.close();
    platform::io_result();
    return code;
}

// Whether the master record just read (lesefehler: the code of its read) belongs to data that
// a backup keeps before the conversion changes them. After a failed read the version is
// unknown, and the conversion, which reads the record again, may find it convertible.
bool braucht_sicherung(int lesefehler) {
    if (stamm.ist_aktuell()) return false;
    const bool unbekannt = lesefehler != 0 && lesefehler != platform::kReadPastEnd;
    return unbekannt || wird_umgesetzt(stamm.version());
}

// Before the extraction: the data of an existing installation that the run will convert are
// saved first, with the texts of the installed version, so that a backup that cannot be made
// leaves the installation as it was, its programs and its data. False when the run ends;
// otherwise the user's data are saved or need no backup (none there, or of no version that
// is converted), and whatever master data the run finds later it brought itself.
bool sichere_vor_dem_entpacken(SetupOberflaeche& fenster, char ziel) {
    switch (pruefe_stammdaten()) {
        case Stammdaten::kFehlen:
            return true;
        case Stammdaten::kNichtLesbar:
            melde_stamm_nicht_lesbar();
            return false;
        case Stammdaten::kDa:
            break;
    }
    if (!braucht_sicherung(lies_stamm())) return true;
    // The windows of the backup take the installed texts; an installation without them (or
    // with damaged ones) gets those the package brings, which the extraction installs after.
    // Without either, nothing is saved or installed: no window would have its words.
    textdat_melden = lade_textindex("\\ZARUZORI\\TDB") || lade_texte_des_pakets();
    if (!textdat_melden) {
        show_message(
            "Die Textdatenbank \\ZARUZORI\\TDB\\text.txt fehlt oder ist besch\xE4" "digt, und "
            "das Installationspaket bringt keine lesbare mit. Programme und Daten sind "
            "unver\xE4ndert.");
        lauf_ok = false;
        return false;
    }
    akt_lw = kurz(platform::current_directory(), 2);
    fenster.setze_status("Ihre Daten werden vor der Umsetzung gesichert ...");
    warte(0);
    if (sichere_daten(ziel)) {
        // The extraction replaces the text database.
        textdb_zuruecksetzen();
        textdat_melden = false;
        return true;
    }
    show_message(
        "Ihre Daten konnten vor der Umsetzung nicht gesichert werden. Programme und Daten sind "
        "unver\xE4ndert.");
    lauf_ok = false;
    return false;
}

}  // namespace

Proc starte_wiederherstellung = &keine_wiederherstellung;
Vorsicherung starte_vorsicherung = &keine_sicherung;
LaufEnde lauf_ende = &zeig_endebild;

std::string setup_titel() {
    return "Installationsprogramm f\xFCr " + produktname;
}

std::string setup_frage() {
    return "Bitte geben Sie das Festplattenlaufwerk an, auf dem " + produktname +
           " installiert werden soll; i.a. \"c\"";
}

std::string setup_laufwerk() {
    return "C";
}

std::string umsetzung_text() {
    return produktname + " wird auf die aktuelle Version umgesetzt, bitte haben Sie Geduld.";
}

void bereite_setup_vor(SetupOberflaeche& fenster) {
    fenster.modalergebnis_zuruecksetzen();
    quellpfad = kurz(platform::current_directory() + "\\", 255);
    suche_installationen();
    if (lw_anzahl == 1) fenster.setze_eingabe(lw_liste[0]);
    if (lw_anzahl > 1) {
        fenster.setze_eingabe("");
        lw_wahl = static_cast<std::uint8_t>(fenster.zeige_laufwerkswahl(laufwerkswahl()) + 1);
        if (lw_wahl >= 1 && lw_wahl <= lw_anzahl) fenster.setze_eingabe(lw_liste[lw_wahl - 1]);
    }
    fenster.fokus_auf_eingabe();
    fenster.zeige_ausgabe_hinweis();
}

void installiere(SetupOberflaeche& fenster) {
    lauf_ok = false;
    const std::string eingabe = fenster.eingabe();
    const std::string lw = eingabe.substr(0, 1);
    if (lw < "C" || lw > "Z") return ungueltiges_laufwerk(fenster);
    const int code = platform::change_directory(lw + ":\\");
    platform::io_result();
    if (code != 0) return ungueltiges_laufwerk(fenster);

    std::int64_t frei = platform::free_bytes(0);
    if (frei < 0) frei = 0;
    if (frei / kMB < kMindestMB) {
        show_message("Auf dem Laufwerk ist nicht gen\xFCgend Speicherplatz frei. " + produktname +
                     " ben\xF6tigt mind. " + zahl_text(static_cast<std::int32_t>(kMindestMB), 0) +
                     " MB");
        return;
    }

    // Data that Windows would not tell apart are not touched at all, program files included.
    if (!datenordner_eindeutig()) return;

    fenster.sperre_knoepfe();
    // Folders that exist already are no error. One that cannot be made stops the run with its
    // reason (no right to the drive, a write-protected medium), which the first file written
    // into it would hide behind "path not found". Each new folder is written through in its
    // parent.
    for (const char* ordner : kOrdnerbaum) {
        if (const int code = lege_ordner_an(ordner); code != 0 && code != platform::kAlreadyExists) {
            show_message(std::string("Der Ordner ") + ordner +
                         " konnte nicht angelegt werden (Fehler " + zahl_text(code, 0) + ").");
            return;
        }
    }
    fenster.verberge_eingabe();

    if (!sichere_vor_dem_entpacken(fenster, lw[0])) return;

    entpacke([&fenster](const std::string& zeile) { fenster.setze_status(zeile); });
    if (!lauf_ok) return;
    fenster.setze_status("Sie finden die Programme im Ordner \\ZARUZORI auf Laufwerk " + lw);

    switch (pruefe_stammdaten()) {
        case Stammdaten::kDa:
            break;
        case Stammdaten::kFehlen:
            setup_aufruf = true;
            lauf_ok = false;
            if (starte_wiederherstellung != nullptr) starte_wiederherstellung();
            if (!lauf_ok) return;
            break;
        case Stammdaten::kNichtLesbar:
            melde_stamm_nicht_lesbar();
            return;
    }
    bringe_auf_stand(fenster, true);
}

void bringe_auf_stand(SetupOberflaeche& fenster, bool gesichert) {
    const int lesefehler = lies_stamm();
    lauf_ok = true;
    if (stamm.ist_aktuell()) {
        lauf_ok = vollende_umsetzung();
        return;
    }
    // Data that this run did not bring along are the user's own: they are saved before the
    // conversion changes them.
    if (!gesichert && braucht_sicherung(lesefehler) &&
        !sichere_daten(platform::current_directory().front())) {
        show_message(
            "Die Daten konnten vor der Umsetzung nicht gesichert werden; sie wurden "
            "nicht umgesetzt.");
        lauf_ok = false;
        return;
    }
    fenster.zeige_umsetzung();
}

bool sichere_daten(char ziel) {
    const std::vector<std::string> fehlen = fehlende_pflichtdateien();
    if (!fehlen.empty()) {
        std::string namen;
        for (const std::string& name : fehlen) namen += (namen.empty() ? "" : ", ") + name;
        slot_f = kurz(namen, 50);
        zeig_frage(9419, 0, false, false);
        if (!antwort) return false;
    }
    // C: takes the backup unless it cannot; the drive of the data is the one left then.
    const char lw = ziel == 'C' || hat_platz_fuer_sicherung('C') ? 'C' : ziel;
    sicher_ohne_fehlende = !fehlen.empty();
    bool gesichert = true;
    if (const auto nummer = sicherung_wie_daten(lw)) {
        // Already saved: the data are as they were when that backup was made.
        sicher_lw = lw;
        sicher_nummer = *nummer;
        sicher_name = sicherungsname(*nummer);
        vermerke_sicherung(*nummer);
    } else {
        lauf_ok = false;
        if (starte_vorsicherung != nullptr) starte_vorsicherung(lw);
        gesichert = lauf_ok;
    }
    sicher_ohne_fehlende = false;
    if (!gesichert) return false;
    const auto nummer = sicherungsnummer(sicher_name);
    slot_i = kurz((nummer ? zahl_text(*nummer, 0) : sicher_name) + " auf Laufwerk " +
                      std::string(1, sicher_lw),
                  50);
    zeig_info(9417, 0, false);
    return true;
}

void beende_installation(const std::string& titel) {
    melde_ausgang(lauf_ok);
    if (lauf_ok) {
        // Only an installation that succeeded is in the menu, before the user is told so.
        lege_menueintrag_an();
        zeig_info(32, 0, false);
    } else {
        show_message("Installation abgebrochen");
    }
    lauf_ende(titel);
}

void lege_menueintrag_an() {
    const std::string lw = platform::current_directory().substr(0, 1);
    if (const int code = platform::create_menu_entry(felmor_menueintrag(lw[0])); code != 0)
        std::fprintf(stderr,
                     "felmor-setup: Der Men\xC3\xBC"
                     "eintrag %s konnte nicht angelegt werden (%s); "
                     "%s ist installiert\n",
                     produktname.c_str(), platform::code_text(code).c_str(), produktname.c_str());
}

}  // namespace felmor
