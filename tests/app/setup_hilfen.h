// Helpers of the installer tests.
#pragma once

#include <cstdint>
#include <string>

#include "support/temp_drives.h"

namespace testing_felmor {

// Writes \ZARUZORI\BUCH\stamm.dat on a drive: one master record of 3480 bytes with the
// version and the plan counts, every other byte a pattern of its own. Returns the bytes.
std::string schreib_stamm(TempDrives& t, char lw, const std::string& version, std::uint16_t planein,
                          std::uint16_t planaus);

}  // namespace testing_felmor
