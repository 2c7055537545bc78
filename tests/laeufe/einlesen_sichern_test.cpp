// The backup and the restore run over the layer of either system: what they write, search,
// rename, flush and delete, and what they leave when a file of the data set is read-only.
#include <filesystem>
#include <map>
#include <string>

#include "backup/einlesen.h"
#include "backup/format.h"
#include "backup/sicherdaten.h"
#include "backup/sichern.h"
#include "laeufe/lauf_hilfe.h"
#include "platform/codes.h"
#include "platform/file.h"
#include "platform/find.h"

namespace testing_felmor {
namespace {

namespace f = felmor;

class EinlesenSichern : public LaufTest {
protected:
    // A backup run to drive lw, as its window starts it.
    void sichern(char lw) {
        f::sicher_modus = 1;
        f::sicher_lw = lw;
        f::ohne_abbruch = false;
        f::sichern();
    }
    // A restore run from drive lw during the installation.
    void einlesen(char lw) {
        f::sicher_modus = 0;
        f::sicher_lw = lw;
        f::ohne_abbruch = false;
        f::setup_aufruf = true;
        f::einlesen();
    }
    // The names in a folder (a Windows path), as a search finds them.
    static std::vector<std::string> namen(const std::string& ordner) {
        platform::Search s;
        platform::SearchRec r;
        std::vector<std::string> n;
        for (int c = s.first(ordner + "\\*.*", platform::kAttrAnyFile, r); c == 0; c = s.next(r))
            n.push_back(r.name);
        s.close();
        return n;
    }
    // Every catalogue file of the data folder with its bytes.
    std::map<std::string, std::string> daten() const {
        std::map<std::string, std::string> d;
        for (const auto& k : f::datei_katalog)
            if (!k.name.empty()) d[std::string(k.name)] = read_file(buch(std::string(k.name)));
        return d;
    }
};

TEST_F(EinlesenSichern, ABackupRestoredGivesTheDataSetBack) {
    laufwerke.add_drive('D');
    demo_daten();
    const auto vorher = daten();

    sichern('D');
    ASSERT_TRUE(f::lauf_ok) << (gezeigt().empty() ? "" : gezeigt().back());
    EXPECT_EQ(gezeigt().back().substr(0, 6), "I9410 ");
    EXPECT_EQ(namen("D:\\WSICH-FELMORD"), (std::vector<std::string>{"MOR00001.001", "MOR00001.W01"}));
    EXPECT_EQ(namen("C:\\ZARUZORI"), (std::vector<std::string>{"BUCH", "ss.dat", "TDB"}));

    // The data set goes; the restore brings it back from D: as the backup holds it.
    for (const auto& [name, bytes] : vorher) write_file(buch(name), "verdorben");
    fenster_vergessen();
    einlesen('D');
    ASSERT_TRUE(f::lauf_ok) << (gezeigt().empty() ? "" : gezeigt().back());
    EXPECT_EQ(gezeigt(), (std::vector<std::string>{
                             "I9415 Die Datensicherung Nr. 1 von Laufwerk D wurde erfolgreich "
                             "eingelesen."}));
    for (const auto& k : f::datei_katalog) {
        if (k.name.empty()) continue;
        const std::string name(k.name);
        EXPECT_EQ(read_file(buch(name)), wie_zurueckgelesen(vorher.at(name), k.satzlaenge, k.kopfsatz))
            << name;
    }
    EXPECT_FALSE(platform::file_exists("C:\\ZARUZORI\\BUCH\\STAMM.TMP"));
    EXPECT_EQ(fortschritt_fertig(), 1);
    EXPECT_EQ(platform::file_mode(), 2);
    EXPECT_EQ(f::listen_ebene, 0);
}

// Of several backups the newest is offered first in the table; the list of them is a list
// file of the run, which is closed again.
TEST_F(EinlesenSichern, OfSeveralBackupsTheNewestIsTaken) {
    make_dirs(buch());
    const std::string ordner = laufwerke.host('C', "WSICH-FELMORD");
    make_dirs(ordner);
    for (int n : {4, 7, 2})
        schreibe_sicherung(ordner, n, {{"STAMM.DAT", 3480, 0, {satz(3480, "Sicherung " + std::to_string(n))}}});
    setze_zeit(ordner + "/MOR00004.001", 0);
    setze_zeit(ordner + "/MOR00007.001", 30);  // the newest
    setze_zeit(ordner + "/MOR00002.001", 10);

    const auto liste = f::suche_sicherungen('C');
    ASSERT_EQ(liste.size(), 3u);
    EXPECT_EQ(liste.back().nummer, 7);
    EXPECT_EQ(liste.front().zeit_text, "01.03.2024 10:00:00");

    einlesen('C');
    ASSERT_TRUE(f::lauf_ok);
    EXPECT_EQ(gezeigt().front(), "Tabelle 3 Zeilen");
    EXPECT_EQ(read_file(buch("STAMM.DAT")), satz(3480, "Sicherung 7"));
    EXPECT_EQ(f::listen_ebene, 0);
}

// A master data file that may not be deleted stops the restore before any file of the data
// set is touched, on Linux as on Windows, and the message gives the code.
TEST_F(EinlesenSichern, AReadOnlyMasterFileStopsTheRestoreBeforeAnythingChanges) {
    make_dirs(buch());
    write_file(buch("STAMM.DAT"), "alte Stammdaten");
    write_file(buch("PP.DAT"), "alte Plandaten");
    const std::string ordner = laufwerke.host('C', "WSICH-FELMORD");
    make_dirs(ordner);
    schreibe_sicherung(ordner, 3, {{"STAMM.DAT", 3480, 0, {satz(3480, "neu")}},
                                   {"PP.DAT", 1198, 0, nummerierte_saetze(1198, 2)}});
    std::filesystem::permissions(buch("STAMM.DAT"), std::filesystem::perms::owner_read);

    einlesen('C');
    EXPECT_FALSE(f::lauf_ok);
    ASSERT_FALSE(gezeigt().empty());
    EXPECT_EQ(gezeigt().back().substr(0, 6), "I9416 ");
    EXPECT_NE(gezeigt().back().find(" 5"), std::string::npos) << gezeigt().back();
    EXPECT_EQ(read_file(buch("STAMM.DAT")), "alte Stammdaten");
    EXPECT_EQ(read_file(buch("PP.DAT")), "alte Plandaten");
    std::filesystem::permissions(buch("STAMM.DAT"), std::filesystem::perms::owner_all);
}

// What a backup run left when it was cut off (its files under the temporary names, the
// counter's new file) is cleared by the next one, which numbers on.
TEST_F(EinlesenSichern, ABackupClearsWhatAnInterruptedOneLeft) {
    laufwerke.add_drive('D');
    demo_daten();
    const std::string ordner = laufwerke.host('D', "WSICH-FELMORD");
    make_dirs(ordner);
    write_file(ordner + "/~MOR00001.001", "halb");
    write_file(ordner + "/~MOR00001.W01", "halb");
    write_file(laufwerke.host('C', "ZARUZORI\\ss.neu"), "halb");

    sichern('D');
    ASSERT_TRUE(f::lauf_ok);
    EXPECT_EQ(namen("D:\\WSICH-FELMORD"), (std::vector<std::string>{"MOR00001.001", "MOR00001.W01"}));
    EXPECT_FALSE(platform::file_exists("C:\\ZARUZORI\\ss.neu"));
    sichern('D');
    ASSERT_TRUE(f::lauf_ok);
    EXPECT_EQ(namen("D:\\WSICH-FELMORD"),
              (std::vector<std::string>{"MOR00001.001", "MOR00001.W01", "MOR00002.001", "MOR00002.W01"}));
}

}  // namespace
}  // namespace testing_felmor
