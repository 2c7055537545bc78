// The viewer's grid read from a list file: the header, the lines in order, and where the
// reading stops on a failure.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/codes.h"
#include "platform/file.h"
#include "platform/seams.h"
#include "support/temp_drives.h"
#include "table/gitter.h"
#include "table/spalten.h"

using namespace felmor;
using namespace testing_felmor;

namespace {

// Checks how a list file on disk becomes a grid of cell texts, and what is left when reading
// breaks off. Records are joined into raw file bytes, and the fixture's lies writes them, fills
// the header, opens the file and reads. Nothing in lies asks for the I/O result after the reading,
// so the tests can still collect a pending code. Faults have to be injected before lies is called.
ListenSatz zeile(const std::string& text) {
    ListenSatz s;
    s.set_text(text);
    return s;
}

std::string als_datei(const std::vector<ListenSatz>& saetze) {
    std::string bytes;
    for (const ListenSatz& s : saetze) bytes.append(s.bytes.begin(), s.bytes.end());
    return bytes;
}

struct Gitter : ::testing::Test {
    TempDrives t;
    ListenKopf kopf;
    platform::File datei;

    // A list of two columns (stop 6, line width 12) of zeilen lines in the file given.
    GitterZellen lies(const std::string& bytes, std::uint16_t zeilen) {
        write_file(t.host('C', "bbb1"), bytes);
        kopf.zeilen = zeilen;
        kopf.stopps = Stopps{6};
        kopf.zeilen_breite = 12;
        kopf.ueberschrift = "~Nr. \xB3Text~";
        // Stop 6 in a line of 12 gives widths 5 and 6: the stop's own position belongs to neither
        // column. Count and widths must come from the same computation.
        const Spalten s = berechne_spalten(kopf.zeilen_breite, kopf.stopps);
        kopf.spalten = s.anzahl;
        kopf.breiten = s.breiten;
        datei.assign("C:\\bbb1");
        datei.reset(kListenSatzGroesse, 2);
        EXPECT_EQ(platform::io_result(), 0);
        ListenSatz puffer;
        return lies_gitter(datei, puffer, kopf, false);
    }
};

const std::string kDrei = als_datei({zeile("1 ~a~\xB3 eins"), zeile("2    \xB3zwei"), zeile("3")});

}  // namespace

TEST_F(Gitter, TheHeaderAndEveryLineInOrder) {
    const GitterZellen g = lies(kDrei, 3);
    EXPECT_EQ(g.ort, 0);
    EXPECT_EQ(platform::io_result(), 0);
    const std::vector<std::vector<std::string>> erwartet = {
        {"      Nr. ", "Text~"},
        {"    11  a~", " eins"},
        {"    22    ", "zwei"},
        {"    33", ""},
    };
    EXPECT_EQ(g.zeilen, erwartet);
}

// Rows read before the failure are kept: two whole records and 20 bytes of a third give the header
// plus two lines, so 3 rows.
TEST_F(Gitter, AFailureStopsTheReadingWithItsCodePending) {
    struct Fall {
        const char* name;
        std::string datei;
        std::uint16_t gezaehlt;   // lines of the list
        platform::seams::Op art;  // kAny: nothing injected
        int nummer;
        std::int32_t ort;
        int code;
        std::size_t zeilen;  // rows delivered, the header included
    } faelle[] = {
        {"last record short", kDrei.substr(0, 2 * 177 + 20), 3, platform::seams::Op::kAny, 0,
         kOrtZeileLesen, platform::kReadPastEnd, 3},
        {"more lines counted than written", kDrei, 4, platform::seams::Op::kAny, 0, kOrtZeileLesen,
         platform::kReadPastEnd, 4},
        {"second read fails", kDrei, 3, platform::seams::Op::kRead, 2, kOrtZeileLesen,
         platform::kMediumFailed, 2},
        {"going to the first record fails", kDrei, 3, platform::seams::Op::kSeek, 1, kOrtErsteZeile,
         platform::kNotReady, 1},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        if (f.art != platform::seams::Op::kAny)
            platform::seams::inject_fault(f.art, f.nummer, f.code);
        const GitterZellen g = lies(f.datei, f.gezaehlt);
        // Cleared before the checks, because a failing ASSERT leaves the test at once and would
        // carry the fault into later ones.
        platform::seams::clear_faults();
        EXPECT_EQ(g.ort, f.ort);
        EXPECT_EQ(platform::io_result(), f.code);
        // Must stop the test on a mismatch, since the rows are indexed below.
        ASSERT_EQ(g.zeilen.size(), f.zeilen);
        // With a failed seek only the header row exists, so there is no row 1 to look at.
        if (f.zeilen > 1) {
            EXPECT_EQ(g.zeilen[1][1], " eins");
        }
        datei.close();
        platform::io_result();
    }
}
