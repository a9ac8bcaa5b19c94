/*
 * Hands out shared fonts, one for each path, face index and pixel size, built on faces that are
 * shared by path and face index. A font request checks the size range, looks in fonts_, then gets
 * the face and adds a FreeType size object and a scaled HarfBuzz font to it. Only successes are
 * cached, so a failed load is tried and logged again on the next request.
 */
#include "engine/FontCache.h"

#include <cmath>

#include "engine/Log.h"
#include "text/FontFace.h"

namespace engine {

namespace {

// Whole-pixel line metrics from the font's horizontal extents; FreeType's
// size metrics stand in when the font's own are unusable.
FontMetrics lineMetrics(hb_font_t* hbFont, FT_Size size, int pixelSize) {
    // Both libraries give 26.6 values here, hence the division by 64. Descenders are negative
    // below the baseline and are flipped: extents of 1216 and -320 give 19 and 5 pixels.
    float ascender = 0, descender = 0, gap = 0;
    hb_font_extents_t extents{};
    if (hb_font_get_h_extents(hbFont, &extents) && extents.ascender - extents.descender > 0) {
        ascender = float(extents.ascender) / 64.f;
        descender = float(-extents.descender) / 64.f;
        gap = float(extents.line_gap) / 64.f;
    } else if (size->metrics.ascender - size->metrics.descender > 0) {
        ascender = float(size->metrics.ascender) / 64.f;
        descender = float(-size->metrics.descender) / 64.f;
        // FreeType's height is the full line distance, so the gap is what remains after ascender
        // and descender.
        gap = std::fmax(0.f, float(size->metrics.height) / 64.f - ascender - descender);
    } else {
        ascender = float(pixelSize) * 0.8f;
        descender = float(pixelSize) * 0.2f;
    }
    FontMetrics m;
    // Rounding up keeps partly covered pixel rows inside the line; the line height is at least 1,
    // so lines still advance with degenerate metrics.
    m.ascent = std::ceil(std::fmax(0.f, ascender));
    m.descent = std::ceil(std::fmax(0.f, descender));
    m.lineGap = std::round(std::fmax(0.f, gap));
    m.lineHeight = std::fmax(1.f, m.ascent + m.descent + m.lineGap);
    return m;
}

}  // namespace

FontCache::FontCache() : library_(std::make_shared<text::FreeTypeLibrary>()) {}
FontCache::~FontCache() = default;

FontCache& FontCache::instance() {
    static FontCache cache;
    return cache;
}

std::shared_ptr<text::FontFace> FontCache::face(const std::string& path, int faceIndex) {
    auto key = std::make_pair(path, faceIndex);
    auto found = faces_.find(key);
    if (found != faces_.end()) return found->second;
    std::string error;
    auto face = text::FontFace::load(library_, path, faceIndex, kMaxFontFileBytes, error);
    if (!face) {
        if (faceIndex == 0) logLine("text", "Can't load font file: %s (%s)", path.c_str(), error.c_str());
        else logLine("text", "Can't load font file: %s, face %d (%s)", path.c_str(), faceIndex, error.c_str());
        return nullptr;
    }
    faces_.emplace(std::move(key), face);
    return face;
}

std::shared_ptr<Font> FontCache::font(const std::string& path, int pixelSize, int faceIndex) {
    if (pixelSize < kMinPixelSize || pixelSize > kMaxPixelSize) {
        logLine("text", "Can't use font size %d for %s (allowed: %d to %d)", pixelSize, path.c_str(), kMinPixelSize,
                kMaxPixelSize);
        return nullptr;
    }
    auto key = std::make_tuple(path, faceIndex, pixelSize);
    auto found = fonts_.find(key);
    if (found != fonts_.end()) return found->second;

    auto faceData = face(path, faceIndex);
    if (!faceData) return nullptr;

    auto impl = std::make_unique<Font::Impl>();
    impl->face = faceData;
    impl->pixelSize = pixelSize;
    FT_Face ft = faceData->ftFace();
    FT_Error error = FT_New_Size(ft, &impl->size);
    // FT_Set_Pixel_Sizes changes the face's active size, so the new size object must be activated
    // first; otherwise another font's size would be altered. On failure, impl's destructor frees
    // what was made.
    if (error == 0) error = FT_Activate_Size(impl->size);
    if (error == 0) error = FT_Set_Pixel_Sizes(ft, 0, FT_UInt(pixelSize));
    if (error != 0) {
        logLine("text", "Can't set font size %d for %s", pixelSize, path.c_str());
        return nullptr;
    }
    impl->hbFont = hb_font_create(faceData->hbFace());
    // Positions in 1/64 pixel, as FreeType's 26.6 numbers.
    hb_font_set_scale(impl->hbFont, pixelSize * 64, pixelSize * 64);
    // Must follow hb_font_set_scale, because the extents are reported in that scale.
    impl->metrics = lineMetrics(impl->hbFont, impl->size, pixelSize);

    std::shared_ptr<Font> font(new Font(std::move(impl)));
    fonts_.emplace(std::move(key), font);
    return font;
}

void FontCache::clear() {
    // Fonts still held by callers keep working, since each shares ownership of its face; later
    // requests build new objects.
    fonts_.clear();
    faces_.clear();
}

}  // namespace engine
