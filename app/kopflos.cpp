#include "app/kopflos.h"

#include <algorithm>
#include <string>

#include "app/anlauf.h"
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

// The texts of the windows' layouts that the protocol shows (Windows-1252).
const std::string kSetupTitel = "Installationsprogramm f\xFCr " + produktname;
const std::string kSetupFrage = "Bitte geben Sie das Festplattenlaufwerk an, auf dem " +
                                produktname + " installiert werden soll; i.a. \"c\"";
constexpr const char* kLaufwerkswahl = "ZARUZORI auf verschiedenen Laufwerken gefunden";
const std::string kUmsetzung =
    produktname + " wird auf die aktuelle Version umgesetzt, bitte haben Sie Geduld.";
constexpr const char* kSicherungslaufwerkTitel = "Sicherungslaufwerk";

// The kinds of window, as the driver of the windows tells them apart when one comes back.
constexpr const char* kNachricht = "QMessageBox";
constexpr const char* kInfo = "felmor::Tinfofrm";
constexpr const char* kFrage = "felmor::Tfragefrm";

// One window: its line in the protocol; the count of its showings.
int zeige(const char* art, const std::string& titel, const std::string& text) {
    return protokolliere(art, platform::cp1252_to_utf8(titel), platform::cp1252_to_utf8(text));
}

class Kopflos final : public Oberflaeche {
  public:
    void show_message(const std::string& text) override {
        zeige(kNachricht, anwendungstitel, text);
    }

    // The info window without Abbrechen: OK, every time.
    void zeig_meldung(const std::string& titel, const std::string& text,
                      std::uint16_t hilfe) override {
        hilfe_nr = hilfe;
        zeige(kInfo, kurz(titel, 40), kurz(text, 80));
        taste = 13;
    }

    void zeig_fehler(std::uint16_t nummer, std::uint16_t hilfe) override {
        hilfe_nr = hilfe;
        zeige(kInfo, titel_mit_nummer(9602, nummer), etext(nummer));
        taste = 13;
    }

    // OK; Abbrechen when the same window comes back and has it.
    void zeig_info(std::uint16_t nummer, std::uint16_t hilfe, bool mit_abbrechen) override {
        hilfe_nr = hilfe;
        const int mal = zeige(kInfo, titel_mit_nummer(9609, nummer), itext(nummer));
        taste = mal == 2 && mit_abbrechen ? 27 : 13;
    }

    // The proposed answer; Abbrechen when the same question comes back and has it.
    void zeig_frage(std::uint16_t nummer, std::uint16_t hilfe, bool vorgabe,
                    bool mit_abbrechen) override {
        hilfe_nr = hilfe;
        antwort = vorgabe;
        const int mal =
            zeige(kFrage, titel_mit_nummer(9605, nummer), kurz(ftext(nummer) + "?", 164));
        if (mal == 2 && mit_abbrechen) {
            antwort = false;
            taste = 27;
        } else {
            taste = 0;
        }
    }

    void zeig_endebild(const std::string& titel) override {
        zeige("felmor::Tendebildfrm", kurz(titel, 80), ttext(9610));
    }

    // The window's line, then its run.
    void zeig_datensicher() override {
        zeige("felmor::Tdatensicherfrm", fenster_titel, "");
        if (sicher_modus == 1)
            sichern();
        else
            einlesen();
    }

    void fortschritt(bool) override {}
    void zeige_sicherwarnung(bool) override {}

    // Only a Ja to question 9910, whose default is Nein, opens it: cancelled.
    void zeig_sicherungslaufwerk() override {
        zeige("felmor::Tdatensicherlwfrm", kSicherungslaufwerkTitel, ttext(9907));
        taste = 27;
    }

    // The preselected line, picked as Enter picks it; the protocol shows its cells after the
    // line number.
    void zeig_tabelle() override {
        ListenKopf& kopf = listen_koepfe[listen_ebene];
        const int zeile = std::clamp<int>(kopf.auswahl_zeile, 1, std::max<int>(1, kopf.zeilen));
        const GitterZellen zellen = lies_gitter(listen_datei, listen_satz, kopf, tilde_lassen);
        // A list that cannot be read whole ends the run as it ends the window's.
        if (zellen.ort != 0) ioerr_pruef(zellen.ort);
        std::string text;
        if (zeile < static_cast<int>(zellen.zeilen.size())) {
            for (std::size_t s = 0; s < zellen.zeilen[zeile].size(); ++s)
                text += (s == 0 ? "" : " ") + zellen.zeilen[zeile][s];
        }
        text = text.size() > 5 ? text.substr(5) : std::string();
        const auto leer = [](char c) {
            return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' ||
                   c == '\xA0';
        };
        while (!text.empty() && leer(text.back())) text.pop_back();
        text.erase(0, std::find_if_not(text.begin(), text.end(), leer) - text.begin());
        zeige("felmor::Tbtabfrm", fenster_titel, text);
        taste = 13;
        kopf.auswahl_zeile = static_cast<std::uint16_t>(zeile);
        listen_datei.seek(zeile - 1);
        listen_datei.read(listen_satz.bytes.data());
        tab_gewaehlt = platform::io_result() == 0;
    }

    // Unattended, the medium is found or the run ends before a chooser would open.
    std::string waehle_medium_aus(const std::vector<std::string>&) override { return {}; }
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
    void zeige_laufwerkswahl() override {
        lw_wahl = 0;
        zeige("felmor::Tsetupzeiglwsfrm", "", kLaufwerkswahl);
        if (lw_anzahl > 0) lw_wahl = 1;
    }

    void zeige_umsetzung() override {
        zeige("felmor::Tumsetzroutfrm", "", kUmsetzung);
        setze_daten_um();
    }

  private:
    std::string eingabe_ = "C";
};

}  // namespace

Oberflaeche& kopflose_oberflaeche() {
    static Kopflos o;
    return o;
}

void richte_kopflos_ein() {
    setze_oberflaeche(&kopflose_oberflaeche());
    setze_meldungs_routine(&zeig_meldung);
    setze_ende_code(kEndeAbgebrochen);
}

void starte_kopflos(char laufwerk) {
    starte_wiederherstellung = &lies_datensicherung_ein;
    starte_vorsicherung = &sichere_vor_umsetzung;
    KopflosesSetup setup;
    bereite_setup_vor(setup);
    zeige("felmor::Tsetupfrm", kSetupTitel, kSetupFrage);
    if (laufwerk != 0) setup.setze_eingabe(std::string(1, laufwerk));
    installiere(setup);
    beende_installation(kSetupTitel);
    // beende_installation ends the process through the closing screen.
    beende_lauf(ende_code());
}

int installiere_ohne_fenster(const Optionen& optionen) {
    richte_kopflos_ein();
    int code = kEndeAbgebrochen;
    if (!sichere_alleinlauf())
        code = kEndeLaeuftBereits;
    else if (waehle_medium(optionen.medium, true))
        starte_kopflos(optionen.laufwerk);
    schliesse_mutex();
    return code;
}

}  // namespace felmor
