// What the tests of the backup window, the drive check and the runs share: a drive folder
// with the demo texts, the answers to the windows, and backups and data files made to
// measure (sicherdaten.h).
#pragma once

#include <gtest/gtest.h>

#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>

#include "backup/sicherdaten.h"
#include "support/antworten.h"
#include "support/temp_drives.h"

namespace testing_felmor {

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
