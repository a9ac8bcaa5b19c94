#pragma once
// UTF-8 to code points for the text engine. Input comes from files written by
// people (string tables, level names), so it is never trusted: every byte
// sequence that is not well-formed UTF-8 becomes one U+FFFD replacement
// character per maximal invalid subpart (overlong forms, surrogates, code
// points above U+10FFFF, stray continuation bytes and truncated sequences),
// and decoding carries on with the next byte.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

constexpr char32_t kReplacementCharacter = U'\uFFFD';

// Decodes `utf8`; `invalidSequences`, when given, receives the number of
// replacement characters that were inserted.
std::u32string decodeUtf8(std::string_view utf8, size_t* invalidSequences = nullptr);

// Encodes code points as UTF-8; values that are not Unicode scalar values
// (surrogates, above U+10FFFF) are written as U+FFFD.
std::string encodeUtf8(std::u32string_view text);

}  // namespace engine
