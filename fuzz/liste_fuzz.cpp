// A list file as the table viewer reads it: the grid's cells (the header and every line read
// record by record), the columns and the window's sizes. The input is the list file
// C:\ZARUZORI\bbb1; the list counts one line for every record begun in it, so that a short
// last record is read as well. Its header, line width, stops and preset line come from the
// first record: header its text, line width its text's length byte, the 22 stops its first
// text bytes, the preset line the low half of its key. The file is read once on a sound disk,
// once with a read failing and once with the first seek failing.
// Checked: every column lies within a line's text; the grid has a row for the header and
// each line, each row one cell a column, no cell wider than its column; line i shows record
// i - 1 of the file; a short last record or a failing read or seek stops the reading at its
// location with its code pending, keeping only the lines read whole; the window's rows and
// preset line stay within the list.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/stuetze.h"
#include "platform/codes.h"
#include "platform/file.h"
#include "runtime/helfer.h"
#include "runtime/zustand.h"
#include "table/gitter.h"
#include "table/masse.h"
#include "table/spalten.h"

namespace {

using namespace felmor;

constexpr std::size_t kSatz = kListenSatzGroesse;

ListenSatz satz_aus(const std::uint8_t* data, std::size_t size, std::size_t nr) {
    ListenSatz s;
    const std::size_t ab = nr * kSatz;
    if (ab < size) std::copy(data + ab, data + std::min(size, ab + kSatz), s.bytes.begin());
    return s;
}

ListenKopf kopf_aus(const std::uint8_t* data, std::size_t size) {
    const ListenSatz erster = satz_aus(data, size, 0);
    ListenKopf k;
    k.zeilen = static_cast<std::uint16_t>(std::min<std::size_t>((size + kSatz - 1) / kSatz, 65535));
    k.auswahl_zeile = static_cast<std::uint16_t>(erster.schluessel() & 0xFFFF);
    k.zeilen_breite = erster.bytes[12];
    std::copy_n(erster.bytes.begin() + 13, kMaxStopps, k.stopps.begin());
    k.ueberschrift = kurz(erster.text(), k.zeilen_breite);
    const Spalten s = berechne_spalten(k.zeilen_breite, k.stopps);
    k.spalten = s.anzahl;
    k.breiten = s.breiten;
    return k;
}

void pruefe_spalten(const ListenKopf& k) {
    FUZZ_PRUEFE(k.spalten >= 1 && k.spalten <= kMaxStopps);
    FUZZ_PRUEFE(k.breiten[0] <= kZeilenText);
    for (int j = 1; j < k.spalten; ++j)
        FUZZ_PRUEFE(k.breiten[j] == 0 || k.stopps[j - 1] + k.breiten[j] <= kZeilenText);
}

// The cells of a row: one a column, none wider than its column, cell 0 after its five
// characters of line number.
void pruefe_zeile(const std::vector<std::string>& z, const ListenKopf& k, const std::string& nr) {
    FUZZ_PRUEFE(z.size() == k.spalten);
    FUZZ_PRUEFE(z[0].size() >= 5 && z[0].size() <= 5u + k.breiten[0]);
    FUZZ_PRUEFE(z[0].compare(0, 5, nr) == 0);
    for (std::size_t j = 1; j < z.size(); ++j) FUZZ_PRUEFE(z[j].size() <= k.breiten[j]);
}

// One reading of the file, with fehler_code the code of an injected failure (0: none) and
// fehler_lesen the read that fails (0: none; only with a failing read).
void lies(const std::uint8_t* data, std::size_t size, const ListenKopf& k, int fehler_code,
          int fehler_lesen, bool suchen_scheitert) {
    platform::File datei;
    datei.assign("C:\\ZARUZORI\\bbb1");
    datei.reset(kSatz, 2);
    FUZZ_PRUEFE(platform::io_result() == 0);
    if (suchen_scheitert) platform::seams::inject_fault(platform::seams::Op::kSeek, 1, fehler_code);
    ListenSatz puffer;
    const GitterZellen g = lies_gitter(datei, puffer, k, false);
    if (suchen_scheitert) platform::seams::clear_faults();
    const int offen = platform::io_result();

    // Lines read whole: all of them, or those before the failure.
    const std::size_t ganze = size / kSatz;
    std::size_t erwartet = k.zeilen;
    int erwartet_code = 0;
    std::int32_t erwartet_ort = 0;
    if (suchen_scheitert) {
        erwartet = 0;
        erwartet_code = fehler_code;
        erwartet_ort = kOrtErsteZeile;
    } else if (fehler_lesen != 0 && static_cast<std::size_t>(fehler_lesen) <= k.zeilen &&
               static_cast<std::size_t>(fehler_lesen) <= ganze + 1) {
        erwartet = static_cast<std::size_t>(fehler_lesen) - 1;
        erwartet_code = fehler_code;
        erwartet_ort = kOrtZeileLesen;
    } else if (ganze < k.zeilen) {
        erwartet = ganze;
        erwartet_code = platform::kReadPastEnd;
        erwartet_ort = kOrtZeileLesen;
    }
    FUZZ_PRUEFE(g.ort == erwartet_ort);
    FUZZ_PRUEFE(offen == erwartet_code);
    FUZZ_PRUEFE(g.zeilen.size() == erwartet + 1);

    pruefe_zeile(g.zeilen[0], k, "     ");
    for (std::size_t i = 1; i < g.zeilen.size(); ++i) {
        pruefe_zeile(g.zeilen[i], k, zahl_text(static_cast<std::int32_t>(i), 5));
        // Line i is record i - 1, its separators shown as blanks.
        const ListenSatz s = satz_aus(data, size, i - 1);
        FUZZ_PRUEFE(g.zeilen[i] ==
                    zellen(zeile_anzeige(s.text(), false), zahl_text(static_cast<int>(i), 5), k));
        for (const std::string& zelle : g.zeilen[i])
            FUZZ_PRUEFE(zelle.find(kTrenner) == std::string::npos);
    }
    datei.close();
    platform::io_result();
}

void pruefe_masse(const ListenKopf& k) {
    static const int schirme[][2] = {{640, 480}, {800, 600}, {1024, 768}, {1920, 1080}};
    static const Rahmen rahmen[] = {{0, 0}, {2, 21}, {6, 25}};
    for (const auto& schirm : schirme) {
        for (const Rahmen r : rahmen) {
            const TabellenMasse m = berechne_masse(schirm[0], schirm[1], k, r);
            FUZZ_PRUEFE(m.max_zeilen >= 0 && m.max_zeilen <= k.zeilen + 1);
            FUZZ_PRUEFE(m.auswahl >= 1 && m.auswahl <= std::max<int>(1, k.zeilen));
            FUZZ_PRUEFE(m.oberste_zeile >= 1);
            FUZZ_PRUEFE(m.fenster_hoehe > 0 && m.fenster_breite > 0);
            FUZZ_PRUEFE(m.fenster_breite <= std::max(schirm[0], kInnenBreite + r.breite));
            FUZZ_PRUEFE(m.gitter_breite > 0 && m.gitter_links >= 0);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    felmor_fuzz::schreibe("ZARUZORI\\bbb1", data, size);
    const ListenKopf k = kopf_aus(data, size);
    pruefe_spalten(k);
    pruefe_masse(k);
    felmor_fuzz::auch_mit_lesefehler(data, size, [&](const felmor_fuzz::Ausfall& f) {
        lies(data, size, k, f.code, f.nr, false);
    });
    const felmor_fuzz::Ausfall f = felmor_fuzz::waehle_ausfall(data, size, 1);
    lies(data, size, k, f.code, 0, true);
    return 0;
}
