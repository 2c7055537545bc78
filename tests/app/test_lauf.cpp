// The setup window: its first activation and the installation run behind OK.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/installation.h"
#include "app/setupunit.h"
#include "app/start.h"
#include "app/umsetzung.h"
#include "backup/datensicher.h"
#include "backup/format.h"
#include "backup/sicherzustand.h"
#include "platform/codes.h"
#include "platform/drives.h"
#include "platform/file.h"
#include "platform/seams.h"
#include "runtime/endebild.h"
#include "runtime/textdb.h"
#include "runtime/zustand.h"
#include "setup_hilfen.h"
#include "support/antworten.h"
#include "support/prozess.h"
#include "support/tasten.h"
#include "support/temp_drives.h"

using namespace felmor;
using namespace testing_felmor;
namespace fs = std::filesystem;

namespace {

const QString kTitel = QString::fromUtf8("Installationsprogramm für FELMOR");
const QString kUngueltig = QString::fromUtf8("Ungültige Laufwerkbezeichnung");
const QString kAbgebrochen = QStringLiteral("Installation abgebrochen");
const QString kKeinPaket =
    QStringLiteral("Probleme bei der Installation;Fehler :1/2 Bitte wenden Sie sich an TREVIN");

// Every file below a host folder with its bytes, by path relative to it.
std::map<std::string, std::string> dateien_in(const std::string& ordner) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(ordner))
        if (e.is_regular_file())
            out[fs::relative(e.path(), ordner).string()] = read_file(e.path().string());
    return out;
}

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
            if (f.wahl == 0)  // the chooser has no close box; gone by other means
                a.dann([](QDialog* d) { d->done(QDialog::Rejected); });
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
    schreib_stamm(t, 'C', "3.7", 0, 0);
    ASSERT_NO_FATAL_FAILURE(medium(t, "", {textdatenbank(), {"\\ZARUZORI\\FELMOR.EXE", "MZ"}}));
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
    const Proc wiederherstellung = starte_wiederherstellung;
    for (const Fall& f : {Fall{"3.6", true}, Fall{"3.5", false}}) {
        SCOPED_TRACE(f.version);
        TempDrives eigene;
        ASSERT_NO_FATAL_FAILURE(medium(eigene, "MEDIUM", {textdatenbank()}));
        static TempDrives* laufwerke = nullptr;
        static const char* version = nullptr;
        laufwerke = &eigene;
        version = f.version;
        starte_wiederherstellung = [] {
            schreib_stamm(*laufwerke, 'C', version, 4, 0);
            lauf_ok = true;
        };
        Antworten a;
        Tsetupfrm w;
        zeige(w, a);
        tippe(w, "C");
        // The run restored the data: no backup of them before they are converted.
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
    starte_wiederherstellung = wiederherstellung;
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

namespace {
constexpr QKeyCombination kEnter(Qt::Key_Return);
constexpr QKeyCombination kEsc(Qt::Key_Escape);
constexpr QKeyCombination kLeer(Qt::Key_Space);
constexpr QKeyCombination kTab(Qt::Key_Tab);
constexpr QKeyCombination kRueckTab(Qt::ShiftModifier, Qt::Key_Backtab);
}  // namespace

TEST_F(Lauf, KeysByFocusedControl) {
    // OK starts the run; on this drive without a package it ends with two messages.
    const std::vector<std::string> lauf = {"QMessageBox", "QMessageBox"};
    struct Zeile {
        Tastenfall fall;
        bool laeuft;  // the run has begun: both buttons disabled
    };
    // clang-format off
    const Zeile tabelle[] = {
        {{"Enter in the drive field presses OK", "Edit1", {kEnter}, {"k_ok"}, true, {}, lauf}, false},
        {{"Enter on OK", "k_ok", {kEnter}, {"k_ok"}, true, {}, lauf}, false},
        {{"Enter on Abbrechen ends without installing", "k_esc", {kEnter}, {"k_esc"}, false}, false},
        {{"space bar on Abbrechen", "k_esc", {kLeer}, {"k_esc"}, false}, false},
        {{"Esc in the drive field presses Abbrechen", "Edit1", {kEsc}, {"k_esc"}, false}, false},
        {{"Tab from the drive field", "Edit1", {kTab}, {}, true, "k_ok"}, false},
        {{"Tab from OK", "k_ok", {kTab}, {}, true, "k_esc"}, false},
        {{"Tab from Abbrechen", "k_esc", {kTab}, {}, true, "Edit1"}, false},
        {{"Shift+Tab from the drive field", "Edit1", {kRueckTab}, {}, true, "k_esc"}, false},
        {{"the close box ends without installing", "", {}, {}, false}, false},
        {{"Esc while the run goes on", "", {kEsc, kEnter}, {}, true}, true},
        {{"the close box while the run goes on", "", {}, {}, true}, true},
    };
    // clang-format on
    for (const Zeile& z : tabelle) {
        SCOPED_TRACE(z.fall.was);
        Antworten a;
        Tsetupfrm w;
        zeige(w, a);
        if (z.laeuft) {
            w.k_esc->setEnabled(false);
            w.k_ok->setEnabled(false);
        }
        spiele(&w, z.fall);
        EXPECT_EQ(enden.size(), z.fall.gedrueckt == std::vector<std::string>{"k_ok"} ? 1u : 0u);
        enden.clear();
        w.hide();
    }
}

// Typing replaces the proposed drive: the field selects its text whenever it gets the
// focus, except by a click, which puts the cursor where it is.
TEST_F(Lauf, TheDriveFieldSelectsItsTextWhenItGetsTheFocus) {
    t.add_drive('D');
    Antworten a;
    Tsetupfrm w;
    zeige(w, a);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(QApplication::focusWidget(), w.Edit1);
    EXPECT_EQ(w.Edit1->selectedText(), "C");
    QTest::keyClick(w.windowHandle(), Qt::Key_D);
    EXPECT_EQ(w.Edit1->text(), "D");

    // Away with Tab and back with Shift+Tab: selected again, and the selection stays
    // visible when the focus goes on.
    QTest::keyClick(w.windowHandle(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w.k_ok);
    EXPECT_FALSE(w.Edit1->hasSelectedText());
    QTest::keyClick(w.windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), w.Edit1);
    EXPECT_EQ(w.Edit1->selectedText(), "D");
    QTest::keyClick(w.windowHandle(), Qt::Key_Tab);
    EXPECT_EQ(w.Edit1->selectedText(), "D");

    // A click: no selection, the cursor at the click.
    w.Edit1->setText("EF");
    w.k_ok->setFocus(Qt::TabFocusReason);
    QTest::mouseClick(w.Edit1, Qt::LeftButton, {},
                      QPoint(w.Edit1->width() - 3, w.Edit1->height() / 2));
    EXPECT_EQ(QApplication::focusWidget(), w.Edit1);
    EXPECT_FALSE(w.Edit1->hasSelectedText());
    EXPECT_EQ(w.Edit1->cursorPosition(), 2);
    w.hide();
}

// The focus is seen apart from the default button: OK, the default button, looks different
// with the focus, and only the button with the focus looks like the one Enter presses.
TEST_F(Lauf, TheFocusedButtonLooksApartFromTheDefaultButton) {
    Antworten a;
    Tsetupfrm w;
    zeige(w, a);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    const auto bild = [](QWidget* fokus, QPushButton* knopf) {
        fokus->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(QApplication::focusWidget(), fokus);
        return knopf->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QImage ok_vorgabe = bild(w.Edit1, w.k_ok);
    const QImage esc_ohne = bild(w.Edit1, w.k_esc);
    w.k_ok->setDefault(false);
    const QImage ok_schlicht = bild(w.Edit1, w.k_ok);
    w.k_ok->setDefault(true);
    EXPECT_NE(ok_vorgabe, ok_schlicht) << "the default button is not seen";
    EXPECT_NE(bild(w.k_ok, w.k_ok), ok_vorgabe) << "the focus on OK is not seen";
    EXPECT_NE(bild(w.k_esc, w.k_esc), esc_ohne) << "the focus on Abbrechen is not seen";
    EXPECT_EQ(bild(w.k_esc, w.k_ok), ok_schlicht) << "OK still looks like the button Enter presses";
    w.hide();
}

namespace {

// The setup window as far as the run uses it, with the drive letter typed; the conversion
// runs without its window.
struct Oberflaeche : SetupOberflaeche {
    std::string laufwerk = "C";
    int umsetzungen = 0;
    std::string eingabe() const override { return laufwerk; }
    void setze_eingabe(const std::string&) override {}
    void fokus_auf_eingabe() override {}
    void setze_status(const std::string&) override {}
    void sperre_knoepfe() override {}
    void verberge_eingabe() override {}
    void zeige_ausgabe_hinweis() override {}
    void modalergebnis_zuruecksetzen() override {}
    int zeige_laufwerkswahl(const felmor::Auswahl&) override { return -1; }
    void zeige_umsetzung() override {
        ++umsetzungen;
        setze_daten_um();
    }
};

}  // namespace

// Master data that are there but cannot be opened now are no missing master data: nothing is
// restored or unpacked over them, the run ends with their code, and the file stays as it is.
TEST_F(Lauf, MasterDataThatCannotBeOpenedAreLeftAsTheyAre) {
    static bool wiederhergestellt;
    starte_wiederherstellung = [] { wiederhergestellt = true; };
    struct Fall {
        int code;
        bool sperren;  // held by another program, else the fault seam
    };
    for (const Fall& fall : {Fall{5, false}, Fall{32, true}, Fall{162, false}}) {
        SCOPED_TRACE(fall.code);
        TempDrives eigene;
        ASSERT_NO_FATAL_FAILURE(medium(eigene, "MEDIUM", {textdatenbank()}));
        const std::string stamm_vorher = schreib_stamm(eigene, 'C', "3.6", 1, 0);
        wiederhergestellt = false;
        std::unique_ptr<Child> programm;
        if (fall.sperren) {
            programm = std::make_unique<Child>(
                "halte_datei", std::vector<std::string>{"C:\\ZARUZORI\\BUCH\\stamm.dat", "2"});
            ASSERT_TRUE(programm->bereit());
        }
        Oberflaeche o;
        Antworten a;
        a.klick("OK").klick("OK");
        quellpfad = "D:\\MEDIUM\\";
        // The first file the run opens is the master data file, before anything is unpacked.
        if (!fall.sperren) platform::seams::inject_fault(platform::seams::Op::kOpen, 1, fall.code);
        installiere(o);
        beende_installation("FELMOR");
        programm.reset();  // on Windows no one else reads a file held for writing
        EXPECT_FALSE(wiederhergestellt);
        EXPECT_FALSE(exists(eigene.host('C', "ZARUZORI/TDB/text.txt")));
        EXPECT_EQ(o.umsetzungen, 0);
        EXPECT_EQ(texte(a), (std::vector<QString>{
                                QString::fromUtf8("Die Datei \\ZARUZORI\\BUCH\\stamm.dat konnte "
                                                  "nicht geöffnet werden (Fehler %1); die "
                                                  "vorhandenen Daten bleiben unverändert.")
                                    .arg(fall.code),
                                kAbgebrochen}));
        EXPECT_EQ(read_file(eigene.host('C', "ZARUZORI/BUCH/stamm.dat")), stamm_vorher);
    }
}

// Every file below a host folder with its bytes (folders as "<dir>").
std::map<std::string, std::string> baum(const std::string& wurzel) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(wurzel))
        out[fs::relative(e.path(), wurzel).string()] =
            e.is_regular_file() ? read_file(e.path().string()) : "<dir>";
    return out;
}

