// Windows-1252 inside the program, UTF-8 on the host and on the screen.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Windows-1252 bytes to UTF-8. Every byte has a mapping (the five unassigned ones map to
// the C1 control characters of the same value, as Windows does).
std::string cp1252_to_utf8(const std::string& text);

// The same for a listing or a terminal: a control character (0x00 to 0x1F, 0x7F) comes out as
// its Unicode control picture (U+2400 to U+241F, U+2421), so that a text from a damaged file
// stays on its line and sends nothing to the terminal.
std::string cp1252_to_printable_utf8(const std::string& text);

// Whether a text holds ASCII characters alone, as most names do: then it is the same bytes
// in Windows-1252 and in UTF-8.
bool is_ascii(std::string_view text);

// UTF-8 to Windows-1252; nullopt when a character has no Windows-1252 form or the input
// is not valid UTF-8.
std::optional<std::string> utf8_to_cp1252(const std::string& text);
// The same for a text to show: a character without a Windows-1252 form, and each byte that
// is no valid UTF-8, becomes '?'.
std::string utf8_to_cp1252_lossy(const std::string& text);

// The UTF-8 character at text[i]; i moves past it. nullopt, with i unchanged, when the bytes
// there are no valid UTF-8: a missing or stray continuation byte, an overlong form, a
// surrogate or a value above U+10FFFF.
std::optional<char32_t> next_utf8(const std::string& text, std::size_t& i);

// Windows-1252 case folding to upper case (a-z, the accented letters, œ š ž ÿ).
unsigned char cp1252_upper(unsigned char c);
std::string cp1252_upper(const std::string& text);

}  // namespace platform
