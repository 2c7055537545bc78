// The texts of the message windows and the check of a typed character (no windows).
#include "runtime/helfer.h"
#include "runtime/meldung.h"
#include "runtime/textdb.h"
#include "runtime/zustand.h"

namespace felmor {

std::string knopf_beschriftung(std::uint16_t t_nummer) {
    return kurz("&" + ttext(t_nummer), 81);
}

std::string titel_mit_nummer(std::uint16_t t_nummer, std::uint16_t nummer) {
    return ttext(t_nummer) + "  (" + zahl_text(nummer, 0) + ")";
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
