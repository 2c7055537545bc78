/*
 * Checks the conversion between Windows-1252 and UTF-8 in both directions. The strict form refuses
 * a whole string for one bad sequence, the lossy form puts a question mark there and goes on, and
 * next_utf8 reads one character at a time.
 */
#include "platform/codepage.h"

#include <gtest/gtest.h>

namespace {

TEST(Codepage, EveryByteSurvivesTheWayToUtf8AndBack) {
    std::string alle;
    for (int b = 0; b < 256; ++b) alle += static_cast<char>(b);
    // Windows-1252 assigns no character to a few bytes, 0x81 among them; these have to come back
    // too.
    auto zurueck = platform::utf8_to_cp1252(platform::cp1252_to_utf8(alle));
    ASSERT_TRUE(zurueck.has_value());
    EXPECT_EQ(*zurueck, alle);
    // The literal is split because the hex escape would take the following e as a further digit.
    EXPECT_EQ(platform::utf8_to_cp1252("Grüße 5 €"), std::string("Gr\xFC\xDF"
                                                                 "e 5 \x80"));
}

TEST(Codepage, ThePrintableFormShowsControlCharactersAsPictures) {
    // The length 9 is given because the string would otherwise end at its zero byte.
    EXPECT_EQ(platform::cp1252_to_printable_utf8(std::string("a\0b\nc\td\x1F\x7F", 9)),
              "a␀b␊c␉d␟␡");
    std::string uebrige;
    for (int b = 0x20; b < 256; ++b)
        if (b != 0x7F) uebrige += static_cast<char>(b);
    EXPECT_EQ(platform::cp1252_to_printable_utf8(uebrige), platform::cp1252_to_utf8(uebrige));
}

TEST(Codepage, InvalidUtf8IsRefused) {
    struct Fall {
        const char* was;
        std::string bytes;
    };
    const Fall faelle[] = {
        {"overlong slash", "a\xC0\xAF"},
        {"overlong backslash", "\xC1\x9C"},
        {"overlong three bytes", "\xE0\x80\x80"},
        {"overlong four bytes", "\xF0\x80\x81\x81"},
        {"surrogate", "\xED\xA0\x80"},
        {"above U+10FFFF", "\xF4\x90\x80\x80"},
        {"cut off at the end", "ab\xC3"},
        {"stray continuation byte", "\x80"},
        {"missing continuation byte", "\xE2\x82x"},
        {"no Windows-1252 form", "\xE2\x98\x83"},  // U+2603
    };
    for (const Fall& f : faelle) EXPECT_FALSE(platform::utf8_to_cp1252(f.bytes)) << f.was;
}

TEST(Codepage, TheLossyFormPutsAQuestionMarkForWhatHasNoByte) {
    EXPECT_EQ(platform::utf8_to_cp1252_lossy("Grüße €"), "Gr\xFC\xDF" "e \x80");
    // A snowman and an emoji are one character each; each bad byte is one.
    EXPECT_EQ(platform::utf8_to_cp1252_lossy("a\xE2\x98\x83" "b\xF0\x9F\x98\x80" "c"), "a?b?c");
    // C0 and AF count as one bad byte each and the cut-off C3 as a third, hence three marks.
    EXPECT_EQ(platform::utf8_to_cp1252_lossy("x\xC0\xAFy\xC3"), "x??y?");
}

TEST(Codepage, NextUtf8StepsOverOneCharacterAndStaysOnABadOne) {
    std::string s =
        "\xE2\x82\xAC"
        "a\xC0\xAF";
    std::size_t i = 0;
    EXPECT_EQ(platform::next_utf8(s, i), U'\u20AC');
    EXPECT_EQ(i, 3u);
    EXPECT_EQ(platform::next_utf8(s, i), U'a');
    // The failed call leaves i at 4, on the C0, so a loop over a string has to step past it
    // itself.
    EXPECT_FALSE(platform::next_utf8(s, i));
    EXPECT_EQ(i, 4u);
}

}  // namespace
