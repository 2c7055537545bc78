// The backup counter \ZARUZORI\ss.dat: the number of the last backup and the check value,
// which the backup run advances and FELMOR reads.
#pragma once

#include <cstdint>

#include "backup/format.h"
#include "platform/file.h"

namespace felmor {

// Backup numbers run from 1 to this; 0 is the sample backup's.
inline constexpr std::int32_t kHoechsteNummer = 9999;

// Reads the counter record into sicher_stand; a missing or short counter file is made anew
// with zeros. The file stays open, so that no second run takes it at the same time. False
// when the counter file is there but cannot be opened or read (in use, no right to it).
bool oeffne_stand(platform::File& stand);

// Writes the counter record whole: under a temporary name, on the disk, then renamed over
// the counter file \ZARUZORI\ss.dat, so that a run that stops on the way leaves the old
// record or the new one. The counter file must be closed. Returns the result code.
int schreib_stand(const SicherStand& s);

// Deletes the temporary counter file that a run which stopped on the way left.
void raeume_stand_auf();

// Notes backup nummer in the counter file as the backup run does at its end, when the
// counter lies below it: a run that stopped between naming its backup and advancing the
// counter left it so, and the next backup, of FELMOR too, would take that number again.
void vermerke_sicherung(std::int32_t nummer);

}  // namespace felmor
