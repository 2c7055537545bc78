// A window that waits for an answer no one gives: after a while the test case fails, naming
// the window (in a role, the message goes to standard error), and the window is closed, so
// that the case ends and the cases after it run.
#pragma once

#include <chrono>

namespace testing_felmor {

// Watches the modal windows from now on (the main of the window tests starts it).
void starte_fensterwaechter();

// How long a modal window may stay on top before it counts as waiting (30 s at first);
// the previous time.
std::chrono::milliseconds setze_fensterfrist(std::chrono::milliseconds frist);

}  // namespace testing_felmor
