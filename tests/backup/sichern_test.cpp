// The backup run: numbering, the files it writes, the ways it fails, and the way back
// through the restore run.
#include "backup/sichern.h"

#include <QLabel>
#include <filesystem>
#include <functional>
#include <optional>

#include "backup/abgleich.h"
#include "backup/datensicher.h"
#include "backup/datensicherfrm.h"
#include "backup/format.h"
#include "backup/katalog.h"
#include "backup/sichern.h"
#include "backup/sicherzustand.h"
#include "backup/zaehler.h"
#include "platform/codes.h"
#include "platform/seams.h"
#include "runtime/zustand.h"
#include "sicherhilfe.h"

namespace testing_felmor {
namespace {

namespace f = felmor;
namespace fs = std::filesystem;
using platform::seams::Op;

std::string stand(std::int32_t letzte, std::vector<std::int32_t> kennwerte = {0, 0, 0, 0, 0}) {
    f::SicherStand s;
    s.set_letzte_nummer(letzte);
    for (int i = 1; i <= 5; ++i) s.set_kennwert(i, kennwerte[i - 1]);
    return std::string(s.bytes.begin(), s.bytes.end());
}

f::SicherStand lies_stand(const std::string& roh) {
    f::SicherStand s;
    EXPECT_EQ(roh.size(), s.bytes.size());
    std::copy_n(roh.begin(), std::min(roh.size(), s.bytes.size()), s.bytes.begin());
    return s;
}

class Sichern : public SicherTest {
protected:
    void SetUp() override {
        SicherTest::SetUp();
        laufwerk_a = laufwerke.add_drive('A');
        for (const auto& e : fs::directory_iterator(FELMOR_DEMO_DATEN))
            fs::copy_file(e.path(), buch() + "/" + e.path().filename().string());
    }
    std::string zaehler() const { return laufwerke.host('C', "ZARUZORI\\ss.dat"); }
    std::string ziel(const std::string& datei = "") const {
        return sicher('A') + (datei.empty() ? "" : "/" + datei);
    }
    // A backup run onto drive A: whose windows are answered by OK.
    bool sichern(int fenster = 1) {
        antworten.dann(laufen_lassen);
        for (int i = 0; i < fenster; ++i) antworten.klick("button_ok");
        return f::starte_datensicher(2300, 1, false, 'A');
    }
    std::string laufwerk_a;
};

TEST_F(Sichern, NumbersFollowTheCounter) {
    struct Fall {
        const char* was;
        std::optional<std::string> zaehler;  // none: no counter file
        const char* name;
        std::int32_t danach;
    };
    const Fall faelle[] = {
        {"no counter file", std::nullopt, "MOR00001", 1},
        {"after 41", stand(41, {1, 2, 3, 4, 5}), "MOR00042", 42},
        {"after 9998", stand(9998), "MOR09999", 1},
        {"unreadable counter", std::string(10, '\x07'), "MOR00001", 1},
        {"damaged: negative", stand(-5), "MOR00001", 1},
        {"damaged: too large", stand(123456), "MOR00001", 1},
    };
    f::sicher_kennwert = 0;
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.was);
        fs::remove_all(laufwerk_a + "/WSICH-FELMORD");
        fs::remove(zaehler());
        if (fall.zaehler) write_file(zaehler(), *fall.zaehler);
        antworten.gezeigt.clear();
        EXPECT_FALSE(sichern());
        EXPECT_TRUE(f::lauf_ok);
        EXPECT_EQ(bestand(ziel()).size(), 2u);
        EXPECT_TRUE(exists(ziel(std::string(fall.name) + ".W01")));
        EXPECT_TRUE(exists(ziel(std::string(fall.name) + ".001")));
        const f::SicherStand s = lies_stand(read_file(zaehler()));
        EXPECT_EQ(s.letzte_nummer(), fall.danach);
        EXPECT_EQ(titel()[1], "Hinweis  (9410)");
        EXPECT_EQ(text(1),
                  "Die Datensicherung Nr. " + std::to_string(fall.danach) +
                      " auf Laufwerk A im Ordner WSICH-FELMORD wurde erfolgreich erstellt.");
        if (std::string(fall.was) == "after 41") {
            for (int i = 1; i <= 4; ++i) EXPECT_EQ(s.kennwert(i), i + 1);
            EXPECT_EQ(s.kennwert(5), 0);
        }
    }
}

