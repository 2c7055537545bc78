#include "support/temp_drives.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "platform/drives.h"
#include "platform/file.h"
#include "platform/seams.h"
#include "platform/sound.h"
#include "runtime/textdb.h"
#include "runtime/zustand.h"

namespace fs = std::filesystem;

namespace testing_felmor {

namespace {

// The platform layer and the program's state as at a program start, on C:\.
void starte_frisch() {
    platform::reset_drives();
    platform::seams::reset_all();
    platform::set_file_mode(2);
    felmor::zustand_zuruecksetzen();
    platform::change_directory("C:\\");
    platform::io_result();
}

}  // namespace

#ifdef _WIN32
// On Windows the drives are the system's own. Under Wine the test run has made the letters
// A:, B: and D: to Y: entries of the prefix's dosdevices folder that point at the folders of
// $FELMOR_WINE_DRIVES (a Windows path), which are missing at first: a letter is a drive once
// its folder exists and none again when the folder is gone. C: is the prefix's own drive;
// what a test leaves in its root is removed afterwards.
namespace {

std::string wine_pool() {
    const char* p = std::getenv("FELMOR_WINE_DRIVES");
    if (p == nullptr || *p == 0) throw std::runtime_error("FELMOR_WINE_DRIVES is not set");
    return p;
}

std::string pool_folder(char letter) {
    return wine_pool() + "\\" + static_cast<char>(std::tolower(letter));
}

// The letters of the test drives: all but C: and Z: (the host's root).
std::string pool_letters() {
    std::string l;
    for (char c = 'A'; c <= 'Y'; ++c)
        if (c != 'C') l += c;
    return l;
}

std::vector<fs::path> root_entries() {
    std::vector<fs::path> names;
    for (const auto& e : fs::directory_iterator("C:\\")) names.push_back(e.path().filename());
    return names;
}

// Removes a file or a folder tree, also what a test made read-only (Windows deletes no
// read-only file).
void entferne(const fs::path& pfad) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(pfad, ec))) return;
    fs::permissions(pfad, fs::perms::owner_all, fs::perm_options::add, ec);
    if (fs::is_directory(pfad, ec))
        for (const auto& e : fs::recursive_directory_iterator(pfad, ec))
            fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(pfad, ec);
}

// What C: held when the test program started (the prefix's own folders).
const std::vector<fs::path>& c_anfangs() {
    static const std::vector<fs::path> names = root_entries();
    return names;
}

// The test drives as at the start: no letter of the pool a drive, C: with nothing a test
// made. As on Linux, a drive folder made while another lives replaces it: its drives and
// what it had on C: are gone.
void raeume_auf() {
    for (char l : pool_letters()) entferne(pool_folder(l));
    const auto& anfangs = c_anfangs();
    for (const auto& n : root_entries())
        if (std::find(anfangs.begin(), anfangs.end(), n) == anfangs.end())
            entferne(fs::path("C:\\") / n);
}

}  // namespace

TempDrives::TempDrives() {
    char tmp[MAX_PATH];
    GetTempPathA(sizeof tmp, tmp);
    char name[MAX_PATH];
    if (GetTempFileNameA(tmp, "fel", 0, name) == 0) throw std::runtime_error("GetTempFileName");
    fs::remove(name);
    fs::create_directories(name);
    base_ = name;
    c_anfangs();
    // What the program still holds open from a drive folder before is closed first: Windows
    // removes no file that is open.
    starte_frisch();
    raeume_auf();
}

TempDrives::~TempDrives() {
    felmor::listen_datei.close();
    felmor::textdb_zuruecksetzen();
    platform::io_result();
    platform::seams::reset_all();
    platform::change_directory("C:\\");
    platform::io_result();
    raeume_auf();
    std::error_code ec;
    fs::remove_all(base_, ec);
}

std::string TempDrives::add_drive(char letter) {
    letter = static_cast<char>(std::toupper(letter));
    if (letter != 'C') fs::create_directories(pool_folder(letter));
    return std::string(1, letter) + ":\\";
}

bool TempDrives::add_not_ready(char) { return false; }

bool TempDrives::remove_drive(char letter) {
    letter = static_cast<char>(std::toupper(letter));
    if (letter == 'C') return false;
    entferne(pool_folder(letter));
    return true;
}

std::string TempDrives::host(char letter, const std::string& rest) const {
    std::string r = rest;
    while (!r.empty() && (r[0] == '\\' || r[0] == '/')) r.erase(0, 1);
    return std::string(1, static_cast<char>(std::toupper(letter))) + ":\\" + r;
}

#else
TempDrives::TempDrives() {
    std::string tmpl = (fs::temp_directory_path() / "felmor-test-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp");
    base_ = tmpl;
    fs::create_directories(folder());
    add_drive('C');
    ::setenv("FELMOR_DRIVES", folder().c_str(), 1);
    // No Wine of the machine is asked for the named mutexes: its prefix is not there.
    ::setenv("WINEPREFIX", (base_ + "/wine").c_str(), 1);
    starte_frisch();
}

TempDrives::~TempDrives() {
    felmor::listen_datei.close();
    platform::io_result();
    platform::seams::reset_all();
    platform::reset_drives();
    std::error_code ec;
    fs::remove_all(base_, ec);
}

std::string TempDrives::add_drive(char letter) {
    std::string dir = base_ + "/disk_" + static_cast<char>(std::tolower(letter));
    fs::create_directories(dir);
    std::string entry = folder() + "/" + static_cast<char>(std::tolower(letter)) + ":";
    if (!fs::exists(fs::symlink_status(entry))) fs::create_directory_symlink(dir, entry);
    return dir;
}

bool TempDrives::add_not_ready(char letter) {
    std::string entry = folder() + "/" + static_cast<char>(std::tolower(letter)) + ":";
    fs::create_directory_symlink(base_ + "/no_medium_" + letter, entry);
    return true;
}

bool TempDrives::remove_drive(char letter) {
    fs::remove(folder() + "/" + static_cast<char>(std::tolower(letter)) + ":");
    return true;
}

std::string TempDrives::host(char letter, const std::string& rest) const {
    std::string r = rest;
    for (auto& c : r)
        if (c == '\\') c = '/';
    if (!r.empty() && r[0] != '/') r = "/" + r;
    return base_ + "/disk_" + static_cast<char>(std::tolower(letter)) + r;
}

#endif

namespace {

// A host path as the tests write it, in UTF-8 (on Windows a narrow path would be read in the
// ANSI code page).
fs::path pfad(const std::string& host_path) {
#ifdef _WIN32
    return fs::path(std::u8string(host_path.begin(), host_path.end()));
#else
    return fs::path(host_path);
#endif
}

}  // namespace

void write_file(const std::string& host_path, const std::string& bytes) {
    const fs::path p = pfad(host_path);
    fs::create_directories(p.parent_path());
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string read_file(const std::string& host_path) {
    std::ifstream f(pfad(host_path), std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

bool exists(const std::string& host_path) {
    return fs::exists(fs::symlink_status(pfad(host_path)));
}

void make_dirs(const std::string& host_path) {
    fs::create_directories(pfad(host_path));
}

}  // namespace testing_felmor
