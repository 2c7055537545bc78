// The setup window: its first activation and the installation run behind OK.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <string>
#include <vector>

#include "app/installation.h"
#include "app/setupunit.h"
#include "platform/drives.h"
#include "platform/seams.h"
#include "runtime/endebild.h"
#include "runtime/zustand.h"
#include "setup_hilfen.h"
#include "support/antworten.h"
#include "support/temp_drives.h"

using namespace felmor;
using namespace testing_felmor;

namespace {

const QString kTitel = QString::fromUtf8("Installationsprogramm für FELMOR");
const QString kUngueltig = QString::fromUtf8("Ungültige Laufwerkbezeichnung");
const QString kAbgebrochen = QStringLiteral("Installation abgebrochen");
const QString kKeinPaket =
    QStringLiteral("Probleme bei der Installation;Fehler :1/2 Bitte wenden Sie sich an TREVIN");

std::vector<std::string>* g_enden = nullptr;
void merke_ende(const std::string& titel) {
    g_enden->push_back(titel);
}

std::vector<QString> texte(const Antworten& a) {
    std::vector<QString> out;
    for (const Gezeigt& g : a.gezeigt)
        if (g.klasse != "felmor::Tsetupfrm") out.push_back(g.text);
    return out;
}

struct Lauf : ::testing::Test {
    TempDrives t;
    std::vector<std::string> enden;
    Proc wiederherstellung = starte_wiederherstellung;

    void SetUp() override {
        g_enden = &enden;
        lauf_ende = &merke_ende;
    }
    void TearDown() override {
        lauf_ende = &zeig_endebild;
        starte_wiederherstellung = wiederherstellung;
    }

    // Shows the window and waits until its first activation has run.
    void zeige(Tsetupfrm& w, Antworten& a) {
        bool aktiviert = false;
        a.dann([&aktiviert](QDialog*) { aktiviert = true; });
        w.show();
        QElapsedTimer uhr;
        uhr.start();
        while (!aktiviert && uhr.elapsed() < 10000) QApplication::processEvents();
        ASSERT_TRUE(aktiviert);
    }

    void tippe(Tsetupfrm& w, const QString& text) {
        w.Edit1->clear();
        QTest::keyClicks(w.Edit1, text);
    }

    // A medium on D: in the folder given (a Windows path below D:\) made current.
    static void medium(TempDrives& t, const std::string& ordner,
                       const std::vector<PaketDatei>& dateien) {
        t.add_drive('D');
        std::string host = t.host('D', ordner);
        make_dirs(host);
        schreib_medium(host, packe(dateien));
        ASSERT_EQ(platform::change_directory("D:\\" + ordner), 0);
    }
};

}  // namespace

TEST_F(Lauf, FirstActivationProposesTheDrive) {
    struct Fall {
        const char* was;
        std::vector<char> installationen;
        int wahl;  // item picked in the chooser; 0: closed without a pick
        QString vorschlag;
    };
    const std::vector<Fall> faelle = {
        {"none", {}, 0, "C"},
        {"one on E", {'E'}, 0, "E"},
        {"three, second picked", {'D', 'E', 'K'}, 2, "E"},
        {"two, chooser closed", {'D', 'F'}, 0, ""},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        TempDrives eigene;
        for (char lw : f.installationen) {
            eigene.add_drive(lw);
            make_dirs(eigene.host(lw, "ZARUZORI"));
        }
        Antworten a;
        if (f.installationen.size() > 1) {
            if (f.wahl == 0)
                a.schliessen();
            else
                a.dann([&f](QDialog* d) {
                    auto knoepfe = d->findChildren<QAbstractButton*>();
                    std::vector<QAbstractButton*> eintraege;
                    for (auto* k : knoepfe)
                        if (k->inherits("QRadioButton")) eintraege.push_back(k);
                    QTest::mouseClick(eintraege.at(f.wahl - 1), Qt::LeftButton, {}, QPoint(6, 10));
                    Antworten::klicke(d, "button_ok");
                });
        }
        Tsetupfrm w;
        EXPECT_FALSE(w.Label3->isVisible());
        zeige(w, a);
        EXPECT_EQ(w.Edit1->text(), f.vorschlag);
        EXPECT_EQ(quellpfad, "C:\\\\");
        EXPECT_TRUE(w.Label3->isVisible());
        EXPECT_TRUE(w.Label3a->isVisible());
        EXPECT_EQ(w.Label3->text(), "Demo-Version");
        EXPECT_EQ(w.windowTitle(), kTitel);
        EXPECT_EQ(a.gezeigt.size(), f.installationen.size() > 1 ? 2u : 1u);
    }
}

