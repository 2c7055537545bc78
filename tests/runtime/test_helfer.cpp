#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <chrono>
#include <filesystem>
#include <utility>
#include <vector>

#include "platform/codes.h"
#include "platform/file.h"
#include "platform/seams.h"
#include "runtime/helfer.h"
#include "runtime/zustand.h"
#include "support/temp_drives.h"

using namespace felmor;
using testing_felmor::TempDrives;
namespace fs = std::filesystem;

// The width is a minimum: 7 at width 4 gets three leading blanks, while 123456 at width 3 stays
// whole. At width 25 the result is cut, and the digit 5 at its right end is lost.
TEST(Helfer, ZahlText) {
    struct Case {
        std::int32_t wert;
        std::uint8_t breite;
        const char* text;
    } cases[] = {
        {0, 0, "0"},          {-2147483648, 0, "-2147483648"}, {7, 4, "   7"},
        {123456, 3, "123456"}, {5, 25, "                    "},  {-5, 3, " -5"},
        {1, 4, "   1"},        {42, 0, "42"},
    };
    // The unary plus turns the 8-bit width into an int; without it the stream would print a
    // character instead of the number.
    for (auto& c : cases) EXPECT_EQ(zahl_text(c.wert, c.breite), c.text) << c.wert << "/" << +c.breite;
}

TEST(Helfer, HolLeerzeichen) {
    EXPECT_EQ(hol_leerzeichen(0), "");
    EXPECT_EQ(hol_leerzeichen(3), "   ");
    // 162 is the longest run handed out: requests for 164 and 200 both come back with 162 blanks.
    EXPECT_EQ(hol_leerzeichen(162).size(), 162u);
    EXPECT_EQ(hol_leerzeichen(164).size(), 162u);
    EXPECT_EQ(hol_leerzeichen(200).size(), 162u);
}

// The tilde goes in front of the last name, after the last backslash or colon, so C:xxx becomes
// C:~xxx and stays relative to its drive.
TEST(Helfer, TheTemporaryNameIsBesideTheFile) {
    struct Fall {
        const char* pfad;
        const char* vorlaeufig;
    } faelle[] = {
        {"\\ZARUZORI\\FELMOR.EXE", "\\ZARUZORI\\~FELMOR.EXE"},
        {"C:\\WSICH-FELMORD\\MOR00000.001", "C:\\WSICH-FELMORD\\~MOR00000.001"},
        {"C:xxx", "C:~xxx"},
        {"text.txt", "~text.txt"},
    };
    for (const Fall& f : faelle) EXPECT_EQ(vorlaeufiger_name(f.pfad), f.vorlaeufig) << f.pfad;
    EXPECT_EQ(ordner_von("\\ZARUZORI\\TDB\\text.txt"), "\\ZARUZORI\\TDB");
    // A root keeps its backslash, since C: alone would mean the current folder of that drive. A
    // name without a folder gives a dot instead of an empty text.
    EXPECT_EQ(ordner_von("\\FELMOR.EXE"), "\\");
    EXPECT_EQ(ordner_von("C:\\WSICH-FELMORD"), "C:\\");
    EXPECT_EQ(ordner_von("C:xxx"), "C:.");
    EXPECT_EQ(ordner_von("text.txt"), ".");
}

// A new folder's name is written through in its parent, also when an earlier run made it.
TEST(Helfer, LegeOrdnerAnWritesTheParentThrough) {
    TempDrives t;
    // Static, so that the recording lambda can reach it without a capture; it outlives the test
    // and is therefore emptied first.
    static std::vector<std::pair<platform::seams::Op, std::string>> gesehen;
    gesehen.clear();
    platform::seams::record_changes([](const platform::seams::Change& c) {
        gesehen.emplace_back(c.op, fs::weakly_canonical(c.path).filename().string());
    });
    using O = platform::seams::Op;
    EXPECT_EQ(lege_ordner_an("\\ZARUZORI"), 0);
    EXPECT_EQ(lege_ordner_an("\\ZARUZORI\\BUCH"), 0);
    // The existing folder causes no kMkDir, yet its parent is flushed again, which is the fifth
    // entry below. The missing parent in the next call leaves neither entry.
    EXPECT_EQ(lege_ordner_an("C:\\ZARUZORI"), platform::kAlreadyExists);
    EXPECT_EQ(lege_ordner_an("\\FEHLT\\BUCH"), platform::kPathNotFound);
    platform::seams::record_changes(nullptr);
    const std::string wurzel = fs::path(t.host('C', "")).filename().string();
    EXPECT_EQ(gesehen, (std::vector<std::pair<O, std::string>>{{O::kMkDir, "ZARUZORI"},
                                                               {O::kFlush, wurzel},
                                                               {O::kMkDir, "BUCH"},
                                                               {O::kFlush, "ZARUZORI"},
                                                               {O::kFlush, wurzel}}));
    EXPECT_EQ(platform::io_result(), 0);
}

