// Crash sweeps of the installation: the run ends dead at a file operation, then the setup
// runs again on what it left.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/setup_hilfen.h"
#include "backup/format.h"
#include "backup/sicherhilfe.h"
#include "sweep.h"

using namespace testing_felmor;

namespace {

bool beginnt(const std::string& s, const std::string& vorn) {
    return s.rfind(vorn, 0) == 0;
}

// The data set of the sample backup: every file of the catalogue, version 3.6 with two
// planein and one planaus record, the cash book over several blocks.
std::vector<TestDatei> datenbestand_36() {
    std::vector<TestDatei> d;
    for (const auto& k : felmor::datei_katalog) {
        if (k.name.empty()) continue;
        TestDatei t{std::string(k.name), k.satzlaenge, k.kopfsatz, {}};
        if (t.name == "STAMM.DAT")
            t.saetze = {stamm_bytes("3.6", 2, 1)};
        else
            t.saetze = nummerierte_saetze(k.satzlaenge, t.name == "KASSE.DAT" ? 3000 : 2);
        d.push_back(t);
    }
    return d;
}

// A first installation: on D:\MEDIUM the package (texts and a program file) and the sample
// backup of a 3.6 data set; C: is empty.
void erstinstallation(TempDrives& t) {
    t.add_drive('D');
    const std::string medium = t.host('D', "MEDIUM");
    make_dirs(medium);
    schreib_medium(medium, packe({textdatenbank(), {"\\ZARUZORI\\FELMOR.EXE", muster(40000, 1)}}));
    schreibe_sicherung(medium, 0, datenbestand_36());
}

bool daten_auf_c(const std::string& p) {
    return beginnt(p, "disk_c/ZARUZORI/BUCH/") || p == "disk_c/ZARUZORI/ss.dat" ||
           beginnt(p, "disk_c/WSICH-FELMORD/");
}

bool sicherung_auf_c(const std::string& p) {
    return beginnt(p, "disk_c/WSICH-FELMORD/MOR");
}

std::string verbunden(const std::vector<std::string>& saetze) {
    std::string s;
    for (const auto& x : saetze) s += x;
    return s;
}

// An update: the medium as for a first installation, and on C: an installation of the older
// version with the 3.6 data set, its backup 1 of an earlier state (a cash record less) and the
// counter at 1. The run saves the data as backup 2 before anything changes.
void aktualisierung(TempDrives& t) {
    erstinstallation(t);
    write_file(t.host('C', "ZARUZORI/FELMOR.EXE"), "die alte Version");
    write_file(t.host('C', "ZARUZORI/TDB/text.txt"), demo_texte());
    for (const TestDatei& d : datenbestand_36())
        write_file(t.host('C', "ZARUZORI/BUCH/" + d.name), verbunden(d.saetze));
    felmor::SicherStand stand;
    stand.set_letzte_nummer(1);
    write_file(t.host('C', "ZARUZORI/ss.dat"), std::string(stand.bytes.begin(), stand.bytes.end()));
    make_dirs(t.host('C', "WSICH-FELMORD"));
    std::vector<TestDatei> frueher = datenbestand_36();
    for (TestDatei& d : frueher)
        if (d.name == "KASSE.DAT") d.saetze.pop_back();
    schreibe_sicherung(t.host('C', "WSICH-FELMORD"), 1, frueher);
}

Absturz installation(const std::function<void(TempDrives&)>& bereite) {
    Absturz a;
    a.name = "installation";
    a.bereite = bereite;
    a.daten = daten_auf_c;
    a.sicherung = sicherung_auf_c;
    // A run that died after the backup before the conversion leaves it for the next run,
    // which finds the data saved in it; one that died while it wrote the backup leaves it
    // unnamed, and the next run makes it again.
    a.zaehler = "disk_c/ZARUZORI/ss.dat";
    return a;
}

}  // namespace

namespace testing_felmor {

Absturz erstinstallation_job() {
    return installation(erstinstallation);
}

Absturz aktualisierung_job() {
    return installation(aktualisierung);
}

}  // namespace testing_felmor

// A first installation with the restore of the sample backup and the conversion.
TEST(Absturz, Erstinstallation) {
    const Bilanz b = fege_abstuerze(erstinstallation_job(), 12, volle_fegung());
    EXPECT_EQ(b.ueberstanden, b.versucht);
}

// An update over an installation with 3.6 data: the program files, the backup before the
// conversion, and the conversion.
TEST(Absturz, Aktualisierung) {
    const Bilanz b = fege_abstuerze(aktualisierung_job(), 12, volle_fegung());
    EXPECT_EQ(b.ueberstanden, b.versucht);
}

// The same with the power lost at operation k, each sweep in two parts (a power loss costs
// more than a dead stop).
FELMOR_IN_TEILEN(Stromausfall, 2);

TEST_P(Stromausfall, Erstinstallation) {
    const Bilanz b = fege_abstuerze(erstinstallation_job(), 12, volle_fegung(), true, teil());
    EXPECT_EQ(b.ueberstanden, b.versucht);
}

TEST_P(Stromausfall, Aktualisierung) {
    const Bilanz b = fege_abstuerze(aktualisierung_job(), 12, volle_fegung(), true, teil());
    EXPECT_EQ(b.ueberstanden, b.versucht);
}
