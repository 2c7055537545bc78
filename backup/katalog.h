// What a backup holds of the data files of the catalogue (datei_katalog), and how their
// records go into its blocks: the backup run and the check whether a backup equals the data
// go by these alike.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "backup/datensicher.h"
#include "backup/format.h"
#include "platform/file.h"
#include "runtime/zustand.h"

namespace felmor {

// Records of a data file are read in batches of about this many bytes.
inline constexpr std::size_t kLesepuffer = 1 << 20;

// The whole records of a data file of the catalogue, or nothing when it cannot be opened.
std::optional<std::int64_t> saetze_von(const KatalogEintrag& k);

// What a backup made now does with catalogue file k, which can be opened (da) or not: left
// out when it has no name, or when it is a mandatory file that is missing while
// sicher_ohne_fehlende; no backup can be made (fehlt) when a mandatory file is missing
// otherwise; else saved, with the records it has (none when it cannot be opened).
enum class Aufnahme { ausgelassen, fehlt, gesichert };
Aufnahme aufnahme(const KatalogEintrag& k, bool da);

// The catalogue files that a backup must hold but that cannot be opened in the data folder of
// the current drive, in catalogue order.
std::vector<std::string> fehlende_pflichtdateien();

// Packs the records of one catalogue file into blocks; each block that is complete goes to
// gib_ab, which counts it (block_geschrieben) when it took it. A step of the progress for every
// record when zaehlen. False when the file cannot be read (io_fehler) or gib_ab fails.
template <typename Abgabe>
bool packe_datei(const KatalogEintrag& k, std::vector<std::uint8_t>& puffer, BlockPacker& packer,
                 bool zaehlen, Abgabe&& gib_ab) {
    platform::File f;
    f.assign(daten_ordner + std::string(k.name));
    f.reset(k.satzlaenge, 0);
    io_fehler = platform::io_result();
    if (io_fehler != 0) return false;

    const std::size_t fassung = std::max<std::size_t>(1, kLesepuffer / k.satzlaenge);
    if (puffer.size() < fassung * k.satzlaenge) puffer.resize(fassung * k.satzlaenge);
    // Whole records until the end of the file; an incomplete last record is not saved.
    for (;;) {
        std::size_t gelesen = 0;
        f.block_read(puffer.data(), fassung, &gelesen);
        io_fehler = platform::io_result();
        if (io_fehler != 0) return false;
        for (std::size_t j = 0; j < gelesen; ++j) {
            if (zaehlen) fortschritt(false);
            if (packer.block_voll() && !gib_ab(packer)) return false;
            packer.fuege_an(&puffer[j * k.satzlaenge]);
        }
        if (gelesen < fassung) break;
    }
    if (!packer.leer() && !gib_ab(packer)) return false;
    f.close();
    platform::io_result();
    // The header counts a file's blocks in 16 bits.
    return packer.bloecke() <= std::numeric_limits<std::uint16_t>::max();
}

}  // namespace felmor
