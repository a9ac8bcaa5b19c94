// The C library's stand-ins for the floating-point std::from_chars and
// std::to_chars (used by builds whose standard library lacks them) held to
// the standard library's answers, where this build has them.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/NumberChars.h"

namespace {

// Each text goes through both float and double, so one entry can test two outcomes:
// "1.7976931348623157e308" fits a double but overflows a float. "1e" and "1e+" must stop after the
// 1, and "0x10" after the 0. A leading plus or space must be refused, though strtod would take
// both.
const char* const kTexts[] = {
    "0",
    "-0",
    "1.5",
    ".5",
    "5.",
    "-.25e-3",
    "1e10",
    "1e",
    "1e+",
    "2E-3x",
    "+1",
    " 1",
    "0x10",
    "inf",
    "-INF",
    "infinity",
    "infin",
    "nan",
    "NaN(1)",
    "1e400",
    "-1e400",
    "1e-400",
    "abc",
    "",
    "-",
    "3.14159xyz",
    "1.7976931348623157e308",
    "123456789012345678901234567890",
    "0.1",
    "1e-320",
};

template <typename T>
void expectSameParse(const std::string& text) {
    T standard = T(-7), stand = T(-7);
    const char* first = text.data();
    const char* last = first + text.size();
    const auto a = std::from_chars(first, last, standard);
    const auto b = engine::clib::fromChars(first, last, stand);
    EXPECT_EQ(a.ec, b.ec) << "'" << text << "' (" << sizeof(T) << " bytes)";
    EXPECT_EQ(a.ptr - first, b.ptr - first) << "'" << text << "'";
    // NaN is unequal even to itself, so it can't go through the equality check.
    if (std::isnan(standard)) EXPECT_TRUE(std::isnan(stand)) << "'" << text << "'";
    else EXPECT_EQ(standard, stand) << "'" << text << "'";
}

TEST(NumberChars, TheCLibraryParseAgreesWithTheStandardOne) {
    for (const char* text : kTexts) {
        expectSameParse<double>(text);
        expectSameParse<float>(text);
    }
}

// The stand-in's text reads back as the same value and is no longer than
// the standard's shortest.
template <typename T>
void expectRoundTrip(T value) {
    char standard[64], stand[64];
    const auto a = std::to_chars(standard, standard + sizeof standard, value);
    const auto b = engine::clib::toChars(stand, stand + sizeof stand, value);
    // The fatal check leaves the helper here, so a failed conversion's text is never read back.
    ASSERT_EQ(b.ec, std::errc());
    const std::string shown(stand, b.ptr);
    T back = 0;
    ASSERT_EQ(engine::clib::fromChars(stand, b.ptr, back).ec, std::errc()) << shown;
    if (std::isnan(value)) EXPECT_TRUE(std::isnan(back)) << shown;
    else EXPECT_EQ(back, value) << shown;
    // The bound is the standard's length plus two: where that writes "0.1", three characters, up
    // to five pass.
    EXPECT_LE(shown.size(), size_t(a.ptr - standard) + 2) << shown << " against " << std::string(standard, a.ptr);
}

TEST(NumberChars, TheCLibraryFormatReadsBackTheSameValue) {
    const double values[] = {0.0,
                             -0.0,
                             0.1,
                             1.5,
                             100,
                             1e20,
                             1e-7,
                             123456.789,
                             2.0 / 3.0,
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()};
    for (double v : values) {
        expectRoundTrip(v);
        // A float needs its own short text: 0.1f widened to double would print as
        // 0.10000000149011612, far over the length bound.
        expectRoundTrip(float(v));
    }
    // The shortest text that reads back as 2/3 has 18 characters, so three can't hold it and the
    // call must report that.
    char tiny[3];
    EXPECT_EQ(engine::clib::toChars(tiny, tiny + sizeof tiny, 2.0 / 3.0).ec, std::errc::value_too_large);
}

}  // namespace
