// The steps of the file layer over the system's own file handles. A handle is kept as a file
// descriptor of the C run time, which holds it for us. The system answers as the run time
// expects by itself: sharing, read-only files, write-protected media.
#include "platform/sysfile.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>

#include "platform/codes.h"
#include "platform/intern.h"

namespace platform::sys {

namespace {

HANDLE handle_of(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

int last_code() { return code_from_win32(GetLastError()); }

}  // namespace

// The sharing of the run time's locks: a reader lets others read, a writer lets nobody in.
int open(const std::string& host, bool write, Open how, int& handle) {
    const DWORD disposition = how == Open::kExisting ? OPEN_EXISTING
                              : how == Open::kAlways ? OPEN_ALWAYS
                                                     : CREATE_NEW;
    HANDLE h = CreateFileA(host.c_str(), write ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ,
                           write ? 0 : FILE_SHARE_READ, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE) return last_code();
    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h),
                             write ? _O_RDWR | _O_BINARY : _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(h);
        return kAccessDenied;
    }
    handle = fd;
    return kOk;
}

int close(int handle) { return _close(handle) == 0 ? kOk : kFileNotOpen; }

std::size_t read(int handle, void* buf, std::size_t n, int& code) {
    std::size_t got = 0;
    code = kOk;
    while (got < n) {
        DWORD want = static_cast<DWORD>(std::min<std::size_t>(n - got, 1u << 30));
        DWORD r = 0;
        if (!ReadFile(handle_of(handle), static_cast<char*>(buf) + got, want, &r, nullptr)) {
            code = last_code();
            break;
        }
        if (r == 0) break;
        got += r;
    }
    return got;
}

std::size_t write(int handle, const void* buf, std::size_t n, int& code) {
    std::size_t put = 0;
    code = kOk;
    while (put < n) {
        DWORD want = static_cast<DWORD>(std::min<std::size_t>(n - put, 1u << 30));
        DWORD w = 0;
        if (!WriteFile(handle_of(handle), static_cast<const char*>(buf) + put, want, &w, nullptr)) {
            code = last_code();
            break;
        }
        if (w == 0) break;
        put += w;
    }
    return put;
}

std::size_t write_pieces(int handle, const std::span<const std::uint8_t>* pieces,
                         std::size_t count, int& code) {
    code = kOk;
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t put = write(handle, pieces[i].data(), pieces[i].size(), code);
        if (code != kOk) return i;
        if (put < pieces[i].size()) {
            code = kWriteFault;
            return i;
        }
    }
    return count;
}

// The system copies whole files only; a part goes through the buffer.
bool copy(int, int, std::size_t, std::size_t&) { return false; }

bool position(int handle, std::int64_t& bytes) {
    LARGE_INTEGER zero{}, now{};
    if (!SetFilePointerEx(handle_of(handle), zero, &now, FILE_CURRENT)) return false;
    bytes = now.QuadPart;
    return true;
}

bool seek(int handle, std::int64_t bytes) {
    LARGE_INTEGER to{};
    to.QuadPart = bytes;
    return SetFilePointerEx(handle_of(handle), to, nullptr, FILE_BEGIN) != 0;
}

int size(int handle, std::int64_t& bytes) {
    LARGE_INTEGER s{};
    if (!GetFileSizeEx(handle_of(handle), &s)) return last_code();
    bytes = s.QuadPart;
    return kOk;
}

int set_end(int handle, std::int64_t bytes) {
    if (!seek(handle, bytes) || !SetEndOfFile(handle_of(handle))) return last_code();
    return kOk;
}

int flush(int handle) { return FlushFileBuffers(handle_of(handle)) ? kOk : last_code(); }

// Windows writes back on its own; it has no step that starts it without waiting.
void start_flush(int) {}

int write_time(int handle, std::int64_t& file_time) {
    FILETIME ft;
    if (!GetFileTime(handle_of(handle), nullptr, nullptr, &ft)) return last_code();
    file_time = file_time_of(ft.dwLowDateTime, ft.dwHighDateTime);
    return kOk;
}

int limit_permissions(int, int) { return kOk; }

int set_write_time(int handle, std::int64_t file_time) {
    FILETIME ft;
    ft.dwLowDateTime = static_cast<DWORD>(static_cast<std::uint64_t>(file_time));
    ft.dwHighDateTime = static_cast<DWORD>(static_cast<std::uint64_t>(file_time) >> 32);
    return SetFileTime(handle_of(handle), nullptr, nullptr, &ft) ? kOk : last_code();
}

// Asked first, so that it holds also where the system's own check is lifted (Wine run by
// root).
bool read_only(const std::string& host) {
    DWORD a = GetFileAttributesA(host.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_READONLY) != 0;
}

bool folder_write_protected(const std::string&) { return false; }

int remove_file(const std::string& host) { return DeleteFileA(host.c_str()) ? kOk : last_code(); }

int make_folder(const std::string& host) {
    return CreateDirectoryA(host.c_str(), nullptr) ? kOk : last_code();
}

int remove_folder(const Resolved& folder) {
    return RemoveDirectoryA(folder.host.c_str()) ? kOk : last_code();
}

// Written through: the call returns when the new entry is on the disk.
int rename(const std::string& from_host, const std::string& to_host, bool write_through) {
    if (!MoveFileExA(from_host.c_str(), to_host.c_str(),
                     MOVEFILE_REPLACE_EXISTING | (write_through ? MOVEFILE_WRITE_THROUGH : 0)))
        return last_code();
    return kOk;
}

// A folder is written through as a file is, by FlushFileBuffers on a handle of it, which
// takes write access (FILE_FLAG_BACKUP_SEMANTICS opens a folder); the handle shares
// everything, so that it stands in nobody's way. A folder this user may not write in holds
// nothing of ours to flush, and a file system without a flush of folders writes its entries
// itself (renames are written through by MoveFileEx in any case): both are no failure.
int flush_folder(const std::string& host) {
    HANDLE h = CreateFileA(host.c_str(), GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD err = GetLastError();
        return err == ERROR_ACCESS_DENIED ? kOk : code_from_win32(err);
    }
    const bool flushed = FlushFileBuffers(h) != 0;
    const DWORD err = GetLastError();
    CloseHandle(h);
    if (flushed || err == ERROR_INVALID_FUNCTION || err == ERROR_NOT_SUPPORTED) return kOk;
    return code_from_win32(err);
}

}  // namespace platform::sys
