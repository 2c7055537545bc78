// The data folder as Windows sees it: one file for every name. A folder of the host may hold
// names that differ only in case, which Windows cannot tell apart; a run that backs up,
// restores or converts the data set does not work on such a folder.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace felmor {

// The first two entries of the data folder on the current drive whose names differ only in
// case and are the name of a data file of the catalogue, as the folder holds them; nullopt
// when there are none (also when the folder is missing).
std::optional<std::pair<std::string, std::string>> finde_zwillinge();

// False, after a message that names both, when the data folder holds such names.
bool datenordner_eindeutig();

}  // namespace felmor
