// Drive letters, the current directory and Windows path resolution.
//
// Drive letters map to host folders through a drive folder whose entries are named "c:",
// "d:", ... (each a folder or a symbolic link to one). Its place is $FELMOR_DRIVES, else
// $XDG_DATA_HOME/felmor/drives (default ~/.local/share/felmor/drives). While that default
// folder is not made, the dosdevices folder of a Wine prefix ($WINEPREFIX, else ~/.wine)
// that maps "c:" is the drive folder, so that the programs installed run under Wine;
// without one the default folder is created on first use with "c:" pointing to "drive_c"
// beside it. A letter without an entry is no drive, Z: included: nothing reaches the host's
// root unless the drive folder maps it. An entry whose target is missing is a drive without
// a medium.
#pragma once

#include <string>
#include <vector>

namespace platform {

// Host path of the drive folder (created on first use when it is the default one); "" when
// there is none: $FELMOR_DRIVES is no absolute path, or it is not set and no default stands
// on an absolute path ($XDG_DATA_HOME, else $HOME; a Wine prefix). Then no letter is a drive
// but that of the medium, and nothing is made.
std::string drives_folder();
// Why there is no drive folder, in German (UTF-8); "" when there is one.
std::string drives_folder_problem();

// Forget everything learnt from the environment and the current directory (tests).
void reset_drives();

// State of a drive: kOk with its host root, kPathNotFound for no such drive,
// kNotReady when the entry's target is missing. Letters outside A..Z give kInvalidDrive.
int drive_root(char letter, std::string& host_root);

// The current directory as a Windows path, for example "C:\" or "C:\ZARUZORI".
// At first use it is found from the host working directory: the mapped drive whose root
// is the longest prefix of it; C:\ when none is.
std::string current_directory();

// Makes the installation medium, a host folder, the current directory at the root of a
// drive: the drive whose folder it is, else the first free letter from D: on (one without
// an entry in the drive folder), mapped to it for this process only, like a CD drive. The
// drive folder is not changed. Returns the letter, 0 when the folder does not exist or no
// letter is free.
char mount_medium(const std::string& host_folder);

// Change the current directory (also the current drive when the path names one).
// Returns the result code: 0, 3 (missing folder or drive), 21, 123.
int change_directory(const std::string& win_path);

struct Resolved {
    int code = 0;            // 0, or why the path cannot be used
    std::string host;        // host path (UTF-8); valid when code is 0
    bool exists = false;     // the final component exists on the host
    std::string win;         // the absolute Windows path after folding
    char drive = 0;          // drive letter of the path
};

// Resolve a Windows path: "X:\..." absolute, "X:name" relative to drive X, "\..." from the
// root of the current drive, otherwise relative to the current directory. "." and ".."
// are folded and ".." never climbs above a drive's root. Each existing component is
// matched case-insensitively; of names that differ only in case every spelling finds the
// same one, the first in byte order of the host names.
// code: 3 when a folder on the way is missing or the drive does not exist, 5 when a folder
// on the way may not be searched, 21 when the drive has no medium, 123 for an invalid name. A missing final component is no error
// here: exists is false and host ends with the name as given.
Resolved resolve(const std::string& win_path);

// The names of a folder that differ only in case from another of its names (a host may hold
// such names; Windows cannot tell them apart), in Windows-1252, in the order a search gives
// them, so that those of one name follow each other. Empty when there are none, or the folder
// cannot be read.
std::vector<std::string> case_twins(const std::string& win_folder);

// A path component that Windows refuses: < > : " | ? * or a control character (code 123).
bool invalid_component(const std::string& component);
// A name Windows takes for a device whatever follows its first dot, blanks before that dot
// dropped: CON, PRN, AUX, NUL, COM and LPT with a digit or one of the superscript digits
// ¹ ² ³ of Windows-1252; CONIN$ and CONOUT$ alone. A path never reaches a file of that name.
bool device_name(const std::string& component);

// The Windows path of a host path on a mapped drive; empty when the host path lies on no
// drive.
std::string win_path_of_host(const std::string& host_path);

}  // namespace platform
