#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/codes.h"
#include "platform/drives.h"
#include "platform/seams.h"
#include "platform/system.h"
#include "support/prozess.h"
#include "support/temp_drives.h"

using namespace platform;
using testing_felmor::Child;
using testing_felmor::TempDrives;
namespace fs = std::filesystem;

TEST(System, FreeBytesOfADriveAndTheSeam) {
    TempDrives t;
    EXPECT_GT(free_bytes('C'), 0);
    if (t.add_not_ready('E')) {
        EXPECT_EQ(free_bytes('E'), -1);
    }
    EXPECT_EQ(free_bytes('Q'), -1);
    seams::set_free_bytes('c', 15000000);
    EXPECT_EQ(free_bytes(0), 15000000);
    seams::set_free_bytes('C', -1);
    EXPECT_NE(free_bytes('C'), 15000000);
}

// A name another process holds is reported; once that process is gone, even killed, the
// name is free.
TEST(System, NamedMutexHeldByAnotherProcess) {
    TempDrives t;
#ifndef _WIN32  // the lock files of the Linux layer in a folder of the test
    std::string dir = t.base() + "/run";
    fs::create_directories(dir);
    ::setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
#endif
    {
        Child holder("halte_mutex", {"FELMOR.EXE"});
        ASSERT_TRUE(holder.bereit());
        std::intptr_t h = create_mutex("FELMOR.EXE");
        EXPECT_NE(h, 0);
        EXPECT_EQ(last_error(), kAlreadyExists);
        close_handle(h);
        holder.kill();
    }
    std::intptr_t h = create_mutex("FELMOR.EXE");
    EXPECT_EQ(last_error(), 0);
#ifndef _WIN32
    struct stat sb;
    ASSERT_EQ(::stat(mutex_folder().c_str(), &sb), 0);
    EXPECT_TRUE(S_ISDIR(sb.st_mode));
    EXPECT_EQ(sb.st_mode & 0777, 0700u);
    EXPECT_EQ(sb.st_uid, ::getuid());
#endif
    close_handle(h);
#ifndef _WIN32
    ::unsetenv("XDG_RUNTIME_DIR");
#endif
}

#ifndef _WIN32  // lock files of the Linux layer
TEST(System, MutexFolderThatIsNotPrivateIsRefused) {
    TempDrives t;
    std::string dir = t.base() + "/run";
    fs::create_directories(dir + "/elsewhere");
    ::setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    fs::create_directory_symlink(dir + "/elsewhere", mutex_folder());
    EXPECT_EQ(create_mutex("FELMOR.EXE"), 0);
    EXPECT_EQ(last_error(), kAccessDenied);
    EXPECT_EQ(mutex_failure(), mutex_folder() + " ist kein privater Ordner dieses Benutzers");
    fs::remove(mutex_folder());
    fs::create_directory(mutex_folder());
    fs::permissions(mutex_folder(), fs::perms::owner_all | fs::perms::group_read);
    EXPECT_EQ(create_mutex("FELMOR.EXE"), 0);
    EXPECT_EQ(mutex_failure(), mutex_folder() + " ist kein privater Ordner dieses Benutzers");
    // A runtime folder that is not there, as after su: the folder of the names cannot be made.
    ::setenv("XDG_RUNTIME_DIR", (dir + "/fehlt").c_str(), 1);
    EXPECT_EQ(create_mutex("FELMOR.EXE"), 0);
    EXPECT_NE(last_error(), 0);
    EXPECT_EQ(mutex_failure(), "Der Ordner " + dir + "/fehlt (XDG_RUNTIME_DIR) fehlt");
    ::unsetenv("XDG_RUNTIME_DIR");
}
#endif

