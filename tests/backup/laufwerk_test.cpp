// The check of the backup drive, the backup drive dialog and the chooser of drives.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>

#include "backup/datensicherlw.h"
#include "platform/codes.h"
#include "platform/seams.h"
#include "runtime/zustand.h"
#include "sicherhilfe.h"

namespace testing_felmor {
namespace {

namespace f = felmor;
namespace fs = std::filesystem;

using Laufwerk = SicherTest;

void schreibschutz(const std::string& ordner, bool an) {
    fs::permissions(ordner,
                    an ? fs::perms::owner_read | fs::perms::owner_exec : fs::perms::owner_all);
}

TEST_F(Laufwerk, AReadyWritableDrivePassesWithoutAWindowAndKeepsNoTestFile) {
    const std::string a = laufwerke.add_drive('A');
    for (bool nur_lesen : {true, false}) {
        f::sicher_lw = 'A';
        f::taste = 99;
        f::pruef_laufwerk(nur_lesen);
        EXPECT_EQ(f::taste, 0);
        EXPECT_TRUE(bestand(a).empty());
    }
    EXPECT_TRUE(antworten.gezeigt.empty());
}

TEST_F(Laufwerk, TheWriteTestLeavesFilesOfTheUserAlone) {
    const std::string a = laufwerke.add_drive('A');
    write_file(a + "/xxx", "Brief an Oma");
    write_file(a + "/XXX1", "Steuer");
    fs::create_directory(a + "/xxx2");
    write_file(a + "/xxx3", "");  // left by a test that stopped on the way
    f::sicher_lw = 'A';
    f::pruef_laufwerk(false);
    EXPECT_EQ(f::taste, 0);
    EXPECT_EQ(bestand(a),
              (std::map<std::string, std::string>{{"XXX1", "Steuer"}, {"xxx", "Brief an Oma"}}));
    EXPECT_TRUE(fs::is_directory(a + "/xxx2"));
}

TEST_F(Laufwerk, MissingOrNotReadyDriveAsksForAnotherUntilCancelled) {
    laufwerke.add_not_ready('D');
    for (char lw : {'D', 'Q'}) {
        SCOPED_TRACE(lw);
        antworten.gezeigt.clear();
        f::sicher_lw = lw;
        // Nein repeats the test on the same drive; the second time the user cancels.
        antworten.klick("button_ok").klick("button_nein").klick("button_esc");
        f::pruef_laufwerk(true);
        EXPECT_EQ(f::taste, 27);
        EXPECT_EQ(f::sicher_lw, lw);
        ASSERT_EQ(antworten.gezeigt.size(), 3u);
        EXPECT_EQ(titel(), (std::vector<std::string>{"Hinweis  (9403)", "Frage  (9910)",
                                                     "Hinweis  (9403)"}));
        EXPECT_EQ(text(0),
                  "Laufwerk " + std::string(1, lw) + ": ist nicht vorhanden oder nicht bereit.");
    }
}

TEST_F(Laufwerk, JaOpensTheDriveDialogAndTheNamedDriveIsCheckedNext) {
    laufwerke.add_drive('E');
    f::sicher_modus = 1;
    f::sicher_lw = 'Q';
    antworten.klick("button_ok").klick("button_ja").dann([](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Sicherungslaufwerk");
        auto* edit = d->findChild<QLineEdit*>("Edit1");
        EXPECT_TRUE(edit->text().isEmpty());  // no scan in backup mode
        QTest::keyClicks(edit, "e");
        EXPECT_EQ(edit->text(), "E");
        Antworten::klicke(d, "ok");
    });
    f::pruef_laufwerk(false);
    EXPECT_EQ(f::taste, 0);
    EXPECT_EQ(f::sicher_lw, 'E');
}

TEST_F(Laufwerk, WriteProtectedDrive) {
    FELMOR_NOT_ON_WINDOWS(
        "a write-protected medium is modelled on Linux by a folder without write bits");
    const std::string a = laufwerke.add_drive('A');
    schreibschutz(a, true);

    // Enough for a restore.
    f::sicher_lw = 'A';
    f::pruef_laufwerk(true);
    EXPECT_EQ(f::taste, 0);
    EXPECT_TRUE(antworten.gezeigt.empty());

    // A backup may give up.
    antworten.dann([](QDialog* d) {
        EXPECT_TRUE(d->findChild<QPushButton*>("button_esc")->isEnabled());
        Antworten::klicke(d, "button_esc");
    });
    f::pruef_laufwerk(false);
    EXPECT_EQ(f::taste, 27);
    EXPECT_EQ(titel(), std::vector<std::string>{"Hinweis  (9404)"});

    // Without Abbrechen the user can only try again, here after lifting the protection.
    f::ohne_abbruch = true;
    antworten.dann([](QDialog* d) {
        EXPECT_FALSE(d->findChild<QPushButton*>("button_esc")->isEnabled());
        Antworten::klicke(d, "button_ok");
    });
    antworten.dann([&a](QDialog* d) {
        schreibschutz(a, false);
        Antworten::klicke(d, "button_ok");
    });
    f::pruef_laufwerk(false);
    EXPECT_NE(f::taste, 27);
    EXPECT_EQ(antworten.gezeigt.size(), 3u);
    EXPECT_TRUE(bestand(a).empty());
}

TEST_F(Laufwerk, AFailingMediumOrAnUnreadableDriveIsUnusable) {
    laufwerke.add_drive('A');
    f::sicher_lw = 'A';
    for (platform::seams::Op art : {platform::seams::Op::kCreate, platform::seams::Op::kFind}) {
        antworten.gezeigt.clear();
        platform::seams::clear_faults();
        platform::seams::inject_fault(art, 1, platform::kMediumFailed);
        antworten.klick("button_esc");
        f::pruef_laufwerk(false);
        EXPECT_EQ(f::taste, 27);
        EXPECT_EQ(titel(), std::vector<std::string>{"Hinweis  (9405)"});
    }
}

// The dialog of a restore proposes the drive on which the backup folder is.
class LaufwerkDialog : public SicherTest {
protected:
    void SetUp() override {
        SicherTest::SetUp();
        f::sicher_modus = 0;
    }
    // Shows the dialog; auswahl answers the chooser (if any), then the dialog is checked
    // and answered by dialog.
    QString zeige(const std::function<void(QDialog*)>& dialog) {
        QString vorschlag;
        antworten.dann([&](QDialog* d) {
            vorschlag = d->findChild<QLineEdit*>("Edit1")->text();
            dialog(d);
        });
        f::zeig_sicherungslaufwerk();
        return vorschlag;
    }
};

TEST_F(LaufwerkDialog, OneDriveWithTheFolderIsProposed) {
    make_dirs(laufwerke.add_drive('D') + "/wsich-felmord");
    laufwerke.add_not_ready('E');
    const QString vorschlag = zeige([](QDialog* d) { Antworten::klicke(d, "ok"); });
    EXPECT_EQ(vorschlag, "D");
    EXPECT_EQ(f::sicher_lw, 'D');
    EXPECT_EQ(f::taste, 0);
    EXPECT_EQ(f::sicher_lw_anzahl, 1);
}

TEST_F(LaufwerkDialog, SeveralDrivesGoThroughTheChooser) {
    make_dirs(laufwerke.add_drive('D') + "/WSICH-FELMORD");
    make_dirs(laufwerke.add_drive('F') + "/WSICH-FELMORD");
    write_file(laufwerke.add_drive('G') + "/wsich-felmordx", "");  // another name
    antworten.dann([](QDialog* d) {
        EXPECT_EQ(d->findChild<QLabel*>("Label1")->text(),
                  "WSICH-FELMORD auf verschiedenen Laufwerken gefunden");
        auto* gruppe = d->findChild<QGroupBox*>("RadioGroup1");
        EXPECT_EQ(gruppe->height(), 72);
        const auto punkte = gruppe->findChildren<QRadioButton*>();
        ASSERT_EQ(punkte.size(), 2);
        EXPECT_EQ(punkte[0]->text(), "D   ");
        EXPECT_EQ(punkte[1]->text(), "F   ");
        EXPECT_FALSE(punkte[0]->isChecked() || punkte[1]->isChecked());
        // No way out before a drive is picked.
        auto* knopf = d->findChild<QPushButton*>("button_ok");
        EXPECT_FALSE(knopf->isEnabled());
        QTest::keyClick(d, Qt::Key_Escape);
        d->close();
        EXPECT_TRUE(d->isVisible());
        punkte[1]->click();
        EXPECT_EQ(f::sicher_lw_wahl, 2);
        Antworten::klicke(d, "button_ok");
    });
    const QString vorschlag = zeige([](QDialog* d) {
        EXPECT_EQ(d->findChild<QLineEdit*>("Edit1")->text(), "F");
        Antworten::klicke(d, "abbrechen");
    });
    EXPECT_EQ(vorschlag, "F");
    EXPECT_EQ(f::taste, 27);
    // Abbrechen keeps the letter of the current drive.
    EXPECT_EQ(f::sicher_lw, 'C');
}

TEST_F(LaufwerkDialog, AtMostTenDrivesAreCollected) {
    for (char l = 'D'; l <= 'O'; ++l) make_dirs(laufwerke.add_drive(l) + "/WSICH-FELMORD");
    antworten.dann([](QDialog* d) {
        const auto punkte = d->findChildren<QRadioButton*>();
        ASSERT_EQ(punkte.size(), 10);
        EXPECT_EQ(punkte[9]->text(), "M   ");
        // Every drive stays in sight: the button and the window's edge make room.
        auto* gruppe = d->findChild<QGroupBox*>("RadioGroup1");
        auto* knopf = d->findChild<QPushButton*>("button_ok");
        EXPECT_EQ(gruppe->height(), 232);
        EXPECT_GT(knopf->y(), gruppe->geometry().bottom());
        EXPECT_GT(d->height(), knopf->geometry().bottom());
        punkte[0]->click();
        Antworten::klicke(d, "button_ok");
    });
    zeige([](QDialog* d) { Antworten::klicke(d, "ok"); });
    EXPECT_EQ(f::sicher_lw_anzahl, 10);
    EXPECT_EQ(f::sicher_lw, 'D');
}

// Abbrechen after a refused letter (whose error window was answered with OK) cancels.
TEST_F(LaufwerkDialog, CancelledAfterARefusedLetterIsCancelled) {
    antworten
        .dann([](QDialog* d) {
            QTest::keyClicks(d->findChild<QLineEdit*>("Edit1"), "5");
            Antworten::klicke(d, "ok");
            Antworten::klicke(d, "abbrechen");
        })
        .klick("button_ok");
    f::sicher_lw = 'Q';
    f::zeig_sicherungslaufwerk();
    ASSERT_EQ(antworten.gezeigt.size(), 2u);
    EXPECT_EQ(f::taste, 27);
    EXPECT_EQ(f::sicher_lw, 'C');
}

TEST_F(LaufwerkDialog, ADigitIsRefusedAndTheDialogStaysOpen) {
    bool offen = false;
    antworten
        .dann([&](QDialog* d) {
            auto* edit = d->findChild<QLineEdit*>("Edit1");
            QTest::keyClicks(edit, "5");
            Antworten::klicke(d, "ok");  // the error window comes and goes meanwhile
            offen = d->isVisible();
            EXPECT_EQ(edit->text(), "5");
            edit->clear();
            QTest::keyClicks(edit, "b");
            QTest::keyClick(edit, Qt::Key_Return);
        })
        .klick("button_ok");
    f::zeig_sicherungslaufwerk();
    EXPECT_TRUE(offen);
    ASSERT_EQ(antworten.gezeigt.size(), 2u);
    EXPECT_EQ(titel()[1], "Fehler  (9406)");
    EXPECT_EQ(f::sicher_lw, 'B');
    EXPECT_EQ(f::taste, 0);
}

}  // namespace
}  // namespace testing_felmor
