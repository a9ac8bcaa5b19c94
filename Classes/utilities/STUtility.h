#pragma once
// Small helpers used across the game.

#include <string>
#include <string_view>

namespace namespaceST {

class STUtility {
public:
    // A number in 0 .. n - 1 drawn from the process's 48-bit generator
    // (seeded at launch with srand48): r * n truncated, r = lrand48() / 2^31
    // as a float, with r taken as 0 when rounding makes it 1. 0 when n is 0.
    static unsigned int getRandom(unsigned int n);
    // A decimal number in a data file (a map coordinate, an animation's
    // delay): leading blanks and one sign allowed, read the same whatever the
    // player's locale; 0 when the text doesn't start with a number.
    static float parseFloat(std::string_view text);
    // false for "", "0", "false" and "FALSE"; true for every other text.
    static bool parseBoolean(const std::string& text);
    // Calendar time in whole seconds since the epoch.
    static long getCurrentTimeSeconds();
    // (to - from) / 3600, truncated toward zero.
    static long getHoursByTimeInterval(long from, long to);
};

}  // namespace namespaceST
