#include "runtime/eigentexte.h"

#include "runtime/textsatz.h"

namespace felmor {

namespace {

constexpr EigenerText kEigeneTexte[] = {
    // A backup finds every number of the backup folder taken.
    {'E', 9407, "Im Ordner WSICH-FELMORD auf Laufwerk $$$: ist keine Sicherungsnummer mehr frei."},
    // A failed restore could not remove the master data it left incomplete ($$$: the code).
    {'I', 9416,
     "Die Datensicherung wurde nicht eingelesen; STAMM.DAT lie\xDF sich nicht l\xF6schen "
     "(Fehler $$$)."},
    // $$$: number and drive of the backup the installation makes before the conversion.
    {'I', 9417, "Vor der Umsetzung wurden Ihre Daten als Datensicherung Nr. $$$ gesichert."},
    // The title of that backup's window.
    {'U', 2301, "Datensicherung vor der Umsetzung (Installation)"},
    // A restore: the chosen backup is damaged or cannot be read whole ($$$: its number and
    // drive, "4 von Laufwerk C"); nothing was changed.
    {'I', 9418,
     "Die Datensicherung Nr. $$$ ist besch\xE4" "digt oder nicht lesbar und wird nicht eingelesen."},
    // An update: data files the backup before the conversion must hold cannot be opened ($$$
    // names them). Asked with the default Nein.
    {'F', 9419, "Es fehlt: $$$. Die \xFC" "brigen Daten sichern und FELMOR trotzdem installieren"},
};

constexpr bool passen_in_einen_satz() {
    for (const EigenerText& t : kEigeneTexte)
        if (t.text.size() > kTextLaenge) return false;
    return true;
}
static_assert(passen_in_einen_satz(), "a text of the database holds at most 90 characters");

}  // namespace

std::span<const EigenerText> eigene_texte() {
    return kEigeneTexte;
}

std::optional<std::string> eigener_text(char art, std::uint16_t nummer) {
    for (const EigenerText& t : kEigeneTexte)
        if (t.art == art && t.nummer == nummer) return std::string(t.text);
    return std::nullopt;
}

}  // namespace felmor