// A data folder with names that Windows cannot tell apart, and a drive where the folder tree
// cannot be made: the run stops with the reason before it writes anything.
TEST_F(Lauf, WhatTheDriveWillNotTakeStopsTheRunBeforeAnythingIsWritten) {
    FELMOR_NOT_ON_WINDOWS(
        "both cases are the Linux layer's: a folder of Windows holds no two names that differ "
        "only in case, and a drive without write bits stands for a write-protected one");
    struct Fall {
        const char* was;
        std::function<void(TempDrives&)> vorbereiten;
        QString meldung;
    };
    const Fall faelle[] = {
        {"names that differ only in case",
         [](TempDrives& l) {
             write_file(l.host('C', "ZARUZORI/BUCH/STAMM.DAT"), stamm_bytes("3.7"));
             write_file(l.host('C', "ZARUZORI/BUCH/stamm.dat"), stamm_bytes("3.6", 2, 0));
         },
         QString::fromUtf8("Im Datenordner \\ZARUZORI\\BUCH stehen die Dateien STAMM.DAT und "
                           "stamm.dat, deren Namen sich nur in der Groß- und Kleinschreibung "
                           "unterscheiden. Windows kennt nur eine davon; bitte entfernen Sie die "
                           "überzählige. Die Daten bleiben unverändert.")},
        {"a drive without write permission",
         [](TempDrives& l) {
             fs::permissions(l.host('C'), fs::perms::owner_read | fs::perms::owner_exec);
         },
         QString::fromUtf8("Der Ordner \\ZARUZORI konnte nicht angelegt werden (Fehler 19).")},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.was);
        TempDrives eigene;
        ASSERT_NO_FATAL_FAILURE(medium(eigene, "MEDIUM",
                                       {textdatenbank(), {"\\ZARUZORI\\FELMOR.EXE", "MZ"}}));
        fall.vorbereiten(eigene);
        const auto vorher = baum(eigene.host('C'));
        Oberflaeche o;
        Antworten a;
        a.klick("OK").klick("OK");
        quellpfad = "D:\\MEDIUM\\";
        installiere(o);
        beende_installation("FELMOR");
        EXPECT_EQ(texte(a), (std::vector<QString>{fall.meldung, kAbgebrochen}));
        EXPECT_EQ(o.umsetzungen, 0);
        fs::permissions(eigene.host('C'), fs::perms::owner_all);
        EXPECT_EQ(baum(eigene.host('C')), vorher);
    }
}

