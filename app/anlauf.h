// The start of the setup before its window: the guard against running beside FELMOR or its
// tools, the choice of the installation medium, and the backup runs that the installation
// run starts.
#pragma once

#include <string>

namespace felmor {

// Creates the named mutexes FELMOR.EXE, ZARIZUR.EXE and ZERUR.EXE in this order and holds
// them while the process lives. When one of them is held by another process already, its
// message is shown and the result is false; the later ones are not tried. So it is when one
// cannot be created (whether it is held cannot be told then): the message says why, in a
// window, or unattended on standard error.
bool sichere_alleinlauf(bool unbeaufsichtigt);

// Closes the handles of the names taken (the normal end of the program): each name is free
// again unless another process holds it.
void schliesse_mutex();

// The restore of the data set of an installation without master data from a backup on
// drive C:, normally the sample backup staged from the medium. Sets lauf_ok.
void lies_datensicherung_ein();

// The backup of the data set before its conversion: the backup run to \WSICH-FELMORD on
// the drive given, in its window. Sets lauf_ok.
void sichere_vor_umsetzung(char laufwerk);

// Finds the installation medium (genannt: the folder named by --medium, else empty) and
// makes the root of its drive the start directory. Interactively a chooser lists several
// media and a folder dialog asks when none is found or the folder named holds no package;
// unattended, these cases end with a message on standard error. False: no medium was
// taken, the program ends.
bool waehle_medium(const std::string& genannt, bool unbeaufsichtigt);

}  // namespace felmor
