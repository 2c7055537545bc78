// Fault sweeps of the extraction and the conversion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/setup_hilfen.h"
#include "sweep.h"

using namespace testing_felmor;

namespace {

bool beginnt(const std::string& s, const std::string& vorn) {
    return s.rfind(vorn, 0) == 0;
}

// Expected bytes of a file relative to the drive base; empty problem when equal.
void erwarte(std::vector<std::string>& p, const TempDrives& t, const std::string& rel,
             const std::string& inhalt) {
    const std::string pfad = t.base() + "/" + rel;
    if (!exists(pfad))
        p.push_back(rel + " is missing");
    else if (read_file(pfad) != inhalt)
        p.push_back(rel + " has the wrong content");
}

// The extraction: a package of three files (one of three blocks), a document and the sample
// backup on D:\MEDIUM, the target C:\ZARUZORI with an older program and data.
const std::vector<PaketDatei>& paketdateien() {
    static const std::vector<PaketDatei> d = {textdatenbank(),
                                              {"\\ZARUZORI\\FELMOR.EXE", muster(40000, 1)},
                                              {"\\ZARUZORI\\BILDER\\logo.bmp", muster(700, 2)}};
    return d;
}

// Files copied along with the package whose failures the extraction drops on purpose (a
// document may be open in a viewer, the medium may lack the sample): complete or absent.
void erwarte_oder_fehlt(std::vector<std::string>& p, const TempDrives& t, const std::string& rel,
                        const std::string& inhalt) {
    const std::string pfad = t.base() + "/" + rel;
    if (exists(pfad) && read_file(pfad) != inhalt) p.push_back(rel + " is a partial copy");
}

std::string rel_c(const std::string& windows_name) {
    std::string r = "disk_c" + windows_name;
    for (char& c : r)
        if (c == '\\') c = '/';
    return r;
}

Szenario entpacken() {
    Szenario s;
    s.name = "entpacken";
    s.bereite = [](TempDrives& t) {
        t.add_drive('D');
        const std::string medium = t.host('D', "MEDIUM");
        make_dirs(medium);
        schreib_medium(medium, packe(paketdateien()));
        write_file(medium + "/FELMOR-Handbuch.pdf", muster(3000, 3));
        write_file(medium + "/MOR00000.W01", muster(2408, 4));
        write_file(medium + "/MOR00000.001", muster(9000, 5));
        for (const char* o : {"BUCH", "TDB", "EXPORT", "BILDER", "SEPA", "SPOOL"})
            make_dirs(t.host('C', std::string("ZARUZORI/") + o));
        write_file(t.host('C', "ZARUZORI/FELMOR.EXE"), "die alte Version");
        write_file(t.host('C', "ZARUZORI/BUCH/stamm.dat"), stamm_bytes("3.6"));
        write_file(t.host('C', "AUTOEXEC.BAT"), "nicht anfassen");
    };
    s.darf_aendern = [](const std::string& p) {
        return p == "disk_c/ZARUZORI" || beginnt(p, "disk_c/ZARUZORI/");
    };
    s.pruefe_erfolg = [](TempDrives& t, const Baum&) {
        std::vector<std::string> p;
        for (const PaketDatei& d : paketdateien()) erwarte(p, t, rel_c(d.name), d.inhalt);
        erwarte_oder_fehlt(p, t, "disk_c/ZARUZORI/FELMOR-Handbuch.pdf", muster(3000, 3));
        erwarte_oder_fehlt(p, t, "disk_c/WSICH-FELMORD/MOR00000.W01", muster(2408, 4));
        erwarte_oder_fehlt(p, t, "disk_c/WSICH-FELMORD/MOR00000.001", muster(9000, 5));
        erwarte(p, t, "disk_c/ZARUZORI/BUCH/stamm.dat", stamm_bytes("3.6"));
        return p;
    };
    s.pruefe_vollstaendig = [](TempDrives& t) {
        std::vector<std::string> p;
        erwarte(p, t, "disk_c/ZARUZORI/FELMOR-Handbuch.pdf", muster(3000, 3));
        erwarte(p, t, "disk_c/WSICH-FELMORD/MOR00000.W01", muster(2408, 4));
        erwarte(p, t, "disk_c/WSICH-FELMORD/MOR00000.001", muster(9000, 5));
        return p;
    };
    return s;
}

// The conversion of a 3.6 data set with two planein and one planaus record.
Szenario umsetzung() {
    Szenario s;
    s.name = "umsetzung";
    s.bereite = [](TempDrives& t) {
        schreib_stamm(t, 'C', "3.6", 2, 1);
        write_file(t.host('C', "ZARUZORI/BUCH/planaus.dat"), "alter Inhalt");
        write_file(t.host('C', "ZARUZORI/BUCH/konten.dat"), muster(500, 6));
        write_file(t.host('C', "ZARUZORI/FELMOR.EXE"), "Programm");
    };
    // The data folder but konten.dat; the master record as pruefe_fehler says.
    s.darf_aendern = [](const std::string& p) {
        return beginnt(p, "disk_c/ZARUZORI/BUCH/") && p != "disk_c/ZARUZORI/BUCH/konten.dat";
    };
    s.pruefe_erfolg = [](TempDrives& t, const Baum&) {
        std::vector<std::string> p;
        erwarte(p, t, "disk_c/ZARUZORI/BUCH/planein.dat", plansaetze(2));
        erwarte(p, t, "disk_c/ZARUZORI/BUCH/planaus.dat", plansaetze(1));
        erwarte(p, t, "disk_c/ZARUZORI/BUCH/stamm.dat", umgesetzter_stamm());
        return p;
    };
    s.pruefe_fehler = [](TempDrives& t, const Baum& vorher) {
        return pruefe_umsetzung_halb(vorher, schnappschuss(t.base()),
                                     "disk_c/ZARUZORI/BUCH/stamm.dat",
                                     "disk_c/ZARUZORI/BUCH/planein.dat",
                                     "disk_c/ZARUZORI/BUCH/planaus.dat");
    };
    return s;
}

}  // namespace

// Every fault sweep in eight parts: the longest, of the update, would take a minute and a
// half as one test.
FELMOR_IN_TEILEN(Fehlerfegung, 8);

TEST_P(Fehlerfegung, Entpacken) {
    const Bilanz b = fege(entpacken(), volle_fegung(), teil());
    EXPECT_EQ(b.ueberstanden, b.versucht);
}

TEST_P(Fehlerfegung, Umsetzung) {
    const Bilanz b = fege(umsetzung(), volle_fegung(), teil());
    EXPECT_EQ(b.ueberstanden, b.versucht);
}
