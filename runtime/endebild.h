// The closing screen at the end of every installation run.
#pragma once

#include <string>

namespace felmor {

// Deletes the list files and ddd, shows the closing screen (caption titel, cut to 80) for
// two seconds and ends the process with exit code 0 at once: the termination procedures
// do not run.
[[noreturn]] void zeig_endebild(const std::string& titel);

// Deletes the list files and ddd, the temporary files of a run (the first part of
// zeig_endebild).
void loesche_hilfsdateien();

// Ends the run without the closing screen: deletes the temporary files, then the orderly
// stop with that exit code (the termination procedures run).
[[noreturn]] void beende_lauf(int code);

// Deletes akt_lw + "\ZARUZORI\ddd" when it exists.
void loesche_hilfsdatei();

// Size of the closing screen for a screen work area of that width: true for a centred
// window of 808 x 580 pixels, frame included (wider than 800), false for a maximised one.
bool endebild_als_fenster(int arbeitsbreite);

}  // namespace felmor
