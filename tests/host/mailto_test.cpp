/*
 * Checks percent-encoding against a table of inputs, then the mailto address that carries an
 * encoded subject and body. The texts are UTF-8 and are encoded byte by byte, so a character
 * outside ASCII gives several escapes.
 */
#include <gtest/gtest.h>

#include "host/desktop/MailtoAddress.h"

namespace {

// A plain C string ends at its first NUL, so the case with a NUL inside is checked apart from the
// table.
struct EncodeCase {
    const char* text;
    const char* encoded;
};

TEST(PercentEncode, EncodesEverythingButUnreservedCharacters) {
    const EncodeCase cases[] = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b", "a%20b"},
        {"Tom & Jerry", "Tom%20%26%20Jerry"},
        {"why?", "why%3F"},
        {"#1", "%231"},
        {"100%", "100%25"},
        {"a+b=c", "a%2Bb%3Dc"},
        {"x/y:z@w", "x%2Fy%3Az%40w"},
        {"\"<>\\^`{|}", "%22%3C%3E%5C%5E%60%7B%7C%7D"},
        {"line\nbreak\t", "line%0Abreak%09"},
        {"Gr\xC3\xBC\xC3\x9F"
         "e",
         "Gr%C3%BC%C3%9Fe"},                                                             // Grüße
        {"\xE6\x97\xA5\xE6\x9C\xAC", "%E6%97%A5%E6%9C%AC"},                              // 日本
        {"\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7", "%D9%85%D8%B1%D8%AD%D8%A8%D8%A7"},  // مرحبا
        {"\xF0\x9F\x8E\xAE", "%F0%9F%8E%AE"},                                            // an emoji, four bytes
        {"\xFF\x00z", "%FF"},                                                            // stops at the C string's NUL
    };
    for (const EncodeCase& c : cases) EXPECT_EQ(host::percentEncode(c.text), c.encoded) << c.text;
    EXPECT_EQ(host::percentEncode(std::string_view("a\0b", 3)), "a%00b");
}

TEST(MailtoAddress, CarriesSubjectAndBodyWithoutRecipient) {
    // The &, = and # of the inner address must be escaped, or they would end the body field early.
    EXPECT_EQ(host::mailtoAddress("Play this!", "Find them all: https://example.org/?a=1&b=2#top"),
              "mailto:?subject=Play%20this%21"
              "&body=Find%20them%20all%3A%20https%3A%2F%2Fexample.org%2F%3Fa%3D1%26b%3D2%23top");
    EXPECT_EQ(host::mailtoAddress("", ""), "mailto:?subject=&body=");
}

TEST(MailtoAddress, SendsEveryLineBreakOfTheBodyAsCrLf) {
    // In the body "\r\n" counts as one break and "\n\n" as two. The subject's "\n" stays a bare
    // %0A.
    EXPECT_EQ(host::mailtoAddress("a\nb", "one\ntwo\r\nthree\rfour\n\n"),
              "mailto:?subject=a%0Ab&body=one%0D%0Atwo%0D%0Athree%0D%0Afour%0D%0A%0D%0A");
}

}  // namespace
