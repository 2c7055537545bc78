// Keys and the close box of the message windows and of the closing screen, as a person at
// the keyboard meets them: (focused control, keys) -> the button pressed, the window open
// or closed, the key code left behind.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QPushButton>
#include <cstdio>

#include "fenstertexte.h"
#include "runtime/endebild.h"
#include "runtime/meldung.h"
#include "runtime/textdb.h"
#include "runtime/zustand.h"
#include "support/antworten.h"
#include "support/tasten.h"
#include "support/temp_drives.h"
#include "support/testtexte.h"

namespace {

using testing_felmor::Antworten;
using testing_felmor::Tastenwirkung;
namespace f = felmor;

constexpr QKeyCombination kEnter(Qt::Key_Return);
constexpr QKeyCombination kZiffernEnter(Qt::KeypadModifier, Qt::Key_Enter);
constexpr QKeyCombination kEsc(Qt::Key_Escape);
constexpr QKeyCombination kLeer(Qt::Key_Space);
constexpr QKeyCombination kTab(Qt::Key_Tab);
constexpr QKeyCombination kRueckTab(Qt::ShiftModifier, Qt::Key_Backtab);
constexpr QKeyCombination kGrossA(Qt::ShiftModifier, Qt::Key_A);
constexpr QKeyCombination kStrgO(Qt::ControlModifier, Qt::Key_O);
constexpr int kUnveraendert = 99;  // the key code left by an earlier window

// A row of a message window's table, with the key code it leaves.
struct Fall {
    testing_felmor::Tastenfall fall;
    int taste;
};

// Presses the row's keys in the next window the routine opens, closes it if it stayed
// open, and checks what the keys did.
void spiele(const Fall& z, const std::function<void()>& routine) {
    SCOPED_TRACE(z.fall.was);
    Antworten a;
    a.dann([&](QDialog* d) {
        testing_felmor::spiele(d, z.fall);
        if (d->isVisible()) d->done(QDialog::Rejected);
    });
    f::taste = kUnveraendert;
    routine();
    EXPECT_EQ(f::taste, z.taste);
}

class Tasten : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing_felmor::lade_testtexte(laufwerke, testing_felmor::kFensterTexte));
    }
    void TearDown() override { f::textdb_zuruecksetzen(); }
    testing_felmor::TempDrives laufwerke;
};

TEST_F(Tasten, Info) {
    struct Info {
        bool mit_abbrechen;
        std::uint16_t hilfe;
        Fall zeile;
    };
    const std::string hilfe = "felmor::Thilfefrm";
    const int x = kUnveraendert;
    // clang-format off
    const Info tabelle[] = {
        {true, 0, {{"Enter on OK", "button_ok", {kEnter}, {"button_ok"}, false}, 13}},
        {true, 0, {{"Enter on Abbrechen", "button_esc", {kEnter}, {"button_esc"}, false}, 27}},
        {true, 0, {{"keypad Enter on Abbrechen", "button_esc", {kZiffernEnter}, {"button_esc"}, false}, 27}},
        {true, 0, {{"space bar on Abbrechen", "button_esc", {kLeer}, {"button_esc"}, false}, 27}},
        {true, 0, {{"Esc on OK presses Abbrechen", "button_ok", {kEsc}, {"button_esc"}, false}, 27}},
        {false, 0, {{"Esc without Abbrechen does nothing", "button_ok", {kEsc}, {}, true}, x}},
        {true, 4, {{"Enter on Hilfe opens the help", "button_Hilfe", {kEnter}, {"button_Hilfe"}, true, "button_Hilfe", {hilfe}}, x}},
        {true, 4, {{"Tab from OK", "button_ok", {kTab}, {}, true, "button_esc"}, x}},
        {false, 4, {{"Tab passes the disabled Abbrechen", "button_ok", {kTab}, {}, true, "button_Hilfe"}, x}},
        {true, 4, {{"Shift+Tab from OK", "button_ok", {kRueckTab}, {}, true, "button_Hilfe"}, x}},
        {true, 0, {{"the focus starts on OK", "", {kEnter}, {"button_ok"}, false}, 13}},
        // The plain letter of an accelerator presses its button while a button has the focus.
        {true, 0, {{"plain o on Abbrechen presses OK", "button_esc", {Qt::Key_O}, {"button_ok"}, false}, 13}},
        {true, 0, {{"plain A on OK presses Abbrechen", "button_ok", {kGrossA}, {"button_esc"}, false}, 27}},
        {false, 0, {{"plain a without Abbrechen does nothing", "button_ok", {Qt::Key_A}, {}, true}, x}},
        {true, 4, {{"plain h presses Hilfe", "button_ok", {Qt::Key_H}, {"button_Hilfe"}, true, "button_ok", {hilfe}}, x}},
        {true, 0, {{"a letter of no accelerator does nothing", "button_ok", {Qt::Key_X}, {}, true}, x}},
        {true, 0, {{"Ctrl+O is no accelerator", "button_esc", {kStrgO}, {}, true}, x}},
        // No close box: neither the title bar nor Alt+F4 closes it, and neither is OK.
        {true, 0, {{"close box", "", {}, {}, true}, x}},
        {false, 0, {{"close box without Abbrechen", "", {}, {}, true}, x}},
    };
    // clang-format on
    for (const Info& z : tabelle)
        spiele(z.zeile, [&z] { f::zeig_info(9601, z.hilfe, z.mit_abbrechen); });
}

