// The start of the setup: the main window with the message loop (the steps before it, which
// need no window, are in anlauf.h).
#pragma once

#include "app/anlauf.h"
#include "app/optionen.h"

namespace felmor {

// Shows the setup window and runs the message loop until the window is closed.
void starte_setup();

// The removal of FELMOR with its windows: the drive chooser over several installations, the
// question before anything is removed (not when unattended), the messages. Its exit code.
int starte_deinstallation(const Optionen& optionen);

// For measuring how long the program takes to start: once the setup window is shown and
// ready for input, its title line ("[title]") goes to standard output and the message loop
// ends, before anything is installed. Other windows go to the answerer set before.
void ende_nach_start();

}  // namespace felmor
