// The whole installation as an administrator runs it: felmor-setup --unattended in a process
// of its own, with a drive folder of the test's own and the demo medium as drive D:.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/setup_hilfen.h"
#include "backup/format.h"
#include "platform/system.h"
#include "support/prozess.h"
#include "support/temp_drives.h"
#include "support/testtexte.h"
#include "tools/pack/packer.h"
#include "tools/backup/werkzeug.h"

namespace fs = std::filesystem;
using testing_felmor::TempDrives;

namespace {

struct Lauf {
    int code = -1;
    std::string ausgabe;  // standard output: the protocol
    std::string fehler;   // standard error
    bool enthaelt(const std::string& s) const { return ausgabe.find(s) != std::string::npos; }
};

class Ende2Ende : public ::testing::Test {
protected:
    TempDrives t;
    std::string medium;
    std::string laufzeit;

    void SetUp() override {
        medium = t.add_drive('D');
        fs::copy(FELMOR_DEMO_MEDIUM, medium, fs::copy_options::recursive);
        laufzeit = t.base() + "/run";
        fs::create_directories(laufzeit);
        fs::permissions(laufzeit, fs::perms::owner_all);
    }

    // How the child starts: its working folder (default the medium), variables to set
    // or, with an empty value, to remove.
    struct Umgebung {
        std::string ordner;
        std::vector<std::pair<std::string, std::string>> variablen;
    };

    Lauf starte(const std::vector<std::string>& argumente,
                const std::function<bool()>& toeten_wenn = nullptr) {
        return starte(argumente, {}, toeten_wenn);
    }

