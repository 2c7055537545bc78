// The folder listing of the search through FindFirstFileA / FindNextFileA, and the time and
// DOS attributes of entries.
#include "platform/find.h"

#include <windows.h>

#include "platform/codes.h"
#include "platform/drives.h"
#include "platform/intern.h"
#include "platform/sysfile.h"

namespace platform {

std::int64_t file_time_of(unsigned long low, unsigned long high) {
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(high) << 32) | low);
}

std::uint8_t dos_attributes(const std::string& host_path) {
    DWORD a = GetFileAttributesA(host_path.c_str());
    if (a == INVALID_FILE_ATTRIBUTES) return 0;
    return static_cast<std::uint8_t>(a & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
}

bool set_dos_attributes(const std::string& host_path, std::uint8_t attr) {
    DWORD a = GetFileAttributesA(host_path.c_str());
    if (a == INVALID_FILE_ATTRIBUTES) return false;
    a &= ~static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    a |= attr & (kAttrHidden | kAttrSystem);
    return SetFileAttributesA(host_path.c_str(), a == 0 ? FILE_ATTRIBUTE_NORMAL : a) != 0;
}

namespace sys {

int list_folder(const Resolved& folder, const std::string& pattern,
                std::vector<SearchRec>& entries) {
    std::string path = folder.host;
    if (path.back() != '\\') path += '\\';
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((path + pattern).c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) {
        int code = code_from_win32(GetLastError());
        return code == kFileNotFound ? kOk : code;
    }
    do {
        std::string name = fd.cFileName;
        if (name == "." || name == "..") continue;
        DWORD a = fd.dwFileAttributes;
        SearchRec r;
        r.name = name;
        r.attr = static_cast<std::uint8_t>(a & kAttrAnyFile);
        r.size = (a & FILE_ATTRIBUTE_DIRECTORY) != 0
                     ? 0
                     : static_cast<std::int64_t>((static_cast<std::uint64_t>(fd.nFileSizeHigh) << 32) |
                                                 fd.nFileSizeLow);
        r.time = local_time(file_time_of(fd.ftLastWriteTime.dwLowDateTime, fd.ftLastWriteTime.dwHighDateTime));
        entries.push_back(std::move(r));
    } while (FindNextFileA(h, &fd));
    FindClose(h);
    return kOk;
}

}  // namespace sys

}  // namespace platform
