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

// The last line of the protocol of an installation: this and the host folder of \ZARUZORI
// on the drive installed on (on Windows the folder itself).
inline constexpr const char* kOrdnerZeile = "Installationsordner: ";

// Prints the protocol line of a window of that kind (art: its class, "QMessageBox" for the
// message box) to standard output at once, and counts how often that window has come with
// that line. The message "Installation abgebrochen" sets the exit code of a cancelled run, an
// info window titled with number 32 that of a successful one; after the closing screen of
// a successful run follows the line of kOrdnerZeile. The third time ends the program through
// its orderly end with exit code 1 (the list files and ddd are removed). The count.
int protokolliere(const std::string& art, const std::string& titel_utf8,
                  const std::string& text_utf8);

}  // namespace felmor
