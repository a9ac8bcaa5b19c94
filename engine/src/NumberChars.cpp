/*
 * Converts float and double to and from text with the interface of std::from_chars and
 * std::to_chars, using those where the library has them for floating point and the C library
 * elsewhere. In the C path a scanner first finds how far a number reaches, and just that stretch
 * goes to strtof or strtod. Writing leans on the same reader: it prints with more and more digits
 * until the text reads back as the same value.
 */
#include "engine/NumberChars.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <version>

namespace engine {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The word must be given in lower case, because setting bit 0x20 folds the text's letters alone.
bool startsWithWord(const char* p, const char* last, const char* word) {
    const size_t n = std::strlen(word);
    if (size_t(last - p) < n) return false;
    for (size_t i = 0; i < n; ++i)
        if ((p[i] | 0x20) != word[i]) return false;
    return true;
}

// The end of the longest decimal number at `first` in from_chars' general
// form ([-] digits [. digits] [e [+-] digits], inf, infinity, nan), or
// `first` when there is none.
const char* numberEnd(const char* first, const char* last) {
    const char* p = first;
    if (p < last && *p == '-') ++p;
    // The longer word is tried first, since "inf" also matches the start of "infinity" and would
    // end it after three characters.
    if (startsWithWord(p, last, "infinity")) return p + 8;
    if (startsWithWord(p, last, "inf")) return p + 3;
    if (startsWithWord(p, last, "nan")) {
        const char* q = p + 3;
        // The bracketed part counts when it is closed: "nan(1)" is taken whole, while "nan(1" ends
        // after "nan".
        if (q < last && *q == '(') {
            const char* r = q + 1;
            while (r < last && (isDigit(*r) || ((*r | 0x20) >= 'a' && (*r | 0x20) <= 'z') || *r == '_')) ++r;
            if (r < last && *r == ')') return r + 1;
        }
        return q;
    }
    const char* digitsStart = p;
    while (p < last && isDigit(*p)) ++p;
    bool digits = p > digitsStart;
    if (p < last && *p == '.') {
        const char* fraction = ++p;
        while (p < last && isDigit(*p)) ++p;
        digits = digits || p > fraction;
    }
    // One digit on either side of the point is enough: "5." and ".5" are numbers, "." and "-" are
    // not.
    if (!digits) return first;
    if (p < last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q < last && (*q == '+' || *q == '-')) ++q;
        const char* exponent = q;
        while (q < last && isDigit(*q)) ++q;
        // An exponent without digits is left out, so "1e+" ends after the 1.
        if (q > exponent) p = q;
    }
    return p;
}

template <typename T>
std::from_chars_result parse(const char* first, const char* last, T& value) {
    const char* end = numberEnd(first, last);
    if (end == first) return {first, std::errc::invalid_argument};
    // strtof and strtod need a terminating zero, which the caller's range need not have.
    const std::string text(first, end);
    errno = 0;
    char* stop = nullptr;
    const T parsed =
        sizeof(T) == sizeof(float) ? T(std::strtof(text.c_str(), &stop)) : T(std::strtod(text.c_str(), &stop));
    // ERANGE can also come with a tiny nonzero result, which is kept. For a double, "1e999" turns
    // infinite and is refused: value stays untouched, but the returned pointer is still past the
    // number.
    if (errno == ERANGE && (parsed == 0 || std::isinf(parsed))) return {end, std::errc::result_out_of_range};
    value = parsed;
    return {end, std::errc()};
}

// Finds the fewest digits that survive a round trip: 0.25 prints as "0.2" with one digit, which
// reads back differently, then as "0.25", which matches. NaN needs its own branch because it never
// compares equal to itself.
template <typename T>
std::to_chars_result format(char* first, char* last, T value, int maxDigits) {
    char buffer[64];
    int length = 0;
    if (std::isnan(value)) length = std::snprintf(buffer, sizeof buffer, "%s", std::signbit(value) ? "-nan" : "nan");
    else if (std::isinf(value)) length = std::snprintf(buffer, sizeof buffer, "%s", value < 0 ? "-inf" : "inf");
    else
        for (int digits = 1; digits <= maxDigits; ++digits) {
            length = std::snprintf(buffer, sizeof buffer, "%.*g", digits, double(value));
            T back = 0;
            if (parse(buffer, buffer + length, back).ec == std::errc() && back == value) break;
        }
    // Text that does not fit leaves the caller's buffer untouched; text that fits gets no
    // terminating zero.
    if (length < 0 || length > last - first) return {last, std::errc::value_too_large};
    std::memcpy(first, buffer, size_t(length));
    return {first + length, std::errc()};
}

}  // namespace

namespace clib {
std::from_chars_result fromChars(const char* first, const char* last, double& value) {
    return parse(first, last, value);
}
std::from_chars_result fromChars(const char* first, const char* last, float& value) {
    return parse(first, last, value);
}
// 17 significant digits identify every finite double and 9 every finite float.
std::to_chars_result toChars(char* first, char* last, double value) { return format(first, last, value, 17); }
std::to_chars_result toChars(char* first, char* last, float value) { return format(first, last, value, 9); }
}  // namespace clib

#if defined(__cpp_lib_to_chars)
std::from_chars_result floatFromChars(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}
std::from_chars_result floatFromChars(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value);
}
std::to_chars_result floatToChars(char* first, char* last, double value) { return std::to_chars(first, last, value); }
std::to_chars_result floatToChars(char* first, char* last, float value) { return std::to_chars(first, last, value); }
#else
std::from_chars_result floatFromChars(const char* first, const char* last, double& value) {
    return clib::fromChars(first, last, value);
}
std::from_chars_result floatFromChars(const char* first, const char* last, float& value) {
    return clib::fromChars(first, last, value);
}
std::to_chars_result floatToChars(char* first, char* last, double value) { return clib::toChars(first, last, value); }
std::to_chars_result floatToChars(char* first, char* last, float value) { return clib::toChars(first, last, value); }
#endif

}  // namespace engine
