// What the installations put on a drive besides the user's data, for its removal: the list
// of the files the packages wrote, \ZARUZORI\INSTALL.LOG, and FELMOR's menu entry.
//
// The list is a text file in Windows-1252 with Windows line ends: a first line that says what
// it is (";" in front), then one path a line from the root of the drive, as a package names
// its files ("\ZARUZORI\FELMOR.EXE"). Every installation adds the files of its package before
// it writes the first of them, and keeps what earlier installations listed, so that an update
// whose package no longer holds a file still has it removed. The list lies in the installation
// folder, where every installation on the drive finds it and no package overwrites it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/menu.h"
#include "runtime/namen.h"

namespace felmor {

class PaketIndex;

// The files an extraction of the package writes: its entries (with a backslash in front, as
// they lie on the drive) and the companion documents.
std::vector<std::string> dateien_des_pakets(const PaketIndex& index);

struct Inventar {
    int code = 0;  // 0: read (or absent: da is false); else why it could not be read
    bool da = false;
    std::vector<std::string> dateien;  // in the order of the list, each once
};

// The list of the current drive. Lines that are no path a package could write (the rule of
// pruef_eintragsname: a drive, "..", a name Windows refuses, the user's books, backups and
// the program's state) are left out.
Inventar lies_inventar();

// Adds the files to the list of the current drive, after those it holds (each name once,
// whatever its case), and writes it whole: under its temporary name, on the disk, renamed
// over the old one. 0, or the code of what failed.
int ergaenze_inventar(const std::vector<std::string>& dateien);

// FELMOR's entry in the menu: C:\ZARUZORI\FELMOR.EXE of the drive, started in its folder.
platform::MenuEntry felmor_menueintrag(char laufwerk);

}  // namespace felmor
