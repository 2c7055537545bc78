// The check of the backup drive and the dialog in which the user names another one.
#pragma once

namespace felmor {

// Makes sure that the drive sicher_lw is there and, unless nur_lesen, takes a backup;
// while it does not, tells the user and lets them name another drive. Returns with taste
// 27 when the user cancelled; otherwise sicher_lw (perhaps changed) passed the check.
void pruef_laufwerk(bool nur_lesen);

// The backup drive dialog, shown modally: taste 27 when cancelled, else taste 0 and the
// chosen letter in sicher_lw.
void zeig_sicherungslaufwerk();

}  // namespace felmor
