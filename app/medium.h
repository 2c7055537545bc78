// The installation medium: the folder that holds the installation package, found before
// the setup window opens. The setup then sees it as a drive of its own and starts at its
// root.
#pragma once

#include <string>
#include <vector>

namespace felmor {

struct Auswahl;

struct Mediensuche {
    enum class Ergebnis {
        gefunden,   // ordner holds the one medium
        mehrere,    // ordner holds every medium found below the mount roots
        keins,      // none in the working folder or below the mount roots
        ungueltig,  // the folder named holds no package (ordner holds it)
    };
    Ergebnis ergebnis = Ergebnis::keins;
    std::vector<std::string> ordner;  // host paths
};

// True when the host folder holds the package's index file (any case of its name).
bool haelt_paket(const std::string& ordner);

// Where the medium lies: the folder named (--medium) when one is; else the working folder
// when it holds the package; else the folders below the mount roots of removable media
// that hold it.
Mediensuche suche_medium(const std::string& genannt);

// Makes the medium the start directory: the root of its drive (Mediensuche's folder mapped
// to a free letter when it is no drive's folder). False when that is not possible.
bool nimm_medium(const std::string& ordner);

// The medium chooser over several folders that hold the package (host paths).
Auswahl medienwahl(const std::vector<std::string>& ordner);

}  // namespace felmor
