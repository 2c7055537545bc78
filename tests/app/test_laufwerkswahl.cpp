// The drive chooser.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "app/setupzeiglws.h"
#include "runtime/zustand.h"
#include "support/antworten.h"
#include "support/tasten.h"
#include "support/temp_drives.h"

using namespace felmor;
using namespace testing_felmor;

namespace {
// A click on the round mark of an item.
void klicke(QRadioButton* eintrag) {
    QTest::mouseClick(eintrag, Qt::LeftButton, {}, QPoint(6, eintrag->height() / 2));
}

void setze_laufwerke(std::initializer_list<const char*> lws) {
    lw_anzahl = 0;
    for (const char* lw : lws) lw_liste[lw_anzahl++] = lw;
}
}  // namespace

TEST(Laufwerkswahl, ListsTheDrivesAndTakesThePick) {
    TempDrives t;
    setze_laufwerke({"D", "E", "K"});
    lw_wahl = 7;
    Antworten a;
    a.dann([](QDialog* d) {
        auto* w = static_cast<Tsetupzeiglwsfrm*>(d);
        EXPECT_EQ(lw_wahl, 0);
        EXPECT_EQ(w->windowTitle(), "");
        EXPECT_EQ(w->Label1->text(), "ZARUZORI auf verschiedenen Laufwerken gefunden");
        EXPECT_EQ(w->Label3->text(), "Bitte wählen Sie das entsprechende Laufwerk aus");
        EXPECT_EQ(w->RadioGroup1->title(), "Laufwerke");
        EXPECT_EQ(w->RadioGroup1->geometry(), QRect(96, 88, 185, 92));
        ASSERT_EQ(w->eintraege().size(), 3u);
        EXPECT_EQ(w->eintraege()[0]->text(), "D   ");
        EXPECT_EQ(w->eintraege()[1]->text(), "E   ");
        EXPECT_EQ(w->eintraege()[2]->text(), "K   ");
        for (auto* e : w->eintraege()) EXPECT_FALSE(e->isChecked());
        EXPECT_EQ(w->button_ok->text(), "S&chließen");
        EXPECT_FALSE(w->button_ok->isEnabled());
        EXPECT_EQ(w->button_ok->geometry(), QRect(128, 256, 113, 33));

        klicke(w->eintraege()[0]);
        EXPECT_EQ(lw_wahl, 1);
        klicke(w->eintraege()[1]);
        EXPECT_EQ(lw_wahl, 2);
        EXPECT_TRUE(w->button_ok->isEnabled());
        QTest::mouseClick(w->button_ok, Qt::LeftButton);
    });
    Tsetupzeiglwsfrm wahl(nullptr);
    zeige_modal(&wahl);
    EXPECT_FALSE(wahl.isVisible());
    EXPECT_EQ(lw_wahl, 2);
    EXPECT_EQ(wahl.size(), QSize(416, 315));
}

// The keys: no default or cancel button and no close box; the items take the space bar
// and the arrows, the button Enter once an item is picked.
TEST(Laufwerkswahl, KeysByFocusedControl) {
    TempDrives t;
    setze_laufwerke({"D", "E", "K"});
    spiele_wahltasten(
        [] {
            Tsetupzeiglwsfrm wahl(nullptr);
            zeige_modal(&wahl);
        },
        [] { return int{lw_wahl}; });
}

// The items share the group's height below its caption in equal parts, as a Windows radio
// group spreads them, for few drives and for many.
TEST(Laufwerkswahl, TheItemsAreSpreadOverTheGroup) {
    for (const bool viele : {false, true}) {
        SCOPED_TRACE(viele ? "ten drives" : "two drives");
        TempDrives t;
        if (viele)
            setze_laufwerke({"C", "D", "E", "F", "G", "H", "I", "J", "K", "L"});
        else
            setze_laufwerke({"D", "E"});
        Antworten a;
        a.dann([](QDialog* d) {
            auto* w = static_cast<Tsetupzeiglwsfrm*>(d);
            const int schrift = QFontMetrics(w->RadioGroup1->font()).height();
            const auto& punkte = w->eintraege();
            EXPECT_GT(punkte.front()->y(), schrift);
            EXPECT_LE(w->RadioGroup1->height() - punkte.back()->geometry().bottom(),
                      6 + static_cast<int>(punkte.size()) / 2);
            for (std::size_t i = 1; i < punkte.size(); ++i) {
                EXPECT_EQ(punkte[i]->height(), punkte[0]->height());
                EXPECT_EQ(punkte[i]->y(), punkte[i - 1]->geometry().bottom() + 1);
            }
            d->done(QDialog::Rejected);
        });
        Tsetupzeiglwsfrm wahl(nullptr);
        zeige_modal(&wahl);
    }
}

TEST(Laufwerkswahl, TenDrivesPushTheButtonBelowTheGroup) {
    TempDrives t;
    setze_laufwerke({"C", "D", "E", "F", "G", "H", "I", "J", "K", "L"});
    Antworten a;
    a.dann([](QDialog* d) {
        auto* w = static_cast<Tsetupzeiglwsfrm*>(d);
        EXPECT_EQ(w->RadioGroup1->height(), 232);
        const QRect letzter = w->eintraege().back()->geometry().translated(w->RadioGroup1->pos());
        EXPECT_LE(letzter.bottom(), w->RadioGroup1->geometry().bottom());
        EXPECT_GT(w->button_ok->y(), w->RadioGroup1->geometry().bottom());
        EXPECT_LE(w->button_ok->geometry().bottom(), w->height());
        klicke(w->eintraege()[9]);
        QTest::mouseClick(w->button_ok, Qt::LeftButton);
    });
    Tsetupzeiglwsfrm wahl(nullptr);
    zeige_modal(&wahl);
    EXPECT_EQ(lw_wahl, 10);
}
