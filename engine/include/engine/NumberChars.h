#pragma once
// std::from_chars and std::to_chars for integers and floating point alike:
// locale-independent, the shortest text that reads back the same value.
// Where the standard library lacks the floating-point forms (the web build's
// does), the C library's strtod and snprintf stand in, in the "C" locale and
// with from_chars' rules: no leading blanks or '+', no hexadecimal, the value
// left untouched when it is out of range.
//
//     double v = 0;
//     auto [end, error] = engine::fromChars(text.data(), text.data() + text.size(), v);
//     char buffer[32];
//     std::string shown(buffer, engine::toChars(buffer, buffer + sizeof buffer, 0.1f).ptr);  // "0.1"

#include <charconv>
#include <system_error>
#include <type_traits>

namespace engine {

std::from_chars_result floatFromChars(const char* first, const char* last, double& value);
std::from_chars_result floatFromChars(const char* first, const char* last, float& value);
std::to_chars_result floatToChars(char* first, char* last, double value);
std::to_chars_result floatToChars(char* first, char* last, float value);

// The stand-ins on the C library, used where the standard library lacks the
// floating-point forms; public so that tests hold them to the standard's.
namespace clib {
std::from_chars_result fromChars(const char* first, const char* last, double& value);
std::from_chars_result fromChars(const char* first, const char* last, float& value);
std::to_chars_result toChars(char* first, char* last, double value);
std::to_chars_result toChars(char* first, char* last, float value);
}  // namespace clib

template <typename T>
std::from_chars_result fromChars(const char* first, const char* last, T& value) {
    if constexpr (std::is_floating_point_v<T>) return floatFromChars(first, last, value);
    else return std::from_chars(first, last, value);
}

template <typename T>
std::to_chars_result toChars(char* first, char* last, T value) {
    if constexpr (std::is_floating_point_v<T>) return floatToChars(first, last, value);
    else return std::to_chars(first, last, value);
}

}  // namespace engine
