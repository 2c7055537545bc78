// The medium chooser, and the end of the unattended mode when a window keeps coming back.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <filesystem>

#include "app/kopflos.h"
#include "app/mediumwahl.h"
#include "app/start.h"
#include "app/unbeaufsichtigt.h"
#include "platform/drives.h"
#include "platform/medium.h"
#include "runtime/meldung.h"
#include "runtime/zustand.h"
#include "table/liste.h"
#include "table/tabelle.h"
#include "support/antworten.h"
#include "support/prozess.h"
#include "support/tasten.h"
#include "support/temp_drives.h"

using namespace felmor;
using namespace testing_felmor;

TEST(Mediumwahl, ListsTheFoldersAndTakesThePick) {
    Antworten a;
    std::string zuerst;
    a.dann([&zuerst](QDialog* d) {
        auto* w = static_cast<Tmediumwahlfrm*>(d);
        EXPECT_EQ(w->windowTitle(), "FELMOR-Setup");
        EXPECT_EQ(w->Label1->text(), "Installationsmedien in mehreren Ordnern gefunden");
        EXPECT_EQ(w->Label3->text(), "Bitte wählen Sie das Installationsmedium aus");
        EXPECT_EQ(w->RadioGroup1->title(), "Installationsmedien");
        ASSERT_EQ(w->eintraege().size(), 2u);
        EXPECT_EQ(w->eintraege()[0]->text(), "/media/anna/FELMOR 3.7");
        EXPECT_EQ(w->eintraege()[1]->text(), "/mnt/cd");
        EXPECT_FALSE(w->button_ok->isEnabled());
        zuerst = w->wahl();
        QTest::mouseClick(w->eintraege()[1], Qt::LeftButton, {},
                          QPoint(6, w->eintraege()[1]->height() / 2));
        EXPECT_TRUE(w->button_ok->isEnabled());
        QTest::mouseClick(w->button_ok, Qt::LeftButton);
    });
    Tmediumwahlfrm wahl({"/media/anna/FELMOR 3.7", "/mnt/cd"});
    zeige_modal(&wahl);
    EXPECT_EQ(zuerst, "");
    EXPECT_EQ(wahl.wahl(), "/mnt/cd");
}

// The keys: as in the drive chooser.
TEST(Mediumwahl, KeysByFocusedControl) {
    const std::vector<std::string> ordner = {"/media/anna/FELMOR", "/mnt/cd"};
    std::string gewaehlt;
    spiele_wahltasten(
        [&] {
            Tmediumwahlfrm wahl(ordner);
            zeige_modal(&wahl);
            gewaehlt = wahl.wahl();
        },
        [&] {
            const auto i = std::find(ordner.begin(), ordner.end(), gewaehlt);
            return i == ordner.end() ? 0 : static_cast<int>(i - ordner.begin()) + 1;
        });
}

namespace {
// Picks a folder in Qt's folder dialog as a person would: types it and accepts.
Antworten::Aktion waehle_ordner(const std::string& ordner) {
    return [ordner](QDialog* d) {
        auto* dialog = qobject_cast<QFileDialog*>(d);
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(QString::fromStdString(ordner));
        static_cast<QDialog*>(dialog)->accept();
    };
}

}  // namespace

// --medium names a folder without the package: the message, then the folder dialog until
// a folder with the package is picked; that folder becomes the first free drive.
TEST(Mediumwahl, AFolderWithoutThePackageLeadsToTheFolderDialog) {
    TempDrives t;
    MediaRoots roots(t.base() + "/keine");
    // Folders as the system writes them, as the folder dialog gives them.
    const auto ordner = [&t](const char* name) {
        return (std::filesystem::path(t.base()) / name).make_preferred().string();
    };
    const std::string leer = ordner("leer"), stick = ordner("stick");
    std::filesystem::create_directories(leer);
    write_file(stick + "/F_ELMOD.000", "index");
    Antworten a;
    a.klick("OK").dann(waehle_ordner(leer)).klick("OK").dann(waehle_ordner(stick));
    EXPECT_TRUE(waehle_medium(leer, false));
    ASSERT_EQ(a.gezeigt.size(), 4u);
    EXPECT_EQ(a.gezeigt[0].text.toStdString(),
              "Im Ordner " + leer + " liegt kein Installationspaket (f_elmoD.000).");
    EXPECT_EQ(a.gezeigt[1].klasse, "QFileDialog");
    EXPECT_EQ(a.gezeigt[2].text, a.gezeigt[0].text);
    // On Linux the folder becomes a drive of its own; on Windows it is on one.
    EXPECT_EQ(platform::current_directory(), platform::media_are_drives() ? stick : "D:\\");

    // Cancelled: no medium, the program ends. (On Windows the working folder is the medium's
    // now.)
    if (platform::media_are_drives()) platform::change_directory("C:\\");
    Antworten b;
    b.dann([](QDialog* d) { d->reject(); });
    EXPECT_FALSE(waehle_medium("", false));
}

// Several media: the chooser; the one picked becomes the medium.
TEST(Mediumwahl, SeveralMediaGoThroughTheChooser) {
    FELMOR_NOT_ON_WINDOWS(
        "the media are the CD-ROM and removable drives there "
        "(scripts/setup-gleich.sh: medium_auf_cd-rom)");
    TempDrives t;
    write_file(t.base() + "/media/eins/f_elmoD.000", "index");
    write_file(t.base() + "/media/zwei/f_elmoD.000", "index");
    MediaRoots roots(t.base() + "/media");
    Antworten a;
    a.dann([](QDialog* d) {
        auto* w = static_cast<Tmediumwahlfrm*>(d);
        ASSERT_EQ(w->eintraege().size(), 2u);
        w->eintraege()[1]->click();
        w->button_ok->click();
    });
    EXPECT_TRUE(waehle_medium("", false));
    EXPECT_EQ(platform::current_directory(), "D:\\");
    EXPECT_EQ(platform::resolve("D:\\f_elmoD.000").host,
              std::filesystem::canonical(t.base() + "/media/zwei").string() + "/f_elmoD.000");
}

