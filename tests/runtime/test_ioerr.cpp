/*
 * Checks how file errors and program errors are shown, recorded in f::stamm and passed to the exit
 * handler. A file error ends the process with exit code 0, so those tests run in a child whose
 * windows and handler print to standard error, where the parent compares the text. A program error
 * returns to its caller and is checked in the same process through the recorded windows.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <cstdio>

#include "fenstertexte.h"
#include "platform/file.h"
#include "platform/seams.h"
#include "platform/system.h"
#include "runtime/ioerr.h"
#include "runtime/textdb.h"
#include "runtime/umgebung.h"
#include "runtime/zustand.h"
#include "support/antworten.h"
#include "support/temp_drives.h"
#include "support/testtexte.h"

namespace {

using testing::HasSubstr;
using testing_felmor::Antworten;
namespace f = felmor;

// The child process tells what happened on its standard error.
void melde_fenster(QDialog* d) {
    // The UTF-8 buffers are temporaries that live until the end of this statement, long enough for
    // fprintf to read them.
    std::fprintf(stderr, "[%s|%s]\n", d->windowTitle().toUtf8().constData(),
                 d->findChild<QLabel*>("Label1")->text().toUtf8().constData());
}
void ende() {
    std::fprintf(stderr, "ende art=%d ort=%d code=%d\n", f::stamm.fehler_art(),
                 f::stamm.fehler_nummer(), f::stamm.fehler_code());
}
int g_ende_aufrufe = 0;
void zaehle_ende() {
    ++g_ende_aufrufe;
}

class Ioerr : public ::testing::Test {
protected:
    void SetUp() override {
        testing_felmor::make_dirs(laufwerke.host('C', "ZARUZORI"));
        testing_felmor::schreibe_testtexte(laufwerke, testing_felmor::kFensterTexte);
        platform::seams::set_free_bytes('C', 20000000);
        g_ende_aufrufe = 0;
    }
    // The text index is global and would otherwise carry over into the next test.
    void TearDown() override { f::textdb_zuruecksetzen(); }

    // In the child: the start-up check with the exit handler ende, then one window
    // answered with OK and logged.
    static void vorbereiten(Antworten& antworten) {
        // This call makes ende the exit handler; a child that leaves it out prints no line from
        // ende.
        f::pruef_umgebung(&ende);
        antworten.dann([](QDialog* d) {
            melde_fenster(d);
            Antworten::klicke(d, "button_ok");
        });
    }

    testing_felmor::TempDrives laufwerke;
};

TEST_F(Ioerr, PruefWithoutPendingErrorReturns) {
    platform::set_io_result(0);
    // The stale 5 shows that the check overwrites io_fehler with 0 even when no error is pending.
    f::io_fehler = 5;
    f::ioerr_pruef(1);
    EXPECT_EQ(f::io_fehler, 0);
}

// The failed reset leaves its error pending until ioerr_pruef picks it up. The argument 1 is the
// place and 2 the code; the window pads them to four and three characters.
TEST_F(Ioerr, FailedOpenEndsTheProgramThroughTheOrderlyStop) {
    // The exit handler runs once from the routine and once as termination procedure.
    EXPECT_EXIT(
        {
            Antworten antworten;
            vorbereiten(antworten);
            platform::File datei;
            datei.assign("\\ZARUZORI\\fehlt.dat");
            datei.reset(1);
            f::ioerr_pruef(1);
        },
        testing::ExitedWithCode(0),
        HasSubstr("[Schwerer Dateifehler|Dateifehler bei    1:  2]\n"
                  "ende art=2 ort=1 code=2\n"
                  "ende art=2 ort=1 code=2\n"));
}

// 70000 - 65536 = 4464 is what remains in 16 bits. The window shows the full value, as its width
// of three is a minimum.
TEST_F(Ioerr, LargeCodeIsShownInFullAndStoredAsItsLow16Bits) {
    EXPECT_EXIT(
        {
            Antworten antworten;
            vorbereiten(antworten);
            f::ioerr_abbruch(-12, 70000);
        },
        testing::ExitedWithCode(0),
        HasSubstr("[Schwerer Dateifehler|Dateifehler bei  -12:70000]\n"
                  "ende art=2 ort=-12 code=4464\n"));
}

TEST_F(Ioerr, AbortBeforeTheStartUpCheckSkipsTheExitHandler) {
    EXPECT_EXIT(
        {
            Antworten antworten;
            antworten.dann([](QDialog* d) {
                melde_fenster(d);
                Antworten::klicke(d, "button_ok");
            });
            f::ioerr_abbruch(3, 5);
        },
        testing::ExitedWithCode(0), testing::Not(HasSubstr("ende art=")));
}

TEST_F(Ioerr, ProgramErrorIsReportedAndTheCallerGoesOn) {
    ASSERT_TRUE(f::lade_textindex("\\ZARUZORI\\TDB"));
    f::ende_routine = &zaehle_ende;
    Antworten antworten;
    antworten.klick("button_ok");
    // The number is stored as the place with code 0, and the kind is 4 where file errors have 2.
    f::progfehler(9101);
    ASSERT_EQ(antworten.gezeigt.size(), 1u);
    EXPECT_EQ(antworten.gezeigt[0].titel, "");
    EXPECT_EQ(antworten.gezeigt[0].text, "Programmfehler Nr. 9101");
    EXPECT_EQ(f::stamm.fehler_art(), 4);
    EXPECT_EQ(f::stamm.fehler_nummer(), 9101);
    EXPECT_EQ(f::stamm.fehler_code(), 0);
    EXPECT_EQ(g_ende_aufrufe, 1);

    f::ende_routine = &f::tu_nichts;  // the empty hook is not called
    antworten.klick("button_ok");
    f::progfehler(1);
    EXPECT_EQ(g_ende_aufrufe, 1);
}

}  // namespace
