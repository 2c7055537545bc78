// Integers at fixed offsets of a record, with explicit byte order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace felmor {

inline std::uint16_t le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint32_t le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline std::uint16_t be16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}
inline void put_le16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void put_le32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
inline void put_be16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v >> 8);
    p[1] = static_cast<std::uint8_t>(v);
}

// A short string of capacity cap at p: a length byte, then the characters. A length above
// the capacity is taken as the capacity.
inline std::string short_string(const std::uint8_t* p, std::size_t cap) {
    std::size_t n = p[0] > cap ? cap : p[0];
    return std::string(reinterpret_cast<const char*>(p + 1), n);
}
// Writes the length byte and the characters (cut to cap); the bytes after them keep their
// values.
inline void put_short_string(std::uint8_t* p, std::size_t cap, const std::string& s) {
    std::size_t n = s.size() > cap ? cap : s.size();
    p[0] = static_cast<std::uint8_t>(n);
    for (std::size_t i = 0; i < n; ++i) p[1 + i] = static_cast<std::uint8_t>(s[i]);
}

}  // namespace felmor
