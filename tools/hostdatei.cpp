#include "tools/hostdatei.h"

#include <algorithm>
#include <cstring>

#include "platform/hostfile.h"

namespace felmor::werkzeug {

namespace hf = platform::hostfile;

namespace {

constexpr std::size_t kPuffer = 1 << 16;

}  // namespace

Eingabe::~Eingabe() { hf::close(fd_); }

bool Eingabe::oeffne(const std::string& pfad) {
    hf::close(fd_);
    pos_ = ende_ = 0;
    fd_ = hf::open_read(pfad, fehler_);
    return fd_ >= 0;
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
    return hf::read(fd_, buf, n, offset, fehler_);
}

std::int64_t Eingabe::groesse() { return hf::size(fd_); }

bool lies_datei(const std::string& pfad, std::string& inhalt, std::string& fehler) {
    Eingabe e;
    if (!e.oeffne(pfad)) {
        fehler = e.fehler();
        return false;
    }
    inhalt.clear();
    char puffer[kPuffer];
    for (;;) {
        const std::int64_t r = e.lies(puffer, sizeof puffer);
        if (r < 0) {
            fehler = e.fehler();
            return false;
        }
        inhalt.append(puffer, static_cast<std::size_t>(r));
        if (static_cast<std::size_t>(r) < sizeof puffer) return true;
    }
}

NeueDatei::~NeueDatei() {
    verwerfen();
}

bool NeueDatei::oeffne(const std::string& ziel) {
    verwerfen();
    ziel_ = ziel;
    fd_ = hf::create_beside(ziel, temp_, fehler_);
    return fd_ >= 0;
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

bool NeueDatei::schreibe_roh(const char* p, std::size_t n) { return hf::write(fd_, p, n, fehler_); }

bool NeueDatei::fertig() {
    if (fd_ < 0) {
        fehler_ = "not open";
        return false;
    }
    if (!leere_puffer()) {
        verwerfen();
        return false;
    }
    bool ok = hf::sync(fd_, fehler_);
    std::string beim_schliessen;
    if (!hf::close(fd_, beim_schliessen) && ok) {
        ok = false;
        fehler_ = beim_schliessen;
    }
    fd_ = -1;
    if (!ok || !hf::rename_over(temp_, ziel_, fehler_)) {
        verwerfen();
        return false;
    }
    temp_.clear();
    return true;
}

void NeueDatei::verwerfen() {
    puffer_.clear();
    hf::close(fd_);
    fd_ = -1;
    if (!temp_.empty()) hf::remove(temp_);
    temp_.clear();
}

}  // namespace felmor::werkzeug