// The master record is read with the file opened for reading only: master data without write
// permission are read (and of version 3.7 need nothing more).
TEST_F(Lauf, ReadOnlyMasterDataAreRead) {
    ASSERT_NO_FATAL_FAILURE(medium(t, "MEDIUM", {textdatenbank()}));
    schreib_stamm(t, 'C', "3.7", 0, 0);
    fs::permissions(t.host('C', "ZARUZORI/BUCH/stamm.dat"), fs::perms::owner_read);
    Oberflaeche o;
    quellpfad = "D:\\MEDIUM\\";
    installiere(o);
    EXPECT_TRUE(lauf_ok);
    EXPECT_EQ(stamm.version(), "3.7");
}

// Data of an existing installation are saved before they are converted; those the run
// restored itself are not. No backup, no conversion.
TEST_F(Lauf, ABackupComesBeforeTheConversionOfTheUsersData) {
    static std::vector<std::string>* schritte;
    static bool sicherung_gelingt;
    std::vector<std::string> ablauf;
    schritte = &ablauf;
    Vorsicherung vorsicherung = starte_vorsicherung;
    starte_vorsicherung = [](char) {
        schritte->push_back("Sicherung");
        sicher_name = "MOR00004";
        sicher_lw = 'C';
        lauf_ok = sicherung_gelingt;
    };
    struct Fall {
        const char* was;
        bool wiederhergestellt, gelingt;
        std::vector<std::string> ablauf;
        bool lesefehler = false;  // the first read of the master record fails
    };
    for (const Fall& fall :
         {Fall{"update", false, true, {"Sicherung", "Umsetzung"}},
          Fall{"backup fails", false, false, {"Sicherung"}},
          Fall{"restored in this run", true, true, {"Umsetzung"}},
          // The version is not known then, and the conversion reads the record again.
          Fall{"master record not read", false, true, {"Sicherung", "Umsetzung"}, true}}) {
        SCOPED_TRACE(fall.was);
        TempDrives eigene;
        write_file(eigene.host('C', "ZARUZORI/TDB/text.txt"), demo_texte());
        ASSERT_TRUE(lade_textindex("\\ZARUZORI\\TDB"));
        schreib_datenbestand(eigene, 'C', stamm_bytes("3.6", 2, 0));
        const auto vorher = dateien_in(eigene.host('C', "ZARUZORI/BUCH"));
        ablauf.clear();
        sicherung_gelingt = fall.gelingt;
        struct : Oberflaeche {
            void zeige_umsetzung() override {
                schritte->push_back("Umsetzung");
                Oberflaeche::zeige_umsetzung();
            }
        } fenster;
        Antworten a;
        if (!fall.gelingt)
            a.klick("OK").klick("OK");
        else if (!fall.wiederhergestellt)
            a.klick("button_ok").klick("button_ok");
        else
            a.klick("button_ok");
        if (fall.lesefehler)
            platform::seams::inject_fault(platform::seams::Op::kRead, 1, platform::kMediumFailed);
        bringe_auf_stand(fenster, fall.wiederhergestellt);
        beende_installation("FELMOR");
        EXPECT_EQ(ablauf, fall.ablauf);
        EXPECT_EQ(lauf_ok, fall.gelingt);
        if (fall.gelingt && !fall.wiederhergestellt) {
            EXPECT_EQ(a.gezeigt[0].text.toStdString(),
                      "Vor der Umsetzung wurden Ihre Daten als Datensicherung Nr. 4 auf Laufwerk C "
                      "gesichert.");
        }
        if (!fall.gelingt) {
            EXPECT_EQ(texte(a), (std::vector<QString>{
                                    QString::fromUtf8("Die Daten konnten vor der Umsetzung nicht "
                                                      "gesichert werden; sie wurden nicht "
                                                      "umgesetzt."),
                                    kAbgebrochen}));
            EXPECT_EQ(dateien_in(eigene.host('C', "ZARUZORI/BUCH")), vorher);
        }
    }
    starte_vorsicherung = vorsicherung;
}

