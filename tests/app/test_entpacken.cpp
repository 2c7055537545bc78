// The extraction of the installation package, the documents and the sample backup.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/entpacken.h"
#include "paket/format.h"
#include "platform/codepage.h"
#include "platform/codes.h"
#include "platform/drives.h"
#include "platform/file.h"
#include "platform/seams.h"
#include "runtime/textdb.h"
#include "runtime/zustand.h"
#include "setup_hilfen.h"
#include "support/antworten.h"
#include "support/prozess.h"
#include "support/temp_drives.h"
#include "tools/pack/packer.h"

using namespace felmor;
using namespace testing_felmor;

namespace {

const char* const kDokumente[] = {
    "FELMOR-Handbuch.pdf",
    "Informationen zu FELMOR-Demo.pdf",
    "Ratgeber für Vereinsbuchführung.pdf",
    "Struktur des Kontenrahmens.pdf",
};

QString fehlertext(const std::string& schritt_code, const std::string& name) {
    return QString::fromLatin1("Probleme bei der Installation;Fehler :") +
           QString::fromStdString(schritt_code + name) +
           QString::fromLatin1(" Bitte wenden Sie sich an TREVIN");
}

// The medium on D:\MEDIUM, the target drive C: with its folder tree.
struct Entpacken : ::testing::Test {
    TempDrives t;
    std::string medium;
    std::vector<std::string> zeilen;

    void SetUp() override {
        t.add_drive('D');
        medium = t.host('D', "MEDIUM");
        make_dirs(medium);
        for (const char* o : {"BUCH", "TDB", "EXPORT", "BILDER", "SEPA", "SPOOL"})
            make_dirs(t.host('C', std::string("ZARUZORI/") + o));
        quellpfad = "D:\\MEDIUM\\";
    }

    void entpacke_paket() {
        entpacke([this](const std::string& z) { zeilen.push_back(z); });
    }
    std::string ziel(const std::string& rest) const { return t.host('C', rest); }
};

}  // namespace

TEST_F(Entpacken, WritesEveryEntryByteForByte) {
    const std::string gross = muster(40000, 1);  // three blocks, the last one short
    write_file(ziel("ZARUZORI/LEER.DAT"), "alter Inhalt");
    schreib_medium(medium, packe({textdatenbank(),
                                  {"\\ZARUZORI\\FELMOR.EXE", gross},
                                  {"", ""},
                                  {"\\ZARUZORI\\LEER.DAT", ""},
                                  {"ZARUZORI\\BILDER\\logo.bmp", muster(16384, 2)},
                                  {"\\ZARUZORI\\gr\xF6\xDF"
                                   "e.txt",
                                   "klein"}}));
    Antworten a;
    entpacke_paket();
    EXPECT_TRUE(lauf_ok);
    EXPECT_EQ(read_file(ziel("ZARUZORI/TDB/text.txt")), demo_texte());
    EXPECT_EQ(read_file(ziel("ZARUZORI/FELMOR.EXE")), gross);
    EXPECT_TRUE(exists(ziel("ZARUZORI/LEER.DAT")));
    EXPECT_EQ(read_file(ziel("ZARUZORI/LEER.DAT")), "");
    EXPECT_EQ(read_file(ziel("ZARUZORI/BILDER/logo.bmp")), muster(16384, 2));
    EXPECT_EQ(read_file(ziel("ZARUZORI/größe.txt")), "klein");
    EXPECT_EQ(zeilen, (std::vector<std::string>{
                          "\\ZARUZORI\\TDB\\text.txt wird kopiert",
                          "\\ZARUZORI\\FELMOR.EXE wird kopiert",
                          "\\ZARUZORI\\LEER.DAT wird kopiert",
                          "ZARUZORI\\BILDER\\logo.bmp wird kopiert",
                          "\\ZARUZORI\\gr\xF6\xDF"
                          "e.txt wird kopiert",
                          "Alle Programmdateien erfolgreich kopiert",
                      }));
    EXPECT_EQ(akt_lw, "C:");  // the start-up check ran after the first entry
    EXPECT_TRUE(a.gezeigt.empty());
}

