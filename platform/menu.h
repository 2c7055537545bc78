// The entry of an installed program in the menu of the desktop. On Windows a shortcut in the
// Programs folder of the user's Start menu (under Wine, Wine makes its own menu entry of it).
// On Linux, where the programs installed run under Wine, a desktop entry for a program on a
// drive of a Wine prefix (the drive folder is the prefix's dosdevices), named and placed as
// Wine places those of the programs installed there
// ($XDG_DATA_HOME/applications/wine/Programs/NAME.desktop), which starts it under Wine in
// that prefix, in its folder, with the program's icon beside it in the user's icon theme.
// Elsewhere on Linux no program of a drive could run, and no entry is made.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform {

struct MenuIcon {
    int size = 0;  // pixels, square
    std::span<const std::uint8_t> png;
};

struct MenuEntry {
    std::string name;     // in the menu, and the name of the entry's file (Windows-1252)
    std::string program;  // the Windows path of the program, "C:\ZARUZORI\FELMOR.EXE"
    std::string folder;   // the Windows path of the folder it starts in
    std::string comment;  // a line about it (Windows-1252)
    // Where the desktop does not take the icon from the program (Linux): its name in the
    // user's icon theme and its pictures. Windows shows the program's own icon.
    std::string icon;
    std::vector<MenuIcon> icons;
};

// Makes the entry, or makes it anew over an entry of that name: 0, or the code of what
// failed. Where no entry can start the program (Linux, a drive outside a Wine prefix) 0,
// and nothing is made.
int create_menu_entry(const MenuEntry& entry);

// Removes the entry of that name when it starts that program (another one of the name, for
// an installation elsewhere, stays): 0 when no such entry is left, else the code of what
// failed.
int remove_menu_entry(const MenuEntry& entry);

// Whether an entry of that name starts that program.
bool has_menu_entry(const MenuEntry& entry);

}  // namespace platform