TEST_F(Sichern, TheHeaderListsTheCatalogueAndTheVolumeItsBlocks) {
    EXPECT_FALSE(sichern());
    f::SicherKopf kopf;
    const std::string roh = read_file(ziel("MOR00001.W01"));
    ASSERT_EQ(roh.size(), kopf.bytes.size());
    std::copy(roh.begin(), roh.end(), kopf.bytes.begin());
    EXPECT_EQ(kopf.datei_anzahl(), 36);
    EXPECT_EQ(kopf.kennwert(), 0);
    EXPECT_EQ(kopf.teiler(), 1);
    int i = 0;
    for (const auto& k : f::datei_katalog) {
        if (k.name.empty()) continue;
        ++i;
        EXPECT_EQ(kopf.name(i), "\\ZARUZORI\\BUCH\\" + std::string(k.name));
        EXPECT_EQ(kopf.satzlaenge(i), k.satzlaenge);
        EXPECT_EQ(kopf.kopfsatz(i), k.kopfsatz);
    }
    EXPECT_EQ(fs::file_size(ziel("MOR00001.001")), kopf.summe_bloecke() * f::blockgroesse);
    // The reserved bytes and the unused entries stay 0.
    EXPECT_EQ(roh.substr(8 + 48 * 36), std::string(2408 - 8 - 48 * 36, '\0'));
}

TEST_F(Sichern, AMissingOptionalFileIsSavedEmptyAMissingMandatoryOneStopsTheRun) {
    fs::remove(buch() + "/ERRTEXT.DAT");
    EXPECT_FALSE(sichern());
    EXPECT_TRUE(exists(buch() + "/ERRTEXT.DAT"));
    EXPECT_EQ(fs::file_size(buch() + "/ERRTEXT.DAT"), 0u);

    const std::string vorher = read_file(zaehler());
    fs::remove(buch() + "/STAMM.DAT");
    antworten.gezeigt.clear();
    EXPECT_TRUE(sichern(2));
    EXPECT_EQ(titel()[1], "Fehler  (9404)");
    EXPECT_EQ(text(1), "Die Datei STAMM.DAT fehlt oder lässt sich nicht öffnen.");
    EXPECT_EQ(titel()[2], "Hinweis  (9406)");
    EXPECT_EQ(read_file(zaehler()), vorher);
    EXPECT_FALSE(exists(ziel("MOR00002.001")));
    EXPECT_FALSE(exists(ziel("MOR00002.W01")));
    EXPECT_TRUE(exists(ziel("MOR00001.001")));
}

// After every failure: no file of the new backup, the counter as it was, and the files of
// an older backup of the same number only gone when the run had emptied them.
TEST_F(Sichern, AfterAFailureTheNewBackupIsGoneAndTheCounterUnchanged) {
    const std::int64_t bedarf = [] {
        std::int64_t b = 0;
        for (const auto& e : fs::directory_iterator(FELMOR_DEMO_DATEN))
            if (e.file_size() > 0) b += f::blockgroesse;
        return b;
    }();
    struct Fall {
        const char* was;
        std::function<void()> vorher;
        std::vector<std::string> fenster;  // after the progress window
        std::vector<const char*> knoepfe;
    };
    const Fall faelle[] = {
        {"a block cannot be written",
         [] { platform::seams::inject_fault(Op::kWrite, 3, platform::kDiskFull); },
         {"Hinweis  (9405)", "Hinweis  (9406)"},
         {"button_ok", "button_ok"}},
        {"a record cannot be read", nullptr, {"Hinweis  (9406)"}, {"button_ok"}},
        {"the header cannot be written",
         [] { platform::seams::inject_fault(Op::kCreate, 3, platform::kAccessDenied); },
         {"Hinweis  (9406)"},
         {"button_ok"}},
        {"too little room",
         [bedarf] { platform::seams::set_free_bytes('A', bedarf + 8912 - 1); },
         {"Fehler  (9403)", "Hinweis  (9414)", "Hinweis  (9406)"},
         {"button_ok", "button_esc", "button_ok"}},
    };
    // The counter lags behind backup 7, which the new one must leave alone.
    const std::string vorher = stand(6, {1, 2, 3, 4, 5});
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.was);
        fs::remove_all(ziel());
        write_file(zaehler(), vorher);
        write_file(ziel("MOR00007.001"), "alt");
        write_file(ziel("MOR00007.W01"), "alt");
        antworten.gezeigt.clear();
        if (fall.vorher) {
            fall.vorher();
            antworten.dann(laufen_lassen);
        } else {
            // Reads from here: the window's three texts, the counter, then the first data
            // file.
            antworten.dann([](QDialog*) {
                platform::seams::inject_fault(Op::kRead, 5, platform::kMediumFailed);
            });
        }
        for (const char* k : fall.knoepfe) antworten.klick(k);
        EXPECT_TRUE(f::starte_datensicher(2300, 1, false, 'A'));
        platform::seams::reset_all();
        auto gezeigt = titel();
        gezeigt.erase(gezeigt.begin());
        EXPECT_EQ(gezeigt, fall.fenster);
        EXPECT_EQ(read_file(zaehler()), vorher);
        EXPECT_EQ(bestand(ziel()), (std::map<std::string, std::string>{{"MOR00007.001", "alt"},
                                                                       {"MOR00007.W01", "alt"}}));
        EXPECT_FALSE(exists(laufwerke.host('C', "ZARUZORI/ss.neu")));
    }
}

