#include "backup/datenordner.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "backup/format.h"
#include "platform/drives.h"
#include "runtime/meldung.h"

namespace felmor {

std::optional<std::pair<std::string, std::string>> finde_zwillinge() {
    // The data files in the folder order of Windows, by their names in capitals: the first
    // that the folder holds in more than one spelling, and its first two.
    std::vector<std::string_view> namen;
    for (const KatalogEintrag& k : datei_katalog)
        if (!k.name.empty()) namen.push_back(k.name);
    std::sort(namen.begin(), namen.end());
    for (const std::string_view name : namen) {
        const std::vector<std::string> s = platform::spellings(daten_ordner + std::string(name));
        if (s.size() >= 2) return std::pair{s[0], s[1]};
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
