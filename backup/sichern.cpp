#include "backup/sichern.h"

#include "platform/codes.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <vector>

#include "backup/datensicher.h"
#include "backup/datensicherlw.h"
#include "backup/format.h"
#include "backup/sicherzustand.h"
#include "platform/codes.h"
#include "platform/file.h"
#include "platform/system.h"
#include "runtime/helfer.h"
#include "runtime/meldung.h"
#include "runtime/zustand.h"

namespace felmor {

namespace {

// The working buffers of the original run were 64512 bytes; a block must fit one.
constexpr std::uint32_t kArbeitspuffer = 64512;
static_assert(blockgroesse <= kArbeitspuffer, "a block must fit the working buffer");

constexpr bool katalog_packbar() {
    for (const auto& k : datei_katalog)
        if (!k.name.empty() && !BlockPacker::packbar(k.satzlaenge)) return false;
    return true;
}
// The packer takes every record size of the catalogue.
static_assert(katalog_packbar(), "every record size of the catalogue must fit a block");

// Room kept free besides the data: two header records and a cluster.
constexpr std::int64_t kReserve = 2408 + 2408 + 4096;
// Records of a data file are read in batches of about this many bytes.
constexpr std::size_t kLesepuffer = 1 << 20;

// The data volume of the backup being written, and what this run has created.
platform::File g_band;
bool g_band_angelegt = false;
bool g_kopf_angelegt = false;

std::string sicher_datei(const std::string& endung) {
    return std::string(1, sicher_lw) + ":" + sicher_ordner + "\\" + sicher_name + endung;
}

// What the backup needs at least: a block for every data file that has a record.
std::int64_t mindestbedarf() {
    std::int64_t bedarf = 0;
    for (const auto& k : datei_katalog) {
        if (k.name.empty()) continue;
        platform::File f;
        f.assign(daten_ordner + std::string(k.name));
        f.reset(k.satzlaenge, 0);
        if (f.is_open() && f.size() > 0) bedarf += blockgroesse;
        if (f.is_open()) f.close();
        platform::io_result();
    }
    return bedarf;
}

// Reads the counter record; a missing or unreadable (short) counter file is made anew with
// zeros. False when the counter file is there but cannot be read: starting the numbering
// again would overwrite the earlier backups.
bool oeffne_stand(platform::File& stand) {
    stand.assign(stand_datei);
    stand.reset(kSicherStandGroesse);
    io_fehler = platform::io_result();
    if (io_fehler == 0) {
        stand.read(sicher_stand.bytes.data());
        io_fehler = platform::io_result();
        if (io_fehler == 0) return true;
        stand.close();
        platform::io_result();
    }
    if (io_fehler != platform::kFileNotFound && io_fehler != platform::kReadPastEnd) return false;
    io_fehler = 0;
    sicher_stand.loeschen();
    stand.rewrite(kSicherStandGroesse);
    stand.write(sicher_stand.bytes.data());
    stand.close();
    stand.reset(kSicherStandGroesse);
    platform::io_result();
    return true;
}

// Appends the packer's block to the data volume; tells the user when that fails.
bool haenge_block_an(BlockPacker& packer) {
    g_band.block_write(packer.block(), 1);
    io_fehler = platform::io_result();
    if (io_fehler != 0) {
        zeig_info(9405, 0, false);
        return false;
    }
    packer.block_geschrieben();
    return true;
}

// Sizing pass: the progress divisor from the record counts. False when a mandatory file
// is missing (reported) .
bool zaehle_saetze() {
    std::uint64_t summe = 0;
    for (const auto& k : datei_katalog) {
        if (k.name.empty()) continue;
        const std::string name(k.name);
        platform::File f;
        f.assign(daten_ordner + name);
        f.reset(k.satzlaenge, 0);
        if (platform::io_result() != 0) {
            if (k.pflicht == 1) {
                slot_e = name;
                zeig_fehler(9404, 0);
                return false;
            }
            f.rewrite(k.satzlaenge);
            io_fehler = platform::io_result();
        }
        summe += teiler_anteil(f.is_open() ? static_cast<std::uint64_t>(f.size()) : 0);
        if (f.is_open()) f.close();
        platform::io_result();
    }
    const std::uint64_t teiler = std::clamp<std::uint64_t>(
        summe / 100, 1, static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()));
    fortschritt_teiler = static_cast<std::int32_t>(teiler);
    sicher_kopf.set_teiler(berechne_teiler(summe));
    return true;
}

// Data pass for one catalogue file: its records packed into blocks of the data volume.
bool sichere_datei(int n, const KatalogEintrag& k, std::vector<std::uint8_t>& puffer) {
    const std::string pfad = daten_ordner + std::string(k.name);
    platform::File f;
    f.assign(pfad);
    f.reset(k.satzlaenge, 0);
    io_fehler = platform::io_result();
    if (io_fehler != 0) return false;

    BlockPacker packer(k.satzlaenge, k.kopfsatz == 1);
    const std::size_t fassung = std::max<std::size_t>(1, kLesepuffer / k.satzlaenge);
    if (puffer.size() < fassung * k.satzlaenge) puffer.resize(fassung * k.satzlaenge);
    // Whole records until the end of the file; an incomplete last record is not saved.
    for (;;) {
        std::size_t gelesen = 0;
        f.block_read(puffer.data(), fassung, &gelesen);
        io_fehler = platform::io_result();
        if (io_fehler != 0) return false;
        for (std::size_t j = 0; j < gelesen; ++j) {
            fortschritt(false);
            if (packer.block_voll() && !haenge_block_an(packer)) return false;
            packer.fuege_an(&puffer[j * k.satzlaenge]);
        }
        if (gelesen < fassung) break;
    }
    if (!packer.leer() && !haenge_block_an(packer)) return false;
    f.close();
    platform::io_result();
    // The header counts a file's blocks in 16 bits.
    if (packer.bloecke() > std::numeric_limits<std::uint16_t>::max()) return false;
    kopf_eintrag(n, static_cast<std::uint16_t>(packer.bloecke()), k.satzlaenge, k.kopfsatz, pfad);
    return true;
}

// Steps from the drive check to the header file. False when the run failed or was
// cancelled.
bool schreibe_sicherung() {
    lege_sicherung_an();
    if (taste == 27) return false;
    if (!zaehle_saetze()) return false;
    fortschritt(false);

    std::vector<std::uint8_t> puffer;
    int n = 0;
    for (const auto& k : datei_katalog) {
        if (k.name.empty()) continue;
        if (!sichere_datei(++n, k, puffer)) return false;
    }
    // The data volume is complete before the header is written.
    g_band.close();
    schreib_kopf(static_cast<std::uint8_t>(n));
    return platform::io_result() == 0;
}

}  // namespace

