#pragma once
// Engine-internal: where a line may break. A small rule set rather than the
// whole Unicode line-breaking algorithm: after spaces, after hyphens inside
// a word, and on either side of a CJK character (Chinese and Japanese have
// no spaces; Korean may break between syllables), except before closing
// punctuation and after opening punctuation.

#include <cstddef>
#include <string>

namespace engine::text {

// Spaces that separate words: they offer a break after them and take no
// room at the end of a line. The no-break space is not one of them.
bool isBreakSpace(char32_t c);

// Ideographs, kana, Hangul syllables, CJK symbols and full-width forms.
bool isCjk(char32_t c);

// True when a line may end just before text[i], for start < i < end of the
// paragraph that holds it.
bool canBreakBefore(const std::u32string& text, size_t start, size_t i);

}  // namespace engine::text
