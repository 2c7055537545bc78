// The restore run: rebuilds the data files from a backup chosen on the backup drive.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/find.h"

namespace felmor {

// The restore run of the backup/restore window. Results: lauf_ok, the restored files and
// a closing message.
void einlesen();

// Lets the user choose a backup on the drive sicher_lw. Returns with taste 27 when none
// was chosen or its files cannot be used; otherwise sicher_nummer, sicher_name and
// sicher_kopf are set and the data volume sicher_band is open for reading.
void waehle_sicherung();

// One data volume found in the backup folder.
struct Kandidat {
    std::uint16_t nummer = 0;
    platform::DateTime zeit;  // last write of the data volume
    std::string zeit_text;    // capacity 20
};

// The data volumes in the backup folder of drive lw, oldest first; volumes of the same
// time in the order the search found them. At most 1000, the newest. A name with S as its
// tenth character is reported as program error 201 and kept.
std::vector<Kandidat> suche_sicherungen(char lw);

}  // namespace felmor