TEST_F(Tasten, Frage) {
    struct Frage {
        bool vorgabe, mit_abbrechen;
        Fall zeile;
        bool antwort;
    };
    const int x = kUnveraendert;
    // clang-format off
    const Frage tabelle[] = {
        {true, true, {{"Enter with the default answer yes", "", {kEnter}, {"button_ja"}, false}, 0}, true},
        {false, true, {{"Enter with the default answer no", "", {kEnter}, {"button_nein"}, false}, 0}, false},
        {true, true, {{"Enter on Abbrechen", "button_esc", {kEnter}, {"button_esc"}, false}, 27}, false},
        {true, true, {{"space bar on Nein", "button_nein", {kLeer}, {"button_nein"}, false}, 0}, false},
        {true, true, {{"Esc presses Abbrechen", "button_ja", {kEsc}, {"button_esc"}, false}, 27}, false},
        {true, false, {{"Esc without Abbrechen presses Nein", "button_ja", {kEsc}, {"button_nein"}, false}, 0}, false},
        {true, true, {{"Tab from Ja", "button_ja", {kTab}, {}, true, "button_nein"}, x}, true},
        {true, true, {{"Tab from Nein", "button_nein", {kTab}, {}, true, "button_esc"}, x}, true},
        {true, true, {{"plain n on Ja presses Nein", "button_ja", {Qt::Key_N}, {"button_nein"}, false}, 0}, false},
        {false, true, {{"plain j on Nein presses Ja", "button_nein", {Qt::Key_J}, {"button_ja"}, false}, 0}, true},
        {true, true, {{"plain a on Ja presses Abbrechen", "button_ja", {Qt::Key_A}, {"button_esc"}, false}, 27}, false},
        {true, true, {{"close box", "", {}, {}, true}, x}, true},
    };
    // clang-format on
    for (const Frage& z : tabelle) {
        f::antwort = z.vorgabe;
        spiele(z.zeile, [&z] { f::zeig_frage(9500, 4, z.vorgabe, z.mit_abbrechen); });
        EXPECT_EQ(f::antwort, z.antwort) << z.zeile.fall.was;
    }
}

TEST_F(Tasten, Hilfe) {
    const int x = kUnveraendert;
    // clang-format off
    const Fall tabelle[] = {
        {{"Enter on Schließen", "", {kEnter}, {"button_ende"}, false}, x},
        {{"space bar on Schließen", "", {kLeer}, {"button_ende"}, false}, x},
        {{"Esc: no cancel button", "", {kEsc}, {}, true}, x},
        {{"plain s presses Schließen", "", {Qt::Key_S}, {"button_ende"}, false}, x},
        // The help window has a close box: it closes the window, as Schließen does.
        {{"close box", "", {}, {}, false}, x},
    };
    // clang-format on
    for (const Fall& z : tabelle) spiele(z, [] { f::zeig_hilfe(); });
}

// The plain message box is as wide as its whole title in the title bar: the title in bold
// beside the window's icon and three buttons of the window system.
TEST_F(Tasten, APlainMessageIsWideEnoughForItsTitle) {
    int breite = 0;
    QString titel;
    Antworten a;
    a.dann([&](QDialog* d) {
        breite = d->width();
        titel = d->windowTitle();
        d->done(QDialog::Rejected);
    });
    f::show_message("OK?");
    QFont fett = QApplication::font();
    fett.setBold(true);
    EXPECT_EQ(titel, "FELMOR-Setup");
    EXPECT_GE(breite, QFontMetrics(fett).horizontalAdvance(titel) + 4 * 24);
}

// The closing screen has no close box: the title bar and Alt+F4 leave it to its timer.
TEST_F(Tasten, TheClosingScreenKeepsItsTime) {
    QElapsedTimer uhr;
    uhr.start();
    EXPECT_EXIT(
        {
            Antworten a;
            a.dann([](QDialog* d) {
                const Tastenwirkung w = testing_felmor::schliessfeld(d);
                const Tastenwirkung k = testing_felmor::druecke_tasten(d, "", {kEsc, kEnter});
                std::fprintf(stderr, "[offen %d %d]\n", w.offen, k.offen);
            });
            f::zeig_endebild("FELMOR");
        },
        testing::ExitedWithCode(0), testing::HasSubstr("[offen 1 1]"));
    EXPECT_GE(uhr.elapsed(), 1800);  // its two seconds, as a coarse timer keeps them
}

}  // namespace
