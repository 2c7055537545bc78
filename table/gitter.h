// The cells of the table viewer's grid as it fills them when it opens: the header, then the
// lines read from the list file in order. Without windows, so that the reading can be
// checked on its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/file.h"
#include "runtime/listensatz.h"

namespace felmor {

// Locations of the reading for ioerr_pruef: going to the first record, reading a line.
inline constexpr std::int32_t kOrtErsteZeile = 103;
inline constexpr std::int32_t kOrtZeileLesen = 104;

struct GitterZellen {
    // Row 0 the header, row i line i; every row has the cells of zellen() for kopf.
    std::vector<std::vector<std::string>> zeilen;
    // 0 when every line was read; otherwise the location of the first failure, whose I/O
    // result is left pending, and zeilen ends with the last line read whole.
    std::int32_t ort = 0;
};

// The grid of the list of kopf: its header, and its kopf.zeilen lines read one record each
// into satz from the first record of datei on. A line's text is shown as zeile_anzeige
// gives it.
GitterZellen lies_gitter(platform::File& datei, ListenSatz& satz, const ListenKopf& kopf,
                         bool tilde_lassen);

// The line preselected in the table of kopf: its auswahl_zeile, within 1 to its lines.
int vorgewaehlte_zeile(const ListenKopf& kopf);

// A line's text as a person reads it in the grid: its cells one blank apart, without the
// five characters of its number in front, and without blanks at either end.
std::string zeilen_text(const std::vector<std::string>& zellen);

}  // namespace felmor
