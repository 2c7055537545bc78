/*
 * Checks the closing screen: from which width it is a window, which helper files it deletes, and
 * that it ends the process with code 0. Because zeig_endebild ends the program, the tests that
 * show it run it in a child process through EXPECT_EXIT. There a handler queued in Antworten
 * inspects the dialog and prints its findings to stderr, where the parent matches them. Drives,
 * texts and akt_lw are set before the child starts, which takes them over.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <cstdio>

#include "fenstertexte.h"
#include "platform/file.h"
#include "platform/system.h"
#include "runtime/endebild.h"
#include "runtime/textdb.h"
#include "runtime/zustand.h"
#include "support/antworten.h"
#include "support/temp_drives.h"
#include "support/testtexte.h"

namespace {

using testing::HasSubstr;
using testing::Not;
using testing_felmor::Antworten;
using testing_felmor::exists;
namespace f = felmor;

// Leaves a mark on stderr. The exit test demands that the mark is missing, so the closing screen
// has to end the process without running the termination procedures.
void beim_programmende() {
    std::fprintf(stderr, "termination procedure ran\n");
}

TEST(Endebild, WorkAreasWiderThan800PixelsGetAWindow) {
    EXPECT_FALSE(f::endebild_als_fenster(640));
    EXPECT_FALSE(f::endebild_als_fenster(800));
    EXPECT_TRUE(f::endebild_als_fenster(801));
}

// The file exists only on D: and is found through akt_lw, so a deletion that went by the current
// drive would leave it in place.
TEST(Endebild, DeletesDddOnTheDriveOfTheInstallation) {
    testing_felmor::TempDrives laufwerke;
    laufwerke.add_drive('D');
    const std::string ddd = laufwerke.host('D', "ZARUZORI\\ddd");
    testing_felmor::write_file(ddd, "x");
    f::akt_lw = "D:";  // the current drive stays C:
    f::loesche_hilfsdatei();
    EXPECT_FALSE(exists(ddd));
    f::loesche_hilfsdatei();  // nothing left to delete: no error remains pending
    EXPECT_EQ(platform::io_result(), 0);
}

TEST(Endebild, DeletesTheTemporaryFilesShowsTheScreenAndEndsWithCodeZero) {
    testing_felmor::TempDrives laufwerke;
    laufwerke.add_drive('D');
    ASSERT_TRUE(testing_felmor::lade_testtexte(laufwerke, testing_felmor::kFensterTexte));
    f::textdat_melden = true;
    f::akt_lw = "C:";
    std::vector<std::string> weg;
    // 1 and 100 are the ends of the range that is deleted. The gaps between 2, 37 and 100 make
    // sure that a missing number does not stop the deletion; bbb0 and bbb101 just outside must
    // stay, as must bbb3 on the other drive.
    for (int n : {1, 2, 37, 100}) {
        weg.push_back(laufwerke.host('C', "ZARUZORI\\bbb" + std::to_string(n)));
        testing_felmor::write_file(weg.back(), std::string(177, 'a'));
    }
    weg.push_back(laufwerke.host('C', "ZARUZORI\\ddd"));
    testing_felmor::write_file(weg.back(), "d");
    const std::vector<std::string> bleibt = {laufwerke.host('C', "ZARUZORI\\bbb101"),
                                             laufwerke.host('C', "ZARUZORI\\bbb0"),
                                             laufwerke.host('D', "ZARUZORI\\bbb3")};
    for (const auto& p : bleibt) testing_felmor::write_file(p, "b");
    // 93 characters, of which the window title may show the first 80; the closing bar in the
    // expected text proves that nothing follows them.
    const std::string titel = std::string(80, 'T') + "abgeschnitten";
    EXPECT_EXIT(
        {
            platform::add_exit_proc(&beim_programmende);
            // An open list file is closed first (opened here: a lock taken before the
            // fork would stay with the parent).
            f::listen_datei.assign("\\ZARUZORI\\bbb1");
            f::listen_datei.reset(177);
            Antworten antworten;
            antworten.dann([](QDialog* d) {
                // The last field is 1 when the window background is exactly the colour (0, 0,
                // 128).
                std::fprintf(stderr, "[%s|%s|%d]\n", d->windowTitle().toUtf8().constData(),
                             d->findChild<QLabel*>("Label1")->text().toUtf8().constData(),
                             d->palette().color(QPalette::Window) == QColor(0, 0, 128));
                // Left to its timer.
            });
            f::zeig_endebild(titel);
        },
        testing::ExitedWithCode(0),
        testing::AllOf(HasSubstr("[" + std::string(80, 'T') + "|Vielen Dank für Ihr Vertrauen!|1]"),
                       Not(HasSubstr("termination procedure ran"))));
    // The child's deletions are seen here because both processes share the disk, though not their
    // memory.
    for (const auto& p : weg) EXPECT_FALSE(exists(p)) << p;
    for (const auto& p : bleibt) EXPECT_TRUE(exists(p)) << p;
    f::textdb_zuruecksetzen();
}

// Maximised on a work area smaller than its content (800 pixels wide or less, a large scale
// factor), the closing screen draws its content smaller, the picture into its box.
TEST(Endebild, OnASmallWorkAreaTheContentShrinksIntoTheWindow) {
    testing_felmor::TempDrives laufwerke;
    f::akt_lw = "C:";
    EXPECT_EXIT(
        {
            Antworten antworten;
            antworten.dann([](QDialog* d) {
                // Read before the state is cleared in the next step, since the window has to be
                // maximised at first and is then made small by hand to play the small work area.
                const bool maximiert = d->windowState() & Qt::WindowMaximized;
                d->setWindowState(Qt::WindowNoState);
                d->resize(480, 340);
                // Lets the resize take effect before any geometry is read.
                QApplication::processEvents();
                // One control that sticks out turns this to false for good.
                bool drin = true;
                for (QWidget* w : d->findChildren<QWidget*>())
                    drin = drin && d->rect().contains(w->geometry());
                const auto* bild = d->findChild<QLabel*>("Image2");
                // The handler does not close the dialog, so the exit code 0 must come from the
                // screen itself.
                std::fprintf(stderr, "[maximiert=%d drin=%d bild=%d]\n", maximiert, drin,
                             bild->pixmap().width() <= bild->width() && bild->width() < 561);
            });
            f::zeig_endebild("Titel");
        },
        testing::ExitedWithCode(0), HasSubstr("[maximiert=1 drin=1 bild=1]"));
}

}  // namespace
