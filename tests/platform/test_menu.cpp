// The menu entry on Linux: for a program on a drive of a Wine prefix, a desktop entry that
// starts it in that prefix and nothing else, however the prefix's folder is named; made anew
// the same; removed only when it starts this program, with its icon; none outside a prefix.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/drives.h"
#include "platform/menu.h"
#include "support/prozess.h"
#include "support/temp_drives.h"

using namespace platform;
using testing_felmor::read_file;
using testing_felmor::TempDrives;
using testing_felmor::write_file;
namespace fs = std::filesystem;

namespace {

const std::uint8_t kBild[] = {0x89, 'P', 'N', 'G'};

MenuEntry eintrag(char laufwerk = 'C') {
    MenuEntry e;
    e.name = "FELMOR";
    e.program = std::string(1, laufwerk) + ":\\ZARUZORI\\FELMOR.EXE";
    e.folder = std::string(1, laufwerk) + ":\\ZARUZORI";
    e.comment = "Buchf\xFChrungsprogramm";
    e.icon = "felmor";
    e.icons = {{16, kBild}, {48, kBild}};
    return e;
}

// A Wine prefix below the test's folder (its name given), as the drive folder, and a data
// home of the desktop beside it.
class Menue : public ::testing::Test {
protected:
    void lege_praefix_an(const std::string& name) {
        praefix = t.base() + "/" + name;
        fs::create_directories(praefix + "/dosdevices");
        fs::create_directories(praefix + "/drive_c/ZARUZORI");
        fs::create_symlink("../drive_c", praefix + "/dosdevices/c:");
        write_file(praefix + "/system.reg", "WINE REGISTRY Version 2\n");
        ::setenv("FELMOR_DRIVES", (praefix + "/dosdevices").c_str(), 1);
        ::setenv("XDG_DATA_HOME", daten().c_str(), 1);
        reset_drives();
    }
    void TearDown() override { ::unsetenv("XDG_DATA_HOME"); }
    std::string daten() const { return t.base() + "/daten"; }
    std::string datei() const { return daten() + "/applications/wine/Programs/FELMOR.desktop"; }

    TempDrives t;
    std::string praefix;
};

}  // namespace

// Blanks, quotes, $, ` , \ and % in the prefix's folder reach Wine as they are: quoted as
// freedesktop's rules for an Exec line ask (and desktop-file-validate accepts), twice written,
// the same.
TEST_F(Menue, StartsTheProgramInItsPrefixWhateverThePrefixIsCalled) {
    lege_praefix_an("Annas \"Wein\" $HOME `x` a\\b 100%");
    ASSERT_EQ(create_menu_entry(eintrag()), 0);
    const std::string text = read_file(datei());
    std::string exec = "Exec=env \"WINEPREFIX=";
    for (char c : praefix) {
        if (c == '"' || c == '`' || c == '$') exec += "\\\\";
        if (c == '\\') exec += "\\\\\\";
        if (c == '%') exec += '%';
        exec += c;
    }
    exec += "\" wine \"C:\\\\\\\\ZARUZORI\\\\\\\\FELMOR.EXE\"\n";
    EXPECT_NE(text.find(exec), std::string::npos) << text << "\nexpected: " << exec;
    EXPECT_NE(text.find("\nName=FELMOR\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nComment=Buchf\xC3\xBChrungsprogramm\n"), std::string::npos) << text;
    std::string pfad = "\nPath=";
    for (char c : praefix) pfad += c == '\\' ? std::string("\\\\") : std::string(1, c);
    EXPECT_NE(text.find(pfad + "/dosdevices/c:/ZARUZORI\n"), std::string::npos) << text;
    EXPECT_EQ(read_file(daten() + "/icons/hicolor/48x48/apps/felmor.png"), std::string("\x89PNG"));
    EXPECT_TRUE(has_menu_entry(eintrag()));

    const testing_felmor::Ergebnis pruefung =
        testing_felmor::lauf("desktop-file-validate", {datei()});
    if (pruefung.code != -1) {
        EXPECT_EQ(pruefung.code, 0) << pruefung.ausgabe << pruefung.fehler;
        EXPECT_EQ(pruefung.ausgabe + pruefung.fehler, "");
    }
    ASSERT_EQ(create_menu_entry(eintrag()), 0);
    EXPECT_EQ(read_file(datei()), text);
}

// Another installation's entry of that name (another drive, another prefix) is not this
// one's to remove; this one's goes with its icons and the folders left empty.
TEST_F(Menue, RemovesOnlyItsOwnEntry) {
    lege_praefix_an("wine");
    ASSERT_EQ(create_menu_entry(eintrag()), 0);
    EXPECT_FALSE(has_menu_entry(eintrag('D')));
    EXPECT_EQ(remove_menu_entry(eintrag('D')), 0);
    EXPECT_TRUE(fs::exists(datei()));

    EXPECT_EQ(remove_menu_entry(eintrag()), 0);
    EXPECT_FALSE(fs::exists(datei()));
    EXPECT_FALSE(fs::exists(daten() + "/applications/wine"));
    EXPECT_FALSE(fs::exists(daten() + "/icons/hicolor/48x48"));
    EXPECT_TRUE(fs::exists(daten() + "/applications"));
    EXPECT_EQ(remove_menu_entry(eintrag()), 0);
}

// The user's own prefix as the setup lays it out before Wine first ran there (no registry
// yet): Wine takes it over when the entry starts FELMOR. Another folder of that shape is no
// prefix.
TEST_F(Menue, TheUsersPrefixBeforeWineRanThereIsAPrefix) {
    lege_praefix_an("neu");
    fs::remove(praefix + "/system.reg");
    ::setenv("WINEPREFIX", (t.base() + "/anderes").c_str(), 1);
    reset_drives();
    EXPECT_EQ(create_menu_entry(eintrag()), 0);
    EXPECT_FALSE(fs::exists(datei()));

    ::setenv("WINEPREFIX", praefix.c_str(), 1);
    reset_drives();
    EXPECT_EQ(create_menu_entry(eintrag()), 0);
    EXPECT_TRUE(has_menu_entry(eintrag()));
    ::unsetenv("WINEPREFIX");
}

// A drive folder that is no Wine prefix's: no program of it runs, and no entry is made.
TEST(MenueOhneWein, NoEntryOutsideAWinePrefix) {
    TempDrives t;
    ::setenv("XDG_DATA_HOME", (t.base() + "/daten").c_str(), 1);
    fs::create_directories(t.host('C', "ZARUZORI"));
    EXPECT_EQ(create_menu_entry(eintrag()), 0);
    EXPECT_FALSE(fs::exists(t.base() + "/daten"));
    EXPECT_FALSE(has_menu_entry(eintrag()));
    ::unsetenv("XDG_DATA_HOME");
}
