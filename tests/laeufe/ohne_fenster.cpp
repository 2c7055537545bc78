// The interface of the runs, without windows.
#include "laeufe/ohne_fenster.h"

#include <deque>
#include <optional>

#include "backup/einlesen.h"
#include "backup/sichern.h"
#include "runtime/oberflaeche.h"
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

void notiere(const std::string& zeile) {
    gezeigt().push_back(zeile);
}

}  // namespace

std::vector<std::string>& gezeigt() {
    static std::vector<std::string> g;
    return g;
}

void antworte(const Antwort& a) {
    offen().push_back(a);
}

void fenster_vergessen() {
    gezeigt().clear();
    offen().clear();
    g_schritte = 0;
    g_fertig = 0;
}

int fortschritt_schritte() {
    return g_schritte;
}
int fortschritt_fertig() {
    return g_fertig;
}

namespace {

using namespace felmor;

// The line noted for a message window.
std::string zeile(const Meldung& m) {
    switch (m.art) {
        case Meldungsart::fehler:
            return "E" + std::to_string(m.nummer) + " " + m.text;
        case Meldungsart::info:
            return "I" + std::to_string(m.nummer) + " " + m.text;
        case Meldungsart::frage:
            return "F" + std::to_string(m.nummer) + " " + m.text;
        default:
            return "Meldung " + m.text;
    }
}

class OhneFenster final : public Oberflaeche {
public:
    Knopf zeige(const Meldung& m) override {
        notiere(zeile(m));
        if (m.art != Meldungsart::info && m.art != Meldungsart::frage) return m.vorgabe;
        const auto a = naechste();
        if (!a) return m.vorgabe;
        if (a->taste == 27 && m.mit_abbrechen) return Knopf::abbrechen;
        if (m.art == Meldungsart::info) return Knopf::ok;
        return a->antwort ? Knopf::ja : Knopf::nein;
    }

    int waehle(const Auswahl& a) override { return a.eintraege.empty() ? -1 : kVorgabeEintrag; }

    void zeig_endebild(const std::string& titel, const std::string&) override {
        notiere("Endebild " + titel);
    }

    // The run itself, without its window.
    void zeig_datensicher(const std::string&) override {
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

    Laufwerksantwort zeig_sicherungslaufwerk(const Sicherungsdialog&) override {
        notiere("Laufwerk");
        const auto a = naechste();
        Laufwerksantwort l;
        if (a) l.laufwerk = a->laufwerk;
        return l;
    }

    // The preselected line, as Enter picks it in the table window.
    Tabellenantwort zeig_tabelle(const Tabellenbild& t) override {
        notiere("Tabelle " + std::to_string(t.zeilen) + " Zeilen");
        const auto a = naechste();
        return {a ? a->taste : std::uint8_t{13}, t.vorwahl};
    }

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
