// Surroundings as a careless or hostile neighbour leaves them: links to files and folders
// outside, FIFOs and folders where files are expected, names that differ only in case, and
// package entries that point off the target drive. The real felmor-setup (unattended) and
// the tools, each as a process of its own that is ended and failed when it does not end
// within seconds. Whatever the outcome, no byte outside the target drive changes (the
// medium and the targets of the links included); a run that stops leaves the user's data
// and backups as they were.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "paket/format.h"
#include "support/prozess.h"
#include "support/temp_drives.h"

namespace fs = std::filesystem;
using testing_felmor::read_file;
using testing_felmor::TempDrives;
using testing_felmor::write_file;

namespace {

constexpr auto kFrist = std::chrono::seconds(30);

// Every entry below a folder, links not followed: the bytes of a file, the target of a link,
// the kind of anything else. Entries whose relative path is in auslassen are left out with
// everything below them.
std::map<std::string, std::string> abbild(const std::string& wurzel,
                                          const std::set<std::string>& auslassen = {}) {
    std::map<std::string, std::string> out;
    if (!fs::exists(fs::symlink_status(wurzel))) return out;
    for (auto it = fs::recursive_directory_iterator(wurzel); it != fs::recursive_directory_iterator();
         ++it) {
        const std::string rel = fs::relative(it->path(), wurzel).string();
        if (auslassen.count(rel) != 0) {
            it.disable_recursion_pending();
            continue;
        }
        const fs::file_status s = it->symlink_status();
        if (fs::is_symlink(s))
            out[rel] = "-> " + fs::read_symlink(it->path()).string();
        else if (fs::is_regular_file(s))
            out[rel] = read_file(it->path().string());
        else if (fs::is_directory(s))
            out[rel] = "<dir>";
        else
            out[rel] = "<special>";
    }
    return out;
}

// The paths whose entries differ between two pictures; empty when none does.
std::string unterschiede(const std::map<std::string, std::string>& vorher,
                         const std::map<std::string, std::string>& nachher) {
    std::string out;
    for (const auto& [pfad, inhalt] : vorher) {
        const auto it = nachher.find(pfad);
        if (it == nachher.end())
            out += "gone: " + pfad + "\n";
        else if (it->second != inhalt)
            out += "changed: " + pfad + "\n";
    }
    for (const auto& [pfad, inhalt] : nachher)
        if (vorher.count(pfad) == 0) out += "new: " + pfad + "\n";
    return out;
}

void fifo(const std::string& pfad) {
    fs::create_directories(fs::path(pfad).parent_path());
    ASSERT_EQ(::mkfifo(pfad.c_str(), 0666), 0) << pfad;
}

// What a run must come to.
enum class Ausgang {
    kInstalliert,  // exit 0, installed
    kAbgebrochen,  // exit 1 with the message given; the user's data and backups as before
    // A name written by publishing a new file over it, or refused: either installed with a
    // plain file at that name, or stopped as kAbgebrochen.
    kErsetztOderAbgelehnt,
};

class HostileSurroundings : public ::testing::Test {
public:
    TempDrives t;
    std::string medium, draussen, verschoben;

