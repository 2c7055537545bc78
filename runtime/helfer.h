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
// keeps the source's last-write time, and is never more open to others than the source (a
// link's target, where the source is a link). A copy that fails after the target was created
// removes the target. With durchschreiben the copy is written through to the disk before it
// counts as done, for a copy that is then renamed into place.
bool kopiere_datei(const std::string& quelle, const std::string& ziel, bool durchschreiben = false);

// Writing a file whole: it is written under its temporary name, beside it in the same
// folder with "~" before the file name, flushed, and then renamed over the file (which
// rename_file writes through to the disk). A leftover temporary name is the sign of a run
// that stopped on the way.
std::string vorlaeufiger_name(const std::string& pfad);
// Renames the temporary file over pfad; on failure the temporary file goes. The code of the
// rename. Without durchschreiben the new name reaches the disk with the next flush of its
// folder (for several files of a folder, one flush after the last).
int veroeffentliche(const std::string& pfad, bool durchschreiben = true);
// The folder that holds pfad (a Windows path): the path up to its last backslash, the root
// when that is all, the current folder (of the drive) for a bare name.
std::string ordner_von(const std::string& pfad);
// Deletes the temporary file of pfad when there is one.
void raeume_vorlaeufig_weg(const std::string& pfad);

// Creates a folder (an absolute path, with or without drive) and writes its parent through to the disk, so that the new name stays;
// the parent is written also when the folder was there already (an earlier run may have
// made it and stopped before that). Returns the code of the creation (183 for a folder that
// was there) and leaves no result pending.
int lege_ordner_an(const std::string& pfad);

// Busy cursor. The window layer installs the routines that change the cursor.
void sanduhr_an();
void sanduhr_aus();
void setze_cursor_routinen(void (*an)(), void (*aus)());

}  // namespace felmor
