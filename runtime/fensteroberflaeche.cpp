#include "runtime/fensteroberflaeche.h"

namespace felmor {

namespace {

class Fensteroberflaeche final : public Oberflaeche {
public:
    Knopf zeige(const Meldung& m) override { return qt::zeige(m); }
    int waehle(const Auswahl& a) override { return qt::waehle(a); }
    void zeig_endebild(const std::string& titel, const std::string& text) override {
        qt::zeig_endebild(titel, text);
    }
    void zeig_datensicher(const std::string&) override { qt::zeig_datensicher(); }
    void fortschritt(bool fertig) override { qt::fortschritt(fertig); }
    void zeige_sicherwarnung(bool sichtbar) override { qt::zeige_sicherwarnung(sichtbar); }
    Laufwerksantwort zeig_sicherungslaufwerk(const Sicherungsdialog& d) override {
        return qt::zeig_sicherungslaufwerk(d);
    }
    Tabellenantwort zeig_tabelle(const Tabellenbild& t) override { return qt::zeig_tabelle(t); }
    std::string frage_medium_ordner() override { return qt::frage_medium_ordner(); }
};

}  // namespace

Oberflaeche& fenster_oberflaeche() {
    static Fensteroberflaeche o;
    return o;
}

}  // namespace felmor
