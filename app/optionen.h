// Command-line options of the setup, its exit codes, and the protocol of the unattended
// mode: administrators install on many machines without anyone at them. Without options
// the program behaves as always.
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
// The text of --help; mit_fenstern: of the program with windows.
std::string optionen_text(bool mit_fenstern);

// Exit codes of the unattended mode.
inline constexpr int kEndeErfolg = 0;
inline constexpr int kEndeAbgebrochen = 1;
inline constexpr int kEndeLaeuftBereits = 2;
inline constexpr int kEndeOptionen = 64;

// The protocol line of a window (for tests): "[title] text", line breaks and zero
// characters as blanks.
std::string protokoll_zeile(const std::string& titel_utf8, const std::string& text_utf8);

// Prints the protocol line of a window (to standard output, at once) and counts how often
// that window of that kind (art) has come with that line; abbruch sets the exit code of a
// cancelled run, erfolg that of a successful one. The third time ends the program through
// its orderly end with exit code 1 (the list files and ddd are removed). The count.
int protokolliere(const std::string& art, const std::string& zeile, bool abbruch, bool erfolg);

}  // namespace felmor
