/*
 * Turns backup data into bytes and back: header and counter records with fixed layouts, data files
 * as blocks of length-prefixed records, and the names and checks a restore relies on. When
 * writing, BlockPacker trims each record through gespeicherte_laenge and collects records until
 * block_voll tells the caller to write the block out. When reading, BlockLeser walks the whole
 * block once and only then hands out records, refilled with zeros. Numbers in the header and
 * counter are little-endian, counts and lengths inside a block big-endian.
 */
#include "backup/format.h"

#include <bit>
#include <cassert>
#include <cstring>
#include <stdexcept>

#include "platform/codepage.h"
#include "platform/drives.h"
#include "runtime/bytes.h"
#include "runtime/zustand.h"

namespace felmor {

namespace {

// The entries start at byte 8 and fill the record exactly: 8 + 50 * 48 = 2408, which is
// kSicherKopfGroesse. Moving an offset makes existing backups unreadable.
constexpr std::size_t kKennwert = 1, kTeiler = 6, kDateien = 8, kEintragGroesse = 48;
constexpr std::size_t kEintragName = 1, kNameKapazitaet = 40, kEintragKopfsatz = 43,
                      kEintragSatzlaenge = 44, kEintragBloecke = 46;

// Entry 1 starts at byte 8, entry 50 at 2360. The range is only asserted, so in a build without
// assertions the caller's bound on i is all that keeps the access inside the record.
std::size_t eintrag(int i) {
    assert(i >= 1 && i <= kKatalogEintraege);
    return kDateien + kEintragGroesse * static_cast<std::size_t>(i - 1);
}

// The backup number takes bytes 0 to 3, so value 1 lies at 4 and value 5 at 20.
std::size_t kennwert_stelle(int i) {
    assert(i >= 1 && i <= 5);
    return 4 * static_cast<std::size_t>(i);
}

}  // namespace

// Header record.

std::int32_t SicherKopf::kennwert() const {
    return static_cast<std::int32_t>(le32(&bytes[kKennwert]));
}
void SicherKopf::set_kennwert(std::int32_t v) {
    put_le32(&bytes[kKennwert], static_cast<std::uint32_t>(v));
}
std::uint16_t SicherKopf::teiler() const {
    return le16(&bytes[kTeiler]);
}
void SicherKopf::set_teiler(std::uint16_t v) {
    put_le16(&bytes[kTeiler], v);
}

std::string SicherKopf::name(int i) const {
    return short_string(&bytes[eintrag(i) + kEintragName], kNameKapazitaet);
}
std::uint8_t SicherKopf::kopfsatz(int i) const {
    return bytes[eintrag(i) + kEintragKopfsatz];
}
std::uint16_t SicherKopf::satzlaenge(int i) const {
    return le16(&bytes[eintrag(i) + kEintragSatzlaenge]);
}
std::uint16_t SicherKopf::bloecke(int i) const {
    return le16(&bytes[eintrag(i) + kEintragBloecke]);
}

void SicherKopf::set_eintrag(int i, std::uint16_t bloecke, std::uint16_t satzlaenge,
                             std::uint8_t kopfsatz, const std::string& name) {
    std::uint8_t* e = &bytes[eintrag(i)];
    // Clearing first keeps the rest of a longer earlier name out of the record. datei_anzahl stays
    // as it is; the caller sets it.
    std::memset(e, 0, kEintragGroesse);
    put_short_string(e + kEintragName, kNameKapazitaet, name);
    e[kEintragKopfsatz] = kopfsatz;
    put_le16(e + kEintragSatzlaenge, satzlaenge);
    put_le16(e + kEintragBloecke, bloecke);
}

std::uint32_t SicherKopf::summe_bloecke() const {
    // The count is a byte from the file and can be up to 255; without the cap the loop would read
    // past entry 50.
    int n = datei_anzahl() > kKatalogEintraege ? kKatalogEintraege : datei_anzahl();
    std::uint32_t summe = 0;
    for (int i = 1; i <= n; ++i) summe += bloecke(i);
    return summe;
}

// Counter record.

std::int32_t SicherStand::letzte_nummer() const {
    return static_cast<std::int32_t>(le32(&bytes[0]));
}
void SicherStand::set_letzte_nummer(std::int32_t v) {
    put_le32(&bytes[0], static_cast<std::uint32_t>(v));
}
std::int32_t SicherStand::kennwert(int i) const {
    return static_cast<std::int32_t>(le32(&bytes[kennwert_stelle(i)]));
}
void SicherStand::set_kennwert(int i, std::int32_t v) {
    put_le32(&bytes[kennwert_stelle(i)], static_cast<std::uint32_t>(v));
}

void SicherStand::fortschreiben(std::int32_t neuer_kennwert) {
    // Runs upwards so that each value is copied before its own place is overwritten.
    for (int i = 1; i < 5; ++i) set_kennwert(i, kennwert(i + 1));
    set_kennwert(5, neuer_kennwert);
    std::int32_t v = letzte_nummer();
    // Wraps without overflow even for a damaged value.
    set_letzte_nummer(v == 9998 ? 1 : static_cast<std::int32_t>(static_cast<std::uint32_t>(v) + 1));
}

// Names.

std::string sicherungsname(std::int32_t nummer) {
    std::string zahl = std::to_string(nummer);
    std::string name = kurzname;
    // 7 gives four zeros and MOR00007; 12345 already fills eight characters. The test also keeps
    // the unsigned subtraction from wrapping for longer numbers.
    if (name.size() + zahl.size() < 8) name.append(8 - name.size() - zahl.size(), '0');
    return name + zahl;
}

std::optional<std::uint16_t> sicherungsnummer(const std::string& name) {
    const std::size_t k = kurzname.size();
    if (name.size() < k + 5) return std::nullopt;
    if (platform::cp1252_upper(name.substr(0, k)) != kurzname) return std::nullopt;
    std::uint32_t n = 0;
    for (std::size_t i = k; i < k + 5; ++i) {
        char c = name[i];
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + static_cast<std::uint32_t>(c - '0');
    }
    // Five digits reach 99999, more than the 16-bit result can hold.
    if (n > 65535) return std::nullopt;
    return static_cast<std::uint16_t>(n);
}

std::uint16_t berechne_teiler(std::uint64_t summe) {
    // A sum of 250 gives 2; 99 gives 0 and is raised to 1.
    std::uint64_t q = summe / 100;
    if (q == 0) return 1;
    return q > 65535 ? 65535 : static_cast<std::uint16_t>(q);
}

// Records and blocks.

std::uint16_t gespeicherte_laenge(const std::uint8_t* satz, std::uint16_t satzlaenge,
                                  bool erster_kopfsatz) {
    if (erster_kopfsatz) return kKopfsatzLaenge;
    std::uint16_t l = satzlaenge;
    // The zeros at the end eight at a time; in the last word that is not zero, its highest
    // byte that is not zero (the last one on a little-endian machine).
    while (l >= 8) {
        std::uint64_t wort;
        std::memcpy(&wort, satz + l - 8, sizeof wort);
        if (wort != 0) {
            // Example: in a 56-byte record whose last non-zero byte is at index 49, the word
            // covers bytes 48 to 55. Its highest non-zero byte is number 1, so l becomes 48 + 1 +
            // 1 = 50. On other machines l stays and the byte loop below finds the end.
            if constexpr (std::endian::native == std::endian::little)
                l = static_cast<std::uint16_t>(l - 8 + (63 - std::countl_zero(wort)) / 8 + 1);
            break;
        }
        l -= 8;
    }
    while (l > 0 && satz[l - 1] == 0) --l;
    // A record of zeros alone comes down to 0 here and is stored with 3 bytes.
    return l < kMindestLaenge ? kMindestLaenge : l;
}

BlockPacker::BlockPacker(std::uint16_t satzlaenge, bool kopfsatz)
    : block_(blockgroesse, 0), satzlaenge_(satzlaenge), kopfsatz_(kopfsatz) {
    // The lower limit of 14 also ensures that a shortened first record is never read past its end.
    if (!packbar(satzlaenge)) throw std::invalid_argument("record size cannot be packed");
}

bool BlockPacker::block_voll() const {
    // Tests with the untrimmed size, since the stored length is not yet known. With 3480-byte
    // records that cannot be trimmed, each takes 3482 bytes and the block is full after 18.
    return o_ + satzlaenge_ + 3 > blockgroesse;
}

void BlockPacker::fuege_an(const std::uint8_t* satz) {
    // saetze_ counts through the whole file while anzahl_ restarts with each block, so only the
    // file's first record is cut to 14 bytes, not the first of every block.
    std::uint16_t l = gespeicherte_laenge(satz, satzlaenge_, kopfsatz_ && saetze_ == 0);
    // l never exceeds satzlaenge (at least 14), so a block with room takes the record.
    if (o_ + 2 + l > blockgroesse) throw std::logic_error("record added to a full block");
    put_be16(&block_[o_], l);
    std::memcpy(&block_[o_ + 2], satz, l);
    o_ += 2 + l;
    ++anzahl_;
    // Updated with every record, so block() can be written out at any moment with a correct count.
    put_be16(&block_[0], anzahl_);
    ++saetze_;
}

void BlockPacker::block_geschrieben() {
    ++bloecke_;
    // Without the zeros, a less filled block would carry remains of the previous one behind its
    // last record.
    std::memset(block_.data(), 0, block_.size());
    o_ = 2;
    anzahl_ = 0;
}

// Keeps only the pointer: the buffer must stay alive and unchanged until the last record is taken.
// The walk here is what lets naechster copy without bounds checks.
BlockLeser::BlockLeser(const std::uint8_t* block, std::size_t gueltig, std::uint16_t satzlaenge)
    : block_(block), satzlaenge_(satzlaenge) {
    const std::size_t ende = gueltig < blockgroesse ? gueltig : blockgroesse;
    if (ende < 2) {
        schaden_ = 0;
        return;
    }
    anzahl_ = be16(block_);
    std::size_t o = 2;
    for (int k = 1; k <= anzahl_; ++k) {
        // The first test makes sure the two length bytes are there before they are read. With 55
        // valid bytes and a first record of 50, the second would start at 54 and need 56, so
        // schaden_ becomes 2.
        if (o + 2 > ende || o + 2 + be16(block_ + o) > ende) {
            schaden_ = k;
            return;
        }
        o += 2 + be16(block_ + o);
    }
}

bool BlockLeser::naechster(std::uint8_t* satz) {
    if (beschaedigt() || gelesen_ >= anzahl_) return false;
    std::size_t l = be16(block_ + o_);
    std::size_t n = l < satzlaenge_ ? l : satzlaenge_;
    std::memcpy(satz, block_ + o_ + 2, n);
    std::memset(satz + n, 0, satzlaenge_ - n);
    // Moves on by the stored length l, not the copied n; otherwise dropped surplus bytes would be
    // taken for the next length.
    o_ += 2 + l;
    ++gelesen_;
    return true;
}

bool block_wie_geschrieben(const std::uint8_t* block, std::size_t gueltig,
                           std::uint16_t satzlaenge) {
    // What BlockLeser finds damaged, and more, in one pass.
    const std::size_t ende = gueltig < blockgroesse ? gueltig : blockgroesse;
    if (ende < 2) return false;
    const std::size_t anzahl = be16(block);
    // With a record size of 10, a stored length of 14 still passes.
    const std::size_t laengste = satzlaenge > kKopfsatzLaenge ? satzlaenge : kKopfsatzLaenge;
    std::size_t o = 2;
    for (std::size_t k = 0; k < anzahl; ++k) {
        if (o + 2 > ende) return false;
        const std::size_t l = be16(block + o);
        o += 2 + l;
        if (l < kMindestLaenge || l > laengste || o > ende) return false;
    }
    return anzahl > 0;
}

// Header check.

bool ist_einfacher_dateiname(std::string_view name) {
    if (name.empty() || name == "." || name.find("..") != std::string_view::npos) return false;
    // Dots and blanks alone come to no name on Windows, and a device name opens no file.
    if (name.find_first_not_of(". ") == std::string_view::npos) return false;
    if (platform::device_name(std::string(name))) return false;
    // Read as unsigned, so that umlauts and other bytes from 128 up are not negative and mistaken
    // for control characters.
    for (unsigned char c : name) {
        if (c < 32) return false;
        switch (c) {
            case '\\':
            case '/':
            case '<':
            case '>':
            case ':':
            case '"':
            case '|':
            case '?':
            case '*':
                return false;
            default:
                break;
        }
    }
    return true;
}

// The returned name keeps its case, so callers compare it in upper case. Because separators are
// refused in the rest, a path into a subfolder of daten_ordner gives nullopt.
std::optional<std::string> datei_in_datenordner(const std::string& pfad) {
    const std::size_t k = daten_ordner.size();
    if (pfad.size() <= k) return std::nullopt;
    if (platform::cp1252_upper(pfad.substr(0, k)) != daten_ordner) return std::nullopt;
    std::string name = pfad.substr(k);
    if (!ist_einfacher_dateiname(name)) return std::nullopt;
    return name;
}

KopfBefund pruefe_kopf(const SicherKopf& kopf) {
    // Must come before the loop, which would otherwise ask for entries beyond 50. The first fault
    // found ends the check; a header with no files passes.
    if (kopf.datei_anzahl() > kKatalogEintraege) return {KopfFehler::kZuVieleDateien, 0};
    for (int i = 1; i <= kopf.datei_anzahl(); ++i) {
        std::uint16_t s = kopf.satzlaenge(i);
        // packe_aus in the restore divides by this size, so 0 must not get through.
        if (s == 0 || s > blockgroesse) return {KopfFehler::kSatzlaenge, i};
        if (!datei_in_datenordner(kopf.name(i))) return {KopfFehler::kName, i};
    }
    return {};
}

}  // namespace felmor