namespace {

// An installation of the older version on drive lw (its programs, its texts, a 3.6 data set
// and its counter file), and on E:\MEDIUM, the start directory, a package of the new version.
void alte_installation(TempDrives& t, char lw) {
    t.add_drive(lw);
    for (const char* o : {"BUCH", "TDB", "EXPORT", "BILDER", "SEPA", "SPOOL"})
        make_dirs(t.host(lw, std::string("ZARUZORI/") + o));
    write_file(t.host(lw, "ZARUZORI/FELMOR.EXE"), "alt");
    write_file(t.host(lw, "ZARUZORI/TDB/text.txt"), demo_texte());
    write_file(t.host(lw, "ZARUZORI/ss.dat"), std::string(24, '\0'));
    schreib_datenbestand(t, lw, stamm_bytes("3.6", 2, 1));
    t.add_drive('E');
    make_dirs(t.host('E', "MEDIUM"));
    schreib_medium(t.host('E', "MEDIUM"), packe({textdatenbank(), {"\\ZARUZORI\\FELMOR.EXE", "neu"}}));
    ASSERT_EQ(platform::change_directory("E:\\MEDIUM"), 0);
    quellpfad = "E:\\MEDIUM\\";
}

// The windows in the order shown: the title, for a plain message box its text.
std::vector<QString> folge(const Antworten& a) {
    std::vector<QString> out;
    for (const Gezeigt& g : a.gezeigt) out.push_back(g.klasse == "QMessageBox" ? g.text : g.titel);
    return out;
}

}  // namespace

