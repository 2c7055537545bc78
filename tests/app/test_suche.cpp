// The search for installations on the drives C: to Z:.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/lwsuche.h"
#include "platform/find.h"
#include "platform/seams.h"
#include "runtime/zustand.h"
#include "support/temp_drives.h"

using namespace felmor;
using namespace testing_felmor;

namespace {
// Entries from lw_anzahl on are not part of the result, so they are cut off here.
std::vector<std::string> gefunden() {
    return std::vector<std::string>(lw_liste.begin(), lw_liste.begin() + lw_anzahl);
}
}  // namespace

TEST(Installationssuche, NoInstallationAnywhere) {
    TempDrives t;
    t.add_drive('D');
    make_dirs(t.host('D', "ANDERES"));
    suche_installationen();
    EXPECT_EQ(lw_anzahl, 0);
}

TEST(Installationssuche, FindsFoldersOfAnyCaseAndPlainFilesInLetterOrder) {
    TempDrives t;
    // The drives are added as K, E, D, F, so the order D, E, K in the result comes from the
    // search.
    t.add_drive('K');
    t.add_drive('E');
    t.add_drive('D');
    t.add_drive('F');
    t.add_not_ready('G');  // a card reader without a card
    make_dirs(t.host('D', "ZARUZORI"));
    make_dirs(t.host('E', "zaruzori"));
    write_file(t.host('K', "ZARUZORI"), "kein Ordner");
    // The whole name has to match: ZARUZORI2 on F: is not found.
    make_dirs(t.host('F', "ZARUZORI2"));
    suche_installationen();
    EXPECT_EQ(gefunden(), (std::vector<std::string>{"D", "E", "K"}));
}

TEST(Installationssuche, HiddenFolderIsNoInstallation) {
    TempDrives t;
    t.add_drive('D');
    make_dirs(t.host('D', "ZARUZORI"));
    // The hidden flag needs extended attributes on the host file system; where they are missing
    // the folder cannot be hidden, and the test is skipped instead of failing.
    if (!platform::set_dos_attributes(t.host('D', "ZARUZORI"),
                                      platform::kAttrHidden | platform::kAttrDirectory))
        GTEST_SKIP() << "no extended attributes on this file system";
    suche_installationen();
    EXPECT_EQ(lw_anzahl, 0);
}

TEST(Installationssuche, StopsAtTenDrives) {
    TempDrives t;
    for (char lw = 'C'; lw <= 'N'; ++lw) {  // twelve drives with an installation
        t.add_drive(lw);
        make_dirs(t.host(lw, "ZARUZORI"));
    }
    // The count of finds at the end has to cover this search alone: one for each of the ten drives
    // C: to L:.
    platform::seams::clear_faults();
    suche_installationen();
    EXPECT_EQ(gefunden(),
              (std::vector<std::string>{"C", "D", "E", "F", "G", "H", "I", "J", "K", "L"}));
    // M: and the drives after it are not probed.
    EXPECT_EQ(platform::seams::operation_count(platform::seams::Op::kFind), 10);
}
