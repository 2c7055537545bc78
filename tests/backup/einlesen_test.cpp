// The restore run: choice of the backup, unpacking, and the ways it fails.
#include "backup/einlesen.h"

#include <QAbstractItemModel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <filesystem>
#include <map>

#include "backup/datensicher.h"
#include "backup/sicherzustand.h"
#include "platform/codes.h"
#include "platform/file.h"
#include "platform/seams.h"
#include "runtime/zustand.h"
#include "sicherhilfe.h"
#include "support/prozess.h"
#include "table/btab.h"

namespace testing_felmor {
namespace {

namespace f = felmor;
namespace fs = std::filesystem;
using platform::seams::Op;

class Einlesen : public SicherTest {
protected:
    void SetUp() override {
        SicherTest::SetUp();
        f::setup_aufruf = true;
        make_dirs(sicher());
    }
    // Runs the restore from drive C: with the window answered, then the given answers.
    bool einlesen() { return f::starte_datensicher(2300, 0, false, 'C'); }
    std::string buch(const std::string& name) const { return SicherTest::buch() + "/" + name; }

    // Three small files; the third one large enough to be written in several batches.
    std::vector<TestDatei> drei_dateien() const {
        return {{"STAMM.DAT", 3480, 0, {satz(3480, "Verein")}},
                {"PP.DAT", 1198, 0, nummerierte_saetze(1198, 3)},
                {"KASSE.DAT", 56, 0, nummerierte_saetze(56, 20000)}};
    }
};

// The windows of a restore whose only backup is damaged: the run, the backup named as
// damaged, no other one on the drive (Abbrechen), and the end as cancelled.
void beantworte_beschaedigt(Antworten& a) {
    a.dann(laufen_lassen).klick("button_ok").klick("button_esc").klick("button_ok");
}
const std::vector<std::string> kBeschaedigtTitel = {"Datensicherung einlesen (Installation)",
                                                    "Hinweis  (9418)", "Hinweis  (9910)",
                                                    "Hinweis  (9408)"};

// Files by path without the lists of backups (\ZARUZORI\bbb1, ...), which a run that was
// cancelled in its choice leaves for the end of the program.
std::map<std::string, std::string> ohne_listen(std::map<std::string, std::string> dateien) {
    std::erase_if(dateien,
                  [](const auto& d) { return d.first.rfind("disk_c/ZARUZORI/bbb", 0) == 0; });
    return dateien;
}

std::string verbunden(const std::vector<std::string>& saetze) {
    std::string s;
    for (const auto& x : saetze) s += x;
    return s;
}

TEST_F(Einlesen, TheSampleBackupIsRestoredWithoutAChoice) {
    for (const char* e : {".W01", ".001"})
        fs::copy_file(std::string(FELMOR_DEMO_SAMPLE) + "/MOR00000" + e,
                      sicher() + "/MOR00000" + e);
    antworten.dann(laufen_lassen).klick("button_ok");
    EXPECT_FALSE(einlesen());
    EXPECT_TRUE(f::lauf_ok);
    EXPECT_EQ(titel(), (std::vector<std::string>{"Datensicherung einlesen (Installation)",
                                                 "Hinweis  (9415)"}));
    EXPECT_EQ(text(1), "Die Datensicherung Nr. 0 von Laufwerk C wurde erfolgreich eingelesen.");
    // The counter file is made without asking during the installation.
    EXPECT_EQ(read_file(laufwerke.host('C', "ZARUZORI\\ss.dat")), std::string(24, '\0'));
    for (const auto& k : f::datei_katalog) {
        if (k.name.empty()) continue;
        const std::string name(k.name);
        EXPECT_EQ(read_file(buch(name)),
                  wie_zurueckgelesen(read_file(std::string(FELMOR_DEMO_DATEN) + "/" + name),
                                     k.satzlaenge, k.kopfsatz))
            << name;
    }
    EXPECT_EQ(platform::file_mode(), 2);
    EXPECT_EQ(f::listen_ebene, 0);
    EXPECT_EQ(f::fortschritt_teiler, 1);
}

TEST_F(Einlesen, TheScanListsDataVolumesOldestFirst) {
    schreibe_sicherung(sicher(), 5, {});
    schreibe_sicherung(sicher(), 9, {});
    schreibe_sicherung(sicher(), 3, {});
    setze_zeit(sicher() + "/MOR00005.001", 0);
    setze_zeit(sicher() + "/MOR00009.001", 10);
    setze_zeit(sicher() + "/MOR00003.001", 20);
    write_file(sicher() + "/mor00004.001", "");  // lower case, the same time as 3
    setze_zeit(sicher() + "/mor00004.001", 20);
    write_file(sicher() + "/MOR00006.SAV", "");
    setze_zeit(sicher() + "/MOR00006.SAV", 30);
    for (const char* anderer : {"notizen.txt", "MOR1.001", "MOR99999.001", "MOR0000A.001",
                                "MOR00007001", "MOR00007.0011"})
        write_file(sicher() + "/" + anderer, "");
    antworten.klick("button_ok");  // program error 201
    const auto liste = f::suche_sicherungen('C');
    std::vector<int> nummern;
    for (const auto& k : liste) nummern.push_back(k.nummer);
    EXPECT_EQ(nummern, (std::vector<int>{5, 9, 3, 4, 6}));
    ASSERT_EQ(antworten.gezeigt.size(), 1u);
    EXPECT_EQ(text(0), "Programmfehler Nr. 201");
    EXPECT_EQ(liste[0].zeit_text, "01.03.2024 10:00:00");
}

TEST_F(Einlesen, SeveralBackupsAreOfferedInTheTableWithTheNewestPreselected) {
    write_file(laufwerke.host('C', "ZARUZORI\\ss.dat"), std::string(24, '\0'));
    for (int n : {5, 9, 3})
        schreibe_sicherung(
            sicher(), n, {{"STAMM.DAT", 3480, 0, {satz(3480, "Sicherung " + std::to_string(n))}}});
    setze_zeit(sicher() + "/MOR00005.001", 0);
    setze_zeit(sicher() + "/MOR00009.001", 10);
    setze_zeit(sicher() + "/MOR00003.001", 20);

    std::vector<std::string> zeilen;
    int vorgewaehlt = 0;
    auto tabelle = [&](bool waehlen) {
        return [&, waehlen](QDialog* d) {
            auto* t = qobject_cast<f::Tbtabfrm*>(d);
            ASSERT_NE(t, nullptr);
            zeilen.clear();
            for (int r = 0; r < t->tab->model()->rowCount(); ++r)
                zeilen.push_back(
                    t->tab->model()->index(r, 0).data().toString().toStdString().substr(5));
            vorgewaehlt = t->aktuelle_zeile();
            if (waehlen)
                QTest::keyClick(t->tab, Qt::Key_Return);
            else
                t->button_ende->click();
        };
    };
    // Left without a pick: cancelled.
    antworten.dann(laufen_lassen).dann(tabelle(false)).klick("button_ok");
    EXPECT_TRUE(einlesen());
    EXPECT_EQ(titel()[2], "Hinweis  (9408)");
    EXPECT_FALSE(exists(buch("STAMM.DAT")));

    antworten.gezeigt.clear();
    antworten.dann(laufen_lassen).dann(tabelle(true)).klick("button_ok");
    EXPECT_FALSE(einlesen());
    // Number in columns 1 to 5, the caption from 10, date and time from 16.
    EXPECT_EQ(zeilen, (std::vector<std::string>{
                          "    5    Stand:01.03.2024 10:00:00                ",
                          "    9    Stand:01.03.2024 10:00:10                ",
                          "    3    Stand:01.03.2024 10:00:20                ",
                      }));
    EXPECT_EQ(vorgewaehlt, 3);
    EXPECT_EQ(text(2), "Die Datensicherung Nr. 3 von Laufwerk C wurde erfolgreich eingelesen.");
    EXPECT_EQ(read_file(buch("STAMM.DAT")), satz(3480, "Sicherung 3"));
    // The list of the cancelled run stays open; the chosen one is closed.
    EXPECT_EQ(f::listen_ebene, 1);
}

TEST_F(Einlesen, TheScanKeepsTheThousandNewest) {
    for (int i = 1; i <= 1001; ++i) {
        const std::string pfad = sicher() + "/" + f::sicherungsname(i) + ".001";
        write_file(pfad, "");
        setze_zeit(pfad, 1002 - i);  // the higher the number, the older
    }
    const auto liste = f::suche_sicherungen('C');
    ASSERT_EQ(liste.size(), 1000u);
    EXPECT_EQ(liste.front().nummer, 1000);
    EXPECT_EQ(liste.back().nummer, 1);
    // Those left out (found damaged) make room for older ones.
    const auto ohne_neueste =
        f::suche_sicherungen('C', true, {{1, liste.back().zeit}, {2, liste[998].zeit}});
    ASSERT_EQ(ohne_neueste.size(), 999u);
    EXPECT_EQ(ohne_neueste.front().nummer, 1001);
    EXPECT_EQ(ohne_neueste.back().nummer, 3);
    // Of the same number only the volume of that time: another time is another volume.
    EXPECT_EQ(f::suche_sicherungen('C', true, {{1, liste.front().zeit}}).back().nummer, 1);
}

TEST_F(Einlesen, AVolumeWithoutItsHeaderIsNamedAndTouchesNothing) {
    schreibe_sicherung(sicher(), 2, drei_dateien());
    fs::remove(sicher() + "/MOR00002.W01");
    write_file(buch("STAMM.DAT"), "alt");
    const auto vorher = bestand(SicherTest::buch());
    beantworte_beschaedigt(antworten);
    EXPECT_TRUE(einlesen());
    EXPECT_EQ(titel(), kBeschaedigtTitel);
    EXPECT_EQ(text(1),
              "Die Datensicherung Nr. 2 von Laufwerk C ist beschädigt oder nicht lesbar und wird "
              "nicht eingelesen.");
    EXPECT_EQ(bestand(SicherTest::buch()), vorher);
}

// A file that cannot be written stops the run: nothing of the backup takes its place, nothing
// is left under a temporary name, and the master data are gone.
TEST_F(Einlesen, AFailedWriteStopsTheRunAndDeletesTheMasterData) {
    auto dateien = drei_dateien();
    dateien.push_back({"EIN.DAT", 56, 0, nummerierte_saetze(56, 2)});
    schreibe_sicherung(sicher(), 1, dateien);
    write_file(laufwerke.host('C', "ZARUZORI\\ss.dat"), std::string(24, '\0'));
    write_file(buch("STAMM.DAT"), "alt");
    write_file(buch("PP.DAT"), "alte Plaene");
    write_file(buch("EIN.DAT"), "unberuehrt");
    // Writes: the list line, STAMM.DAT, PP.DAT, then the second batch of KASSE.DAT.
    platform::seams::inject_fault(Op::kWrite, 5, platform::kDiskFull);
    bool hilfe = false;
    antworten.dann(laufen_lassen).dann([&hilfe](QDialog* d) {
        hilfe = d->findChild<QWidget*>("button_Hilfe")->isEnabled();
        Antworten::klicke(d, "button_ok");
    });
    EXPECT_TRUE(einlesen());
    EXPECT_EQ(titel()[1], "Hinweis  (9409)");
    EXPECT_TRUE(hilfe);
    EXPECT_EQ(f::hilfe_nr, 942);
    EXPECT_EQ(
        bestand(SicherTest::buch()),
        (std::map<std::string, std::string>{{"EIN.DAT", "unberuehrt"}, {"PP.DAT", "alte Plaene"}}));
    EXPECT_EQ(platform::file_mode(), 2);
}

// Headers that no backup run writes: nothing at all is written from them.
TEST_F(Einlesen, ADamagedHeaderMakesTheBackupUnreadable) {
    struct Fall {
        const char* was;
        std::function<void(f::SicherKopf&)> aendern;
    };
    const Fall faelle[] = {
        {"51 files", [](f::SicherKopf& k) { k.set_datei_anzahl(51); }},
        {"record size 0",
         [](f::SicherKopf& k) { k.set_eintrag(1, 1, 0, 0, "\\ZARUZORI\\BUCH\\PP.DAT"); }},
        {"record size above a block",
         [](f::SicherKopf& k) { k.set_eintrag(1, 1, 63489, 0, "\\ZARUZORI\\BUCH\\PP.DAT"); }},
        {"climbs out",
         [](f::SicherKopf& k) { k.set_eintrag(1, 1, 1198, 0, "\\ZARUZORI\\BUCH\\..\\..\\x"); }},
        {"other folder", [](f::SicherKopf& k) { k.set_eintrag(1, 1, 1198, 0, "\\ZARUZORI\\x"); }},
        {"drive", [](f::SicherKopf& k) { k.set_eintrag(1, 1, 1198, 0, "D:\\ZARUZORI\\BUCH\\x"); }},
        {"drive root", [](f::SicherKopf& k) { k.set_eintrag(1, 1, 1198, 0, "C:\\x"); }},
        {"sub folder",
         [](f::SicherKopf& k) { k.set_eintrag(1, 1, 1198, 0, "\\ZARUZORI\\BUCH\\TDB\\x"); }},
        {"one block too many",
         [](f::SicherKopf& k) { k.set_eintrag(1, 2, 1198, 0, "\\ZARUZORI\\BUCH\\PP.DAT"); }},
        {"one block too few",
         [](f::SicherKopf& k) { k.set_eintrag(1, 0, 1198, 0, "\\ZARUZORI\\BUCH\\PP.DAT"); }},
    };
    write_file(laufwerke.host('C', "ZARUZORI\\ss.dat"), std::string(24, '\0'));
    write_file(buch("STAMM.DAT"), "alt");
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.was);
        schreibe_sicherung(sicher(), 1, {{"PP.DAT", 1198, 0, nummerierte_saetze(1198, 2)}});
        f::SicherKopf kopf;
        const std::string kopf_pfad = sicher() + "/MOR00001.W01";
        const std::string roh = read_file(kopf_pfad);
        std::copy(roh.begin(), roh.end(), kopf.bytes.begin());
        fall.aendern(kopf);
        schreibe_kopf(kopf_pfad, kopf);
        const auto vorher = bestand(laufwerke.base());
        antworten.gezeigt.clear();
        beantworte_beschaedigt(antworten);
        EXPECT_TRUE(einlesen());
        EXPECT_EQ(titel(), kBeschaedigtTitel);
        EXPECT_TRUE(ohne_listen(bestand(laufwerke.base())) == ohne_listen(vorher));
    }
}

