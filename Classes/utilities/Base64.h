#pragma once
// The base64 codec of the game's stored records.
//
// Encoding is standard base64 (A-Z a-z 0-9 + /, "=" padding to a multiple of
// four, no line breaks). Decoding reads four characters at a time and stops
// at the first "=" or at the first character outside the alphabet (so
// whitespace ends it); a final group of two or three characters gives one or
// two bytes, a single leftover character gives nothing.

#include <cstddef>
#include <string>

std::string base64_encode(const unsigned char* bytes, std::size_t length);
std::string base64_encode(const std::string& bytes);
std::string base64_decode(const std::string& text);
