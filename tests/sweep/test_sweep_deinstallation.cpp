// The removal of FELMOR under faults, crashes and power losses: whatever file operation fails
// or where the run dies, the data, the backup, the counter and the user's own files stay byte
// for byte; a removal that reports success has removed every program file and the list; one
// that died is finished by the next.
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

// The files of the packages, as the list names them and as they lie below the drive base.
const std::vector<std::string>& programmdateien() {
    static const std::vector<std::string> d = {"ZARUZORI\\TDB\\text.txt", "ZARUZORI\\FELMOR.EXE",
                                               "ZARUZORI\\BILDER\\logo.bmp",
                                               "ZARUZORI\\FELMOR-Handbuch.pdf"};
    return d;
}

std::string rel_c(std::string windows_name) {
    for (char& c : windows_name)
        if (c == '\\') c = '/';
    return "disk_c/" + windows_name;
}

// An installation on C: with its list, the data of version 3.7, a backup, the counter and a
// file of the user's in the export folder.
void installation(TempDrives& t) {
    for (const char* o : {"TDB", "EXPORT", "BILDER", "SEPA", "SPOOL", "BUCH"})
        make_dirs(t.host('C', std::string("ZARUZORI/") + o));
    std::string liste = "; FELMOR-Setup\r\n";
    unsigned saat = 1;
    for (const std::string& d : programmdateien()) {
        write_file(t.host('C', d),
                   d == "ZARUZORI\\TDB\\text.txt" ? demo_texte() : muster(5000, ++saat));
        liste += "\\" + d + "\r\n";
    }
    write_file(t.host('C', "ZARUZORI/INSTALL.LOG"), liste);
    schreib_datenbestand(t, 'C', stamm_bytes("3.7"));
    make_dirs(t.host('C', "WSICH-FELMORD"));
    write_file(t.host('C', "WSICH-FELMORD/MOR00001.W01"), muster(2408, 20));
    write_file(t.host('C', "WSICH-FELMORD/MOR00001.001"), muster(9000, 21));
    write_file(t.host('C', "ZARUZORI/ss.dat"), muster(16, 22));
    write_file(t.host('C', "ZARUZORI/EXPORT/januar.csv"), "vom Benutzer");
}

bool eigenes(const std::string& p) {
    return beginnt(p, "disk_c/ZARUZORI/BUCH") || beginnt(p, "disk_c/WSICH-FELMORD") ||
           p == "disk_c/ZARUZORI/ss.dat" || beginnt(p, "disk_c/ZARUZORI/EXPORT");
}

Szenario deinstallation() {
    Szenario s;
    s.name = "deinstallation";
    s.bereite = installation;
    s.darf_aendern = [](const std::string& p) { return !eigenes(p); };
    s.pruefe_erfolg = [](TempDrives& t, const Baum& vorher) {
        std::vector<std::string> p;
        for (const std::string& d : programmdateien())
            if (exists(t.host('C', d))) p.push_back(rel_c(d) + " is left");
        if (exists(t.host('C', "ZARUZORI/INSTALL.LOG"))) p.push_back("the list is left");
        const Baum nachher = schnappschuss(t.base());
        for (const auto& [pfad, inhalt] : vorher)
            if (eigenes(pfad) && (!nachher.count(pfad) || nachher.at(pfad) != inhalt))
                p.push_back(pfad + " changed");
        return p;
    };
    return s;
}

}  // namespace

namespace testing_felmor {

Absturz deinstallation_job() {
    Absturz a;
    a.name = "deinstallation";
    a.bereite = installation;
    a.daten = eigenes;
    a.sicherung = [](const std::string& p) { return beginnt(p, "disk_c/WSICH-FELMORD/MOR"); };
    a.vollendet = true;
    return a;
}

}  // namespace testing_felmor

TEST(Fehlerfegung, Deinstallation) {
    const Bilanz b = fege(deinstallation(), volle_fegung());
    EXPECT_EQ(b.ueberstanden, b.versucht);
}

TEST(Absturz, Deinstallation) {
    const Bilanz b = fege_abstuerze(deinstallation_job(), 12, volle_fegung());
    EXPECT_EQ(b.ueberstanden, b.versucht);
}

TEST(Stromausfall, Deinstallation) {
    const Bilanz b = fege_abstuerze(deinstallation_job(), 12, volle_fegung(), true);
    EXPECT_EQ(b.ueberstanden, b.versucht);
}
