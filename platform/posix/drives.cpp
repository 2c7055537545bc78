#include "platform/drives.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/codepage.h"
#include "platform/codes.h"
#include "platform/file.h"
#include "platform/intern.h"
#include "platform/posix/folders.h"

namespace platform {

namespace {

struct DriveState {
    bool have_folder = false;
    std::string folder;
    std::string problem;  // why there is no folder
    bool have_current = false;
    char current = 'C';
    std::array<std::string, 26> dirs;  // current folder of each drive, "" = root, "\A\B"
    std::array<std::string, 26> media;  // host folders mapped for this process only
};

DriveState& ds() {
    static DriveState s;
    return s;
}

bool lexists(const std::string& p) {
    struct stat sb;
    return ::lstat(p.c_str(), &sb) == 0;
}

void make_dirs(const std::string& path) {
    std::string cur;
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            if (!cur.empty()) ::mkdir(cur.c_str(), 0755);
        }
        if (i < path.size()) cur += path[i];
    }
}

std::vector<std::string> split(const std::string& s) {
    std::vector<std::string> parts;
    std::string cur;
    for (char ch : s) {
        if (ch == '\\' || ch == '/') {
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
        } else {
            cur += ch;
        }
    }
    if (!cur.empty()) parts.push_back(cur);
    return parts;
}

// The programs installed are Windows programs and run under Wine: where the user has a Wine
// prefix ($WINEPREFIX, else ~/.wine) that maps c:, or Wine is installed, the drives are the
// prefix's, its dosdevices folder; "" without either.
std::string wine_drives() {
    const std::string prefix = user_wine_prefix();
    if (prefix.empty()) return {};
    const std::string dosdevices = prefix + "/dosdevices";
    return lexists(dosdevices + "/c:") || wine_installed() ? dosdevices : std::string();
}

// A prefix not made yet is laid out as Wine lays out a new one (dosdevices with c: for
// drive_c beside it and z: for the host's root), which Wine takes over as it stands when it
// first starts there.
void lay_out_prefix(const std::string& dosdevices) {
    if (lexists(dosdevices)) return;
    const std::string prefix = dosdevices.substr(0, dosdevices.find_last_of('/'));
    make_dirs(prefix);
    if (::mkdir(dosdevices.c_str(), 0777) != 0) return;
    ::mkdir((prefix + "/drive_c").c_str(), 0777);
    [[maybe_unused]] int c = ::symlink("../drive_c", (dosdevices + "/c:").c_str());
    [[maybe_unused]] int z = ::symlink("/", (dosdevices + "/z:").c_str());
}

// The default drive folder of the setup's own, on an absolute path: $XDG_DATA_HOME (passed
// over when relative, as the XDG rules ask), else $HOME; "" without either.
std::string own_drives() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x != nullptr && *x == '/')
        return std::string(x) + "/felmor/drives";
    const char* home = std::getenv("HOME");
    return home != nullptr && *home == '/' ? std::string(home) + "/.local/share/felmor/drives"
                                           : std::string();
}

std::string join_win(char drive, const std::vector<std::string>& parts) {
    std::string w(1, drive);
    w += ":";
    if (parts.empty()) return w + "\\";
    for (auto& p : parts) w += "\\" + p;
    return w;
}

}  // namespace

std::string host_name(const std::string& cp1252_name) { return cp1252_to_utf8(cp1252_name); }

bool is_dir(const std::string& p) {
    struct stat sb;
    return ::stat(p.c_str(), &sb) == 0 && S_ISDIR(sb.st_mode);
}

std::string real(const std::string& p) {
    char buf[PATH_MAX];
    if (::realpath(p.c_str(), buf) == nullptr) return {};
    return buf;
}

bool win_name(const std::string& utf8_name, std::string& out) {
    auto w = utf8_to_cp1252(utf8_name);
    if (!w) return false;
    out = *w;
    return true;
}

