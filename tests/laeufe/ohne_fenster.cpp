// The interface of the runs, without windows.
#include "laeufe/ohne_fenster.h"

#include <deque>
#include <optional>

#include "backup/einlesen.h"
#include "backup/sichern.h"
#include "runtime/helfer.h"
#include "runtime/listensatz.h"
#include "runtime/oberflaeche.h"
#include "runtime/textdb.h"
#include "runtime/zustand.h"

namespace testing_felmor {

namespace {

std::deque<Antwort>& offen() {
    static std::deque<Antwort> a;
    return a;
}

std::optional<Antwort> naechste() {
    if (offen().empty()) return std::nullopt;
    Antwort a = offen().front();
    offen().pop_front();
    return a;
}

int g_schritte = 0;
int g_fertig = 0;

void notiere(const std::string& zeile) { gezeigt().push_back(zeile); }

}  // namespace

std::vector<std::string>& gezeigt() {
    static std::vector<std::string> g;
    return g;
}

void antworte(const Antwort& a) { offen().push_back(a); }

void fenster_vergessen() {
    gezeigt().clear();
    offen().clear();
    g_schritte = 0;
    g_fertig = 0;
}

int fortschritt_schritte() { return g_schritte; }
int fortschritt_fertig() { return g_fertig; }

namespace {

using namespace felmor;

class OhneFenster final : public Oberflaeche {
  public:
    void show_message(const std::string& text) override { notiere("Meldung " + text); }

    void zeig_meldung(const std::string&, const std::string& text, std::uint16_t hilfe) override {
        hilfe_nr = hilfe;
        notiere("Meldung " + kurz(text, 80));
        taste = 13;
    }

    void zeig_fehler(std::uint16_t nummer, std::uint16_t hilfe) override {
        hilfe_nr = hilfe;
        notiere("E" + std::to_string(nummer) + " " + etext(nummer));
        taste = 13;
    }

    void zeig_info(std::uint16_t nummer, std::uint16_t hilfe, bool mit_abbrechen) override {
        hilfe_nr = hilfe;
        notiere("I" + std::to_string(nummer) + " " + itext(nummer));
        const auto a = naechste();
        taste = a && mit_abbrechen ? a->taste : 13;
    }

    void zeig_frage(std::uint16_t nummer, std::uint16_t hilfe, bool vorgabe,
                    bool mit_abbrechen) override {
        hilfe_nr = hilfe;
        antwort = vorgabe;
        taste = 0;
        notiere("F" + std::to_string(nummer) + " " + ftext(nummer) + "?");
        if (const auto a = naechste()) {
            if (a->taste == 27 && mit_abbrechen)
                taste = 27;
            else
                antwort = a->antwort;
        }
    }

    void zeig_endebild(const std::string& titel) override { notiere("Endebild " + titel); }

    // The run itself, without its window.
    void zeig_datensicher() override {
        if (sicher_modus == 1)
            sichern();
        else
            einlesen();
    }

    void fortschritt(bool fertig) override {
        ++g_schritte;
        if (fertig) ++g_fertig;
    }

    void zeige_sicherwarnung(bool) override {}

    void zeig_sicherungslaufwerk() override {
        notiere("Laufwerk");
        const auto a = naechste();
        if (!a || a->laufwerk == 0) {
            taste = 27;
            return;
        }
        sicher_lw = a->laufwerk;
        taste = 0;
    }

    // Picks the preselected line as Enter does in the table window: its record goes to
    // listen_satz.
    void zeig_tabelle() override {
        ListenKopf& kopf = listen_koepfe[listen_ebene];
        notiere("Tabelle " + std::to_string(kopf.zeilen) + " Zeilen");
        const auto a = naechste();
        taste = a ? a->taste : 13;
        if (!tab_waehlen || taste != 13) return;
        const std::uint16_t zeile = kopf.auswahl_zeile > 0 ? kopf.auswahl_zeile : 1;
        listen_datei.seek(zeile - 1);
        listen_datei.read(listen_satz.bytes.data());
        tab_gewaehlt = platform::io_result() == 0;
    }

    std::string waehle_medium_aus(const std::vector<std::string>&) override { return {}; }
    std::string frage_medium_ordner() override { return {}; }
};

// Installed before the first test runs.
const bool g_eingerichtet = [] {
    static OhneFenster o;
    setze_oberflaeche(&o);
    return true;
}();

}  // namespace

}  // namespace testing_felmor
