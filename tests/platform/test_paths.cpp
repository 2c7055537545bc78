#include <gtest/gtest.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "platform/codes.h"
#include "platform/drives.h"
#include "platform/file.h"
#include "platform/system.h"
#include "support/temp_drives.h"

using namespace platform;
using testing_felmor::TempDrives;
namespace fs = std::filesystem;

TEST(Codepage, RoundTripsEveryMappedByte) {
    for (int c = 1; c < 256; ++c) {
        std::string one(1, static_cast<char>(c));
        auto back = utf8_to_cp1252(cp1252_to_utf8(one));
        ASSERT_TRUE(back.has_value()) << c;
        EXPECT_EQ(*back, one) << c;
    }
    EXPECT_EQ(cp1252_to_utf8("\x80\xFC\xDF"), "€üß");
    EXPECT_FALSE(utf8_to_cp1252("日本").has_value());
    EXPECT_FALSE(utf8_to_cp1252("\xC3").has_value());  // cut sequence
    EXPECT_EQ(cp1252_upper(std::string("zaruzori \xFC\xE9\x9A\xFF")), "ZARUZORI \xDC\xC9\x8A\x9F");
}

TEST(Drives, EntriesMissingTargetsAndNoHostRoot) {
    FELMOR_NOT_ON_WINDOWS("the entries of the drive folder are the Linux layer's");
    TempDrives t;
    t.add_drive('D');
    t.add_not_ready('E');
    std::string root;
    EXPECT_EQ(drive_root('C', root), kOk);
    EXPECT_EQ(drive_root('d', root), kOk);
    EXPECT_EQ(root, t.folder() + "/d:");
    EXPECT_EQ(drive_root('E', root), kNotReady);
    EXPECT_EQ(drive_root('F', root), kPathNotFound);
    // Z: is a letter like any other: without an entry no drive, never the host's root.
    EXPECT_EQ(drive_root('Z', root), kPathNotFound);
    EXPECT_EQ(resolve("Z:\\tmp").code, kPathNotFound);
    EXPECT_EQ(change_directory("Z:\\"), kPathNotFound);
    io_result();
    EXPECT_EQ(drive_root('1', root), kInvalidDrive);

    EXPECT_EQ(change_directory("E:\\"), kNotReady);
    EXPECT_EQ(io_result(), kNotReady);
    EXPECT_EQ(change_directory("F:\\"), kPathNotFound);
    io_result();
    EXPECT_EQ(current_directory(), "C:\\");
}

#ifndef _WIN32  // the drive folder of the Linux layer
namespace {

// The surroundings of the default drive folder: no $FELMOR_DRIVES, a home and a data home of
// the test's own, and Wine installed or not (a program "wine" on the path, or none).
struct OhneLaufwerksordner {
    TempDrives t;
    const std::string heim = t.base() + "/heim", xdg = t.base() + "/xdg";
    const std::string pfad = std::getenv("PATH");
    const char* const alter_heim = std::getenv("HOME");
    const std::string heim_vorher = alter_heim != nullptr ? alter_heim : "";
    explicit OhneLaufwerksordner(bool wine) {
        fs::create_directories(heim);
        fs::create_directories(t.base() + "/bin");
        if (wine) {
            testing_felmor::write_file(t.base() + "/bin/wine", "#!/bin/sh\n");
            fs::permissions(t.base() + "/bin/wine", fs::perms::owner_all);
        }
        ::setenv("PATH", (t.base() + "/bin").c_str(), 1);
        ::setenv("HOME", heim.c_str(), 1);
        ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);
        ::unsetenv("WINEPREFIX");
        ::unsetenv("FELMOR_DRIVES");
        reset_drives();
    }
    ~OhneLaufwerksordner() {
        ::setenv("PATH", pfad.c_str(), 1);
        ::unsetenv("XDG_DATA_HOME");
        ::unsetenv("WINEPREFIX");
        if (alter_heim != nullptr)
            ::setenv("HOME", heim_vorher.c_str(), 1);
        else
            ::unsetenv("HOME");
        ::setenv("FELMOR_DRIVES", t.folder().c_str(), 1);
        reset_drives();
    }
};

}  // namespace

// Without Wine, the default folder is made with C: in drive_c beside it.
TEST(Drives, DefaultFolderIsCreatedWithDriveC) {
    OhneLaufwerksordner u(false);
    EXPECT_EQ(drives_folder(), u.xdg + "/felmor/drives");
    EXPECT_TRUE(fs::is_symlink(u.xdg + "/felmor/drives/c:"));
    EXPECT_TRUE(fs::is_directory(u.xdg + "/felmor/drive_c"));
    EXPECT_FALSE(fs::exists(u.heim + "/.wine"));
    std::string root;
    EXPECT_EQ(drive_root('C', root), kOk);
}

