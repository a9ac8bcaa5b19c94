/*
 * Converts between UTF-8 bytes and UTF-32 code points, putting kReplacementCharacter wherever the
 * input is malformed instead of stopping. Decoding counts those substitutions for a caller that
 * passes a counter, while encoding makes them silently. So a round trip restores well-formed text
 * exactly, but damaged text comes back altered.
 */
#include "engine/TextUtf8.h"

#include <cstdint>

namespace engine {

std::u32string decodeUtf8(std::string_view utf8, size_t* invalidSequences) {
    std::u32string out;
    // Each pass of the loop consumes at least one byte and appends one code point, so this is
    // enough for any input.
    out.reserve(utf8.size());
    size_t invalid = 0;
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    const size_t n = utf8.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char b0 = s[i];
        if (b0 < 0x80) {
            out.push_back(b0);
            ++i;
            continue;
        }
        // Lead byte: length and the allowed range of the first continuation
        // byte (this is what rules out overlong forms, surrogates and values
        // above U+10FFFF without decoding them first).
        int length = 0;
        unsigned char lo = 0x80, hi = 0xBF;
        char32_t cp = 0;
        // C0 and C1 are left to the invalid branch: they could only begin overlong forms of ASCII.
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            length = 2;
            cp = b0 & 0x1F;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            length = 3;
            cp = b0 & 0x0F;
            if (b0 == 0xE0) lo = 0xA0;
            // ED 9F BF is U+D7FF, the last value before the surrogates.
            if (b0 == 0xED) hi = 0x9F;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            length = 4;
            cp = b0 & 0x07;
            if (b0 == 0xF0) lo = 0x90;
            if (b0 == 0xF4) hi = 0x8F;
        } else {
            out.push_back(kReplacementCharacter);
            ++invalid;
            ++i;
            continue;
        }
        size_t j = i + 1;
        bool ok = true;
        for (int k = 1; k < length; ++k, ++j) {
            if (j >= n) {
                ok = false;
                break;
            }
            const unsigned char b = s[j];
            const unsigned char min = (k == 1) ? lo : 0x80;
            const unsigned char max = (k == 1) ? hi : 0xBF;
            if (b < min || b > max) {
                ok = false;
                break;
            }
            // E2 82 AC builds up as 0x2, 0x82, 0x20AC.
            cp = (cp << 6) | (b & 0x3F);
        }
        if (ok) {
            out.push_back(cp);
        } else {
            // The maximal subpart (lead byte plus the valid continuation
            // bytes seen so far) becomes one replacement character.
            out.push_back(kReplacementCharacter);
            ++invalid;
        }
        // On failure j rests on the offending byte, which is then read again as a possible lead:
        // E2 82 41 gives one replacement, then "A".
        i = j;
    }
    if (invalidSequences) *invalidSequences = invalid;
    return out;
}

std::string encodeUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : text) {
        // Replaced before the length is chosen, so the substitute is encoded by the same branches.
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacementCharacter;
        if (cp < 0x80) {
            out.push_back(char(cp));
        } else if (cp < 0x800) {
            // U+00E9 becomes C3 A9.
            out.push_back(char(0xC0 | (cp >> 6)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(char(0xE0 | (cp >> 12)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (cp >> 18)));
            out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

}  // namespace engine
