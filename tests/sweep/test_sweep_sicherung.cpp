// Fault sweeps of the restore run of the installation and of the backup run.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/setup_hilfen.h"
#include "backup/format.h"
#include "backup/sicherhilfe.h"
#include "support/testtexte.h"
#include "sweep.h"

using namespace testing_felmor;

namespace {

bool beginnt(const std::string& s, const std::string& vorn) {
    return s.rfind(vorn, 0) == 0;
}

void schreib_texte(TempDrives& t) {
    std::ifstream f(FELMOR_DEMO_TEXTQUELLE, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    schreibe_testtexte(t, ss.str());
}

std::string verbunden(const std::vector<std::string>& saetze) {
    std::string s;
    for (const auto& x : saetze) s += x;
    return s;
}

std::string zaehlerstand(std::int32_t letzte) {
    felmor::SicherStand s;
    s.set_letzte_nummer(letzte);
    return std::string(s.bytes.begin(), s.bytes.end());
}

// The restore: backup 1 on C:\WSICH-FELMORD with three files, one of them over several
// blocks; the data folder holds an older master record and a file the backup lacks.
const std::vector<TestDatei>& gesichert() {
    static const std::vector<TestDatei> d = {
        {"STAMM.DAT", 3480, 0, {satz(3480, "Verein")}},
        {"PP.DAT", 1198, 0, nummerierte_saetze(1198, 3)},
        {"KASSE.DAT", 56, 0, nummerierte_saetze(56, 3000)},
    };
    return d;
}

const char* const kBuch = "disk_c/ZARUZORI/BUCH/";

Szenario einlesen() {
    Szenario s;
    s.name = "einlesen";
    s.bereite = [](TempDrives& t) {
        schreib_texte(t);
        make_dirs(t.host('C', "ZARUZORI/BUCH"));
        write_file(t.host('C', "ZARUZORI/BUCH/STAMM.DAT"), "alt");
        write_file(t.host('C', "ZARUZORI/BUCH/EIN.DAT"), "unberuehrt");
        write_file(t.host('C', "ZARUZORI/ss.dat"), zaehlerstand(0));
        make_dirs(t.host('C', "WSICH-FELMORD"));
        schreibe_sicherung(t.host('C', "WSICH-FELMORD"), 1, gesichert());
        // The list of backups shows the time of the data volume: the same in every run.
        std::filesystem::last_write_time(t.host('C', "WSICH-FELMORD/MOR00001.001"),
                                         std::chrono::file_clock::from_sys(std::chrono::sys_seconds{
                                             std::chrono::sys_days{std::chrono::year{2024} / 5 / 2}}));
    };
    // The data folder, and the list of backups that the choice writes.
    s.darf_aendern = [](const std::string& p) {
        return beginnt(p, kBuch) || p == "disk_c/ZARUZORI/bbb1";
    };
    s.pruefe_erfolg = [](TempDrives& t, const Baum&) {
        std::vector<std::string> p;
        for (const TestDatei& d : gesichert()) {
            const std::string pfad = t.host('C', "ZARUZORI/BUCH/" + d.name);
            if (!exists(pfad) || read_file(pfad) != wie_zurueckgelesen(verbunden(d.saetze),
                                                                       d.satzlaenge, d.kopfsatz))
                p.push_back(d.name + " is not restored");
        }
        if (read_file(t.host('C', "ZARUZORI/BUCH/EIN.DAT")) != "unberuehrt")
            p.push_back("EIN.DAT changed");
        if (exists(t.host('C', "ZARUZORI/BUCH/STAMM.TMP"))) p.push_back("STAMM.TMP is left");
        return p;
    };
    // Once anything of the data folder changed, there is no master record; before that it
    // is the old one.
    s.pruefe_fehler = [](TempDrives& t, const Baum& vorher) {
        std::vector<std::string> p;
        const std::string stamm = std::string(kBuch) + "STAMM.DAT";
        const Baum nachher = schnappschuss(t.base());
        bool geaendert = false;
        for (const auto& [pfad, inhalt] : nachher)
            if (beginnt(pfad, kBuch) && pfad != stamm) {
                auto it = vorher.find(pfad);
                geaendert |= it == vorher.end() || it->second != inhalt;
            }
        if (nachher.count(std::string(kBuch) + "STAMM.TMP") != 0) p.push_back("STAMM.TMP is left");
        auto it = nachher.find(stamm);
        if (geaendert && it != nachher.end())
            p.push_back("STAMM.DAT is left beside partly restored data");
        else if (it != nachher.end() && it->second != vorher.at(stamm))
            p.push_back("STAMM.DAT changed");
        return p;
    };
    return s;
}

// The backup: every file of the catalogue in the data folder (a missing optional one would
// be made empty), backup 1 and the counter at 1 on A:\WSICH-FELMORD; the run makes backup 2.
std::string dateiinhalt(const felmor::KatalogEintrag& k, unsigned nr) {
    std::string s;
    for (int r = 0; r < 2; ++r)
        s += satz(k.satzlaenge, std::string(k.name) + " " + std::to_string(nr * 10 + r));
    return s;
}

// Every file of the catalogue in the data folder of C:, each with contents of its own.
void schreib_datenbestand(TempDrives& t) {
    unsigned nr = 0;
    for (const auto& k : felmor::datei_katalog)
        if (!k.name.empty())
            write_file(t.host('C', "ZARUZORI/BUCH/" + std::string(k.name)), dateiinhalt(k, ++nr));
}

Szenario sichern() {
    Szenario s;
    s.name = "sichern";
    s.bereite = [](TempDrives& t) {
        schreib_texte(t);
        schreib_datenbestand(t);
        write_file(t.host('C', "ZARUZORI/ss.dat"), zaehlerstand(1));
        t.add_drive('A');
        make_dirs(t.host('A', "WSICH-FELMORD"));
        write_file(t.host('A', "WSICH-FELMORD/MOR00001.W01"), "alter Kopf");
        write_file(t.host('A', "WSICH-FELMORD/MOR00001.001"), "alter Band");
    };
    s.darf_aendern = [](const std::string& p) { return p == "disk_c/ZARUZORI/bbb1"; };
    s.pruefe_erfolg = [](TempDrives& t, const Baum& vorher) {
        std::vector<std::string> p;
        const std::string kopf = t.host('A', "WSICH-FELMORD/MOR00002.W01");
        const std::string band = t.host('A', "WSICH-FELMORD/MOR00002.001");
        if (!exists(kopf) || !exists(band)) return std::vector<std::string>{"backup 2 is missing"};
        felmor::SicherKopf k;
        const std::string roh = read_file(kopf);
        if (roh.size() != k.bytes.size()) return std::vector<std::string>{"header size"};
        std::copy(roh.begin(), roh.end(), k.bytes.begin());
        int dateien = 0;
        for (const auto& e : felmor::datei_katalog) dateien += e.name.empty() ? 0 : 1;
        if (k.datei_anzahl() != dateien) p.push_back("the header does not name every file");
        if (read_file(band).size() != std::size_t{k.summe_bloecke()} * felmor::blockgroesse)
            p.push_back("the data volume does not hold the header's blocks");
        felmor::SicherStand stand;
        const std::string z = read_file(t.host('C', "ZARUZORI/ss.dat"));
        if (z.size() == stand.bytes.size()) std::copy(z.begin(), z.end(), stand.bytes.begin());
        if (stand.letzte_nummer() != 2) p.push_back("the counter did not advance");
        for (const char* alt :
             {"disk_a/WSICH-FELMORD/MOR00001.W01", "disk_a/WSICH-FELMORD/MOR00001.001"})
            if (schnappschuss(t.base())[alt] != vorher.at(alt))
                p.push_back(std::string(alt) + " changed");
        return p;
    };
    return s;
}

// Problems of backup nummer in C:\WSICH-FELMORD: both files there, the header naming every
// file of the catalogue, the data volume holding the header's blocks.
std::vector<std::string> sicherung_ganz(TempDrives& t, int nummer) {
    const std::string name = "WSICH-FELMORD/" + felmor::sicherungsname(nummer);
    const std::string kopf = t.host('C', name + ".W01"), band = t.host('C', name + ".001");
    if (!exists(kopf) || !exists(band)) return {"backup " + std::to_string(nummer) + " is missing"};
    felmor::SicherKopf k;
    const std::string roh = read_file(kopf);
    if (roh.size() != k.bytes.size()) return {"header size of backup " + std::to_string(nummer)};
    std::copy(roh.begin(), roh.end(), k.bytes.begin());
    std::vector<std::string> p;
    int dateien = 0;
    for (const auto& e : felmor::datei_katalog) dateien += e.name.empty() ? 0 : 1;
    if (k.datei_anzahl() != dateien) p.push_back("the header does not name every file");
    if (read_file(band).size() != std::size_t{k.summe_bloecke()} * felmor::blockgroesse)
        p.push_back("the data volume does not hold the header's blocks");
    return p;
}

// The update of an existing 3.6 installation: its data are saved as backup 1 on C:, then
// converted (two planein records, one planaus record).
const char* const kStamm = "disk_c/ZARUZORI/BUCH/STAMM.DAT";
const char* const kPlanein = "disk_c/ZARUZORI/BUCH/PLANEIN.DAT";
const char* const kPlanaus = "disk_c/ZARUZORI/BUCH/PLANAUS.DAT";

// Problems of converted data: the master record and both plan files as the conversion
// writes them.
std::vector<std::string> umgesetzt(TempDrives& t) {
    std::vector<std::string> p;
    if (read_file(t.base() + "/" + kStamm) != umgesetzter_stamm())
        p.push_back("the master record is not converted");
    if (read_file(t.base() + "/" + kPlanein) != plansaetze(2)) p.push_back("planein.dat");
    if (read_file(t.base() + "/" + kPlanaus) != plansaetze(1)) p.push_back("planaus.dat");
    return p;
}

Szenario aktualisierung() {
    Szenario s;
    s.name = "aktualisierung";
    s.bereite = [](TempDrives& t) {
        schreib_texte(t);
        schreib_datenbestand(t);
        write_file(t.host('C', "ZARUZORI/BUCH/STAMM.DAT"), stamm_bytes("3.6", 2, 1));
        write_file(t.host('C', "ZARUZORI/ss.dat"), zaehlerstand(0));
        make_dirs(t.host('C', "WSICH-FELMORD"));
        write_file(t.host('C', "WSICH-FELMORD/MOR00000.W01"), "Beispielkopf");
        write_file(t.host('C', "WSICH-FELMORD/MOR00000.001"), "Beispielband");
    };
    // The new backup and its counter; the files the conversion writes, also under their
    // temporary names.
    s.darf_aendern = [](const std::string& p) {
        return (beginnt(p, "disk_c/WSICH-FELMORD/") &&
                !beginnt(p, "disk_c/WSICH-FELMORD/MOR00000")) ||
               p == "disk_c/ZARUZORI/ss.dat" || p == kStamm || p == kPlanein || p == kPlanaus ||
               p == "disk_c/ZARUZORI/BUCH/~planein.dat" || p == "disk_c/ZARUZORI/BUCH/~planaus.dat";
    };
    s.pruefe_erfolg = [](TempDrives& t, const Baum&) {
        auto p = umgesetzt(t);
        for (auto& x : sicherung_ganz(t, 1)) p.push_back(x);
        return p;
    };
    // Nothing is converted without the backup; the master record is the old one or the
    // converted one, and that only with its plan files (in place, or waiting for the next
    // run).
    s.pruefe_fehler = [](TempDrives& t, const Baum& vorher) {
        Baum nachher = schnappschuss(t.base());
        auto p = pruefe_umsetzung_halb(vorher, nachher, kStamm, kPlanein, kPlanaus);
        const bool alt = nachher[kStamm] == vorher.at(kStamm);
        bool geaendert = !alt;
        for (const char* plan : {kPlanein, kPlanaus}) geaendert |= nachher[plan] != vorher.at(plan);
        if (geaendert)
            for (auto& x : sicherung_ganz(t, 1)) p.push_back("converted without a backup: " + x);
        return p;
    };
    return s;
}

}  // namespace

namespace testing_felmor {

Absturz sichern_job() {
    Absturz a;
    a.name = "sichern";
    a.bereite = sichern().bereite;
    a.daten = [](const std::string& p) {
        return beginnt(p, "disk_c/ZARUZORI/BUCH/") || p == "disk_c/ZARUZORI/ss.dat" ||
               beginnt(p, "disk_a/WSICH-FELMORD/");
    };
    a.sicherung = [](const std::string& p) { return beginnt(p, "disk_a/WSICH-FELMORD/MOR"); };
    a.laeufe = 2;
    return a;
}

Absturz einlesen_job() {
    Absturz a;
    a.name = "einlesen";
    a.bereite = einlesen().bereite;
    a.daten = [](const std::string& p) {
        return beginnt(p, kBuch) || p == "disk_c/ZARUZORI/ss.dat" ||
               beginnt(p, "disk_c/WSICH-FELMORD/");
    };
    a.sicherung = [](const std::string& p) { return beginnt(p, "disk_c/WSICH-FELMORD/MOR"); };
    return a;
}

}  // namespace testing_felmor

TEST_P(Fehlerfegung, Aktualisierung) {
    const Bilanz b = fege(aktualisierung(), volle_fegung(), teil());
    EXPECT_EQ(b.ueberstanden, b.versucht);
}

TEST_P(Fehlerfegung, Einlesen) {
    const Bilanz b = fege(einlesen(), volle_fegung(), teil());
    EXPECT_EQ(b.ueberstanden, b.versucht);
}

TEST_P(Fehlerfegung, Sichern) {
    const Bilanz b = fege(sichern(), volle_fegung(), teil());
    EXPECT_EQ(b.ueberstanden, b.versucht);
}

// The backup run ended dead at every k (a sample in the test run), then run again: one new
// backup, or two when the first had finished its backup before it died.
TEST(Absturz, Sichern) {
    const Bilanz b = fege_abstuerze(sichern_job(), 15, volle_fegung());
    EXPECT_EQ(b.ueberstanden, b.versucht);
}

// The restore ended dead at k, then run again.
TEST(Absturz, Einlesen) {
    const Bilanz b = fege_abstuerze(einlesen_job(), 12, volle_fegung());
    EXPECT_EQ(b.ueberstanden, b.versucht);
}

TEST_P(Stromausfall, Sichern) {
    const Bilanz b = fege_abstuerze(sichern_job(), 15, volle_fegung(), true, teil());
    EXPECT_EQ(b.ueberstanden, b.versucht);
}

TEST_P(Stromausfall, Einlesen) {
    const Bilanz b = fege_abstuerze(einlesen_job(), 12, volle_fegung(), true, teil());
    EXPECT_EQ(b.ueberstanden, b.versucht);
}
