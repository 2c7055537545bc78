#include "tools/hostdatei.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace felmor::werkzeug {

namespace {

constexpr std::size_t kPuffer = 1 << 16;

std::string grund(int err) {
    return std::strerror(err);
}

// The file mode a plain creation would give: 0666 less the process's umask.
mode_t neuer_modus() {
    mode_t maske = ::umask(0);
    ::umask(maske);
    return 0666 & ~maske;
}

}  // namespace

Eingabe::~Eingabe() {
    if (fd_ >= 0) ::close(fd_);
}

bool Eingabe::oeffne(const std::string& pfad) {
    if (fd_ >= 0) ::close(fd_);
    pos_ = ende_ = 0;
    fd_ = ::open(pfad.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
        fehler_ = grund(errno);
        return false;
    }
    struct stat sb;
    if (::fstat(fd_, &sb) == 0 && !S_ISREG(sb.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        fehler_ = "not a plain file";
        return false;
    }
    return true;
}

std::int64_t Eingabe::lies(void* buf, std::size_t n) {
    char* ziel = static_cast<char*>(buf);
    std::size_t got = 0;
    while (got < n) {
        if (pos_ == ende_) {
            // Large pieces go straight into the caller's buffer.
            if (n - got >= kPuffer) {
                std::int64_t r = lies_bei(-1, ziel + got, n - got);
                return r < 0 ? -1 : static_cast<std::int64_t>(got) + r;
            }
            puffer_.resize(kPuffer);
            std::int64_t r = lies_bei(-1, puffer_.data(), kPuffer);
            if (r < 0) return -1;
            if (r == 0) break;
            pos_ = 0;
            ende_ = static_cast<std::size_t>(r);
        }
        std::size_t k = std::min(n - got, ende_ - pos_);
        std::memcpy(ziel + got, puffer_.data() + pos_, k);
        pos_ += k;
        got += k;
    }
    return static_cast<std::int64_t>(got);
}

std::int64_t Eingabe::lies_ab(std::int64_t offset, void* buf, std::size_t n) {
    return lies_bei(offset, buf, n);
}

std::int64_t Eingabe::lies_bei(std::int64_t offset, void* buf, std::size_t n) {
    std::size_t got = 0;
    while (got < n) {
        char* ziel = static_cast<char*>(buf) + got;
        ssize_t r = offset < 0 ? ::read(fd_, ziel, n - got)
                               : ::pread(fd_, ziel, n - got,
                                         static_cast<off_t>(offset) + static_cast<off_t>(got));
        if (r < 0) {
            if (errno == EINTR) continue;
            fehler_ = grund(errno);
            return -1;
        }
        if (r == 0) break;
        got += static_cast<std::size_t>(r);
    }
    return static_cast<std::int64_t>(got);
}

std::int64_t Eingabe::groesse() {
    struct stat sb;
    if (fd_ < 0 || ::fstat(fd_, &sb) != 0) return -1;
    return static_cast<std::int64_t>(sb.st_size);
}

NeueDatei::~NeueDatei() {
    verwerfen();
}

bool NeueDatei::oeffne(const std::string& ziel) {
    verwerfen();
    ziel_ = ziel;
    std::string ordner = ".";
    std::string name = ziel;
    if (auto p = ziel.rfind('/'); p != std::string::npos) {
        ordner = p == 0 ? "/" : ziel.substr(0, p);
        name = ziel.substr(p + 1);
    }
    std::string muster = (ordner == "/" ? "" : ordner) + "/." + name + ".XXXXXX";
    std::vector<char> buf(muster.begin(), muster.end());
    buf.push_back('\0');
    fd_ = ::mkostemp(buf.data(), O_CLOEXEC);
    if (fd_ < 0) {
        fehler_ = grund(errno);
        return false;
    }
    temp_ = buf.data();
    ::fchmod(fd_, neuer_modus());
    return true;
}

bool NeueDatei::schreibe(const void* daten, std::size_t n) {
    const char* p = static_cast<const char*>(daten);
    if (puffer_.size() + n > kPuffer && !leere_puffer()) return false;
    if (n >= kPuffer) return schreibe_roh(p, n);
    puffer_.insert(puffer_.end(), p, p + n);
    return true;
}

bool NeueDatei::leere_puffer() {
    bool ok = schreibe_roh(puffer_.data(), puffer_.size());
    puffer_.clear();
    return ok;
}

bool NeueDatei::schreibe_roh(const char* p, std::size_t n) {
    std::size_t put = 0;
    while (put < n) {
        ssize_t r = ::write(fd_, p + put, n - put);
        if (r < 0) {
            if (errno == EINTR) continue;
            fehler_ = grund(errno);
            return false;
        }
        put += static_cast<std::size_t>(r);
    }
    return true;
}

bool NeueDatei::fertig() {
    if (fd_ < 0) {
        fehler_ = "not open";
        return false;
    }
    if (!leere_puffer()) {
        verwerfen();
        return false;
    }
    int rc = ::fsync(fd_);
    int err = errno;
    if (::close(fd_) != 0 && rc == 0) {
        rc = -1;
        err = errno;
    }
    fd_ = -1;
    if (rc != 0 || ::rename(temp_.c_str(), ziel_.c_str()) != 0) {
        fehler_ = grund(rc != 0 ? err : errno);
        verwerfen();
        return false;
    }
    temp_.clear();
    return true;
}

void NeueDatei::verwerfen() {
    puffer_.clear();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
}

}  // namespace felmor::werkzeug
