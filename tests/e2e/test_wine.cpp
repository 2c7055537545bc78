// FELMOR under Wine, end to end: felmor-setup installs into a Wine prefix that the test makes,
// a Windows program under Wine (attrappe.exe, the stand-in for FELMOR.EXE) reads the data
// installed there through the Windows API, and the guard of the setup sees the names that
// Windows programs under Wine hold.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "backup/format.h"
#include "e2e/attrappe.h"
#include "support/prozess.h"
#include "support/temp_drives.h"

namespace fs = std::filesystem;
using testing_felmor::Attrappe;
using testing_felmor::bestand;
using testing_felmor::Ergebnis;
using testing_felmor::lauf;

namespace {

// The test's folder: the Wine prefix (made once, it takes the better part of a minute), the
// data home, the lock files of the named mutexes.
std::string& basis() {
    static std::string b;
    return b;
}
std::string prefix() { return basis() + "/wine"; }

bool wine_da() { return lauf("wine", {"--version"}).code == 0; }

// A Wine session that runs until it is stopped: the wineserver and the session's services,
// started with their output elsewhere (started by a program under Wine, they would hold its
// output until they end).
void starte_sitzung() {
    lauf("sh", {"-c", "wineserver -p </dev/null >/dev/null 2>&1; wineboot </dev/null >/dev/null 2>&1"});
}

void beende_sitzung() {
    lauf("wineserver", {"-k"});
    lauf("wineserver", {"-w"});
}

class WinePrefix : public ::testing::Environment {
public:
    void SetUp() override {
        std::string vorlage = (fs::temp_directory_path() / "felmor-wine-XXXXXX").string();
        ASSERT_NE(::mkdtemp(vorlage.data()), nullptr);
        basis() = vorlage;
        fs::create_directories(basis() + "/run");
        fs::permissions(basis() + "/run", fs::perms::owner_all);
        ::setenv("WINEPREFIX", prefix().c_str(), 1);
        ::setenv("WINEDEBUG", "-all", 1);
        ::setenv("WINEDLLOVERRIDES", "mscoree,mshtml=", 1);
        ::setenv("LC_ALL", "C.UTF-8", 1);
        ::setenv("XDG_RUNTIME_DIR", (basis() + "/run").c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("FELMOR_MEDIA_ROOTS", (basis() + "/keine-medien").c_str(), 1);
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        if (!wine_da()) return;
        const Ergebnis boot = lauf("wineboot", {"-i"});
        ASSERT_EQ(boot.code, 0) << boot.fehler;
        lauf("wineserver", {"-w"});
    }
    void TearDown() override {
        if (wine_da()) beende_sitzung();
        std::error_code ec;
        fs::remove_all(basis(), ec);
    }
};

const auto* const kUmgebung = ::testing::AddGlobalTestEnvironment(new WinePrefix);

// The setup, unattended, on the demo medium.
Ergebnis setup() {
    return lauf(FELMOR_SETUP, {"--unattended", "--medium", FELMOR_DEMO_MEDIUM});
}

// Whether a wineserver runs for the prefix: its socket is there (Debian's Wine keeps the
// server's folder below /run/user/UID/wine when there is /run/user/UID, else it names it in
// the prefix; Wine as its makers build it keeps it in /tmp/.wine-UID).
bool wineserver_laeuft() {
    struct stat sb;
    if (::stat(prefix().c_str(), &sb) != 0) return false;
    char server[64];
    std::snprintf(server, sizeof server, "server-%llx-%llx", static_cast<unsigned long long>(sb.st_dev),
                  static_cast<unsigned long long>(sb.st_ino));
    std::string ordner = "/tmp/.wine-" + std::to_string(::getuid());
    const std::string run = "/run/user/" + std::to_string(::getuid());
    if (fs::is_directory(run)) {
        ordner = run + "/wine";
    } else if (fs::exists(prefix() + "/wineserver")) {
        ordner = testing_felmor::read_file(prefix() + "/wineserver");
        while (!ordner.empty() && (ordner.back() == '\n' || ordner.back() == '\0')) ordner.pop_back();
        ordner = "/tmp/" + ordner;
    }
    return fs::is_socket(fs::path(ordner) / server / "socket");
}

class Wine : public ::testing::Test {
protected:
    void SetUp() override {
        if (!wine_da()) GTEST_SKIP() << "Wine is not installed";
    }
};

// A Windows program under Wine that holds the name of FELMOR or of one of its tools keeps the
// setup from running: the message and exit code 2 as for a Linux program, nothing written.
// Without one it installs, also while the wineserver runs; without a wineserver no Wine
// starts at all.
TEST_F(Wine, TheGuardSeesTheNamesThatWindowsProgramsHold) {
    testing_felmor::TempDrives laufwerke;  // a drive folder of its own: the prefix stays empty
    ::setenv("WINEPREFIX", prefix().c_str(), 1);
    starte_sitzung();
    const std::string c = laufwerke.host('C');
    struct Fall {
        const char* name;
        const char* meldung;
    };
    for (const Fall& fall : {Fall{"FELMOR.EXE", "FELMOR"}, Fall{"ZARIZUR.EXE", "ZARIZUR"},
                             Fall{"ZERUR.EXE", "ZERUR"}}) {
        SCOPED_TRACE(fall.name);
        Attrappe halter(FELMOR_ATTRAPPE, fall.name);
        ASSERT_TRUE(halter.haelt());
        const Ergebnis e = setup();
        EXPECT_EQ(e.code, 2) << e.ausgabe << e.fehler;
        EXPECT_EQ(e.ausgabe, std::string("[FELMOR-Setup] ") + fall.meldung + " l\u00e4uft bereits!\n");
        EXPECT_TRUE(fs::is_empty(c));
        EXPECT_EQ(halter.ende(), 0);
    }
    // The Windows programs with Wine's temporary folder /tmp, the setup with a $TMPDIR of its
    // own: the server is found below /tmp all the same and asked there.
    if (std::getenv("TMPDIR") == nullptr) {
        Attrappe halter(FELMOR_ATTRAPPE, "FELMOR.EXE");
        ASSERT_TRUE(halter.haelt());
        fs::create_directories(basis() + "/tmp");
        ::setenv("TMPDIR", (basis() + "/tmp").c_str(), 1);
        const Ergebnis e = setup();
        ::unsetenv("TMPDIR");
        EXPECT_EQ(e.code, 2) << e.ausgabe << e.fehler;
        EXPECT_TRUE(fs::is_empty(c));
        EXPECT_EQ(halter.ende(), 0);
    }

    // The wineserver still runs: the names are asked there, and they are free.
    ASSERT_TRUE(wineserver_laeuft());
    Ergebnis e = setup();
    EXPECT_EQ(e.code, 0) << e.ausgabe << e.fehler;
    EXPECT_TRUE(fs::exists(c + "/ZARUZORI/BUCH/STAMM.DAT"));

    beende_sitzung();
    ASSERT_FALSE(wineserver_laeuft());
    fs::remove_all(c + "/ZARUZORI");
    fs::remove_all(c + "/WSICH-FELMORD");
    e = setup();
    EXPECT_EQ(e.code, 0) << e.ausgabe << e.fehler;
    EXPECT_FALSE(wineserver_laeuft());  // no Wine was started for the names
}

// With no drive folder of its own made yet, the setup installs into the Wine prefix, where
// FELMOR runs: the stand-in reads version 3.7 and every data file there, and while it holds
// FELMOR's name a second setup is refused and changes nothing.
TEST_F(Wine, InstallsIntoTheWinePrefixWhereFelmorReadsTheData) {
    const std::string xdg = basis() + "/xdg";
    ::unsetenv("FELMOR_DRIVES");
    ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    ::setenv("WINEPREFIX", prefix().c_str(), 1);
    const std::string buch = prefix() + "/drive_c/ZARUZORI/BUCH";

    const Ergebnis e = setup();
    ASSERT_EQ(e.code, 0) << e.ausgabe << e.fehler;
    EXPECT_NE(e.ausgabe.find("[Hinweis  (32)]"), std::string::npos) << e.ausgabe;
    EXPECT_FALSE(fs::exists(xdg + "/felmor"));  // no drive folder of its own

    starte_sitzung();
    Attrappe felmor(FELMOR_ATTRAPPE, "FELMOR.EXE");
    ASSERT_TRUE(felmor.haelt()) << testing::PrintToString(felmor.zeilen());
    std::set<std::string> namen;
    for (const auto& d : fs::directory_iterator(buch)) namen.insert(d.path().filename().string());
    // Every file of the catalogue is there, and the stand-in lists each with its size.
    for (const auto& k : felmor::datei_katalog) {
        if (k.name.empty()) continue;
        EXPECT_EQ(namen.count(std::string(k.name)), 1u) << k.name;
    }
    std::vector<std::string> gelesen = felmor.zeilen();
    ASSERT_FALSE(gelesen.empty());
    EXPECT_EQ(gelesen.front(), "Version 3.7");
    std::set<std::string> gelistet;
    for (const std::string& z : gelesen) {
        std::istringstream in(z);
        std::string art, name;
        std::uintmax_t bytes = 0;
        if (!(in >> art >> name >> bytes) || art != "Datei") continue;
        gelistet.insert(name);
        EXPECT_EQ(bytes, fs::file_size(buch + "/" + name)) << name;
    }
    EXPECT_EQ(gelistet, namen);

    const auto vorher = bestand(prefix() + "/drive_c/ZARUZORI");
    const Ergebnis zweites = setup();
    EXPECT_EQ(zweites.code, 2) << zweites.ausgabe << zweites.fehler;
    EXPECT_EQ(zweites.ausgabe, "[FELMOR-Setup] FELMOR l\u00e4uft bereits!\n");
    EXPECT_EQ(bestand(prefix() + "/drive_c/ZARUZORI"), vorher);
    EXPECT_EQ(felmor.ende(), 0);
    beende_sitzung();
}

}  // namespace
