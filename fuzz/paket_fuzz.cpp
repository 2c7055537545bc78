// The installation package as the extraction and felmor-pack read it. The input is the index
// f_elmoD.000 followed by the data file f_elmoD.dat (an input shorter than the index record is
// an index alone and an empty data file). Both go onto the drive and are read through the
// run time's files: the index record, its check and every block of every entry, once on a
// sound disk and once with a read failing; and once more with the blocks written to a file,
// as the extraction writes them, once with a write failing. felmor-pack's list and check run
// on them as well.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>

#include "fuzz/stuetze.h"
#include "paket/dateien.h"
#include "paket/pruefung.h"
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

struct Entpackt {
    PaketFehler fehler = PaketFehler::keiner;
    int io_code = 0;
    std::uint64_t bytes = 0;  // payload written
};

// The blocks of every entry with a name written into one file through the checked reader.
Entpackt entpacke() {
    platform::File index, daten, ziel;
    index.assign("C:\\" + kOrdner + "\\" + kPaketIndex);
    daten.assign("C:\\" + kOrdner + "\\" + kPaketDaten);
    ziel.assign("C:\\" + kOrdner + "\\ziel");
    index.reset(1, 0);
    daten.reset(1, 0);
    ziel.rewrite(1);
    FUZZ_PRUEFE(platform::io_result() == 0);
    DateiQuelle qi(index), qd(daten);
    DateiSenke senke(ziel);
    Puffer puffer;
    PaketIndex idx;
    Entpackt ergebnis;
    BlockErgebnis e = lies_index(qi, idx);
    if (e.ok()) e.fehler = idx.pruefe().fehler;
    for (int k = 1; e.ok() && k <= idx.anzahl(); ++k) {
        if (idx.name(k).empty()) continue;
        e = lies_bloecke(qd, idx.bloecke(k), &senke, puffer);
        ergebnis.bytes += e.bytes;
    }
    ergebnis.fehler = e.fehler;
    ergebnis.io_code = e.io_code;
    const std::int64_t geschrieben = ziel.size();
    FUZZ_PRUEFE(platform::io_result() == 0);
    // A block that did not pass is not written; one whose write failed may be in part.
    if (e.fehler != PaketFehler::schreibfehler)
        FUZZ_PRUEFE(static_cast<std::uint64_t>(geschrieben) == ergebnis.bytes);
    return ergebnis;
}

// What a package read through without damage must satisfy.
void pruefe_heil(const PaketBefund& b, std::size_t daten_groesse) {
    FUZZ_PRUEFE(b.anzahl <= kMaxEintraege);
    FUZZ_PRUEFE(b.eintraege.size() == b.anzahl);
    std::uint64_t summe = 0;
    for (const EintragsBefund& e : b.eintraege) {
        FUZZ_PRUEFE(e.name.size() <= kNamenKapazitaet);
        FUZZ_PRUEFE(pruef_eintragsname(e.name).ok());
        if (e.name.empty()) {
            FUZZ_PRUEFE(e.bytes == 0);
            continue;
        }
        FUZZ_PRUEFE(e.bytes <= std::uint64_t{e.bloecke} * kBlockGroesse);
        summe += 2 * std::uint64_t{e.bloecke} + e.bytes;
    }
    FUZZ_PRUEFE(summe == daten_groesse);
    // A repetition names an earlier entry of the same target.
    for (const PaketBefund::Wiederholung& w : b.wiederholungen) {
        FUZZ_PRUEFE(w.frueher >= 1 && w.frueher < w.eintrag && w.eintrag <= b.anzahl);
        FUZZ_PRUEFE(zielschluessel(b.eintraege[w.frueher - 1].name) ==
                    zielschluessel(b.eintraege[w.eintrag - 1].name));
    }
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
    PaketFehler befund = PaketFehler::keiner;
    std::uint64_t heile_bytes = 0;
    felmor_fuzz::auch_mit_lesefehler(data, size, [&](felmor_fuzz::Ausfall fehler) {
        const PaketBefund b = lies_paket();
        if (fehler.nr != 0) {
            // Every read counted in the sound run happens again up to the failing one.
            FUZZ_PRUEFE(b.fehler == PaketFehler::lesefehler);
            FUZZ_PRUEFE(b.io_code == fehler.code);
            return;
        }
        heil = b.ok();
        befund = b.fehler;
        if (b.fehler == PaketFehler::keiner || b.fehler == PaketFehler::daten_uebrig)
            for (const EintragsBefund& e : b.eintraege) heile_bytes += e.bytes;
        // Reading finds damage and read errors only; felmor-pack has a text for each of them.
        FUZZ_PRUEFE(b.fehler != PaketFehler::zu_viele_bloecke &&
                    b.fehler != PaketFehler::schreibfehler);
        if (b.ok()) pruefe_heil(b, daten_groesse);
        if (b.fehler == PaketFehler::index_zu_kurz) FUZZ_PRUEFE(index_groesse < kIndexGroesse);
        if (b.fehler == PaketFehler::name_ungueltig) FUZZ_PRUEFE(!b.namensfehler.ok());
        if (b.fehler == PaketFehler::block_zu_lang) FUZZ_PRUEFE(b.laenge > kBlockGroesse);
        if (b.fehler == PaketFehler::daten_uebrig)
            FUZZ_PRUEFE(b.uebrig > 0 && b.stelle + b.uebrig == daten_groesse);
    });

    // Written out, the package gives what the check found, or fails at the failing write.
    platform::seams::clear_faults();
    const Entpackt aus_datei = entpacke();
    if (heil || befund == PaketFehler::daten_uebrig) {
        FUZZ_PRUEFE(aus_datei.fehler == PaketFehler::keiner && aus_datei.bytes == heile_bytes);
    } else {
        FUZZ_PRUEFE(aus_datei.fehler == befund);
    }
    const int schreibvorgaenge = platform::seams::operation_count(platform::seams::Op::kWrite);
    if (schreibvorgaenge > 0) {
        const felmor_fuzz::Ausfall f = felmor_fuzz::waehle_ausfall(data, size, schreibvorgaenge);
        platform::seams::clear_faults();
        platform::seams::inject_fault(platform::seams::Op::kWrite, f.nr, f.code);
        const Entpackt gescheitert = entpacke();
        FUZZ_PRUEFE(gescheitert.fehler == PaketFehler::schreibfehler &&
                    gescheitert.io_code == f.code);
        platform::seams::clear_faults();
    }

    // felmor-pack comes to the same verdict, in words a person can read.
    std::ostringstream aus;
    const std::string ordner = felmor_fuzz::host(kOrdner);
    FUZZ_PRUEFE(pruefe(ordner, aus, aus) == (heil ? kExitOk : kExitAbgelehnt));
    FUZZ_PRUEFE(liste(ordner, aus, aus) == (heil ? kExitOk : kExitAbgelehnt));
    FUZZ_PRUEFE(felmor_fuzz::lesbar(aus.str()));
    return 0;
}
