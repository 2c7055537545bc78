// What the tests of the backup window, the drive check and the runs share: a drive folder
// with the demo texts, the answers to the windows, and backups and data files made to
// measure.
#pragma once

#include <gtest/gtest.h>

#include <QDialog>
#include <cstdint>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "backup/format.h"
#include "support/antworten.h"
#include "support/temp_drives.h"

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

// Last-write time of a host file, in seconds from a fixed day.
void setze_zeit(const std::string& host_pfad, int sekunden);
// Every file below a host folder with its bytes, by relative path.
std::map<std::string, std::string> bestand(const std::string& host_ordner);

// The answer that lets the backup/restore window run.
void laufen_lassen(QDialog*);

// A drive folder with the demo texts loaded, and the answers to the windows.
class SicherTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Host folders on drive C:.
    std::string buch() const { return laufwerke.host('C', "ZARUZORI\\BUCH"); }
    std::string sicher(char lw = 'C') const { return laufwerke.host(lw, "WSICH-FELMORD"); }
    // The texts of the windows shown so far that have that class, in order.
    std::vector<std::string> titel() const;
    std::string text(std::size_t i) const;

    TempDrives laufwerke;
    Antworten antworten;
};

}  // namespace testing_felmor
