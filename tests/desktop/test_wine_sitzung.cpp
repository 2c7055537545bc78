// FELMOR under Wine as a person has it: run by tests/desktop/sitzung.sh as the ordinary user
// of a desktop session, with /run/user/UID (where Debian's Wine keeps the wineserver then),
// and the user's own Wine prefix ~/.wine. The guard of the setup sees a Windows program that
// holds the name of FELMOR or of one of its tools, whatever $TMPDIR the setup has; when the
// names cannot be created it installs nothing; of two setups started at once, one runs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "e2e/attrappe.h"
#include "support/prozess.h"
#include "support/temp_drives.h"

extern char** environ;

namespace fs = std::filesystem;
using testing_felmor::Attrappe;
using testing_felmor::bestand;
using testing_felmor::Ergebnis;
using testing_felmor::lauf;

namespace {

std::string heim() {
    return std::getenv("HOME");
}
std::string prefix() {
    return heim() + "/.wine";
}
std::string laufzeit() {
    return "/run/user/" + std::to_string(::getuid());
}
std::string c(const std::string& rest) {
    return prefix() + "/drive_c/" + rest;
}

Ergebnis setup() {
    return lauf(FELMOR_SETUP, {"--unattended", "--medium", FELMOR_DEMO_MEDIUM});
}

// What the setup may change: the installation and its backups.
std::map<std::string, std::string> installiert() {
    auto b = bestand(c("ZARUZORI"));
    if (fs::exists(c("WSICH-FELMORD"))) b.merge(bestand(c("WSICH-FELMORD")));
    return b;
}

// A variable set for the setups started while it lives (an empty value removes it).
class Variable {
public:
    Variable(const char* name, const std::string& wert) : name_(name) {
        if (const char* alt = std::getenv(name)) alt_ = alt, hatte_ = true;
        if (wert.empty())
            ::unsetenv(name);
        else
            ::setenv(name, wert.c_str(), 1);
    }
    ~Variable() {
        if (hatte_)
            ::setenv(name_, alt_.c_str(), 1);
        else
            ::unsetenv(name_);
    }
    Variable(const Variable&) = delete;
    Variable& operator=(const Variable&) = delete;

private:
    const char* name_;
    std::string alt_;
    bool hatte_ = false;
};

// The session's Wine: the wineserver and the services of the session, started with their
// output elsewhere, as a desktop has them while a Windows program runs.
void starte_wine() {
    lauf("sh",
         {"-c", "wineserver -p </dev/null >/dev/null 2>&1; wineboot </dev/null >/dev/null 2>&1"});
}

void beende_wine() {
    lauf("wineserver", {"-k"});
    lauf("wineserver", {"-w"});
}

// felmor-setup --unattended whose standard output is a full pipe: it stops at the first
// line it writes, holding what it holds then (its names, once its guard let it run), until
// ende() reads.
class GestautesSetup {
public:
    GestautesSetup() {
        int rohr[2];
        EXPECT_EQ(::pipe2(rohr, O_CLOEXEC), 0);
        ::fcntl(rohr[1], F_SETPIPE_SZ, 4096);
        ::fcntl(rohr[1], F_SETFL, O_NONBLOCK);
        const std::string voll(4096, 'x');
        for (ssize_t n; (n = ::write(rohr[1], voll.data(), voll.size())) > 0;) gefuellt_ += n;
        ::fcntl(rohr[1], F_SETFL, 0);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&fa, rohr[1], 1);
        posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
        std::vector<std::string> a{FELMOR_SETUP, "--unattended", "--medium", FELMOR_DEMO_MEDIUM};
        std::vector<char*> argv;
        for (auto& s : a) argv.push_back(s.data());
        argv.push_back(nullptr);
        EXPECT_EQ(::posix_spawn(&pid_, FELMOR_SETUP, &fa, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&fa);
        ::close(rohr[1]);
        von_ = rohr[0];
    }
    ~GestautesSetup() {
        if (von_ >= 0) ende();
    }
    GestautesSetup(const GestautesSetup&) = delete;
    GestautesSetup& operator=(const GestautesSetup&) = delete;