#ifndef _WIN32  // lock files of the Linux layer
// A private folder of another user, and a link planted where the mutex file goes.
TEST(System, MutexFolderOfAnotherUserAndALinkedMutexFileAreRefused) {
    TempDrives t;
    std::string dir = t.base() + "/run";
    fs::create_directories(dir);
    ::setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    const std::string ziel = t.base() + "/opfer";
    testing_felmor::write_file(ziel, "unberuehrt");
    fs::create_directory(mutex_folder());
    fs::permissions(mutex_folder(), fs::perms::owner_all, fs::perm_options::replace);
    fs::create_symlink(ziel, mutex_folder() + "/FELMOR.EXE");
    EXPECT_EQ(create_mutex("FELMOR.EXE"), 0);
    EXPECT_NE(last_error(), 0);
    EXPECT_EQ(testing_felmor::read_file(ziel), "unberuehrt");
    fs::remove(mutex_folder() + "/FELMOR.EXE");
    if (::getuid() == 0) {  // only root can give the folder to someone else
        ASSERT_EQ(::chown(mutex_folder().c_str(), 4242, 4242), 0);
        EXPECT_EQ(create_mutex("FELMOR.EXE"), 0);
        EXPECT_EQ(last_error(), kAccessDenied);
        EXPECT_FALSE(fs::exists(mutex_folder() + "/FELMOR.EXE"));
    }
    ::unsetenv("XDG_RUNTIME_DIR");
}
#endif

#ifndef _WIN32  // the Linux layer asks Wine
namespace {

// A stand-in for Wine on the path: it notes each start (the prefix, WINEDEBUG, the program
// it was given, $TMPDIR), then answers each name as felmor-mutex.exe does: 183 for the names
// in the file "gehalten" beside it, 5 for those in "verweigert", else 0. A Wine that answers
// nothing ends at once. The helpers it is given lie beside it.
class FalschesWine {
public:
    FalschesWine(const std::string& ordner, bool antwortet) : ordner_(ordner) {
        fs::create_directories(ordner);
        for (const char* datei :
             {"gehalten", "verweigert", "felmor-mutex.exe", "felmor-mutex32.exe"})
            testing_felmor::write_file(ordner + "/" + datei, "");
        const std::string notiz =
            "#!/bin/sh\nd=$(dirname \"$0\")\n"
            "echo \"$WINEPREFIX $WINEDEBUG $(basename \"$1\") $TMPDIR\" >> \"$d/starts\"\n";
        testing_felmor::write_file(
            ordner + "/wine",
            notiz + (antwortet
                         ? "while read n; do if grep -qx \"$n\" \"$d/gehalten\"; then echo 183; "
                           "elif grep -qx \"$n\" \"$d/verweigert\"; then echo 5; "
                           "else printf '0\\r\\n'; fi; done\n"
                         : "exit 0\n"));
        fs::permissions(ordner + "/wine", fs::perms::owner_all);
        alter_pfad_ = std::getenv("PATH");
        ::setenv("PATH", (ordner + ":" + alter_pfad_).c_str(), 1);
        seams::set_wine_helpers(ordner);
    }
    ~FalschesWine() {
        seams::set_wine_helpers("");
        ::setenv("PATH", alter_pfad_.c_str(), 1);
    }
    FalschesWine(const FalschesWine&) = delete;
    FalschesWine& operator=(const FalschesWine&) = delete;
    void halte(const std::string& name, const char* datei = "gehalten") {
        testing_felmor::write_file(ordner_ + "/" + datei, name + "\n");
    }
    void ohne(const char* helfer) { fs::remove(ordner_ + "/" + helfer); }
    std::string starts() const {
        return fs::exists(ordner_ + "/starts") ? testing_felmor::read_file(ordner_ + "/starts")
                                               : "";
    }

private:
    std::string ordner_, alter_pfad_;
};

// The socket of a running wineserver for the prefix below a root folder of servers: in the
// folder named from the prefix's device and inode, as Wine names it.
std::string laufender_wineserver(const std::string& wurzel, const std::string& prefix) {
    fs::create_directories(prefix);
    struct stat sb;
    EXPECT_EQ(::stat(prefix.c_str(), &sb), 0);
    char name[64];
    std::snprintf(name, sizeof name, "/server-%llx-%llx",
                  static_cast<unsigned long long>(sb.st_dev),
                  static_cast<unsigned long long>(sb.st_ino));
    fs::create_directories(wurzel + name);
    const std::string pfad = wurzel + name + "/socket";
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::snprintf(a.sun_path, sizeof a.sun_path, "%s", pfad.c_str());
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0) << pfad;
    ::close(fd);
    return wurzel + name;
}

