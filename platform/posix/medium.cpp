#include "platform/medium.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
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

bool has_display() {
    return !env("DISPLAY").empty() || !env("WAYLAND_DISPLAY").empty();
}

}  // namespace platform