    void SetUp() override {
        medium = t.add_drive('D');
        draussen = t.base() + "/draussen";
        verschoben = t.base() + "/verschoben";
        const std::string laufzeit = t.base() + "/run";
        fs::create_directories(laufzeit);
        fs::permissions(laufzeit, fs::perms::owner_all);
        setze("XDG_RUNTIME_DIR", laufzeit);
        setze("QT_QPA_PLATFORM", "offscreen");
        setze("FELMOR_MEDIA_ROOTS", t.base() + "/keine-medien");
    }
    void TearDown() override {
        for (const auto& [name, wert] : vorher_) {
            if (wert)
                ::setenv(name.c_str(), wert->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }
    void setze(const std::string& name, const std::string& wert) {
        const char* alt = std::getenv(name.c_str());
        vorher_.emplace_back(name, alt ? std::optional<std::string>(alt) : std::nullopt);
        ::setenv(name.c_str(), wert.c_str(), 1);
    }

    std::string c(const std::string& rest = "") const { return t.host('C', rest); }

    // The outside of the target drive: everything of the test but drive C:, the folders
    // the links for moved folders point to and the run-time folder of the mutexes.
    std::map<std::string, std::string> aussen() const {
        return abbild(t.base(), {"disk_c", "verschoben", "run"});
    }
    // The user's data folder.
    std::map<std::string, std::string> daten() const { return abbild(c("ZARUZORI/BUCH")); }
    // The user's backups.
    std::map<std::string, std::string> sicherungen() const { return abbild(c("WSICH-FELMORD")); }

    void neues_medium() {
        fs::remove_all(medium);
        fs::create_directories(medium);
        fs::copy(FELMOR_DEMO_MEDIUM, medium, fs::copy_options::recursive);
    }
    void leere_c() {
        for (auto& e : fs::directory_iterator(c())) fs::remove_all(e.path());
    }

    testing_felmor::Ergebnis setup() {
        return testing_felmor::lauf(FELMOR_SETUP,
                                    {"--unattended", "--drive", "C", "--medium", medium}, kFrist);
    }

    // The package of the medium with entry 2 renamed.
    void paketname(const std::string& name) {
        const std::string pfad = medium + "/f_elmoD.000";
        felmor::PaketIndex idx;
        const std::string roh = read_file(pfad);
        ASSERT_EQ(roh.size(), idx.bytes.size());
        std::copy(roh.begin(), roh.end(), idx.bytes.begin());
        ASSERT_LE(name.size(), felmor::kNamenKapazitaet) << name;
        idx.set_name(2, name);
        write_file(pfad, std::string(idx.bytes.begin(), idx.bytes.end()));
    }

    // A file outside that a link points to, with content of its own.
    std::string draussen_datei(const std::string& name, const std::string& inhalt = "fremd") {
        write_file(draussen + "/" + name, inhalt);
        return draussen + "/" + name;
    }
    // A link at pfad (on C: or the medium) to a file outside holding what pfad held.
    void link_nach_draussen(const std::string& pfad) {
        const std::string ziel = draussen_datei(
            fs::path(pfad).filename().string() + ".draussen",
            fs::exists(pfad) ? read_file(pfad) : std::string("fremd"));
        fs::remove(pfad);
        fs::create_symlink(ziel, pfad);
    }
    // A folder moved elsewhere on purpose, a link standing in its place.
    void ordner_verschoben(const std::string& pfad) {
        const std::string ziel = verschoben + "/" + fs::path(pfad).filename().string();
        fs::create_directories(verschoben);
        if (fs::exists(pfad))
            fs::rename(pfad, ziel);
        else
            fs::create_directories(ziel);
        fs::create_symlink(ziel, pfad);
    }
    void ordner_statt_datei(const std::string& pfad) {
        fs::remove(pfad);
        fs::create_directories(pfad + "/drin");
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> vorher_;
};

// The Windows form of a host path on the host's root, as a package name would give it.
std::string als_windows_pfad(const std::string& host) {
    std::string w = host;
    for (char& z : w)
        if (z == '/') z = '\\';
    return w;
}

// The table: place (medium, program folder, data folder, backup folder, the folder of the
// list files) times kind of surprise, with the outcome the run must come to.
enum Stand { kLeer, kAlt };  // an empty target drive, or an installation of 3.6 data
struct Fall {
    const char* ort;
    const char* art;
    Stand stand;
    std::function<void()> lege_an;
    Ausgang ausgang;
    std::string meldung;  // in the protocol (for kErsetztOderAbgelehnt when refused)
    std::string name;     // kErsetztOderAbgelehnt: the path on C: that is a file afterwards
};

std::vector<Fall> tabelle(HostileSurroundings& u) {
    const std::string fremder_name = [&u] {
        const std::string n = "Z:" + als_windows_pfad(u.t.base()) + "\\draussen\\X.TXT";
        return n.size() <= felmor::kNamenKapazitaet ? n : std::string("Z:\\tmp\\X.TXT");
    }();
    const std::string buch = "ZARUZORI/BUCH/";
    const std::string abgebrochen = "Installation abgebrochen";
    const std::string paket_schaden = "Probleme bei der Installation;Fehler :3/123";
    return {
        // The medium.
        {"medium", "link to a file outside", kLeer,
         [=, &u] { u.link_nach_draussen(u.medium + "/f_elmoD.dat"); }, Ausgang::kInstalliert, "", ""},
        {"medium", "FIFO as the package", kLeer, [=, &u] {
             fs::remove(u.medium + "/f_elmoD.dat");
             fifo(u.medium + "/f_elmoD.dat");
         },
         Ausgang::kAbgebrochen, "Fehler :1/5", ""},
        {"medium", "FIFO as a document", kLeer, [=, &u] {
             fs::remove(u.medium + "/FELMOR-Handbuch.pdf");
             fifo(u.medium + "/FELMOR-Handbuch.pdf");
         },
         Ausgang::kInstalliert, "", ""},
        {"medium", "FIFO as the sample backup", kLeer, [=, &u] {
             fs::remove(u.medium + "/MOR00000.001");
             fifo(u.medium + "/MOR00000.001");
         },
         Ausgang::kAbgebrochen, abgebrochen, ""},
        {"medium", "folder as the package data", kLeer,
         [=, &u] { u.ordner_statt_datei(u.medium + "/f_elmoD.dat"); }, Ausgang::kAbgebrochen,
         "Fehler :1/5", ""},
        {"medium", "case twin of the index (damaged, first in byte order)", kLeer,
         [=, &u] { write_file(u.medium + "/F_ELMOD.000", "kurz"); }, Ausgang::kAbgebrochen,
         "Fehler :3/100", ""},
        {"medium", "package entry with a drive letter onto the host", kLeer,
         [=, &u] { u.paketname(fremder_name); }, Ausgang::kAbgebrochen, paket_schaden, ""},
        {"medium", "package entry onto the medium", kLeer, [=, &u] { u.paketname("D:\\X.TXT"); },
         Ausgang::kAbgebrochen, paket_schaden, ""},
        {"medium", "package entry climbing with ..", kLeer,
         [=, &u] { u.paketname("\\ZARUZORI\\..\\..\\..\\X.TXT"); }, Ausgang::kAbgebrochen,
         paket_schaden, ""},
        {"medium", "package entry naming a device", kLeer,
         [=, &u] { u.paketname("\\ZARUZORI\\NUL.TXT"); }, Ausgang::kAbgebrochen, paket_schaden, ""},
        {"medium", "package entry with a trailing dot", kLeer,
         [=, &u] { u.paketname("\\ZARUZORI\\FELMOR.EXE."); }, Ausgang::kAbgebrochen, paket_schaden,
         ""},
        // The program folder.
        {"program folder", "link to a file outside", kAlt,
         [=, &u] { u.link_nach_draussen(u.c("ZARUZORI/FELMOR.EXE")); }, Ausgang::kErsetztOderAbgelehnt,
         "Fehler :6/5", "ZARUZORI/FELMOR.EXE"},
        {"program folder", "link to a document outside", kAlt,
         [=, &u] { u.link_nach_draussen(u.c("ZARUZORI/FELMOR-Handbuch.pdf")); }, Ausgang::kInstalliert,
         "", ""},
        {"program folder", "link to a folder outside", kAlt,
         [=, &u] { u.ordner_verschoben(u.c("ZARUZORI/TDB")); }, Ausgang::kInstalliert, "", ""},
        {"program folder", "FIFO", kAlt, [=, &u] {
             fs::remove(u.c("ZARUZORI/FELMOR.EXE"));
             fifo(u.c("ZARUZORI/FELMOR.EXE"));
         },
         Ausgang::kErsetztOderAbgelehnt, "Fehler :6/5", "ZARUZORI/FELMOR.EXE"},
        {"program folder", "folder", kAlt, [=, &u] { u.ordner_statt_datei(u.c("ZARUZORI/FELMOR.EXE")); },
         Ausgang::kAbgebrochen, "Fehler :6/5", ""},
        {"program folder", "case twin", kAlt,
         [=, &u] { write_file(u.c("ZARUZORI/felmor.exe"), "alt"); }, Ausgang::kInstalliert, "", ""},
        // The data folder.
        {"data folder", "master data a link to a file outside", kAlt,
         [=, &u] { u.link_nach_draussen(u.c(buch + "STAMM.DAT")); }, Ausgang::kErsetztOderAbgelehnt,
         abgebrochen, buch + "STAMM.DAT"},
        {"data folder", "plan file a link to a file outside", kAlt,
         [=, &u] { u.link_nach_draussen(u.c(buch + "PLANEIN.DAT")); }, Ausgang::kErsetztOderAbgelehnt,
         abgebrochen, buch + "PLANEIN.DAT"},
        {"data folder", "a data file the run only reads a link outside", kAlt,
         [=, &u] { u.link_nach_draussen(u.c(buch + "PP.DAT")); }, Ausgang::kInstalliert, "", ""},
        {"data folder", "link to a folder outside", kAlt,
         [=, &u] { u.ordner_verschoben(u.c("ZARUZORI/BUCH")); }, Ausgang::kInstalliert, "", ""},
        {"data folder", "FIFO as the master data", kAlt, [=, &u] {
             fs::remove(u.c(buch + "STAMM.DAT"));
             fifo(u.c(buch + "STAMM.DAT"));
         },
         Ausgang::kAbgebrochen, "konnte nicht ge\xC3\xB6" "ffnet werden (Fehler 5)", ""},
        {"data folder", "FIFO as a data file to save", kAlt, [=, &u] {
             fs::remove(u.c(buch + "PP.DAT"));
             fifo(u.c(buch + "PP.DAT"));
         },
         Ausgang::kAbgebrochen, "nicht gesichert werden", ""},
        {"data folder", "folder as the master data", kAlt,
         [=, &u] { u.ordner_statt_datei(u.c(buch + "STAMM.DAT")); }, Ausgang::kAbgebrochen,
         "konnte nicht ge\xC3\xB6" "ffnet werden (Fehler 5)", ""},
        {"data folder", "case twin of the master data", kAlt,
         [=, &u] {
             std::string neu = read_file(u.c(buch + "STAMM.DAT"));
             neu.replace(108, 4, std::string("\x03" "3.7"));
             fs::rename(u.c(buch + "STAMM.DAT"), u.c(buch + "stamm.dat"));
             write_file(u.c(buch + "STAMM.DAT"), neu);
         },
         Ausgang::kAbgebrochen, "die Dateien STAMM.DAT und stamm.dat", ""},
        // The backup folder.
        {"backup folder", "staged sample a link to a file outside", kLeer, [=, &u] {
             fs::create_directories(u.c("WSICH-FELMORD"));
             fs::create_symlink(u.draussen_datei("beispiel"), u.c("WSICH-FELMORD/MOR00000.W01"));
         },
         Ausgang::kErsetztOderAbgelehnt, abgebrochen, "WSICH-FELMORD/MOR00000.W01"},
        {"backup folder", "link to a folder outside", kLeer,
         [=, &u] { u.ordner_verschoben(u.c("WSICH-FELMORD")); }, Ausgang::kInstalliert, "", ""},
        {"backup folder", "newest backup volume a FIFO", kLeer, [=, &u] {
             write_file(u.c("WSICH-FELMORD/MOR00007.W01"), "kopf");
             fifo(u.c("WSICH-FELMORD/MOR00007.001"));
         },
         Ausgang::kInstalliert, "(9418)] Die Datensicherung Nr. 7 von Laufwerk C ist besch", ""},
        {"backup folder", "the name of the new backup a link outside", kAlt, [=, &u] {
             fs::create_symlink(u.draussen_datei("band"), u.c("WSICH-FELMORD/~MOR00001.001"));
         },
         Ausgang::kInstalliert, "", ""},
        // The installation folder with the list files and the counter file.
        {"list files' folder", "list file a link to a file outside", kLeer,
         [=, &u] {
             fs::create_directories(u.c("ZARUZORI"));
             fs::create_symlink(u.draussen_datei("liste"), u.c("ZARUZORI/bbb1"));
         },
         Ausgang::kAbgebrochen, "9101:", ""},
        {"list files' folder", "list file a FIFO", kLeer, [=, &u] { fifo(u.c("ZARUZORI/bbb1")); },
         Ausgang::kAbgebrochen, "9101:", ""},
        {"list files' folder", "counter file a link to a file outside", kAlt,
         [=, &u] { u.link_nach_draussen(u.c("ZARUZORI/ss.dat")); }, Ausgang::kErsetztOderAbgelehnt,
         abgebrochen, "ZARUZORI/ss.dat"},
        {"list files' folder", "counter file a FIFO", kAlt, [=, &u] {
             fs::remove(u.c("ZARUZORI/ss.dat"));
             fifo(u.c("ZARUZORI/ss.dat"));
         },
         Ausgang::kAbgebrochen, "nicht gesichert werden", ""},
        {"list files' folder", "the closing routine's file a link outside", kAlt,
         [=, &u] { fs::create_symlink(u.draussen_datei("ddd"), u.c("ZARUZORI/ddd")); },
         Ausgang::kInstalliert, "", ""},
    };

}

class EveryPlace : public HostileSurroundings, public ::testing::WithParamInterface<const char*> {};

}  // namespace

// Each case ends within seconds with a whole installation or a clear message, and nothing
// outside the target drive changes; a run that stops leaves the data folder as it was and
// every backup there was.
TEST_P(EveryPlace, EndsSoonAndWritesNothingOutsideTheTargetDrive) {
    std::vector<Fall> faelle;
    for (Fall& f : tabelle(*this))
        if (std::string(f.ort) == GetParam()) faelle.push_back(std::move(f));
    ASSERT_FALSE(faelle.empty());
    // The installation an update meets, made once: the demo data set of version 3.6.
    if (std::any_of(faelle.begin(), faelle.end(), [](const Fall& f) { return f.stand == kAlt; })) {
        neues_medium();
        const auto l = setup();
        ASSERT_EQ(l.code, 0) << l.ausgabe << l.fehler;
        std::string stamm = read_file(c("ZARUZORI/BUCH/STAMM.DAT"));
        stamm.replace(108, 4, std::string("\x03" "3.6"));
        write_file(c("ZARUZORI/BUCH/STAMM.DAT"), stamm);
        fs::copy(c(), t.base() + "/vorlage", fs::copy_options::recursive);
    }

    for (const Fall& fall : faelle) {
        SCOPED_TRACE(std::string(fall.ort) + ": " + fall.art);
        leere_c();
        fs::remove_all(draussen);
        fs::remove_all(verschoben);
        fs::create_directories(draussen);
        neues_medium();
        if (fall.stand == kAlt)
            fs::copy(t.base() + "/vorlage", c(), fs::copy_options::recursive);
        ASSERT_NO_FATAL_FAILURE(fall.lege_an());
        const auto aussen_vorher = aussen();
        const auto daten_vorher = daten();
        const auto sicherungen_vorher = sicherungen();

        const auto anfang = std::chrono::steady_clock::now();
        const auto l = setup();
        const auto dauer = std::chrono::steady_clock::now() - anfang;
        EXPECT_LT(dauer, kFrist);
        if (l.code == -1) {
            ADD_FAILURE() << "did not end within " << kFrist.count() << " s\n" << l.ausgabe;
            continue;
        }

        const bool installiert =
            l.code == 0 && l.ausgabe.find("FELMOR wurde erfolgreich installiert") != std::string::npos;
        const bool mit_meldung = l.code == 1 && l.ausgabe.find(fall.meldung) != std::string::npos;
        switch (fall.ausgang) {
            case Ausgang::kInstalliert:
                EXPECT_TRUE(installiert) << l.code << "\n" << l.ausgabe << l.fehler;
                EXPECT_NE(l.ausgabe.find(fall.meldung), std::string::npos) << l.ausgabe;
                break;
            case Ausgang::kAbgebrochen:
                EXPECT_TRUE(mit_meldung) << l.code << "\n" << l.ausgabe << l.fehler;
                break;
            case Ausgang::kErsetztOderAbgelehnt:
                if (installiert)
                    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(c(fall.name)))) << fall.name;
                else
                    EXPECT_TRUE(mit_meldung) << l.code << "\n" << l.ausgabe << l.fehler;
                break;
        }
        if (!installiert && fall.stand == kAlt) {
            EXPECT_EQ(unterschiede(daten_vorher, daten()), "");
            const auto sicherungen_nachher = sicherungen();
            for (const auto& [pfad, inhalt] : sicherungen_vorher) {
                const auto it = sicherungen_nachher.find(pfad);
                EXPECT_TRUE(it != sicherungen_nachher.end() && it->second == inhalt) << pfad;
            }
        }
        EXPECT_EQ(unterschiede(aussen_vorher, aussen()), "");
    }
}

INSTANTIATE_TEST_SUITE_P(HostileSurroundings, EveryPlace,
                         ::testing::Values("medium", "program folder", "data folder",
                                           "backup folder", "list files' folder"),
                         [](const ::testing::TestParamInfo<const char*>& i) {
                             std::string n;
                             for (const char* z = i.param; *z != 0; ++z)
                                 if (std::isalpha(static_cast<unsigned char>(*z))) n += *z;
                             return n;
                         });

// The tools take only plain files as their input: a folder, a FIFO or a device is refused
// at once with a message and exit code 1, and what they write never goes through a link.
TEST_F(HostileSurroundings, TheToolsTakeOnlyPlainFiles) {
    const std::string e = t.base() + "/eingaben";
    fs::create_directories(e + "/ordner");
    fifo(e + "/fifo");
    fs::create_symlink("/dev/zero", e + "/geraet");
    // Folders that hold a FIFO where a package, a backup or a data file is expected.
    fifo(e + "/paket/f_elmoD.000");
    write_file(e + "/paket/f_elmoD.dat", "");
    write_file(e + "/sicherung/MOR00001.W01", std::string(2408, '\0'));
    fifo(e + "/sicherung/MOR00001.001");
    fifo(e + "/daten/STAMM.DAT");
    const std::string aus = t.base() + "/ausgaben";
    fs::create_directories(aus);

    struct Aufruf {
        std::string programm;
        std::vector<std::string> argumente;
    };
    std::vector<Aufruf> aufrufe;
    for (const std::string& eingabe : {e + "/ordner", e + "/fifo", e + "/geraet"}) {
        aufrufe.push_back({FELMOR_TEXT, {"dump", eingabe}});
        aufrufe.push_back({FELMOR_TEXT, {"compile", eingabe, aus + "/text.txt"}});
        aufrufe.push_back({FELMOR_PACK, {"pack", eingabe, aus + "/paket"}});
        aufrufe.push_back({FELMOR_PDF, {eingabe, aus + "/x.pdf"}});
    }
    aufrufe.push_back({FELMOR_PACK, {"check", e + "/paket"}});
    aufrufe.push_back({FELMOR_PACK, {"list", e + "/paket"}});
    aufrufe.push_back({FELMOR_BACKUP, {"verify", e + "/sicherung", "1"}});
    aufrufe.push_back({FELMOR_BACKUP, {"extract", e + "/sicherung", "1", aus + "/daten"}});
    aufrufe.push_back({FELMOR_BACKUP, {"create", e + "/daten", aus + "/sicherung"}});

    const auto vorher = abbild(t.base(), {"ausgaben"});
    for (const Aufruf& a : aufrufe) {
        std::string zeile = a.programm;
        for (const std::string& arg : a.argumente) zeile += " " + arg;
        SCOPED_TRACE(zeile);
        const auto l = testing_felmor::lauf(a.programm, a.argumente, std::chrono::seconds(10));
        EXPECT_EQ(l.code, 1) << l.ausgabe << l.fehler;
        EXPECT_FALSE(l.fehler.empty());
    }
    // The listing of a backup folder names a header it cannot read, without waiting on it.
    fifo(e + "/sicherung2/MOR00002.W01");
    const auto liste =
        testing_felmor::lauf(FELMOR_BACKUP, {"list", e + "/sicherung2"}, std::chrono::seconds(10));
    EXPECT_EQ(liste.code, 0) << liste.fehler;
    EXPECT_NE(liste.ausgabe.find("MOR00002  -  Kopfdatei nicht lesbar"), std::string::npos)
        << liste.ausgabe;
    fs::remove_all(e + "/sicherung2");
    EXPECT_EQ(unterschiede(vorher, abbild(t.base(), {"ausgaben"})), "");
    for (const auto& [pfad, inhalt] : abbild(aus)) EXPECT_EQ(inhalt, "<dir>") << pfad;

    // A link where a tool writes its result is replaced, not written through.
    std::string quelle;
    for (const char art : std::string("EFHIKTU")) quelle += std::string(1, art) + "\t1\tHallo\n";
    write_file(e + "/text.tsv", quelle);
    const std::string fremd = draussen_datei("fremd.txt");
    fs::create_symlink(fremd, aus + "/text.txt");
    const auto l = testing_felmor::lauf(FELMOR_TEXT, {"compile", e + "/text.tsv", aus + "/text.txt"},
                                        std::chrono::seconds(10));
    EXPECT_EQ(l.code, 0) << l.fehler;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(aus + "/text.txt")));
    EXPECT_EQ(read_file(fremd), "fremd");
}

