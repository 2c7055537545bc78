// What a package may write, through the real programs: felmor-setup --unattended and
// felmor-pack check, each a process of its own (in the Windows build the Windows programs,
// under Wine). No entry reaches the user's books, backups or the program's state: such a
// package is refused at step 3 before anything is written, and every file of the data
// folder, the backup folder and the state stays as it was. Entries for the same file install
// one after the other, so the later content stays.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "paket/format.h"
#include "app/setup_hilfen.h"
#include "platform/codepage.h"
#include "support/prozess.h"
#include "support/temp_drives.h"
#include "tools/text/textquelle.h"

namespace fs = std::filesystem;
using namespace testing_felmor;

namespace {

constexpr auto kFrist = std::chrono::seconds(120);

// The paths whose bytes differ between two pictures; empty when none does.
std::string unterschiede(const std::map<std::string, std::string>& vorher,
                         const std::map<std::string, std::string>& nachher) {
    std::string out;
    for (const auto& [pfad, inhalt] : vorher) {
        const auto it = nachher.find(pfad);
        if (it == nachher.end() || it->second != inhalt) out += "changed or gone: " + pfad + "\n";
    }
    for (const auto& [pfad, inhalt] : nachher)
        if (vorher.count(pfad) == 0) out += "new: " + pfad + "\n";
    return out;
}

// The target drive E: with data of the current version, two backups and the counter file; the
// medium on F:.
class PaketZiele : public ::testing::Test {
protected:
    TempDrives t;
    std::string medium;

    void SetUp() override {
#ifndef _WIN32
        // The setup's names are held in a run-time folder of the test's own.
        const std::string laufzeit = t.base() + "/run";
        fs::create_directories(laufzeit);
        fs::permissions(laufzeit, fs::perms::owner_all);
        ::setenv("XDG_RUNTIME_DIR", laufzeit.c_str(), 1);
#endif
        t.add_drive('E');
        medium = t.add_drive('F');
        schreib_datenbestand(t, 'E', stamm_bytes("3.7", 0, 0));
        for (const char* o : {"TDB", "EXPORT", "BILDER", "SEPA", "SPOOL"})
            make_dirs(t.host('E', std::string("ZARUZORI/") + o));
        for (const char* s : {"MOR00001", "MOR00002"}) {
            write_file(t.host('E', std::string("WSICH-FELMORD/") + s + ".W01"), muster(2408, 1));
            write_file(t.host('E', std::string("WSICH-FELMORD/") + s + ".001"), muster(63488, 2));
        }
        write_file(t.host('E', "ZARUZORI/ss.dat"), muster(24, 3));
    }

    // Every file of the books and the backups with its bytes, and those of the counter file.
    std::map<std::string, std::string> bestand() const {
        std::map<std::string, std::string> b;
        for (const char* ordner : {"ZARUZORI/BUCH", "WSICH-FELMORD"})
            for (const auto& e : fs::recursive_directory_iterator(t.host('E', ordner)))
                b[e.path().generic_string()] =
                    e.is_regular_file() ? read_file(e.path().string()) : "<dir>";
        b["ss.dat"] = read_file(t.host('E', "ZARUZORI/ss.dat"));
        return b;
    }

    // The package of the medium: the demo's text database, then the entries given, with
    // names no packer writes.
    void packe_medium(const std::vector<PaketDatei>& eintraege) {
        const felmor::Uebersetzung texte =
            felmor::uebersetze_textquelle(read_file(FELMOR_DEMO_TEXTQUELLE));
        ASSERT_TRUE(texte.fehler.empty());
        std::vector<PaketDatei> dateien{{"\\ZARUZORI\\TDB\\text.txt", texte.datei}};
        for (const PaketDatei& e : eintraege)
            dateien.push_back({"\\P" + std::to_string(dateien.size()), e.inhalt});
        PaketBytes paket = packe(dateien);
        felmor::PaketIndex index;
        std::copy(paket.index.begin(), paket.index.end(), index.bytes.begin());
        for (std::size_t i = 0; i < eintraege.size(); ++i)
            index.set_name(static_cast<int>(i) + 2, eintraege[i].name);
        paket.index.assign(index.bytes.begin(), index.bytes.end());
        schreib_medium(medium, paket);
    }

    Ergebnis setup() {
        return lauf(FELMOR_SETUP, {"--unattended", "--drive", "E", "--medium", medium}, kFrist);
    }
    Ergebnis pruefe() {
        return lauf(FELMOR_PACK, {"check", medium}, kFrist);
    }

