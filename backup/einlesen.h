// The restore run: rebuilds the data files from a backup chosen on the backup drive.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "backup/format.h"
#include "platform/find.h"

namespace felmor {

// The restore run of the backup/restore window. Results: lauf_ok, the restored files and
// a closing message.
void einlesen();

// Lets the user choose a backup on the drive sicher_lw and reads the chosen one whole. One
// that is damaged or cannot be read is named (I 9418), and the choice comes back without it.
// Returns with taste 27 when none was chosen; otherwise sicher_nummer, sicher_name and
// sicher_kopf are set and the data volume sicher_band is open for reading at its start.
void waehle_sicherung();

// Reads the header file of a backup (opened for reading only): true when it holds the one
// record and nothing after it.
bool lies_kopfdatei(const std::string& pfad, SicherKopf& kopf);

// One data volume found in the backup folder.
struct Kandidat {
    std::uint16_t nummer = 0;
    platform::DateTime zeit;  // last write of the data volume
    std::string zeit_text;    // capacity 20
};

// Data volumes a scan leaves out: their numbers with their last-write times.
using Ausgelassene = std::set<std::pair<std::uint16_t, platform::DateTime>>;

// The data volumes in the backup folder of drive lw, oldest first; volumes of the same
// time in the order the search found them. At most 1000, the newest of those not in ohne. A
// name with S as its tenth character is kept, and reported as program error 201 when melden.
std::vector<Kandidat> suche_sicherungen(char lw, bool melden = true, const Ausgelassene& ohne = {});

}  // namespace felmor
