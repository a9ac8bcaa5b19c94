/*
 * Checks the conversion between UTF-8 bytes and UTF-32 text both ways, with most cases on
 * malformed input. Decoding replaces what it can't read with U+FFFD and counts the replacements;
 * encoding writes U+FFFD for values that are not valid characters.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/TextUtf8.h"

using engine::decodeUtf8;
using engine::encodeUtf8;

TEST(TextUtf8, DecodesWellFormedText) {
    // Starts non-zero, so the 0 expected below must have been written by the decoder.
    size_t invalid = 99;
    EXPECT_EQ(decodeUtf8("Aé€😀", &invalid), U"Aé€😀");
    EXPECT_EQ(invalid, 0u);
    EXPECT_EQ(decodeUtf8(""), U"");
    // The explicit length keeps the embedded NUL; a plain literal would end after "a".
    EXPECT_EQ(decodeUtf8(std::string("a\0b", 3)), std::u32string(U"a\0b", 3));
}

TEST(TextUtf8, EachMaximalInvalidSubpartBecomesOneReplacement) {
    struct Case {
        std::string bytes;
        std::u32string text;
        size_t invalid;
    };
    // E2 82 begins a valid sequence, so both bytes share one replacement. 80 can't follow E0, so
    // there each byte gets its own.
    const Case cases[] = {
        {"\x80", U"\uFFFD", 1},  // stray continuation byte
        {"a\xff"
         "b",
         U"a\uFFFDb", 1},                                      // byte that never occurs
        {"\xc0\xaf", U"\uFFFD\uFFFD", 2},                      // overlong "/"
        {"\xe0\x80\xaf", U"\uFFFD\uFFFD\uFFFD", 3},            // overlong three-byte form
        {"\xed\xa0\x80", U"\uFFFD\uFFFD\uFFFD", 3},            // UTF-16 surrogate
        {"\xf4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD", 4},  // above U+10FFFF
        {"\xe2\x82", U"\uFFFD", 1},                            // truncated at the end
        {"\xe2\x82"
         "A",
         U"\uFFFDA", 1},                 // truncated in the middle
        {"\xf0\x9f\x98", U"\uFFFD", 1},  // truncated four-byte form
        {"\xc3\xa9\xc3", U"é\uFFFD", 1},
    };
    for (const Case& c : cases) {
        size_t invalid = 0;
        EXPECT_EQ(decodeUtf8(c.bytes, &invalid), c.text) << testing::PrintToString(c.bytes);
        EXPECT_EQ(invalid, c.invalid) << testing::PrintToString(c.bytes);
    }
}

TEST(TextUtf8, EncodesAndRoundTrips) {
    const std::u32string text = U"Zandrel: بحث 隠す 숨김 😀";
    EXPECT_EQ(decodeUtf8(encodeUtf8(text)), text);
    // A lone surrogate and a value past U+10FFFF both come out as EF BF BD, which is U+FFFD.
    EXPECT_EQ(encodeUtf8(std::u32string(1, char32_t(0xD800))), "\xef\xbf\xbd");
    EXPECT_EQ(encodeUtf8(std::u32string(1, char32_t(0x110000))), "\xef\xbf\xbd");
}
