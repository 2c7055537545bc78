/*
 * Drives the backup tool through create, verify, extract, list and demo data, first as functions
 * and then from the command line. Files go from a data folder into a numbered pair, a header
 * (.W01) that describes the entries and a data volume (.001) that holds their blocks back to back
 * in header order, and from there into a target folder. Some tests change bytes of a finished pair
 * or build one by hand and expect a refusal with a particular message. The two message streams
 * collect the text of all calls in a test, so err is emptied where an older message could satisfy
 * a later search.
 */
#include "tools/backup/werkzeug.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>
#include <sstream>

#include "backup/format.h"
#include "runtime/stamm.h"
#include "support/prozess.h"
#include "support/temp_drives.h"

namespace felmor::werkzeug {
namespace {

namespace fs = std::filesystem;
using testing_felmor::read_file;
using testing_felmor::write_file;

// What a restore gives back for a file: its whole records, the header record of a
// kopfsatz file cut to 14 bytes.
std::string nach_ruecksicherung(const KatalogEintrag& k, std::string inhalt) {
    // Integer division drops an incomplete last record: 132 bytes with records of 56 give 132 / 56
    // = 2, so 112 bytes stay.
    inhalt.resize(inhalt.size() / k.satzlaenge * k.satzlaenge);
    // The rest of the header record is zeroed, not removed, so the file keeps its length. The
    // check for empty content matters because the fill assumes at least one whole record.
    if (k.kopfsatz == 1 && !inhalt.empty())
        std::fill(inhalt.begin() + kKopfsatzLaenge, inhalt.begin() + k.satzlaenge, '\0');
    return inhalt;
}

// Each record is a random run of bytes followed by zeros, which gives the trimming of trailing
// zeros something to do. The fixed seed makes the same content in every run, so a failure can be
// repeated.
std::string saetze(std::size_t satzlaenge, std::size_t anzahl, unsigned saat) {
    std::mt19937 zufall(saat);
    std::string s;
    for (std::size_t i = 0; i < anzahl; ++i) {
        std::string r(satzlaenge, '\0');
        // The + 1 lets n reach both ends: 0 leaves a record of nothing but zeros, satzlaenge one
        // without zero padding.
        std::size_t n = zufall() % (satzlaenge + 1);
        for (std::size_t k = 0; k < n; ++k) r[k] = static_cast<char>(zufall());
        s += r;
    }
    return s;
}

// Directory order is unspecified, so the names are sorted before a test compares them with a list.
// A missing folder throws, so a caller that expects an empty list also requires the folder to
// exist.
std::vector<std::string> namen_in(const fs::path& ordner) {
    std::vector<std::string> namen;
    for (const auto& e : fs::directory_iterator(ordner))
        namen.push_back(e.path().filename().string());
    std::sort(namen.begin(), namen.end());
    return namen;
}

// A wrong size is reported but does not stop the test, so the copy is limited to the smaller of
// the two sizes and stays within both buffers.
SicherKopf lies_kopf(const fs::path& pfad) {
    SicherKopf k;
    std::string b = read_file(pfad.string());
    EXPECT_EQ(b.size(), kSicherKopfGroesse);
    std::copy(b.begin(), b.begin() + std::min<std::size_t>(b.size(), k.bytes.size()),
              k.bytes.begin());
    return k;
}

class Werkzeug : public ::testing::Test {
  protected:
    // Must stay the first member: the three paths below are initialised from its base folder, and
    // members are initialised in the order of declaration.
    testing_felmor::TempDrives temp;
    fs::path daten = fs::path(temp.base()) / "daten";
    fs::path sicher = fs::path(temp.base()) / "sicher";
    fs::path ziel = fs::path(temp.base()) / "ziel";
    std::ostringstream out, err;
    std::map<std::string, std::string> originale;  // by catalogue name

