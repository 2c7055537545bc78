// The conversion of 3.6 data to 3.7, as a routine and in its window.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTimer>
#include <algorithm>
#include <string>

#include "app/umsetzrout.h"
#include "app/umsetzung.h"
#include "platform/codes.h"
#include "platform/seams.h"
#include "runtime/stamm.h"
#include "runtime/zustand.h"
#include "setup_hilfen.h"
#include "support/antworten.h"
#include "support/tasten.h"
#include "support/temp_drives.h"

using namespace felmor;
using namespace testing_felmor;

namespace {

std::string plansatz() {
    std::string satz(570, '\0');
    for (int e = 0; e < 30; ++e) satz[e * 19 + 8] = 1;
    return satz;
}

std::string wiederholt(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

struct Umsetzung : ::testing::Test {
    TempDrives t;
    std::string buch = t.host('C', "ZARUZORI/BUCH");

    // Runs the conversion, answering its message, with the faults injected before; it must
    // fail with exactly one message, which it returns.
    QString gescheitert() {
        Antworten a;
        a.klick("OK");
        setze_daten_um();
        platform::seams::clear_faults();
        EXPECT_FALSE(lauf_ok);
        EXPECT_EQ(a.gezeigt.size(), 1u);
        return a.gezeigt.empty() ? QString() : a.gezeigt[0].text;
    }

    // The same, refused with exactly the message given and stamm.dat left as vorher.
    void abgelehnt(const QString& meldung, const std::string& vorher) {
        EXPECT_EQ(gescheitert(), meldung);
        EXPECT_EQ(read_file(buch + "/stamm.dat"), vorher);
    }
};

}  // namespace

TEST_F(Umsetzung, Version36IsConvertedAndOnlyTheVersionChanges) {
    const std::string vorher = schreib_stamm(t, 'C', "3.6", 12, 0);
    write_file(buch + "/planaus.dat", "alter Inhalt");
    Antworten a;
    setze_daten_um();
    EXPECT_TRUE(lauf_ok);
    EXPECT_TRUE(a.gezeigt.empty());
    EXPECT_EQ(read_file(buch + "/planein.dat"), wiederholt(plansatz(), 12));
    EXPECT_TRUE(exists(buch + "/planaus.dat"));
    EXPECT_EQ(read_file(buch + "/planaus.dat"), "");
    const std::string nachher = read_file(buch + "/stamm.dat");
    ASSERT_EQ(nachher.size(), vorher.size());
    for (std::size_t i = 0; i < nachher.size(); ++i) {
        if (i >= 108 && i <= 111) continue;
        ASSERT_EQ(nachher[i], vorher[i]) << "byte " << i;
    }
    EXPECT_EQ(nachher.substr(108, 4), std::string("\x03"
                                                  "3.7"));
    EXPECT_EQ(stamm.version(), "3.7");
}

// STAMM.DAT beside stamm.dat: the conversion would change one of the two that Windows cannot
// tell apart, and a backup made before it would have saved the other.
TEST_F(Umsetzung, ADataFolderWithCaseTwinsIsNotConverted) {
    FELMOR_NOT_ON_WINDOWS("a folder of Windows holds no two names that differ only in case");
    const std::string vorher = schreib_stamm(t, 'C', "3.6", 12, 0);
    write_file(buch + "/STAMM.DAT", stamm_bytes("3.7"));
    abgelehnt(QString::fromUtf8("Im Datenordner \\ZARUZORI\\BUCH stehen die Dateien STAMM.DAT "
                                "und stamm.dat, deren Namen sich nur in der Groß- und "
                                "Kleinschreibung unterscheiden. Windows kennt nur eine davon; "
                                "bitte entfernen Sie die überzählige. Die Daten bleiben "
                                "unverändert."),
              vorher);
    EXPECT_EQ(read_file(buch + "/STAMM.DAT"), stamm_bytes("3.7"));
    EXPECT_FALSE(exists(buch + "/planein.dat"));
}

TEST_F(Umsetzung, BothCountsZeroGiveEmptyPlanFiles) {
    schreib_stamm(t, 'C', "3.6", 0, 0);
    setze_daten_um();
    EXPECT_TRUE(lauf_ok);
    EXPECT_EQ(read_file(buch + "/planein.dat"), "");
    EXPECT_EQ(read_file(buch + "/planaus.dat"), "");
}

TEST_F(Umsetzung, DataOutsideTheConvertibleRangeAreLeftAlone) {
    const QString zu_alt = "UPDATE auf Version 3.6 fehlt, bitte zuerst einspielen";
    const auto neuer = [](const char* v) {
        return QString::fromUtf8("Die Daten stammen von einer neueren FELMOR-Version (") + v +
               QString::fromUtf8(") und bleiben unverändert.");
    };
    struct Fall {
        const char* version;
        QString meldung;
    };
    for (const Fall& f :
         {Fall{"", zu_alt}, Fall{"3.5", zu_alt}, Fall{"3", zu_alt}, Fall{"3.8", neuer("3.8")},
          Fall{"4.0", neuer("4.0")}, Fall{"3.7.1", neuer("3.7.1")}}) {
        SCOPED_TRACE(f.version);
        abgelehnt(f.meldung, schreib_stamm(t, 'C', f.version, 3, 3));
        EXPECT_FALSE(exists(buch + "/planein.dat"));
        EXPECT_FALSE(exists(buch + "/planaus.dat"));
    }
}

TEST_F(Umsetzung, ARecordNotReadWholeIsLeftAlone) {
    const QString kurz = QString::fromUtf8(
        "Die Datei \\ZARUZORI\\BUCH\\stamm.dat ist unvollständig; die Daten wurden nicht "
        "umgesetzt.");
    struct Fall {
        const char* name;
        std::size_t laenge;  // of the file written
        int lesefehler;      // code of a failing read, 0: none
        QString meldung;
    };
    for (const Fall& f :
         {Fall{"short after the counts", 200, 0, kurz}, Fall{"one byte short", 3479, 0, kurz},
          Fall{"read fails", 3480, platform::kMediumFailed,
               QString::fromUtf8("Die Datei \\ZARUZORI\\BUCH\\stamm.dat konnte nicht gelesen "
                                 "werden (Fehler 162); die Daten wurden nicht umgesetzt.")}}) {
        SCOPED_TRACE(f.name);
        // What is in memory stays: the record loaded before, here one of version 3.7.
        const std::string geladen = stamm_bytes("3.7", 0, 0);
        std::copy(geladen.begin(), geladen.end(), stamm.bytes.begin());
        const std::string vorher = stamm_bytes("3.6", 2, 1).substr(0, f.laenge);
        write_file(buch + "/stamm.dat", vorher);
        if (f.lesefehler != 0)
            platform::seams::inject_fault(platform::seams::Op::kRead, 1, f.lesefehler);
        abgelehnt(f.meldung, vorher);
        EXPECT_FALSE(exists(buch + "/planein.dat"));
        EXPECT_FALSE(exists(buch + "/planaus.dat"));
        EXPECT_EQ(std::string(stamm.bytes.begin(), stamm.bytes.end()), geladen);
    }
}

// Whatever fails before the master record is renamed into place leaves the data as they
// were, and no temporary file.
TEST_F(Umsetzung, AFailureBeforeTheMasterRecordIsInPlaceLeavesThe36Data) {
    struct Fall {
        const char* was;
        platform::seams::Op art;
        int nr;  // counts 2 and 1: writes 1, 2 planein, 3 planaus, 4 stamm; flushes likewise
        const char* datei;
        int code;
    };
    for (const Fall& f : {Fall{"write planein", platform::seams::Op::kWrite, 2, "planein.dat", 112},
                          Fall{"write planaus", platform::seams::Op::kWrite, 3, "planaus.dat", 112},
                          Fall{"write stamm", platform::seams::Op::kWrite, 4, "stamm.dat", 112},
                          Fall{"flush planein", platform::seams::Op::kFlush, 1, "planein.dat", 162},
                          Fall{"flush planaus", platform::seams::Op::kFlush, 2, "planaus.dat", 162},
                          Fall{"flush stamm", platform::seams::Op::kFlush, 3, "stamm.dat", 162},
                          Fall{"rename stamm", platform::seams::Op::kRename, 1, "stamm.dat", 5}}) {
        SCOPED_TRACE(f.was);
        const std::string vorher = schreib_stamm(t, 'C', "3.6", 2, 1);
        write_file(buch + "/PLANEIN.DAT", "alte Planung");
        platform::seams::inject_fault(f.art, f.nr, f.code);
        abgelehnt(QString::fromUtf8("Die Datei \\ZARUZORI\\BUCH\\") + f.datei +
                      " konnte nicht geschrieben werden (Fehler " + QString::number(f.code) +
                      "); die Daten wurden nicht umgesetzt.",
                  vorher);
        EXPECT_EQ(stamm.version(), "3.6");
        EXPECT_EQ(read_file(buch + "/PLANEIN.DAT"), "alte Planung");
        EXPECT_FALSE(exists(buch + "/planaus.dat"));
        for (const char* vorlaeufig : {"~planein.dat", "~planaus.dat", "~stamm.dat"})
            EXPECT_FALSE(exists(buch + "/" + vorlaeufig)) << vorlaeufig;
    }
    // Without a fault: three files flushed, the master record renamed first, the plan files
    // after it.
    schreib_stamm(t, 'C', "3.6", 2, 1);
    setze_daten_um();
    EXPECT_TRUE(lauf_ok);
    EXPECT_EQ(platform::seams::operation_count(platform::seams::Op::kFlush), 3);
    EXPECT_EQ(platform::seams::operation_count(platform::seams::Op::kRename), 3);
    EXPECT_EQ(read_file(buch + "/PLANEIN.DAT"), wiederholt(plansatz(), 2));
}

// Once the master record of 3.7 is in place the data are converted: a plan file that cannot
// take its place then is reported and waits under its temporary name for the next run,
// which puts it in place.
TEST_F(Umsetzung, PlanFilesLeftAfterTheMasterRecordArePutInPlaceByTheNextRun) {
    schreib_stamm(t, 'C', "3.6", 2, 1);
    write_file(buch + "/planaus.dat", "alt");
    platform::seams::inject_fault(platform::seams::Op::kRename, 3, platform::kAccessDenied);
    EXPECT_EQ(gescheitert(),
              QString::fromUtf8("Die Datei \\ZARUZORI\\BUCH\\planaus.dat konnte nicht geschrieben "
                                "werden (Fehler 5); die Umsetzung wird beim nächsten SETUP-Lauf "
                                "abgeschlossen."));
    EXPECT_EQ(read_file(buch + "/stamm.dat").substr(108, 4), std::string("\x03"
                                                                         "3.7"));
    EXPECT_EQ(read_file(buch + "/planein.dat"), wiederholt(plansatz(), 2));
    EXPECT_EQ(read_file(buch + "/planaus.dat"), "alt");
    EXPECT_EQ(read_file(buch + "/~planaus.dat"), plansatz());

    Antworten a;
    setze_daten_um();
    EXPECT_TRUE(lauf_ok);
    EXPECT_TRUE(a.gezeigt.empty());
    EXPECT_EQ(read_file(buch + "/planaus.dat"), plansatz());
    EXPECT_FALSE(exists(buch + "/~planaus.dat"));
}

// Temporary files beside data of 3.7 that no conversion of them wrote (a plan file of other
// counts, a master record that never took its place) go; those beside 3.6 data are written
// anew.
TEST_F(Umsetzung, LeftoversThatAreNoPartOfTheConversionGo) {
    schreib_stamm(t, 'C', "3.7", 2, 1);
    write_file(buch + "/planein.dat", "eigene Planung");
    write_file(buch + "/~planein.dat", plansatz());  // one record, not two
    write_file(buch + "/~stamm.dat", "halb");
    Antworten a;
    setze_daten_um();
    EXPECT_TRUE(lauf_ok);
    EXPECT_EQ(read_file(buch + "/planein.dat"), "eigene Planung");
    EXPECT_FALSE(exists(buch + "/~planein.dat"));
    EXPECT_FALSE(exists(buch + "/~stamm.dat"));

    schreib_stamm(t, 'C', "3.6", 1, 0);
    write_file(buch + "/~planein.dat", "Rest");
    write_file(buch + "/~stamm.dat", "Rest");
    setze_daten_um();
    EXPECT_TRUE(lauf_ok);
    EXPECT_EQ(read_file(buch + "/planein.dat"), plansatz());
    EXPECT_EQ(stamm.version(), "3.7");
    for (const char* vorlaeufig : {"~planein.dat", "~planaus.dat", "~stamm.dat"})
        EXPECT_FALSE(exists(buch + "/" + vorlaeufig)) << vorlaeufig;
    EXPECT_TRUE(a.gezeigt.empty());
}

// What follows the master record in its file goes along unchanged.
TEST_F(Umsetzung, BytesAfterTheMasterRecordStay) {
    schreib_stamm(t, 'C', "3.6", 0, 0);
    const std::string rest = "weitere Saetze " + std::string(5000, 'x');
    write_file(buch + "/stamm.dat", read_file(buch + "/stamm.dat") + rest);
    setze_daten_um();
    EXPECT_TRUE(lauf_ok);
    const std::string nachher = read_file(buch + "/stamm.dat");
    EXPECT_EQ(nachher.substr(108, 4), std::string("\x03"
                                                  "3.7"));
    EXPECT_EQ(nachher.substr(3480), rest);
}

TEST_F(Umsetzung, AFailingCloseOfAFileOnTheDiskIsNoFailure) {
    schreib_stamm(t, 'C', "3.6", 2, 1);
    // Closes: ~planein.dat, ~planaus.dat, ~stamm.dat, stamm.dat.
    for (int n = 1; n <= 4; ++n)
        platform::seams::inject_fault(platform::seams::Op::kClose, n, platform::kMediumFailed);
    Antworten a;
    setze_daten_um();
    platform::seams::clear_faults();
    EXPECT_TRUE(lauf_ok);
    EXPECT_TRUE(a.gezeigt.empty());
    EXPECT_EQ(read_file(buch + "/stamm.dat").substr(108, 4), std::string("\x03"
                                                                         "3.7"));
    EXPECT_EQ(stamm.version(), "3.7");
}

TEST_F(Umsetzung, WindowConvertsOnceAfterASecondAndCloses) {
    schreib_stamm(t, 'C', "3.6", 1, 2);
    Antworten a;
    QString text;
    a.dann([&text](QDialog* d) { text = d->findChild<QLabel*>("Label1")->text(); });
    Tumsetzroutfrm fenster(nullptr);
    EXPECT_TRUE(fenster.Timer1->isActive());
    EXPECT_EQ(fenster.Timer1->interval(), 1000);
    zeige_modal(&fenster);
    EXPECT_EQ(text, "FELMOR wird auf die aktuelle Version umgesetzt, bitte haben Sie Geduld.");
    EXPECT_FALSE(fenster.Timer1->isActive());
    EXPECT_TRUE(lauf_ok);
    EXPECT_EQ(read_file(buch + "/planein.dat"), plansatz());
    EXPECT_EQ(read_file(buch + "/planaus.dat"), wiederholt(plansatz(), 2));
    EXPECT_EQ(stamm.version(), "3.7");
}

// The conversion window has no button and no close box: no key and not the title bar
// closes it before the conversion has run.
TEST_F(Umsetzung, NoKeyAndNotTheCloseBoxEndTheWindowBeforeTheConversion) {
    const Tastenfall tabelle[] = {
        {"Enter", "", {Qt::Key_Return}, {}, true},
        {"Esc", "", {Qt::Key_Escape}, {}, true},
        {"the space bar", "", {Qt::Key_Space}, {}, true},
        {"the close box", "", {}, {}, true},
    };
    for (const Tastenfall& fall : tabelle) {
        SCOPED_TRACE(fall.was);
        schreib_stamm(t, 'C', "3.6", 0, 0);
        lauf_ok = false;
        Antworten a;
        a.dann([&fall](QDialog* d) { spiele(d, fall); });
        Tumsetzroutfrm fenster(nullptr);
        zeige_modal(&fenster);
        EXPECT_TRUE(lauf_ok);  // it stayed open until the conversion had run
        EXPECT_EQ(stamm.version(), "3.7");
    }
}
