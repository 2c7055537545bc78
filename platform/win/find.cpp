// Directory search through FindFirstFileA / FindNextFileA.
#include "platform/find.h"

#include <windows.h>

#include <algorithm>
#include <ctime>

#include "platform/codepage.h"
#include "platform/codes.h"
#include "platform/drives.h"
#include "platform/intern.h"

namespace platform {

namespace {

DateTime from_filetime(const FILETIME& ft) {
    FILETIME local;
    SYSTEMTIME st;
    if (!FileTimeToLocalFileTime(&ft, &local) || !FileTimeToSystemTime(&local, &st)) return {};
    return {st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, st.wMilliseconds};
}

}  // namespace

DateTime to_datetime(const struct timespec& ts) {
    std::tm tm{};
    __time64_t t = ts.tv_sec;
    _localtime64_s(&tm, &t);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
            static_cast<int>(ts.tv_nsec / 1000000)};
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

int Search::first(const std::string& win_pattern, std::uint8_t mask, SearchRec& rec) {
    found_.clear();
    pos_ = 0;
    if (int f = seams::fault_for(seams::Op::kFind)) return f;
    std::size_t cut = win_pattern.find_last_of("\\/");
    std::string dir = cut != std::string::npos                                ? win_pattern.substr(0, cut + 1)
                      : win_pattern.size() >= 2 && win_pattern[1] == ':' ? win_pattern.substr(0, 2)
                                                                              : ".";
    std::string pat = cut != std::string::npos ? win_pattern.substr(cut + 1)
                      : dir == "."             ? win_pattern
                                               : win_pattern.substr(2);
    if (pat.empty()) return kFileNotFound;
    Resolved d = resolve(dir);
    if (d.code != 0) return d.code;
    if (!d.exists) return kPathNotFound;

    const DWORD special = kAttrHidden | kAttrSystem | kAttrDirectory;
    std::string folder = d.host;
    if (folder.back() != '\\') folder += '\\';
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((folder + pat).c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) {
        int code = code_from_win32(GetLastError());
        return code == kOk ? kFileNotFound : code;
    }
    do {
        std::string name = fd.cFileName;
        if (name == "." || name == "..") continue;
        DWORD a = fd.dwFileAttributes;
        if ((a & special & ~static_cast<DWORD>(mask)) != 0) continue;
        SearchRec r;
        r.name = name;
        r.attr = static_cast<std::uint8_t>(a & kAttrAnyFile);
        r.size = (a & FILE_ATTRIBUTE_DIRECTORY) != 0
                     ? 0
                     : static_cast<std::int64_t>((static_cast<std::uint64_t>(fd.nFileSizeHigh) << 32) |
                                                 fd.nFileSizeLow);
        r.time = from_filetime(fd.ftLastWriteTime);
        found_.push_back(std::move(r));
    } while (FindNextFileA(h, &fd));
    FindClose(h);
    // In the order of an NTFS folder, whatever the file system gives.
    std::sort(found_.begin(), found_.end(), [](const SearchRec& a, const SearchRec& b) {
        std::string ua = cp1252_upper(a.name), ub = cp1252_upper(b.name);
        return ua != ub ? ua < ub : a.name < b.name;
    });
    if (found_.empty()) return kFileNotFound;
    rec = found_[0];
    pos_ = 1;
    return kOk;
}

int Search::next(SearchRec& rec) {
    if (pos_ >= found_.size()) return kFileNotFound;
    rec = found_[pos_++];
    return kOk;
}

void Search::close() {
    found_.clear();
    pos_ = 0;
}

}  // namespace platform
