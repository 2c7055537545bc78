// The menu entry of a program installed into a Wine prefix: a freedesktop desktop entry
// (a .desktop file) where Wine puts the entries of the programs installed there,
// $XDG_DATA_HOME/applications/wine/Programs/NAME.desktop, as Wine's menu builder names the
// entry of a shortcut in the Start menu's Programs folder (the desktop's ID
// wine-Programs-NAME.desktop), and the icon in the user's icon theme
// ($XDG_DATA_HOME/icons/hicolor/SIZExSIZE/apps/ICON.png). The entry starts the program under
// Wine in that prefix, in its folder:
//
//   Exec=env "WINEPREFIX=/home/anna/.wine" wine "C:\\\\ZARUZORI\\\\FELMOR.EXE"
//   Path=/home/anna/.wine/dosdevices/c:/ZARUZORI
//
// Every file is written whole under a name of its own beside it and renamed into place.
#include "platform/menu.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/codepage.h"
#include "platform/codes.h"
#include "platform/drives.h"
#include "platform/intern.h"

namespace platform {

namespace {

// Where the desktop's files of this user lie: $XDG_DATA_HOME when it is an absolute path, else
// ~/.local/share; empty without a home.
std::string data_home() {
    if (const char* d = std::getenv("XDG_DATA_HOME"); d != nullptr && *d == '/') return d;
    const char* home = std::getenv("HOME");
    return home != nullptr && *home == '/' ? std::string(home) + "/.local/share" : std::string();
}

// A value of the entry: UTF-8 without control characters, as a string of the format (its
// backslashes doubled). nullopt for what no entry can hold.
std::optional<std::string> string_value(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const std::optional<char32_t> c = next_utf8(text, i);
        if (!c || *c < 0x20 || *c == 0x7F) return std::nullopt;
    }
    std::string v;
    for (char c : text) {
        if (c == '\\') v += '\\';
        v += c;
    }
    return v;
}

// One argument of the Exec key, quoted: inside the quotes " ` $ and \ take a backslash, and
// a % is doubled (a field code otherwise).
std::string exec_argument(const std::string& arg) {
    std::string q = "\"";
    for (char c : arg) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') q += '\\';
        if (c == '%') q += '%';
        q += c;
    }
    return q + "\"";
}

struct Place {
    std::string prefix;  // the Wine prefix of the drives
    std::string entry;   // the desktop entry's host path
    std::string icons;   // .../icons/hicolor
};

// Where the entry of that name goes; nullopt when the program lies in no Wine prefix or the
// user has no place for desktop entries.
std::optional<Place> place_of(const MenuEntry& e) {
    std::string prefix = drives_wine_prefix();
    const std::string data = data_home();
    if (prefix.empty() || data.empty()) return std::nullopt;
    if (prefix.front() != '/') prefix = real(prefix);
    const std::string name = cp1252_to_utf8(e.name);
    if (prefix.empty() || name.empty() || name.find('/') != std::string::npos || name == "." ||
        name == "..")
        return std::nullopt;
    return Place{prefix, data + "/applications/wine/Programs/" + name + ".desktop",
                 data + "/icons/hicolor"};
}

// The Exec line that starts the program under Wine in the prefix.
std::optional<std::string> exec_line(const Place& p, const MenuEntry& e) {
    const auto v = string_value("env " + exec_argument("WINEPREFIX=" + p.prefix) + " wine " +
                                exec_argument(cp1252_to_utf8(e.program)));
    if (!v) return std::nullopt;
    return "Exec=" + *v;
}

// The class of the program's windows, by which the desktop tells them to the entry: Wine
// names it after the program's file, in lower case ("felmor.exe").
std::string window_class(const std::string& program) {
    std::string name = program.substr(program.find_last_of("\\:") + 1);
    for (char& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return cp1252_to_utf8(name);
}

std::optional<std::string> entry_text(const Place& p, const MenuEntry& e, int& code) {
    code = kInvalidName;
    const auto exec = exec_line(p, e);
    const auto name = string_value(cp1252_to_utf8(e.name));
    const auto comment = string_value(cp1252_to_utf8(e.comment));
    const auto icon = string_value(e.icon);
    const Resolved folder = resolve(e.folder);
    if (folder.code != 0) code = folder.code;
    if (!exec || !name || !comment || !icon || folder.code != 0) return std::nullopt;
    const auto path = string_value(folder.host);
    if (!path) return std::nullopt;
    code = 0;
    std::string t =
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Name=" +
        *name + "\n";
    if (!comment->empty()) t += "Comment=" + *comment + "\n";
    t += *exec +
         "\n"
         "TryExec=wine\n"
         "Path=" +
         *path + "\n";
    if (!icon->empty()) t += "Icon=" + *icon + "\n";
    t += "Categories=Office;Finance;\n"
         "StartupNotify=true\n"
         "StartupWMClass=" +
         window_class(e.program) + "\n";
    return t;
}

// Makes the folders of a path that are missing.
int make_folders(const std::string& folder) {
    if (folder.empty() || is_dir(folder)) return 0;
    const std::size_t cut = folder.find_last_of('/');
    if (cut != std::string::npos && cut > 0)
        if (const int code = make_folders(folder.substr(0, cut)); code != 0) return code;
    if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) return code_from_errno(errno);
    return 0;
}

