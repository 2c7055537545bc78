// The state of a backup or restore run that depends on the archive format: the header and
// counter records, the name and number of the backup, and the open data volume of a
// restore. The rest of the run's state is in runtime/zustand.h.
#pragma once

#include <cstdint>
#include <string>

#include "backup/format.h"
#include "platform/file.h"

namespace felmor {

extern SicherKopf sicher_kopf;    // the header of the backup being read or written
extern SicherStand sicher_stand;  // the counter record of \ZARUZORI\ss.dat
extern std::string sicher_name;   // capacity 80, for example MOR00012
extern std::int32_t sicher_nummer;
// The data volume of the chosen backup, open from the choice to the end of the restore.
extern platform::File sicher_band;
// A backup leaves out the catalogue files that must exist but cannot be opened, instead of
// failing (the user agreed to save the rest).
extern bool sicher_ohne_fehlende;

// Back to the start values; an open data volume is closed.
void sicherzustand_zuruecksetzen();

}  // namespace felmor
