// The list files over the layer of either system: levels stacked and closed again, a record
// written at its line, and the stop of the program when a list file cannot be made.
#include <cstdio>
#include <filesystem>
#include <string>

#include "laeufe/lauf_hilfe.h"
#include "platform/drives.h"
#include "platform/file.h"
#include "platform/system.h"
#include "runtime/textdb.h"
#include "support/prozess.h"
#include "table/liste.h"

namespace testing_felmor {
namespace {

namespace f = felmor;

class Liste : public LaufTest {
protected:
    void SetUp() override {
        LaufTest::SetUp();
        make_dirs(laufwerke.host('C', "ZARUZORI"));
    }
    void TearDown() override {
        while (f::listen_ebene > 0) f::schliesse_liste();
        LaufTest::TearDown();
    }
    std::string datei(int ebene) const {
        return read_file(laufwerke.host('C', "ZARUZORI\\bbb" + std::to_string(ebene)));
    }
    static void zeile(const std::string& text) {
        f::neue_zeile();
        f::setze_text(1, text);
        f::schreibe_zeile(1);
    }
};

// A level above is closed and the one below goes on where it was: its file is opened again
// for reading and writing and takes the next line behind the others.
TEST_F(Liste, TheLevelBelowGoesOnAfterTheLevelAboveIsClosed) {
    f::oeffne_liste(20, f::Stopps{}, "unten");
    zeile("eins");
    zeile("zwei");
    f::oeffne_liste(20, f::Stopps{}, "oben");
    zeile("oben");
    EXPECT_EQ(f::listen_ebene, 2);
    f::schliesse_liste();
    EXPECT_EQ(f::listen_ebene, 1);
    zeile("drei");
    f::schliesse_liste();
    EXPECT_EQ(f::listen_ebene, 0);

    const std::string unten = datei(1);
    ASSERT_EQ(unten.size(), 3 * f::kListenSatzGroesse);
    for (int i = 0; i < 3; ++i) {
        f::ListenSatz s;
        std::copy_n(unten.begin() + i * f::kListenSatzGroesse, f::kListenSatzGroesse, s.bytes.begin());
        EXPECT_EQ(s.text().substr(0, 4), std::string(i == 0 ? "eins" : i == 1 ? "zwei" : "drei"));
    }
    EXPECT_EQ(datei(2).size(), f::kListenSatzGroesse);
}

}  // namespace

// The list file of level 1 is a read-only file that another run left: it cannot be made, and
// the program stops with the fatal I/O error of its place (9101) after the message. The
// message, noted by the stand-in, comes out through the termination procedures.
FELMOR_ROLLE(liste_gesperrt) {
    platform::change_directory("C:\\");
    // Read beside the test, which holds the database open for reading.
    platform::set_file_mode(0);
    ASSERT_TRUE(f::lade_textindex("\\ZARUZORI\\TDB"));
    platform::set_file_mode(2);
    f::akt_lw = "C:";
    platform::add_exit_proc([] {
        for (const std::string& z : gezeigt()) std::printf("%s\n", z.c_str());
        std::fflush(stdout);
    });
    f::oeffne_liste(20, f::Stopps{}, "gesperrt");
    std::printf("nicht gestoppt\n");
}

TEST_F(Liste, AListFileThatCannotBeMadeStopsTheProgram) {
    write_file(laufwerke.host('C', "ZARUZORI\\bbb1"), "alt");
    std::filesystem::permissions(laufwerke.host('C', "ZARUZORI\\bbb1"), std::filesystem::perms::owner_read);
    const Ergebnis e = lauf_rolle("liste_gesperrt");
    std::filesystem::permissions(laufwerke.host('C', "ZARUZORI\\bbb1"), std::filesystem::perms::owner_all);
    EXPECT_EQ(e.code, 0) << e.fehler;
    EXPECT_EQ(e.ausgabe.find("nicht gestoppt"), std::string::npos) << e.ausgabe;
    EXPECT_NE(e.ausgabe.find("9101:  5"), std::string::npos) << e.ausgabe;
    EXPECT_EQ(read_file(laufwerke.host('C', "ZARUZORI\\bbb1")), "alt");
}

}  // namespace testing_felmor
