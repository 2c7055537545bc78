#include "tools/hostdatei.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

#include "platform/codes.h"

namespace fs = std::filesystem;

namespace felmor {

std::string errno_text(int wert) {
    return std::strerror(wert);
}

HostQuelle::HostQuelle(const std::string& pfad) {
    std::error_code ec;
    if (fs::is_directory(pfad, ec)) {
        errno_ = EISDIR;
        return;
    }
    datei_ = std::fopen(pfad.c_str(), "rb");
    if (datei_ == nullptr) {
        errno_ = errno;
        return;
    }
    std::uintmax_t g = fs::file_size(pfad, ec);
    groesse_ = ec ? 0 : static_cast<std::uint64_t>(g);
}

HostQuelle::~HostQuelle() {
    if (datei_ != nullptr) std::fclose(datei_);
}

std::size_t HostQuelle::lies(std::uint8_t* buf, std::size_t n, int& code) {
    code = 0;
    if (datei_ == nullptr) {
        code = platform::kFileNotOpen;
        return 0;
    }
    std::size_t r = std::fread(buf, 1, n, datei_);
    pos_ += r;
    if (r < n && std::ferror(datei_)) {
        errno_ = errno;
        code = platform::code_from_errno(errno_);
    }
    return r;
}

AtomareDatei::AtomareDatei(const std::string& ziel) : ziel_(ziel) {
    std::random_device zufall;
    for (int versuch = 0; versuch < 16 && datei_ == nullptr; ++versuch) {
        char endung[16];
        std::snprintf(endung, sizeof endung, ".tmp-%08x", static_cast<unsigned>(zufall()));
        temp_ = ziel_ + endung;
        // "x": never take over a file that exists already.
        datei_ = std::fopen(temp_.c_str(), "wbx");
        if (datei_ == nullptr && errno != EEXIST) break;
    }
    if (datei_ == nullptr) {
        errno_ = errno;
        temp_.clear();
    }
}

AtomareDatei::~AtomareDatei() {
    if (datei_ != nullptr) std::fclose(datei_);
    if (!umbenannt_ && !temp_.empty()) std::remove(temp_.c_str());
}

int AtomareDatei::schreib(const std::uint8_t* buf, std::size_t n) {
    if (datei_ == nullptr) return platform::kFileNotOpen;
    if (std::fwrite(buf, 1, n, datei_) != n) {
        if (errno_ == 0) errno_ = errno != 0 ? errno : EIO;
        return platform::code_from_errno(errno_);
    }
    return 0;
}

int AtomareDatei::schreib(const std::string& text) {
    return schreib(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

bool AtomareDatei::abschliessen() {
    if (datei_ == nullptr) return fertig_;
    bool ok = std::fflush(datei_) == 0 && !std::ferror(datei_);
    if (!ok && errno_ == 0) errno_ = errno != 0 ? errno : EIO;
    if (std::fclose(datei_) != 0 && ok) {
        ok = false;
        errno_ = errno;
    }
    datei_ = nullptr;
    fertig_ = ok && errno_ == 0;
    return fertig_;
}

bool AtomareDatei::umbenennen() {
    if (!fertig_ || umbenannt_) return umbenannt_;
    std::error_code ec;
    fs::rename(temp_, ziel_, ec);
    if (ec) {
        errno_ = ec.value();
        return false;
    }
    umbenannt_ = true;
    return true;
}

}  // namespace felmor
