// The conversion of the data set on the current drive from data version 3.6 to 3.7.
#pragma once

#include <string>

namespace felmor {

// Reads the master record of \ZARUZORI\BUCH\stamm.dat into stamm, writes the plan files
// planein.dat and planaus.dat afresh with the record counts of the master record and marks
// the master record as version 3.7, in one step: the plan files and the master record are
// written whole under their temporary names (runtime/helfer.h), and the rename of the master
// record converts the data set; then the plan files take their places. A run that stops
// before that rename leaves the data of 3.6 (the next run converts them again), one that
// stops after it leaves those of 3.7 (vollende_umsetzung finishes it). Data older than 3.6
// and data of a newer version are left unchanged with a message, and so is a master record
// that cannot be read whole (a failed read, a file shorter than the record); stamm then
// stays as it was. A file that cannot be written is reported. lauf_ok: true when the data are
// of the current version afterwards, with their plan files in place.
void setze_daten_um();

// For data of the current version (in stamm): plan files that a conversion of them left
// under their temporary names take their places. False when that fails (reported).
bool vollende_umsetzung();

// Whether setze_daten_um changes data of this version: from 3.6 up to below 3.7.
bool wird_umgesetzt(const std::string& version);

}  // namespace felmor
