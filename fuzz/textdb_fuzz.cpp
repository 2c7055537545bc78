// The text database as the start-up check and every window read it: the input is the file
// \ZARUZORI\TDB\text.txt; the index is built from it and texts are fetched by kind and number,
// both the kinds and numbers of the file's first records and a fixed set. No report window
// is installed, so a missing text runs the report's path without showing anything. The same
// bytes held in memory (the database of a package) give the same verdict and the same texts.
// The record file is also listed as felmor-text lists it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/stuetze.h"
#include "platform/file.h"
#include "runtime/bytes.h"
#include "runtime/textdb.h"
#include "runtime/zustand.h"
#include "tools/text/textquelle.h"

namespace {

using namespace felmor;

// A parameter that is cut to 80 characters and brings a placeholder of its own.
const std::string kParameter = "$$$" + std::string(90, 'p');

std::vector<std::pair<char, std::uint16_t>> fragen(const std::uint8_t* data, std::size_t size) {
    std::vector<std::pair<char, std::uint16_t>> f = {{'E', 0}, {'F', 1},     {'H', 1}, {'I', 2},
                                                     {'K', 1}, {'T', 65535}, {'U', 1}, {'X', 1}};
    for (std::size_t o = 0; o + 3 <= size && f.size() < 16; o += kTextSatzGroesse)
        f.emplace_back(static_cast<char>(data[o]), le16(data + o + 1));
    return f;
}

void frage_ab(const std::vector<std::pair<char, std::uint16_t>>& f) {
    for (auto [art, nummer] : f) {
        FUZZ_PRUEFE(hol_text(art, nummer, kParameter).size() <= 164);
        FUZZ_PRUEFE(platform::io_result() == 0);
    }
    const std::uint16_t n = f.back().second;
    slot_e = slot_f = slot_i = slot_t = kParameter;
    FUZZ_PRUEFE(etext(n).size() <= 80 && slot_e.empty());
    FUZZ_PRUEFE(ftext(n).size() <= 164 && slot_f.empty());
    FUZZ_PRUEFE(itext(n).size() <= 164 && slot_i.empty());
    FUZZ_PRUEFE(ttext(n).size() <= 80 && slot_t.empty());
    FUZZ_PRUEFE(utext(n).size() <= 80);
    FUZZ_PRUEFE(platform::io_result() == 0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    felmor_fuzz::laufwerke_anlegen();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    textdb_zuruecksetzen();
    felmor_fuzz::schreibe("ZARUZORI\\TDB\\text.txt", data, size);
    const auto f = fragen(data, size);

    felmor_fuzz::auch_mit_lesefehler(data, size, [&](felmor_fuzz::Ausfall fehler) {
        textdb_zuruecksetzen();
        textdat_melden = false;
        io_fehler = 99;
        const bool ok = lade_textindex("\\ZARUZORI\\TDB");
        FUZZ_PRUEFE(io_fehler == 0);  // the file is there: the open succeeds
        FUZZ_PRUEFE(platform::io_result() == 0);
        // A complete index is made of whole records, at most 5000 of them, and no failed
        // read passes for a complete one.
        if (ok) {
            FUZZ_PRUEFE(size % kTextSatzGroesse == 0);
            FUZZ_PRUEFE(size / kTextSatzGroesse <= kTextIndexGroesse);
        }
        const int gelesen = platform::seams::operation_count(platform::seams::Op::kRead);
        if (fehler.nr != 0 && fehler.nr <= gelesen) FUZZ_PRUEFE(!ok);
        textdat_melden = true;
        frage_ab(f);
    });
    // From memory: the file's verdict, and every text as the file gives it.
    textdb_zuruecksetzen();
    textdat_melden = false;
    const bool aus_datei = lade_textindex("\\ZARUZORI\\TDB");
    std::vector<std::string> texte;
    for (auto [art, nummer] : f) texte.push_back(hol_text(art, nummer, kParameter));
    const bool im_speicher =
        lade_textindex_aus(std::string(reinterpret_cast<const char*>(data), size));
    FUZZ_PRUEFE(im_speicher == aus_datei);
    if (im_speicher)
        for (std::size_t i = 0; i < f.size(); ++i)
            FUZZ_PRUEFE(hol_text(f[i].first, f[i].second, kParameter) == texte[i]);
    frage_ab(f);
    textdb_zuruecksetzen();

    // felmor-text lists every record as one line of three columns that a person can read,
    // and names a part that is no whole record.
    const Auflistung a = liste_textdatei(std::string(reinterpret_cast<const char*>(data), size));
    const std::size_t saetze = size / kTextSatzGroesse;
    FUZZ_PRUEFE(static_cast<std::size_t>(std::count(a.tsv.begin(), a.tsv.end(), '\n')) == saetze);
    FUZZ_PRUEFE(static_cast<std::size_t>(std::count(a.tsv.begin(), a.tsv.end(), '\t')) ==
                2 * saetze);
    FUZZ_PRUEFE(felmor_fuzz::lesbar(a.tsv));
    for (const std::string& m : a.maengel)
        FUZZ_PRUEFE(felmor_fuzz::lesbar(m) && m.find('\n') == std::string::npos);
    FUZZ_PRUEFE(size % kTextSatzGroesse == 0 || !a.maengel.empty());
    return 0;
}