std::string drives_folder_place() {
    std::string folder;
    if (const char* env = std::getenv("FELMOR_DRIVES"); env != nullptr && *env != 0) {
        if (*env == '/') folder = env;
    } else if (folder = wine_drives(); folder.empty()) {
        folder = own_drives();
    }
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

std::string drives_folder() {
    auto& s = ds();
    if (s.have_folder) return s.folder;
    s.folder = drives_folder_place();
    s.have_folder = true;
    const char* env = std::getenv("FELMOR_DRIVES");
    if (s.folder.empty()) {
        // Every place stands on an absolute path: without one there is none, and nothing is
        // made in the working folder or in the host's root.
        if (env != nullptr && *env != 0)
            s.problem = std::string("Kein Laufwerksordner: FELMOR_DRIVES=") + env +
                        " ist kein absoluter Pfad";
        else
            s.problem =
                "Kein Laufwerksordner: HOME ist nicht gesetzt, leer oder kein absoluter Pfad, "
                "und weder FELMOR_DRIVES noch XDG_DATA_HOME noch WINEPREFIX nennt einen "
                "absoluten; es wird keiner angelegt. Nennen Sie ihn mit FELMOR_DRIVES=ORDNER";
        return s.folder;
    }
    if (env == nullptr || *env == 0) {
        const std::string own = own_drives();
        if (s.folder != own) {
            lay_out_prefix(s.folder);
            // A drive folder made before Wine was there: left as it is, and said once.
            if (!own.empty() && lexists(own))
                std::fprintf(stderr,
                             "felmor: Hinweis: Der frühere Laufwerksordner %s bleibt unbenutzt "
                             "und unverändert; die Laufwerke sind die des Wine-Präfixes %s, "
                             "unter dem FELMOR läuft\n",
                             own.c_str(), user_wine_prefix().c_str());
        } else if (!lexists(own)) {
            const std::string base = own.substr(0, own.find_last_of('/'));
            make_dirs(own);
            make_dirs(base + "/drive_c");
            [[maybe_unused]] int rc = ::symlink("../drive_c", (own + "/c:").c_str());
        }
    }
    return s.folder;
}

std::string drives_folder_problem() {
    drives_folder();
    return ds().problem;
}

void reset_drives() {
    ds() = DriveState{};
    folders::forget();
}

int drive_root(char given, std::string& host_root) {
    const char letter = drive_letter(given);
    if (letter == 0) return kInvalidDrive;
    if (const std::string& medium = ds().media[letter - 'A']; !medium.empty()) {
        host_root = medium;
        return kOk;
    }
    std::string folder = drives_folder();
    if (folder.empty()) return kPathNotFound;
    for (char c : {static_cast<char>(letter + 32), letter}) {
        std::string entry = folder + "/" + c + ":";
        if (lexists(entry)) {
            if (!is_dir(entry)) return kNotReady;
            host_root = entry;
            return kOk;
        }
    }
    return kPathNotFound;
}

std::string win_path_of_host(const std::string& host_path) {
    std::string target = real(host_path);
    if (target.empty()) target = host_path;
    char best = 0;
    std::string best_root;
    for (char l = 'A'; l <= 'Z'; ++l) {
        std::string root;
        if (drive_root(l, root) != kOk) continue;
        std::string r = real(root);
        if (r.empty()) continue;
        // A drive may be mapped to the host root.
        bool prefix = r == "/" || target == r ||
                      (target.compare(0, r.size(), r) == 0 && target.size() > r.size() &&
                       target[r.size()] == '/');
        if (prefix && (best == 0 || r.size() > best_root.size())) {
            best = l;
            best_root = r;
        }
    }
    if (best == 0) return {};
    std::string rest = best_root == "/" ? target.substr(1) : target.substr(best_root.size());
    std::vector<std::string> parts;
    for (auto& p : split(rest)) {
        std::string w;
        if (!win_name(p, w)) return {};
        parts.push_back(w);
    }
    return join_win(best, parts);
}

static void ensure_current() {
    auto& s = ds();
    if (s.have_current) return;
    s.have_current = true;
    char buf[PATH_MAX];
    std::string w;
    if (::getcwd(buf, sizeof buf) != nullptr) w = win_path_of_host(buf);
    if (w.empty()) {
        s.current = 'C';
        return;
    }
    s.current = w[0];
    std::string rest = w.substr(2);
    s.dirs[s.current - 'A'] = rest == "\\" ? "" : rest;
}

std::string current_directory() {
    ensure_current();
    auto& s = ds();
    const std::string& d = s.dirs[s.current - 'A'];
    return std::string(1, s.current) + ":" + (d.empty() ? "\\" : d);
}

Resolved resolve(const std::string& win_path) {
    ensure_current();
    auto& s = ds();
    Resolved r;
    if (win_path.empty()) {
        r.code = kPathNotFound;
        return r;
    }
    char drive = s.current;
    std::string rest = win_path;
    bool absolute = false;
    if (win_path.size() >= 2 && win_path[1] == ':') {
        const char l = drive_letter(win_path[0]);
        if (l == 0) {
            r.code = kInvalidName;
            return r;
        }
        drive = l;
        rest = win_path.substr(2);
    }
    if (!rest.empty() && (rest[0] == '\\' || rest[0] == '/')) absolute = true;
    if (rest.size() >= 2 && (rest[0] == '\\' || rest[0] == '/') && (rest[1] == '\\' || rest[1] == '/') &&
        win_path[1] != ':') {
        r.code = kPathNotFound;  // network paths are not served
        return r;
    }
    std::vector<std::string> parts;
    if (!absolute) parts = split(s.dirs[drive - 'A']);
    const std::vector<std::string> given = split(rest);
    const bool ends_in_separator = !rest.empty() && (rest.back() == '\\' || rest.back() == '/');
    for (std::size_t i = 0; i < given.size(); ++i) {
        if (invalid_component(given[i]) || reserved_component(given[i])) {
            r.code = kInvalidName;
            return r;
        }
        const std::string c = fold_name(given[i], i + 1 == given.size() && !ends_in_separator);
        if (c == ".") continue;
        if (c == "..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(c);
    }
    r.drive = drive;
    r.win = join_win(drive, parts);
    std::string host;
    int dc = drive_root(drive, host);
    if (dc != kOk) {
        r.code = dc == kInvalidDrive ? kPathNotFound : dc;
        return r;
    }
    if (parts.empty()) {
        r.host = host;
        r.exists = true;
        return r;
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        bool last = i + 1 == parts.size();
        std::string m;
        if (int code = folders::match(host, parts[i], m); code != kOk) {
            // A folder on the way that may not be searched is access denied, as on Windows.
            if (code != kFileNotFound || !last) {
                r.code = code == kFileNotFound ? kPathNotFound : code;
                return r;
            }
            r.host = (host == "/" ? "" : host) + "/" + host_name(parts[i]);
            r.exists = false;
            return r;
        }
        std::string next = (host == "/" ? "" : host) + "/" + m;
        if (!last && !is_dir(next)) {
            r.code = kPathNotFound;
            return r;
        }
        host = next;
    }
    r.host = host;
    r.exists = true;
    return r;
}

std::vector<std::string> case_twins(const std::string& win_folder) {
    const Resolved r = resolve(win_folder);
    std::vector<std::string> host, win;
    if (r.code != 0 || !r.exists || !folders::twins(r.host, host)) return {};
    for (const std::string& h : host)
        if (std::string w; win_name(h, w)) win.push_back(std::move(w));
    std::sort(win.begin(), win.end(), in_folder_order);
    return win;
}

char mount_medium(const std::string& host_folder) {
    const std::string target = real(host_folder);
    if (target.empty() || !is_dir(target)) return 0;
    auto& s = ds();
    char letter = 0;
    for (char l = 'A'; l <= 'Z' && letter == 0; ++l) {
        std::string root;
        if (drive_root(l, root) == kOk && real(root) == target) letter = l;
    }
    // A free letter has no entry in the drive folder.
    for (char l = 'D'; l <= 'Z' && letter == 0; ++l) {
        std::string root;
        if (drive_root(l, root) == kPathNotFound) {
            s.media[l - 'A'] = target;
            letter = l;
        }
    }
    if (letter == 0) return 0;
    s.have_current = true;
    s.current = letter;
    s.dirs[letter - 'A'].clear();
    return letter;
}

int change_directory(const std::string& win_path) {
    int code = seams::fault_for(seams::Op::kChDir);
    if (code == 0) {
        Resolved r = resolve(win_path);
        if (r.code != 0)
            code = r.code;
        else if (!r.exists || !is_dir(r.host))
            code = kPathNotFound;
        else {
            auto& s = ds();
            s.current = r.drive;
            std::string rest = r.win.substr(2);
            s.dirs[r.drive - 'A'] = rest == "\\" ? "" : rest;
        }
    }
    if (code != 0) set_io_result(code);
    return code;
}

}  // namespace platform
