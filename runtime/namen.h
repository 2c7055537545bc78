// Fixed names of the installation on the target drive that more than one part of the program
// knows: the data folder (the books), the backup counter file, and the list of the files the
// installations wrote (app/inventar.h).
#pragma once

#include <string>

namespace felmor {

inline const std::string daten_ordner = "\\ZARUZORI\\BUCH\\";
inline const std::string stand_datei = "\\ZARUZORI\\ss.dat";
inline const std::string inventar_datei = "\\ZARUZORI\\INSTALL.LOG";

}  // namespace felmor