// A counter that is short, damaged, reset or behind never gives a number in use: the new
// backup also lies above every backup in the folder, and none is overwritten. The counter
// file is then a whole record again.
TEST_F(Sichern, TheNumberLiesAboveEveryBackupInTheFolder) {
    struct Fall {
        const char* was;
        std::optional<std::string> zaehler;
        std::vector<const char*> da;  // backup files in the folder, each "alt"
        const char* name;
        std::int32_t danach;
    };
    std::string text41 = "Sicherungsstand: 41 Sicherungen\r\nZeile 2";
    text41.resize(41, ' ');
    const Fall faelle[] = {
        {"41 bytes of zeros",
         std::string(41, '\0'),
         {"MOR00001.001", "MOR00001.W01"},
         "MOR00002",
         2},
        {"41 bytes of text", text41, {"MOR00001.001", "MOR00001.W01"}, "MOR00002", 2},
        {"short", std::string(10, '\0'), {"MOR00001.001", "MOR00001.W01"}, "MOR00002", 2},
        {"no counter", std::nullopt, {"MOR00001.001", "MOR00001.W01"}, "MOR00002", 2},
        {"behind", stand(3), {"mor00012.001", "MOR00012.W01", "MOR00005.001"}, "MOR00013", 13},
        {"a header alone", stand(0), {"MOR00004.W01"}, "MOR00005", 5},
        {"ahead", stand(20), {"MOR00004.001", "MOR00004.W01"}, "MOR00021", 21},
        {"the last number taken",
         stand(2),
         {"MOR09999.001", "MOR00001.001", "MOR00003.001"},
         "MOR00002",
         2},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.was);
        fs::remove_all(ziel());
        fs::remove(zaehler());
        if (fall.zaehler) write_file(zaehler(), *fall.zaehler);
        std::map<std::string, std::string> alt;
        for (const char* n : fall.da) write_file(ziel(n), alt[n] = "alt");
        antworten.gezeigt.clear();
        EXPECT_FALSE(sichern());
        EXPECT_TRUE(f::lauf_ok);
        auto danach = bestand(ziel());
        for (const auto& [n, inhalt] : alt) EXPECT_EQ(danach[n], inhalt) << n;
        EXPECT_EQ(danach.size(), alt.size() + 2);
        EXPECT_EQ(danach.count(std::string(fall.name) + ".001"), 1u);
        EXPECT_EQ(danach.count(std::string(fall.name) + ".W01"), 1u);
        EXPECT_EQ(lies_stand(read_file(zaehler())).letzte_nummer(), fall.danach);
        EXPECT_EQ(text(1),
                  "Die Datensicherung Nr. " + std::to_string(fall.danach) +
                      " auf Laufwerk A im Ordner WSICH-FELMORD wurde erfolgreich erstellt.");
    }
}

// With every number from 1 to 9999 in use there is no number left: the run says so and
// writes nothing.
TEST_F(Sichern, NoFreeNumberStopsTheRunWithAMessage) {
    write_file(zaehler(), stand(9998));
    make_dirs(ziel());
    for (int n = 1; n <= 9999; ++n) write_file(ziel(f::sicherungsname(n) + ".001"), "");
    const auto vorher = bestand(ziel());
    antworten.dann(laufen_lassen).klick("button_ok").klick("button_ok");
    EXPECT_TRUE(f::starte_datensicher(2300, 1, false, 'A'));
    EXPECT_FALSE(f::lauf_ok);
    EXPECT_EQ(titel()[1], "Fehler  (9407)");
    EXPECT_EQ(titel()[2], "Hinweis  (9406)");
    EXPECT_EQ(bestand(ziel()), vorher);
    EXPECT_EQ(read_file(zaehler()), stand(9998));
}