void sichern() {
    fortschritt_zaehler = 0;
    lauf_ok = false;
    platform::io_result();
    g_band_angelegt = false;
    g_kopf_angelegt = false;
    sicher_kopf.loeschen();
    zeige_sicherwarnung(!akt_lw.empty() && std::toupper(static_cast<unsigned char>(akt_lw[0])) ==
                                               std::toupper(static_cast<unsigned char>(sicher_lw)));

    platform::File stand;
    const bool stand_lesbar = oeffne_stand(stand);
    // A damaged counter starts the numbering again at 1.
    if (sicher_stand.letzte_nummer() < 0 || sicher_stand.letzte_nummer() > 9998)
        sicher_stand.set_letzte_nummer(0);

    if (stand_lesbar && schreibe_sicherung()) {
        // The counter advances only once the header is written. A counter that cannot be
        // written fails the backup: the next one would take the same number and overwrite
        // this one. A write after a failed seek would land behind the record.
        const SicherStand vorher = sicher_stand;
        sicher_stand.fortschreiben(sicher_kennwert);
        stand.seek(0);
        io_fehler = platform::io_result();
        if (io_fehler == 0) {
            stand.write(sicher_stand.bytes.data());
            io_fehler = platform::io_result();
        }
        stand.close();
        platform::io_result();
        if (io_fehler == 0)
            lauf_ok = true;
        else
            sicher_stand = vorher;
    }

    slot_i = kurz(zahl_text(sicher_stand.letzte_nummer(), 0) + " auf Laufwerk " +
                      std::string(1, sicher_lw) + " im Ordner " + sicher_ordner.substr(1),
                  50);
    if (lauf_ok) {
        fortschritt(true);
        zeig_info(9410, 0, false);
        return;
    }
    // The counter file stays as it was; the new backup's files go.
    if (stand.is_open()) stand.close();
    if (g_band.is_open()) g_band.close();
    platform::io_result();
    zeig_info(9406, 0, false);
    if (g_band_angelegt || g_kopf_angelegt) {
        platform::File weg;
        weg.assign(sicher_datei(band_endung));
        weg.erase();
        io_fehler = platform::io_result();
        weg.assign(sicher_datei(kopf_endung));
        weg.erase();
        io_fehler = platform::io_result();
    }
}

void lege_sicherung_an() {
    for (;;) {
        pruef_laufwerk(false);
        if (taste == 27) return;
        platform::make_directory(std::string(1, sicher_lw) + ":" + sicher_ordner);
        platform::io_result();
        const std::int64_t frei = platform::free_bytes(sicher_lw) - kReserve;
        if (frei >= mindestbedarf()) break;
        zeig_fehler(9403, 0);
        slot_i = std::string(1, sicher_lw);
        zeig_info(9414, 0, true);
        if (taste == 27) return;
    }
    sicher_name = sicherungsname(sicher_stand.letzte_nummer() + 1);
    // A failed creation shows at the first block written or when the volume is closed.
    g_band.assign(sicher_datei(band_endung));
    g_band.rewrite(blockgroesse);
    io_fehler = platform::io_result();
    g_band_angelegt = io_fehler == 0;
}

void schreib_kopf(std::uint8_t datei_anzahl) {
    sicher_kopf.set_datei_anzahl(datei_anzahl);
    sicher_kopf.set_kennwert(sicher_kennwert);
    platform::File f;
    f.assign(sicher_datei(kopf_endung));
    f.rewrite(kSicherKopfGroesse);
    g_kopf_angelegt = f.is_open();
    f.write(sicher_kopf.bytes.data());
    f.close();
}

void kopf_eintrag(int i, std::uint16_t bloecke, std::uint16_t satzlaenge, std::uint8_t kopfsatz,
                  const std::string& name) {
    sicher_kopf.set_eintrag(i, bloecke, satzlaenge, kopfsatz, name);
}

}  // namespace felmor
