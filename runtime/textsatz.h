// The record of the text database (94 bytes) and the seven kinds of texts. Shared by the
// lookup in the program and by the tool that builds the file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace felmor {

inline constexpr std::uint32_t kTextSatzGroesse = 94;
inline constexpr std::size_t kTextLaenge = 90;  // characters a record holds at most

// The kinds in group order: E error, F question, H help line, I info, K (indexed, never
// fetched here), T titles and captions, U window titles.
inline constexpr const char kTextArten[] = {'E', 'F', 'H', 'I', 'K', 'T', 'U'};
inline constexpr int kTextGruppen = 7;

// The group slot 1..7 of a kind letter; 0 when the letter is none of the seven.
int text_gruppe(char art);

// Offset 0 kind letter, 1 number (16 bits, little-endian), 3 text length, 4 the text
// (Windows-1252). A length above 90 is taken as 90.
class TextSatz {
  public:
    std::array<std::uint8_t, kTextSatzGroesse> bytes{};

    char art() const { return static_cast<char>(bytes[0]); }
    void set_art(char art) { bytes[0] = static_cast<std::uint8_t>(art); }
    std::uint16_t nummer() const;
    void set_nummer(std::uint16_t nummer);
    std::string text() const;
    // Cut to 90 characters; the unused bytes after the text are cleared.
    void set_text(const std::string& text);
};

}  // namespace felmor
