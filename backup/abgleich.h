// Whether a backup holds the data as they are: a run that stopped after its backup, before
// the conversion, made it already, and it stands for a new one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace felmor {

// Whether the backup basis (its path without suffix) holds, byte for byte, the header and the
// data volume that a backup of the data files made now would have (sicher_ohne_fehlende
// applies).
bool gleicht_den_daten(const std::string& basis);

// The number of the newest backup in the backup folder of drive lw when it holds, byte for
// byte, what a backup of the data files made now would hold; otherwise nothing.
std::optional<std::int32_t> sicherung_wie_daten(char lw);

}  // namespace felmor