TEST_F(Entpacken, EmptyPackageStillCopiesDocumentsAndStagesTheBackup) {
    schreib_medium(medium, packe({}));
    for (int i = 0; i < 3; ++i)  // the fourth document is missing from the medium
        write_file(medium + "/" + kDokumente[i], std::string("PDF ") + kDokumente[i]);
    write_file(medium + "/MOR00000.W01", muster(300, 3));
    write_file(medium + "/MOR00000.001", muster(20000, 4));
    t.add_drive('E');
    ASSERT_EQ(platform::change_directory("E:\\"), 0);
    make_dirs(t.host('E', "ZARUZORI"));
    Antworten a;
    entpacke_paket();
    EXPECT_TRUE(lauf_ok);
    EXPECT_EQ(akt_lw, "");  // no start-up check without an entry
    EXPECT_EQ(zeilen, (std::vector<std::string>{"Alle Programmdateien erfolgreich kopiert"}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(read_file(t.host('E', std::string("ZARUZORI/") + kDokumente[i])),
                  std::string("PDF ") + kDokumente[i]);
    EXPECT_FALSE(exists(t.host('E', std::string("ZARUZORI/") + kDokumente[3])));
    // The sample backup goes to drive C: whatever the target drive.
    EXPECT_EQ(read_file(ziel("WSICH-FELMORD/MOR00000.W01")), muster(300, 3));
    EXPECT_EQ(read_file(ziel("WSICH-FELMORD/MOR00000.001")), muster(20000, 4));
    EXPECT_TRUE(a.gezeigt.empty());
}

TEST_F(Entpacken, MediumWithoutSampleBackupLeavesDriveCAlone) {
    schreib_medium(medium, packe({}));
    write_file(medium + "/MOR00000.001", "nur der zweite Band");
    entpacke_paket();
    EXPECT_TRUE(lauf_ok);
    EXPECT_FALSE(exists(ziel("WSICH-FELMORD")));
}

TEST_F(Entpacken, PdfInUseIsLeftAsItIsAndTheRunGoesOn) {
    write_file(ziel("ZARUZORI/FELMOR-Handbuch.pdf"), "offen im Betrachter");
    schreib_medium(medium, packe({textdatenbank(),
                                  {"\\ZARUZORI\\FELMOR-Handbuch.pdf", muster(20000, 5)},
                                  {"\\ZARUZORI\\danach.txt", "danach"}}));
    Child betrachter("halte_datei", {"C:\\ZARUZORI\\FELMOR-Handbuch.pdf", "2"});
    ASSERT_TRUE(betrachter.bereit());
    Antworten a;
    entpacke_paket();
    EXPECT_TRUE(lauf_ok);
    betrachter.release();  // on Windows no one else reads a file held for writing
    EXPECT_EQ(read_file(ziel("ZARUZORI/FELMOR-Handbuch.pdf")), "offen im Betrachter");
    EXPECT_EQ(read_file(ziel("ZARUZORI/danach.txt")), "danach");
    EXPECT_TRUE(a.gezeigt.empty());
}

TEST_F(Entpacken, OtherFileInUseStopsTheRun) {
    write_file(ziel("ZARUZORI/FELMOR.EXE"), "laeuft");
    schreib_medium(medium, packe({textdatenbank(), {"\\ZARUZORI\\FELMOR.EXE", "neu"}}));
    Child programm("halte_datei", {"C:\\ZARUZORI\\FELMOR.EXE", "2"});
    ASSERT_TRUE(programm.bereit());
    Antworten a;
    a.klick("OK");
    entpacke_paket();
    EXPECT_FALSE(lauf_ok);
    ASSERT_EQ(a.gezeigt.size(), 1u);
    EXPECT_EQ(a.gezeigt[0].text, fehlertext("6/32", "\\ZARUZORI\\FELMOR.EXE"));
    programm.release();
    EXPECT_EQ(read_file(ziel("ZARUZORI/FELMOR.EXE")), "laeuft");
}

// Each failure: its message, lauf_ok false, nothing of the failing entry (no part of it, no
// temporary file), nothing after it, no documents.
TEST_F(Entpacken, FailuresAreReportedWithStepCodeAndName) {
    const PaketBytes gut = packe({textdatenbank(),
                                  {"\\ZARUZORI\\zwei.bin", muster(40000, 6)},
                                  {"\\ZARUZORI\\drei.txt", "drei"}});
    const std::size_t tdb = gut.daten.size() - (40000 + 3 * 2) - (4 + 2);  // entry 1's blocks
    struct Fall {
        const char* was;
        PaketBytes paket;
        const char* code;  // step/code
        std::string name;
    };
    PaketBytes zu_viele = gut, index_kurz = gut, block_lang = gut, daten_kurz = gut,
               name_lang = gut, ordner = packe({textdatenbank(), {"\\ZARUZORI\\NEU\\x.dat", "x"}});
    zu_viele.index[0] = 31;
    index_kurz.index.resize(1000);
    block_lang.daten[tdb] = 0x01;
    block_lang.daten[tdb + 1] = 0x40;  // 16385
    daten_kurz.daten.resize(tdb + 2 + 16384 + 2 + 100);
    name_lang.index[1 + 63] = 61;  // entry 2
    for (int i = 0; i < 60; ++i) name_lang.index[1 + 63 + 1 + i] = 'N';
    const std::string tdb_name = "\\ZARUZORI\\TDB\\text.txt", zwei = "\\ZARUZORI\\zwei.bin";
    const std::vector<Fall> faelle = {
        {"count above 30", zu_viele, "3/13", tdb_name},
        {"short index", index_kurz, "3/100", tdb_name},
        {"name longer than 60", name_lang, "3/13", std::string(60, 'N')},
        {"block above 16384", block_lang, "4/13", zwei},
        {"data end early", daten_kurz, "4/100", zwei},
        {"write fails", gut, "5/112", zwei},
        {"flush fails", gut, "5/162", zwei},
        {"rename fails", gut, "6/19", zwei},
        {"folder missing", ordner, "6/3", "\\ZARUZORI\\NEU\\x.dat"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        textdb_zuruecksetzen();  // each case a run of its own, which has not opened it yet
        for (const char* d : {"ZARUZORI/TDB/text.txt", "ZARUZORI/zwei.bin", "ZARUZORI/drei.txt"})
            std::filesystem::remove(ziel(d));
        schreib_medium(medium, f.paket);
        write_file(medium + "/FELMOR-Handbuch.pdf", "PDF");
        using platform::seams::Op;
        if (std::string(f.was) == "write fails") {
            // The writes of the text database, then the first block of zwei.bin.
            const int tdb_bloecke = static_cast<int>((demo_texte().size() + 16383) / 16384);
            platform::seams::inject_fault(Op::kWrite, tdb_bloecke + 2, platform::kDiskFull);
        }
        // The second file of each kind is zwei.bin's.
        if (std::string(f.was) == "flush fails")
            platform::seams::inject_fault(Op::kFlush, 2, platform::kMediumFailed);
        if (std::string(f.was) == "rename fails")
            platform::seams::inject_fault(Op::kRename, 2, platform::kWriteProtected);
        Antworten a;
        a.klick("OK");
        entpacke_paket();
        platform::seams::clear_faults();
        EXPECT_FALSE(lauf_ok);
        ASSERT_EQ(a.gezeigt.size(), 1u);
        EXPECT_EQ(a.gezeigt[0].text, fehlertext(f.code, f.name));
        EXPECT_FALSE(exists(ziel("ZARUZORI/zwei.bin")));
        EXPECT_FALSE(exists(ziel("ZARUZORI/~zwei.bin")));
        EXPECT_FALSE(exists(ziel("ZARUZORI/drei.txt")));
        EXPECT_FALSE(exists(ziel("ZARUZORI/FELMOR-Handbuch.pdf")));
    }
}

TEST_F(Entpacken, MissingPackageFiles) {
    Antworten a;
    a.klick("OK").klick("OK");
    entpacke_paket();
    EXPECT_FALSE(lauf_ok);
    write_file(medium + "/f_elmoD.dat", "");
    entpacke_paket();
    EXPECT_FALSE(lauf_ok);
    ASSERT_EQ(a.gezeigt.size(), 2u);
    EXPECT_EQ(a.gezeigt[0].text, fehlertext("1/2", ""));
    EXPECT_EQ(a.gezeigt[1].text, fehlertext("2/2", ""));
}

TEST_F(Entpacken, FailedStartUpCheckEndsTheExtraction) {
    schreib_medium(medium, packe({{"\\ZARUZORI\\eins.txt", "1"}, {"\\ZARUZORI\\zwei.txt", "2"}}));
    Antworten a;
    a.klick("OK");
    entpacke_paket();
    EXPECT_FALSE(lauf_ok);
    ASSERT_EQ(a.gezeigt.size(), 1u);
    EXPECT_EQ(a.gezeigt[0].text, "DATEIEN fehlen; führen Sie bitte den SETUP-Lauf nochmals durch.");
    EXPECT_EQ(read_file(ziel("ZARUZORI/eins.txt")), "1");
    EXPECT_FALSE(exists(ziel("ZARUZORI/zwei.txt")));
}

// An update: each old program file stays whole until its new one is whole and on the disk,
// and what an interrupted run left under temporary names goes.
TEST_F(Entpacken, TheOldFileStaysUntilTheNewOneIsWhole) {
    write_file(ziel("ZARUZORI/FELMOR.EXE"), "die alte Version");
    write_file(ziel("ZARUZORI/~FELMOR.EXE"), "Rest eines Laufs");
    write_file(ziel("ZARUZORI/~FELMOR-Handbuch.pdf"), "Rest");
    make_dirs(ziel("WSICH-FELMORD"));
    write_file(ziel("WSICH-FELMORD/~MOR00000.001"), "Rest");
    const std::string neu = muster(40000, 7);
    schreib_medium(medium, packe({textdatenbank(), {"\\ZARUZORI\\FELMOR.EXE", neu}}));
    // The second block of the new program file cannot be written.
    const int tdb_bloecke = static_cast<int>((demo_texte().size() + 16383) / 16384);
    platform::seams::inject_fault(platform::seams::Op::kWrite, tdb_bloecke + 2,
                                  platform::kDiskFull);
    Antworten a;
    a.klick("OK");
    entpacke_paket();
    platform::seams::clear_faults();
    EXPECT_FALSE(lauf_ok);
    EXPECT_EQ(read_file(ziel("ZARUZORI/FELMOR.EXE")), "die alte Version");
    for (const char* rest : {"ZARUZORI/~FELMOR.EXE", "ZARUZORI/~FELMOR-Handbuch.pdf",
                             "WSICH-FELMORD/~MOR00000.001"})
        EXPECT_FALSE(exists(ziel(rest))) << rest;

    // The next run (a process of its own, which has not opened the text database yet).
    textdb_zuruecksetzen();
    entpacke_paket();
    EXPECT_TRUE(lauf_ok);
    EXPECT_TRUE(read_file(ziel("ZARUZORI/FELMOR.EXE")) == neu);
}

// A folder, or a read-only file, where a program file goes: reported as the creation of
// the target, as before.
TEST_F(Entpacken, ATargetThatCannotBeReplacedIsReported) {
    make_dirs(ziel("ZARUZORI/ORDNER.EXE"));
    schreib_medium(medium, packe({textdatenbank(), {"\\ZARUZORI\\ORDNER.EXE", "neu"}}));
    Antworten a;
    a.klick("OK");
    entpacke_paket();
    EXPECT_FALSE(lauf_ok);
    ASSERT_EQ(a.gezeigt.size(), 1u);
    EXPECT_EQ(a.gezeigt[0].text, fehlertext("6/5", "\\ZARUZORI\\ORDNER.EXE"));
    EXPECT_FALSE(exists(ziel("ZARUZORI/~ORDNER.EXE")));
}

// One rule for the names of the entries: what felmor-pack check calls damage, the extraction
// refuses before it writes anything (step 3, code 123 and the name; 5 for a target among the
// user's books, backups and the program's state), and felmor-pack pack refuses to store; what
// check passes, the extraction writes on the target drive.
TEST_F(Entpacken, CheckPackAndTheExtractionAgreeOnEntryNames) {
    struct Fall {
        std::string name;  // Windows-1252
        bool gut;
        int code = platform::kInvalidName;
    };
    constexpr int kGeschuetzt = platform::kAccessDenied;
    const Fall faelle[] = {
        {"\\ZARUZORI\\x.txt", true},
        {"\\ZARUZORI\\BUCHHALTUNG.PDF", true},
        {"\\ZARUZORI\\BUCH.TXT", true},
        {"\\ZARUZORI\\SEPA\\BUCH", true},
        {"\\ZARUZORI\\ss.dat.txt", true},
        {"\\ZARUZORI\\bbb", true},
        {"\\ZARUZORI\\bbbx", true},
        {"\\ZARUZORI\\dddd", true},
        {"\\ZARUZORI\\TDB\\ss.dat", true},
        {"\\WSICH-FELMORD2.TXT", true},
        {"\\ZARUZORI\\Hilfe~Texte.pdf", true},
        {"\\ZARUZORI\\BUCH\\STAMM.DAT", false, kGeschuetzt},
        {"ZARUZORI\\BUCH\\STAMM.DAT", false, kGeschuetzt},
        {"\\zaruzori\\buch\\planein.dat", false, kGeschuetzt},
        {"\\ZaRuZoRi\\BuCh\\NEU.DAT", false, kGeschuetzt},
        {"\\ZARUZORI\\BUCH", false, kGeschuetzt},
        {"\\ZARUZORI\\BUCH\\", false, kGeschuetzt},
        {"\\ZARUZORI\\.\\BUCH\\STAMM.DAT", false, kGeschuetzt},
        {"\\ZARUZORI\\TDB\\..\\BUCH\\STAMM.DAT", false, kGeschuetzt},
        {"\\ZARUZORI\\BUCH.\\STAMM.DAT", false, kGeschuetzt},
        {"\\ZARUZORI\\BUCH \\STAMM.DAT", false, kGeschuetzt},
        {"\\..\\ZARUZORI\\BUCH\\STAMM.DAT", false, kGeschuetzt},
        {"\\WSICH-FELMORD\\MOR00001.001", false, kGeschuetzt},
        {"\\wsich-felmord\\mor00001.w01", false, kGeschuetzt},
        {"\\WSICH-FELMORD", false, kGeschuetzt},
        {"\\WSICH-FELMORD\\NEU\\X.TXT", false, kGeschuetzt},
        {"\\ZARUZORI\\ss.dat", false, kGeschuetzt},
        {"\\ZARUZORI\\SS.DAT.", false, kGeschuetzt},
        {"\\ZARUZORI\\bbb1", false, kGeschuetzt},
        {"\\ZARUZORI\\BBB100", false, kGeschuetzt},
        {"\\ZARUZORI\\ddd", false, kGeschuetzt},
        {"\\ZARUZORI\\INSTALL.LOG", false, kGeschuetzt},
        {"\\zaruzori\\install.log", false, kGeschuetzt},
        {"\\ZARUZORI/BUCH\\STAMM.DAT", false, kGeschuetzt},
        // Short names: Windows may give them to a longer name (WSICH-FELMORD is WSICH-~1).
        {"\\WSICH-~1\\MOR00001.001", false},
        {"\\WSIC~K2A\\MOR00001.001", false},
        {"\\ZARUZORI\\~STAMM.DAT", false},
        {"\\ZARUZORI\\FELMOR~1.EXE", false},
        {"ZARUZORI\\ohne_wurzel.txt", true},
        {"\\ZARUZORI\\.versteckt", true},
        {"\\ZARUZORI\\CONFIG.SYS", true},
        {"\\ZARUZORI\\COM10.TXT", true},
        {"\\ZARUZORI\\NULL.DAT", true},
        {"\\ZARUZORI\\ a b.txt", true},
        {"\\ZARUZORI\\gr\xF6\xDF"
         "e.txt",
         true},
        {"Z:\\tmp\\X.TXT", false},
        {"d:\\X.TXT", false},
        {"C:X.TXT", false},
        {"\\..\\X.TXT", false},
        {"\\ZARUZORI\\..\\..\\X.TXT", false},
        {"..", false},
        {"\\\\rechner\\freigabe\\X.TXT", false},
        {"\\ZARUZORI\\\\X.TXT", false},
        {"\\ZARUZORI\\", false},
        {"\\ZARUZORI\\.\\X.TXT", false},
        {"\\ZARUZORI\\X.TXT.", false},
        {"\\ZARUZORI\\X.TXT ", false},
        {"\\ZARUZORI.\\X.TXT", false},
        {"\\ZARUZORI\\CON", false},
        {"\\ZARUZORI\\nul.txt", false},
        {"\\ZARUZORI\\Aux .dat", false},
        {"\\ZARUZORI\\COM1.DAT", false},
        {"\\ZARUZORI\\com\xB9", false},
        {"\\LPT9\\X.TXT", false},
        {"\\ZARUZORI\\a/b", false},
        {"/ZARUZORI/X.TXT", false},
        {"\\ZARUZORI\\a|b", false},
        {"\\ZARUZORI\\a*", false},
        {"\\ZARUZORI\\a\x01"
         "b",
         false},
    };
    const PaketBytes vorlage =
        packe({textdatenbank(), {"\\ZARUZORI\\platzhalter", "Inhalt"}});
    write_file(t.base() + "/inhalt", "Inhalt");
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        PaketBytes p = vorlage;
        felmor::PaketIndex idx;
        std::copy(p.index.begin(), p.index.end(), idx.bytes.begin());
        idx.set_name(2, f.name);
        p.index.assign(idx.bytes.begin(), idx.bytes.end());
        schreib_medium(medium, p);
        textdb_zuruecksetzen();
        std::filesystem::remove_all(ziel("ZARUZORI/TDB/text.txt"));

        std::ostringstream aus, fehler;
        const int geprueft = felmor::felmor_pack({"check", medium}, aus, fehler);
        write_file(t.base() + "/m.manifest",
                   "\\ZARUZORI\\TDB\\text.txt\tinhalt\n" + platform::cp1252_to_utf8(f.name) +
                       "\tinhalt\n");
        const int gepackt =
            felmor::felmor_pack({"pack", t.base() + "/m.manifest", t.base() + "/gepackt"}, aus, fehler);
        EXPECT_EQ(geprueft, f.gut ? felmor::kExitOk : felmor::kExitAbgelehnt) << fehler.str();
        EXPECT_EQ(gepackt, geprueft) << fehler.str();

        Antworten a;
        if (!f.gut) a.klick("OK");
        entpacke_paket();
        EXPECT_EQ(lauf_ok, f.gut);
        if (f.gut) {
            EXPECT_TRUE(a.gezeigt.empty());
            platform::File datei;
            datei.assign("C:" + std::string(f.name[0] == '\\' ? "" : "\\") + f.name);
            datei.reset(1, 0);
            EXPECT_EQ(platform::io_result(), 0);
            EXPECT_EQ(datei.size(), 6);
        } else {
            ASSERT_EQ(a.gezeigt.size(), 1u);
            EXPECT_EQ(a.gezeigt[0].text,
                      fehlertext("3/" + std::to_string(f.code), platform::cp1252_to_utf8(f.name)));
            EXPECT_FALSE(exists(ziel("ZARUZORI/TDB/text.txt")));
        }
    }
}

// Entries that name the same file, in any spelling: the extraction writes them in turn, so the
// later content stays (the text database too, which the start-up check holds open), and no
// entry waits for an earlier one; felmor-pack check warns and calls the package sound, and
// felmor-pack pack refuses to list a file twice.
TEST_F(Entpacken, TheSameTargetTwiceEndsWithTheLaterContent) {
    std::string andere_texte = demo_texte();
    andere_texte.back() = static_cast<char>(andere_texte.back() ^ 1);
    struct Fall {
        std::vector<PaketDatei> dateien;
        std::string ziel;  // the Windows path of the file written twice
        std::string inhalt;
        std::string warnung;
    };
    const Fall faelle[] = {
        {{textdatenbank(), {"\\ZARUZORI\\A.EXE", "erst"}, {"\\ZARUZORI\\A.EXE", "dann"}},
         "C:\\ZARUZORI\\A.EXE",
         "dann",
         "Eintrag 3 (\\ZARUZORI\\A.EXE) nennt dieselbe Datei wie Eintrag 2"},
        {{textdatenbank(),
          {"\\ZARUZORI\\A.EXE", "erst"},
          {"zaruzori\\a.exe", "dann"},
          {"\\ZARUZORI\\B.EXE", "b"},
          {"\\Zaruzori\\A.exe", "zuletzt"}},
         "C:\\ZARUZORI\\A.EXE",
         "zuletzt",
         "Eintrag 5 (\\Zaruzori\\A.exe) nennt dieselbe Datei wie Eintrag 3"},
        {{textdatenbank(), {"\\ZARUZORI\\A.EXE", "a"}, {"\\zaruzori\\tdb\\TEXT.TXT", andere_texte}},
         "C:\\ZARUZORI\\TDB\\text.txt",
         andere_texte,
         "Eintrag 3 (\\zaruzori\\tdb\\TEXT.TXT) nennt dieselbe Datei wie Eintrag 1"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.warnung);
        textdb_zuruecksetzen();
        for (const char* ordner : {"ZARUZORI/TDB", "ZARUZORI"})
            for (const auto& e : std::filesystem::directory_iterator(ziel(ordner)))
                if (!e.is_directory()) std::filesystem::remove(e.path());
        schreib_medium(medium, packe(f.dateien));

        std::ostringstream aus, fehler;
        EXPECT_EQ(felmor::felmor_pack({"check", medium}, aus, fehler), felmor::kExitOk);
        EXPECT_NE(fehler.str().find("Warnung: " + f.warnung), std::string::npos) << fehler.str();
        std::string manifest;
        for (std::size_t i = 0; i < f.dateien.size(); ++i) {
            const std::string quelle = t.base() + "/quelle" + std::to_string(i);
            write_file(quelle, f.dateien[i].inhalt);
            manifest += platform::cp1252_to_utf8(f.dateien[i].name) + "\t" + quelle + "\n";
        }
        write_file(t.base() + "/m.manifest", manifest);
        EXPECT_EQ(felmor::felmor_pack({"pack", t.base() + "/m.manifest", t.base() + "/gepackt"},
                                      aus, fehler),
                  felmor::kExitAbgelehnt);
        EXPECT_NE(fehler.str().find("nennt dieselbe Datei wie Zeile"), std::string::npos);

        Antworten a;
        entpacke_paket();
        EXPECT_TRUE(lauf_ok);
        EXPECT_TRUE(a.gezeigt.empty());
        platform::File datei;
        datei.assign(f.ziel);
        datei.reset(1, 0);
        ASSERT_EQ(platform::io_result(), 0);
        std::string inhalt(static_cast<std::size_t>(datei.size()), '\0');
        datei.block_read(inhalt.data(), inhalt.size(), nullptr);
        datei.close();
        EXPECT_EQ(platform::io_result(), 0);
        EXPECT_EQ(inhalt, f.inhalt);
        // One file of that name, nothing left under a temporary name.
        const std::string blatt = f.ziel.substr(f.ziel.rfind('\\') + 1);
        int gleichnamige = 0;
        for (const auto& e : std::filesystem::recursive_directory_iterator(ziel("ZARUZORI"))) {
            const std::string n = e.path().filename().string();
            EXPECT_NE(n[0], '~') << n;
            gleichnamige += platform::cp1252_upper(n) == platform::cp1252_upper(blatt);
        }
        EXPECT_EQ(gleichnamige, 1);
        // The texts are those of the later database.
        EXPECT_FALSE(hol_text('U', 2301, "").empty());
    }
}
