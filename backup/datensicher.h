// The launcher of the backup and restore runs and the progress they show in the
// backup/restore window.
#pragma once

#include <cstdint>

namespace felmor {

// Runs a backup (modus 1) or a restore (modus 0) with the backup drive laufwerk in its
// progress window, titled with the U text titel_nr; with ohne_abbruch the drive check's
// messages offer no Abbrechen. True when the run did not succeed.
bool starte_datensicher(std::uint16_t titel_nr, std::uint8_t modus, bool ohne_abbruch,
                        char laufwerk);

// One step of the run; fertig at its successful end (100 % shown for a second).
void fortschritt(bool fertig);

// Shows or hides the warning that the backup goes to the drive of the program's data.
void zeige_sicherwarnung(bool sichtbar);

}  // namespace felmor