// With Wine installed the drives are those of the user's prefix, where the programs installed
// run: one not made yet is laid out as Wine lays out a new one, whatever comes first; one
// that is there is taken as it is; a drive folder made before stays unused and untouched.
TEST(Drives, WithWineTheDrivesAreThoseOfThePrefix) {
    OhneLaufwerksordner u(true);
    const std::string prefix = u.heim + "/.wine";
    // The guard asks for the prefix before the drives are used; that makes nothing.
    fs::create_directories(u.t.base() + "/run");
    ::setenv("XDG_RUNTIME_DIR", (u.t.base() + "/run").c_str(), 1);
    close_handle(create_mutex("FELMOR-TEST.EXE"));
    ::unsetenv("XDG_RUNTIME_DIR");
    EXPECT_FALSE(fs::exists(prefix));
    EXPECT_EQ(drives_folder(), prefix + "/dosdevices");
    EXPECT_EQ(fs::read_symlink(prefix + "/dosdevices/c:"), "../drive_c");
    EXPECT_EQ(fs::read_symlink(prefix + "/dosdevices/z:"), "/");
    EXPECT_TRUE(fs::is_directory(prefix + "/drive_c"));
    EXPECT_FALSE(fs::exists(u.xdg + "/felmor"));
    testing_felmor::write_file(prefix + "/drive_c/ZARUZORI/x", "x");
    EXPECT_TRUE(file_exists("C:\\zaruzori\\X"));

    // $WINEPREFIX names the prefix; one that is there (its drive D: Wine's) stays as it is.
    const std::string andere = u.t.base() + "/andere";
    fs::create_directories(andere + "/dosdevices/d:");
    fs::create_directory_symlink("../drive_c", andere + "/dosdevices/c:");
    ::setenv("WINEPREFIX", andere.c_str(), 1);
    reset_drives();
    EXPECT_EQ(drives_folder(), andere + "/dosdevices");
    EXPECT_FALSE(fs::exists(andere + "/dosdevices/z:"));

    // The drive folder of an installation before Wine: not kept silently, and not touched.
    fs::create_directories(u.xdg + "/felmor/drives");
    testing_felmor::write_file(u.xdg + "/felmor/drive_c/ZARUZORI/BUCH/STAMM.DAT", "alt");
    reset_drives();
    testing::internal::CaptureStderr();
    EXPECT_EQ(drives_folder(), andere + "/dosdevices");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "felmor: Hinweis: Der frühere Laufwerksordner " + u.xdg +
                  "/felmor/drives bleibt unbenutzt und unverändert; die Laufwerke sind die des "
                  "Wine-Präfixes " +
                  andere + ", unter dem FELMOR läuft\n");
    EXPECT_EQ(testing_felmor::read_file(u.xdg + "/felmor/drive_c/ZARUZORI/BUCH/STAMM.DAT"), "alt");
}

// Without Wine on the path, a prefix that maps C: is still the one the programs run in.
TEST(Drives, APrefixIsTakenAlsoWhereWineIsNotOnThePath) {
    OhneLaufwerksordner u(false);
    const std::string prefix = u.heim + "/.wine";
    fs::create_directories(prefix + "/drive_c");
    fs::create_directories(prefix + "/dosdevices");
    fs::create_directory_symlink("../drive_c", prefix + "/dosdevices/c:");
    EXPECT_EQ(drives_folder(), prefix + "/dosdevices");
    EXPECT_FALSE(fs::exists(u.xdg + "/felmor"));
}
#endif