// The Wine test's surroundings: its own runtime folder for the lock files, a $TMPDIR, a
// prefix, and no /run/user/UID (a folder that is not there stands for it).
struct WineUmgebung {
    TempDrives t;
    std::string tmp = t.base() + "/tmp", prefix = t.base() + "/wine";
    WineUmgebung() {
        fs::create_directories(t.base() + "/run");
        fs::create_directories(tmp);
        fs::create_directories(prefix);
        ::setenv("XDG_RUNTIME_DIR", (t.base() + "/run").c_str(), 1);
        ::setenv("TMPDIR", tmp.c_str(), 1);
        ::setenv("WINEPREFIX", prefix.c_str(), 1);
        seams::set_run_user_folder(t.base() + "/keine-run-user");
    }
    ~WineUmgebung() {
        seams::set_run_user_folder("");
        ::unsetenv("XDG_RUNTIME_DIR");
        ::unsetenv("TMPDIR");
        ::unsetenv("WINEPREFIX");
    }
    // Debian's Wine names the folder of its servers below the temporary folder in the prefix.
    void debian_name(const std::string& name) {
        testing_felmor::write_file(prefix + "/wineserver", name);
    }
};

}  // namespace

// The names are asked of the Windows programs under Wine only while a wineserver runs for
// the prefix: its socket is there. Then one Wine start asks for every name. A Wine that
// does not answer, or answers with an error, leaves it open whether a Windows program holds
// the name: the creation fails, with the reason, and so does every later one.
TEST(System, NamedMutexesOfWindowsProgramsUnderWine) {
    WineUmgebung u;
    u.debian_name("wine-test");
    {
        FalschesWine wine(u.t.base() + "/bin", true);
        wine.halte("ZARIZUR.EXE");
        std::intptr_t h = create_mutex("FELMOR.EXE");
        EXPECT_EQ(last_error(), 0);
        close_handle(h);
        EXPECT_EQ(wine.starts(), "");  // no wineserver, no Wine
    }
    laufender_wineserver(u.tmp + "/wine-test", u.prefix);
    {
        FalschesWine wine(u.t.base() + "/bin2", true);
        wine.halte("ZARIZUR.EXE");
        std::vector<std::intptr_t> handles;
        for (const char* name : {"FELMOR.EXE", "ZARIZUR.EXE", "ZERUR.EXE"}) {
            handles.push_back(create_mutex(name));
            EXPECT_EQ(last_error(), std::string(name) == "ZARIZUR.EXE" ? kAlreadyExists : 0)
                << name;
            EXPECT_EQ(mutex_failure(), "");
        }
        for (std::intptr_t h : handles) close_handle(h);
        EXPECT_EQ(wine.starts(), u.prefix + " -all felmor-mutex.exe " + u.tmp + "\n");
    }
    struct Fall {
        bool antwortet;
        const char* verweigert;
        const char* grund;
    };
    for (const Fall& f : {Fall{false, "", "Wine hat felmor-mutex.exe beendet, ohne zu antworten"},
                          Fall{true, "FELMOR.EXE",
                               "Wine meldet beim Anlegen des Namens FELMOR.EXE den Fehler 5"}}) {
        SCOPED_TRACE(f.grund);
        FalschesWine wine(u.t.base() + "/bin3", f.antwortet);
        wine.halte(f.verweigert, "verweigert");
        EXPECT_EQ(create_mutex("FELMOR.EXE"), 0);
        EXPECT_NE(last_error(), 0);
        EXPECT_NE(last_error(), kAlreadyExists);
        EXPECT_EQ(mutex_failure(), f.grund);
        EXPECT_EQ(create_mutex("ZERUR.EXE"), 0);  // Wine is not asked again
        EXPECT_EQ(mutex_failure(), f.grund);
        const std::string starts = wine.starts();
        EXPECT_EQ(std::count(starts.begin(), starts.end(), '\n'), 1);
        fs::remove(u.t.base() + "/bin3/starts");
    }
    {
        // The helper missing where a wineserver runs: nobody can tell either.
        FalschesWine wine(u.t.base() + "/bin4", true);
        wine.ohne("felmor-mutex.exe");
        EXPECT_EQ(create_mutex("FELMOR.EXE"), 0);
        EXPECT_EQ(mutex_failure(), "felmor-mutex.exe fehlt");
        EXPECT_EQ(wine.starts(), "");
    }
    // The prefix whose dosdevices are the drive folder is asked, whatever $WINEPREFIX says.
    const std::string andere = u.t.base() + "/andere";
    fs::create_directories(andere + "/dosdevices");
    testing_felmor::write_file(andere + "/system.reg", "");
    testing_felmor::write_file(andere + "/wineserver", "wine-test");
    laufender_wineserver(u.tmp + "/wine-test", andere);
    ::setenv("FELMOR_DRIVES", (andere + "/dosdevices").c_str(), 1);
    reset_drives();
    {
        FalschesWine wine(u.t.base() + "/bin5", true);
        std::intptr_t h = create_mutex("FELMOR.EXE");
        close_handle(h);
        EXPECT_EQ(wine.starts().substr(0, andere.size() + 1), andere + " ");
    }
}

