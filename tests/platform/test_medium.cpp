// The installation medium: where it is looked for, and the drive it becomes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/codes.h"
#include "platform/drives.h"
#include "platform/file.h"
#include "platform/medium.h"
#include "support/temp_drives.h"

using namespace platform;
using testing_felmor::TempDrives;
namespace fs = std::filesystem;

TEST(Medium, AFolderOfAMappedDriveIsThatDrive) {
    TempDrives t;
    const std::string d = t.add_drive('D');
    EXPECT_EQ(mount_medium(d + "/"), 'D');
    EXPECT_EQ(current_directory(), "D:\\");
}

// Another folder becomes the first letter from D: that has no entry at all: not D: (a
// drive), not E: (a drive without a medium). Paths on it start at its root, whatever the
// length of the host path, and the drive folder is not changed.
TEST(Medium, AnyOtherFolderBecomesTheFirstFreeLetter) {
    TempDrives t;
    t.add_drive('D');
    t.add_not_ready('E');
    const std::string tief = t.base() + "/" + std::string(120, 'x') + "/Medium";
    testing_felmor::write_file(tief + "/F_ELMOD.000", "index");
    const auto vorher = std::distance(fs::directory_iterator(t.folder()), fs::directory_iterator());

    EXPECT_EQ(mount_medium(tief), 'F');
    EXPECT_EQ(current_directory(), "F:\\");
    Resolved r = resolve("f_elmoD.000");
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.exists);
    EXPECT_EQ(r.win, "F:\\f_elmoD.000");
    EXPECT_EQ(fs::canonical(r.host), fs::canonical(tief + "/F_ELMOD.000"));
    std::string wurzel;
    EXPECT_EQ(drive_root('F', wurzel), kOk);
    EXPECT_EQ(std::distance(fs::directory_iterator(t.folder()), fs::directory_iterator()), vorher);

    // The same folder again: the drive it has become.
    EXPECT_EQ(mount_medium(tief), 'F');
    EXPECT_EQ(mount_medium(t.base() + "/fehlt"), 0);
}

TEST(Medium, NoFreeLetter) {
    TempDrives t;
    for (char l = 'D'; l <= 'Y'; ++l) t.add_not_ready(l);
    fs::create_directories(t.base() + "/m");
    fs::create_directories(t.base() + "/n");
    // Z: is free like any other letter without an entry.
    EXPECT_EQ(mount_medium(t.base() + "/m"), 'Z');
    EXPECT_EQ(mount_medium(t.base() + "/n"), 0);
}

// Folders directly below the roots that hold the index in any case, roots in order, by
// name below each; files, deeper folders and missing roots are passed over.
TEST(Medium, FoundBelowTheMediaRoots) {
    TempDrives t;
    const std::string a = t.base() + "/a", b = t.base() + "/b";
    testing_felmor::write_file(a + "/Zweiter/f_elmoD.000", "");
    testing_felmor::write_file(a + "/Erster/F_ELMOD.000", "");
    testing_felmor::write_file(a + "/Ohne/anderes.txt", "");
    testing_felmor::write_file(a + "/Tiefer/innen/f_elmoD.000", "");
    testing_felmor::write_file(a + "/Ordner/f_elmoD.000/inhalt", "");  // a folder of that name
    testing_felmor::write_file(a + "/f_elmoD.000", "");                // in the root itself
    testing_felmor::write_file(b + "/Stick/f_elmod.000", "");
    testing_felmor::MediaRoots roots(t.base() + "/fehlt::" + b + ":" + a);
    EXPECT_EQ(media_roots(), (std::vector<std::string>{t.base() + "/fehlt", b, a}));
    const std::vector<std::string> erwartet = {fs::canonical(b + "/Stick").string(),
                                               fs::canonical(a + "/Erster").string(),
                                               fs::canonical(a + "/Zweiter").string()};
    EXPECT_EQ(find_media("f_elmoD.000"), erwartet);
    EXPECT_TRUE(holds_file(a + "/Erster", "f_elmoD.000"));
    EXPECT_FALSE(holds_file(a + "/Ordner", "f_elmoD.000"));
}

TEST(Medium, DefaultRootsAreThoseOfTheDesktop) {
    ::unsetenv("FELMOR_MEDIA_ROOTS");
    const char* user = std::getenv("USER");
    const std::vector<std::string> roots = media_roots();
    ASSERT_GE(roots.size(), 2u);
    EXPECT_EQ(roots[roots.size() - 2], "/media");
    EXPECT_EQ(roots.back(), "/mnt");
    if (user != nullptr && *user != 0) {
        EXPECT_EQ(roots,
                  (std::vector<std::string>{std::string("/run/media/") + user,
                                            std::string("/media/") + user, "/media", "/mnt"}));
    }
}
