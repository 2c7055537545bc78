// The removal of FELMOR from a drive (felmor-setup --uninstall). What the packages installed
// goes: the files of the list \ZARUZORI\INSTALL.LOG (program files, documents, text
// database), FELMOR's menu entry, then the folders of the installation that are left empty,
// and the list itself last. What is the user's stays, whatever a list says: the data folder
// \ZARUZORI\BUCH, the backups \WSICH-FELMORD, the backup counter \ZARUZORI\ss.dat, the run's
// list files, and every file no package wrote.
#pragma once

#include <string>

namespace felmor {

// What the windows ask; none of them in the unattended run.
struct Rueckfragen {
    // The question before anything is removed (Windows-1252): true to go on.
    bool (*bestaetige)(const std::string& frage) = nullptr;
    // The drive chooser over the drives of lw_liste; sets lw_wahl.
    void (*waehle_laufwerk)() = nullptr;
};

// Removes FELMOR from the drive of its installation (laufwerk, else the one the search finds;
// with several, the chooser, where there is one), after the question where there is one.
// Without a list of the installation's files (an installation by an older setup), the list
// is taken from the package of the medium (medium: the folder named, see suche_medium) when
// one is found. Every message is a plain message box. The exit code of the unattended mode:
// 0 removed, 1 not, or not whole (no installation, several without a choice, no list, files
// that could not be deleted, the question answered Nein).
int deinstalliere(char laufwerk, const std::string& medium, const Rueckfragen& fragen);

}  // namespace felmor
