// Services of the system itself: free space, named mutexes, the tick count, the error mode.
#include "platform/system.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "platform/codes.h"
#include "platform/drives.h"
#include "platform/intern.h"

namespace platform {

namespace {

int g_last_error = 0;
unsigned long g_system_error = 0;  // the system's own code of a failed creation

}  // namespace

std::int64_t volume_free_bytes(const std::string& host_folder) {
    ULARGE_INTEGER avail{}, total{}, free{};
    if (!GetDiskFreeSpaceExA(host_folder.c_str(), &avail, &total, &free)) return -1;
    return static_cast<std::int64_t>(avail.QuadPart);
}

std::string mutex_folder() { return {}; }

std::intptr_t create_mutex(const std::string& name) {
    g_last_error = 0;
    g_system_error = 0;
    HANDLE h = CreateMutexA(nullptr, TRUE, name.c_str());
    DWORD e = GetLastError();
    if (h == nullptr) {
        g_last_error = code_from_win32(e);
        g_system_error = e;
        return 0;
    }
    if (e == ERROR_ALREADY_EXISTS) g_last_error = kAlreadyExists;
    return reinterpret_cast<std::intptr_t>(h);
}

int last_error() { return g_last_error; }

// ERROR_ACCESS_DENIED, for one, is the answer for a name that another user's program holds.
std::string mutex_failure() {
    if (g_system_error == 0) return {};
    return "Windows meldet beim Anlegen des Namens den Fehler " + std::to_string(g_system_error);
}

void close_handle(std::intptr_t handle) {
    if (handle > 0) CloseHandle(reinterpret_cast<HANDLE>(handle));
}

std::uint32_t tick_count() { return GetTickCount() + seams::tick_offset(); }

unsigned set_error_mode(unsigned mode) { return SetErrorMode(mode); }

void console_utf8() {
    const auto missing = [](DWORD which) {
        const HANDLE h = GetStdHandle(which);
        return h == nullptr || h == INVALID_HANDLE_VALUE;
    };
    if (missing(STD_OUTPUT_HANDLE) && missing(STD_ERROR_HANDLE) && AttachConsole(ATTACH_PARENT_PROCESS)) {
        std::freopen("CONOUT$", "w", stdout);
        std::freopen("CONOUT$", "w", stderr);
    }
    SetConsoleOutputCP(CP_UTF8);
}

// Not ExitProcess (nor _exit, which ends in it): the C run time's detach would still
// write out the buffered output.
void end_dead(int code) {
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(code));
    std::abort();  // not reached
}

void exit_process(int code) {
    std::fflush(nullptr);
    ExitProcess(static_cast<UINT>(code));
}

// FileTimeToLocalFileTime takes the offset that holds now, whatever time it is given.
std::int64_t utc_offset_now() {
    FILETIME utc, local;
    GetSystemTimeAsFileTime(&utc);
    if (!FileTimeToLocalFileTime(&utc, &local)) return 0;
    return (file_time_of(local.dwLowDateTime, local.dwHighDateTime) -
            file_time_of(utc.dwLowDateTime, utc.dwHighDateTime)) /
           10000000;
}

DateTime now() {
    SYSTEMTIME st;
    GetLocalTime(&st);
    return {st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, st.wMilliseconds};
}

}  // namespace platform
