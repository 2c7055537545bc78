// The windows of the program for the programs that look at each of them in turn under a real
// window system (maximieren, vorlesen): a whole installation, or the windows an installation
// does not open.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "runtime/fenster.h"

namespace testing_felmor {

// Makes of the answer a window would get the answer it gets.
using Huelle = std::function<felmor::Antworter(felmor::Antworter)>;

// A whole unattended installation with the drives and the medium felmor-setup --unattended
// takes (arguments as its command line, without --unattended), each window handed to the
// antworter that huelle makes of the run's own. Ends the process with the closing screen;
// returns 1 when the run stopped before it.
int installation(const std::vector<std::string>& argumente, const Huelle& huelle);

// The windows an installation does not open, with the texts of the demo medium, each handed
// to antwort, which must close it: a question, the help, an error, a plain message, the
// drive chooser, the medium chooser, the backup drive dialog with its chooser, and the table
// of backups (kTabellenZeilen, the second preselected). Returns 0, or 1 when the text
// database cannot be had.
int andere_fenster(const felmor::Antworter& antwort);

// The lines of that table as they are shown, the header first.
extern const std::vector<std::string> kTabellenZeilen;

// The main routine of such a program: `PROGRAMM installation [--drive X]` (installation) or
// `PROGRAMM fenster` (andere_fenster, where the answer huelle is given closes the window).
// Exit code 64 for other arguments.
int fensterlauf(int argc, char** argv, const char* programm, const Huelle& huelle);

}  // namespace testing_felmor