// The prefix's server is looked for where Wine 8 keeps it: below /run/user/UID/wine whenever
// that folder can be opened (and only there then, as Debian's Wine does), else in the folder
// the prefix names below the temporary folder, whichever $TMPDIR the Windows programs had,
// or in /tmp/.wine-UID (Wine as its makers build it). Wine is started with the $TMPDIR that
// finds it.
TEST(System, TheWineserverIsFoundWhereWineKeepsIt) {
    struct Fall {
        const char* wo;
        bool run_user;       // /run/user/UID is there
        const char* wurzel;  // where the server's folder lies: run, tmp, /tmp, wine-uid
        const char* tmpdir;  // the $TMPDIR Wine is started with; nullptr: not asked
    };
    const Fall faelle[] = {
        {"a desktop session: /run/user/UID/wine", true, "run", "tmp"},
        {"a desktop session ignores a folder below $TMPDIR", true, "tmp", nullptr},
        {"no /run/user/UID: below $TMPDIR", false, "tmp", "tmp"},
        {"no /run/user/UID: below /tmp, though this $TMPDIR is another", false, "/tmp", "/tmp"},
        {"Wine as its makers build it: /tmp/.wine-UID", false, "wine-uid", "tmp"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.wo);
        WineUmgebung u;
        const std::string run = u.t.base() + "/run-user";
        if (f.run_user) {
            fs::create_directories(run);
            seams::set_run_user_folder(run);
        }
        // The name Debian's Wine made with mkdtemp: unique, also below the shared /tmp.
        std::string in_tmp = "/tmp/wine-XXXXXX";
        ASSERT_NE(::mkdtemp(in_tmp.data()), nullptr);
        const std::string name = fs::path(in_tmp).filename().string();
        u.debian_name(name);
        const std::string wurzel = f.wurzel == std::string("run")   ? run + "/wine"
                                   : f.wurzel == std::string("tmp") ? u.tmp + "/" + name
                                   : f.wurzel == std::string("/tmp")
                                       ? in_tmp
                                       : "/tmp/.wine-" + std::to_string(::getuid());
        const bool wine_uid_neu = !fs::exists("/tmp/.wine-" + std::to_string(::getuid()));
        const std::string server = laufender_wineserver(wurzel, u.prefix);
        FalschesWine wine(u.t.base() + "/bin", true);
        std::intptr_t h = create_mutex("FELMOR.EXE");
        EXPECT_EQ(last_error(), 0) << mutex_failure();
        close_handle(h);
        const std::string tmpdir = f.tmpdir == nullptr              ? ""
                                   : f.tmpdir == std::string("tmp") ? u.tmp
                                                                    : std::string(f.tmpdir);
        EXPECT_EQ(wine.starts(),
                  f.tmpdir == nullptr ? "" : u.prefix + " -all felmor-mutex.exe " + tmpdir + "\n");
        fs::remove_all(server);
        fs::remove_all(in_tmp);
        if (wine_uid_neu) fs::remove_all("/tmp/.wine-" + std::to_string(::getuid()));
    }
}

