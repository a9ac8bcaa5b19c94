#include <gtest/gtest.h>

#include "host/jni/JniContext.h"

namespace {

struct TextCase {
    std::string_view utf8;
    std::u16string_view utf16;
};

TEST(JniText, Utf8BecomesUtf16WithReplacementForBrokenBytes) {
    using namespace std::string_view_literals;
    const TextCase cases[] = {
        {""sv, u""sv},
        {"plain ASCII"sv, u"plain ASCII"sv},
        {"Gr\xC3\xBC\xC3\x9F"
         "e"sv,
         u"Gr\u00FC\u00DFe"sv},
        {"\xE6\x97\xA5\xE6\x9C\xAC"sv, u"\u65E5\u672C"sv},
        {"\xF0\x9F\x8E\xAE!"sv, u"\U0001F3AE!"sv},  // supplementary: a surrogate pair
        {"a\0b"sv, u"a\0b"sv},                      // NUL is kept
        {"\xFF"
         "x"sv,
         u"\uFFFDx"sv},               // not a lead byte
        {"\xC3"sv, u"\uFFFD"sv},      // cut short at the end
        {"\xC3(x"sv, u"\uFFFD(x"sv},  // cut short before ASCII
        {"\xE6\x97"
         "A"sv,
         u"\uFFFD\uFFFDA"sv},                                   // two bytes of three
        {"\xC0\xAF"sv, u"\uFFFD\uFFFD"sv},                      // overlong '/'
        {"\xE0\x80\xAF"sv, u"\uFFFD\uFFFD\uFFFD"sv},            // overlong, three bytes
        {"\xED\xA0\x80"sv, u"\uFFFD\uFFFD\uFFFD"sv},            // a surrogate written as UTF-8
        {"\xF4\x90\x80\x80"sv, u"\uFFFD\uFFFD\uFFFD\uFFFD"sv},  // above U+10FFFF
        {"\xF4\x8F\xBF\xBF"sv, u"\U0010FFFF"sv},                // the last code point
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(host::jni::utf8ToUtf16(c.utf8), c.utf16) << testing::PrintToString(std::string(c.utf8));
    }
}

}  // namespace