TEST(Helfer, TuNichtsIsTheEmptyHook) {
    EXPECT_FALSE(hook_gesetzt(&tu_nichts));
    EXPECT_FALSE(hook_gesetzt(nullptr));
    // Even a lambda with an empty body counts as set: the address decides, not what the routine
    // does.
    EXPECT_TRUE(hook_gesetzt([] {}));
}

class KopiereDatei : public ::testing::Test {
protected:
    TempDrives t;
    // 3 << 20 is 3145728, so the file has 3145732 bytes. A copy that dropped its last short block
    // would lose the tail.
    std::string inhalt = std::string(3 << 20, 'x') + "ende";  // several blocks
    void SetUp() override { testing_felmor::write_file(t.host('C', "quelle.dat"), inhalt); }
};

TEST_F(KopiereDatei, CopiesByteForByte) {
    t.add_drive('D');
    testing_felmor::write_file(t.host('C', "ziel.dat"), std::string(50000, 'o'));
    EXPECT_TRUE(kopiere_datei("\\quelle.dat", "\\ziel.dat"));
    EXPECT_EQ(io_fehler, 0);
    EXPECT_EQ(testing_felmor::read_file(t.host('C', "ziel.dat")), inhalt);
    EXPECT_TRUE(kopiere_datei("C:\\quelle.dat", "D:\\kopie.dat"));
    EXPECT_EQ(testing_felmor::read_file(t.host('D', "kopie.dat")), inhalt);
}

TEST_F(KopiereDatei, FreeSpaceExactlyEnoughAndOneByteShort) {
    // The copy needs the file size plus 4096 bytes: 3145732 + 4096 = 3149828. With 3149827 free it
    // is refused before a target appears, and io_fehler stays 0.
    platform::seams::set_free_bytes('C', static_cast<std::int64_t>(inhalt.size()) + 4096 - 1);
    EXPECT_FALSE(kopiere_datei("\\quelle.dat", "\\ziel.dat"));
    EXPECT_EQ(io_fehler, 0);
    EXPECT_FALSE(fs::exists(t.host('C', "ziel.dat")));
    platform::seams::set_free_bytes('C', static_cast<std::int64_t>(inhalt.size()) + 4096);
    EXPECT_TRUE(kopiere_datei("\\quelle.dat", "\\ziel.dat"));
    EXPECT_EQ(testing_felmor::read_file(t.host('C', "ziel.dat")), inhalt);
}

TEST_F(KopiereDatei, MissingSourceEmptySourceAndLongNames) {
    EXPECT_FALSE(kopiere_datei("\\fehlt.dat", "\\ziel.dat"));
    EXPECT_EQ(io_fehler, 2);
    EXPECT_FALSE(fs::exists(t.host('C', "ziel.dat")));

    testing_felmor::write_file(t.host('C', "leer.dat"), "");
    EXPECT_TRUE(kopiere_datei("\\leer.dat", "\\ziel.dat"));
    EXPECT_TRUE(fs::exists(t.host('C', "ziel.dat")));
    EXPECT_EQ(fs::file_size(t.host('C', "ziel.dat")), 0u);

    // A source path of more than 80 characters is looked for under its first 80.
    std::string kurz_name = "\\" + std::string(79, 'a');
    testing_felmor::write_file(t.host('C', std::string(79, 'a')), "kurz");
    // The backslash and 79 letters make exactly 80 characters, so the four b's fall away and the
    // short name is found.
    EXPECT_TRUE(kopiere_datei(kurz_name + "bbbb", "\\ziel2.dat"));
    EXPECT_EQ(testing_felmor::read_file(t.host('C', "ziel2.dat")), "kurz");
}

TEST_F(KopiereDatei, FailuresReportFalse) {
    EXPECT_FALSE(kopiere_datei("\\quelle.dat", "\\fehlt\\ziel.dat"));
    EXPECT_EQ(io_fehler, 3);

    // A failing read in the middle ends the copy instead of looping; the part copied is no
    // copy of the file and goes, as does the older file it replaced.
    testing_felmor::write_file(t.host('C', "ziel.dat"), "alt");
    // The second read fails, when the older target has already been overwritten; neither old nor
    // new content remains.
    platform::seams::inject_fault(platform::seams::Op::kRead, 2, 162);
    EXPECT_FALSE(kopiere_datei("\\quelle.dat", "\\ziel.dat"));
    EXPECT_EQ(io_fehler, 162);
    EXPECT_FALSE(fs::exists(t.host('C', "ziel.dat")));

    // A short write (disk full) leaves io_fehler 0 and no part either.
    platform::seams::clear_faults();
    platform::seams::inject_fault(platform::seams::Op::kWrite, 2, 112);
    EXPECT_FALSE(kopiere_datei("\\quelle.dat", "\\ziel.dat"));
    EXPECT_EQ(io_fehler, 0);
    EXPECT_FALSE(fs::exists(t.host('C', "ziel.dat")));
    EXPECT_EQ(platform::io_result(), 0);
}

