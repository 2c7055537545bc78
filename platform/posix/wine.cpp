// The named mutexes of Windows programs under Wine. The programs the setup installs run under
// Wine on Linux, where their mutexes live in the wineserver of their prefix, out of reach of
// the lock files. When a wineserver runs for the prefix (its socket is there), a small
// Windows program of ours (felmor-mutex.exe, started once under Wine) creates the same names
// there and holds them while this process lives; without a wineserver no Wine is started.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/codes.h"
#include "platform/drives.h"
#include "platform/intern.h"
#include "platform/seams.h"
#include "platform/system.h"

extern char** environ;

namespace platform {

namespace {

constexpr const char* kHelper = "felmor-mutex.exe";
// Wine's start, with a running server a tenth of a second, takes longer on a busy machine.
constexpr int kAnswerMs = 15000;

struct WineState {
    bool tried = false;   // the helper was started, or found not to be needed or possible
    pid_t pid = -1;
    int to_helper = -1;   // its standard input
    int from_helper = -1;  // its standard output
    std::string pending;  // what it wrote beyond the last answer
    std::string helper_override;
    bool have_override = false;
};

WineState& ws() {
    static WineState s;
    return s;
}

bool is_socket(const std::string& path) {
    struct stat sb;
    return ::lstat(path.c_str(), &sb) == 0 && S_ISSOCK(sb.st_mode) && sb.st_uid == ::getuid();
}

bool regular_file(const std::string& path) {
    struct stat sb;
    return ::stat(path.c_str(), &sb) == 0 && S_ISREG(sb.st_mode);
}

// Debian's Wine names the server's folder in the prefix (a file "wineserver" holding a name
// like "wine-AbCdEf" below $TMPDIR); Wine as its makers build it keeps it in
// /tmp/.wine-<uid>.
std::string server_base(const std::string& prefix) {
    const std::string named = prefix + "/wineserver";
    int fd = ::open(named.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd >= 0) {
        char buf[64];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        ::close(fd);
        std::string name(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
        while (!name.empty() && (name.back() == '\n' || name.back() == '\0')) name.pop_back();
        if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
            return {};
        const char* tmp = std::getenv("TMPDIR");
        return std::string(tmp != nullptr && *tmp == '/' ? tmp : "/tmp") + "/" + name;
    }
    return "/tmp/.wine-" + std::to_string(::getuid());
}

std::string own_folder() {
    char buf[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    std::string exe(buf, static_cast<std::size_t>(n));
    return exe.substr(0, exe.find_last_of('/'));
}

// Beside the program (in its build folder), else where the installation puts it.
std::string helper_path() {
    auto& s = ws();
    if (s.have_override) return s.helper_override.empty() || regular_file(s.helper_override) ? s.helper_override : std::string();
    const std::string folder = own_folder();
    if (folder.empty()) return {};
    for (const std::string& p : {folder + "/" + kHelper,
                                 folder + "/" FELMOR_HELPER_FROM_BINDIR "/" + std::string(kHelper)})
        if (regular_file(p)) return p;
    return {};
}

void say_once(const std::string& why) {
    static bool said = false;
    if (said) return;
    said = true;
    std::fprintf(stderr,
                 "felmor: Unter Wine können die Windows-Programme nicht nach ihren Namen "
                 "gefragt werden (%s); nur die Programme von Linux werden erkannt\n",
                 why.c_str());
}

void stop_helper() {
    auto& s = ws();
    if (s.to_helper >= 0) ::close(s.to_helper);
    if (s.from_helper >= 0) ::close(s.from_helper);
    s.to_helper = s.from_helper = -1;
    if (s.pid > 0) {
        ::kill(s.pid, SIGKILL);
        ::waitpid(s.pid, nullptr, 0);
    }
    s.pid = -1;
}

bool start_helper(const std::string& prefix, const std::string& helper) {
    auto& s = ws();
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0) return false;
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]);
        ::close(in[1]);
        return false;
    }
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, in[0], 0);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string v = *e;
        if (v.rfind("WINEPREFIX=", 0) == 0 || v.rfind("WINEDEBUG=", 0) == 0) continue;
        env.push_back(v);
    }
    env.push_back("WINEPREFIX=" + prefix);
    env.push_back("WINEDEBUG=-all");
    std::vector<char*> envp;
    for (auto& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string wine = "wine", prog = helper;
    char* argv[] = {wine.data(), prog.data(), nullptr};
    pid_t pid = -1;
    const int rc = ::posix_spawnp(&pid, "wine", &fa, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&fa);
    ::close(in[0]);
    ::close(out[1]);
    if (rc != 0) {
        ::close(in[1]);
        ::close(out[0]);
        say_once(std::string("wine: ") + errno_text(rc));
        return false;
    }
    s.pid = pid;
    s.to_helper = in[1];
    s.from_helper = out[0];
    return true;
}

