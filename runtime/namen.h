// Fixed names of the installation on the target drive that more than one part of the program
// knows: the data folder (the books) and the backup counter file.
#pragma once

#include <string>

namespace felmor {

inline const std::string daten_ordner = "\\ZARUZORI\\BUCH\\";
inline const std::string stand_datei = "\\ZARUZORI\\ss.dat";

}  // namespace felmor