TEST_F(Einlesen, WithoutCounterFileTheUserIsAskedFirst) {
    f::setup_aufruf = false;
    // Its files in lower case (mor00001.w01, mor00001.001) are found all the same.
    schreibe_sicherung(sicher(), 1, {{"PP.DAT", 1198, 0, nummerierte_saetze(1198, 1)}}, true);
    antworten.dann(laufen_lassen).klick("button_esc").klick("button_ok");
    EXPECT_TRUE(einlesen());
    EXPECT_EQ(text(1),
              "Der Sicherungszähler fehlt und wird neu angelegt. Sicherung von "
              "Laufwerk C: einlesen?");
    EXPECT_EQ(titel()[2], "Hinweis  (9408)");
    EXPECT_FALSE(exists(laufwerke.host('C', "ZARUZORI\\ss.dat")));

    antworten.gezeigt.clear();
    antworten.dann(laufen_lassen).klick("button_ok").klick("button_ok");
    EXPECT_FALSE(einlesen());
    EXPECT_EQ(titel()[2], "Hinweis  (9415)");
    EXPECT_EQ(read_file(buch("PP.DAT")), nummerierte_saetze(1198, 1)[0]);
    EXPECT_EQ(read_file(laufwerke.host('C', "ZARUZORI\\ss.dat")), std::string(24, '\0'));
}

