// A backup as the restore reads it. The input is the header file MOR00000.W01 (one record of
// 2408 bytes) followed by the data volume MOR00000.001; an input shorter than the record is an
// incomplete header file and an empty volume. Both go into C:\WSICH-FELMORD and are read
// through the run time's files, once on a sound disk and once with a read failing: the header
// record, its check, and for every entry the target file created where its name points and
// the blocks read one by one (the last one possibly short) and decoded record by record.
// felmor-backup's list and verify run on the same pair.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "backup/format.h"
#include "fuzz/stuetze.h"
#include "platform/codepage.h"
#include "platform/codes.h"
#include "platform/drives.h"
#include "platform/file.h"
#include "tools/backup/werkzeug.h"

namespace {

using namespace felmor;

const std::string kOrdner = "WSICH-FELMORD";
const std::string kName = "MOR00000";

// The restore writes every record; here the first few of each file reach the disk, and
// decoding stops after this many bytes of records per input: a record is decoded alike
// whatever came before it, and a block of records of length 0 would otherwise make gigabytes.
constexpr int kGeschriebeneSaetze = 4;
constexpr std::uint64_t kEntpackteBytes = std::uint64_t{1} << 20;

// The header check lets through only names that resolve to a file directly inside the data
// folder of the current drive.
void pruefe_ziel(const std::string& name) {
    platform::Resolved r = platform::resolve(name);
    FUZZ_PRUEFE(r.code == 0);
    const std::string ordner = "C:" + daten_ordner;
    FUZZ_PRUEFE(r.win.size() > ordner.size());
    FUZZ_PRUEFE(platform::cp1252_upper(r.win.substr(0, ordner.size())) == ordner);
    FUZZ_PRUEFE(r.win.find('\\', ordner.size()) == std::string::npos);
}

// Unpacks one file as the restore does; false when the restore stops here. vollstaendig is
// cleared when a block is missing, short or damaged.
bool entpacke(platform::File& band, const SicherKopf& kopf, int i, std::vector<std::uint8_t>& block,
              std::uint64_t& entpackt, bool& vollstaendig) {
    const std::uint16_t satzlaenge = kopf.satzlaenge(i);
    platform::File ziel;
    ziel.assign(kopf.name(i));
    ziel.rewrite(satzlaenge);
    if (platform::io_result() != 0) return false;
    std::vector<std::uint8_t> satz(satzlaenge);
    int geschrieben = 0;
    bool weiter = true;
    for (int b = 1; b <= kopf.bloecke(i) && weiter; ++b) {
        const std::size_t got = band.read(block.data());
        const int code = platform::io_result();
        if ((code != 0 && code != platform::kReadPastEnd) || got == 0) {
            // The volume has ended, or cannot be read: nothing is left to decode.
            vollstaendig = false;
            weiter = code == platform::kReadPastEnd;
            break;
        }
        BlockLeser leser(block.data(), got, satzlaenge);
        // What the restore's check takes as written, the reader takes as undamaged.
        FUZZ_PRUEFE(!block_wie_geschrieben(block.data(), got, satzlaenge) || !leser.beschaedigt());
        if (leser.beschaedigt()) {
            vollstaendig = false;
            weiter = false;
            break;
        }
        int saetze = 0;
        while (entpackt < kEntpackteBytes && leser.naechster(satz.data())) {
            ++saetze;
            entpackt += satzlaenge;
            if (geschrieben < kGeschriebeneSaetze) {
                ziel.write(satz.data());
                FUZZ_PRUEFE(platform::io_result() == 0);
                ++geschrieben;
            }
        }
        FUZZ_PRUEFE(saetze == leser.anzahl() || entpackt >= kEntpackteBytes);
        if (got < blockgroesse) vollstaendig = false;
    }
    ziel.close();
    ziel.erase();
    platform::io_result();
    return weiter;
}

// The restore of the pair; true when every block was there whole and sound and the volume
// (band_bytes long) holds nothing after them. mit_zielen: check where every name points
// (once per input is enough).
bool stelle_wieder_her(std::size_t band_bytes, bool mit_zielen) {
    const std::string pfad = "C:\\" + kOrdner + "\\" + kName;
    platform::File band, kopf_datei;
    band.assign(pfad + band_endung);
    band.reset(blockgroesse, 0);
    if (platform::io_result() != 0) return false;
    SicherKopf kopf;
    kopf_datei.assign(pfad + kopf_endung);
    kopf_datei.reset(kSicherKopfGroesse, 0);
    kopf_datei.read(kopf.bytes.data());
    kopf_datei.close();
    if (platform::io_result() != 0) return false;

    if (!pruefe_kopf(kopf).ok()) return false;
    for (int i = 1; i <= kopf.datei_anzahl(); ++i) {
        FUZZ_PRUEFE(kopf.satzlaenge(i) >= 1 && kopf.satzlaenge(i) <= blockgroesse);
        FUZZ_PRUEFE(datei_in_datenordner(kopf.name(i)).has_value());
        if (mit_zielen) pruefe_ziel(kopf.name(i));
    }

    std::vector<std::uint8_t> block(blockgroesse);
    std::uint64_t entpackt = 0;
    bool vollstaendig = true;
    for (int i = 1; i <= kopf.datei_anzahl(); ++i)
        if (!entpacke(band, kopf, i, block, entpackt, vollstaendig)) return false;
    return vollstaendig && band_bytes == std::size_t{kopf.summe_bloecke()} * blockgroesse;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    felmor_fuzz::laufwerke_anlegen();
    platform::make_directory("C:\\ZARUZORI");
    platform::make_directory("C:\\ZARUZORI\\BUCH");
    platform::io_result();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::size_t kopf_groesse = std::min<std::size_t>(size, kSicherKopfGroesse);
    const std::string pfad = kOrdner + "\\" + kName;
    felmor_fuzz::schreibe(pfad + kopf_endung, data, kopf_groesse);
    felmor_fuzz::schreibe(pfad + band_endung, data + kopf_groesse, size - kopf_groesse);

    bool heil = false;
    felmor_fuzz::auch_mit_lesefehler(data, size, [&](felmor_fuzz::Ausfall fehler) {
        const bool ganz = stelle_wieder_her(size - kopf_groesse, fehler.nr == 0);
        if (fehler.nr == 0) heil = ganz;
        FUZZ_PRUEFE(platform::io_result() == 0);
    });

    // felmor-backup finds no damage exactly when the restore read every block whole, and
    // says so in words a person can read.
    std::ostringstream aus;
    const std::string ordner = felmor_fuzz::host(kOrdner);
    FUZZ_PRUEFE(werkzeug::auflisten(ordner, aus, aus) == werkzeug::kFertig);
    FUZZ_PRUEFE((werkzeug::pruefen(ordner, 0, aus, aus) == werkzeug::kFertig) == heil);
    FUZZ_PRUEFE(felmor_fuzz::lesbar(aus.str()));
    return 0;
}
