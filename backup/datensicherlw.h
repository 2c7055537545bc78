// The check of the backup drive and the dialog in which the user names another one.
#pragma once

#include <cstdint>

namespace felmor {

// Makes sure that the drive sicher_lw is there and, unless nur_lesen, takes a backup;
// while it does not, tells the user and lets them name another drive. Returns with taste
// 27 when the user cancelled; otherwise sicher_lw (perhaps changed) passed the check.
void pruef_laufwerk(bool nur_lesen);

// Tells the user with the I text info_nr (the drive letter in its parameter) that the drive
// sicher_lw does not serve, asks whether to name another one and, if so, shows the backup
// drive dialog. False when the user cancelled (taste 27); otherwise the caller tries again
// with sicher_lw, changed or not.
bool frage_nach_laufwerk(std::uint16_t info_nr);

// Notes in sicher_lw_liste the drives C: to Z: that hold the backup folder, at most as many
// as the list holds, and their number in sicher_lw_anzahl.
void suche_sicherungslaufwerke();

// The backup drive dialog, shown modally: taste 27 when cancelled, else taste 0 and the
// chosen letter in sicher_lw.
void zeig_sicherungslaufwerk();

}  // namespace felmor
