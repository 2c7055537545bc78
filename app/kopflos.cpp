#include "app/kopflos.h"

#include <algorithm>
#include <string>

#include "app/anlauf.h"
#include "app/deinstallation.h"
#include "app/installation.h"
#include "app/optionen.h"
#include "app/umsetzung.h"
#include "backup/einlesen.h"
#include "backup/sichern.h"
#include "platform/codepage.h"
#include "platform/system.h"
#include "runtime/endebild.h"
#include "runtime/helfer.h"
#include "runtime/ioerr.h"
#include "runtime/listensatz.h"
#include "runtime/meldung.h"
#include "runtime/textdb.h"
#include "runtime/zustand.h"
#include "table/gitter.h"

namespace felmor {

namespace {

// The kinds of window, which the count of a window's showings tells apart as the windows'
// driver tells their classes apart: every message of the info window is of one kind.
enum class Art {
    nachricht,
    info,
    frage,
    setup,
    laufwerkswahl,
    medienwahl,
    umsetzung,
    datensicher,
    sicherungslaufwerk,
    tabelle,
    endebild,
};

Art art_von(const Meldung& m) {
    switch (m.art) {
        case Meldungsart::nachricht:
            return Art::nachricht;
        case Meldungsart::frage:
            return Art::frage;
        default:
            return Art::info;
    }
}

// One window (texts in UTF-8): its line in the protocol; the count of its showings.
int notiere_utf8(Art art, const std::string& titel, const std::string& text) {
    return protokolliere(std::to_string(static_cast<int>(art)), titel, text);
}

// The same, texts in Windows-1252.
int notiere(Art art, const std::string& titel, const std::string& text) {
    return notiere_utf8(art, platform::cp1252_to_utf8(titel), platform::cp1252_to_utf8(text));
}

// Each window's line, and the answer the driver of the windows gives it.
class Kopflos final : public Oberflaeche {
public:
    Knopf zeige(const Meldung& m) override {
        const int mal = notiere(art_von(m), m.titel, m.text);
        return abbrechen_beim_wiederholen(mal, m.mit_abbrechen) ? Knopf::abbrechen : m.vorgabe;
    }

    // Unattended, the medium is found or the run ends before its chooser would open.
    int waehle(const Auswahl& a) override {
        notiere_utf8(Art::medienwahl, a.titel, a.text);
        return a.eintraege.empty() ? -1 : kVorgabeEintrag;
    }

    void zeig_endebild(const std::string& titel, const std::string& text) override {
        notiere(Art::endebild, titel, text);
    }

    // The window's line, then its run.
    void zeig_datensicher(const std::string& titel) override {
        notiere(Art::datensicher, titel, "");
        if (sicher_modus == 1)
            sichern();
        else
            einlesen();
    }

    void fortschritt(bool) override {}
    void zeige_sicherwarnung(bool) override {}

    // Only a Ja to question 9910, whose default is Nein, opens it: cancelled.
    Laufwerksantwort zeig_sicherungslaufwerk(const Sicherungsdialog& d) override {
        notiere(Art::sicherungslaufwerk, d.titel, d.text);
        return {};
    }

    // The preselected line, picked as Enter picks it; the protocol shows it as the window
    // does. The same table with the same line a second time is closed, as by its close box.
    Tabellenantwort zeig_tabelle(const Tabellenbild& t) override {
        const ListenKopf& kopf = listen_koepfe[listen_ebene];
        const GitterZellen zellen = lies_gitter(listen_datei, listen_satz, kopf, tilde_lassen);
        // A list that cannot be read whole ends the run as it ends the window's.
        if (zellen.ort != 0) ioerr_pruef(zellen.ort);
        const auto zeile = static_cast<std::size_t>(t.vorwahl);
        const int mal =
            notiere(Art::tabelle, t.titel,
                    zeile < zellen.zeilen.size() ? zeilen_text(zellen.zeilen[zeile]) : "");
        if (!t.waehlen || abbrechen_beim_wiederholen(mal, true)) return {};
        return {13, t.vorwahl};
    }

    std::string frage_medium_ordner() override { return {}; }

    // A line of the protocol needs no time to be painted.
    bool malt() const override { return false; }
};

// The setup window: its drive field; the drive chooser and the conversion window over it.
class KopflosesSetup final : public SetupOberflaeche {
public:
    std::string eingabe() const override { return eingabe_; }
    void setze_eingabe(const std::string& text) override { eingabe_ = text; }
    void fokus_auf_eingabe() override {}
    void setze_status(const std::string&) override {}
    void sperre_knoepfe() override {}
    void verberge_eingabe() override {}
    void zeige_ausgabe_hinweis() override {}
    void modalergebnis_zuruecksetzen() override {}

    // The first drive, every time.
    int zeige_laufwerkswahl(const Auswahl& a) override {
        notiere_utf8(Art::laufwerkswahl, a.titel, a.text);
        return a.eintraege.empty() ? -1 : kVorgabeEintrag;
    }

    void zeige_umsetzung() override {
        notiere(Art::umsetzung, "", umsetzung_text());
        setze_daten_um();
    }

private:
    std::string eingabe_ = setup_laufwerk();
};

}  // namespace

Oberflaeche& kopflose_oberflaeche() {
    static Kopflos o;
    return o;
}

void richte_kopflos_ein() {
    setze_oberflaeche(&kopflose_oberflaeche());
    setze_meldungs_routine(&zeig_meldung);
    melde_ausgang_im_exit_code();
}

void starte_kopflos(char laufwerk) {
    starte_wiederherstellung = &lies_datensicherung_ein;
    starte_vorsicherung = &sichere_vor_umsetzung;
    KopflosesSetup setup;
    bereite_setup_vor(setup);
    notiere(Art::setup, setup_titel(), setup_frage());
    if (laufwerk != 0) setup.setze_eingabe(std::string(1, laufwerk));
    installiere(setup);
    beende_installation(setup_titel());
    // beende_installation ends the process through the closing screen.
    beende_lauf(ende_code());
}

int installiere_ohne_fenster(const Optionen& optionen) {
    richte_kopflos_ein();
    int code = kEndeAbgebrochen;
    if (!sichere_alleinlauf(true))
        code = kEndeLaeuftBereits;
    else if (waehle_medium(optionen.medium, true))
        starte_kopflos(optionen.laufwerk);
    schliesse_mutex();
    return code;
}

int entferne_ohne_fenster(const Optionen& optionen) {
    richte_kopflos_ein();
    const int code = sichere_alleinlauf(true)
                         ? deinstalliere(optionen.laufwerk, optionen.medium, Rueckfragen{})
                         : kEndeLaeuftBereits;
    schliesse_mutex();
    return code;
}

}  // namespace felmor