TEST_F(Einlesen, ABackupOfNoFilesRestoresNothing) {
    write_file(laufwerke.host('C', "ZARUZORI\\ss.dat"), std::string(24, '\0'));
    schreibe_sicherung(sicher(), 8, {});
    antworten.dann(laufen_lassen).klick("button_ok");
    EXPECT_FALSE(einlesen());
    EXPECT_EQ(text(1), "Die Datensicherung Nr. 8 von Laufwerk C wurde erfolgreich eingelesen.");
    EXPECT_TRUE(bestand(SicherTest::buch()).empty());
}

// A data volume that is not what its header says, or holds blocks no backup run writes: the
// backup is named as damaged before anything is restored, and nothing changes.
TEST_F(Einlesen, ADamagedDataVolumeIsNamedAndChangesNothing) {
    write_file(laufwerke.host('C', "ZARUZORI\\ss.dat"), std::string(24, '\0'));
    const std::vector<TestDatei> dateien = {
        {"KASSE.DAT", 56, 0, std::vector<std::string>(1500, std::string(56, 'k'))},  // 2 blocks
        {"EIN.DAT", 56, 0, nummerierte_saetze(56, 5)}};
    const std::size_t block = f::blockgroesse;
    schreibe_sicherung(sicher(), 1, dateien);
    const std::string band = read_file(sicher() + "/MOR00001.001");
    ASSERT_EQ(band.size(), 3 * block);
    auto mit = [&band](std::size_t stelle, const std::string& bytes) {
        std::string b = band;
        b.replace(stelle, bytes.size(), bytes);
        return b;
    };
    struct Fall {
        const char* was;
        std::string band;
    };
    const Fall faelle[] = {
        {"cut to one block", band.substr(0, block)},
        {"cut inside the second block", band.substr(0, block + 100)},
        {"the last block missing", band.substr(0, 2 * block)},
        {"the last block incomplete", band.substr(0, 2 * block + 200)},
        {"empty", ""},
        {"a byte after the last block", band + "x"},
        {"a block of zeros", mit(block, std::string(block, '\0'))},
        {"a record length of 0", mit(block + 2, std::string(2, '\0'))},
        {"a record length above the record size", mit(2, std::string("\x01\x00", 2))},
        {"a record that runs past the block", mit(0, std::string("\xFF\xFF", 2))},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.was);
        write_file(buch("STAMM.DAT"), "alt");
        write_file(sicher() + "/MOR00001.001", fall.band);
        const auto vorher = bestand(SicherTest::buch());
        antworten.gezeigt.clear();
        beantworte_beschaedigt(antworten);
        EXPECT_TRUE(einlesen());
        EXPECT_EQ(titel(), kBeschaedigtTitel);
        EXPECT_TRUE(bestand(SicherTest::buch()) == vorher);
    }
}

