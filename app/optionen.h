// Command-line options of the setup, its exit codes, and the protocol of the unattended
// mode: administrators install on many machines without anyone at them. Without options
// the program behaves as always.
#pragma once

#include <string>
#include <vector>

namespace felmor {

struct Optionen {
    bool unbeaufsichtigt = false;
    bool deinstallieren = false;  // --uninstall: FELMOR is removed (see deinstallation.h)
    char laufwerk = 0;            // --drive, upper case; 0 = the proposed one (the installation's)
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

// From the start of the unattended mode on, the exit code tells how the run ended: one that
// ends before it has installed (cancelled, a fatal file error, a window repeated) ends with
// kEndeAbgebrochen.
void melde_ausgang_im_exit_code();

// The end of the installation run, installed or not: unattended, its exit code, and after
// the closing screen of an installation the line of kOrdnerZeile.
void melde_ausgang(bool installiert);

// Prints the protocol line of a window of that kind (art: the same for windows of one kind,
// another for another) to standard output at once, and counts how often that window has come
// with that line. The third time ends the program through its orderly end with exit code 1
// (the list files and ddd are removed). The count.
int protokolliere(const std::string& art, const std::string& titel_utf8,
                  const std::string& text_utf8);

}  // namespace felmor
