#include "utilities/STUtility.h"

#include <cstdlib>
#include <ctime>

namespace namespaceST {

unsigned int STUtility::getRandom(unsigned int n) {
    float r = float(lrand48()) / 2147483648.0f;
    if (r >= 1.0f) r = 0.0f;
    unsigned int value = static_cast<unsigned int>(r * float(n));
    // Float rounding of r * n can reach n itself for large n; keep the promise.
    return n == 0 ? 0 : (value >= n ? n - 1 : value);
}

bool STUtility::parseBoolean(const std::string& text) {
    return !(text.empty() || text == "0" || text == "false" || text == "FALSE");
}

long STUtility::getCurrentTimeSeconds() { return static_cast<long>(std::time(nullptr)); }

long STUtility::getHoursByTimeInterval(long from, long to) {
    // In unsigned arithmetic the difference can't overflow; the quotient is
    // then brought back into range. C++ division truncates toward zero.
    const unsigned long diff = static_cast<unsigned long>(to) - static_cast<unsigned long>(from);
    const bool negative = to < from;
    const unsigned long magnitude = negative ? (0ul - diff) : diff;
    const long hours = static_cast<long>(magnitude / 3600ul);
    return negative ? -hours : hours;
}

}  // namespace namespaceST