TEST_F(Lauf, InvalidDriveLettersEndTheRun) {
    for (const char* eingabe : {"", "A", "B", "Q", "\xC4"}) {
        SCOPED_TRACE(eingabe);
        enden.clear();
        Antworten a;
        Tsetupfrm w;
        zeige(w, a);
        tippe(w, qs(eingabe));
        a.klick("OK").klick("OK");
        QTest::mouseClick(w.k_ok, Qt::LeftButton);
        EXPECT_EQ(texte(a), (std::vector<QString>{kUngueltig, kAbgebrochen}));
        EXPECT_EQ(w.Edit1->text(), "");
        EXPECT_FALSE(lauf_ok);
        EXPECT_EQ(enden, (std::vector<std::string>{cp(kTitel)}));
        EXPECT_FALSE(exists(t.host('C', "ZARUZORI")));
        EXPECT_TRUE(w.k_esc->isEnabled());
    }
}

TEST_F(Lauf, TypedLetterIsTakenAsCapitalAndOnlyItsFirstCharacter) {
    t.add_drive('D');
    struct Fall {
        const char* getippt;
        QString gezeigt;
        char laufwerk;
    };
    for (const Fall& f : {Fall{"d", "D", 'D'}, Fall{"cx", "CX", 'C'}}) {
        SCOPED_TRACE(f.getippt);
        Antworten a;
        Tsetupfrm w;
        zeige(w, a);
        tippe(w, f.getippt);
        EXPECT_EQ(w.Edit1->text(), f.gezeigt);
        a.klick("OK").klick("OK");
        QTest::mouseClick(w.k_ok, Qt::LeftButton);
        // No package in the start directory: the run gets as far as the extraction.
        EXPECT_EQ(texte(a), (std::vector<QString>{kKeinPaket, kAbgebrochen}));
        for (const char* o : {"BUCH", "TDB", "EXPORT", "BILDER", "SEPA", "SPOOL"})
            EXPECT_TRUE(exists(t.host(f.laufwerk, std::string("ZARUZORI/") + o))) << o;
        EXPECT_FALSE(w.k_ok->isEnabled());
        EXPECT_FALSE(w.k_esc->isEnabled());
        EXPECT_TRUE(w.Edit1->isHidden());
        EXPECT_TRUE(w.Label2->isHidden());
        EXPECT_EQ(platform::current_directory(), std::string(1, f.laufwerk) + ":\\");
        ASSERT_TRUE(platform::change_directory("C:\\") == 0);
    }
}

TEST_F(Lauf, FreeSpaceOfFifteenDecimalMegabytes) {
    struct Fall {
        std::int64_t frei;
        std::vector<QString> meldungen;
    };
    const QString zu_wenig = QString::fromUtf8(
        "Auf dem Laufwerk ist nicht genügend Speicherplatz frei. FELMOR benötigt mind. 15 MB");
    for (const Fall& f :
         {Fall{14999999, {zu_wenig, kAbgebrochen}}, Fall{15000000, {kKeinPaket, kAbgebrochen}}}) {
        SCOPED_TRACE(f.frei);
        platform::seams::set_free_bytes('C', f.frei);
        Antworten a;
        Tsetupfrm w;
        zeige(w, a);
        a.klick("OK").klick("OK");
        QTest::mouseClick(w.k_ok, Qt::LeftButton);
        EXPECT_EQ(texte(a), f.meldungen);
        EXPECT_EQ(exists(t.host('C', "ZARUZORI")), f.frei == 15000000);
    }
}

TEST_F(Lauf, ExistingFolderTreeIsNoError) {
    write_file(t.host('C', "ZARUZORI/BUCH/kunden.dat"), "Kunden");
    make_dirs(t.host('C', "ZARUZORI/SPOOL"));
    Antworten a;
    Tsetupfrm w;
    zeige(w, a);
    a.klick("OK").klick("OK");
    QTest::mouseClick(w.k_ok, Qt::LeftButton);
    EXPECT_EQ(texte(a), (std::vector<QString>{kKeinPaket, kAbgebrochen}));
    EXPECT_EQ(read_file(t.host('C', "ZARUZORI/BUCH/kunden.dat")), "Kunden");
}

