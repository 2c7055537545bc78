#include "runtime/fensteroberflaeche.h"

namespace felmor {

namespace {

class Fensteroberflaeche final : public Oberflaeche {
  public:
    void show_message(const std::string& text) override { qt::show_message(text); }
    void zeig_meldung(const std::string& titel, const std::string& text,
                      std::uint16_t hilfe) override {
        qt::zeig_meldung(titel, text, hilfe);
    }
    void zeig_fehler(std::uint16_t nummer, std::uint16_t hilfe) override {
        qt::zeig_fehler(nummer, hilfe);
    }
    void zeig_info(std::uint16_t nummer, std::uint16_t hilfe, bool mit_abbrechen) override {
        qt::zeig_info(nummer, hilfe, mit_abbrechen);
    }
    void zeig_frage(std::uint16_t nummer, std::uint16_t hilfe, bool vorgabe,
                    bool mit_abbrechen) override {
        qt::zeig_frage(nummer, hilfe, vorgabe, mit_abbrechen);
    }
    void zeig_endebild(const std::string& titel) override { qt::zeig_endebild(titel); }
    void zeig_datensicher() override { qt::zeig_datensicher(); }
    void fortschritt(bool fertig) override { qt::fortschritt(fertig); }
    void zeige_sicherwarnung(bool sichtbar) override { qt::zeige_sicherwarnung(sichtbar); }
    void zeig_sicherungslaufwerk() override { qt::zeig_sicherungslaufwerk(); }
    void zeig_tabelle() override { qt::zeig_tabelle(); }
    std::string waehle_medium_aus(const std::vector<std::string>& ordner) override {
        return qt::waehle_medium_aus(ordner);
    }
    std::string frage_medium_ordner() override { return qt::frage_medium_ordner(); }
};

}  // namespace

Oberflaeche& fenster_oberflaeche() {
    static Fensteroberflaeche o;
    return o;
}

}  // namespace felmor
