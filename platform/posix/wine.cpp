// The named mutexes of Windows programs under Wine. The programs the setup installs run under
// Wine on Linux, where their mutexes live in the wineserver of their prefix, out of reach of
// the lock files. When a wineserver runs for the prefix (its socket is there), a small
// Windows program of ours (felmor-mutex.exe, or felmor-mutex32.exe in a prefix made for
// 32-bit programs; started once under Wine) creates the same names there and holds them
// while this process lives; without a wineserver no Wine is started. When Wine cannot be
// asked although a wineserver runs, the names fail: nobody can tell then whether a Windows
// program holds them.
#include <dirent.h>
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

constexpr const char* kHelper64 = "felmor-mutex.exe";
constexpr const char* kHelper32 = "felmor-mutex32.exe";
// Wine's start, with a running server a tenth of a second, takes longer on a busy machine.
constexpr int kAnswerMs = 15000;

struct WineState {
    bool tried = false;   // the helper was started, or found not to be needed
    std::string failure;  // why Wine could not be asked; every name fails from then on
    pid_t pid = -1;
    int to_helper = -1;     // its standard input
    int from_helper = -1;   // its standard output
    std::string pending;    // what it wrote beyond the last answer
    bool answered = false;  // it has answered a name
    std::string helper_folder;
    bool have_override = false;
};

WineState& ws() {
    static WineState s;
    return s;
}

// /run/user/UID, or the folder a test puts in its place.
std::string& run_user_override() {
    static std::string folder;
    return folder;
}

bool is_socket(const std::string& path) {
    struct stat sb;
    return ::lstat(path.c_str(), &sb) == 0 && S_ISSOCK(sb.st_mode) && sb.st_uid == ::getuid();
}

bool regular_file(const std::string& path) {
    struct stat sb;
    return ::stat(path.c_str(), &sb) == 0 && S_ISREG(sb.st_mode);
}

// The first bytes of a plain file of the user's ("" when it is none).
std::string head_of(const std::string& path, std::size_t bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return {};
    std::string text;
    struct stat sb;
    if (::fstat(fd, &sb) == 0 && S_ISREG(sb.st_mode)) {
        text.resize(bytes);
        const ssize_t n = ::read(fd, text.data(), bytes);
        text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    }
    ::close(fd);
    return text;
}

// The folder name that Debian's Wine made below its temporary folder for the prefix and
// keeps in the prefix's file "wineserver"; "" when there is none.
std::string named_server_root(const std::string& prefix) {
    std::string name = head_of(prefix + "/wineserver", 256);
    name = name.substr(0, name.find_first_of(std::string("\n\0", 2)));
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
        return {};
    return name;
}

// Where the server of a prefix may keep its socket, in the order Wine 8 looks: Debian's
// Wine takes /run/user/UID/wine whenever it can open /run/user/UID, else the folder named
// in the prefix below its temporary folder ($TMPDIR, else /tmp); Wine as its makers build it
// takes /tmp/.wine-UID. Below that root the server's folder is named from the prefix's
// device and inode. The programs under Wine may have had another $TMPDIR than this one: the
// named folder is looked for below both, and Wine is started with the one where it lies.
struct ServerFolder {
    std::string path;
    std::string tmpdir;  // the $TMPDIR that makes Wine find it; "" when it needs none
};

std::vector<ServerFolder> server_folders(const std::string& prefix, const struct stat& sb) {
    char server[64];
    std::snprintf(server, sizeof server, "/server-%llx-%llx",
                  static_cast<unsigned long long>(sb.st_dev),
                  static_cast<unsigned long long>(sb.st_ino));
    const std::string uid = std::to_string(::getuid());
    std::vector<ServerFolder> folders;
    const std::string run = run_user_override().empty() ? "/run/user/" + uid : run_user_override();
    if (DIR* d = ::opendir(run.c_str())) {
        ::closedir(d);
        folders.push_back({run + "/wine" + server, ""});
    } else if (const std::string name = named_server_root(prefix); !name.empty()) {
        std::vector<std::string> tmps;
        if (const char* t = std::getenv("TMPDIR"); t != nullptr && *t == '/') tmps.push_back(t);
        if (tmps.empty() || tmps.front() != "/tmp") tmps.push_back("/tmp");
        for (std::string tmp : tmps) {
            while (tmp.size() > 1 && tmp.back() == '/') tmp.pop_back();
            folders.push_back({tmp + "/" + name + server, tmp});
        }
    }
    folders.push_back({"/tmp/.wine-" + uid + server, ""});
    return folders;
}

