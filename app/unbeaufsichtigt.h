// Command-line options and the unattended mode: administrators install on many machines
// without anyone at them. Without options the program behaves as always.
#pragma once

#include <string>
#include <vector>

namespace felmor {

struct Optionen {
    bool unbeaufsichtigt = false;
    char laufwerk = 0;  // --drive, upper case; 0 = the proposed one
    std::string medium;  // --medium, the folder of the installation medium; "" = look for it
    bool hilfe = false;
    bool version = false;
    std::string fehler;  // not empty: the options are wrong (exit code 64)
};

// Reads the arguments after the program name.
Optionen lies_optionen(const std::vector<std::string>& argumente);
std::string optionen_text();

// Exit codes of the unattended mode.
inline constexpr int kEndeErfolg = 0;
inline constexpr int kEndeAbgebrochen = 1;
inline constexpr int kEndeLaeuftBereits = 2;
inline constexpr int kEndeOptionen = 64;

// Answers every window with its default action once it is shown and prints one protocol
// line per window (title and text, UTF-8) to standard output. A window that comes back with
// the same title and text is cancelled or closed the second time (one that has neither a
// cancel button nor a close box gets its default answer again), and a third time ends the
// program through its orderly end (exit code 1; the list files and ddd are removed), so
// that no retry loop runs for ever.
void starte_unbeaufsichtigt(char laufwerk);

// The protocol line of a window (for tests): "[title] text", line breaks and zero
// characters as blanks.
std::string protokoll_zeile(const std::string& titel_utf8, const std::string& text_utf8);

}  // namespace felmor
