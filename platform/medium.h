// Where the installation medium lies on the host: the working folder, the folders below
// the mount roots of removable media, and whether a folder holds a file.
#pragma once

#include <string>
#include <vector>

namespace platform {

// The host folder the process was started in (UTF-8); empty when it is unknown.
std::string working_folder();

// True when the host folder holds a file of that name (Windows-1252), in any case.
bool holds_file(const std::string& host_folder, const std::string& name);

// The folders directly below the mount roots of removable media that hold a file of that
// name (any case), as host paths without symbolic links, in the order of the roots and by
// name below each root. The roots are the folders of $FELMOR_MEDIA_ROOTS (separated by
// colons), else /run/media/$USER, /media/$USER, /media and /mnt.
// On Windows: the roots (E:\) of the CD-ROM and removable drives that hold it, by letter.
std::vector<std::string> find_media(const std::string& name);

// The roots find_media looks below, in its order (on Windows: the CD-ROM and removable
// drives, whose roots it looks in).
std::vector<std::string> media_roots();

// True where a medium is a drive of its own (Windows), false where it is a folder below a
// mount root.
bool media_are_drives();

// True when a window system can be reached: WAYLAND_DISPLAY names a compositor that takes a
// connection, or DISPLAY is set (a local display, :N, only while its server takes one).
bool has_display();

// True when WAYLAND_DISPLAY names a compositor's socket that takes a connection.
bool wayland_reachable();

}  // namespace platform