    // A data folder with every catalogue file but the optional ERRTEXT.DAT, with records
    // that cover the trimming and block rules.
    void SetUp() override {
        fs::create_directories(daten);
        // Every mandatory file starts out empty; the assignments below then fill five of them, so
        // the backup covers empty files too.
        for (const auto& k : datei_katalog)
            if (!k.name.empty() && k.pflicht == 1) originale[std::string(k.name)] = "";
        originale["STAMM.DAT"] = saetze(3480, 1, 1);
        // A header record of 103 'Z' and three random records, four in all. With no zeros in the
        // header record, the bytes lost after the 14th show up in the restored file.
        originale["BUCHDB.DAT"] = std::string(103, 'Z') + saetze(103, 3, 2);
        originale["RAHMEN.DAT"] = saetze(62848, 3, 3);
        originale["EIN.DAT"] = saetze(56, 5000, 4);  // three blocks
        // Two records and an incomplete third one.
        originale["KASSE.DAT"] = saetze(56, 2, 5) + std::string(20, 'x');
        for (const auto& [name, inhalt] : originale) {
            // The folder is searched without regard to case.
            std::string host = name == "KASSE.DAT" ? "kasse.dat" : name;
            write_file((daten / host).string(), inhalt);
        }
    }

    int anlegen(std::optional<std::int32_t> nummer = std::nullopt) {
        // The qualification is needed: inside the class the plain name finds this member, which
        // hides the function of the tool. Without a number the tool picks the next one itself.
        return werkzeug::anlegen(daten.string(), sicher.string(), nummer, out, err);
    }
};

TEST_F(Werkzeug, CreateThenExtractGivesBackTheFilesUnderTheFormatRules) {
    ASSERT_EQ(anlegen(), kFertig) << err.str();
    EXPECT_EQ(namen_in(sicher), (std::vector<std::string>{"MOR00001.001", "MOR00001.W01"}));
    EXPECT_NE(out.str().find("KASSE.DAT: Die letzten 20 Bytes"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("ERRTEXT.DAT fehlt und wird leer gesichert"), std::string::npos);

    SicherKopf kopf = lies_kopf(sicher / "MOR00001.W01");
    EXPECT_EQ(kopf.datei_anzahl(), 36);
    EXPECT_EQ(kopf.name(9), "\\ZARUZORI\\BUCH\\BUCHDB.DAT");
    EXPECT_EQ(kopf.kopfsatz(9), 1);
    EXPECT_EQ(kopf.satzlaenge(3), 62848);
    EXPECT_EQ(kopf.bloecke(5), 3);   // EIN.DAT
    EXPECT_EQ(kopf.bloecke(36), 0);  // ERRTEXT.DAT, saved empty
    // The record total behind the divisor: STAMM 1, RAHMEN 3, KASSE 2 without its incomplete
    // record, EIN 5000, BUCHDB 4 with its header record. The other 31 of the 36 files are empty
    // and count as one each.
    EXPECT_EQ(kopf.teiler(), berechne_teiler(1 + 3 + 2 + 5000 + 4 + 31));
    // The cast comes before the multiplication, so the product is formed in 64 bits. The volume
    // holds whole blocks and nothing else.
    EXPECT_EQ(fs::file_size(sicher / "MOR00001.001"),
              static_cast<std::uintmax_t>(blockgroesse) * kopf.summe_bloecke());
    EXPECT_FALSE(fs::exists(daten / "ERRTEXT.DAT")) << "the data folder is only read";

    ASSERT_EQ(auspacken(sicher.string(), 1, ziel.string(), out, err), kFertig) << err.str();
    for (const auto& k : datei_katalog) {
        if (k.name.empty()) continue;
        const std::string name(k.name);
        ASSERT_TRUE(fs::exists(ziel / name)) << name;
        // ERRTEXT.DAT is not in the map, so the lookup inserts an empty string, which is just what
        // its restored file must hold. The file stored as kasse.dat is expected under its
        // catalogue name.
        EXPECT_EQ(read_file((ziel / name).string()), nach_ruecksicherung(k, originale[name]))
            << name;
    }
    EXPECT_EQ(namen_in(ziel).size(), 36u) << "no temporary file stays behind";

    ASSERT_EQ(pruefen(sicher.string(), 1, out, err), kFertig) << err.str();
    EXPECT_NE(out.str().find("keine Schäden gefunden"), std::string::npos);
    ASSERT_EQ(auflisten(sicher.string(), out, err), kFertig);
    EXPECT_NE(out.str().find("MOR00001  "), std::string::npos) << out.str();
}

TEST_F(Werkzeug, RefusesABackupWithoutMandatoryFiles) {
    fs::remove(daten / "STAMM.DAT");
    fs::remove(daten / "PLANAUS.DAT");
    EXPECT_EQ(anlegen(), kAbgelehnt);
    EXPECT_NE(err.str().find("STAMM.DAT, PLANAUS.DAT"), std::string::npos) << err.str();
    // The refusal leaves no half of a pair behind, yet the folder itself must exist or the listing
    // throws.
    EXPECT_TRUE(namen_in(sicher).empty());
}

TEST_F(Werkzeug, NumbersBackupsAfterTheHighestAndNeverOverwrites) {
    ASSERT_EQ(anlegen(), kFertig);
    ASSERT_EQ(anlegen(), kFertig);
    EXPECT_TRUE(fs::exists(sicher / "MOR00002.W01"));
    // An empty data volume in lower case and without a header still counts as number 7, so the
    // next backup becomes 8. An explicit 0 is accepted although higher numbers exist.
    write_file((sicher / "mor00007.001").string(), "");
    ASSERT_EQ(anlegen(), kFertig);
    EXPECT_TRUE(fs::exists(sicher / "MOR00008.001"));
    ASSERT_EQ(anlegen(0), kFertig);
    EXPECT_TRUE(fs::exists(sicher / "MOR00000.W01"));

    const std::string vorher = read_file((sicher / "MOR00002.001").string());
    // With EIN.DAT emptied, a new backup would differ from the old one, so the comparison below
    // would notice an overwritten volume.
    write_file((daten / "EIN.DAT").string(), "");
    EXPECT_EQ(anlegen(2), kAbgelehnt);
    EXPECT_NE(err.str().find("Datensicherung MOR00002 gibt es in"), std::string::npos) << err.str();
    EXPECT_EQ(read_file((sicher / "MOR00002.001").string()), vorher);
    EXPECT_EQ(anlegen(7), kAbgelehnt) << "a lone data volume counts as taken";
}

// Byte offset of block b (1-based) of entry i in the data volume.
std::size_t block_stelle(const SicherKopf& kopf, int i, int b) {
    std::size_t bloecke = 0;
    // Entries count from 1 and lie one after the other, so the blocks of all earlier entries come
    // first. Block 2 of entry 3 starts after the blocks of entries 1 and 2 and one block of its
    // own.
    for (int j = 1; j < i; ++j) bloecke += kopf.bloecke(j);
    return (bloecke + static_cast<std::size_t>(b) - 1) * blockgroesse;
}

TEST_F(Werkzeug, VerifyAndExtractReportDamageByFileAndBlock) {
    ASSERT_EQ(anlegen(), kFertig);
    const fs::path band = sicher / "MOR00001.001";
    SicherKopf kopf = lies_kopf(sicher / "MOR00001.W01");
    std::string b = read_file(band.string());
    // Block 2 of EIN.DAT claims more records than it holds.
    b[block_stelle(kopf, 5, 2)] = '\xFF';
    write_file(band.string(), b);

    EXPECT_EQ(pruefen(sicher.string(), 1, out, err), kAbgelehnt);
    EXPECT_NE(err.str().find("Datei 5 EIN.DAT, Block 2 von 3: Satz"), std::string::npos)
        << err.str();

    // Extraction goes in header order and stops at the first damaged file: entry 5 fails, so four
    // of 36 are finished.
    EXPECT_EQ(auspacken(sicher.string(), 1, ziel.string(), out, err), kAbgelehnt);
    EXPECT_NE(err.str().find("EIN.DAT: Block 2 von 3"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("abgebrochen nach 4 von 36 Dateien"), std::string::npos) << err.str();
    // The files before it are restored; of the damaged one nothing stays, not even a
    // temporary file.
    EXPECT_EQ(namen_in(ziel),
              (std::vector<std::string>{"KASSE.DAT", "PP.DAT", "RAHMEN.DAT", "STAMM.DAT"}));

    // A data volume cut short inside the block of RAHMEN.DAT's second record.
    b.resize(block_stelle(kopf, 3, 2) + 100);
    write_file(band.string(), b);
    err.str("");
    EXPECT_EQ(pruefen(sicher.string(), 1, out, err), kAbgelehnt);
    EXPECT_NE(err.str().find("Datei 3 RAHMEN.DAT, Block 2 von 3: unvollständig"), std::string::npos)
        << err.str();
    // The cut also removes everything after this block, including the block damaged above, and the
    // report has to mention these further blocks.
    EXPECT_NE(err.str().find("weitere Blöcke"), std::string::npos) << err.str();
}

TEST_F(Werkzeug, ExtractRefusesAHeaderThatNamesAPathOutsideTheDataFolder) {
    fs::create_directories(sicher);
    // A well-formed block with one record, so that the header is the only reason for a refusal.
    BlockPacker p(56, false);
    std::string satz(56, 'A');
    p.fuege_an(reinterpret_cast<const std::uint8_t*>(satz.data()));
    write_file((sicher / "MOR00003.001").string(),
               std::string(reinterpret_cast<const char*>(p.block()), blockgroesse));
    // Parent folders written with backslashes, the same with slashes, and a folder other than the
    // data folder. Below the target the second one would be ziel/a/../../boese, which is boese
    // next to ziel, the place checked below.
    const std::string pfade[] = {"\\ZARUZORI\\BUCH\\..\\..\\boese",
                                 "\\ZARUZORI\\BUCH\\a/../../boese", "\\ETC\\boese"};
    for (const auto& pfad : pfade) {
        SicherKopf kopf;
        kopf.set_datei_anzahl(1);
        kopf.set_teiler(1);
        kopf.set_eintrag(1, 1, 56, 0, pfad);
        write_file(
            (sicher / "MOR00003.W01").string(),
            std::string(reinterpret_cast<const char*>(kopf.bytes.data()), kopf.bytes.size()));
        err.str("");
        EXPECT_EQ(auspacken(sicher.string(), 3, ziel.string(), out, err), kAbgelehnt) << pfad;
        EXPECT_NE(err.str().find("Die Kopfdatei ist beschädigt"), std::string::npos) << err.str();
        EXPECT_EQ(pruefen(sicher.string(), 3, out, err), kAbgelehnt) << pfad;
        // The target folder must not even be created, so the names have to be checked before
        // anything is written.
        EXPECT_FALSE(fs::exists(ziel)) << pfad;
        EXPECT_FALSE(fs::exists(fs::path(temp.base()) / "boese")) << pfad;
    }

    // A header file cut short is refused as well.
    write_file((sicher / "MOR00003.W01").string(), std::string(100, '\0'));
    err.str("");
    EXPECT_EQ(auspacken(sicher.string(), 3, ziel.string(), out, err), kAbgelehnt);
    EXPECT_NE(err.str().find("unvollständig (100 von 2408 Bytes)"), std::string::npos) << err.str();
}

TEST_F(Werkzeug, MessagesShowAFileNameOfTheHeaderAsUtf8WithoutControlCharacters) {
    fs::create_directories(sicher);
    BlockPacker p(56, false);
    std::string satz(56, 'A');
    p.fuege_an(reinterpret_cast<const std::uint8_t*>(satz.data()));
    std::string block(reinterpret_cast<const char*>(p.block()), blockgroesse);
    block[0] = '\x7F';  // more records than the block holds
    write_file((sicher / "MOR00004.001").string(), block);
    SicherKopf kopf;
    kopf.set_datei_anzahl(1);
    kopf.set_teiler(1);
    kopf.set_eintrag(1, 1, 56, 0, "\\ZARUZORI\\BUCH\\\xC4NDERUNG\x7F.DAT");  // Windows-1252
    write_file((sicher / "MOR00004.W01").string(),
               std::string(reinterpret_cast<const char*>(kopf.bytes.data()), kopf.bytes.size()));

    EXPECT_EQ(pruefen(sicher.string(), 4, out, err), kAbgelehnt);
    // Byte C4 is Ä in Windows-1252 and appears as U+00C4; the control character 7F appears as its
    // visible symbol U+2421. Extraction below has to show the name the same way.
    EXPECT_NE(err.str().find("Datei 1 \u00C4NDERUNG\u2421.DAT, Block 1 von 1: Satz"),
              std::string::npos)
        << err.str();
    err.str("");
    EXPECT_EQ(auspacken(sicher.string(), 4, ziel.string(), out, err), kAbgelehnt);
    EXPECT_NE(err.str().find("MOR00004: \u00C4NDERUNG\u2421.DAT: Block 1 von 1"), std::string::npos)
        << err.str();
}

TEST_F(Werkzeug, DemoDataHoldsEveryCatalogueFileAndSurvivesABackup) {
    const fs::path demo = fs::path(temp.base()) / "demo";
    ASSERT_EQ(demo_daten(demo.string(), out, err), kFertig) << err.str();
    for (const auto& k : datei_katalog) {
        if (k.name.empty()) continue;
        const fs::path f = demo / std::string(k.name);
        ASSERT_TRUE(fs::exists(f)) << k.name;
        EXPECT_EQ(fs::file_size(f) % k.satzlaenge, 0u) << k.name;
    }
    Stamm s;
    std::string stamm = read_file((demo / "STAMM.DAT").string());
    // Has to stop the test on a wrong size, because the copy below takes its length from the file
    // and not from the record.
    ASSERT_EQ(stamm.size(), kStammGroesse);
    std::copy(stamm.begin(), stamm.end(), s.bytes.begin());
    EXPECT_EQ(s.version(), "3.6");
    EXPECT_EQ(s.tonschalter(), 0);
    // The counts in the master record must agree with the files: 12 records of 570 bytes are 6840
    // bytes, and 8 for PLANAUS.DAT are 4560.
    EXPECT_EQ(fs::file_size(demo / "PLANEIN.DAT"), s.planein_anzahl() * 570u);
    EXPECT_EQ(fs::file_size(demo / "PLANAUS.DAT"), s.planaus_anzahl() * 570u);
    EXPECT_EQ(s.planein_anzahl(), 12);
    EXPECT_EQ(s.planaus_anzahl(), 8);
    EXPECT_GT(fs::file_size(demo / "BUCHDB.DAT"), 103u);
    EXPECT_EQ(fs::file_size(demo / "ERRTEXT.DAT"), 0u);

    // The header records keep their contents in the 14 bytes a backup saves, so the sample
    // backup restores the data set exactly.
    ASSERT_EQ(werkzeug::anlegen(demo.string(), sicher.string(), 0, out, err), kFertig) << err.str();
    ASSERT_EQ(auspacken(sicher.string(), 0, ziel.string(), out, err), kFertig) << err.str();
    for (const auto& k : datei_katalog) {
        if (k.name.empty()) continue;
        // Compared with the demo file itself and not with the result of nach_ruecksicherung, so
        // any byte lost in a header record fails here.
        EXPECT_EQ(read_file((ziel / std::string(k.name)).string()),
                  read_file((demo / std::string(k.name)).string()))
            << k.name;
    }

    EXPECT_EQ(demo_daten(demo.string(), out, err), kAbgelehnt)
        << "a folder with files is never filled";
}

TEST_F(Werkzeug, CommandLineExitCodes) {
    const std::string d = daten.string(), s = sicher.string();
    // The rows run in order on the same folders: the create with number 5 supplies the backup that
    // the later verify, list and extract use and that the second create with 5 collides with.
    // Wrong usage, such as the number 10000, has a code of its own, apart from a refused job such
    // as verifying the absent backup 6.
    const std::pair<std::vector<std::string>, int> faelle[] = {
        {{}, kAufruf},
        {{"copy", d}, kAufruf},
        {{"create", d}, kAufruf},
        {{"create", d, s, "--number", "10000"}, kAufruf},
        {{"create", d, s, "--number"}, kAufruf},
        {{"create", d, s, "--numbr=3"}, kAufruf},
        {{"verify", s, "seven"}, kAufruf},
        {{"extract", s, "1"}, kAufruf},
        {{"--help"}, kFertig},
        {{"create", d, s, "--number=5"}, kFertig},
        {{"verify", s, "MOR00005"}, kFertig},
        {{"list", s}, kFertig},
        {{"verify", s, "6"}, kAbgelehnt},
        {{"create", d, s, "--number", "5"}, kAbgelehnt},
        {{"extract", s, "5", (fs::path(temp.base()) / "aus").string()}, kFertig},
    };
    for (const auto& [args, code] : faelle) {
        std::string text;
        for (const auto& a : args) text += a + " ";
        EXPECT_EQ(testing_felmor::lauf(FELMOR_BACKUP_TOOL, args).code, code) << text;
    }
}

}  // namespace
}  // namespace felmor::werkzeug
