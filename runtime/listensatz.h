// The record of a list file (177 bytes) and the descriptor of a list level.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace felmor {

inline constexpr std::uint32_t kListenSatzGroesse = 177;
inline constexpr int kMaxEbenen = 100;
inline constexpr int kMaxStopps = 22;

class ListenSatz {
public:
    std::array<std::uint8_t, kListenSatzGroesse> bytes{};

    std::string schrift() const;  // short string of capacity 1 at 0
    void set_schrift(const std::string& s);
    std::string grund() const;  // short string of capacity 1 at 2
    void set_grund(const std::string& s);
    std::uint8_t durchgestrichen() const { return bytes[4]; }
    void set_durchgestrichen(std::uint8_t v) { bytes[4] = v; }
    std::uint8_t kursiv() const { return bytes[5]; }
    void set_kursiv(std::uint8_t v) { bytes[5] = v; }
    std::int32_t schluessel() const;  // at 6
    void set_schluessel(std::int32_t v);
    std::string text() const;  // short string of capacity 164 at 12
    void set_text(const std::string& t);
};

struct ListenKopf {
    std::string pfad;  // capacity 40
    std::uint16_t zeilen = 0;
    std::uint16_t auswahl_zeile = 0;
    std::array<std::uint8_t, kMaxStopps> stopps{};
    std::array<std::uint8_t, kMaxStopps> breiten{};
    std::uint8_t spalten = 0;
    std::uint8_t zeilen_breite = 0;
    std::string ueberschrift;  // capacity 164
};

}  // namespace felmor
