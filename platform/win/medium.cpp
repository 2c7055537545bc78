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

// A medium on Windows is a drive of its own; there are no mount roots to look below.
std::vector<std::string> find_media(const std::string&) { return {}; }

std::vector<std::string> media_roots() { return {}; }

bool has_display() { return true; }

bool wayland_reachable() { return false; }

}  // namespace platform