// Writes without dying of SIGPIPE when the helper is gone.
bool send_line(int fd, const std::string& line) {
    sigset_t pipe_set, old;
    sigemptyset(&pipe_set);
    sigaddset(&pipe_set, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_set, &old);
    std::size_t put = 0;
    bool ok = true;
    while (put < line.size()) {
        const ssize_t n = ::write(fd, line.data() + put, line.size() - put);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        put += static_cast<std::size_t>(n);
    }
    if (!ok && errno == EPIPE) {
        const struct timespec none {};
        sigtimedwait(&pipe_set, nullptr, &none);
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    return ok;
}

bool read_line(int fd, std::string& line) {
    auto& s = ws();
    const std::uint32_t start = tick_count();
    for (;;) {
        const std::size_t end = s.pending.find('\n');
        if (end != std::string::npos) {
            line = s.pending.substr(0, end);
            s.pending.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return true;
        }
        const std::uint32_t spent = tick_count() - start;
        if (spent >= static_cast<std::uint32_t>(kAnswerMs)) return false;
        struct pollfd p {fd, POLLIN, 0};
        const int r = ::poll(&p, 1, kAnswerMs - static_cast<int>(spent));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        char buf[64];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        s.pending.append(buf, static_cast<std::size_t>(n));
    }
}

}  // namespace

std::string user_wine_prefix() {
    if (const char* p = std::getenv("WINEPREFIX"); p != nullptr && *p == '/') return p;
    const char* home = std::getenv("HOME");
    return home != nullptr && *home == '/' ? std::string(home) + "/.wine" : std::string();
}

std::string drives_wine_prefix() {
    const std::string drives = drives_folder();
    const std::size_t cut = drives.find_last_of('/');
    if (cut != std::string::npos && drives.substr(cut + 1) == "dosdevices" &&
        regular_file(drives.substr(0, cut) + "/system.reg"))
        return drives.substr(0, cut);
    return {};
}

std::string wine_prefix() {
    const std::string prefix = drives_wine_prefix();
    return prefix.empty() ? user_wine_prefix() : prefix;
}

bool wineserver_runs(const std::string& prefix) {
    struct stat sb;
    if (prefix.empty() || ::stat(prefix.c_str(), &sb) != 0 || !S_ISDIR(sb.st_mode)) return false;
    const std::string base = server_base(prefix);
    if (base.empty()) return false;
    char server[64];
    std::snprintf(server, sizeof server, "/server-%llx-%llx",
                  static_cast<unsigned long long>(sb.st_dev), static_cast<unsigned long long>(sb.st_ino));
    return is_socket(base + server + "/socket");
}

int wine_mutex(const std::string& name) {
    auto& s = ws();
    if (!s.tried) {
        s.tried = true;
        if (s.have_override && s.helper_override.empty()) return 0;
        const std::string prefix = wine_prefix();
        if (!wineserver_runs(prefix)) return 0;
        const std::string helper = helper_path();
        if (helper.empty()) {
            say_once(std::string(kHelper) + " fehlt");
            return 0;
        }
        if (!start_helper(prefix, helper)) return 0;
    }
    if (s.pid <= 0) return 0;
    std::string answer;
    if (name.find_first_of("\r\n") != std::string::npos || !send_line(s.to_helper, name + "\n") ||
        !read_line(s.from_helper, answer)) {
        stop_helper();
        say_once("keine Antwort von Wine");
        return 0;
    }
    return answer == "183" ? kAlreadyExists : 0;
}

namespace seams {

void set_wine_helper(const std::string& path) {
    stop_helper();
    auto& s = ws();
    s = WineState{};
    s.helper_override = path;
    s.have_override = true;
}

}  // namespace seams

}  // namespace platform