// What a run that died on the way left goes: its temporary files, the temporary counter, and
// a header it had renamed while its data volume still had the temporary name. The new backup
// then takes the number that run had.
TEST_F(Sichern, TheLeftoversOfAnInterruptedRunGo) {
    write_file(zaehler(), stand(1));
    write_file(ziel("MOR00001.001"), "alt");
    write_file(ziel("MOR00001.W01"), "alt");
    write_file(ziel("~MOR00002.001"), "halb");
    write_file(ziel("MOR00002.W01"), "Kopf ohne Band");
    write_file(ziel("~MOR00003.W01"), "halb");
    write_file(laufwerke.host('C', "ZARUZORI/ss.neu"), "halb");
    EXPECT_FALSE(sichern());
    EXPECT_TRUE(f::lauf_ok);
    auto danach = bestand(ziel());
    EXPECT_EQ(danach.size(), 4u);
    EXPECT_EQ(danach["MOR00001.001"], "alt");
    EXPECT_EQ(danach["MOR00001.W01"], "alt");
    EXPECT_EQ(danach["MOR00002.W01"].size(), f::kSicherKopfGroesse);
    EXPECT_GT(danach["MOR00002.001"].size(), 0u);
    EXPECT_EQ(lies_stand(read_file(zaehler())).letzte_nummer(), 2);
    EXPECT_FALSE(exists(laufwerke.host('C', "ZARUZORI/ss.neu")));
}

// Numbering again from 1 would overwrite the earlier backups: a counter file that is there
// but cannot be read fails the backup before anything is written.
TEST_F(Sichern, ACounterThatCannotBeReadFailsTheBackupAndKeepsTheEarlierOnes) {
    const std::string vorher = stand(6, {1, 2, 3, 4, 5});
    write_file(zaehler(), vorher);
    for (const char* n : {"MOR00001.001", "MOR00001.W01", "MOR00007.001", "MOR00007.W01"})
        write_file(ziel(n), "alt");
    const auto sicherungen = bestand(ziel());
    antworten
        .dann([](QDialog*) {
            // Reads from here: the window's three texts, then the counter.
            platform::seams::inject_fault(Op::kRead, 4, platform::kNotReady);
        })
        .klick("button_ok");
    EXPECT_TRUE(f::starte_datensicher(2300, 1, false, 'A'));
    platform::seams::reset_all();
    EXPECT_FALSE(f::lauf_ok);
    ASSERT_EQ(titel().size(), 2u);
    EXPECT_EQ(titel()[1], "Hinweis  (9406)");
    EXPECT_EQ(read_file(zaehler()), vorher);
    EXPECT_EQ(bestand(ziel()), sicherungen);
}

TEST_F(Sichern, JustEnoughRoomIsEnough) {
    std::int64_t bedarf = 0;
    for (const auto& e : fs::directory_iterator(FELMOR_DEMO_DATEN))
        if (e.file_size() > 0) bedarf += f::blockgroesse;
    platform::seams::set_free_bytes('A', bedarf + 8912);
    EXPECT_FALSE(sichern());
}

TEST_F(Sichern, ACancelledDriveCheckLeavesAnOlderBackupOfThatNumber) {
    FELMOR_NOT_ON_WINDOWS(
        "a write-protected medium is modelled on Linux by a folder without write bits");
    write_file(ziel("MOR00001.001"), "alt");
    write_file(ziel("MOR00001.W01"), "alt");
    fs::permissions(ziel(), fs::perms::owner_read | fs::perms::owner_exec);
    fs::permissions(laufwerk_a, fs::perms::owner_read | fs::perms::owner_exec);
    antworten.dann(laufen_lassen).klick("button_esc").klick("button_ok");
    EXPECT_TRUE(f::starte_datensicher(2300, 1, false, 'A'));
    fs::permissions(laufwerk_a, fs::perms::owner_all);
    fs::permissions(ziel(), fs::perms::owner_all);
    EXPECT_EQ(titel()[1], "Hinweis  (9404)");
    EXPECT_EQ(titel()[2], "Hinweis  (9406)");
    EXPECT_EQ(bestand(ziel()), (std::map<std::string, std::string>{{"MOR00001.001", "alt"},
                                                                   {"MOR00001.W01", "alt"}}));
    EXPECT_EQ(read_file(zaehler()), stand(0));
}

