// Backups and data files made to measure for the tests of the restore and backup runs, with
// or without windows.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "backup/format.h"

namespace testing_felmor {

// A data file of a test backup: its records, each of satzlaenge bytes.
struct TestDatei {
    std::string name;  // inside \ZARUZORI\BUCH\ (the header gets the whole path)
    std::uint16_t satzlaenge;
    std::uint8_t kopfsatz = 0;
    std::vector<std::string> saetze;
};

// A record of n bytes: text at its start, zeros after it.
std::string satz(std::size_t n, const std::string& text);
// anzahl records of n bytes, each with its number as text at the start.
std::vector<std::string> nummerierte_saetze(std::size_t n, int anzahl);

// Writes the backup nummer into a host folder as the backup run would (name in upper
// case unless klein).
void schreibe_sicherung(const std::string& host_ordner, int nummer,
                        const std::vector<TestDatei>& dateien, bool klein = false);
// The header file alone, as given.
void schreibe_kopf(const std::string& host_pfad, const felmor::SicherKopf& kopf);
// A file's records as a restore gives them back: the first record of a kopfsatz file
// keeps 14 bytes, an incomplete last record is dropped.
std::string wie_zurueckgelesen(const std::string& datei, std::uint16_t satzlaenge,
                               std::uint8_t kopfsatz);

// Last-write time of a host file: 1 March 2024, 10:00 as a search shows it (the local time
// by the offset from UTC that holds now), plus the seconds.
void setze_zeit(const std::string& host_pfad, int sekunden);
// Every file below a host folder with its bytes, by relative path.
std::map<std::string, std::string> bestand(const std::string& host_ordner);

}  // namespace testing_felmor