// Whether the prefix was made for 32-bit programs only (WINEARCH=win32): its registry says so.
bool prefix_is_32bit(const std::string& prefix) {
    return head_of(prefix + "/system.reg", 4096).find("\n#arch=win32") != std::string::npos;
}

std::string own_folder() {
    char buf[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    std::string exe(buf, static_cast<std::size_t>(n));
    return exe.substr(0, exe.find_last_of('/'));
}

// Beside the program (in its build folder), else where the installation puts it; "" when it
// is in neither.
std::string helper_path(const char* name) {
    auto& s = ws();
    const std::string own = own_folder();
    std::vector<std::string> places;
    if (s.have_override)
        places.push_back(s.helper_folder);
    else if (!own.empty())
        places = {own, own + "/" FELMOR_HELPER_FROM_BINDIR};
    for (const std::string& folder : places)
        if (regular_file(folder + "/" + name)) return folder + "/" + name;
    return {};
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

// Starts the helper under Wine in the prefix, with the $TMPDIR that finds its server; "" or
// why it could not be started.
std::string start_helper(const std::string& prefix, const std::string& helper,
                         const ServerFolder& server) {
    auto& s = ws();
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0) return errno_text(errno);
    if (::pipe2(out, O_CLOEXEC) != 0) {
        const int err = errno;
        ::close(in[0]);
        ::close(in[1]);
        return errno_text(err);
    }
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, in[0], 0);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    // The prefix's own kind is taken, whatever WINEARCH says.
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string v = *e;
        bool replaced = false;
        for (const char* name : {"WINEPREFIX=", "WINEDEBUG=", "WINEARCH=", "TMPDIR="})
            replaced = replaced || v.rfind(name, 0) == 0;
        if (!replaced || (v.rfind("TMPDIR=", 0) == 0 && server.tmpdir.empty())) env.push_back(v);
    }
    env.push_back("WINEPREFIX=" + prefix);
    env.push_back("WINEDEBUG=-all");
    if (!server.tmpdir.empty()) env.push_back("TMPDIR=" + server.tmpdir);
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
        return "wine lässt sich nicht starten (" + errno_text(rc) + ")";
    }
    s.pid = pid;
    s.to_helper = in[1];
    s.from_helper = out[0];
    return {};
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

enum class Read { line, ended, late };

Read read_line(int fd, std::string& line) {
    auto& s = ws();
    const std::uint32_t start = tick_count();
    for (;;) {
        const std::size_t end = s.pending.find('\n');
        if (end != std::string::npos) {
            line = s.pending.substr(0, end);
            s.pending.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return Read::line;
        }
        const std::uint32_t spent = tick_count() - start;
        if (spent >= static_cast<std::uint32_t>(kAnswerMs)) return Read::late;
        struct pollfd p {
            fd, POLLIN, 0
        };
        const int r = ::poll(&p, 1, kAnswerMs - static_cast<int>(spent));
        if (r < 0 && errno == EINTR) continue;
        if (r == 0) return Read::late;
        if (r < 0) return Read::ended;
        char buf[64];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return Read::ended;
        s.pending.append(buf, static_cast<std::size_t>(n));
    }
}

// Whether a wineserver runs for the prefix: its socket is there; where.
bool running_server(const std::string& prefix, ServerFolder& server) {
    struct stat sb;
    if (prefix.empty() || ::stat(prefix.c_str(), &sb) != 0 || !S_ISDIR(sb.st_mode)) return false;
    for (const ServerFolder& f : server_folders(prefix, sb)) {
        if (is_socket(f.path + "/socket")) {
            server = f;
            return true;
        }
    }
    return false;
}

