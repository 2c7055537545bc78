// The message windows as their routines describe them, and the check of a typed character
// (no windows: the interface installed presents them).
#include "runtime/helfer.h"
#include "runtime/meldung.h"
#include "runtime/oberflaeche.h"
#include "runtime/textdb.h"
#include "runtime/zustand.h"

namespace felmor {

std::string knopf_beschriftung(std::uint16_t t_nummer) {
    return kurz("&" + ttext(t_nummer), 81);
}

std::string titel_mit_nummer(std::uint16_t t_nummer, std::uint16_t nummer) {
    return ttext(t_nummer) + "  (" + zahl_text(nummer, 0) + ")";
}

void show_message(const std::string& text) {
    Meldung m;
    m.titel = anwendungstitel;
    m.text = text;
    oberflaeche().zeige(m);
}

namespace {

// A window of a numbered text: its text (looked up by the caller first), its title with
// the number, its help.
Meldung nummeriert(Meldungsart art, std::uint16_t nummer, std::string text, std::uint16_t titel_nr,
                   std::uint16_t hilfe) {
    Meldung m;
    m.art = art;
    m.nummer = nummer;
    m.text = std::move(text);
    m.titel = titel_mit_nummer(titel_nr, nummer);
    m.hilfe = hilfe;
    return m;
}

// The info window: the help its Hilfe button shows, then taste 13 after OK, 27 after
// Abbrechen.
void zeige_info_fenster(const Meldung& m) {
    hilfe_nr = m.hilfe;
    switch (oberflaeche().zeige(m)) {
        case Knopf::ok:
            taste = 13;
            break;
        case Knopf::abbrechen:
            taste = 27;
            break;
        default:
            break;
    }
}

}  // namespace

void zeig_meldung(const std::string& titel, const std::string& text, std::uint16_t hilfe) {
    Meldung m;
    m.art = Meldungsart::meldung;
    m.titel = kurz(titel, 40);
    m.text = kurz(text, 80);
    m.hilfe = hilfe;
    zeige_info_fenster(m);
}

void zeig_fehler(std::uint16_t nummer, std::uint16_t hilfe) {
    std::string text = etext(nummer);
    zeige_info_fenster(nummeriert(Meldungsart::fehler, nummer, std::move(text), 9602, hilfe));
}

void zeig_info(std::uint16_t nummer, std::uint16_t hilfe, bool mit_abbrechen) {
    std::string text = itext(nummer);
    Meldung m = nummeriert(Meldungsart::info, nummer, std::move(text), 9609, hilfe);
    m.mit_abbrechen = mit_abbrechen;
    zeige_info_fenster(m);
}

void zeig_frage(std::uint16_t nummer, std::uint16_t hilfe, bool vorgabe, bool mit_abbrechen) {
    std::string text = kurz(ftext(nummer) + "?", 164);
    Meldung m = nummeriert(Meldungsart::frage, nummer, std::move(text), 9605, hilfe);
    m.mit_abbrechen = mit_abbrechen;
    m.vorgabe = vorgabe ? Knopf::ja : Knopf::nein;
    hilfe_nr = hilfe;
    antwort = vorgabe;
    switch (oberflaeche().zeige(m)) {
        case Knopf::ja:
            antwort = true;
            taste = 0;
            break;
        case Knopf::nein:
            antwort = false;
            taste = 0;
            break;
        case Knopf::abbrechen:
            antwort = false;
            taste = 27;
            break;
        default:
            break;
    }
}

Zeichenmenge zeichen_von_bis(unsigned char von, unsigned char bis) {
    Zeichenmenge m;
    for (unsigned c = von; c <= bis; ++c) m.set(c);
    return m;
}

bool pruef_zeichen(const std::string& eingabe, const Zeichenmenge& erlaubt, std::uint16_t hilfe,
                   std::uint16_t fehler_nr) {
    if (!eingabe.empty() && erlaubt.test(static_cast<unsigned char>(eingabe[0]))) return true;
    if (fehler_nr != 0) zeig_fehler(fehler_nr, hilfe);
    return false;
}

}  // namespace felmor
