// Helpers of the installer tests: master records, installation media and packages.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/temp_drives.h"

namespace testing_felmor {

// Writes \ZARUZORI\BUCH\stamm.dat on a drive: one master record of 3480 bytes with the
// version and the plan counts, every other byte a pattern of its own. Returns the bytes.
std::string stamm_bytes(const std::string& version, std::uint16_t planein = 0,
                        std::uint16_t planaus = 0);
std::string schreib_stamm(TempDrives& t, char lw, const std::string& version, std::uint16_t planein,
                          std::uint16_t planaus);

// Writes every data file of the catalogue into \ZARUZORI\BUCH on a drive, as the application
// writes them: three records each, "Kopf" in the header record of a file that has one, the
// file's name and the record's number in the others; STAMM.DAT holds stamm.
void schreib_datenbestand(TempDrives& t, char lw, const std::string& stamm);

// One file of a package: target path (Windows-1252) and content.
struct PaketDatei {
    std::string name;
    std::string inhalt;
};

// A package as bytes: the index record and the data file.
struct PaketBytes {
    std::string index, daten;
};
PaketBytes packe(const std::vector<PaketDatei>& dateien);

// The demo text database, as the build makes it.
std::string demo_texte();
// The first entry of every package that is to pass the start-up check.
PaketDatei textdatenbank();

// Bytes of a given length in a pattern that differs for every seed.
std::string muster(std::size_t n, unsigned saat);

// An installation medium in a host folder: the package and further files.
void schreib_medium(const std::string& ordner, const PaketBytes& paket);

}  // namespace testing_felmor
