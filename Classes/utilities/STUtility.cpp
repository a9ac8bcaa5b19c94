#include "utilities/STUtility.h"

#include <charconv>
#include <cstdlib>
#include <ctime>
#include "engine/NumberChars.h"

namespace namespaceST {

unsigned int STUtility::getRandom(unsigned int n) {
    float r = float(lrand48()) / 2147483648.0f;
    if (r >= 1.0f) r = 0.0f;
    unsigned int value = static_cast<unsigned int>(r * float(n));
    // Float rounding of r * n can reach n itself for large n; keep the promise.
    return n == 0 ? 0 : (value >= n ? n - 1 : value);
}

float STUtility::parseFloat(std::string_view text) {
    while (!text.empty() &&
           (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' || text.front() == '\r'))
        text.remove_prefix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) return 0.f;  // a second sign
    float value = 0;
    const auto result = engine::fromChars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc()) return 0.f;
    return negative ? -value : value;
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
