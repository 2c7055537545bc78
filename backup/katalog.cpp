#include "backup/katalog.h"

#include "backup/sicherzustand.h"

namespace felmor {

std::optional<std::int64_t> saetze_von(const KatalogEintrag& k) {
    platform::File f;
    f.assign(daten_ordner + std::string(k.name));
    f.reset(k.satzlaenge, 0);
    std::optional<std::int64_t> saetze;
    if (platform::io_result() == 0) saetze = std::max<std::int64_t>(0, f.size());
    if (f.is_open()) f.close();
    platform::io_result();
    return saetze;
}

Aufnahme aufnahme(const KatalogEintrag& k, bool da) {
    if (k.name.empty()) return Aufnahme::ausgelassen;
    if (da || k.pflicht != 1) return Aufnahme::gesichert;
    return sicher_ohne_fehlende ? Aufnahme::ausgelassen : Aufnahme::fehlt;
}

std::vector<std::string> fehlende_pflichtdateien() {
    std::vector<std::string> fehlen;
    for (const auto& k : datei_katalog)
        if (!k.name.empty() && k.pflicht == 1 && !saetze_von(k)) fehlen.emplace_back(k.name);
    return fehlen;
}

}  // namespace felmor
