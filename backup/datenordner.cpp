#include "backup/datenordner.h"

#include "backup/format.h"
#include "platform/codepage.h"
#include "platform/find.h"
#include "runtime/meldung.h"

namespace felmor {

namespace {

bool ist_datendatei(const std::string& gross) {
    for (const KatalogEintrag& k : datei_katalog)
        if (!k.name.empty() && gross == k.name) return true;
    return false;
}

}  // namespace

std::optional<std::pair<std::string, std::string>> finde_zwillinge() {
    platform::Search such;
    platform::SearchRec rec;
    std::optional<std::pair<std::string, std::string>> paar;
    // The search gives the names in the folder order of Windows, where names that differ
    // only in case follow each other.
    std::string vorher, vorher_gross;
    for (int code = such.first(daten_ordner + "*.*", platform::kAttrAnyFile, rec);
         code == 0 && !paar; code = such.next(rec)) {
        const std::string gross = platform::cp1252_upper(rec.name);
        if (gross == vorher_gross && ist_datendatei(gross)) paar = std::pair{vorher, rec.name};
        vorher = rec.name;
        vorher_gross = gross;
    }
    such.close();
    return paar;
}

bool datenordner_eindeutig() {
    const auto paar = finde_zwillinge();
    if (!paar) return true;
    show_message("Im Datenordner " + daten_ordner.substr(0, daten_ordner.size() - 1) +
                 " stehen die Dateien " + paar->first + " und " + paar->second +
                 ", deren Namen sich nur in der Gro\xDF- und Kleinschreibung unterscheiden. "
                 "Windows kennt nur eine davon; bitte entfernen Sie die \xFC"
                 "berz\xE4hlige. Die Daten bleiben unver\xE4ndert.");
    return false;
}

}  // namespace felmor
