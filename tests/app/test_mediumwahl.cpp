// The medium chooser, and the end of the unattended mode when a window keeps coming back.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "app/mediumwahl.h"
#include "app/unbeaufsichtigt.h"
#include "runtime/meldung.h"
#include "support/antworten.h"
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

// The third showing of the same window ends the program with exit code 1 through its
// orderly end: the list files of the run are gone.
TEST(Unbeaufsichtigt, TheThirdRepetitionEndsTheRunAndRemovesItsListFiles) {
    TempDrives t;
    write_file(t.host('C', "ZARUZORI/bbb1"), "liste");
    write_file(t.host('C', "ZARUZORI/bbb2"), "liste");
    const pid_t pid = ::fork();
    if (pid == 0) {
        starte_unbeaufsichtigt(0);
        for (int i = 0; i < 3; ++i) show_message("Bitte Diskette einlegen");
        ::_exit(99);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), kEndeAbgebrochen);
    EXPECT_FALSE(exists(t.host('C', "ZARUZORI/bbb1")));
    EXPECT_FALSE(exists(t.host('C', "ZARUZORI/bbb2")));
}
