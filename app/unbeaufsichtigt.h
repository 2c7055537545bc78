// The unattended mode of the windows: each window answered with its default action.
#pragma once

#include "app/optionen.h"

namespace felmor {

// Answers every window with its default action once it is shown and prints one protocol
// line per window (title and text, UTF-8) to standard output. A window that comes back with
// the same title and text is cancelled or closed the second time (one that has neither a
// cancel button nor a close box gets its default answer again), and a third time ends the
// program through its orderly end (exit code 1; the list files and ddd are removed), so
// that no retry loop runs for ever.
void starte_unbeaufsichtigt(char laufwerk);

// The same protocol, the windows answered by keys from outside (the tests that type into them
// through the window system): each window is printed as above and left to the keys; once the
// window system has made it the active window, so that keys reach it, a line
// "FENSTER <class>" on standard output says so. The rule for a window that comes back holds
// as above, the third time ends the run.
void starte_mit_tasten();

}  // namespace felmor
