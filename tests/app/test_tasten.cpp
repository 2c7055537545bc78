// Keys and the close box of the installer's windows, as a person at the keyboard meets
// them: (focused control, keys) -> the button pressed, the window open or closed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/installation.h"
#include "app/mediumwahl.h"
#include "app/setupunit.h"
#include "app/setupzeiglws.h"
#include "app/umsetzrout.h"
#include "runtime/endebild.h"
#include "runtime/stamm.h"
#include "runtime/zustand.h"
#include "setup_hilfen.h"
#include "support/antworten.h"
#include "support/tasten.h"
#include "support/temp_drives.h"

using namespace felmor;
using namespace testing_felmor;

namespace {

constexpr QKeyCombination kEnter(Qt::Key_Return);
constexpr QKeyCombination kEsc(Qt::Key_Escape);
constexpr QKeyCombination kLeer(Qt::Key_Space);
constexpr QKeyCombination kTab(Qt::Key_Tab);
constexpr QKeyCombination kRueckTab(Qt::ShiftModifier, Qt::Key_Backtab);

int g_enden = 0;
void merke_ende(const std::string&) {
    ++g_enden;
}

struct Hauptfenster : ::testing::Test {
    TempDrives t;
    void SetUp() override {
        g_enden = 0;
        lauf_ende = &merke_ende;
    }
    void TearDown() override { lauf_ende = &zeig_endebild; }

    // Shows the window and waits until its first activation has run.
    static void zeige(Tsetupfrm& w, Antworten& a) {
        bool aktiviert = false;
        a.dann([&aktiviert](QDialog*) { aktiviert = true; });
        w.show();
        QElapsedTimer uhr;
        uhr.start();
        while (!aktiviert && uhr.elapsed() < 10000) QApplication::processEvents();
        ASSERT_TRUE(aktiviert);
    }
};

}  // namespace

TEST_F(Hauptfenster, KeysByFocusedControl) {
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
        EXPECT_EQ(g_enden, z.fall.gedrueckt == std::vector<std::string>{"k_ok"} ? 1 : 0);
        g_enden = 0;
        w.hide();
    }
}

// Typing replaces the proposed drive: the field selects its text whenever it gets the
// focus, except by a click, which puts the cursor where it is.
TEST_F(Hauptfenster, TheDriveFieldSelectsItsTextWhenItGetsTheFocus) {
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
TEST_F(Hauptfenster, TheFocusedButtonLooksApartFromTheDefaultButton) {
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

void setze_laufwerke(std::initializer_list<const char*> lws) {
    lw_anzahl = 0;
    for (const char* lw : lws) lw_liste[lw_anzahl++] = lw;
}

}  // namespace

TEST(Tasten, Laufwerkswahl) {
    TempDrives t;
    setze_laufwerke({"D", "E", "K"});
    for (const Wahlfall& z : kWahlTasten) {
        SCOPED_TRACE(z.fall.was);
        Antworten a;
        a.dann([&z](QDialog* d) {
            spiele(d, z.fall);
            if (d->isVisible()) d->done(QDialog::Rejected);
        });
        Tsetupzeiglwsfrm wahl(nullptr);
        zeige_modal(&wahl);
        EXPECT_EQ(lw_wahl, z.wahl);
    }
}

TEST(Tasten, Mediumwahl) {
    for (const Wahlfall& z : kWahlTasten) {
        SCOPED_TRACE(z.fall.was);
        Antworten a;
        a.dann([&z](QDialog* d) {
            spiele(d, z.fall);
            if (d->isVisible()) d->done(QDialog::Rejected);
        });
        Tmediumwahlfrm wahl({"/media/anna/FELMOR", "/mnt/cd"});
        zeige_modal(&wahl);
        const char* gewaehlt[] = {"", "/media/anna/FELMOR", "/mnt/cd"};
        EXPECT_EQ(wahl.wahl(), gewaehlt[z.wahl]);
    }
}

// The conversion window has no button and no close box: no key and not the title bar
// closes it before the conversion has run.
TEST(Tasten, Umsetzung) {
    const Tastenfall tabelle[] = {
        {"Enter", "", {kEnter}, {}, true},
        {"Esc", "", {kEsc}, {}, true},
        {"the space bar", "", {kLeer}, {}, true},
        {"the close box", "", {}, {}, true},
    };
    for (const Tastenfall& fall : tabelle) {
        SCOPED_TRACE(fall.was);
        TempDrives t;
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