TEST_F(Lauf, SuccessfulRunFromTheRootOfAMedium) {
    ASSERT_NO_FATAL_FAILURE(medium(t, "",
                                   {textdatenbank(),
                                    {"\\ZARUZORI\\BUCH\\stamm.dat", stamm_bytes("3.7")},
                                    {"\\ZARUZORI\\FELMOR.EXE", "MZ"}}));
    Antworten a;
    Tsetupfrm w;
    zeige(w, a);
    EXPECT_EQ(quellpfad, "D:\\\\");
    tippe(w, "C");
    QString status;
    a.dann([&status, &w](QDialog* d) {
        status = w.Label5->text();
        Antworten::klicke(d, "button_ok");
    });
    QTest::mouseClick(w.k_ok, Qt::LeftButton);
    ASSERT_EQ(a.gezeigt.size(), 2u);
    EXPECT_EQ(a.gezeigt[1].klasse, "felmor::Tinfofrm");
    EXPECT_EQ(status, "Sie finden die Programme im Ordner \\ZARUZORI auf Laufwerk C");
    EXPECT_TRUE(lauf_ok);
    EXPECT_EQ(read_file(t.host('C', "ZARUZORI/FELMOR.EXE")), "MZ");
    EXPECT_EQ(stamm.version(), "3.7");
    EXPECT_EQ(enden, (std::vector<std::string>{cp(kTitel)}));
}

TEST_F(Lauf, OlderDataGoThroughTheConversion) {
    struct Fall {
        const char* version;
        bool ok;
    };
    for (const Fall& f : {Fall{"3.6", true}, Fall{"3.5", false}}) {
        SCOPED_TRACE(f.version);
        TempDrives eigene;
        ASSERT_NO_FATAL_FAILURE(medium(
            eigene, "MEDIUM",
            {textdatenbank(), {"\\ZARUZORI\\BUCH\\stamm.dat", stamm_bytes(f.version, 4, 0)}}));
        Antworten a;
        Tsetupfrm w;
        zeige(w, a);
        tippe(w, "C");
        a.dann([](QDialog*) {});  // the conversion window closes itself
        if (f.ok)
            a.klick("button_ok");
        else
            a.klick("OK").klick("OK");
        QTest::mouseClick(w.k_ok, Qt::LeftButton);
        ASSERT_GE(a.gezeigt.size(), 3u);
        EXPECT_EQ(a.gezeigt[1].klasse, "felmor::Tumsetzroutfrm");
        EXPECT_EQ(lauf_ok, f.ok);
        EXPECT_EQ(exists(eigene.host('C', "ZARUZORI/BUCH/planein.dat")), f.ok);
        if (!f.ok) {
            EXPECT_EQ(texte(a)[1], "UPDATE auf Version 3.6 fehlt, bitte zuerst einspielen");
            EXPECT_EQ(texte(a)[2], kAbgebrochen);
        }
    }
}

TEST_F(Lauf, NoMasterDataAndNoRestoreAttached) {
    ASSERT_NO_FATAL_FAILURE(medium(t, "MEDIUM", {textdatenbank()}));
    Antworten a;
    Tsetupfrm w;
    zeige(w, a);
    tippe(w, "C");
    a.klick("OK");
    QTest::mouseClick(w.k_ok, Qt::LeftButton);
    EXPECT_EQ(texte(a), (std::vector<QString>{kAbgebrochen}));
    EXPECT_TRUE(setup_aufruf);
    EXPECT_FALSE(lauf_ok);
}

TEST_F(Lauf, NoMasterDataStartsTheRestore) {
    ASSERT_NO_FATAL_FAILURE(medium(t, "MEDIUM", {textdatenbank()}));
    static TempDrives* laufwerke = &t;
    starte_wiederherstellung = [] {
        EXPECT_TRUE(setup_aufruf);
        schreib_stamm(*laufwerke, 'C', "3.7", 0, 0);
        lauf_ok = true;
    };
    Antworten a;
    Tsetupfrm w;
    zeige(w, a);
    tippe(w, "C");
    a.klick("button_ok");
    QTest::mouseClick(w.k_ok, Qt::LeftButton);
    ASSERT_EQ(a.gezeigt.size(), 2u);
    EXPECT_EQ(a.gezeigt[1].klasse, "felmor::Tinfofrm");
    EXPECT_TRUE(lauf_ok);
}

TEST_F(Lauf, CancelClosesTheWindowWithoutARun) {
    for (bool taste : {false, true}) {
        Antworten a;
        Tsetupfrm w;
        zeige(w, a);
        if (taste)
            QTest::keyClick(w.Edit1, Qt::Key_Escape);
        else
            QTest::mouseClick(w.k_esc, Qt::LeftButton);
        EXPECT_FALSE(w.isVisible());
        EXPECT_TRUE(enden.empty());
        EXPECT_FALSE(exists(t.host('C', "ZARUZORI")));
    }
}