#ifndef _WIN32  // the drive folder of the Linux layer
// No home, no default: every place of the drive folder stands on an absolute path. Without
// one (a relative $FELMOR_DRIVES, or no absolute home, data home or Wine prefix) there is no
// drive folder, Wine installed or not: nothing is made (neither in the working folder nor in
// the host's root), no letter is a drive, and the reason is there to tell.
TEST(Drives, WithoutAnAbsoluteHomeThereIsNoDefaultFolder) {
    OhneLaufwerksordner u(false);
    const std::string arbeit = u.t.base() + "/arbeit", prefix = u.t.base() + "/wine";
    fs::create_directories(arbeit);
    fs::create_directories(prefix + "/drive_c");
    fs::create_directories(prefix + "/dosdevices");
    fs::create_directory_symlink("../drive_c", prefix + "/dosdevices/c:");
    const fs::path vorher = fs::current_path();
    const bool in_der_wurzel = fs::exists("/.local/share/felmor");
    fs::current_path(arbeit);
    struct Fall {
        const char* was;
        bool wine;           // Wine on the path
        const char* drives;  // nullptr: unset
        const char* xdg;
        const char* home;
        const char* prefix;
        std::string ordner;  // the drive folder, "" for none
    };
    const Fall faelle[] = {
        {"HOME unset", false, nullptr, nullptr, nullptr, nullptr, ""},
        {"HOME unset, Wine installed", true, nullptr, nullptr, nullptr, nullptr, ""},
        {"HOME empty", true, nullptr, nullptr, "", nullptr, ""},
        {"HOME relative", true, nullptr, "", "heim", "", ""},
        {"XDG_DATA_HOME and WINEPREFIX relative as well", true, nullptr, "daten", "heim", "wine",
         ""},
        {"FELMOR_DRIVES relative", true, "laufwerke", nullptr, u.heim.c_str(), nullptr, ""},
        {"XDG_DATA_HOME relative, HOME absolute", false, nullptr, "daten", u.heim.c_str(), nullptr,
         u.heim + "/.local/share/felmor/drives"},
        {"a Wine prefix without a home", false, nullptr, nullptr, nullptr, prefix.c_str(),
         prefix + "/dosdevices"},
    };
    const auto setze = [](const char* name, const char* wert) {
        if (wert == nullptr)
            ::unsetenv(name);
        else
            ::setenv(name, wert, 1);
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        fs::remove(u.t.base() + "/bin/wine");
        if (f.wine) {
            testing_felmor::write_file(u.t.base() + "/bin/wine", "#!/bin/sh\n");
            fs::permissions(u.t.base() + "/bin/wine", fs::perms::owner_all);
        }
        setze("FELMOR_DRIVES", f.drives);
        setze("XDG_DATA_HOME", f.xdg);
        setze("HOME", f.home);
        setze("WINEPREFIX", f.prefix);
        reset_drives();
        EXPECT_EQ(drives_folder(), f.ordner);
        EXPECT_EQ(drives_folder_problem().empty(), !f.ordner.empty()) << drives_folder_problem();
        if (f.ordner.empty()) {
            std::string root;
            EXPECT_EQ(drive_root('C', root), kPathNotFound);
            EXPECT_EQ(drives_folder_problem().rfind("Kein Laufwerksordner: ", 0), 0u);
        }
        EXPECT_TRUE(fs::is_empty(arbeit));
    }
    EXPECT_EQ(fs::exists("/.local/share/felmor"), in_der_wurzel);
    fs::current_path(vorher);
}

TEST(Drives, StartDirectoryComesFromTheHostWorkingDirectory) {
    TempDrives t;
    std::string d = t.add_drive('D');
    fs::create_directories(d + "/Medium/Setup");
    std::string old = fs::current_path();
    fs::current_path(d + "/Medium/Setup");
    reset_drives();
    EXPECT_EQ(current_directory(), "D:\\Medium\\Setup");
    // The host's root lies on no drive.
    fs::current_path("/");
    reset_drives();
    EXPECT_EQ(current_directory(), "C:\\");
    fs::current_path(old);
}
#endif

TEST(Paths, ResolveTheFourKindsOfPath) {
    TempDrives t;
    std::string d = t.add_drive('D');
    fs::create_directories(t.host('C', "ZARUZORI/BUCH"));
    fs::create_directories(d + "/Daten");
    ASSERT_EQ(change_directory("D:\\Daten"), 0);
    ASSERT_EQ(change_directory("C:\\ZARUZORI"), 0);

    struct Case {
        const char* path;
        std::string want_win;
    } cases[] = {
        {"C:\\ZARUZORI\\BUCH\\x.dat", "C:\\ZARUZORI\\BUCH\\x.dat"},
        {"D:x.dat", "D:\\Daten\\x.dat"},           // relative to drive D's folder
        {"\\x.dat", "C:\\x.dat"},                    // root of the current drive
        {"BUCH\\x.dat", "C:\\ZARUZORI\\BUCH\\x.dat"},  // relative to the current folder
        {"..\\..\\..\\x", "C:\\x"},                  // .. stops at the root
        {"\\..\\..\\x", "C:\\x"},
        {"C:\\\\ZARUZORI\\.\\BUCH\\\\x", "C:\\ZARUZORI\\BUCH\\x"},
    };
    for (auto& c : cases) {
        Resolved r = resolve(c.path);
        EXPECT_EQ(r.code, 0) << c.path;
        EXPECT_EQ(r.win, c.want_win) << c.path;
    }
    EXPECT_EQ(fs::weakly_canonical(resolve("\\..\\..\\x").host), fs::weakly_canonical(t.host('C', "x")));
}