TEST_F(Sichern, TheWarningShowsForABackupToTheDriveOfTheData) {
    for (const char* akt : {"A:", "C:"}) {
        f::akt_lw = akt;
        bool sichtbar = false;
        QString warnung;
        antworten.dann(laufen_lassen).dann([&](QDialog* d) {
            auto* fenster = f::Tdatensicherfrm::aktuelles();
            sichtbar = fenster->Label4->isVisible();
            warnung = fenster->Label4->text();
            Antworten::klicke(d, "button_ok");
        });
        EXPECT_FALSE(f::starte_datensicher(2300, 1, false, 'A'));
        EXPECT_EQ(sichtbar, std::string(akt) == "A:");
        EXPECT_EQ(warnung,
                  "Achtung: Sie sichern auf die Festplatte mit Ihren FELMOR-Daten. Sichern Sie "
                  "zusätzlich auf einen externen Datenträger!");
    }
}

TEST_F(Sichern, EmptyFilesGiveAnEmptyVolume) {
    for (const auto& e : fs::directory_iterator(buch())) fs::resize_file(e.path(), 0);
    EXPECT_FALSE(sichern());
    EXPECT_EQ(fs::file_size(ziel("MOR00001.001")), 0u);
    EXPECT_EQ(f::fortschritt_teiler, 1);
    EXPECT_EQ(f::fortschritt_zaehler, 2);  // the step after sizing and the last one
}

// The newest backup stands for a new one only when it holds, byte for byte, what a backup of
// the data made now would hold: any other data, a damaged or longer backup, or a newer one that
// differs, and a new backup is made.
TEST_F(Sichern, TheNewestBackupIsFoundWhenItHoldsTheDataByteForByte) {
    EXPECT_FALSE(sichern());
    EXPECT_EQ(f::sicherung_wie_daten('A'), 1);
    // The data and the backups as they are now, put back after each case.
    std::map<std::string, std::map<std::string, std::string>> bytes;
    for (const std::string& ordner : {buch(), ziel()}) bytes[ordner] = bestand(ordner);
    auto aendere = [](const std::string& pfad, std::size_t stelle_vom_ende, char zeichen) {
        std::string b = read_file(pfad);
        b[b.size() - stelle_vom_ende] = zeichen;
        write_file(pfad, b);
    };
    struct Fall {
        const char* was;
        std::function<void()> aendern;
        std::optional<std::int32_t> gefunden;
    };
    const Fall faelle[] = {
        {"the last byte of the last file with records",
         [&] { aendere(buch() + "/BANKDAT.DAT", 1, 'x'); }, std::nullopt},
        {"the first byte of the first file", [&] { aendere(buch() + "/STAMM.DAT", 3480, 'x'); },
         std::nullopt},
        {"a record more", [&] { write_file(buch() + "/KASSE.DAT", read_file(buch() + "/KASSE.DAT") + satz(56, "neu")); },
         std::nullopt},
        {"a record less", [&] { fs::resize_file(buch() + "/KASSE.DAT", 4 * 56); }, std::nullopt},
        {"a file that must be there is missing", [&] { fs::remove(buch() + "/RECH.IX4"); },
         std::nullopt},
        // The backup run would write it empty and save it so.
        {"the file that may be missing, empty in the backup, missing",
         [&] { fs::remove(buch() + "/ERRTEXT.DAT"); }, 1},
        {"the backup's volume longer",
         [&] { write_file(ziel("MOR00001.001"), read_file(ziel("MOR00001.001")) + "x"); },
         std::nullopt},
        {"a byte of the backup's volume", [&] { aendere(ziel("MOR00001.001"), 1, 'x'); }, std::nullopt},
        {"a reserved byte of its header", [&] { aendere(ziel("MOR00001.W01"), 1, 'x'); }, std::nullopt},
        {"its header missing", [&] { fs::remove(ziel("MOR00001.W01")); }, std::nullopt},
        {"a newer backup that differs",
         [&] {
             fs::copy_file(ziel("MOR00001.W01"), ziel("MOR00002.W01"));
             write_file(ziel("MOR00002.001"), read_file(ziel("MOR00001.001")) + std::string(f::blockgroesse, '\0'));
             setze_zeit(ziel("MOR00001.001"), 0);
             setze_zeit(ziel("MOR00002.001"), 10);
         },
         std::nullopt},
        // Bytes past 14 of a header record, and an incomplete last record, no backup holds.
        {"what no backup holds", [&] {
             aendere(buch() + "/BUCHDB.DAT", 721 - 40, 'x');
             write_file(buch() + "/KASSE.DAT", read_file(buch() + "/KASSE.DAT") + "halb");
         }, 1},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.was);
        fall.aendern();
        EXPECT_EQ(f::sicherung_wie_daten('A'), fall.gefunden);
        for (const auto& [ordner, vorher] : bytes) {
            for (const auto& [pfad, inhalt] : bestand(ordner))
                if (vorher.count(pfad) == 0) fs::remove(ordner + "/" + pfad);
            for (const auto& [pfad, inhalt] : vorher) write_file(ordner + "/" + pfad, inhalt);
        }
    }
    EXPECT_EQ(f::sicherung_wie_daten('A'), 1);
    EXPECT_EQ(f::sicherung_wie_daten('C'), std::nullopt);  // no backup there
}

