// The small helpers: booleans from text, hours between two times, random
// numbers from the seeded 48-bit generator.

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ctime>

#include "utilities/STUtility.h"

using namespaceST::STUtility;

// The match is exact, including case and blanks: "False" and "0 " both count as true.
TEST(STUtility, ParseBooleanIsFalseOnlyForFourTexts) {
    for (const char* text : {"", "0", "false", "FALSE"}) EXPECT_FALSE(STUtility::parseBoolean(text)) << text;
    for (const char* text : {"False", "no", "TRUE", "true", "1", " 0", "0 ", "falsey", "00"})
        EXPECT_TRUE(STUtility::parseBoolean(text)) << text;
}

TEST(STUtility, HoursBetweenTimesTruncateTowardZero) {
    struct Case {
        long from, to, hours;
    };
    // -7201 seconds are just over two hours back and give -2, where rounding down would give -3.
    for (Case c : {Case{0, 7199, 1}, Case{0, -3599, 0}, Case{0, 3600, 1}, Case{0, 3599, 0}, Case{100, 100, 0},
                   Case{7200, 0, -2}, Case{0, -7201, -2}, Case{1700000000, 1700086400, 24}})
        EXPECT_EQ(STUtility::getHoursByTimeInterval(c.from, c.to), c.hours) << c.from << " -> " << c.to;
    // The whole range of times, without overflow on the way.
    EXPECT_EQ(STUtility::getHoursByTimeInterval(LONG_MIN, LONG_MAX), long(ULONG_MAX / 3600ul));
    // The span is ULONG_MAX seconds, too large for a long, but its hours fit. The cast comes
    // before the minus, as negating the unsigned quotient would wrap.
    EXPECT_EQ(STUtility::getHoursByTimeInterval(LONG_MAX, LONG_MIN), -long(ULONG_MAX / 3600ul));
}

TEST(STUtility, RandomFollowsTheSeededGeneratorAndStaysInRange) {
    srand48(20240601);
    std::vector<long> draws;
    for (int i = 0; i < 200; ++i) draws.push_back(lrand48());
    // Seeding again replays the draws recorded above, so each getRandom call must use exactly one
    // of them or the rest fall out of step.
    srand48(20240601);
    for (int i = 0; i < 200; ++i) {
        const unsigned n = unsigned(i % 17) + 1;
        float r = float(draws[size_t(i)]) / 2147483648.0f;
        // The largest draws round up to 2^31 as floats and give exactly 1, which would yield n
        // itself, one past the range; they count as 0.
        if (r == 1.0f) r = 0.0f;
        EXPECT_EQ(STUtility::getRandom(n), unsigned(r * float(n))) << i;
    }
    for (int i = 0; i < 1000; ++i) {
        EXPECT_EQ(STUtility::getRandom(1), 0u);
        EXPECT_EQ(STUtility::getRandom(0), 0u);
        EXPECT_LT(STUtility::getRandom(UINT_MAX), UINT_MAX);
    }
}

TEST(STUtility, CurrentTimeIsTheCalendarTime) {
    // The clock may tick during the test, so the result is held between two readings.
    const long before = long(std::time(nullptr));
    const long now = STUtility::getCurrentTimeSeconds();
    EXPECT_GE(now, before);
    EXPECT_LE(now, long(std::time(nullptr)));
}

TEST(STUtility, ParseFloatReadsTheNumbersOfDataFiles) {
    const struct {
        const char* text;
        float value;
    } cases[] = {
        {"0.1", 0.1f},   {"120", 120.f}, {" 1.5", 1.5f}, {"+2.25", 2.25f}, {"-3.5", -3.5f},
        {"4.5px", 4.5f}, {"", 0.f},      {"soon", 0.f},  {"--1", 0.f},     {"1,5", 1.f},
    };
    // Reading stops at the first unfit character, so "1,5" gives 1, and text without a leading
    // number gives 0.
    for (const auto& c : cases) EXPECT_FLOAT_EQ(STUtility::parseFloat(c.text), c.value) << c.text;
}