    // Whether it waits to write its output (the kernel names where it sleeps).
    bool wartet() const {
        const std::string wo =
            testing_felmor::read_file("/proc/" + std::to_string(pid_) + "/wchan");
        return wo.find("pipe_write") != std::string::npos;
    }
    // Reads its output to the end and waits for it: its protocol and exit code.
    Ergebnis ende() {
        Ergebnis e;
        char puffer[4096];
        for (ssize_t n; (n = ::read(von_, puffer, sizeof puffer)) > 0;) e.ausgabe.append(puffer, n);
        ::close(von_);
        von_ = -1;
        int status = 0;
        ::waitpid(pid_, &status, 0);
        e.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        e.ausgabe.erase(0, static_cast<std::size_t>(gefuellt_));
        return e;
    }

private:
    pid_t pid_ = -1;
    int von_ = -1;
    ssize_t gefuellt_ = 0;
};

// Both wait to write, so each has been past its guard; within 30 s.
bool beide_warten(const GestautesSetup& a, const GestautesSetup& b) {
    for (int i = 0; i < 3000; ++i) {
        if (a.wartet() && b.wartet()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

class Sitzung : public ::testing::Test {
protected:
    void SetUp() override {
        if (::getuid() == 0 || std::getenv("XDG_RUNTIME_DIR") != laufzeit() ||
            !fs::is_directory(laufzeit()))
            GTEST_SKIP() << "not in a desktop session: run by tests/desktop/sitzung.sh";
        ASSERT_EQ(lauf("wine", {"--version"}).code, 0) << "Wine is not installed";
        ::setenv("WINEDEBUG", "-all", 1);
        ::setenv("WINEDLLOVERRIDES", "mscoree,mshtml=", 1);
        ::setenv("FELMOR_MEDIA_ROOTS", (heim() + "/keine-medien").c_str(), 1);
    }
};

// FELMOR installed in the user's prefix.
void installiere() {
    if (fs::exists(c("ZARUZORI/BUCH/STAMM.DAT"))) return;
    const Ergebnis e = setup();
    ASSERT_EQ(e.code, 0) << e.ausgabe << e.fehler;
}

// Wine installed, no prefix made yet: the setup installs into ~/.wine, laid out as Wine lays
// out a new prefix, and says so in its last line; Wine takes the prefix over as it stands
// at its first start, and a Windows program there finds the data of version 3.7 in
// C:\ZARUZORI\BUCH. Nothing is installed elsewhere.
TEST_F(Sitzung, WithoutAPrefixTheSetupInstallsWhereWineFindsIt) {
    if (fs::exists(prefix())) GTEST_SKIP() << "the user's prefix is there already";
    const Ergebnis e = setup();
    ASSERT_EQ(e.code, 0) << e.ausgabe << e.fehler;
    EXPECT_TRUE(e.ausgabe.ends_with("\nInstallationsordner: " + c("ZARUZORI") + "\n")) << e.ausgabe;
    EXPECT_EQ(e.fehler, "");
    EXPECT_FALSE(fs::exists(heim() + "/.local/share/felmor"));
    EXPECT_FALSE(fs::exists(prefix() + "/system.reg"));  // Wine has not been there yet
    const auto vorher = installiert();

    Attrappe felmor(ATTRAPPE);
    EXPECT_EQ(felmor.ende(), 0);
    // Wine's first start in the prefix writes its own lines there as well.
    const std::vector<std::string> gelesen = felmor.zeilen();
    EXPECT_NE(std::find(gelesen.begin(), gelesen.end(), "Version 3.7"), gelesen.end())
        << testing::PrintToString(gelesen);
    EXPECT_NE(
        std::find(gelesen.begin(), gelesen.end(),
                  "Datei STAMM.DAT " + std::to_string(fs::file_size(c("ZARUZORI/BUCH/STAMM.DAT")))),
        gelesen.end())
        << testing::PrintToString(gelesen);
    EXPECT_TRUE(fs::exists(prefix() + "/system.reg"));  // Wine made the prefix its own
    EXPECT_TRUE(fs::exists(c("windows/system32")));
    EXPECT_EQ(installiert(), vorher);
    beende_wine();
}

// A Windows program under Wine that holds the name of FELMOR or of one of its tools keeps
// the setup from running, with the message and exit code 2, nothing written. The wineserver
// is where Wine keeps it in a desktop session, /run/user/UID/wine; a $TMPDIR of the setup's
// own changes nothing.
TEST_F(Sitzung, TheGuardSeesAWindowsProgramThatHoldsTheName) {
    installiere();
    starte_wine();
    bool unter_run = false;
    for (const auto& e : fs::directory_iterator(laufzeit() + "/wine"))
        unter_run = unter_run || fs::is_socket(e.path() / "socket");
    EXPECT_TRUE(unter_run) << "no wineserver below " << laufzeit() << "/wine";

    const auto vorher = installiert();
    struct Fall {
        const char* name;
        const char* meldung;
        std::string tmpdir;
    };
    const std::string eigenes_tmp = heim() + "/tmp";
    fs::create_directories(eigenes_tmp);
    for (const Fall& f :
         {Fall{"FELMOR.EXE", "FELMOR", ""}, Fall{"ZARIZUR.EXE", "ZARIZUR", ""},
          Fall{"ZERUR.EXE", "ZERUR", ""}, Fall{"FELMOR.EXE", "FELMOR", eigenes_tmp}}) {
        SCOPED_TRACE(std::string(f.name) + " " + f.tmpdir);
        Attrappe halter(ATTRAPPE, f.name);
        ASSERT_TRUE(halter.haelt());
        Variable tmp("TMPDIR", f.tmpdir);
        const Ergebnis e = setup();
        EXPECT_EQ(e.code, 2) << e.ausgabe << e.fehler;
        EXPECT_EQ(e.ausgabe, std::string("[FELMOR-Setup] ") + f.meldung + " l\u00e4uft bereits!\n");
        EXPECT_EQ(e.fehler, "");
        EXPECT_EQ(installiert(), vorher);
        EXPECT_EQ(halter.ende(), 0);
    }
    beende_wine();
}

// When the folder of the names cannot be used (a runtime folder that is not there, as
// after su; a lock folder open to others), nobody can tell whether FELMOR runs: nothing is
// installed, exit code 2, the reason on standard error; two such setups at once both stop.
TEST_F(Sitzung, NothingIsInstalledWhenTheGuardCannotTell) {
    installiere();
    const auto vorher = installiert();
    const std::string offen = laufzeit() + "/offen";
    fs::create_directories(offen + "/felmor-mutex-" + std::to_string(::getuid()));
    fs::permissions(offen + "/felmor-mutex-" + std::to_string(::getuid()),
                    fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec,
                    fs::perm_options::replace);
    for (const std::string& run : {heim() + "/fehlt", offen}) {
        SCOPED_TRACE(run);
        Variable v("XDG_RUNTIME_DIR", run);
        const Ergebnis e = setup();
        EXPECT_EQ(e.code, 2) << e.ausgabe << e.fehler;
        EXPECT_EQ(e.ausgabe, "");
        EXPECT_EQ(e.fehler.rfind(
                      "felmor-setup: Ob FELMOR l\u00e4uft, l\u00e4sst sich nicht pr\u00fcfen: ", 0),
                  0u)
            << e.fehler;
        EXPECT_EQ(installiert(), vorher);
    }
    Variable v("XDG_RUNTIME_DIR", heim() + "/fehlt");
    GestautesSetup a, b;  // they write nothing to wait at
    EXPECT_EQ(a.ende().code, 2);
    EXPECT_EQ(b.ende().code, 2);
    EXPECT_EQ(installiert(), vorher);
    fs::remove_all(offen);
}

// Two setups started at once: one runs, the other finds FELMOR's name held by it. Each is
// held at its first line until both are past their guards.
TEST_F(Sitzung, OfTwoSetupsStartedAtOnceOneRuns) {
    installiere();
    starte_wine();
    GestautesSetup a, b;
    ASSERT_TRUE(beide_warten(a, b));
    Ergebnis erstes = a.ende(), zweites = b.ende();
    if (erstes.code != 0) std::swap(erstes, zweites);
    EXPECT_EQ(erstes.code, 0) << erstes.ausgabe;
    EXPECT_NE(erstes.ausgabe.find("[Hinweis  (32)]"), std::string::npos) << erstes.ausgabe;
    EXPECT_EQ(zweites.code, 2) << zweites.ausgabe;
    EXPECT_EQ(zweites.ausgabe, "[FELMOR-Setup] FELMOR l\u00e4uft bereits!\n");
    beende_wine();
}

}  // namespace
