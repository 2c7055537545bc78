// Small helpers shared by the whole setup.
#pragma once

#include <cstdint>
#include <string>

namespace felmor {

// Decimal text of wert, right-aligned in breite characters (0: no padding), cut to 20.
std::string zahl_text(std::int32_t wert, std::uint8_t breite);

// anzahl blanks, at most 162.
std::string hol_leerzeichen(std::uint8_t anzahl);

// Copy a file by blocks after a free-space check (size + 4096 on the current drive).
// Paths are cut to 80 characters. Sets io_fehler as described for the routine. The copy
// keeps the source's last-write time. A copy that fails after the target was created removes
// the target. With durchschreiben the copy is written through to the disk before it counts as
// done, for a copy that is then renamed into place.
bool kopiere_datei(const std::string& quelle, const std::string& ziel, bool durchschreiben = false);

// Busy cursor. The window layer installs the routines that change the cursor.
void sanduhr_an();
void sanduhr_aus();
void setze_cursor_routinen(void (*an)(), void (*aus)());

}  // namespace felmor
