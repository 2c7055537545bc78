#include "app/medium.h"
#include "paket/format.h"

#include "platform/codepage.h"
#include "platform/drives.h"
#include "platform/medium.h"
#include "runtime/oberflaeche.h"
#include "runtime/zustand.h"

namespace felmor {

bool haelt_paket(const std::string& ordner) {
    return !ordner.empty() && platform::holds_file(ordner, kPaketIndex);
}

Mediensuche suche_medium(const std::string& genannt) {
    using E = Mediensuche::Ergebnis;
    if (!genannt.empty()) return {haelt_paket(genannt) ? E::gefunden : E::ungueltig, {genannt}};
    if (const std::string hier = platform::working_folder(); haelt_paket(hier))
        return {E::gefunden, {hier}};
    std::vector<std::string> gefunden = platform::find_media(kPaketIndex);
    switch (gefunden.size()) {
        case 0:
            return {E::keins, {}};
        case 1:
            return {E::gefunden, std::move(gefunden)};
        default:
            return {E::mehrere, std::move(gefunden)};
    }
}

bool nimm_medium(const std::string& ordner) {
    return platform::mount_medium(ordner) != 0;
}

Auswahl medienwahl(const std::vector<std::string>& ordner) {
    Auswahl a;
    a.art = Wahlart::medien;
    a.titel = platform::cp1252_to_utf8(anwendungstitel);
    a.text = "Installationsmedien in mehreren Ordnern gefunden";
    a.eintraege = ordner;
    return a;
}

}  // namespace felmor
