#include "text/LineBreakRules.h"

#include <algorithm>
#include <iterator>

namespace engine::text {

namespace {

// Characters that must not begin a line (sorted).
constexpr char32_t kNoBreakBefore[] = {
    U'!',      U'%',      U')',      U',',      U'.',      U':',      U';',      U'?',      U']',      U'}',
    U'\u00BB', U'\u2019', U'\u201D', U'\u2026', U'\u203A', U'\u3001', U'\u3002', U'\u3005', U'\u3009', U'\u300B',
    U'\u300D', U'\u300F', U'\u3011', U'\u3015', U'\u3017', U'\u3019', U'\u301B', U'\u301E', U'\u301F', U'\u3041',
    U'\u3043', U'\u3045', U'\u3047', U'\u3049', U'\u3063', U'\u3083', U'\u3085', U'\u3087', U'\u308E', U'\u3095',
    U'\u3096', U'\u309D', U'\u309E', U'\u30A1', U'\u30A3', U'\u30A5', U'\u30A7', U'\u30A9', U'\u30C3', U'\u30E3',
    U'\u30E5', U'\u30E7', U'\u30EE', U'\u30F5', U'\u30F6', U'\u30FB', U'\u30FC', U'\u30FD', U'\u30FE', U'\uFF01',
    U'\uFF05', U'\uFF09', U'\uFF0C', U'\uFF0E', U'\uFF1A', U'\uFF1B', U'\uFF1F', U'\uFF3D', U'\uFF5D', U'\uFF5E',
    U'\uFF61', U'\uFF63', U'\uFF64',
};

// Characters that must not end a line (sorted).
constexpr char32_t kNoBreakAfter[] = {
    U'(',      U'[',      U'{',      U'\u00AB', U'\u2018', U'\u201C', U'\u2039',
    U'\u3008', U'\u300A', U'\u300C', U'\u300E', U'\u3010', U'\u3014', U'\u3016',
    U'\u3018', U'\u301A', U'\u301D', U'\uFF08', U'\uFF3B', U'\uFF5B', U'\uFF62',
};

template <size_t N>
bool inTable(const char32_t (&table)[N], char32_t c) {
    return std::binary_search(std::begin(table), std::end(table), c);
}

bool isHyphen(char32_t c) { return c == U'-' || c == U'\u2010' || c == U'\u2013'; }

}  // namespace

bool isBreakSpace(char32_t c) {
    return c == U' ' || c == U'\u3000' || c == U'\u1680' || c == U'\u205F' ||
           (c >= U'\u2000' && c <= U'\u200A' && c != U'\u2007');
}

bool isCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x2FFF)        // radicals, ideographic description
           || (c >= 0x3001 && c <= 0x303F)     // CJK symbols and punctuation (not the space)
           || (c >= 0x3040 && c <= 0x30FF)     // hiragana, katakana
           || (c >= 0x3100 && c <= 0x312F)     // bopomofo
           || (c >= 0x3130 && c <= 0x318F)     // Hangul compatibility jamo
           || (c >= 0x3190 && c <= 0x33FF)     // kanbun .. CJK compatibility
           || (c >= 0x3400 && c <= 0x4DBF)     // ideographs, extension A
           || (c >= 0x4E00 && c <= 0x9FFF)     // unified ideographs
           || (c >= 0xAC00 && c <= 0xD7A3)     // Hangul syllables
           || (c >= 0xF900 && c <= 0xFAFF)     // compatibility ideographs
           || (c >= 0xFE30 && c <= 0xFE4F)     // compatibility forms
           || (c >= 0xFF01 && c <= 0xFF60)     // full-width forms
           || (c >= 0xFF61 && c <= 0xFF9F)     // half-width katakana
           || (c >= 0x20000 && c <= 0x3FFFF);  // ideographs, supplementary planes
}

bool canBreakBefore(const std::u32string& text, size_t start, size_t i) {
    if (i <= start || i >= text.size()) return false;
    const char32_t prev = text[i - 1];
    const char32_t cur = text[i];
    if (isBreakSpace(cur)) return false;  // spaces stay with the line they end
    if (isBreakSpace(prev) || prev == U'\u200B') return true;
    if (inTable(kNoBreakBefore, cur) || inTable(kNoBreakAfter, prev)) return false;
    if (isHyphen(prev) && i >= start + 2 && !isBreakSpace(text[i - 2]) && !isHyphen(text[i - 2])) return true;
    return isCjk(prev) || isCjk(cur);
}

}  // namespace engine::text
