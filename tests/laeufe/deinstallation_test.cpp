// The list of an installation's files and the removal of FELMOR, over the layer of either
// system: what the packages wrote goes, the user's data, backups and counter stay byte for
// byte, whatever the list says; a file that cannot be deleted keeps the list for the next
// removal; an installation without a list takes it from the medium's package or is left.
#include "app/deinstallation.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/inventar.h"
#include "laeufe/lauf_hilfe.h"
#include "paket/format.h"
#include "platform/drives.h"
#include "platform/file.h"

namespace testing_felmor {
namespace {

namespace f = felmor;
namespace fs = std::filesystem;

// Every file of the installation's folder and the backup folder of a drive (on Windows C: is
// the system's own) with its bytes, by its path from the drive's root.
std::map<std::string, std::string> bestand(const std::string& wurzel) {
    std::map<std::string, std::string> b;
    for (const char* ordner : {"ZARUZORI", "WSICH-FELMORD"}) {
        if (!fs::exists(fs::path(wurzel) / ordner)) continue;
        for (const auto& e : fs::recursive_directory_iterator(fs::path(wurzel) / ordner))
            if (e.is_regular_file())
                b[fs::relative(e.path(), wurzel).generic_string()] = read_file(e.path().string());
    }
    return b;
}

class Deinstallation : public LaufTest {
protected:
    std::string c(const std::string& rest = "") const { return laufwerke.host('C', rest); }

    // An installation on C: as the setup leaves it: the program files of the list, the
    // data, a backup, the counter, a list file of a run, and what else the user put there.
    void installation() {
        for (const char* o : {"ZARUZORI\\TDB", "ZARUZORI\\EXPORT", "ZARUZORI\\BILDER",
                              "ZARUZORI\\SEPA", "ZARUZORI\\SPOOL", "WSICH-FELMORD"})
            make_dirs(c(o));
        demo_daten();
        for (const std::string& p : programmdateien) write_file(c(p.substr(1)), "Programm " + p);
        write_file(c("WSICH-FELMORD\\MOR00000.W01"), "Kopf");
        write_file(c("WSICH-FELMORD\\MOR00000.001"), "Daten");
        write_file(c("ZARUZORI\\ss.dat"), "7");
        write_file(c("ZARUZORI\\bbb1"), "Liste");
        write_file(c("ZARUZORI\\EXPORT\\Export Januar.csv"), "vom Benutzer");
        write_file(c("ZARUZORI\\EIGENES.TXT"), "vom Benutzer");
        ASSERT_EQ(f::ergaenze_inventar(programmdateien), 0);
    }

    // What must stay: everything but the program files and the list.
    std::map<std::string, std::string> ohne_programm() const {
        auto b = bestand(c());
        for (auto it = b.begin(); it != b.end();) {
            bool programm = it->first == "ZARUZORI/INSTALL.LOG";
            for (std::string p : programmdateien) {
                p = p.substr(1);
                for (char& z : p)
                    if (z == '\\') z = '/';
                programm |= it->first == p;
            }
            it = programm ? b.erase(it) : std::next(it);
        }
        return b;
    }

