// The text database of the demo medium holds every text the setup fetches, in a form the
// windows can show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/textdb.h"
#include "runtime/zustand.h"
#include "support/temp_drives.h"
#include "tools/text/textquelle.h"

namespace {

std::vector<std::string> g_meldungen;
void merke(const std::string&, const std::string& text, std::uint16_t) {
    g_meldungen.push_back(text);
}

class DemoTexte : public ::testing::Test {
  protected:
    void SetUp() override {
        testing_felmor::write_file(laufwerke.host('C', "ZARUZORI/TDB/text.txt"),
                                   testing_felmor::read_file(FELMOR_DEMO_TEXTE));
        ASSERT_TRUE(felmor::lade_textindex("\\ZARUZORI\\TDB"));
        g_meldungen.clear();
        felmor::setze_meldungs_routine(&merke);
        felmor::textdat_melden = true;
    }
    void TearDown() override { felmor::setze_meldungs_routine(nullptr); }

    testing_felmor::TempDrives laufwerke;
};

// With the placeholder given as "<P>": present, filled where the program fills it, and
// absent where the program leaves the slot empty.
TEST_F(DemoTexte, EveryTextTheSetupFetchesIsThere) {
    struct Text {
        char art;
        std::uint16_t nummer;
        bool platzhalter;
    };
    const Text texte[] = {
        {'E', 9403, false}, {'E', 9404, true},  {'E', 9406, false}, {'E', 9602, false},
        {'E', 9603, false}, {'F', 9910, false}, {'I', 32, false},   {'I', 9403, true},
        {'I', 9404, false}, {'I', 9405, false}, {'I', 9406, false}, {'I', 9407, true},
        {'I', 9408, false}, {'I', 9409, false}, {'I', 9410, true},  {'I', 9414, true},
        {'I', 9415, true},  {'I', 9416, true},  {'I', 9417, true},  {'I', 9418, true},
        {'F', 9419, true},  {'I', 9601, true},
        {'I', 9910, true},  {'T', 9510, false}, {'T', 9601, false}, {'T', 9602, false},
        {'T', 9603, false}, {'T', 9604, false}, {'T', 9605, false}, {'T', 9606, false},
        {'T', 9607, false}, {'T', 9608, false}, {'T', 9609, false}, {'T', 9610, false},
        {'T', 9802, false}, {'T', 9901, false}, {'T', 9904, false}, {'T', 9907, false},
        {'T', 9929, false}, {'U', 2300, false}, {'U', 2301, false},
    };
    for (const Text& t : texte) {
        std::string text = felmor::hol_text(t.art, t.nummer, "<P>");
        EXPECT_FALSE(text.empty()) << t.art << t.nummer;
        EXPECT_EQ(text.find("<P>") != std::string::npos, t.platzhalter) << t.art << t.nummer;
        EXPECT_EQ(text.find("$$$"), std::string::npos) << t.art << t.nummer;
    }
    EXPECT_TRUE(g_meldungen.empty()) << g_meldungen.front();
}

TEST_F(DemoTexte, TextsFitWhereTheProgramPutsThem) {
    // The I/O error message: text, blank, location in 4, colon, code in 3; 80 are shown.
    EXPECT_LE(felmor::etext(9603).size() + 9, 80u);
    // A backup line: the T text and a colon from column 10, the time from column 16.
    EXPECT_LE(felmor::ttext(9802).size(), 5u);
    // The warning of the backup window is cut to 160.
    EXPECT_LE((felmor::ttext(9901) + felmor::ttext(9904)).size(), 160u);
    // Filled slots: a file name in E, 50 characters in I.
    felmor::slot_e = "ERRTEXT.DAT";
    EXPECT_LE(felmor::hol_text('E', 9404, felmor::slot_e).size(), 80u);
    for (std::uint16_t n : {9407, 9410, 9415, 9417, 9418})
        EXPECT_LT(felmor::hol_text('I', n, std::string(50, 'x')).size(), 164u) << n;
    // A question gets its "?" within 164 characters.
    EXPECT_LT(felmor::hol_text('F', 9419, std::string(50, 'x')).size(), 164u);
}

TEST_F(DemoTexte, EveryHelpNumberHasItsTenLines) {
    // An empty help line reads like a missing one, so look at the records themselves.
    const std::string tsv =
        felmor::liste_textdatei(testing_felmor::read_file(FELMOR_DEMO_TEXTE)).tsv;
    for (int hilfe : {942, 962, 965})
        for (int i = 0; i < 10; ++i)
            EXPECT_NE(tsv.find("\nH\t" + std::to_string(hilfe * 10 + i) + "\t"), std::string::npos)
                << hilfe << " line " << i;
}

}  // namespace