// An update saves the data before anything of the installation changes. When no backup can be
// made, the programs and the data are as they were. A data set that lacks a file a backup
// must hold is saved without it only when the user agrees; C: without room or no drive C: leave
// the backup to the drive of the data; a backup that holds the data already stands for one.
TEST_F(Lauf, AnUpdateSavesTheDataBeforeAnythingChanges) {
    Vorsicherung vorsicherung = starte_vorsicherung;
    starte_vorsicherung = &sichere_vor_umsetzung;
    const QString sicherung = QStringLiteral("Datensicherung vor der Umsetzung (Installation)");
    const QString abgelehnt = QString::fromUtf8(
        "Ihre Daten konnten vor der Umsetzung nicht gesichert werden. Programme und Daten sind "
        "unverändert.");
    const QString frage = QStringLiteral("Frage  (9419)");
    const QString ohne_texte = QString::fromUtf8(
        "Die Textdatenbank \\ZARUZORI\\TDB\\text.txt fehlt oder ist beschädigt, und das "
        "Installationspaket bringt keine lesbare mit. Programme und Daten sind unverändert.");
    const QString h9406 = QStringLiteral("Hinweis  (9406)"), h9410 = QStringLiteral("Hinweis  (9410)"),
                  h9417 = QStringLiteral("Hinweis  (9417)"), h32 = QStringLiteral("Hinweis  (32)");
    struct Fall {
        const char* was;
        char ziel;  // the drive of the installation
        std::function<void(TempDrives&)> vorher;
        std::vector<const char*> antworten;  // buttons in order; "" for a window that runs itself
        std::vector<QString> fenster;
        char sicherung_lw = 0;  // where the backup that holds the data is; 0: none
    };
    bool zeigbar = true;  // false: the system cannot be made to show the case
    const std::vector<Fall> faelle = {
        {"update", 'C', [](TempDrives&) {}, {"", "button_ok", "button_ok", "button_ok"},
         {sicherung, h9410, h9417, h32}, 'C'},
        {"a file missing, Nein", 'C',
         [](TempDrives& t) { fs::remove(t.host('C', "ZARUZORI/BUCH/RECH.DAT")); },
         {"button_nein", "OK", "OK"}, {frage, abgelehnt, kAbgebrochen}},
        {"a file missing, Ja", 'C',
         [](TempDrives& t) { fs::remove(t.host('C', "ZARUZORI/BUCH/RECH.DAT")); },
         {"button_ja", "", "button_ok", "button_ok", "button_ok"},
         {frage, sicherung, h9410, h9417, h32}, 'C'},
        {"no drive C:", 'D', [&zeigbar](TempDrives& t) { zeigbar = t.remove_drive('C'); },
         {"", "button_ok", "button_ok", "button_ok"}, {sicherung, h9410, h9417, h32}, 'D'},
        {"no room on C:", 'D',
         [](TempDrives&) { platform::seams::set_free_bytes('C', 1000000); },
         {"", "button_ok", "button_ok", "button_ok"}, {sicherung, h9410, h9417, h32}, 'D'},
        {"saved already", 'C',
         [](TempDrives&) {
             // A run that stopped after its backup: the backup run on the data as they are.
             ASSERT_EQ(platform::change_directory("C:\\"), 0);
             ASSERT_TRUE(lade_textindex("\\ZARUZORI\\TDB"));
             Antworten b;
             b.dann([](QDialog*) {}).klick("button_ok");
             ASSERT_FALSE(starte_datensicher(2301, 1, false, 'C'));
             textdb_zuruecksetzen();
             ASSERT_EQ(platform::change_directory("E:\\MEDIUM"), 0);
         },
         {"button_ok", "button_ok"}, {h9417, h32}, 'C'},
        // The windows of the backup have their words from the package when the installation
        // has none; without any, nothing is saved or installed.
        {"no text database installed", 'C',
         [](TempDrives& t) { fs::remove(t.host('C', "ZARUZORI/TDB/text.txt")); },
         {"", "button_ok", "button_ok", "button_ok"}, {sicherung, h9410, h9417, h32}, 'C'},
        {"no text database installed nor in the package", 'C',
         [](TempDrives& t) {
             fs::remove(t.host('C', "ZARUZORI/TDB/text.txt"));
             schreib_medium(t.host('E', "MEDIUM"), packe({{"\\ZARUZORI\\FELMOR.EXE", "neu"}}));
         },
         {"OK", "OK"}, {ohne_texte, kAbgebrochen}},
        {"the backup fails", 'C',
         [](TempDrives& t) { write_file(t.host('C', "WSICH-FELMORD"), "kein Ordner"); },
         {"", "button_ok", "OK", "OK"}, {sicherung, h9406, abgelehnt, kAbgebrochen}},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.was);
        TempDrives eigene;
        ASSERT_NO_FATAL_FAILURE(alte_installation(eigene, fall.ziel));
        zeigbar = true;
        ASSERT_NO_FATAL_FAILURE(fall.vorher(eigene));
        if (!zeigbar) continue;
        const auto vorher = dateien_in(eigene.host(fall.ziel, "ZARUZORI"));
        Antworten a;
        for (const char* knopf : fall.antworten) {
            if (*knopf == '\0')
                a.dann([](QDialog*) {});
            else
                a.klick(knopf);
        }
        Oberflaeche o;
        o.laufwerk = std::string(1, fall.ziel);
        installiere(o);
        beende_installation("FELMOR");
        EXPECT_EQ(folge(a), fall.fenster);
        EXPECT_EQ(a.unerwartet, 0);
        const bool installiert = fall.fenster.back() == h32;
        EXPECT_EQ(lauf_ok, installiert);
        if (!installiert) {
            EXPECT_EQ(dateien_in(eigene.host(fall.ziel, "ZARUZORI")), vorher);
            continue;
        }
        EXPECT_EQ(read_file(eigene.host(fall.ziel, "ZARUZORI/FELMOR.EXE")), "neu");
        EXPECT_EQ(o.umsetzungen, 1);
        EXPECT_EQ(stamm.version(), "3.7");
        const std::string ordner = eigene.host(fall.sicherung_lw, "WSICH-FELMORD");
        EXPECT_TRUE(exists(ordner + "/MOR00001.W01"));
        EXPECT_TRUE(exists(ordner + "/MOR00001.001"));
        EXPECT_FALSE(exists(ordner + "/MOR00002.001"));
        const auto info = std::find(fall.fenster.begin(), fall.fenster.end(), h9417);
        EXPECT_EQ(a.gezeigt.at(static_cast<std::size_t>(info - fall.fenster.begin())).text,
                  QStringLiteral("Vor der Umsetzung wurden Ihre Daten als Datensicherung Nr. 1 "
                                 "auf Laufwerk %1 gesichert.")
                      .arg(QChar(fall.sicherung_lw)));
        // Saved without the missing file, and only then.
        SicherKopf kopf;
        const std::string roh = read_file(ordner + "/MOR00001.W01");
        std::copy(roh.begin(), roh.end(), kopf.bytes.begin());
        EXPECT_EQ(kopf.datei_anzahl(), fall.fenster.front() == frage ? 35 : 36);
    }
    starte_vorsicherung = vorsicherung;
}

