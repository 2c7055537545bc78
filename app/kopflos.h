// The setup without a screen, for the unattended mode: every window is one protocol line
// (see protokolliere) from the same texts the window shows, and gets the answer the driver
// of the windows gives it, the same way the second time and with the same stop the third
// time. Needs no window system, so that the unattended setup builds without Qt.
#pragma once

#include "runtime/oberflaeche.h"

namespace felmor {

struct Optionen;

// The interface of the runs without windows.
Oberflaeche& kopflose_oberflaeche();

// Installs it, for everything from the guard on; until the run succeeds the exit code is
// that of a cancelled run.
void richte_kopflos_ein();

// The setup window's part as the unattended driver answers it: its first activation, its
// protocol line, the drive (laufwerk, else the proposed one), the run and its end, which
// ends the process with the exit code of the unattended mode.
[[noreturn]] void starte_kopflos(char laufwerk);

// The unattended setup without windows, from the guard against FELMOR to its end (options
// read, --unattended given): its exit code.
int installiere_ohne_fenster(const Optionen& optionen);

// The same for the removal (--uninstall with --unattended): no question, each message a
// protocol line; its exit code.
int entferne_ohne_fenster(const Optionen& optionen);

}  // namespace felmor
