// Keys pressed as a person presses them, and what they did to a window: for the tables of
// (focused control, keys) -> outcome that every window's key test holds.
#pragma once

#include <QDialog>
#include <QKeyCombination>
#include <QString>
#include <functional>
#include <string>
#include <vector>

namespace testing_felmor {

// What keys did to a window.
struct Tastenwirkung {
    std::vector<std::string> gedrueckt;  // object names of the buttons pressed, in order
    bool offen = false;                  // the window is still shown
    std::string fokus;                   // object name of the control with the focus after it
    std::vector<std::string> darueber;   // classes of the windows opened over it meanwhile
};

// Activates the window, gives the control named fokus the focus as Tab would (an empty
// name leaves the focus where the window put it), then presses the keys one by one through
// the window system, which hands each to the control with the focus. Windows opened over
// it meanwhile are noted and closed at once. Stops early when the window closes.
Tastenwirkung druecke_tasten(QDialog* fenster, const std::string& fokus,
                             const std::vector<QKeyCombination>& tasten);

// The title bar's close box (or Alt+F4): the window system asks the window to close.
Tastenwirkung schliessfeld(QDialog* fenster);

// For messages: "a, b" of a list of names.
std::string namen(const std::vector<std::string>& liste);

// One row of a window's key table: the keys pressed on a control and what they must do.
struct Tastenfall {
    const char* was;
    const char* fokus;                    // "" = where the window puts it
    std::vector<QKeyCombination> tasten;  // none: the title bar's close box instead
    std::vector<std::string> gedrueckt;
    bool offen;
    std::string fokus_danach = {};  // checked when not empty
    std::vector<std::string> darueber = {};
};

// Presses the row's keys (or the close box) and checks what they did.
void spiele(QDialog* fenster, const Tastenfall& fall);

// The rows of the drive choosers: no button is the default or the cancel button, and
// there is no close box; the items take the space bar and the arrow keys, the button
// takes Enter once an item is picked. wahl: the item picked afterwards (1-based, 0 none).
struct Wahlfall {
    Tastenfall fall;
    int wahl;
};
extern const std::vector<Wahlfall> kWahlTasten;

// Plays every row of kWahlTasten on the chooser that zeige opens, each time anew; windows
// opened after the chooser are closed. gewaehlt tells the item picked afterwards.
void spiele_wahltasten(const std::function<void()>& zeige, const std::function<int()>& gewaehlt);

}  // namespace testing_felmor
