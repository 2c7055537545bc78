/*
 * Gives typed access to single fields inside the raw master record. The getters and setters work
 * directly on the byte block and keep no copy, so a change made through bytes shows at once.
 * Numbers wider than a byte go through the byte helpers, since offsets such as 87 and 95 are not
 * aligned for a direct access.
 */
#include "runtime/stamm.h"

#include "runtime/bytes.h"

namespace felmor {

namespace {
// The version takes its length byte at 108 and its characters at 109 to 126, so its capacity of 18
// ends right before kPlanein at 127.
constexpr std::size_t kFehlerNummer = 87, kFehlerArt = 92, kFehlerCode = 95, kTon = 105,
                      kVersion = 108, kVersionKapazitaet = 18, kPlanein = 127, kPlanaus = 129;
}

std::int32_t Stamm::fehler_nummer() const {
    return static_cast<std::int32_t>(le32(&bytes[kFehlerNummer]));
}
void Stamm::set_fehler_nummer(std::int32_t v) {
    put_le32(&bytes[kFehlerNummer], static_cast<std::uint32_t>(v));
}
std::uint8_t Stamm::fehler_art() const { return bytes[kFehlerArt]; }
void Stamm::set_fehler_art(std::uint8_t v) { bytes[kFehlerArt] = v; }
std::uint16_t Stamm::fehler_code() const { return le16(&bytes[kFehlerCode]); }
void Stamm::set_fehler_code(std::uint16_t v) { put_le16(&bytes[kFehlerCode], v); }
std::uint8_t Stamm::tonschalter() const { return bytes[kTon]; }
void Stamm::set_tonschalter(std::uint8_t v) { bytes[kTon] = v; }
std::string Stamm::version() const { return short_string(&bytes[kVersion], kVersionKapazitaet); }
void Stamm::set_version(const std::string& v) {
    put_short_string(&bytes[kVersion], kVersionKapazitaet, v);
}
std::uint16_t Stamm::planein_anzahl() const { return le16(&bytes[kPlanein]); }
void Stamm::set_planein_anzahl(std::uint16_t v) { put_le16(&bytes[kPlanein], v); }
std::uint16_t Stamm::planaus_anzahl() const { return le16(&bytes[kPlanaus]); }
void Stamm::set_planaus_anzahl(std::uint16_t v) { put_le16(&bytes[kPlanaus], v); }

// Compares the stored bytes without building a string. The length byte counts too: "3.70" has
// length 4 and fails, while bytes left over after the third character do not matter.
bool Stamm::ist_aktuell() const {
    return bytes[kVersion] == 3 && bytes[kVersion + 1] == '3' && bytes[kVersion + 2] == '.' &&
           bytes[kVersion + 3] == '7';
}

// Not a numeric comparison: "3.10" comes before "3.7", because '1' is below '7'.
int vergleiche_version(const std::string& a, const std::string& b) {
    std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Unsigned, because plain char may be signed and would then put characters above 127
        // before the ASCII ones.
        auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

}  // namespace felmor
