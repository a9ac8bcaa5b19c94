#pragma once
// Small helpers used across the game.

#include <string>

namespace namespaceST {

class STUtility {
public:
    // A number in 0 .. n - 1 drawn from the process's 48-bit generator
    // (seeded at launch with srand48): r * n truncated, r = lrand48() / 2^31
    // as a float, with r taken as 0 when rounding makes it 1. 0 when n is 0.
    static unsigned int getRandom(unsigned int n);
    // false for "", "0", "false" and "FALSE"; true for every other text.
    static bool parseBoolean(const std::string& text);
    // Calendar time in whole seconds since the epoch.
    static long getCurrentTimeSeconds();
    // (to - from) / 3600, truncated toward zero.
    static long getHoursByTimeInterval(long from, long to);
};

}  // namespace namespaceST