// The copy keeps the source's last-write time, as a copy on Windows does; a copy whose time
// cannot be set is none.
TEST_F(KopiereDatei, TheCopyKeepsTheLastWriteTime) {
    // Whole seconds: the system's file time counts 100-nanosecond steps.
    const auto alt = std::chrono::floor<std::chrono::seconds>(fs::file_time_type::clock::now() -
                                                              std::chrono::hours(24 * 400));
    fs::last_write_time(t.host('C', "quelle.dat"), alt);
    EXPECT_TRUE(kopiere_datei("\\quelle.dat", "\\ziel.dat"));
    EXPECT_EQ(fs::last_write_time(t.host('C', "ziel.dat")), alt);

    // The data is complete by then, but the failed time alone removes the target, including the
    // good copy made above.
    platform::seams::inject_fault(platform::seams::Op::kSetTime, 1, 5);
    EXPECT_FALSE(kopiere_datei("\\quelle.dat", "\\ziel.dat"));
    EXPECT_EQ(io_fehler, 5);
    EXPECT_FALSE(fs::exists(t.host('C', "ziel.dat")));
}

// A copy to be renamed into place is written through to the disk first; one that cannot be
// written through is none.
TEST_F(KopiereDatei, ACopyWrittenThroughIsFlushedOrGone) {
    platform::seams::clear_faults();
    EXPECT_TRUE(kopiere_datei("\\quelle.dat", "\\ziel.dat"));
    EXPECT_EQ(platform::seams::operation_count(platform::seams::Op::kFlush), 0);
    EXPECT_TRUE(kopiere_datei("\\quelle.dat", "\\ziel.dat", true));
    EXPECT_EQ(platform::seams::operation_count(platform::seams::Op::kFlush), 1);
    EXPECT_EQ(testing_felmor::read_file(t.host('C', "ziel.dat")), inhalt);

    platform::seams::inject_fault(platform::seams::Op::kFlush, 1, 21);
    EXPECT_FALSE(kopiere_datei("\\quelle.dat", "\\ziel.dat", true));
    EXPECT_EQ(io_fehler, 21);
    EXPECT_FALSE(fs::exists(t.host('C', "ziel.dat")));
}

#ifndef _WIN32  // Windows gives a new file the rights of its folder
// The copy is never more open to the group and to others than what it copies, the target of
// a link included (the file read is the one that counts); its owner may still write it, as a
// medium that is read-only gives read-only sources.
TEST_F(KopiereDatei, TheCopyIsNeverMoreOpenThanItsSource) {
    using P = fs::perms;
    const mode_t vorher = ::umask(022);
    struct Fall {
        P quelle;
        P kopie;
        bool als_link;
    };
    const Fall faelle[] = {
        {P::owner_read | P::owner_write, P::owner_read | P::owner_write, false},
        {P::owner_read | P::owner_write | P::group_read,
         P::owner_read | P::owner_write | P::group_read, false},
        {P::owner_read | P::group_read | P::others_read,
         P::owner_read | P::owner_write | P::group_read | P::others_read, false},
        {P::owner_all | P::group_all | P::others_all,
         P::owner_read | P::owner_write | P::group_read | P::others_read, false},
        {P::owner_read, P::owner_read | P::owner_write, true},
    };
    const std::string quelle = t.host('C', "quelle.dat"), link = t.host('C', "link.dat");
    fs::create_symlink(quelle, link);
    for (const Fall& f : faelle) {
        SCOPED_TRACE(static_cast<int>(f.quelle));
        fs::permissions(quelle, f.quelle);
        fs::remove(t.host('C', "ziel.dat"));
        EXPECT_TRUE(kopiere_datei(f.als_link ? "\\link.dat" : "\\quelle.dat", "\\ziel.dat"));
        EXPECT_EQ(fs::status(t.host('C', "ziel.dat")).permissions() & P::mask, f.kopie);
        EXPECT_EQ(testing_felmor::read_file(t.host('C', "ziel.dat")), inhalt);
    }
    // An older file of that name keeps no right the source lacks either.
    fs::permissions(quelle, P::owner_read | P::owner_write);
    fs::permissions(t.host('C', "ziel.dat"), P::all);
    EXPECT_TRUE(kopiere_datei("\\quelle.dat", "\\ziel.dat"));
    EXPECT_EQ(fs::status(t.host('C', "ziel.dat")).permissions() & P::mask, P::owner_all);
    ::umask(vorher);
}
#endif
