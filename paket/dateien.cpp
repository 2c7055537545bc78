#include "paket/dateien.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/codes.h"

namespace felmor {

DateiLage datei_lage(platform::File& datei) {
    const std::int64_t g = datei.size();
    const std::int64_t p = datei.position();
    if (platform::io_result() != 0) return {std::numeric_limits<std::uint64_t>::max(), 0};
    return {static_cast<std::uint64_t>(g) * datei.record_size(),
            static_cast<std::uint64_t>(p) * datei.record_size()};
}

DateiQuelle::DateiQuelle(platform::File& datei) : datei_(datei) {
    const DateiLage lage = datei_lage(datei);
    groesse_ = lage.groesse;
    pos_ = lage.pos;
}

std::size_t DateiQuelle::lies(std::uint8_t* buf, std::size_t n, int& code) {
    code = 0;
    const std::size_t vorrat = std::min(n, ende_ - anfang_);
    std::copy_n(vorrat_.data() + anfang_, vorrat, buf);
    nimm(vorrat);
    if (vorrat == n) return n;
    std::size_t gelesen = 0;
    datei_.block_read(buf + vorrat, n - vorrat, &gelesen);
    code = platform::io_result();
    pos_ += gelesen;
    return vorrat + gelesen;
}

std::span<const std::uint8_t> DateiQuelle::vorschau(std::size_t n, std::size_t mindestens,
                                                    int& code) {
    code = 0;
    if (ende_ - anfang_ < std::min(n, mindestens) && rest() > ende_ - anfang_) {
        // The part not taken to the front, then the file into the room behind it.
        // Room for n bytes, or for what is left of a smaller file.
        const auto platz = static_cast<std::size_t>(std::min<std::uint64_t>(n, rest()));
        if (vorrat_.size() < platz) vorrat_.resize(platz);
        std::copy(vorrat_.begin() + static_cast<std::ptrdiff_t>(anfang_),
                  vorrat_.begin() + static_cast<std::ptrdiff_t>(ende_), vorrat_.begin());
        ende_ -= anfang_;
        anfang_ = 0;
        std::size_t gelesen = 0;
        datei_.block_read(vorrat_.data() + ende_, vorrat_.size() - ende_, &gelesen);
        code = platform::io_result();
        ende_ += gelesen;
    }
    return {vorrat_.data() + anfang_, std::min(n, ende_ - anfang_)};
}

void DateiQuelle::nimm(std::size_t n) {
    anfang_ += n;
    pos_ += n;
}

VorausQuelle::VorausQuelle(platform::File& datei, std::size_t stueck)
    : VorausQuelle(datei, stueck, datei_lage(datei)) {}

// The thread starts reading at once: size and position are taken before.
VorausQuelle::VorausQuelle(platform::File& datei, std::size_t stueck, DateiLage lage)
    : groesse_(lage.groesse),
      pos_(lage.pos),
      voraus_(datei, stueck, kVorausVorne),
      vorne_(kVorausVorne) {
    basis_ = vorne_.data();
}

void VorausQuelle::nachladen(int& code) {
    // What is left goes to the front, kept in vorne_ until the next part is there (and stays
    // there when none comes), then right before the next part.
    const std::size_t uebrig = ende_ - anfang_;
    std::copy(basis_ + anfang_, basis_ + ende_, vorne_.begin());
    basis_ = vorne_.data();
    anfang_ = 0;
    ende_ = uebrig;
    const std::span<std::uint8_t> teil = voraus_.take();
    code = platform::io_result();
    if (code != 0 || teil.empty()) return;
    basis_ = teil.data() - uebrig;
    std::copy(vorne_.begin(), vorne_.begin() + static_cast<std::ptrdiff_t>(uebrig), basis_);
    ende_ = uebrig + teil.size();
}

std::size_t VorausQuelle::lies(std::uint8_t* buf, std::size_t n, int& code) {
    code = 0;
    std::size_t gelesen = 0;
    while (gelesen < n) {
        if (anfang_ == ende_) {
            nachladen(code);
            if (code != 0 || anfang_ == ende_) break;
        }
        const std::size_t k = std::min(n - gelesen, ende_ - anfang_);
        std::copy_n(basis_ + anfang_, k, buf + gelesen);
        nimm(k);
        gelesen += k;
    }
    return gelesen;
}

std::span<const std::uint8_t> VorausQuelle::vorschau(std::size_t n, std::size_t mindestens,
                                                     int& code) {
    code = 0;
    const std::size_t uebrig = ende_ - anfang_;
    if (uebrig < std::min(n, mindestens) && uebrig <= kVorausVorne && rest() > uebrig)
        nachladen(code);
    return {basis_ + anfang_, std::min(n, ende_ - anfang_)};
}

void VorausQuelle::nimm(std::size_t n) {
    anfang_ += n;
    pos_ += n;
}

int DateiSenke::schreib(const std::uint8_t* buf, std::size_t n) {
    datei_.block_write(buf, n);
    return platform::io_result();
}

int DateiSenke::schreib_stuecke(std::span<const Stueck> stuecke, std::size_t& fertig) {
    datei_.write_pieces(stuecke.data(), stuecke.size(), &fertig);
    return platform::io_result();
}

}  // namespace felmor