// Starts the helper when a wineserver runs for the prefix; "" or why Wine cannot be asked.
std::string ask_wine() {
    const std::string prefix = wine_prefix();
    ServerFolder server;
    if (!running_server(prefix, server)) return {};
    const bool bits32 = prefix_is_32bit(prefix);
    const char* name = bits32 ? kHelper32 : kHelper64;
    const std::string helper = helper_path(name);
    if (helper.empty()) {
        return std::string(name) + " fehlt" +
               (bits32 ? " (das Wine-Präfix " + prefix + " ist für 32-Bit-Programme eingerichtet)"
                       : std::string());
    }
    return start_helper(prefix, helper, server);
}

}  // namespace

bool wine_installed() {
    const char* env = std::getenv("PATH");
    const std::string path = env != nullptr ? env : "";
    for (std::size_t start = 0; start <= path.size();) {
        std::size_t end = path.find(':', start);
        if (end == std::string::npos) end = path.size();
        const std::string wine = path.substr(start, end - start) + "/wine";
        if (end > start && regular_file(wine) && ::access(wine.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

std::string user_wine_prefix() {
    if (const char* p = std::getenv("WINEPREFIX"); p != nullptr && *p == '/') return p;
    const char* home = std::getenv("HOME");
    return home != nullptr && *home == '/' ? std::string(home) + "/.wine" : std::string();
}

std::string drives_wine_prefix() {
    const std::string drives = drives_folder_place();
    const std::size_t cut = drives.find_last_of('/');
    if (cut == std::string::npos || drives.substr(cut + 1) != "dosdevices") return {};
    // A prefix Wine made, or the user's own as the setup laid it out for Wine to take over.
    const std::string prefix = drives.substr(0, cut);
    return regular_file(prefix + "/system.reg") || prefix == user_wine_prefix() ? prefix
                                                                                : std::string();
}

std::string wine_prefix() {
    const std::string prefix = drives_wine_prefix();
    return prefix.empty() ? user_wine_prefix() : prefix;
}

int wine_mutex(const std::string& name, std::string& failure) {
    auto& s = ws();
    if (!s.tried) {
        s.tried = true;
        if (!s.have_override || !s.helper_folder.empty()) s.failure = ask_wine();
    }
    failure = s.failure;
    if (!failure.empty()) return kNotReady;
    if (s.pid <= 0) return 0;
    std::string answer;
    Read got = Read::ended;
    if (name.find_first_of("\r\n") == std::string::npos && send_line(s.to_helper, name + "\n"))
        got = read_line(s.from_helper, answer);
    if (got == Read::line) {
        s.answered = true;
        if (answer == "0") return 0;
        if (answer == "183") return kAlreadyExists;
        s.failure = "Wine meldet beim Anlegen des Namens " + name + " den Fehler " + answer;
    } else if (got == Read::late) {
        s.failure = "Wine hat nicht innerhalb von " + std::to_string(kAnswerMs / 1000) +
                    " Sekunden geantwortet";
    } else {
        const std::string prefix = wine_prefix();
        s.failure = std::string("Wine hat ") + (prefix_is_32bit(prefix) ? kHelper32 : kHelper64) +
                    (s.answered ? " beendet" : " beendet, ohne zu antworten");
        if (prefix_is_32bit(prefix) && !s.answered)
            s.failure +=
                " (für ein 32-Bit-Präfix braucht Wine seine 32-Bit-Teile, unter "
                "Debian das Paket wine32)";
    }
    stop_helper();
    failure = s.failure;
    return kNotReady;
}

namespace seams {

void set_run_user_folder(const std::string& folder) {
    run_user_override() = folder;
}

void set_wine_helpers(const std::string& folder) {
    stop_helper();
    auto& s = ws();
    s = WineState{};
    s.helper_folder = folder;
    s.have_override = true;
}

}  // namespace seams

}  // namespace platform