// A backup that stands for a new one is noted in a counter that lies below it, as the backup
// run notes its own (a run that stopped between naming its backup and writing the counter); a
// counter at or past it stays, and what that run left of the counter's new record goes.
TEST_F(Sichern, ACounterBelowTheBackupTakenIsAdvancedToIt) {
    struct Fall {
        std::string vorher;
        std::string nachher;
    };
    for (const Fall& fall : {Fall{stand(0, {1, 2, 3, 4, 5}), stand(1, {2, 3, 4, 5, 0})},
                             Fall{stand(1), stand(1)}, Fall{stand(6, {1, 2, 3, 4, 5}), stand(6, {1, 2, 3, 4, 5})},
                             Fall{"", stand(1)}}) {
        write_file(zaehler(), fall.vorher);
        if (fall.vorher.empty()) fs::remove(zaehler());
        write_file(laufwerke.host('C', "ZARUZORI\\ss.neu"), "halb");
        f::vermerke_sicherung(1);
        EXPECT_EQ(read_file(zaehler()), fall.nachher);
        EXPECT_FALSE(exists(laufwerke.host('C', "ZARUZORI\\ss.neu")));
    }
}

// Files that a backup must hold but that are missing are named in catalogue order; when the
// user agreed, the backup saves the rest, and such a backup is found for data without them.
TEST_F(Sichern, MissingMandatoryFilesAreLeftOutOnlyWhenAgreed) {
    EXPECT_TRUE(f::fehlende_pflichtdateien().empty());
    fs::remove(buch() + "/RECH.DAT");
    fs::remove(buch() + "/KASSE.DAT");
    fs::remove(buch() + "/ERRTEXT.DAT");  // may be missing: saved empty
    EXPECT_EQ(f::fehlende_pflichtdateien(), (std::vector<std::string>{"KASSE.DAT", "RECH.DAT"}));
    f::sicher_ohne_fehlende = true;
    EXPECT_FALSE(sichern());
    f::SicherKopf kopf;
    const std::string roh = read_file(ziel("MOR00001.W01"));
    std::copy(roh.begin(), roh.end(), kopf.bytes.begin());
    EXPECT_EQ(kopf.datei_anzahl(), 34);
    for (int i = 1; i <= kopf.datei_anzahl(); ++i) {
        EXPECT_NE(kopf.name(i), "\\ZARUZORI\\BUCH\\RECH.DAT");
        EXPECT_NE(kopf.name(i), "\\ZARUZORI\\BUCH\\KASSE.DAT");
    }
    EXPECT_EQ(fs::file_size(ziel("MOR00001.001")), kopf.summe_bloecke() * f::blockgroesse);
    EXPECT_EQ(f::sicherung_wie_daten('A'), 1);
    f::sicher_ohne_fehlende = false;
    EXPECT_EQ(f::sicherung_wie_daten('A'), std::nullopt);
}

