#pragma once
// One font face at one pixel size: its line metrics, its character map and
// the anti-aliased bitmaps of its glyphs. Fonts come from a FontCache, which
// loads each font file once and hands out one Font per pixel size.
//
// The pixel size is the em size in pixels (a label "of size 45" sets its
// text on a 45-pixel em). Like the rest of the engine this is meant for the
// main thread only.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Vertical metrics in whole pixels, all positive: ascent above the baseline,
// descent below it, and the line gap the font asks for between lines.
// lineHeight = ascent + descent + lineGap is the distance between baselines.
struct FontMetrics {
    float ascent = 0;
    float descent = 0;
    float lineGap = 0;
    float lineHeight = 0;
};

// An 8-bit coverage bitmap of one glyph. (left, top) is the offset of the
// bitmap's top-left pixel from the glyph origin on the baseline: left to the
// right, top upwards (a glyph that stands on the baseline has top > 0).
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    std::vector<uint8_t> coverage;  // width * height, rows top to bottom

    bool empty() const { return width <= 0 || height <= 0; }
};

class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& path() const;
    int faceIndex() const;
    int pixelSize() const;
    const FontMetrics& metrics() const;

    // The font's glyph for a character, 0 (the "missing glyph") when it has none.
    uint32_t glyphIndex(char32_t codepoint) const;
    bool hasGlyph(char32_t codepoint) const { return glyphIndex(codepoint) != 0; }

    // The glyph's bitmap, rendered on first use and cached. The reference
    // stays valid until the next call that renders a new glyph (the cache
    // may be emptied when it grows past its budget) or clearGlyphCache().
    // An unknown or broken glyph gives an empty bitmap.
    const GlyphBitmap& glyphBitmap(uint32_t glyphId);

    size_t cachedGlyphCount() const;
    size_t cachedGlyphBytes() const;
    void clearGlyphCache();

    // The text engine's own sources reach the FreeType and HarfBuzz objects
    // through this; nothing outside engine/src/text needs it.
    struct Impl;
    Impl& internals() { return *impl_; }

private:
    friend class FontCache;
    explicit Font(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
