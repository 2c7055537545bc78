// The windows of the runs, stood in for without a screen: each window a run opens is noted
// as one line and answered at once, with the next answer given by the test or else the way
// an unattended run answers it (OK, the question's proposed answer, the table's preselected
// line). The backup drive dialog is cancelled unless the test names a drive for it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_felmor {

// The windows shown since the last start, one line each in Windows-1252: "I9415 text",
// "E9404 text", "F9910 text?", "Meldung text" (also the plain message box),
// "Tabelle n Zeilen", "Laufwerk".
std::vector<std::string>& gezeigt();

// The answers to the next windows, in order: a key (13 OK, 27 Abbrechen; for a question 0
// with antwort for Ja or Nein), for the backup drive dialog the letter (taste 0) or 27.
struct Antwort {
    std::uint8_t taste = 13;
    bool antwort = true;
    char laufwerk = 0;
};
void antworte(const Antwort& a);

// Forgets the windows noted and the answers not used.
void fenster_vergessen();

// How often the progress of a run was moved, and how often it was shown complete.
int fortschritt_schritte();
int fortschritt_fertig();

}  // namespace testing_felmor