// The backup made before the conversion holds the data as they were: restored, it gives
// back every file of the 3.6 data set byte for byte.
TEST_F(Lauf, TheBackupBeforeTheConversionGivesTheOldDataBack) {
    write_file(t.host('C', "ZARUZORI/TDB/text.txt"), demo_texte());
    ASSERT_TRUE(lade_textindex("\\ZARUZORI\\TDB"));
    const std::string buch = t.host('C', "ZARUZORI/BUCH");
    // Every file of the catalogue, as the application writes them: of a file with a header
    // record only its first 14 bytes are kept by a backup.
    schreib_datenbestand(t, 'C', stamm_bytes("3.6", 2, 1));
    const auto vorher = dateien_in(buch);

    Vorsicherung vorsicherung = starte_vorsicherung;
    starte_vorsicherung = &sichere_vor_umsetzung;
    Oberflaeche o;
    Antworten a;
    a.dann([](QDialog*) {}).klick("button_ok").klick("button_ok");  // the run, 9410, 9417
    bringe_auf_stand(o, false);
    starte_vorsicherung = vorsicherung;
    EXPECT_TRUE(lauf_ok);
    EXPECT_EQ(o.umsetzungen, 1);
    EXPECT_EQ(stamm.version(), "3.7");
    EXPECT_EQ(texte(a).back().toStdString(),
              "Vor der Umsetzung wurden Ihre Daten als Datensicherung Nr. 1 auf Laufwerk C "
              "gesichert.");

    fs::remove_all(buch);
    make_dirs(buch);
    setup_aufruf = true;
    Antworten b;
    b.dann([](QDialog*) {}).klick("button_ok");  // the run, 9415
    starte_datensicher(2300, 0, false, 'C');
    EXPECT_TRUE(lauf_ok);
    EXPECT_EQ(dateien_in(buch), vorher);
}
