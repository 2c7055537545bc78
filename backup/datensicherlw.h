// The check of the backup drive and the dialog in which the user names another one.
#pragma once

#include <cstdint>

#include "runtime/oberflaeche.h"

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

// The chooser over the drives of sicher_lw_liste; each pick goes to sicher_lw_wahl.
Auswahl sicherungslaufwerkswahl();

// The backup drive dialog, shown modally: sicher_lw is the current drive at first; in a
// restore the drive that holds the backup folder is proposed (several: the chooser picks
// it). taste 27 when cancelled, else taste 0 and the letter given in sicher_lw.
void zeig_sicherungslaufwerk();

}  // namespace felmor
