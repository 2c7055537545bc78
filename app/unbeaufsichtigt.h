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

}  // namespace felmor
