// Texts of the numbers this program added to those that the text database of the installed
// application has always held. A medium may carry that older database; the program then
// shows its own German wording for these numbers. A record in the database comes first.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace felmor {

struct EigenerText {
    char art;
    std::uint16_t nummer;
    std::string_view text;  // Windows-1252, at most 90 characters as in a database record
};

// The one table of them; a number the program adds gets its line there.
std::span<const EigenerText> eigene_texte();

// The text of (art, nummer) when it is one of them.
std::optional<std::string> eigener_text(char art, std::uint16_t nummer);

}  // namespace felmor
