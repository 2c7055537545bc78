/*
 * Puts the program's global backup state and texts into a known condition around each test, and
 * reads back the windows that Antworten recorded.
 */
#include "sicherhilfe.h"

#include "backup/sicherzustand.h"
#include "platform/codepage.h"
#include "runtime/textdb.h"
#include "runtime/zustand.h"
#include "support/testtexte.h"

namespace testing_felmor {

void laufen_lassen(QDialog*) {}

void SicherTest::SetUp() {
    // A fatal failure here leaves SetUp; GoogleTest then skips the test body.
    ASSERT_TRUE(lade_testtexte(laufwerke, read_file(FELMOR_DEMO_TEXTQUELLE)));
    felmor::textdat_melden = true;
    felmor::akt_lw = "C:";
    felmor::sicherzustand_zuruecksetzen();
    make_dirs(buch());
}

void SicherTest::TearDown() {
    felmor::sicherzustand_zuruecksetzen();
    felmor::textdb_zuruecksetzen();
}

std::vector<std::string> SicherTest::titel() const {
    std::vector<std::string> t;
    for (const auto& g : antworten.gezeigt) t.push_back(g.titel.toStdString());
    return t;
}

std::string SicherTest::text(std::size_t i) const {
    // An index past the last window gives an empty string, so a comparison fails instead of
    // reading out of range.
    return i < antworten.gezeigt.size() ? antworten.gezeigt[i].text.toStdString() : "";
}

}  // namespace testing_felmor
