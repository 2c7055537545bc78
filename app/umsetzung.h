// The conversion of the data set on the current drive from data version 3.6 to 3.7.
#pragma once

#include <string>

namespace felmor {

// Reads the master record of \ZARUZORI\BUCH\stamm.dat into stamm, writes the plan files
// planein.dat and planaus.dat afresh with the record counts of the master record and marks
// the master record as version 3.7. Data older than 3.6 and data of a newer version are
// left unchanged with a message, and so is a master record that cannot be read whole (a
// failed read, a file shorter than the record); stamm then stays as it was. A plan file or the
// master record that cannot be written is reported; the version is written only after both plan
// files and their folder entries are on the disk, so the next run converts again. Success is
// reported only once the master record is on the disk; a failing close after that is not a
// failure. lauf_ok: true when the data are of the current version afterwards.
void setze_daten_um();

// Whether setze_daten_um changes data of this version: from 3.6 up to below 3.7.
bool wird_umgesetzt(const std::string& version);

}  // namespace felmor
