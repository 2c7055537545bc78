/*
 * Finds the group slot of a kind letter and converts number and text between a record's bytes and
 * C++ values.
 */
#include "runtime/textsatz.h"

#include "runtime/bytes.h"

namespace felmor {

int text_gruppe(char art) {
    for (int g = 0; g < kTextGruppen; ++g)
        if (kTextArten[g] == art) return g + 1;
    return 0;
}

std::uint16_t TextSatz::nummer() const {
    return le16(&bytes[1]);
}
void TextSatz::set_nummer(std::uint16_t nummer) {
    put_le16(&bytes[1], nummer);
}
std::string TextSatz::text() const {
    return short_string(&bytes[3], kTextLaenge);
}

void TextSatz::set_text(const std::string& text) {
    // Starts behind the length byte at 3, which put_short_string writes; otherwise a shorter text
    // would leave the end of the previous one.
    for (std::size_t i = 4; i < bytes.size(); ++i) bytes[i] = 0;
    put_short_string(&bytes[3], kTextLaenge, text);
}

}  // namespace felmor
