#include "platform/hostfile.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>

#include "platform/intern.h"

namespace platform::hostfile {

namespace {

HANDLE handle_of(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

std::string reason(DWORD err) {
    char buf[256];
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                             err, MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT), buf, sizeof buf,
                             nullptr);
    while (n > 0 && (buf[n - 1] == '\n' || buf[n - 1] == '\r' || buf[n - 1] == '.')) --n;
    return n > 0 ? std::string(buf, n) : "system error " + std::to_string(err);
}

int wrap(HANDLE h, std::string& error) {
    if (h == INVALID_HANDLE_VALUE) {
        error = reason(GetLastError());
        return -1;
    }
    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_BINARY);
    if (fd < 0) {
        CloseHandle(h);
        error = "no file descriptor left";
    }
    return fd;
}

std::int64_t read_at(int handle, void* buf, std::size_t n, std::int64_t offset, std::string& error);

}  // namespace

int open_read(const std::string& path, std::string& error) {
    DWORD a = GetFileAttributesA(path.c_str());
    if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        error = "not a plain file";
        return -1;
    }
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    // A device (NUL, CON, COM1) or a pipe is no file.
    if (h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_DISK) {
        CloseHandle(h);
        error = "not a plain file";
        return -1;
    }
    return wrap(h, error);
}

std::int64_t read(int handle, void* buf, std::size_t n, std::int64_t offset, std::string& error) {
    // A read at an offset moves the file pointer of a handle as well: it is put back.
    LARGE_INTEGER zero{}, here{};
    if (offset >= 0 && !SetFilePointerEx(handle_of(handle), zero, &here, FILE_CURRENT)) {
        error = reason(GetLastError());
        return -1;
    }
    std::int64_t got = read_at(handle, buf, n, offset, error);
    if (offset >= 0) SetFilePointerEx(handle_of(handle), here, nullptr, FILE_BEGIN);
    return got;
}

namespace {

std::int64_t read_at(int handle, void* buf, std::size_t n, std::int64_t offset, std::string& error) {
    std::size_t got = 0;
    while (got < n) {
        DWORD want = static_cast<DWORD>(std::min<std::size_t>(n - got, 1u << 30));
        DWORD r = 0;
        OVERLAPPED at{};
        if (offset >= 0) {
            auto pos = static_cast<std::uint64_t>(offset) + got;
            at.Offset = static_cast<DWORD>(pos);
            at.OffsetHigh = static_cast<DWORD>(pos >> 32);
        }
        if (!ReadFile(handle_of(handle), static_cast<char*>(buf) + got, want, &r,
                      offset >= 0 ? &at : nullptr)) {
            DWORD e = GetLastError();
            if (e == ERROR_HANDLE_EOF) break;
            error = reason(e);
            return -1;
        }
        if (r == 0) break;
        got += r;
    }
    return static_cast<std::int64_t>(got);
}

}  // namespace

std::int64_t size(int handle) {
    LARGE_INTEGER s{};
    if (handle < 0 || !GetFileSizeEx(handle_of(handle), &s)) return -1;
    return s.QuadPart;
}

int create_beside(const std::string& target, std::string& temp_path, std::string& error) {
    std::string folder = ".";
    std::string name = target;
    if (auto p = target.find_last_of("\\/"); p != std::string::npos) {
        folder = target.substr(0, p + 1);
        name = target.substr(p + 1);
    } else if (target.size() >= 2 && target[1] == ':') {
        folder = target.substr(0, 2);
        name = target.substr(2);
    }
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/' && folder.back() != ':')
        folder += '\\';
    for (unsigned n = GetTickCount(), tries = 0; tries < 100; ++n, ++tries) {
        std::string candidate = folder + "." + name + "." + std::to_string(n % 1000000);
        HANDLE h = CreateFileA(candidate.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                               CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS) continue;
        int fd = wrap(h, error);
        if (fd >= 0) temp_path = candidate;
        return fd;
    }
    error = "no free temporary name";
    return -1;
}

bool write(int handle, const void* data, std::size_t n, std::string& error) {
    std::size_t put = 0;
    while (put < n) {
        DWORD want = static_cast<DWORD>(std::min<std::size_t>(n - put, 1u << 30));
        DWORD w = 0;
        if (!WriteFile(handle_of(handle), static_cast<const char*>(data) + put, want, &w, nullptr)) {
            error = reason(GetLastError());
            return false;
        }
        put += w;
    }
    return true;
}

bool sync(int handle, std::string& error) {
    if (FlushFileBuffers(handle_of(handle))) return true;
    error = reason(GetLastError());
    return false;
}

bool close(int handle, std::string& error) {
    if (_close(handle) == 0) return true;
    error = "close failed";
    return false;
}

void close(int handle) {
    if (handle >= 0) _close(handle);
}

bool rename_over(const std::string& from, const std::string& to, std::string& error) {
    if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    error = reason(GetLastError());
    return false;
}

void remove(const std::string& path) { DeleteFileA(path.c_str()); }

bool last_write(const std::string& path, DateTime& time) {
    WIN32_FILE_ATTRIBUTE_DATA d;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &d)) return false;
    time = local_time(file_time_of(d.ftLastWriteTime.dwLowDateTime, d.ftLastWriteTime.dwHighDateTime));
    return true;
}

}  // namespace platform::hostfile
