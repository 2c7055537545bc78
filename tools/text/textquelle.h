// The source of the text database: a UTF-8 table with one text per line (kind letter, tab,
// number, tab, text), turned into the record file and back.
#pragma once

#include <string>
#include <vector>

namespace felmor {

struct QuellFehler {
    int zeile;  // line of the source, 1-based; 0 when the source as a whole is meant
    std::string meldung;
};

struct Uebersetzung {
    std::string datei;  // the record file; empty when the source was refused
    std::vector<QuellFehler> fehler;
};

// Lines that are empty, blank or begin with '#' are skipped. The records come out grouped
// E, F, H, I, K, T, U, in source order inside a group. Every fault of the source is listed;
// then nothing is produced.
Uebersetzung uebersetze_textquelle(const std::string& quelle);

struct Auflistung {
    std::string tsv;  // one line per record, in the source format
    std::vector<std::string> maengel;
};

// The records of a text file as source lines (UTF-8), one line per record. A trailing part
// that is no whole record, a length above 90, a kind letter outside the seven and a control
// character in a text are listed as defects; the records are listed all the same, as the
// program reads them, with control characters shown as their Unicode pictures (U+2400 ...).
Auflistung liste_textdatei(const std::string& datei);

}  // namespace felmor