// The newest backup is damaged, an older one is intact: the damaged one is named, nothing is
// changed, and the table comes back without it, the older one preselected, even as the only
// line left; that one is restored.
TEST_F(Einlesen, ADamagedNewestBackupIsNamedAndAnOlderOneIsRestored) {
    write_file(laufwerke.host('C', "ZARUZORI\\ss.dat"), std::string(24, '\0'));
    const auto dateien = drei_dateien();
    schreibe_sicherung(sicher(), 4, dateien);
    schreibe_sicherung(sicher(), 7, {{"STAMM.DAT", 3480, 0, {satz(3480, "neuer")}}});
    setze_zeit(sicher() + "/MOR00004.001", 0);
    setze_zeit(sicher() + "/MOR00007.001", 10);
    // The second half of backup 7's only block is lost.
    std::string band = read_file(sicher() + "/MOR00007.001");
    write_file(sicher() + "/MOR00007.001", band.substr(0, band.size() / 2));
    write_file(buch("STAMM.DAT"), "alt");
    write_file(buch("PP.DAT"), "alte Plaene");
    const auto vorher = bestand(SicherTest::buch());

    std::vector<std::vector<int>> tabellen;  // the numbers listed, the preselected one last
    auto tabelle = [&tabellen](QDialog* d) {
        auto* t = qobject_cast<f::Tbtabfrm*>(d);
        ASSERT_NE(t, nullptr);
        std::vector<int> nummern;
        for (int r = 0; r < t->tab->model()->rowCount(); ++r)
            nummern.push_back(t->tab->model()->index(r, 0).data().toString().mid(5, 5).toInt());
        nummern.push_back(nummern.at(static_cast<std::size_t>(t->aktuelle_zeile() - 1)));
        tabellen.push_back(nummern);
        QTest::keyClick(t->tab, Qt::Key_Return);
    };
    std::map<std::string, std::string> beim_schaden;
    antworten.dann(laufen_lassen).dann(tabelle).dann([&](QDialog* d) {
        beim_schaden = bestand(SicherTest::buch());
        Antworten::klicke(d, "button_ok");
    });
    antworten.dann(tabelle).klick("button_ok");
    EXPECT_FALSE(einlesen());
    EXPECT_EQ(titel(), (std::vector<std::string>{
                           "Datensicherung einlesen (Installation)",
                           "Datensicherung einlesen (Installation)", "Hinweis  (9418)",
                           "Datensicherung einlesen (Installation)", "Hinweis  (9415)"}));
    EXPECT_EQ(tabellen, (std::vector<std::vector<int>>{{4, 7, 7}, {4, 4}}));
    EXPECT_EQ(text(2),
              "Die Datensicherung Nr. 7 von Laufwerk C ist beschädigt oder nicht lesbar und wird "
              "nicht eingelesen.");
    EXPECT_EQ(beim_schaden, vorher);
    EXPECT_EQ(text(4), "Die Datensicherung Nr. 4 von Laufwerk C wurde erfolgreich eingelesen.");
    for (const TestDatei& d : dateien) EXPECT_EQ(read_file(buch(d.name)), verbunden(d.saetze));
    EXPECT_EQ(f::listen_ebene, 0);
}