    // Runs the program to its end; with toeten_wenn, the program is killed (SIGKILL) as soon
    // as that becomes true (asked every millisecond), and code is then -1.
    Lauf starte(const std::vector<std::string>& argumente, const Umgebung& u,
                const std::function<bool()>& toeten_wenn = nullptr) {
        const std::string fehler_datei = t.base() + "/stderr";
        int rohr[2];
        EXPECT_EQ(::pipe(rohr), 0);
        pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(rohr[1], 1);
            ::close(rohr[0]);
            const int fehler = ::open(fehler_datei.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fehler >= 0) ::dup2(fehler, 2);
            ::setenv("FELMOR_DRIVES", t.folder().c_str(), 1);
            ::setenv("XDG_RUNTIME_DIR", laufzeit.c_str(), 1);
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            // No medium below the mount roots of the machine running the test.
            ::setenv("FELMOR_MEDIA_ROOTS", (t.base() + "/keine-medien").c_str(), 1);
            for (const auto& [name, wert] : u.variablen) {
                if (wert.empty())
                    ::unsetenv(name.c_str());
                else
                    ::setenv(name.c_str(), wert.c_str(), 1);
            }
            if (::chdir((u.ordner.empty() ? medium : u.ordner).c_str()) != 0) ::_exit(120);
            std::vector<char*> argv{const_cast<char*>(FELMOR_SETUP)};
            for (auto& a : argumente) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(FELMOR_SETUP, argv.data());
            ::_exit(121);
        }
        ::close(rohr[1]);
        Lauf l;
        char buf[4096];
        ssize_t n;
        for (;;) {
            pollfd p{rohr[0], POLLIN, 0};
            if (toeten_wenn && toeten_wenn()) {
                ::kill(pid, SIGKILL);
                break;
            }
            if (::poll(&p, 1, toeten_wenn ? 1 : -1) == 0) continue;
            if ((n = ::read(rohr[0], buf, sizeof buf)) <= 0) break;
            l.ausgabe.append(buf, static_cast<std::size_t>(n));
        }
        ::close(rohr[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        l.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        l.fehler = testing_felmor::exists(fehler_datei) ? testing_felmor::read_file(fehler_datei) : "";
        return l;
    }

    // A copy of the demo medium in a host folder (made with its parents).
    void lege_medium_an(const std::string& ordner) {
        fs::create_directories(ordner);
        fs::copy(FELMOR_DEMO_MEDIUM, ordner, fs::copy_options::recursive);
    }

    // A home folder without a medium, the working folder of a start from the desktop.
    std::string heim() {
        const std::string h = t.base() + "/home/anna";
        fs::create_directories(h);
        return h;
    }

    // Every document and both volumes of the sample backup arrived unchanged, and the
    // sample backup was restored.
    void pruef_vollstaendig(const Lauf& l) {
        EXPECT_EQ(l.code, 0) << l.ausgabe << l.fehler;
        for (const char* datei : {"FELMOR-Handbuch.pdf", "Informationen zu FELMOR-Demo.pdf",
                                  "Ratgeber für Vereinsbuchführung.pdf", "Struktur des Kontenrahmens.pdf"})
            EXPECT_EQ(testing_felmor::read_file(c("ZARUZORI/") + datei),
                      testing_felmor::read_file(std::string(FELMOR_DEMO_MEDIUM) + "/" + datei))
                << datei;
        for (const char* datei : {"MOR00000.W01", "MOR00000.001"})
            EXPECT_EQ(testing_felmor::read_file(c("WSICH-FELMORD/") + datei),
                      testing_felmor::read_file(std::string(FELMOR_DEMO_MEDIUM) + "/" + datei))
                << datei;
        EXPECT_TRUE(l.enthaelt("Die Datensicherung Nr. 0 von Laufwerk C wurde erfolgreich eingelesen."))
            << l.ausgabe;
        EXPECT_TRUE(fs::exists(c("ZARUZORI/BUCH/STAMM.DAT")));
    }

    std::string c(const std::string& pfad) { return t.host('C', pfad); }

    // The installed data on drive lw made those of version 3.6, as an older release left
    // them, and its program a file of the older release.
    void als_alte_version(char lw) {
        const std::string pfad = t.host(lw, "ZARUZORI/BUCH/STAMM.DAT");
        std::string stamm = testing_felmor::read_file(pfad);
        ASSERT_EQ(stamm.substr(108, 4), std::string("\x03"
                                                    "3.7"));
        stamm.replace(108, 4,
                      std::string("\x03"
                                  "3.6"));
        testing_felmor::write_file(pfad, stamm);
        testing_felmor::write_file(t.host(lw, "ZARUZORI/FELMOR.EXE"), "die alte Version");
    }
};

// The info line of the backup before the conversion.
std::string gesichert_als(int nummer, char lw) {
    return "[Hinweis  (9417)] Vor der Umsetzung wurden Ihre Daten als Datensicherung Nr. " +
           std::to_string(nummer) + " auf Laufwerk " + std::string(1, lw) + " gesichert.\n";
}

// Every file of a folder tree with its content, paths relative to the root.
std::vector<std::pair<std::string, std::string>> baum(const std::string& wurzel) {
    std::vector<std::pair<std::string, std::string>> out;
    if (!fs::exists(wurzel)) return out;
    for (auto& e : fs::recursive_directory_iterator(wurzel)) {
        std::string rel = fs::relative(e.path(), wurzel).string();
        out.emplace_back(rel, e.is_regular_file() ? testing_felmor::read_file(e.path()) : "<dir>");
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

TEST_F(Ende2Ende, OptionsHelpVersionAndErrors) {
    Lauf l = starte({"--help"});
    EXPECT_EQ(l.code, 0);
    EXPECT_TRUE(l.enthaelt("--unattended"));
    l = starte({"--version"});
    EXPECT_EQ(l.code, 0);
    EXPECT_TRUE(l.enthaelt("felmor-setup 3.7"));
    EXPECT_EQ(starte({"--bitte"}).code, 64);
    EXPECT_EQ(starte({"--unattended", "--drive", "12"}).code, 64);
    EXPECT_TRUE(baum(c("")).empty());
}

TEST_F(Ende2Ende, InvalidDriveLetterIsRefused) {
    Lauf l = starte({"--unattended", "--drive", "B"});
    EXPECT_EQ(l.code, 1);
    EXPECT_TRUE(l.enthaelt("Ungültige Laufwerkbezeichnung")) << l.ausgabe;
    EXPECT_TRUE(l.enthaelt("Installation abgebrochen")) << l.ausgabe;
    EXPECT_TRUE(baum(c("")).empty());
}

// FELMOR as far as the guard sees it: its mutex, in the mutex folder of the runs.
FELMOR_ROLLE(felmor_laeuft) {
    ::setenv("XDG_RUNTIME_DIR", argumente.at(0).c_str(), 1);
    platform::create_mutex("FELMOR.EXE");
}

TEST_F(Ende2Ende, SecondInstanceStopsWhileFelmorRuns) {
    testing_felmor::Child felmor("felmor_laeuft", {laufzeit});
    ASSERT_TRUE(felmor.bereit());
    Lauf l = starte({"--unattended"});
    EXPECT_EQ(l.code, 2);
    EXPECT_TRUE(l.enthaelt("FELMOR läuft bereits!")) << l.ausgabe;
    EXPECT_TRUE(baum(c("")).empty());
}

// Whether FELMOR runs cannot be told when the folder of the lock files cannot be used: a
// runtime folder that is not there (as after su), a lock folder open to others, or one that
// another user made first. The setup then installs nothing, says why on standard error and
// ends with exit code 2, as when FELMOR runs.
TEST_F(Ende2Ende, NoInstallationWhenTheGuardCannotTell) {
    const std::string ordner = laufzeit + "/felmor-mutex-" + std::to_string(::getuid());
    struct Fall {
        const char* wo;
        std::string laufzeit;
        std::function<void()> vorher;
        std::string grund;
    };
    std::vector<Fall> faelle = {
        {"no runtime folder", laufzeit + "/fehlt", [] {},
         "Der Ordner " + laufzeit + "/fehlt (XDG_RUNTIME_DIR) fehlt"},
        {"open to others", laufzeit,
         [&] {
             fs::create_directory(ordner);
             fs::permissions(
                 ordner, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
         },
         ordner + " ist kein privater Ordner dieses Benutzers"},
    };
    if (::getuid() == 0)  // only root can make a folder that is another user's
        faelle.push_back({"another user's", laufzeit,
                          [&] {
                              fs::create_directory(ordner);
                              fs::permissions(ordner, fs::perms::owner_all,
                                              fs::perm_options::replace);
                              ASSERT_EQ(::chown(ordner.c_str(), 4242, 4242), 0);
                          },
                          ordner + " ist kein privater Ordner dieses Benutzers"});
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.wo);
        fs::remove_all(ordner);
        f.vorher();
        Lauf l = starte({"--unattended"}, {"", {{"XDG_RUNTIME_DIR", f.laufzeit}}});
        EXPECT_EQ(l.code, 2);
        EXPECT_EQ(l.ausgabe, "");
        EXPECT_EQ(l.fehler, "felmor-setup: Ob FELMOR läuft, lässt sich nicht prüfen: " + f.grund +
                                ". Darum wird nichts installiert.\n");
        EXPECT_TRUE(baum(c("")).empty());
    }
    fs::remove_all(ordner);
}

// Start-time measurements: the program ends at its main window, with or without
// --unattended, and nothing is installed.
TEST_F(Ende2Ende, EndsAtTheMainWindowForStartMeasurement) {
    struct Schalter {
        Schalter() { ::setenv("FELMOR_ENDE_NACH_START", "1", 1); }
        ~Schalter() { ::unsetenv("FELMOR_ENDE_NACH_START"); }
    } schalter;
    for (const auto& argumente : {std::vector<std::string>{}, {"--unattended"}}) {
        Lauf l = starte(argumente);
        EXPECT_EQ(l.code, 0) << l.ausgabe;
        EXPECT_EQ(l.ausgabe, "[Installationsprogramm für FELMOR]\n");
    }
    EXPECT_TRUE(baum(c("")).empty());
}

// Into a Wine prefix (the drive folder its dosdevices): only the run that says it installed
// FELMOR puts it into the menu, a cancelled or failed one does not; a second installation
// writes the same entry, and the removal takes it away.
TEST_F(Ende2Ende, OnlyASuccessfulInstallationPutsFelmorIntoTheMenu) {
    const std::string praefix = t.base() + "/wine";
    fs::create_directories(praefix + "/dosdevices");
    fs::create_directories(praefix + "/drive_c");
    fs::create_symlink("../drive_c", praefix + "/dosdevices/c:");
    fs::create_symlink(medium, praefix + "/dosdevices/d:");
    testing_felmor::write_file(praefix + "/system.reg", "WINE REGISTRY Version 2\n");
    const std::string daten = t.base() + "/daten";
    const std::string eintrag = daten + "/applications/wine/Programs/FELMOR.desktop";
    const Umgebung wein{"", {{"FELMOR_DRIVES", praefix + "/dosdevices"}, {"XDG_DATA_HOME", daten}}};

    EXPECT_EQ(starte({"--unattended", "--drive", "Q"}, wein).code, 1);
    fs::resize_file(medium + "/f_elmoD.dat", 1000);
    EXPECT_EQ(starte({"--unattended", "--drive", "C"}, wein).code, 1);
    EXPECT_FALSE(fs::exists(daten));

    fs::copy_file(FELMOR_DEMO_MEDIUM "/f_elmoD.dat", medium + "/f_elmoD.dat",
                  fs::copy_options::overwrite_existing);
    Lauf l = starte({"--unattended", "--drive", "C"}, wein);
    ASSERT_EQ(l.code, 0) << l.ausgabe << l.fehler;
    EXPECT_EQ(l.fehler, "");
    const std::string text = testing_felmor::read_file(eintrag);
    EXPECT_NE(text.find("Exec=env \"WINEPREFIX=" + praefix + "\" wine"), std::string::npos) << text;
    EXPECT_EQ(starte({"--unattended", "--drive", "C"}, wein).code, 0);
    EXPECT_EQ(testing_felmor::read_file(eintrag), text);

    l = starte({"--uninstall", "--unattended"}, wein);
    EXPECT_EQ(l.code, 0) << l.ausgabe;
    EXPECT_FALSE(fs::exists(eintrag));
    EXPECT_TRUE(fs::exists(praefix + "/drive_c/ZARUZORI/BUCH/STAMM.DAT"));
}

TEST_F(Ende2Ende, DamagedPackageChangesNothingElse) {
    // Entry 2's first block claims more bytes than a block may hold.
    std::string index = testing_felmor::read_file(medium + "/f_elmoD.000");
    ASSERT_EQ(index.size(), 1891u);
    index[0] = 31;  // more entries than the index holds
    testing_felmor::write_file(medium + "/f_elmoD.000", index);
    Lauf l = starte({"--unattended"});
    EXPECT_EQ(l.code, 1);
    EXPECT_TRUE(l.enthaelt("Probleme bei der Installation")) << l.ausgabe;
    EXPECT_TRUE(l.enthaelt("Installation abgebrochen")) << l.ausgabe;
    // Only the empty folder tree was made; no file was written, no backup staged.
    for (auto& [pfad, inhalt] : baum(c(""))) EXPECT_EQ(inhalt, "<dir>") << pfad;
    EXPECT_FALSE(fs::exists(c("WSICH-FELMORD")));
}

TEST_F(Ende2Ende, AFreshInstallationRestoresTheSampleBackup) {
    Lauf l = starte({"--unattended", "--drive", "C"});
    EXPECT_EQ(l.code, 0) << l.ausgabe;
    EXPECT_TRUE(l.enthaelt("[Datensicherung einlesen (Installation)]")) << l.ausgabe;
    EXPECT_TRUE(l.enthaelt("Die Datensicherung Nr. 0 von Laufwerk C wurde erfolgreich eingelesen."))
        << l.ausgabe;
    // Every data file of the sample is there; the counter file was made without asking.
    for (const char* datei : {"STAMM.DAT", "BUCHDB.DAT", "RAHMEN.DAT", "ERRTEXT.DAT"})
        EXPECT_TRUE(fs::exists(c("ZARUZORI/BUCH/") + datei)) << datei;
    EXPECT_EQ(fs::file_size(c("ZARUZORI/BUCH/RAHMEN.DAT")), 62848u);
    EXPECT_EQ(testing_felmor::read_file(c("ZARUZORI/ss.dat")), std::string(24, '\0'));
}

// A reinstallation over master data that are gone, with the user's own backup 3 on C:: the
// sample staged from the medium keeps the medium's age, so the user's newer backup is the one
// taken, also unattended.
TEST_F(Ende2Ende, AReinstallationTakesTheUsersNewerBackupOverTheSample) {
    // Whole seconds: the system's file time counts 100-nanosecond steps.
    const auto alt = std::chrono::floor<std::chrono::seconds>(fs::file_time_type::clock::now() -
                                                              std::chrono::hours(24 * 365 * 3));
    const auto neuer = fs::file_time_type::clock::now() - std::chrono::hours(24);
    fs::create_directories(c("WSICH-FELMORD"));
    for (const char* endung : {".W01", ".001"}) {
        fs::last_write_time(medium + "/MOR00000" + endung, alt);
        fs::copy_file(medium + "/MOR00000" + endung, c("WSICH-FELMORD/MOR00003") + endung);
        fs::last_write_time(c("WSICH-FELMORD/MOR00003") + endung, neuer);
    }
    Lauf l = starte({"--unattended", "--drive", "C"});
    EXPECT_EQ(l.code, 0) << l.ausgabe;
    EXPECT_TRUE(l.enthaelt("Die Datensicherung Nr. 3 von Laufwerk C wurde erfolgreich eingelesen."))
        << l.ausgabe;
    EXPECT_EQ(fs::last_write_time(c("WSICH-FELMORD/MOR00000.001")),
              fs::last_write_time(medium + "/MOR00000.001"));
}

// An update over an installation whose data are of version 3.6: they are saved as backup 1
// before they are converted. The medium's text database holds only the numbers the installed
// application has always held: every window still has its title and its text, those of the
// numbers the setup added its own.
TEST_F(Ende2Ende, AnUpdateSavesTheOldDataBeforeConvertingThem) {
    const std::string texte = t.base() + "/alte-texte";
    fs::create_directories(texte);
    const std::string alte = testing_felmor::nur_alte_texte(testing_felmor::read_file(FELMOR_DEMO_TEXTE));
    testing_felmor::write_file(texte + "/text.txt", alte);
    std::ostringstream aus, fehler;
    // The built FELMOR.EXE lies beside the medium's own text database.
    const std::string gebaut = fs::path(FELMOR_DEMO_TEXTE).parent_path().string();
    ASSERT_EQ(felmor::packe(FELMOR_DEMO_MANIFEST, medium, {texte, gebaut}, "", aus, fehler), 0)
        << fehler.str();
    ASSERT_EQ(starte({"--unattended", "--drive", "C"}).code, 0);
    ASSERT_NO_FATAL_FAILURE(als_alte_version('C'));
    ASSERT_EQ(testing_felmor::read_file(c("ZARUZORI/TDB/text.txt")), alte);

    Lauf l = starte({"--unattended", "--drive", "C"});
    EXPECT_EQ(l.code, 0) << l.ausgabe;
    EXPECT_TRUE(l.enthaelt("[Datensicherung vor der Umsetzung (Installation)]")) << l.ausgabe;
    EXPECT_TRUE(l.enthaelt(gesichert_als(1, 'C'))) << l.ausgabe;
    EXPECT_TRUE(l.enthaelt("[Hinweis  (32)] FELMOR wurde erfolgreich installiert.")) << l.ausgabe;
    EXPECT_TRUE(fs::exists(c("WSICH-FELMORD/MOR00001.W01")));
    EXPECT_EQ(testing_felmor::read_file(c("ZARUZORI/BUCH/STAMM.DAT")).substr(108, 4),
              std::string("\x03"
                          "3.7"));

    EXPECT_FALSE(l.enthaelt("TEXTDAT")) << l.ausgabe;
    std::istringstream zeilen(l.ausgabe);
    int fenster = 0;
    for (std::string zeile; std::getline(zeilen, zeile); ++fenster) {
        SCOPED_TRACE(zeile);
        // The last line is no window: where the installation lies on the host.
        if (zeile == "Installationsordner: " + fs::canonical(c("ZARUZORI")).string()) break;
        const auto ende = zeile.find(']');
        ASSERT_NE(ende, std::string::npos);
        const std::string titel = zeile.substr(1, ende - 1);
        // The conversion window alone has no title.
        if (zeile.find("FELMOR wird auf die aktuelle Version umgesetzt") == std::string::npos) {
            EXPECT_FALSE(titel.empty());
        }
        // A message window, its number in its title: its text.
        if (std::regex_search(titel, std::regex(R"(  \([0-9]+\)$)"))) {
            EXPECT_GT(zeile.size(), ende + 2);
        }
    }
    EXPECT_GE(fenster, 6);
}

// An update over data that lack a file a backup must hold: unattended, the question is
// answered Nein, and nothing of the installation changes.
TEST_F(Ende2Ende, AnUpdateOverIncompleteDataIsRefusedUnattended) {
    ASSERT_EQ(starte({"--unattended", "--drive", "C"}).code, 0);
    ASSERT_NO_FATAL_FAILURE(als_alte_version('C'));
    std::filesystem::remove(c("ZARUZORI/BUCH/RECH.DAT"));
    const auto vorher = baum(c(""));

    Lauf l = starte({"--unattended", "--drive", "C"});
    EXPECT_EQ(l.code, 1) << l.ausgabe;
    EXPECT_TRUE(l.enthaelt("[Frage  (9419)] Es fehlt: RECH.DAT. Die übrigen Daten sichern und "
                           "FELMOR trotzdem installieren?\n"))
        << l.ausgabe;
    EXPECT_TRUE(l.enthaelt("Ihre Daten konnten vor der Umsetzung nicht gesichert werden. Programme "
                           "und Daten sind unverändert.\n"))
        << l.ausgabe;
    EXPECT_TRUE(l.enthaelt("Installation abgebrochen")) << l.ausgabe;
    EXPECT_FALSE(l.enthaelt("[Datensicherung vor der Umsetzung")) << l.ausgabe;
    EXPECT_EQ(baum(c("")), vorher);
}

// An update on drive E: with no drive C:: the data are saved in E:\WSICH-FELMORD.
TEST_F(Ende2Ende, WithoutDriveCTheBackupGoesToTheDriveOfTheData) {
    t.add_drive('E');
    ASSERT_EQ(starte({"--unattended", "--drive", "E"}).code, 0);
    ASSERT_NO_FATAL_FAILURE(als_alte_version('E'));
    fs::remove(t.folder() + "/c:");

    Lauf l = starte({"--unattended", "--drive", "E"});
    EXPECT_EQ(l.code, 0) << l.ausgabe;
    EXPECT_TRUE(l.enthaelt(gesichert_als(1, 'E'))) << l.ausgabe;
    // The protocol ends with where the installation lies on the host: E:'s folder.
    const std::string ende =
        "\nInstallationsordner: " + fs::canonical(t.host('E', "ZARUZORI")).string() + "\n";
    EXPECT_TRUE(l.ausgabe.ends_with(ende)) << l.ausgabe;
    EXPECT_TRUE(fs::exists(t.host('E', "WSICH-FELMORD/MOR00001.001")));
    EXPECT_NE(testing_felmor::read_file(t.host('E', "ZARUZORI/FELMOR.EXE")), "die alte Version");
}

// A run that stopped after its backup: the next finds the data saved in it and makes none.
TEST_F(Ende2Ende, DataSavedAlreadyAreNotSavedAgain) {
    ASSERT_EQ(starte({"--unattended", "--drive", "C"}).code, 0);
    ASSERT_NO_FATAL_FAILURE(als_alte_version('C'));
    Lauf l = starte({"--unattended", "--drive", "C"});
    ASSERT_EQ(l.code, 0) << l.ausgabe;
    // The conversion undone: the data as the first update found them.
    ASSERT_NO_FATAL_FAILURE(als_alte_version('C'));
    const std::string stamm = testing_felmor::read_file(c("ZARUZORI/BUCH/STAMM.DAT"));
    std::ostringstream aus, fehler;
    ASSERT_EQ(felmor::werkzeug::auspacken(c("WSICH-FELMORD"), 1, t.base() + "/gesichert", aus, fehler), 0)
        << fehler.str();
    for (const char* plan : {"PLANEIN.DAT", "PLANAUS.DAT"})
        fs::copy_file(t.base() + "/gesichert/" + plan, c("ZARUZORI/BUCH/") + plan,
                      fs::copy_options::overwrite_existing);

    l = starte({"--unattended", "--drive", "C"});
    EXPECT_EQ(l.code, 0) << l.ausgabe;
    EXPECT_FALSE(l.enthaelt("[Datensicherung vor der Umsetzung")) << l.ausgabe;
    EXPECT_TRUE(l.enthaelt(gesichert_als(1, 'C'))) << l.ausgabe;
    EXPECT_FALSE(fs::exists(c("WSICH-FELMORD/MOR00002.001")));
    EXPECT_NE(testing_felmor::read_file(c("ZARUZORI/BUCH/STAMM.DAT")), stamm);
}

// A first installation that finds a damaged newer backup beside the sample: the damaged one
// is named, and the sample, the next newest, is restored.
TEST_F(Ende2Ende, ADamagedNewestBackupIsPassedOverUnattended) {
    fs::create_directories(c("WSICH-FELMORD"));
    for (const char* endung : {".W01", ".001"})
        fs::copy_file(medium + "/MOR00000" + endung, c("WSICH-FELMORD/MOR00003") + endung);
    const std::string band = c("WSICH-FELMORD/MOR00003.001");
    fs::resize_file(band, fs::file_size(band) - 1);
    fs::last_write_time(band, fs::file_time_type::clock::now() + std::chrono::hours(1));

    Lauf l = starte({"--unattended", "--drive", "C"});
    EXPECT_EQ(l.code, 0) << l.ausgabe;
    EXPECT_TRUE(l.enthaelt("] Die Datensicherung Nr. 3 von Laufwerk C ist beschädigt oder nicht "
                           "lesbar und wird nicht eingelesen.\n"))
        << l.ausgabe;
    EXPECT_TRUE(l.enthaelt("Die Datensicherung Nr. 0 von Laufwerk C wurde erfolgreich eingelesen."))
        << l.ausgabe;
    EXPECT_EQ(fs::file_size(band) + 1,
              fs::file_size(std::string(FELMOR_DEMO_MEDIUM) + "/MOR00000.001"));
}

// More damaged backups than the choice lists at once, all newer than the intact sample: each
// is named once and passed over, and the sample is restored.
TEST_F(Ende2Ende, MoreThanAThousandDamagedBackupsDoNotHideTheIntactOne) {
    constexpr int kBeschaedigte = 1100;
    fs::create_directories(c("WSICH-FELMORD"));
    const auto jetzt = fs::file_time_type::clock::now();
    for (int i = 1; i <= kBeschaedigte; ++i) {
        const std::string basis = c("WSICH-FELMORD/") + felmor::sicherungsname(i);
        testing_felmor::write_file(basis + ".W01", "kein Kopf " + std::to_string(i));
        testing_felmor::write_file(basis + ".001", "kein Band");
        fs::last_write_time(basis + ".001", jetzt + std::chrono::hours(1) + std::chrono::seconds(i));
    }

    Lauf l = starte({"--unattended", "--drive", "C"});
    EXPECT_EQ(l.code, 0) << l.ausgabe.substr(0, 2000);
    // Each named once, the newest first.
    std::vector<int> genannt;
    const std::string schaden = "(9418)] Die Datensicherung Nr. ";
    for (std::size_t p = 0; (p = l.ausgabe.find(schaden, p)) != std::string::npos; ++p)
        genannt.push_back(std::stoi(l.ausgabe.substr(p + schaden.size(), 5)));
    ASSERT_EQ(genannt.size(), std::size_t{kBeschaedigte});
    for (int i = 0; i < kBeschaedigte; ++i) EXPECT_EQ(genannt[i], kBeschaedigte - i);
    EXPECT_TRUE(l.enthaelt("Die Datensicherung Nr. 0 von Laufwerk C wurde erfolgreich eingelesen."))
        << l.ausgabe.substr(l.ausgabe.size() - std::min<std::size_t>(l.ausgabe.size(), 2000));
    EXPECT_TRUE(fs::exists(c("ZARUZORI/BUCH/STAMM.DAT")));
}

// No home and no other absolute place for the drive folder: the run says so in German and
// makes none, neither in the working folder nor in the host's root.
TEST_F(Ende2Ende, WithoutAHomeTheRunMakesNoDriveFolderAndSaysSo) {
    const bool in_der_wurzel = fs::exists("/.local/share/felmor");
    const auto medium_vorher = baum(medium);
    for (const char* home : {"", "home/anna"}) {
        SCOPED_TRACE(home);
        Lauf l = starte({"--unattended", "--drive", "C"},
                        {medium,
                         {{"FELMOR_DRIVES", ""}, {"XDG_DATA_HOME", ""}, {"HOME", home},
                          {"WINEPREFIX", ""}}});
        EXPECT_EQ(l.code, 1) << l.ausgabe << l.fehler;
        EXPECT_EQ(l.fehler,
                  "felmor-setup: Kein Laufwerksordner: HOME ist nicht gesetzt, leer oder kein "
                  "absoluter Pfad, und weder FELMOR_DRIVES noch XDG_DATA_HOME noch WINEPREFIX "
                  "nennt einen absoluten; es wird keiner angelegt. Nennen Sie ihn mit "
                  "FELMOR_DRIVES=ORDNER\n");
        EXPECT_EQ(baum(medium), medium_vorher);
        EXPECT_EQ(baum(c("")), (std::vector<std::pair<std::string, std::string>>{}));
        EXPECT_EQ(fs::exists("/.local/share/felmor"), in_der_wurzel);
    }
}

// A file system of its own of the given size, mounted on a folder while the object lives
// (root only); the mount goes with the object, whatever the test came to.
class KleinesDateisystem {
public:
    KleinesDateisystem(const std::string& ordner, const std::string& groesse) : ordner_(ordner) {
        if (::geteuid() != 0) {
            grund_ = "needs root to mount a tmpfs";
            return;
        }
        const std::string optionen = "size=" + groesse + ",mode=0755";
        if (::mount("tmpfs", ordner.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, optionen.c_str()) != 0)
            grund_ = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
    }
    ~KleinesDateisystem() {
        if (grund_.empty()) ::umount2(ordner_.c_str(), MNT_DETACH);
    }
    KleinesDateisystem(const KleinesDateisystem&) = delete;
    KleinesDateisystem& operator=(const KleinesDateisystem&) = delete;
    // Why there is none; empty when it is mounted.
    const std::string& grund() const { return grund_; }

private:
    std::string ordner_, grund_;
};

// Drive C: too small for the sample backup, the target another drive: the staging fails and
// the user is told, with the drive and the cause, before the restore looks for a backup; C:
// is left as it was.
TEST_F(Ende2Ende, AFailedStagingOfTheSampleIsTold) {
    KleinesDateisystem klein(c(""), "1m");
    if (!klein.grund().empty()) GTEST_SKIP() << klein.grund();
    t.add_drive('E');
    Lauf l = starte({"--unattended", "--drive", "E"});
    const std::string meldung =
        "] Die Beispieldatensicherung konnte nicht auf Laufwerk C: im Ordner \\WSICH-FELMORD "
        "abgelegt werden: Auf dem Laufwerk ist nicht genügend Speicherplatz frei.\n";
    const std::size_t gemeldet = l.ausgabe.find(meldung);
    EXPECT_NE(gemeldet, std::string::npos) << l.ausgabe;
    EXPECT_LT(gemeldet, l.ausgabe.find("(9910)]")) << l.ausgabe;
    EXPECT_EQ(baum(c("")), (std::vector<std::pair<std::string, std::string>>{}));
    EXPECT_TRUE(fs::exists(t.host('E', "ZARUZORI/FELMOR.EXE")));
}

// Started from the desktop: the working folder is the home folder, the medium a mounted
// stick. It becomes a drive of its own (E:, as D: is taken), and the run installs from it.
TEST_F(Ende2Ende, FindsTheMediumBelowAMediaRootFromTheHomeFolder) {
    const std::string wurzel = t.base() + "/media/anna";
    lege_medium_an(wurzel + "/FELMOR 3.7");
    fs::create_directories(wurzel + "/FOTOS");
    Lauf l = starte({"--unattended", "--drive", "C"},
                    {heim(), {{"FELMOR_MEDIA_ROOTS", t.base() + "/leer:" + wurzel}}});
    pruef_vollstaendig(l);
    // The drive folder on disk is as it was: C: and D: only.
    EXPECT_FALSE(fs::exists(fs::symlink_status(t.folder() + "/e:")));

    // A second medium: the run does not guess.
    lege_medium_an(wurzel + "/zweites");
    l = starte({"--unattended"}, {heim(), {{"FELMOR_MEDIA_ROOTS", wurzel}}});
    EXPECT_EQ(l.code, 1);
    EXPECT_TRUE(l.ausgabe.empty()) << l.ausgabe;
    EXPECT_NE(l.fehler.find("Mehrere Installationsmedien gefunden (" +
                            fs::canonical(wurzel).string() + "/FELMOR 3.7, " + fs::canonical(wurzel).string() + "/zweites)"),
              std::string::npos)
        << l.fehler;
}

TEST_F(Ende2Ende, WithoutAMediumTheUnattendedRunStops) {
    Lauf l = starte({"--unattended"}, {heim(), {}});
    EXPECT_EQ(l.code, 1);
    EXPECT_NE(l.fehler.find("Kein Installationsmedium gefunden"), std::string::npos) << l.fehler;
    EXPECT_NE(l.fehler.find("--medium ORDNER"), std::string::npos) << l.fehler;

    l = starte({"--unattended", "--medium", heim()}, {heim(), {}});
    EXPECT_EQ(l.code, 1);
    EXPECT_NE(l.fehler.find("Im Ordner " + heim() + " liegt kein Installationspaket (f_elmoD.000)."),
              std::string::npos)
        << l.fehler;
    EXPECT_TRUE(baum(c("")).empty());
}

// A medium deep in the host's folders: its paths start at the root of its own drive, so
// the 80-character cut of copied paths loses nothing.
TEST_F(Ende2Ende, MediumInAFolderWithA150CharacterPath) {
    std::string ordner = t.base() + "/ein-sehr-langer-ordnername";
    while (ordner.size() < 150) ordner += "/Unterordner-mit-Umlauten-äöü";
    ordner.resize(150);
    if (ordner.back() == '/' || (static_cast<unsigned char>(ordner.back()) & 0xC0) == 0xC0) {
        ordner.pop_back();
        ordner += 'x';
    }
    ASSERT_EQ(ordner.size(), 150u);
    lege_medium_an(ordner);
    Lauf l = starte({"--unattended", "--drive", "C", "--medium", ordner}, {heim(), {}});
    pruef_vollstaendig(l);
}

// No display at all, a compositor whose session has ended (its name stays in the environment),
// a local X display without its server: all alike. The unattended run needs none; the
// windows' driver takes Qt's offscreen platform.
TEST_F(Ende2Ende, WithoutADisplayTheUnattendedRunNeedsNone) {
    using Variablen = std::vector<std::pair<std::string, std::string>>;
    const std::vector<std::pair<const char*, Variablen>> faelle = {
        {"none", {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}},
        {"compositor gone", {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", "felmor-tot"}}},
        {"compositor gone, by path", {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", laufzeit + "/tot"}}},
        {"X server gone", {{"DISPLAY", ":4711"}, {"WAYLAND_DISPLAY", ""}}},
    };
    for (const auto& [fall, variablen] : faelle) {
        SCOPED_TRACE(fall);
        Variablen ohne = variablen;
        ohne.emplace_back("QT_QPA_PLATFORM", "");
        for (const char* fenster : {"", "1"}) {
            SCOPED_TRACE(fenster);
            Variablen mit = ohne;
            mit.emplace_back("FELMOR_MIT_FENSTERN", fenster);
            fs::remove_all(c("ZARUZORI"));
            fs::remove_all(c("WSICH-FELMORD"));
            pruef_vollstaendig(starte({"--unattended", "--drive", "C"}, {"", mit}));
        }
        // Without --unattended the windows need a display: a message, not a crash.
        Lauf l = starte({}, {"", ohne});
        EXPECT_EQ(l.code, 1);
        EXPECT_NE(l.fehler.find("Keine Anzeige"), std::string::npos) << l.fehler;
    }
}

// A file error that leaves no way on ends the unattended run with exit code 1: here the
// list of backups cannot be made, as a folder holds its name.
TEST_F(Ende2Ende, AFatalFileErrorGivesExitCode1) {
    fs::create_directories(c("ZARUZORI/bbb1"));
    Lauf l = starte({"--unattended", "--drive", "C"});
    EXPECT_EQ(l.code, 1) << l.ausgabe;
    EXPECT_TRUE(l.enthaelt("[Datensicherung einlesen (Installation)]")) << l.ausgabe;
    EXPECT_TRUE(l.enthaelt("9101:  5")) << l.ausgabe;  // the location and code of the stop
    EXPECT_FALSE(l.enthaelt("erfolgreich eingelesen")) << l.ausgabe;
}

// The installation killed at a few moments while it restores a large backup, then started
// again on what it left: it ends with the whole data set and success, or with a clear
// failure and no master data file, so that nothing is taken for a whole data set.
TEST_F(Ende2Ende, KilledWhileRestoringThenRunAgain) {
    // The sample backup replaced by one of the demo data set with some 8 MB of bookings.
    const std::string daten = t.base() + "/daten";
    std::ostringstream aus, fehler;
    ASSERT_EQ(felmor::werkzeug::demo_daten(daten, aus, fehler), 0) << fehler.str();
    {
        std::string buchungen(80000 * 103, '\0');
        std::uint32_t x = 1;
        for (char& c : buchungen) c = static_cast<char>(((x = x * 1103515245u + 12345u) >> 24) | 1);
        testing_felmor::write_file(daten + "/BUCHDB.DAT",
                                   testing_felmor::read_file(daten + "/BUCHDB.DAT") + buchungen);
    }
    fs::remove(medium + "/MOR00000.001");
    fs::remove(medium + "/MOR00000.W01");
    ASSERT_EQ(felmor::werkzeug::anlegen(daten, medium, 0, aus, fehler), 0) << fehler.str();
    const std::vector<std::string> auf_c = {"--unattended", "--drive", "C"};
    const auto leere_c = [this] {
        for (auto& e : fs::directory_iterator(c(""))) fs::remove_all(e.path());
    };

    Lauf l = starte(auf_c);
    ASSERT_EQ(l.code, 0) << l.ausgabe;
    const auto datenbestand = baum(c("ZARUZORI/BUCH"));
    ASSERT_GT(fs::file_size(c("ZARUZORI/BUCH/BUCHDB.DAT")), 8000000u);

    // The moments: the first bytes of the large file, and the file after it.
    const std::string gross = c("ZARUZORI/BUCH/BUCHDB.DAT");
    const std::string danach = c("ZARUZORI/BUCH/BUCHDB.IX1");
    const std::vector<std::function<bool()>> momente = {
        [gross] { return fs::exists(gross) && fs::file_size(gross) > 0; },
        [danach] { return fs::exists(danach); }};
    int mitten_im_einlesen = 0;
    for (std::size_t m = 0; m < momente.size(); ++m) {
        SCOPED_TRACE(m);
        leere_c();
        l = starte(auf_c, momente[m]);
        ASSERT_EQ(l.code, -1) << l.ausgabe;
        // What was restored so far is not taken for a data set: without a master data file
        // the next run restores again.
        const bool stamm = fs::exists(c("ZARUZORI/BUCH/STAMM.DAT"));
        mitten_im_einlesen += stamm ? 0 : 1;

        l = starte(auf_c);
        if (l.code == 0) {
            if (!stamm) {
                EXPECT_TRUE(
                    l.enthaelt("Die Datensicherung Nr. 0 von Laufwerk C wurde "
                               "erfolgreich eingelesen."))
                    << l.ausgabe;
            }
            EXPECT_EQ(baum(c("ZARUZORI/BUCH")), datenbestand);
        } else {
            EXPECT_EQ(l.code, 1) << l.ausgabe;
            EXPECT_TRUE(l.enthaelt("Installation abgebrochen")) << l.ausgabe;
            EXPECT_FALSE(fs::exists(c("ZARUZORI/BUCH/STAMM.DAT")));
        }
    }
    EXPECT_GE(mitten_im_einlesen, 1) << "the restore was over before the kills";
}

// An update killed (SIGKILL) at several moments while it unpacks its program files, then
// started again: after the kill every program file is the old one or the new one, byte for
// byte, never a part of either; the second run installs every new one.
TEST_F(Ende2Ende, AnUpdateKilledWhileUnpackingLeavesEveryProgramFileWhole) {
    ASSERT_EQ(starte({"--unattended", "--drive", "C"}).code, 0);
    const std::string alt_c = t.base() + "/c-alt";
    fs::copy(c(""), alt_c, fs::copy_options::recursive);

    // The new version: the same files, larger, with contents of their own.
    const std::vector<std::pair<std::string, std::size_t>> programme = {
        {"FELMOR.EXE", 3000000}, {"ZARIZUR.EXE", 2000000}, {"ZERUR.EXE", 2000000},
        {"FELMOR.HLP", 1000000}, {"LIESMICH.TXT", 20000},  {"BILDER/logo.bmp", 1000000}};
    std::vector<testing_felmor::PaketDatei> paket = {testing_felmor::textdatenbank()};
    std::map<std::string, std::string> alt, neu;
    unsigned saat = 1;
    for (const auto& [name, groesse] : programme) {
        std::string win = "\\ZARUZORI\\" + name;
        std::replace(win.begin(), win.end(), '/', '\\');
        neu[name] = testing_felmor::muster(groesse, saat++);
        alt[name] = testing_felmor::read_file(c("ZARUZORI/" + name));
        paket.push_back({win, neu[name]});
    }
    const std::string update = t.base() + "/update";
    lege_medium_an(update);
    testing_felmor::schreib_medium(update, testing_felmor::packe(paket));
    const std::vector<std::string> argumente = {"--unattended", "--drive", "C", "--medium", update};

    // The moments, seen from outside: a file being written (under its temporary name, or a
    // change of the file itself), and a file in place.
    const auto groesse = [](const std::string& pfad) {
        std::error_code ec;
        const auto n = fs::file_size(pfad, ec);
        return ec ? std::uintmax_t{0} : n;
    };
    const auto wird_geschrieben = [&](const std::string& name) {
        const fs::path p = c("ZARUZORI/" + name);
        const std::string vorlaeufig = (p.parent_path() / ("~" + p.filename().string())).string();
        return [&groesse, p = p.string(), vorlaeufig, n = alt[name].size()] {
            return fs::exists(vorlaeufig) || groesse(p) != n;
        };
    };
    const auto an_seinem_platz = [&](const std::string& name) {
        return [&groesse, p = c("ZARUZORI/" + name), n = neu[name].size()] { return groesse(p) == n; };
    };
    const std::vector<std::pair<const char*, std::function<bool()>>> momente = {
        {"the first program file being written", wird_geschrieben("FELMOR.EXE")},
        {"the first program file in place", an_seinem_platz("FELMOR.EXE")},
        {"the third program file being written", wird_geschrieben("ZERUR.EXE")},
        {"the picture being written", wird_geschrieben("BILDER/logo.bmp")},
        {"the picture in place", an_seinem_platz("BILDER/logo.bmp")},
    };
    int mittendrin = 0;
    for (const auto& [was, moment] : momente) {
        SCOPED_TRACE(was);
        fs::remove_all(c(""));
        fs::copy(alt_c, c(""), fs::copy_options::recursive);
        Lauf l = starte(argumente, moment);
        ASSERT_EQ(l.code, -1) << "not killed: " << l.ausgabe;
        int neue = 0;
        for (const auto& [name, groesse] : programme) {
            const std::string ist = testing_felmor::read_file(c("ZARUZORI/" + name));
            EXPECT_TRUE(ist == alt[name] || ist == neu[name])
                << name << ": " << ist.size() << " bytes, neither old nor new";
            neue += ist == neu[name] ? 1 : 0;
        }
        mittendrin += neue < static_cast<int>(programme.size()) ? 1 : 0;

        l = starte(argumente);
        EXPECT_EQ(l.code, 0) << l.ausgabe;
        EXPECT_TRUE(l.enthaelt("FELMOR wurde erfolgreich installiert.")) << l.ausgabe;
        for (const auto& [name, groesse] : programme)
            EXPECT_TRUE(testing_felmor::read_file(c("ZARUZORI/" + name)) == neu[name]) << name;
        for (const auto& [pfad, inhalt] : baum(c("")))
            EXPECT_EQ(fs::path(pfad).filename().string().rfind('~', 0), std::string::npos) << pfad;
    }
    EXPECT_GE(mittendrin, 3) << "the kills fell after the program files were in place";
}
