// Drives, the current directory and paths: the system's own.
#include "platform/drives.h"

#include <windows.h>

#include <algorithm>
#include <string>

#include "platform/codepage.h"
#include "platform/codes.h"
#include "platform/file.h"
#include "platform/intern.h"

namespace platform {

namespace {

// A drive without a medium answers quietly instead of asking the user to insert one.
class QuietErrors {
public:
    QuietErrors() : old_(SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX)) {}
    ~QuietErrors() { SetErrorMode(old_); }
    QuietErrors(const QuietErrors&) = delete;
    QuietErrors& operator=(const QuietErrors&) = delete;

private:
    UINT old_;
};

bool separator(char c) { return c == '\\' || c == '/'; }

std::string full_path(const std::string& path) {
    char buf[MAX_PATH * 2];
    DWORD n = GetFullPathNameA(path.c_str(), sizeof buf, buf, nullptr);
    if (n == 0 || n >= sizeof buf) return {};
    return std::string(buf, n);
}

}  // namespace

bool is_dir(const std::string& p) {
    DWORD a = GetFileAttributesA(p.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string real(const std::string& p) {
    if (GetFileAttributesA(p.c_str()) == INVALID_FILE_ATTRIBUTES) return {};
    return full_path(p);
}

std::string drives_folder() { return {}; }

std::string drives_folder_problem() { return {}; }

void reset_drives() {}

int drive_root(char given, std::string& host_root) {
    const char letter = drive_letter(given);
    if (letter == 0) return kInvalidDrive;
    if ((GetLogicalDrives() & (1u << (letter - 'A'))) == 0) return kPathNotFound;
    std::string root = std::string(1, letter) + ":\\";
    if (GetDriveTypeA(root.c_str()) == DRIVE_NO_ROOT_DIR) return kPathNotFound;
    QuietErrors quiet;
    if (GetFileAttributesA(root.c_str()) == INVALID_FILE_ATTRIBUTES) {
        DWORD e = GetLastError();
        if (e == ERROR_NOT_READY) return kNotReady;
        if (e == ERROR_PATH_NOT_FOUND || e == ERROR_FILE_NOT_FOUND || e == ERROR_INVALID_DRIVE)
            return kPathNotFound;
    }
    host_root = root;
    return kOk;
}

std::string current_directory() {
    char buf[MAX_PATH * 2];
    DWORD n = GetCurrentDirectoryA(sizeof buf, buf);
    if (n == 0 || n >= sizeof buf) return "C:\\";
    return std::string(buf, n);
}

Resolved resolve(const std::string& win_path) {
    Resolved r;
    if (win_path.empty()) {
        r.code = kPathNotFound;
        return r;
    }
    std::string rest = win_path;
    if (win_path.size() >= 2 && win_path[1] == ':') {
        const char l = drive_letter(win_path[0]);
        if (l == 0) {
            r.code = kInvalidName;
            return r;
        }
        rest = win_path.substr(2);
    } else if (win_path.size() >= 2 && separator(win_path[0]) && separator(win_path[1])) {
        r.code = kPathNotFound;  // network paths are not served
        return r;
    }
    std::string part;
    for (std::size_t i = 0; i <= rest.size(); ++i) {
        if (i == rest.size() || separator(rest[i])) {
            if (invalid_component(part) || reserved_component(part)) {
                r.code = kInvalidName;
                return r;
            }
            part.clear();
        } else {
            part += rest[i];
        }
    }
    // Both separators are the same to Windows; Wine alone takes a leading '/' for its host's
    // root, so the path goes to the system with backslashes.
    std::string path = win_path;
    for (char& c : path)
        if (c == '/') c = '\\';
    std::string full = full_path(path);
    if (full.size() < 3 || full[1] != ':') {
        r.code = kPathNotFound;
        return r;
    }
    // Windows drops trailing blanks and dots of a name; the folder above keeps its own form.
    while (full.size() > 3 && separator(full.back())) full.pop_back();
    if (const char l = drive_letter(full[0]); l != 0) full[0] = l;
    r.drive = full[0];
    r.win = full;
    std::string root;
    if (int dc = drive_root(r.drive, root); dc != kOk) {
        r.code = dc == kInvalidDrive ? kPathNotFound : dc;
        return r;
    }
    r.host = full;
    QuietErrors quiet;
    if (GetFileAttributesA(full.c_str()) != INVALID_FILE_ATTRIBUTES) {
        r.exists = true;
        return r;
    }
    DWORD e = GetLastError();
    if (e == ERROR_FILE_NOT_FOUND) return r;
    int code = code_from_win32(e);
    r.code = code == kFileNotFound ? kPathNotFound : code;
    return r;
}

// Windows keeps one spelling of a name per folder, but a folder of another system (under
// Wine, the host's) may hold several: the folder's names as its search gives them.
std::vector<std::string> case_twins(const std::string& win_folder) {
    const Resolved r = resolve(win_folder);
    if (r.code != 0 || !r.exists) return {};
    QuietErrors quiet;
    WIN32_FIND_DATAA d;
    HANDLE h = FindFirstFileA((r.host + (separator(r.host.back()) ? "*" : "\\*")).c_str(), &d);
    if (h == INVALID_HANDLE_VALUE) return {};
    std::vector<std::string> all;
    do {
        const std::string name = d.cFileName;
        if (name != "." && name != "..") all.push_back(name);
    } while (FindNextFileA(h, &d));
    FindClose(h);
    std::sort(all.begin(), all.end(), in_folder_order);
    std::vector<std::string> twins;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const std::string upper = cp1252_upper(all[i]);
        if ((i > 0 && cp1252_upper(all[i - 1]) == upper) ||
            (i + 1 < all.size() && cp1252_upper(all[i + 1]) == upper))
            twins.push_back(all[i]);
    }
    return twins;
}

// The medium is a folder of a drive of its own already: it becomes the current directory.
char mount_medium(const std::string& host_folder) {
    if (!is_dir(host_folder) || !SetCurrentDirectoryA(host_folder.c_str())) return 0;
    const std::string cur = current_directory();
    return cur.size() >= 2 && cur[1] == ':' ? cur[0] : 0;
}

int change_directory(const std::string& win_path) {
    int code = seams::fault_for(seams::Op::kChDir);
    if (code == 0) {
        Resolved r = resolve(win_path);
        if (r.code != 0) {
            code = r.code;
        } else if (!r.exists || (GetFileAttributesA(r.host.c_str()) & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            code = kPathNotFound;
        } else if (!SetCurrentDirectoryA(r.host.c_str())) {
            code = code_from_win32(GetLastError());
            if (code == kFileNotFound) code = kPathNotFound;
        } else {
            // The current folder of each drive, as the command processor keeps it, so that
            // "X:name" finds it again.
            std::string var = std::string("=") + r.drive + ":";
            SetEnvironmentVariableA(var.c_str(), r.host.c_str());
        }
    }
    if (code != 0) set_io_result(code);
    return code;
}

std::string win_path_of_host(const std::string& host_path) { return full_path(host_path); }

}  // namespace platform