TEST_F(Einlesen, NoBackupOnTheDriveAsksForAnother) {
    antworten.dann(laufen_lassen).klick("button_ok").klick("button_nein").klick("button_esc");
    antworten.klick("button_ok");
    write_file(laufwerke.host('C', "ZARUZORI\\ss.dat"), std::string(24, '\0'));
    EXPECT_TRUE(einlesen());
    EXPECT_EQ(titel(),
              (std::vector<std::string>{"Datensicherung einlesen (Installation)", "Hinweis  (9910)",
                                        "Frage  (9910)", "Hinweis  (9910)", "Hinweis  (9408)"}));
    EXPECT_EQ(text(1),
              "Auf Laufwerk C: wurde im Ordner WSICH-FELMORD keine Datensicherung gefunden.");
}

// The files of the backup take their places only when all of them are on the disk under their
// temporary names, the master data file last: a failure up to that step leaves no master data,
// and no temporary file either.
TEST_F(Einlesen, TheMasterDataAppearLast) {
    write_file(laufwerke.host('C', "ZARUZORI\\ss.dat"), std::string(24, '\0'));
    const auto dateien = drei_dateien();
    schreibe_sicherung(sicher(), 1, dateien);
    struct Fall {
        const char* was;
        Op op;
        int nth;
    };
    // Flushes: the folder of the drive check's test file, STAMM.DAT, PP.DAT and KASSE.DAT under
    // their temporary names, the folder after the old master data went, the folder before
    // the master data take their name. Renames: PP.DAT, KASSE.DAT, STAMM.DAT.
    for (const Fall& fall :
         {Fall{"flush of the master data", Op::kFlush, 2},
          Fall{"flush of the last file", Op::kFlush, 4},
          Fall{"flush of the folder without the old master data", Op::kFlush, 5},
          Fall{"flush of the folder", Op::kFlush, 6}, Fall{"rename of a file", Op::kRename, 2},
          Fall{"rename of the master data", Op::kRename, 3}}) {
        SCOPED_TRACE(fall.was);
        write_file(buch("STAMM.DAT"), "alt");
        platform::seams::clear_faults();
        platform::seams::inject_fault(fall.op, fall.nth, platform::kMediumFailed);
        antworten.gezeigt.clear();
        antworten.dann(laufen_lassen).klick("button_ok");
        EXPECT_TRUE(einlesen());
        EXPECT_EQ(titel()[1], "Hinweis  (9409)");
        EXPECT_EQ(text(1),
                  "Die Datensicherung konnte nicht eingelesen werden. Die Stammdaten wurden "
                  "gelöscht.");
        EXPECT_FALSE(exists(buch("STAMM.DAT")));
        for (const auto& [name, inhalt] : bestand(SicherTest::buch()))
            EXPECT_NE(name.front(), '~') << name;
    }
    // Without a fault the counts above hold and the master data is there, under its name.
    platform::seams::clear_faults();
    antworten.gezeigt.clear();
    antworten.dann(laufen_lassen).klick("button_ok");
    EXPECT_FALSE(einlesen());
    EXPECT_EQ(platform::seams::operation_count(Op::kFlush), 6);
    EXPECT_EQ(platform::seams::operation_count(Op::kRename), 3);
    std::map<std::string, std::string> erwartet;
    for (const TestDatei& d : dateien) erwartet[d.name] = verbunden(d.saetze);
    EXPECT_EQ(bestand(SicherTest::buch()), erwartet);
}

