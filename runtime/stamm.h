// The master record: record 0 of \ZARUZORI\BUCH\stamm.dat, an opaque block of 3480 bytes
// of which the setup uses a few fields.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace felmor {

inline constexpr std::uint32_t kStammGroesse = 3480;
inline constexpr const char* kAktuelleVersion = "3.7";
inline constexpr const char* kAeltesteVersion = "3.6";

class Stamm {
public:
    std::array<std::uint8_t, kStammGroesse> bytes{};

    std::int32_t fehler_nummer() const;  // offset 87
    void set_fehler_nummer(std::int32_t v);
    std::uint8_t fehler_art() const;  // offset 92
    void set_fehler_art(std::uint8_t v);
    std::uint16_t fehler_code() const;  // offset 95
    void set_fehler_code(std::uint16_t v);
    std::uint8_t tonschalter() const;  // offset 105
    void set_tonschalter(std::uint8_t v);
    // Data version, a short string at offset 108 (at most 18 characters).
    std::string version() const;
    // Sets length byte and characters; the bytes after them keep their values.
    void set_version(const std::string& v);
    std::uint16_t planein_anzahl() const;  // offset 127
    void set_planein_anzahl(std::uint16_t v);
    std::uint16_t planaus_anzahl() const;  // offset 129
    void set_planaus_anzahl(std::uint16_t v);

    // The version is exactly "3.7".
    bool ist_aktuell() const;
    void loeschen() { bytes.fill(0); }
};

// Version fields compared as short strings: character by character in code order, a
// prefix being the smaller one. Negative, 0 or positive.
int vergleiche_version(const std::string& a, const std::string& b);

}  // namespace felmor