    // The content of the file name (one spelling in the folder, whatever its case) in
    // ZARUZORI on E:, and how many files of the folder have that name.
    std::pair<std::string, int> im_programmordner(const std::string& name) const {
        std::pair<std::string, int> r;
        for (const auto& e : fs::directory_iterator(t.host('E', "ZARUZORI"))) {
            if (platform::cp1252_upper(e.path().filename().string()) != name) continue;
            r.first = read_file(e.path().string());
            ++r.second;
        }
        return r;
    }
};

}  // namespace

TEST_F(PaketZiele, NoEntryReachesTheBooksTheBackupsOrTheState) {
    const std::vector<std::vector<std::string>> faelle = {
        {"\\ZARUZORI\\BUCH\\STAMM.DAT"},
        {"\\ZARUZORI\\BUCH\\STAMM.DAT", "\\WSICH-FELMORD\\MOR00001.001"},
        {"\\WSICH-FELMORD\\MOR00002.W01"},
        {"\\zaruzori\\buch\\planein.dat"},
        {"ZARUZORI\\BUCH\\KASSE.DAT"},
        {"\\ZARUZORI\\.\\BUCH\\STAMM.DAT"},
        {"\\ZARUZORI\\BUCH.\\STAMM.DAT"},
        {"\\ZARUZORI\\TDB\\..\\BUCH\\STAMM.DAT"},
        {"\\ZARUZORI\\BUCH\\NEU.DAT"},
        {"\\ZARUZORI\\ss.dat"},
        {"\\ZARUZORI\\BBB1"},
        {"\\ZARUZORI\\ddd"},
        {"\\WSICH-~1\\MOR00001.001"},
    };
    const auto vorher = bestand();
    for (const auto& namen : faelle) {
        SCOPED_TRACE(namen.back());
        std::vector<PaketDatei> eintraege{{"\\ZARUZORI\\FELMOR.EXE", "neues Programm"}};
        for (const std::string& n : namen) eintraege.push_back({n, "aus dem Paket"});
        packe_medium(eintraege);

        const Ergebnis geprueft = pruefe();
        EXPECT_EQ(geprueft.code, 1) << geprueft.ausgabe << geprueft.fehler;
        EXPECT_NE(geprueft.fehler.find("Eintrag 3 (" + platform::cp1252_to_utf8(namen[0]) + ")"),
                  std::string::npos)
            << geprueft.fehler;

        const Ergebnis r = setup();
        EXPECT_EQ(r.code, 1) << r.ausgabe << r.fehler;
        EXPECT_NE(r.ausgabe.find("Probleme bei der Installation;Fehler :3/"), std::string::npos)
            << r.ausgabe;
        EXPECT_NE(r.ausgabe.find("Installation abgebrochen"), std::string::npos) << r.ausgabe;
        EXPECT_EQ(unterschiede(vorher, bestand()), "");
        // Refused before anything was written.
        EXPECT_FALSE(exists(t.host('E', "ZARUZORI/TDB/text.txt")));
        EXPECT_FALSE(exists(t.host('E', "ZARUZORI/FELMOR.EXE")));
    }
}

TEST_F(PaketZiele, TheSameTargetTwiceInstallsTheLaterContent) {
    packe_medium({{"\\ZARUZORI\\FELMOR.EXE", "zuerst"},
                  {"\\ZARUZORI\\LIESMICH.TXT", "Lies mich"},
                  {"zaruzori\\felmor.exe", "zuletzt"}});
    const Ergebnis geprueft = pruefe();
    EXPECT_EQ(geprueft.code, 0) << geprueft.fehler;
    EXPECT_NE(geprueft.fehler.find("Warnung: Eintrag 4 (zaruzori\\felmor.exe) nennt dieselbe "
                                   "Datei wie Eintrag 2"),
              std::string::npos)
        << geprueft.fehler;

    const auto vorher = bestand();
    const Ergebnis r = setup();
    EXPECT_EQ(r.code, 0) << r.ausgabe << r.fehler;
    EXPECT_EQ(im_programmordner("FELMOR.EXE"), std::make_pair(std::string("zuletzt"), 1));
    EXPECT_EQ(im_programmordner("LIESMICH.TXT"), std::make_pair(std::string("Lies mich"), 1));
    for (const auto& e : fs::directory_iterator(t.host('E', "ZARUZORI")))
        EXPECT_NE(e.path().filename().string()[0], '~') << e.path();
    EXPECT_EQ(unterschiede(vorher, bestand()), "");
}