// What an interrupted restore left under the temporary name goes with the next restore,
// even one that is cancelled.
TEST_F(Einlesen, ALeftoverTemporaryFileIsRemoved) {
    write_file(laufwerke.host('C', "ZARUZORI\\ss.dat"), std::string(24, '\0'));
    write_file(buch("STAMM.TMP"), "halb");
    antworten.dann(laufen_lassen).klick("button_esc").klick("button_ok");
    EXPECT_TRUE(einlesen());  // no backup on the drive: cancelled
    EXPECT_EQ(titel().back(), "Hinweis  (9408)");
    EXPECT_FALSE(exists(buch("STAMM.TMP")));

    write_file(buch("STAMM.TMP"), "halb");
    schreibe_sicherung(sicher(), 1, drei_dateien());
    antworten.gezeigt.clear();
    antworten.dann(laufen_lassen).klick("button_ok");
    EXPECT_FALSE(einlesen());
    EXPECT_FALSE(exists(buch("STAMM.TMP")));
    EXPECT_EQ(read_file(buch("STAMM.DAT")), satz(3480, "Verein"));
}

// Master data that cannot be removed (in use by another program) keep the restore from
// touching anything, and the closing message says so instead of claiming they were deleted.
TEST_F(Einlesen, MasterDataInUseAreNeitherReplacedNorCalledDeleted) {
    write_file(laufwerke.host('C', "ZARUZORI\\ss.dat"), std::string(24, '\0'));
    schreibe_sicherung(sicher(), 1, drei_dateien());
    write_file(buch("STAMM.DAT"), "alt");
    write_file(buch("PP.DAT"), "alte Plaene");
    const auto vorher = bestand(SicherTest::buch());
    Child halter("halte_datei", {"C:\\ZARUZORI\\BUCH\\STAMM.DAT", "0"});
    ASSERT_TRUE(halter.bereit());
    antworten.dann(laufen_lassen).klick("button_ok");
    EXPECT_TRUE(einlesen());
    EXPECT_EQ(titel()[1], "Hinweis  (9416)");
    EXPECT_EQ(text(1),
              "Die Datensicherung wurde nicht eingelesen; STAMM.DAT ließ sich nicht "
              "löschen (Fehler 32).");
    EXPECT_EQ(bestand(SicherTest::buch()), vorher);
}

