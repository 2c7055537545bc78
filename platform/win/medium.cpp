// The installation medium on Windows: the system's own drives and folders.
#include "platform/medium.h"

#include <windows.h>

#include "platform/intern.h"

namespace platform {

std::string working_folder() {
    char buf[MAX_PATH * 2];
    DWORD n = GetCurrentDirectoryA(sizeof buf, buf);
    return n == 0 || n >= sizeof buf ? std::string() : std::string(buf, n);
}

bool holds_file(const std::string& host_folder, const std::string& name) {
    std::string path = host_folder;
    if (!path.empty() && path.back() != '\\' && path.back() != '/') path += '\\';
    DWORD a = GetFileAttributesA((path + name).c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// A medium on Windows is a drive of its own: a CD-ROM or a removable drive, as users insert
// it. Its root is the folder that holds the package.
std::vector<std::string> media_roots() {
    std::vector<std::string> roots;
    const DWORD drives = GetLogicalDrives();
    for (int i = 0; i < 26; ++i) {
        if ((drives & (DWORD{1} << i)) == 0) continue;
        const std::string root = std::string(1, static_cast<char>('A' + i)) + ":\\";
        const UINT type = GetDriveTypeA(root.c_str());
        if (type == DRIVE_CDROM || type == DRIVE_REMOVABLE) roots.push_back(root);
    }
    return roots;
}

std::vector<std::string> find_media(const std::string& name) {
    // An empty drive (no disc, no card) answers no, without the system's "insert a disk" box.
    const UINT before = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    std::vector<std::string> found;
    for (const std::string& root : media_roots())
        if (holds_file(root, name)) found.push_back(root);
    SetErrorMode(before);
    return found;
}

bool media_are_drives() { return true; }

bool has_display() { return true; }

bool wayland_reachable() { return false; }

}  // namespace platform