// However a name climbs, with either separator and from any folder, it stays on its drive.
TEST(Paths, DotDotNeverLeavesADrive) {
    TempDrives t;
    std::string d = t.add_drive('D');
    fs::create_directories(t.host('C', "ZARUZORI/BUCH"));
    fs::create_directories(d + "/Daten");
    ASSERT_EQ(change_directory("D:\\Daten"), 0);
    ASSERT_EQ(change_directory("C:\\ZARUZORI\\BUCH"), 0);
    const struct {
        const char* path;
        char drive;
    } cases[] = {
        {"..\\..\\..\\..\\x", 'C'},
        {"..", 'C'},
        {"C:..\\..\\..\\x", 'C'},
        {"C:\\..\\x", 'C'},
        {"\\ZARUZORI\\BUCH\\..\\..\\..\\x", 'C'},
        {"a/../../../../x", 'C'},
        {"/../../x", 'C'},
        {"C:/../../x", 'C'},
        {"D:..\\..\\..\\x", 'D'},
        {"D:\\Daten\\..\\..\\..\\x", 'D'},
        {"D:../../x", 'D'},
    };
    for (const auto& c : cases) {
        Resolved r = resolve(c.path);
        EXPECT_EQ(r.code, 0) << c.path;
        EXPECT_EQ(r.win.substr(0, 3), std::string(1, c.drive) + ":\\") << c.path;
        const std::string wurzel = fs::weakly_canonical(t.host(c.drive)).string();
        const std::string host = fs::weakly_canonical(r.host).string();
        EXPECT_EQ(host.rfind(wurzel, 0), 0u) << c.path << " -> " << host;
    }
}

TEST(Paths, CaseInsensitiveMatchingAndCodes) {
    TempDrives t;
    testing_felmor::write_file(t.host('C', "ZARUZORI/BUCH/STAMM.DAT"), "abc");
    Resolved a = resolve("\\ZARUZORI\\BUCH\\STAMM.DAT");
    Resolved b = resolve("\\zaruzori\\buch\\stamm.dat");
    EXPECT_TRUE(a.exists);
    EXPECT_TRUE(b.exists);
    EXPECT_TRUE(fs::equivalent(a.host, b.host));

    EXPECT_EQ(resolve("\\ZARUZORI\\NICHT\\x").code, kPathNotFound);
    EXPECT_EQ(resolve("\\ZARUZORI\\BUCH\\STAMM.DAT\\x").code, kPathNotFound);
    EXPECT_FALSE(resolve("\\ZARUZORI\\BUCH\\neu.dat").exists);
    for (const char* bad : {"\\a<b", "\\a>b", "\\a\"b", "\\a|b", "\\a?b", "\\a*b", "\\a\x01", "\\x:y"})
        EXPECT_EQ(resolve(bad).code, kInvalidName) << bad;
}

#ifndef _WIN32  // names that differ only in case exist on Linux only
// Names that differ only in case are one name to Windows: every spelling, the host's own
// ones included, finds the same file, the first in byte order ("ABC" < "Abc" < "abc"), for
// reading, writing and deleting alike, in folders on the way as well.
TEST(Paths, EverySpellingFindsTheFirstOfCaseTwins) {
    TempDrives t;
    testing_felmor::write_file(t.host('C', "abc"), "lower");
    testing_felmor::write_file(t.host('C', "ABC"), "upper");
    testing_felmor::write_file(t.host('C', "Abc"), "mixed");
    testing_felmor::write_file(t.host('C', "daten/x"), "klein");
    testing_felmor::write_file(t.host('C', "DATEN/x"), "gross");
    for (const char* name : {"\\abc", "\\ABC", "\\Abc", "\\aBC"})
        EXPECT_TRUE(fs::equivalent(resolve(name).host, t.host('C', "ABC"))) << name;
    for (const char* name : {"\\daten\\x", "\\Daten\\X"})
        EXPECT_TRUE(fs::equivalent(resolve(name).host, t.host('C', "DATEN/x"))) << name;

    File f;
    f.assign("\\abc");
    f.rewrite(1);
    f.block_write("neu", 3);
    f.close();
    ASSERT_EQ(io_result(), 0);
    EXPECT_EQ(testing_felmor::read_file(t.host('C', "ABC")), "neu");
    EXPECT_EQ(testing_felmor::read_file(t.host('C', "abc")), "lower");
    EXPECT_TRUE(delete_file("\\abc"));
    EXPECT_FALSE(fs::exists(t.host('C', "ABC")));
    EXPECT_TRUE(fs::equivalent(resolve("\\abc").host, t.host('C', "Abc")));

    // The one capital whose host form comes after its small letter's: ÿ before Ÿ.
    testing_felmor::write_file(t.host('C', "\xC5\xB8X"), "gross");
    testing_felmor::write_file(t.host('C', "\xC3\xBFx"), "klein");
    for (const char* name : {"\\\x9FX", "\\\xFFx"})
        EXPECT_TRUE(fs::equivalent(resolve(name).host, t.host('C', "\xC3\xBFx"))) << name;
}
#endif

