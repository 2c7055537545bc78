// The installation package as the extraction and felmor-pack read it. The input is the index
// f_elmoD.000 followed by the data file f_elmoD.dat (an input shorter than the index record is
// an index alone and an empty data file). Both go onto the drive and are read through the
// run time's files: the index record, its check and every block of every entry, once on a
// sound disk and once with a read failing. felmor-pack's list and check run on them as well.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>

#include "app/paket.h"
#include "fuzz/stuetze.h"
#include "platform/file.h"
#include "tools/pack/packer.h"

namespace {

using namespace felmor;

const std::string kOrdner = "PAKET";

PaketBefund lies_paket() {
    platform::File index, daten;
    index.assign("C:\\" + kOrdner + "\\" + kPaketIndex);
    daten.assign("C:\\" + kOrdner + "\\" + kPaketDaten);
    index.reset(1, 0);
    daten.reset(1, 0);
    FUZZ_PRUEFE(platform::io_result() == 0);
    DateiQuelle qi(index), qd(daten);
    Puffer puffer;
    PaketBefund b = pruefe_paket(qi, qd, puffer);
    FUZZ_PRUEFE(platform::io_result() == 0);
    return b;
}

// What a package read through without damage must satisfy.
void pruefe_heil(const PaketBefund& b, std::size_t daten_groesse) {
    FUZZ_PRUEFE(b.anzahl <= kMaxEintraege);
    FUZZ_PRUEFE(b.eintraege.size() == b.anzahl);
    std::uint64_t summe = 0;
    for (const EintragsBefund& e : b.eintraege) {
        FUZZ_PRUEFE(e.name.size() <= kNamenKapazitaet);
        if (e.name.empty()) {
            FUZZ_PRUEFE(e.bytes == 0);
            continue;
        }
        FUZZ_PRUEFE(e.bytes <= std::uint64_t{e.bloecke} * kBlockGroesse);
        summe += 2 * std::uint64_t{e.bloecke} + e.bytes;
    }
    FUZZ_PRUEFE(summe == daten_groesse);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    felmor_fuzz::laufwerke_anlegen();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::size_t index_groesse = std::min<std::size_t>(size, kIndexGroesse);
    const std::size_t daten_groesse = size - index_groesse;
    felmor_fuzz::schreibe(kOrdner + "\\" + kPaketIndex, data, index_groesse);
    felmor_fuzz::schreibe(kOrdner + "\\" + kPaketDaten, data + index_groesse, daten_groesse);

    if (index_groesse == kIndexGroesse) {
        PaketIndex idx;
        std::copy(data, data + kIndexGroesse, idx.bytes.begin());
        for (int k = 1; k <= kMaxEintraege; ++k)
            FUZZ_PRUEFE(idx.name(k).size() <= kNamenKapazitaet);
    }

    bool heil = false;
    felmor_fuzz::auch_mit_lesefehler(data, size, [&](felmor_fuzz::Lesefehler fehler) {
        const PaketBefund b = lies_paket();
        if (fehler.nr != 0) {
            // Every read counted in the sound run happens again up to the failing one.
            FUZZ_PRUEFE(b.fehler == PaketFehler::lesefehler);
            FUZZ_PRUEFE(b.io_code == fehler.code);
            return;
        }
        heil = b.ok();
        // Reading finds damage and read errors only; felmor-pack has a text for each of them.
        FUZZ_PRUEFE(b.fehler != PaketFehler::zu_viele_bloecke &&
                    b.fehler != PaketFehler::schreibfehler);
        if (b.ok()) pruefe_heil(b, daten_groesse);
        if (b.fehler == PaketFehler::index_zu_kurz) FUZZ_PRUEFE(index_groesse < kIndexGroesse);
        if (b.fehler == PaketFehler::block_zu_lang) FUZZ_PRUEFE(b.laenge > kBlockGroesse);
        if (b.fehler == PaketFehler::daten_uebrig)
            FUZZ_PRUEFE(b.uebrig > 0 && b.stelle + b.uebrig == daten_groesse);
    });

    // felmor-pack comes to the same verdict, in words a person can read.
    std::ostringstream aus;
    const std::string ordner = felmor_fuzz::host(kOrdner);
    FUZZ_PRUEFE(pruefe(ordner, aus, aus) == (heil ? kExitOk : kExitAbgelehnt));
    FUZZ_PRUEFE(liste(ordner, aus, aus) == (heil ? kExitOk : kExitAbgelehnt));
    FUZZ_PRUEFE(felmor_fuzz::lesbar(aus.str()));
    return 0;
}
