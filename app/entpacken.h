// The extraction of the installation package from the start directory onto the current
// drive, with the companion documents and the sample backup.
#pragma once

#include <array>
#include <functional>
#include <string>

namespace felmor {

// The companion documents of the medium, copied into \ZARUZORI under their names.
extern const std::array<std::string, 4> kBegleitdokumente;

// Receives each line for the status line of the setup window.
using StatusZeile = std::function<void(const std::string&)>;

// Writes every file of the package, runs the start-up check after the first, copies the
// documents and stages the sample backup in C:\WSICH-FELMORD. Every file is written whole
// under a temporary name and renamed over the old one, and the folders are written through:
// a run that stops leaves each file old or new, and success means all is on the disk. Sets
// lauf_ok and io_fehler; every failure has been shown to the user when lauf_ok is false.
void entpacke(const StatusZeile& status);

// The texts of the package: its entry 1, the text database \ZARUZORI\TDB\text.txt, read from
// the start directory into memory and indexed there (lade_textindex_aus), for the windows of
// an installation that has no text database of its own before the extraction brings one.
// False when the package holds none that can be read (its index damaged, entry 1 another
// file, its blocks or the database damaged); nothing is written either way.
bool lade_texte_des_pakets();

}  // namespace felmor
