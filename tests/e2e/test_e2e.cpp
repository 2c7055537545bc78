// The whole installation as an administrator runs it: felmor-setup --unattended in a process
// of its own, with a drive folder of the test's own and the demo medium as drive D:.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "../platform/child.h"
#include "platform/system.h"
#include "support/temp_drives.h"

namespace fs = std::filesystem;
using testing_felmor::TempDrives;

namespace {

struct Lauf {
    int code = -1;
    std::string ausgabe;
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

    Lauf starte(const std::vector<std::string>& argumente) {
        int rohr[2];
        EXPECT_EQ(::pipe(rohr), 0);
        pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(rohr[1], 1);
            ::close(rohr[0]);
            ::setenv("FELMOR_DRIVES", t.folder().c_str(), 1);
            ::setenv("XDG_RUNTIME_DIR", laufzeit.c_str(), 1);
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            if (::chdir(medium.c_str()) != 0) ::_exit(120);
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
        while ((n = ::read(rohr[0], buf, sizeof buf)) > 0) l.ausgabe.append(buf, static_cast<std::size_t>(n));
        ::close(rohr[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        l.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return l;
    }

    std::string c(const std::string& pfad) { return t.host('C', pfad); }
};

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

TEST_F(Ende2Ende, SecondInstanceStopsWhileFelmorRuns) {
    std::string lz = laufzeit;
    testing_felmor::Child felmor([lz] {
        ::setenv("XDG_RUNTIME_DIR", lz.c_str(), 1);
        platform::create_mutex("FELMOR.EXE");
    });
    Lauf l = starte({"--unattended"});
    EXPECT_EQ(l.code, 2);
    EXPECT_TRUE(l.enthaelt("FELMOR läuft bereits!")) << l.ausgabe;
    EXPECT_TRUE(baum(c("")).empty());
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
// before they are converted.
TEST_F(Ende2Ende, AnUpdateSavesTheOldDataBeforeConvertingThem) {
    ASSERT_EQ(starte({"--unattended", "--drive", "C"}).code, 0);
    std::string stamm = testing_felmor::read_file(c("ZARUZORI/BUCH/STAMM.DAT"));
    ASSERT_EQ(stamm.substr(108, 4), std::string("\x03"
                                                "3.7"));
    stamm.replace(108, 4,
                  std::string("\x03"
                              "3.6"));
    testing_felmor::write_file(c("ZARUZORI/BUCH/STAMM.DAT"), stamm);

    Lauf l = starte({"--unattended", "--drive", "C"});
    EXPECT_EQ(l.code, 0) << l.ausgabe;
    EXPECT_TRUE(l.enthaelt("[Datensicherung vor der Umsetzung (Installation)]")) << l.ausgabe;
    EXPECT_TRUE(
        l.enthaelt("Vor der Umsetzung wurden Ihre Daten gesichert: Datensicherung Nr. 1 "
                   "in C:\\WSICH-FELMORD."))
        << l.ausgabe;
    EXPECT_TRUE(l.enthaelt("FELMOR wurde erfolgreich installiert.")) << l.ausgabe;
    EXPECT_TRUE(fs::exists(c("WSICH-FELMORD/MOR00001.W01")));
    EXPECT_EQ(testing_felmor::read_file(c("ZARUZORI/BUCH/STAMM.DAT")).substr(108, 4),
              std::string("\x03"
                          "3.7"));
}
