// The check of an installation package: index and data file read through, the first damage
// named. The setup refuses a damaged package before it writes anything; felmor-pack check
// reports it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "paket/format.h"

namespace felmor {

// One entry as the check found it.
struct EintragsBefund {
    int nr = 0;
    std::string name;
    std::uint16_t bloecke = 0;  // from the index
    std::uint64_t bytes = 0;    // payload bytes read
};

// The whole package read through: the entries read (up to and including a damaged one)
// and the first damage.
struct PaketBefund {
    PaketFehler fehler = PaketFehler::keiner;
    int eintrag = 0;   // entry of the damage; 0 for the index as a whole
    std::string name;  // its name (daten_uebrig: of the last entry read; name_zu_lang: none)
    NamensBefund namensfehler;  // name_ungueltig: what is wrong with the name
    int io_code = 0;
    std::uint32_t block = 0;   // number (from 1) of the block at fault
    std::uint32_t laenge = 0;  // its length, where it did not fit
    std::uint64_t stelle = 0;  // offset in the data file where the damage was found
    std::uint64_t uebrig = 0;  // daten_uebrig: bytes after the last block
    std::uint8_t anzahl = 0;   // the count byte
    std::vector<EintragsBefund> eintraege;
    // Entries that name a file an earlier entry names already (any spelling): the
    // extraction writes each in turn, so the later content stays. No damage; a packer lists
    // each file once.
    struct Wiederholung {
        int eintrag = 0;  // the later entry
        int frueher = 0;  // the last entry before it with the same target
    };
    std::vector<Wiederholung> wiederholungen;
    bool ok() const { return fehler == PaketFehler::keiner; }
};

// Reads index and data file through and reports the first damage.
PaketBefund pruefe_paket(Quelle& index, Quelle& daten, Puffer& puffer);

}  // namespace felmor