// A header that names a temporary name, that of a file being restored or the one an earlier
// restore gave the master data, is no backup's.
TEST_F(Einlesen, AHeaderNamingTheTemporaryFileIsRefused) {
    write_file(laufwerke.host('C', "ZARUZORI\\ss.dat"), std::string(24, '\0'));
    write_file(buch("STAMM.DAT"), "alt");
    for (const char* name : {"stamm.tmp", "~pp.dat", "~STAMM.DAT"}) {
        SCOPED_TRACE(name);
        schreibe_sicherung(sicher(), 1,
                           {{"STAMM.DAT", 3480, 0, {satz(3480, "Verein")}},
                            {name, 3480, 0, {satz(3480, "fremd")}}});
        antworten.gezeigt.clear();
        beantworte_beschaedigt(antworten);
        EXPECT_TRUE(einlesen());
        EXPECT_EQ(titel(), kBeschaedigtTitel);
        EXPECT_EQ(bestand(SicherTest::buch()),
                  (std::map<std::string, std::string>{{"STAMM.DAT", "alt"}}));
    }
}

// Entries that name one file in two spellings restore one file, with the later entry's
// records.
TEST_F(Einlesen, TheLaterOfTwoEntriesForOneFileWins) {
    write_file(laufwerke.host('C', "ZARUZORI\\ss.dat"), std::string(24, '\0'));
    schreibe_sicherung(sicher(), 1,
                       {{"PP.DAT", 1198, 0, {satz(1198, "frueher")}},
                        {"STAMM.DAT", 3480, 0, {satz(3480, "Verein")}},
                        {"pp.dat", 1198, 0, nummerierte_saetze(1198, 2)}});
    antworten.dann(laufen_lassen).klick("button_ok");
    EXPECT_FALSE(einlesen());
    EXPECT_EQ(bestand(SicherTest::buch()), (std::map<std::string, std::string>{
                                               {"PP.DAT", verbunden(nummerierte_saetze(1198, 2))},
                                               {"STAMM.DAT", satz(3480, "Verein")}}));
}

}  // namespace
}  // namespace testing_felmor