int sync_folder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return code_from_errno(errno);
    const int code = ::fsync(fd) == 0 ? 0 : code_from_errno(errno);
    ::close(fd);
    return code;
}

// The file written whole beside its place, on the disk, then renamed over what is there.
int write_whole(const std::string& path, const void* data, std::size_t size) {
    const std::string folder = path.substr(0, path.find_last_of('/'));
    if (const int code = make_folders(folder); code != 0) return code;
    std::string temp = folder + "/." + path.substr(folder.size() + 1) + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return code_from_errno(errno);
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    int code = 0;
    const char* p = static_cast<const char*>(data);
    for (std::size_t put = 0; put < size && code == 0;) {
        const ssize_t n = ::write(fd, p + put, size - put);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            code = n < 0 ? code_from_errno(errno) : kWriteFault;
        else
            put += static_cast<std::size_t>(n);
    }
    if (code == 0 && ::fsync(fd) != 0) code = code_from_errno(errno);
    if (::close(fd) != 0 && code == 0 && errno != EINTR) code = code_from_errno(errno);
    if (code == 0 && ::rename(temp.c_str(), path.c_str()) != 0) code = code_from_errno(errno);
    if (code != 0) {
        ::unlink(temp.c_str());
        return code;
    }
    return sync_folder(folder);
}

std::string icon_path(const Place& p, const MenuEntry& e, int size) {
    const std::string s = std::to_string(size);
    return p.icons + "/" + s + "x" + s + "/apps/" + e.icon + ".png";
}

// The icon theme looks again when the time of its folder changes.
void touch_folder(const std::string& folder) {
    ::utimensat(AT_FDCWD, folder.c_str(), nullptr, 0);
}

// The entry's file as it is, if it is one; nullopt when there is none or it is no plain file.
std::optional<std::string> read_entry(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat sb;
    std::string text;
    if (::fstat(fd, &sb) == 0 && S_ISREG(sb.st_mode) && sb.st_size < (1 << 20)) {
        char buf[4096];
        for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
            text.append(buf, static_cast<std::size_t>(n));
        ::close(fd);
        return text;
    }
    ::close(fd);
    return std::nullopt;
}

// Whether the entry's file starts this program in this prefix: its Exec line is the one an
// entry of this installation has (whatever else was changed in it).
bool starts_program(const std::string& text, const std::string& exec) {
    std::size_t from = 0;
    while (from <= text.size()) {
        std::size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        if (text.compare(from, end - from, exec) == 0) return true;
        from = end + 1;
    }
    return false;
}

}  // namespace

int create_menu_entry(const MenuEntry& e) {
    const auto place = place_of(e);
    if (!place) return 0;
    int code = 0;
    const auto text = entry_text(*place, e, code);
    if (!text) return code;
    bool icons = false;
    for (const MenuIcon& i : e.icons) {
        if (e.icon.empty() || e.icon.find('/') != std::string::npos) break;
        if ((code = write_whole(icon_path(*place, e, i.size), i.png.data(), i.png.size())) != 0)
            return code;
        icons = true;
    }
    if (icons) touch_folder(place->icons);
    return write_whole(place->entry, text->data(), text->size());
}

int remove_menu_entry(const MenuEntry& e) {
    if (!has_menu_entry(e)) return 0;
    const auto place = place_of(e);
    if (::unlink(place->entry.c_str()) != 0 && errno != ENOENT) return code_from_errno(errno);
    std::string folder = place->entry.substr(0, place->entry.find_last_of('/'));
    sync_folder(folder);
    // The folders Wine keeps for the entries of its programs go with the last of them.
    for (int i = 0; i < 2 && ::rmdir(folder.c_str()) == 0; ++i)
        folder = folder.substr(0, folder.find_last_of('/'));
    if (!e.icon.empty() && e.icon.find('/') == std::string::npos) {
        for (const MenuIcon& i : e.icons) {
            const std::string icon = icon_path(*place, e, i.size);
            ::unlink(icon.c_str());
            // .../SIZE/apps and .../SIZE, when nothing else is in them.
            std::string o = icon.substr(0, icon.find_last_of('/'));
            if (::rmdir(o.c_str()) == 0) ::rmdir(o.substr(0, o.find_last_of('/')).c_str());
        }
        touch_folder(place->icons);
    }
    return 0;
}

bool has_menu_entry(const MenuEntry& e) {
    const auto place = place_of(e);
    if (!place) return false;
    const auto exec = exec_line(*place, e);
    const auto text = read_entry(place->entry);
    return exec && text && starts_program(*text, *exec);
}

}  // namespace platform