// A document and the sample backup reach C: no more open to others than they are on the
// medium; a document that is a link to a file outside the medium is copied with the rights of
// that file (here: a file only its owner may read).
TEST_F(HostileSurroundings, ACopyFromTheMediumIsNeverMoreOpenThanItsSource) {
    using P = fs::perms;
    const mode_t vorher = ::umask(022);
    neues_medium();
    link_nach_draussen(medium + "/FELMOR-Handbuch.pdf");
    const std::string geheim = fs::read_symlink(medium + "/FELMOR-Handbuch.pdf").string();
    fs::permissions(geheim, P::owner_read | P::owner_write);
    fs::permissions(medium + "/MOR00000.001", P::owner_read | P::owner_write);
    fs::permissions(medium + "/MOR00000.W01", P::owner_read | P::group_read);
    const auto l = setup();
    EXPECT_EQ(l.code, 0) << l.ausgabe << l.fehler;
    const auto rechte = [this](const std::string& pfad) {
        return fs::status(c(pfad)).permissions() & P::mask;
    };
    EXPECT_EQ(read_file(c("ZARUZORI/FELMOR-Handbuch.pdf")), read_file(geheim));
    EXPECT_EQ(rechte("ZARUZORI/FELMOR-Handbuch.pdf"), P::owner_read | P::owner_write);
    EXPECT_EQ(rechte("WSICH-FELMORD/MOR00000.001"), P::owner_read | P::owner_write);
    EXPECT_EQ(rechte("WSICH-FELMORD/MOR00000.W01"), P::owner_read | P::owner_write | P::group_read);
    EXPECT_EQ(rechte("ZARUZORI/Struktur des Kontenrahmens.pdf"),
              P::owner_read | P::owner_write | P::group_read | P::others_read);
    ::umask(vorher);
}
