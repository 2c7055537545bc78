#include "backup/datenordner.h"

#include <vector>

#include "backup/format.h"
#include "platform/codepage.h"
#include "platform/drives.h"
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
    // In the folder order of Windows, names that differ only in case follow each other.
    const std::vector<std::string> namen = platform::case_twins(daten_ordner);
    for (std::size_t i = 0; i + 1 < namen.size(); ++i) {
        const std::string gross = platform::cp1252_upper(namen[i]);
        if (gross == platform::cp1252_upper(namen[i + 1]) && ist_datendatei(gross))
            return std::pair{namen[i], namen[i + 1]};
    }
    return std::nullopt;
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
