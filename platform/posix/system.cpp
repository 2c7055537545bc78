#include "platform/system.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "platform/codes.h"
#include "platform/drives.h"
#include "platform/intern.h"

namespace platform {

namespace {

int g_last_error = 0;
std::string g_failure;  // why the last mutex could not be created
unsigned g_error_mode = 0;

// A mutex name as a file name: letters, digits, '.', '-' and '_' stay, the rest is escaped.
std::string mutex_file_name(const std::string& name) {
    std::string out;
    for (unsigned char c : name) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                     c == '-' || c == '_' || (c == '.' && !out.empty());
        if (plain) {
            out += static_cast<char>(c);
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out.empty() ? "%00" : out;
}

// The private folder of the mutexes; "" when it cannot be made safe, with why in failure.
std::string private_mutex_folder(std::string& failure) {
    std::string folder = mutex_folder();
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        const int err = errno;
        const std::string parent = folder.substr(0, folder.find_last_of('/'));
        const char* run = std::getenv("XDG_RUNTIME_DIR");
        if (err == ENOENT && run != nullptr && parent == run)
            failure = "Der Ordner " + parent + " (XDG_RUNTIME_DIR) fehlt";
        else
            failure =
                "Der Ordner " + folder + " lässt sich nicht anlegen (" + errno_text(err) + ")";
        return {};
    }
    struct stat sb;
    if (::lstat(folder.c_str(), &sb) != 0) {
        failure = "Der Ordner " + folder + " lässt sich nicht prüfen (" + errno_text(errno) + ")";
        return {};
    }
    if (!S_ISDIR(sb.st_mode) || sb.st_uid != ::getuid() || (sb.st_mode & 077) != 0) {
        failure = folder + " ist kein privater Ordner dieses Benutzers";
        return {};
    }
    return folder;
}

}  // namespace

std::int64_t volume_free_bytes(const std::string& host_folder) {
    struct statvfs sv;
    if (::statvfs(host_folder.c_str(), &sv) != 0) return -1;
    return static_cast<std::int64_t>(sv.f_bavail) * static_cast<std::int64_t>(sv.f_frsize);
}

std::string mutex_folder() {
    const char* run = std::getenv("XDG_RUNTIME_DIR");
    std::string base = (run != nullptr && *run == '/') ? run : "/tmp";
    return base + "/felmor-mutex-" + std::to_string(::getuid());
}

std::intptr_t create_mutex(const std::string& name) {
    g_last_error = 0;
    g_failure.clear();
    std::string folder = private_mutex_folder(g_failure);
    if (folder.empty()) {
        g_last_error = kAccessDenied;
        return 0;
    }
    std::string path = folder + "/" + mutex_file_name(name);
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int err = errno;
        g_last_error = code_from_errno(err);
        g_failure = "Die Datei " + path + " lässt sich nicht öffnen (" + errno_text(err) + ")";
        return 0;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            g_last_error = kAlreadyExists;
            return fd + 1;
        }
        const int err = errno;
        g_last_error = code_from_errno(err);
        g_failure = "Die Datei " + path + " lässt sich nicht sperren (" + errno_text(err) + ")";
        ::close(fd);
        return 0;
    }
    // Only the holder writes: its process id, for people looking at the folder. Written over
    // the old one and cut behind it, so the file keeps its block: emptying it first would free
    // the block and have the file system take it anew (with a discard on some disks) at every
    // start.
    std::string pid = std::to_string(::getpid()) + "\n";
    if (::pwrite(fd, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size())) {
        [[maybe_unused]] int t = ::ftruncate(fd, static_cast<off_t>(pid.size()));
    }
    // A Windows program under Wine may hold the name as well; when Wine cannot be asked,
    // nobody can tell, and the name is not taken.
    const int wine = wine_mutex(name, g_failure);
    if (wine == kAlreadyExists) {
        g_last_error = kAlreadyExists;
    } else if (wine != 0) {
        g_last_error = wine;
        ::close(fd);
        return 0;
    }
    return fd + 1;
}

int last_error() { return g_last_error; }

std::string mutex_failure() {
    return g_failure;
}

void close_handle(std::intptr_t handle) {
    if (handle > 0) ::close(static_cast<int>(handle - 1));
}

std::uint32_t tick_count() {
    struct timespec ts;
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    std::uint64_t ms = static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
                       static_cast<std::uint64_t>(ts.tv_nsec / 1000000);
    return static_cast<std::uint32_t>(ms) + seams::tick_offset();
}

unsigned set_error_mode(unsigned mode) {
    unsigned old = g_error_mode;
    g_error_mode = mode;
    return old;
}

void console_utf8() {}

void end_dead(int code) {
    ::_exit(code);
}

void exit_process(int code) {
    std::fflush(nullptr);
    ::_exit(code);
}

std::int64_t utc_offset_now() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    if (::localtime_r(&t, &tm) == nullptr) return 0;
    return tm.tm_gmtoff;
}

DateTime now() {
    struct timespec ts;
    ::clock_gettime(CLOCK_REALTIME, &ts);
    std::tm tm{};
    ::localtime_r(&ts.tv_sec, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
            static_cast<int>(ts.tv_nsec / 1000000)};
}

}  // namespace platform