// The room for a backup is judged by what it needs at most, before a record is read.
TEST_F(Sichern, RoomForABackupIsJudgedByItsLargestSize) {
    EXPECT_FALSE(sichern());
    const std::int64_t wirklich =
        static_cast<std::int64_t>(fs::file_size(ziel("MOR00001.001")) + fs::file_size(ziel("MOR00001.W01")));
    laufwerke.add_not_ready('N');
    struct Fall {
        char lw;
        std::int64_t frei;  // -1: as the host has it
        bool platz;
    };
    for (const Fall& fall : {Fall{'A', -1, true}, Fall{'A', wirklich, false}, Fall{'A', 0, false},
                             Fall{'N', -1, false}, Fall{'Q', -1, false}}) {
        SCOPED_TRACE(std::string(1, fall.lw) + " " + std::to_string(fall.frei));
        platform::seams::set_free_bytes(fall.lw, fall.frei);
        EXPECT_EQ(f::hat_platz_fuer_sicherung(fall.lw), fall.platz);
    }
}

// Back up a data folder, empty the installation, restore: every file comes back as the
// format keeps it.
// A data folder with names that Windows cannot tell apart (here STAMM.DAT of 3.7 beside a
// stamm.dat of 3.6) is neither saved, as one of them would be missing from the backup, nor
// restored into: a message names both, and nothing is written.
TEST_F(Sichern, ADataFolderWithCaseTwinsIsNeitherSavedNorRestoredInto) {
    FELMOR_NOT_ON_WINDOWS("a folder of Windows holds no two names that differ only in case");
    EXPECT_FALSE(sichern());  // backup 1, for the restore below
    write_file(buch() + "/stamm.dat", read_file(buch() + "/STAMM.DAT") + "3.6");
    const std::string meldung =
        "Im Datenordner \\ZARUZORI\\BUCH stehen die Dateien STAMM.DAT und stamm.dat, deren "
        "Namen sich nur in der Groß- und Kleinschreibung unterscheiden. Windows kennt nur eine "
        "davon; bitte entfernen Sie die überzählige. Die Daten bleiben unverändert.";
    for (const std::uint8_t modus : {1, 0}) {
        SCOPED_TRACE(modus == 1 ? "backup" : "restore");
        const auto daten = bestand(laufwerke.host('C'));
        const auto sicherungen = bestand(laufwerk_a);
        antworten.gezeigt.clear();
        f::setup_aufruf = true;
        antworten.dann(laufen_lassen).klick("OK");
        EXPECT_TRUE(f::starte_datensicher(2300, modus, false, 'A'));
        EXPECT_FALSE(f::lauf_ok);
        ASSERT_EQ(antworten.gezeigt.size(), 2u);
        EXPECT_EQ(text(1), meldung);
        EXPECT_EQ(bestand(laufwerke.host('C')), daten);
        EXPECT_EQ(bestand(laufwerk_a), sicherungen);
    }
}

TEST_F(Sichern, RoundTripThroughBackupAndRestore) {
    // Bytes past 14 in the first record of a kopfsatz file, an incomplete last record, a
    // record that ends in zeros, and a file of several blocks.
    std::string buchdb = read_file(buch() + "/BUCHDB.DAT");
    buchdb[40] = 'x';
    write_file(buch() + "/BUCHDB.DAT", buchdb + "halb");
    std::string kasse;
    for (int i = 0; i < 3000; ++i)
        kasse += satz(56, std::string(static_cast<std::size_t>(i % 56), 'k') + "\x01");
    write_file(buch() + "/KASSE.DAT", kasse);
    std::map<std::string, std::string> original;
    for (const auto& e : fs::directory_iterator(buch()))
        original[e.path().filename().string()] = read_file(e.path().string());

    EXPECT_FALSE(sichern());
    fs::remove_all(buch());
    make_dirs(buch());
    f::setup_aufruf = true;
    antworten.dann(laufen_lassen).klick("button_ok");
    EXPECT_FALSE(f::starte_datensicher(2300, 0, false, 'A'));
    EXPECT_EQ(text(3), "Die Datensicherung Nr. 1 von Laufwerk A wurde erfolgreich eingelesen.");

    for (const auto& k : f::datei_katalog) {
        if (k.name.empty()) continue;
        const std::string name(k.name);
        EXPECT_EQ(read_file(buch() + "/" + name),
                  wie_zurueckgelesen(original[name], k.satzlaenge, k.kopfsatz))
            << name;
    }
    EXPECT_EQ(read_file(buch() + "/KASSE.DAT"), kasse);
}

}  // namespace
}  // namespace testing_felmor
