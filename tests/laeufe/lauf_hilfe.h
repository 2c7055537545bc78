// What the tests of the runs without windows share: a drive folder with the demo texts and
// the shared state as at a program start, the windows stood in for.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "backup/sicherzustand.h"
#include "laeufe/ohne_fenster.h"
#include "runtime/textdb.h"
#include "runtime/zustand.h"
#include "support/temp_drives.h"
#include "support/testtexte.h"
#include "tools/backup/werkzeug.h"

namespace testing_felmor {

class LaufTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(lade_testtexte(laufwerke, read_file(FELMOR_DEMO_TEXTQUELLE)));
        felmor::textdat_melden = true;
        felmor::akt_lw = "C:";
        felmor::sicherzustand_zuruecksetzen();
        fenster_vergessen();
    }
    void TearDown() override {
        felmor::sicherzustand_zuruecksetzen();
        felmor::textdb_zuruecksetzen();
        fenster_vergessen();
    }
    // The host folder of the data set, and a file in it.
    std::string buch(const std::string& name = "") const {
        return laufwerke.host('C', "ZARUZORI\\BUCH" + (name.empty() ? "" : "\\" + name));
    }
    // The demo data set (master record of version 3.6) in the data folder.
    void demo_daten() const {
        std::ostringstream aus, fehler;
        ASSERT_EQ(felmor::werkzeug::demo_daten(buch(), aus, fehler), 0) << fehler.str();
    }

    TempDrives laufwerke;
};

}  // namespace testing_felmor
