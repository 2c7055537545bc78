#include "backup/abgleich.h"

#include <cstring>
#include <vector>

#include "backup/einlesen.h"
#include "backup/format.h"
#include "backup/katalog.h"
#include "backup/sicherzustand.h"
#include "platform/file.h"
#include "runtime/zustand.h"

namespace felmor {

bool gleicht_den_daten(const std::string& basis) {
    SicherKopf alt;
    if (!lies_kopfdatei(basis + kopf_endung, alt)) return false;
    // The files a backup would save now, with their entries, before any record is read. One
    // that may be missing and is, the backup run would write empty and save so; one that is
    // there but cannot be read, it would not save as it stands.
    std::vector<const KatalogEintrag*> dateien;
    std::vector<bool> leer;
    std::uint64_t summe = 0;
    for (const auto& k : datei_katalog) {
        if (k.name.empty()) continue;
        const auto saetze = saetze_von(k);
        const Aufnahme a = aufnahme(k, saetze.has_value());
        if (a == Aufnahme::ausgelassen) continue;
        if (a == Aufnahme::fehlt) return false;
        if (!saetze && platform::file_exists(daten_ordner + std::string(k.name))) return false;
        summe += teiler_anteil(static_cast<std::uint64_t>(saetze.value_or(0)));
        dateien.push_back(&k);
        leer.push_back(!saetze);
        const int i = static_cast<int>(dateien.size());
        if (alt.name(i) != daten_ordner + std::string(k.name) ||
            alt.satzlaenge(i) != k.satzlaenge || alt.kopfsatz(i) != k.kopfsatz)
            return false;
    }
    SicherKopf neu;
    neu.set_datei_anzahl(static_cast<std::uint8_t>(dateien.size()));
    neu.set_kennwert(sicher_kennwert);
    neu.set_teiler(berechne_teiler(summe));
    if (alt.datei_anzahl() != neu.datei_anzahl() || alt.teiler() != neu.teiler()) return false;

    platform::File band;
    band.assign(basis + band_endung);
    band.reset(blockgroesse, 0);
    if (platform::io_result() != 0) return false;
    std::vector<std::uint8_t> puffer, block(blockgroesse);
    const auto vergleiche = [&band, &block](BlockPacker& p) {
        const bool gleich = band.read(block.data()) == blockgroesse &&
                            std::memcmp(block.data(), p.block(), blockgroesse) == 0;
        platform::io_result();
        if (gleich) p.block_geschrieben();
        return gleich;
    };
    bool gleich = true;
    for (std::size_t j = 0; gleich && j < dateien.size(); ++j) {
        const KatalogEintrag& k = *dateien[j];
        BlockPacker packer(k.satzlaenge, k.kopfsatz == 1);
        gleich = leer[j] || packe_datei(k, puffer, packer, false, vergleiche);
        neu.set_eintrag(static_cast<int>(j + 1), static_cast<std::uint16_t>(packer.bloecke()),
                        k.satzlaenge, k.kopfsatz, daten_ordner + std::string(k.name));
    }
    // Nothing follows the last block.
    gleich = gleich && band.read(block.data()) == 0;
    band.close();
    platform::io_result();
    return gleich && neu.bytes == alt.bytes;
}

std::optional<std::int32_t> sicherung_wie_daten(char lw) {
    const std::vector<Kandidat> liste = suche_sicherungen(lw, false);
    if (liste.empty()) return std::nullopt;
    const std::int32_t nummer = liste.back().nummer;
    const std::string basis =
        std::string(1, lw) + ":" + sicher_ordner + "\\" + sicherungsname(nummer);
    if (gleicht_den_daten(basis)) return nummer;
    return std::nullopt;
}

}  // namespace felmor