// A prefix made for 32-bit programs (WINEARCH=win32) gets the 32-bit helper; without it,
// or with a Wine that cannot run it, nobody can tell, and the reason says so.
TEST(System, APrefixForThirtyTwoBitProgramsIsAskedWithTheThirtyTwoBitHelper) {
    WineUmgebung u;
    u.debian_name("wine-test");
    laufender_wineserver(u.tmp + "/wine-test", u.prefix);
    testing_felmor::write_file(
        u.prefix + "/system.reg",
        "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win32\n");
    {
        FalschesWine wine(u.t.base() + "/bin", true);
        wine.halte("FELMOR.EXE");
        close_handle(create_mutex("FELMOR.EXE"));
        EXPECT_EQ(last_error(), kAlreadyExists);
        EXPECT_EQ(wine.starts(), u.prefix + " -all felmor-mutex32.exe " + u.tmp + "\n");
    }
    {
        FalschesWine wine(u.t.base() + "/bin2", true);
        wine.ohne("felmor-mutex32.exe");
        EXPECT_EQ(create_mutex("FELMOR.EXE"), 0);
        EXPECT_EQ(mutex_failure(), "felmor-mutex32.exe fehlt (das Wine-Präfix " + u.prefix +
                                       " ist für 32-Bit-Programme eingerichtet)");
    }
    {
        FalschesWine wine(u.t.base() + "/bin3", false);
        EXPECT_EQ(create_mutex("FELMOR.EXE"), 0);
        EXPECT_EQ(mutex_failure(),
                  "Wine hat felmor-mutex32.exe beendet, ohne zu antworten (für ein 32-Bit-Präfix "
                  "braucht Wine seine 32-Bit-Teile, unter Debian das Paket wine32)");
    }
}
#endif

// The second creation of a name that exists, from this process or another, finds it.
TEST(System, NamedMutexThatExistsIsReportedAndTheFirstKept) {
    TempDrives t;
    std::intptr_t first = create_mutex("FELMOR-TEST.EXE");
    ASSERT_NE(first, 0);
    EXPECT_EQ(last_error(), 0);
    std::intptr_t second = create_mutex("FELMOR-TEST.EXE");
    EXPECT_NE(second, 0);
    EXPECT_EQ(last_error(), kAlreadyExists);
    close_handle(second);
    close_handle(first);
    std::intptr_t again = create_mutex("FELMOR-TEST.EXE");
    EXPECT_EQ(last_error(), 0);
    close_handle(again);
}

TEST(System, TickCountWrapsWithTheOffset) {
    seams::reset_all();
    std::uint32_t a = tick_count();
    seams::set_tick_offset(0xFFFFFFFFu - a + 1);  // the count now stands near zero
    EXPECT_LT(tick_count(), 1000u);
    seams::reset_all();
}

TEST(System, DateTimeText) {
    EXPECT_EQ(datetime_text({2026, 3, 7, 9, 5, 4, 0}), "07.03.2026 09:05:04");
    EXPECT_EQ(datetime_text({2026, 12, 24, 0, 0, 0, 0}), "24.12.2026");
    EXPECT_EQ(datetime_text({2026, 12, 24, 0, 0, 0, 1}), "24.12.2026 00:00:00");
}

namespace {
void schreibe_a() { std::fputs("a", stdout); }
void schreibe_b() { std::fputs("b", stdout); }
}  // namespace

FELMOR_ROLLE(ordentlich) {
    add_exit_proc(schreibe_a);
    add_exit_proc(schreibe_b);
    orderly_stop(3);
}

FELMOR_ROLLE(sofort) {
    add_exit_proc(schreibe_a);
    std::fputs("x", stdout);
    exit_process(0);
}

TEST(System, OrderlyStopRunsTerminationProceduresImmediateEndDoesNot) {
    testing_felmor::Ergebnis e = testing_felmor::lauf_rolle("ordentlich");
    EXPECT_EQ(e.ausgabe, "ba");
    EXPECT_EQ(e.code, 3);
    e = testing_felmor::lauf_rolle("sofort");
    EXPECT_EQ(e.ausgabe, "x");
    EXPECT_EQ(e.code, 0);
}

TEST(System, PlatformIdentifierAndErrorMode) {
    seams::reset_all();
    EXPECT_EQ(platform_id(), 2);
    seams::set_platform_id(1);
    EXPECT_EQ(platform_id(), 1);
    seams::reset_all();
    set_error_mode(3);
    EXPECT_EQ(set_error_mode(0), 3u);
}
