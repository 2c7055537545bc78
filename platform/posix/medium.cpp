#include "platform/medium.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdlib>

#include "platform/codepage.h"
#include "platform/intern.h"

namespace platform {

namespace {

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr ? v : "";
}

std::string user_name() {
    if (std::string u = env("USER"); !u.empty()) return u;
    if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_name != nullptr)
        return pw->pw_name;
    return {};
}

std::vector<std::string> folders_below(const std::string& root) {
    std::vector<std::string> out;
    DIR* d = ::opendir(root.c_str());
    if (d == nullptr) return out;
    while (dirent* e = ::readdir(d)) {
        const std::string n = e->d_name;
        if (n == "." || n == "..") continue;
        if (is_dir(root + "/" + n)) out.push_back(root + "/" + n);
    }
    ::closedir(d);
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

std::string working_folder() {
    char buf[PATH_MAX];
    return ::getcwd(buf, sizeof buf) != nullptr ? buf : "";
}

bool holds_file(const std::string& host_folder, const std::string& name) {
    const std::string wanted = cp1252_upper(name);
    DIR* d = ::opendir(host_folder.c_str());
    if (d == nullptr) return false;
    bool found = false;
    while (dirent* e = ::readdir(d)) {
        std::string w;
        if (!win_name(e->d_name, w) || cp1252_upper(w) != wanted) continue;
        struct stat sb;
        if (::stat((host_folder + "/" + e->d_name).c_str(), &sb) == 0 && S_ISREG(sb.st_mode)) {
            found = true;
            break;
        }
    }
    ::closedir(d);
    return found;
}

std::vector<std::string> media_roots() {
    std::vector<std::string> roots;
    if (const std::string list = env("FELMOR_MEDIA_ROOTS"); !list.empty()) {
        std::size_t from = 0;
        while (from <= list.size()) {
            std::size_t to = list.find(':', from);
            if (to == std::string::npos) to = list.size();
            if (to > from) roots.push_back(list.substr(from, to - from));
            from = to + 1;
        }
        return roots;
    }
    if (const std::string user = user_name(); !user.empty()) {
        roots.push_back("/run/media/" + user);
        roots.push_back("/media/" + user);
    }
    roots.emplace_back("/media");
    roots.emplace_back("/mnt");
    return roots;
}

bool media_are_drives() { return false; }

std::vector<std::string> find_media(const std::string& name) {
    std::vector<std::string> found;
    for (const std::string& root : media_roots()) {
        for (const std::string& folder : folders_below(root)) {
            if (!holds_file(folder, name)) continue;
            std::string r = real(folder);
            if (r.empty()) continue;
            if (std::find(found.begin(), found.end(), r) == found.end()) found.push_back(r);
        }
    }
    return found;
}

namespace {

// Whether a server listens on the Unix socket of that path (a leading '@' names one in the
// abstract namespace). With keep, a connection made stays open for the rest of the process:
// an X server that has no other client resets when its last one leaves, and a reset just
// after this check would cut off the program's own connection made a moment later.
bool takes_connection(const std::string& path, bool keep = false) {
    sockaddr_un adresse{};
    if (path.empty() || path.size() >= sizeof adresse.sun_path) return false;
    adresse.sun_family = AF_UNIX;
    path.copy(adresse.sun_path, path.size());
    socklen_t laenge = sizeof adresse;
    if (path[0] == '@') {
        adresse.sun_path[0] = '\0';
        laenge = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size());
    }
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) return false;
    const bool ok = ::connect(s, reinterpret_cast<const sockaddr*>(&adresse), laenge) == 0;
    static int kept = -1;
    if (ok && keep && kept < 0)
        kept = s;
    else
        ::close(s);
    return ok;
}

// A local X display (":N", ":N.S", "unix:N") and its number; other forms (a host over TCP,
// as ssh forwards it) are not checked.
bool x11_reachable(const std::string& display) {
    std::string rest = display;
    if (rest.rfind("unix:", 0) == 0) rest.erase(0, 4);
    if (rest.empty() || rest[0] != ':') return true;
    const std::string nummer = rest.substr(1, rest.find('.') - 1);
    if (nummer.empty() || nummer.find_first_not_of("0123456789") != std::string::npos) return true;
    const std::string pfad = "/tmp/.X11-unix/X" + nummer;
    return takes_connection(pfad, true) || takes_connection("@" + pfad, true);
}

}  // namespace

bool wayland_reachable() {
    const std::string name = env("WAYLAND_DISPLAY");
    if (name.empty()) return false;
    if (name[0] == '/') return takes_connection(name);
    const std::string laufzeit = env("XDG_RUNTIME_DIR");
    return !laufzeit.empty() && takes_connection(laufzeit + "/" + name);
}

bool has_display() {
    const std::string x11 = env("DISPLAY");
    return wayland_reachable() || (!x11.empty() && x11_reachable(x11));
}

}  // namespace platform
