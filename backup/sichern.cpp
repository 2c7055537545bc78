#include "backup/sichern.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>
#include <optional>
#include <set>
#include <vector>

#include "backup/datenordner.h"
#include "backup/datensicher.h"
#include "backup/datensicherlw.h"
#include "backup/einlesen.h"
#include "backup/format.h"
#include "backup/katalog.h"
#include "backup/sicherzustand.h"
#include "backup/zaehler.h"
#include "platform/codepage.h"
#include "platform/codes.h"
#include "platform/drives.h"
#include "platform/file.h"
#include "platform/find.h"
#include "platform/system.h"
#include "runtime/helfer.h"
#include "runtime/meldung.h"
#include "runtime/zustand.h"

namespace felmor {

namespace {

// A limit of the backup format: a block must fit a working buffer of 64512 bytes.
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

// A backup is written under temporary names, this character before its own, and gets its
// name only when both files are whole and on the disk. Readers of the backup folder (the
// restore's list, the application) take only names that begin with kurzname.
constexpr char kVorlaeufig = '~';

// The data volume of the backup being written, and what this run has created under the
// backup's own names.
platform::File g_band;
bool g_band_angelegt = false;
bool g_kopf_angelegt = false;

std::string ordner_pfad() {
    return std::string(1, sicher_lw) + ":" + sicher_ordner;
}

// A file of the new backup: under its own name, or under its temporary one.
std::string sicher_datei(const std::string& endung, bool vorlaeufig = false) {
    return ordner_pfad() + "\\" + (vorlaeufig ? std::string(1, kVorlaeufig) : std::string()) +
           sicher_name + endung;
}

// What the backup needs at least: a block for every data file that has a record.
std::int64_t mindestbedarf() {
    std::int64_t bedarf = 0;
    for (const auto& k : datei_katalog)
        if (!k.name.empty() && saetze_von(k).value_or(0) > 0) bedarf += blockgroesse;
    return bedarf;
}

// What the backup needs at most: every record stored untrimmed, as many to a block as the
// packer then puts there.
std::int64_t hoechstbedarf() {
    std::int64_t bedarf = 0;
    for (const auto& k : datei_katalog) {
        if (k.name.empty()) continue;
        const std::int64_t je_block = (blockgroesse - 5 - k.satzlaenge) / (k.satzlaenge + 2) + 1;
        bedarf += (saetze_von(k).value_or(0) + je_block - 1) / je_block * blockgroesse;
    }
    return bedarf;
}

// The numbers of the backups in the backup folder: every name of kurzname and five digits,
// whatever its suffix, is taken. False when the folder cannot be searched.
bool belegte_nummern(std::set<std::int32_t>& nummern) {
    platform::Search such;
    platform::SearchRec rec;
    int code = such.first(ordner_pfad() + "\\" + kurzname + "*", platform::kAttrAnyFile, rec);
    for (; code == 0; code = such.next(rec))
        if (const auto n = sicherungsnummer(rec.name)) nummern.insert(*n);
    such.close();
    return code == platform::kFileNotFound;
}

// What an earlier run that stopped on the way left in the backup folder goes: its files
// under temporary names, and the header it had already renamed when its data volume still
// had the temporary name (such a header belongs to no backup). False when a file of it
// cannot be deleted.
bool raeume_reste_weg() {
    const std::string ordner = ordner_pfad() + "\\";
    std::vector<std::string> reste;
    platform::Search such;
    platform::SearchRec rec;
    for (int code =
             such.first(ordner + kVorlaeufig + kurzname + "*.*", platform::kAttrAnyFile, rec);
         code == 0; code = such.next(rec))
        reste.push_back(rec.name);
    such.close();
    bool ok = true;
    for (const std::string& rest : reste) {
        const std::string name = rest.substr(1);
        if (sicherungsnummer(name) && name.size() == band_endung.size() + 8 &&
            platform::cp1252_upper(name.substr(8)) == band_endung) {
            const std::string kopf = ordner + name.substr(0, 8) + kopf_endung;
            if (!platform::file_exists(ordner + name) && platform::file_exists(kopf))
                ok &= platform::delete_file(kopf);
        }
        ok &= platform::delete_file(ordner + rest);
    }
    return ok;
}

// The number of the new backup: the one after the counter's, and above every backup in
// the folder, so that a counter that is damaged, reset or behind never leads to a number
// in use. Above 9999 the lowest free number is taken. 0 when there is none.
std::int32_t naechste_nummer(const std::set<std::int32_t>& belegt) {
    std::int32_t n = sicher_stand.letzte_nummer() + 1;
    if (!belegt.empty() && *belegt.rbegin() >= n) n = *belegt.rbegin() + 1;
    if (n <= kHoechsteNummer) return n;
    for (n = 1; n <= kHoechsteNummer; ++n)
        if (belegt.count(n) == 0) return n;
    return 0;
}

// Gives the new backup its name once both files are whole and on the disk: the header
// first, then the data volume, which is what the restore lists, so that a reader of the
// folder sees the backup whole or not at all. Neither name may exist: a backup is never
// overwritten. False on failure.
bool veroeffentliche() {
    for (const std::string* endung : {&kopf_endung, &band_endung})
        if (platform::file_exists(sicher_datei(*endung))) return false;
    io_fehler = platform::rename_file(sicher_datei(kopf_endung, true), sicher_datei(kopf_endung));
    if (io_fehler != 0) return false;
    g_kopf_angelegt = true;
    io_fehler = platform::rename_file(sicher_datei(band_endung, true), sicher_datei(band_endung));
    if (io_fehler != 0) return false;
    g_band_angelegt = true;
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

// Sizing pass: the progress divisor from the record counts. A mandatory file that cannot be
// opened is left out (ausgelassen) when sicher_ohne_fehlende, else reported, and the result is
// false.
bool zaehle_saetze(std::vector<bool>& ausgelassen) {
    std::uint64_t summe = 0;
    ausgelassen.assign(datei_katalog.size(), false);
    for (std::size_t j = 0; j < datei_katalog.size(); ++j) {
        const KatalogEintrag& k = datei_katalog[j];
        if (k.name.empty()) continue;
        const std::string name(k.name);
        platform::File f;
        f.assign(daten_ordner + name);
        f.reset(k.satzlaenge, 0);
        const bool da = platform::io_result() == 0;
        const Aufnahme a = aufnahme(k, da);
        if (a == Aufnahme::ausgelassen) {
            ausgelassen[j] = true;
            continue;
        }
        if (a == Aufnahme::fehlt) {
            slot_e = name;
            zeig_fehler(9404, 0);
            return false;
        }
        if (!da) {
            // An optional file that is missing is made, empty.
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
    BlockPacker packer(k.satzlaenge, k.kopfsatz == 1);
    if (!packe_datei(k, puffer, packer, true, haenge_block_an)) return false;
    kopf_eintrag(n, static_cast<std::uint16_t>(packer.bloecke()), k.satzlaenge, k.kopfsatz,
                 daten_ordner + std::string(k.name));
    return true;
}

// Takes back the files of the new backup, as far as this run wrote them, in the order that
// leaves a run stopping on the way something the next one clears (raeume_reste_weg): the
// data volume loses its name first, so that the restore no longer lists the backup, then the
// header goes, then the temporary files. Failures are not acted upon: what is left, the
// next run clears.
void nimm_zurueck() {
    const std::string band = sicher_datei(band_endung, true);
    if (g_band_angelegt) {
        io_fehler = platform::rename_file(sicher_datei(band_endung), band);
        if (io_fehler != 0) platform::delete_file(sicher_datei(band_endung));
    }
    if (g_kopf_angelegt) platform::delete_file(sicher_datei(kopf_endung));
    for (const std::string& vorlaeufig : {band, sicher_datei(kopf_endung, true)})
        if (platform::file_exists(vorlaeufig)) platform::delete_file(vorlaeufig);
}

// Steps from the drive check to the header file. False when the run failed or was
// cancelled.
bool schreibe_sicherung() {
    lege_sicherung_an();
    if (taste == 27) return false;
    std::vector<bool> ausgelassen;
    if (!zaehle_saetze(ausgelassen)) return false;
    fortschritt(false);

    std::vector<std::uint8_t> puffer;
    int n = 0;
    for (std::size_t j = 0; j < datei_katalog.size(); ++j) {
        const KatalogEintrag& k = datei_katalog[j];
        if (k.name.empty() || ausgelassen[j]) continue;
        if (!sichere_datei(++n, k, puffer)) return false;
    }
    // The data volume is complete and on the disk before the header is written.
    g_band.flush();
    g_band.close();
    io_fehler = platform::io_result();
    if (io_fehler != 0) return false;
    schreib_kopf(static_cast<std::uint8_t>(n));
    io_fehler = platform::io_result();
    return io_fehler == 0;
}

}  // namespace

void sichern() {
    fortschritt_zaehler = 0;
    lauf_ok = false;
    platform::io_result();
    g_band_angelegt = false;
    g_kopf_angelegt = false;
    sicher_name.clear();
    sicher_nummer = 0;
    sicher_kopf.loeschen();
    if (!datenordner_eindeutig()) return;
    zeige_sicherwarnung(!akt_lw.empty() && std::toupper(static_cast<unsigned char>(akt_lw[0])) ==
                                               std::toupper(static_cast<unsigned char>(sicher_lw)));

    // A temporary counter file left by a run that stopped on the way goes.
    raeume_stand_auf();
    platform::File stand;
    const bool stand_lesbar = oeffne_stand(stand);
    // A damaged counter starts the numbering again; the backups in the folder keep their
    // numbers all the same (naechste_nummer).
    if (sicher_stand.letzte_nummer() < 0 || sicher_stand.letzte_nummer() >= kHoechsteNummer)
        sicher_stand.set_letzte_nummer(0);

    if (stand_lesbar && schreibe_sicherung() && veroeffentliche()) {
        // The counter advances only once the backup has its name, to the number it took.
        // A counter that cannot be written fails the backup, which then goes again.
        const SicherStand vorher = sicher_stand;
        sicher_stand.set_letzte_nummer(sicher_nummer - 1);
        sicher_stand.fortschreiben(sicher_kennwert);
        stand.close();
        platform::io_result();
        io_fehler = schreib_stand(sicher_stand);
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
    if (!sicher_name.empty()) nimm_zurueck();
}

void lege_sicherung_an() {
    for (;;) {
        pruef_laufwerk(false);
        if (taste == 27) return;
        platform::make_directory(ordner_pfad());
        // A new folder is to stay on the disk with the backup in it.
        if (platform::io_result() == 0)
            platform::flush_directory(std::string(1, sicher_lw) + ":\\");
        const std::int64_t frei = platform::free_bytes(sicher_lw) - kReserve;
        if (frei >= mindestbedarf()) break;
        zeig_fehler(9403, 0);
        slot_i = std::string(1, sicher_lw);
        zeig_info(9414, 0, true);
        if (taste == 27) return;
    }
    std::set<std::int32_t> belegt;
    if (!raeume_reste_weg() || !belegte_nummern(belegt)) {
        taste = 27;
        return;
    }
    sicher_nummer = naechste_nummer(belegt);
    if (sicher_nummer == 0) {
        slot_e = std::string(1, sicher_lw);
        zeig_fehler(9407, 0);
        taste = 27;
        return;
    }
    sicher_name = sicherungsname(sicher_nummer);
    // A failed creation shows at the first block written or when the volume is closed.
    g_band.assign(sicher_datei(band_endung, true));
    g_band.rewrite(blockgroesse);
    io_fehler = platform::io_result();
}

void schreib_kopf(std::uint8_t datei_anzahl) {
    sicher_kopf.set_datei_anzahl(datei_anzahl);
    sicher_kopf.set_kennwert(sicher_kennwert);
    platform::File f;
    f.assign(sicher_datei(kopf_endung, true));
    f.rewrite(kSicherKopfGroesse);
    f.write(sicher_kopf.bytes.data());
    f.flush();
    f.close();
}

void kopf_eintrag(int i, std::uint16_t bloecke, std::uint16_t satzlaenge, std::uint8_t kopfsatz,
                  const std::string& name) {
    sicher_kopf.set_eintrag(i, bloecke, satzlaenge, kopfsatz, name);
}

bool hat_platz_fuer_sicherung(char lw) {
    std::string wurzel;
    if (platform::drive_root(lw, wurzel) != 0) return false;
    return platform::free_bytes(lw) - kReserve >= hoechstbedarf();
}

}  // namespace felmor
