#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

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
    fs::remove(mutex_folder());
    fs::create_directory(mutex_folder());
    fs::permissions(mutex_folder(), fs::perms::owner_all | fs::perms::group_read);
    EXPECT_EQ(create_mutex("FELMOR.EXE"), 0);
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

// A stand-in for Wine on the path: it notes its start with the prefix it was given, then
// answers each name as felmor-mutex.exe does, 183 for the names in the file "gehalten"
// beside it. A Wine that answers nothing ends at once.
class FalschesWine {
public:
    FalschesWine(const std::string& ordner, bool antwortet) : ordner_(ordner) {
        fs::create_directories(ordner);
        testing_felmor::write_file(ordner + "/gehalten", "");
        testing_felmor::write_file(
            ordner + "/wine",
            antwortet ? "#!/bin/sh\nd=$(dirname \"$0\")\necho \"$WINEPREFIX $WINEDEBUG\" >> \"$d/starts\"\n"
                        "while read n; do if grep -qx \"$n\" \"$d/gehalten\"; then echo 183; "
                        "else printf '0\\r\\n'; fi; done\n"
                      : "#!/bin/sh\necho \"$WINEPREFIX\" >> \"$(dirname \"$0\")/starts\"\nexit 0\n");
        fs::permissions(ordner + "/wine", fs::perms::owner_all);
        alter_pfad_ = std::getenv("PATH");
        ::setenv("PATH", (ordner + ":" + alter_pfad_).c_str(), 1);
        seams::set_wine_helper(ordner + "/wine");  // any file: the stand-in does not run it
    }
    ~FalschesWine() {
        seams::set_wine_helper("");
        ::setenv("PATH", alter_pfad_.c_str(), 1);
    }
    FalschesWine(const FalschesWine&) = delete;
    FalschesWine& operator=(const FalschesWine&) = delete;
    void halte(const std::string& name) { testing_felmor::write_file(ordner_ + "/gehalten", name + "\n"); }
    std::string starts() const {
        return fs::exists(ordner_ + "/starts") ? testing_felmor::read_file(ordner_ + "/starts") : "";
    }

private:
    std::string ordner_, alter_pfad_;
};

// A Wine prefix with the socket of a running wineserver where Debian's Wine has it: the
// prefix names the server's folder below $TMPDIR.
void laufender_wineserver(const std::string& prefix, const std::string& tmp) {
    fs::create_directories(prefix);
    testing_felmor::write_file(prefix + "/wineserver", "wine-test");
    struct stat sb;
    ASSERT_EQ(::stat(prefix.c_str(), &sb), 0);
    char name[64];
    std::snprintf(name, sizeof name, "/wine-test/server-%llx-%llx", static_cast<unsigned long long>(sb.st_dev),
                  static_cast<unsigned long long>(sb.st_ino));
    fs::create_directories(tmp + name);
    const std::string pfad = tmp + name + "/socket";
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::snprintf(a.sun_path, sizeof a.sun_path, "%s", pfad.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0) << pfad;
    ::close(fd);
}

}  // namespace

// The names are asked of the Windows programs under Wine only while a wineserver runs for
// the prefix: its socket is there. Then one Wine start asks for every name; a Wine that
// does not answer is no Windows program that holds one.
TEST(System, NamedMutexesOfWindowsProgramsUnderWine) {
    TempDrives t;
    const std::string run = t.base() + "/run", tmp = t.base() + "/tmp", prefix = t.base() + "/wine";
    fs::create_directories(run);
    fs::create_directories(tmp);
    ::setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
    ::setenv("TMPDIR", tmp.c_str(), 1);
    ::setenv("WINEPREFIX", prefix.c_str(), 1);
    fs::create_directories(prefix);
    {
        FalschesWine wine(t.base() + "/bin", true);
        wine.halte("ZARIZUR.EXE");
        std::intptr_t h = create_mutex("FELMOR.EXE");
        EXPECT_EQ(last_error(), 0);
        close_handle(h);
        EXPECT_EQ(wine.starts(), "");  // no wineserver, no Wine
    }
    laufender_wineserver(prefix, tmp);
    {
        FalschesWine wine(t.base() + "/bin2", true);
        wine.halte("ZARIZUR.EXE");
        std::vector<std::intptr_t> handles;
        for (const char* name : {"FELMOR.EXE", "ZARIZUR.EXE", "ZERUR.EXE"}) {
            handles.push_back(create_mutex(name));
            EXPECT_EQ(last_error(), std::string(name) == "ZARIZUR.EXE" ? kAlreadyExists : 0) << name;
        }
        for (std::intptr_t h : handles) close_handle(h);
        EXPECT_EQ(wine.starts(), prefix + " -all\n");
    }
    {
        FalschesWine wine(t.base() + "/bin3", false);
        std::intptr_t h = create_mutex("FELMOR.EXE");
        EXPECT_EQ(last_error(), 0);
        close_handle(h);
        EXPECT_EQ(wine.starts(), prefix + "\n");
    }
    // The prefix whose dosdevices are the drive folder is asked, whatever $WINEPREFIX says.
    const std::string andere = t.base() + "/andere";
    fs::create_directories(andere + "/dosdevices");
    testing_felmor::write_file(andere + "/system.reg", "");
    laufender_wineserver(andere, tmp);
    ::setenv("FELMOR_DRIVES", (andere + "/dosdevices").c_str(), 1);
    reset_drives();
    {
        FalschesWine wine(t.base() + "/bin4", true);
        std::intptr_t h = create_mutex("FELMOR.EXE");
        close_handle(h);
        EXPECT_EQ(wine.starts().substr(0, andere.size() + 1), andere + " ");
    }
    ::unsetenv("XDG_RUNTIME_DIR");
    ::unsetenv("TMPDIR");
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
