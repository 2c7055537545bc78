#include "support/temp_drives.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/drives.h"
#include "platform/file.h"
#include "platform/seams.h"
#include "platform/sound.h"
#include "runtime/zustand.h"

namespace fs = std::filesystem;

namespace testing_felmor {

TempDrives::TempDrives() {
    std::string tmpl = (fs::temp_directory_path() / "felmor-test-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp");
    base_ = tmpl;
    fs::create_directories(folder());
    add_drive('C');
    ::setenv("FELMOR_DRIVES", folder().c_str(), 1);
    platform::reset_drives();
    platform::seams::reset_all();
    platform::set_file_mode(2);
    felmor::zustand_zuruecksetzen();
    platform::change_directory("C:\\");
    platform::io_result();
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

void TempDrives::add_not_ready(char letter) {
    std::string entry = folder() + "/" + static_cast<char>(std::tolower(letter)) + ":";
    fs::create_directory_symlink(base_ + "/no_medium_" + letter, entry);
}

std::string TempDrives::host(char letter, const std::string& rest) const {
    std::string r = rest;
    for (auto& c : r)
        if (c == '\\') c = '/';
    if (!r.empty() && r[0] != '/') r = "/" + r;
    return base_ + "/disk_" + static_cast<char>(std::tolower(letter)) + r;
}

void write_file(const std::string& host_path, const std::string& bytes) {
    fs::create_directories(fs::path(host_path).parent_path());
    std::ofstream f(host_path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string read_file(const std::string& host_path) {
    std::ifstream f(host_path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

bool exists(const std::string& host_path) { return fs::exists(fs::symlink_status(host_path)); }

void make_dirs(const std::string& host_path) { fs::create_directories(host_path); }

}  // namespace testing_felmor