// A window that neither a cancel button nor its close box ends (an info without Abbrechen)
// gets its default answer the second time too, and the third ends the program.
FELMOR_ROLLE(dreimal_info_ohne_abbrechen) {
    platform::change_directory("C:\\");
    starte_unbeaufsichtigt(0);
    for (int i = 0; i < 3; ++i) {
        taste = 0;
        zeig_info(9601, 0, false);
        std::printf("taste %d\n", taste);
        std::fflush(stdout);
    }
    std::fputs("nicht beendet", stdout);
}

TEST(Unbeaufsichtigt, AWindowWithoutAWayToCancelGetsItsDefaultAnswerAgain) {
    TempDrives t;
    const Ergebnis e = lauf_rolle("dreimal_info_ohne_abbrechen");
    EXPECT_EQ(e.code, kEndeAbgebrochen) << e.ausgabe << e.fehler;
    std::string ausgabe = e.ausgabe;
    std::erase(ausgabe, '\r');  // Windows writes its lines with CR LF
    const auto erstes = ausgabe.find("taste 13\n");
    ASSERT_NE(erstes, std::string::npos) << ausgabe;
    EXPECT_NE(ausgabe.find("taste 13\n", erstes + 1), std::string::npos) << ausgabe;
    EXPECT_EQ(ausgabe.find("nicht beendet"), std::string::npos) << ausgabe;
}

// The third showing of the same window ends the program with exit code 1 through its
// orderly end: the list files of the run are gone.
FELMOR_ROLLE(dreimal_dasselbe_fenster) {
    platform::change_directory("C:\\");
    starte_unbeaufsichtigt(0);
    for (int i = 0; i < 3; ++i) show_message("Bitte Diskette einlegen");
    std::fputs("nicht beendet", stdout);
}

TEST(Unbeaufsichtigt, TheThirdRepetitionEndsTheRunAndRemovesItsListFiles) {
    TempDrives t;
    write_file(t.host('C', "ZARUZORI/bbb1"), "liste");
    write_file(t.host('C', "ZARUZORI/bbb2"), "liste");
    const Ergebnis e = lauf_rolle("dreimal_dasselbe_fenster");
    EXPECT_EQ(e.code, kEndeAbgebrochen) << e.ausgabe << e.fehler;
    EXPECT_FALSE(exists(t.host('C', "ZARUZORI/bbb1")));
    EXPECT_FALSE(exists(t.host('C', "ZARUZORI/bbb2")));
}

// A window shown three times through the windows' driver (fenster) or without windows
// (kopflos): the kind of window is the second argument. After each showing the answer is
// printed; the third showing ends the program.
FELMOR_ROLLE(dreimal) {
    platform::change_directory("C:\\");
    if (argumente.at(0) == "fenster")
        starte_unbeaufsichtigt(0);
    else
        richte_kopflos_ein();
    const std::string& art = argumente.at(1);
    if (art == "tabelle_abbrechen") {
        // A list of one backup; the table closes by its close box.
        platform::make_directory("C:\\ZARUZORI");
        platform::io_result();
        fenster_titel = "Datensicherung einlesen";
        oeffne_liste(50, Stopps{}, "Sicherungen");
        neue_zeile();
        setze_text(1, "Sicherung 1");
        schreibe_zeile(1);
    }
    for (int i = 0; i < 3; ++i) {
        taste = 0;
        antwort = true;
        if (art == "meldung") show_message("Bitte Diskette einlegen");
        if (art == "info") zeig_info(9601, 0, false);
        if (art == "info_abbrechen") zeig_info(9601, 0, true);
        if (art == "frage") zeig_frage(9602, 0, true, false);
        if (art == "frage_abbrechen") zeig_frage(9602, 0, true, true);
        if (art == "tabelle_abbrechen") zeig_tabelle(0, true, false, false, false);
        std::printf("taste %d antwort %d\n", taste, antwort ? 1 : 0);
        std::fflush(stdout);
    }
    std::fputs("nicht beendet\n", stdout);
}

// Both answer a window that comes back alike: the protocol, the answers, the end and its
// exit code are the same.
TEST(Unbeaufsichtigt, AWindowComingBackIsAnsweredAlikeWithAndWithoutWindows) {
    TempDrives t;
    for (const char* art :
         {"meldung", "info", "info_abbrechen", "frage", "frage_abbrechen", "tabelle_abbrechen"}) {
        SCOPED_TRACE(art);
        const Ergebnis fenster = lauf_rolle("dreimal", {"fenster", art});
        const Ergebnis kopflos = lauf_rolle("dreimal", {"kopflos", art});
        EXPECT_EQ(fenster.code, kEndeAbgebrochen) << fenster.ausgabe << fenster.fehler;
        EXPECT_EQ(kopflos.code, fenster.code) << kopflos.ausgabe << kopflos.fehler;
        EXPECT_EQ(kopflos.ausgabe, fenster.ausgabe);
        EXPECT_EQ(kopflos.fehler, fenster.fehler);
        EXPECT_EQ(fenster.ausgabe.find("nicht beendet"), std::string::npos) << fenster.ausgabe;
        // The second showing is cancelled where the window can be.
        const bool abbrechen = std::string(art).find("abbrechen") != std::string::npos;
        EXPECT_EQ(kopflos.ausgabe.find("taste 27") != std::string::npos, abbrechen)
            << kopflos.ausgabe;
    }
}