    const std::vector<std::string> programmdateien = {
        "\\ZARUZORI\\TDB\\text.txt", "\\ZARUZORI\\FELMOR.EXE", "\\ZARUZORI\\FELMOR.HLP",
        "\\ZARUZORI\\BILDER\\logo.bmp", "\\ZARUZORI\\FELMOR-Handbuch.pdf"};
};

// Each installation adds the files of its package behind those listed, each name once
// whatever its case; a package that adds nothing leaves the list as it is. What no package
// could have written (a drive, a climb, a device, the books, the counter) is not read from it.
TEST_F(Deinstallation, TheListKeepsWhatEveryInstallationWrote) {
    make_dirs(c("ZARUZORI"));
    EXPECT_FALSE(f::lies_inventar().da);
    ASSERT_EQ(f::ergaenze_inventar({"\\ZARUZORI\\TDB\\text.txt", "ZARUZORI\\FELMOR.EXE"}), 0);
    const std::string erste = read_file(c("ZARUZORI\\INSTALL.LOG"));
    EXPECT_EQ(erste.substr(erste.find("\r\n") + 2),
              "\\ZARUZORI\\TDB\\text.txt\r\n\\ZARUZORI\\FELMOR.EXE\r\n");
    ASSERT_EQ(f::ergaenze_inventar({"\\zaruzori\\felmor.exe"}), 0);
    EXPECT_EQ(read_file(c("ZARUZORI\\INSTALL.LOG")), erste);
    ASSERT_EQ(f::ergaenze_inventar({"\\ZARUZORI\\NEU.DLL", "\\ZARUZORI\\TDB\\TEXT.TXT"}), 0);
    EXPECT_EQ(f::lies_inventar().dateien,
              (std::vector<std::string>{"\\ZARUZORI\\TDB\\text.txt", "\\ZARUZORI\\FELMOR.EXE",
                                        "\\ZARUZORI\\NEU.DLL"}));

    write_file(c("ZARUZORI\\INSTALL.LOG"),
               "; Kopf\r\n\\ZARUZORI\\A.EXE\nC:\\WINDOWS\\WIN.INI\r\n\\ZARUZORI\\..\\X\r\n"
               "\r\n\\ZARUZORI\\CON.TXT\r\n\\ZARUZORI\\BUCH\\STAMM.DAT\r\n\\zaruzori\\SS.DAT\r\n"
               "ZARUZORI\\B.EXE");
    const f::Inventar inv = f::lies_inventar();
    EXPECT_EQ(inv.code, 0);
    EXPECT_TRUE(inv.da);
    EXPECT_EQ(inv.dateien, (std::vector<std::string>{"\\ZARUZORI\\A.EXE", "\\ZARUZORI\\B.EXE"}));
}

// The program files go, and the folders of the program left empty; the data, the backup, the
// counter, the run's list file and the user's own files stay byte for byte, even where the
// list names them; a folder that holds a file of the user's stays.
TEST_F(Deinstallation, RemovesWhatThePackagesWroteAndKeepsTheData) {
    ASSERT_NO_FATAL_FAILURE(installation());
    ASSERT_EQ(f::ergaenze_inventar({"\\ZARUZORI\\BUCH\\STAMM.DAT", "\\WSICH-FELMORD\\MOR00000.W01",
                                    "\\ZARUZORI\\ss.dat", "\\ZARUZORI\\bbb1"}),
              0);
    const auto bleibt = ohne_programm();

    EXPECT_EQ(f::deinstalliere(0, "", {}), 0);
    EXPECT_EQ(gezeigt(), (std::vector<std::string>{
                             "Meldung FELMOR wurde von Laufwerk C: entfernt. Ihre Daten "
                             "(\\ZARUZORI\\BUCH), die Datensicherungen (\\WSICH-FELMORD) und "
                             "ss.dat sind unver\xE4ndert."}));
    EXPECT_EQ(bestand(c()), bleibt);
    for (const char* o : {"ZARUZORI\\TDB", "ZARUZORI\\BILDER", "ZARUZORI\\SEPA", "ZARUZORI\\SPOOL"})
        EXPECT_FALSE(exists(c(o))) << o;
    EXPECT_TRUE(exists(c("ZARUZORI\\EXPORT")));

    // Nothing of the program is left to remove: the data are no installation.
    fenster_vergessen();
    EXPECT_EQ(f::deinstalliere(0, "", {}), 1);
    EXPECT_EQ(gezeigt(), (std::vector<std::string>{
                             "Meldung Auf Laufwerk C: ist FELMOR nicht installiert; im Ordner "
                             "\\ZARUZORI liegen nur Ihre Daten."}));
    EXPECT_EQ(bestand(c()), bleibt);
}

// A file that cannot be deleted stays, and with it the list: the next removal, once the file
// can go, finishes the work.
TEST_F(Deinstallation, AFileThatStaysKeepsTheListForTheNextRemoval) {
    ASSERT_NO_FATAL_FAILURE(installation());
    const auto bleibt = ohne_programm();
    fs::permissions(c("ZARUZORI\\FELMOR.HLP"), fs::perms::owner_read);

    EXPECT_EQ(f::deinstalliere('C', "", {}), 1);
    ASSERT_EQ(gezeigt().size(), 1u);
    EXPECT_TRUE(gezeigt()[0].starts_with(
        "Meldung FELMOR wurde nicht ganz entfernt: \\ZARUZORI\\FELMOR.HLP (Fehler 5) blieb."))
        << gezeigt()[0];
    EXPECT_TRUE(exists(c("ZARUZORI\\FELMOR.HLP")));
    EXPECT_TRUE(exists(c("ZARUZORI\\INSTALL.LOG")));
    EXPECT_FALSE(exists(c("ZARUZORI\\FELMOR.EXE")));

    fs::permissions(c("ZARUZORI\\FELMOR.HLP"), fs::perms::owner_all);
    fenster_vergessen();
    EXPECT_EQ(f::deinstalliere('C', "", {}), 0);
    EXPECT_EQ(bestand(c()), bleibt);
}

// Nothing is removed while the question is answered Nein, nor from a drive that holds no
// installation, nor without a choice among several.
TEST_F(Deinstallation, RemovesNothingUnlessAskedForOne) {
    ASSERT_NO_FATAL_FAILURE(installation());
    const auto alles = bestand(c());
    static std::string gefragt;
    f::Rueckfragen nein;
    nein.bestaetige = [](const std::string& frage) {
        gefragt = frage;
        return false;
    };
    EXPECT_EQ(f::deinstalliere(0, "", nein), 1);
    EXPECT_TRUE(gefragt.starts_with("Soll FELMOR von Laufwerk C: entfernt werden?\n")) << gefragt;
    EXPECT_EQ(gezeigt(), std::vector<std::string>{});
    EXPECT_EQ(bestand(c()), alles);

    laufwerke.add_drive('E');
    EXPECT_EQ(f::deinstalliere('E', "", {}), 1);
    EXPECT_EQ(gezeigt().back(),
              "Meldung Auf Laufwerk E: ist FELMOR nicht installiert (kein Ordner \\ZARUZORI).");

    make_dirs(laufwerke.host('E', "ZARUZORI\\TDB"));
    EXPECT_EQ(f::deinstalliere(0, "", {}), 1);
    EXPECT_EQ(gezeigt().back(),
              "Meldung FELMOR ist auf mehreren Laufwerken installiert (C:, E:); nennen Sie das "
              "Laufwerk, von dem es entfernt werden soll, mit --drive.");
    EXPECT_EQ(bestand(c()), alles);

    // The chooser of the windows picks one.
    f::Rueckfragen wahl;
    wahl.waehle_laufwerk = [] { f::lw_wahl = 1; };
    fenster_vergessen();
    EXPECT_EQ(f::deinstalliere(0, "", wahl), 0);
    EXPECT_FALSE(exists(c("ZARUZORI\\FELMOR.EXE")));
    EXPECT_TRUE(exists(laufwerke.host('E', "ZARUZORI\\TDB")));
}

// An installation by a setup that kept no list: the package of the medium names its files;
// without a medium nothing is removed.
TEST_F(Deinstallation, WithoutAListThePackageOfTheMediumNamesTheFiles) {
    ASSERT_NO_FATAL_FAILURE(installation());
    ASSERT_TRUE(platform::delete_file("\\ZARUZORI\\INSTALL.LOG"));
    const auto alles = bestand(c());
    MediaRoots keine(laufwerke.base() + "/keine-medien");

    EXPECT_EQ(f::deinstalliere(0, "", {}), 1);
    ASSERT_EQ(gezeigt().size(), 1u);
    EXPECT_TRUE(
        gezeigt()[0].starts_with("Meldung Auf Laufwerk C: fehlt die Liste der "
                                 "installierten Dateien (\\ZARUZORI\\INSTALL.LOG)"))
        << gezeigt()[0];
    EXPECT_EQ(bestand(c()), alles);

    // The medium's package lists the text database and the program; the documents are every
    // package's.
    f::PaketIndex index;
    index.set_anzahl(3);
    index.set_name(1, "\\ZARUZORI\\TDB\\text.txt");
    index.set_name(2, "ZARUZORI\\FELMOR.EXE");
    index.set_name(3, "\\ZARUZORI\\BILDER\\logo.bmp");
    const std::string medium = laufwerke.add_drive('D');
    write_file(medium + "/f_elmoD.000", std::string(index.bytes.begin(), index.bytes.end()));
    fenster_vergessen();
    EXPECT_EQ(f::deinstalliere(0, medium, {}), 0) << testing::PrintToString(gezeigt());
    for (const char* weg : {"ZARUZORI\\TDB\\text.txt", "ZARUZORI\\FELMOR.EXE",
                            "ZARUZORI\\BILDER\\logo.bmp", "ZARUZORI\\FELMOR-Handbuch.pdf"})
        EXPECT_FALSE(exists(c(weg))) << weg;
    EXPECT_TRUE(exists(c("ZARUZORI\\FELMOR.HLP")));  // not in that package
    EXPECT_EQ(platform::current_directory(), "C:\\");
}

}  // namespace
}  // namespace testing_felmor
