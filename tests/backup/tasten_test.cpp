// Keys and the close box of the backup drive dialog, its chooser and the backup/restore
// window: (focused control, keys) -> the button pressed, the window open or closed.
#include "support/tasten.h"

#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "backup/datensicher.h"
#include "backup/datensicherfrm.h"
#include "backup/datensicherlw.h"
#include "runtime/zustand.h"
#include "sicherhilfe.h"

namespace testing_felmor {
namespace {

namespace f = felmor;

constexpr QKeyCombination kEnter(Qt::Key_Return);
constexpr QKeyCombination kEsc(Qt::Key_Escape);
constexpr QKeyCombination kLeer(Qt::Key_Space);
constexpr QKeyCombination kTab(Qt::Key_Tab);

class Tasten : public SicherTest {
protected:
    void SetUp() override {
        SicherTest::SetUp();
        f::sicher_modus = 0;
    }
};

// A restore with the backup folder on D:: the dialog proposes D.
TEST_F(Tasten, Sicherungslaufwerk) {
    make_dirs(laufwerke.add_drive('D') + "/WSICH-FELMORD");
    laufwerke.add_drive('E');
    struct Zeile {
        Tastenfall fall;
        int taste;
        char laufwerk;  // sicher_lw afterwards
    };
    // clang-format off
    const Zeile tabelle[] = {
        {{"Enter in the field presses OK", "Edit1", {kEnter}, {"ok"}, false}, 0, 'D'},
        {{"typing replaces the proposal", "", {Qt::Key_E, kEnter}, {"ok"}, false}, 0, 'E'},
        {{"Enter on Abbrechen", "abbrechen", {kEnter}, {"abbrechen"}, false}, 27, 'C'},
        {{"the space bar on OK", "ok", {kLeer}, {"ok"}, false}, 0, 'D'},
        {{"Esc in the field presses Abbrechen", "Edit1", {kEsc}, {"abbrechen"}, false}, 27, 'C'},
        {{"Tab from the field", "Edit1", {kTab}, {}, true, "ok"}, 27, 'C'},
        {{"Tab from OK", "ok", {kTab}, {}, true, "abbrechen"}, 27, 'C'},
        {{"Tab from Abbrechen", "abbrechen", {kTab}, {}, true, "Edit1"}, 27, 'C'},
        {{"a letter in the field is typed, though it is OK's accelerator", "", {Qt::Key_O}, {}, true, "Edit1"}, 27, 'C'},
        {{"plain a on OK presses Abbrechen", "ok", {Qt::Key_A}, {"abbrechen"}, false}, 27, 'C'},
        {{"plain o on Abbrechen presses OK", "abbrechen", {Qt::Key_O}, {"ok"}, false}, 0, 'D'},
        {{"the close box: none", "", {}, {}, true}, 27, 'C'},
    };
    // clang-format on
    for (const Zeile& z : tabelle) {
        SCOPED_TRACE(z.fall.was);
        antworten.dann([&z](QDialog* d) {
            spiele(d, z.fall);
            if (d->isVisible()) d->done(QDialog::Rejected);
        });
        f::zeig_sicherungslaufwerk();
        EXPECT_EQ(f::taste, z.taste);
        EXPECT_EQ(f::sicher_lw, z.laufwerk);
    }
}

// The field selects its text when it gets the focus, except by a click.
TEST_F(Tasten, TheDriveFieldSelectsItsText) {
    make_dirs(laufwerke.add_drive('D') + "/WSICH-FELMORD");
    antworten.dann([](QDialog* d) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        auto* feld = d->findChild<QLineEdit*>("Edit1");
        EXPECT_EQ(QApplication::focusWidget(), feld);
        EXPECT_EQ(feld->selectedText(), "D");
        QTest::keyClick(d->windowHandle(), Qt::Key_Tab);
        QTest::mouseClick(feld, Qt::LeftButton, {}, QPoint(2, feld->height() / 2));
        EXPECT_EQ(QApplication::focusWidget(), feld);
        EXPECT_FALSE(feld->hasSelectedText());
        d->done(QDialog::Rejected);
    });
    f::zeig_sicherungslaufwerk();
}

TEST_F(Tasten, Laufwerkswahl) {
    make_dirs(laufwerke.add_drive('D') + "/WSICH-FELMORD");
    make_dirs(laufwerke.add_drive('F') + "/WSICH-FELMORD");
    spiele_wahltasten([] { f::zeig_sicherungslaufwerk(); }, [] { return int{f::sicher_lw_wahl}; });
}

// The backup/restore window has no button and no close box: nothing but the end of its
// run closes it. Here the run ends at once at the question for the missing counter file.
TEST_F(Tasten, DatensicherungsFenster) {
    const Tastenfall tabelle[] = {
        {"Enter", "", {kEnter}, {}, true},
        {"Esc", "", {kEsc}, {}, true},
        {"the close box", "", {}, {}, true},
    };
    for (const Tastenfall& fall : tabelle) {
        SCOPED_TRACE(fall.was);
        antworten
            .dann([&fall](QDialog* d) {
                // The run waits for the keys.
                f::Tdatensicherfrm::aktuelles()->Timer1->stop();
                spiele(d, fall);
                f::Tdatensicherfrm::aktuelles()->Timer1->start();
            })
            .klick("button_esc")
            .klick("button_ok");
        EXPECT_TRUE(f::starte_datensicher(2300, 0, false, 'C'));
    }
}

}  // namespace
}  // namespace testing_felmor