#ifndef _WIN32  // folders the Linux layer keeps from one listing
// A lookup knows what the folder holds now, however soon after the last lookup another
// program changed it (within the same tick of the file system's clock too): a name made, a
// spelling made that comes first in byte order, that one deleted, a name renamed, the folder
// replaced as a whole. The names that differ only in case are those the folder holds now.
TEST(Paths, ALookupSeesEveryChangeFromOutside) {
    TempDrives t;
    const auto host = [&t](const std::string& name) { return t.host('C', "daten/" + name); };
    testing_felmor::write_file(host("b.txt"), "b");
    for (int i = 0; i < 100; ++i) testing_felmor::write_file(host("fremd" + std::to_string(i)), "");
    const auto gefunden = [](const std::string& name) {
        const Resolved r = resolve("\\daten\\" + name);
        return r.exists ? fs::path(r.host).filename().string() : std::string();
    };
    struct Schritt {
        const char* was;
        std::function<void()> aendern;
        const char* name;
        const char* gefunden;
    };
    const Schritt schritte[] = {
        {"a name made", [&] { testing_felmor::write_file(host("a.txt"), "a"); }, "A.TXT", "a.txt"},
        {"a spelling first in byte order", [&] { testing_felmor::write_file(host("B.txt"), "B"); },
         "b.txt", "B.txt"},
        {"that spelling deleted", [&] { fs::remove(host("B.txt")); }, "B.TXT", "b.txt"},
        {"renamed", [&] { fs::rename(host("b.txt"), host("c.txt")); }, "b.txt", ""},
        {"renamed, the new name", [] {}, "c.TXT", "c.txt"},
        {"the folder replaced",
         [&] {
             fs::rename(t.host('C', "daten"), t.host('C', "alt"));
             testing_felmor::write_file(host("d.txt"), "d");
         },
         "c.txt", ""},
        {"the new folder's name", [] {}, "D.TXT", "d.txt"},
    };
    EXPECT_EQ(gefunden("a.txt"), "");
    for (const Schritt& s : schritte) {
        s.aendern();
        EXPECT_EQ(gefunden(s.name), s.gefunden) << s.was;
    }
    testing_felmor::write_file(host("D.txt"), "D");
    testing_felmor::write_file(host("e.TXT"), "e");
    testing_felmor::write_file(host("E.txt"), "E");
    EXPECT_EQ(case_twins("\\daten"),
              (std::vector<std::string>{"D.txt", "d.txt", "E.txt", "e.TXT"}));
    fs::remove(host("E.txt"));
    EXPECT_EQ(case_twins("\\daten"), (std::vector<std::string>{"D.txt", "d.txt"}));
    EXPECT_TRUE(case_twins("\\alt").empty());
    EXPECT_TRUE(case_twins("\\nicht").empty());
}
#endif

TEST(Paths, UmlautNamesAreUtf8OnTheHost) {
    TempDrives t;
    File f;
    f.assign("\\Ratgeber f\xFCr Vereinsbuchf\xFChrung.pdf");
    f.rewrite(1);
    f.close();
    ASSERT_EQ(io_result(), 0);
#ifndef _WIN32  // the host names of the Linux layer
    EXPECT_TRUE(fs::exists(t.host('C', "Ratgeber für Vereinsbuchführung.pdf")));
    EXPECT_EQ(win_path_of_host(t.host('C', "Ratgeber für Vereinsbuchführung.pdf")),
              "C:\\Ratgeber f\xFCr Vereinsbuchf\xFChrung.pdf");
#endif
    EXPECT_TRUE(file_exists("\\RATGEBER F\xDCR VEREINSBUCHF\xDCHRUNG.PDF"));
}
