/*
 * Turns a finished text layout into an RGBA image of one colour. Both public functions end in the
 * same routine, which sizes the image from the layout, merges the glyph bitmaps into a one-byte
 * coverage mask, then writes the colour with that mask as alpha. Glyph bitmaps are copied
 * unscaled, so the font passed in must already be rasterised for the given scale.
 */
#include "engine/TextRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace engine {

namespace {

Image render(const TextLayout& layout, float scale, Font* font, Color4B color) {
    Image image;
    image.format = PixelFormat::RGBA8888;
    image.premultipliedAlpha = false;
    const float w = std::ceil(layout.size.width * scale), h = std::ceil(layout.size.height * scale);
    // Written as a negation so that NaN sizes are rejected too.
    if (!(w >= 1 && h >= 1)) return image;
    // Checked while still floating point, since converting an out-of-range float to int is
    // undefined.
    if (w > float(kMaxTextImageSide) || h > float(kMaxTextImageSide) ||
        double(w) * double(h) > double(kMaxTextImagePixels)) {
        logLine("text", "Text image of %.0f x %.0f pixels is too large to render", double(w), double(h));
        return image;
    }
    const int width = int(w), height = int(h);

    // Coverage first, in one byte per pixel; overlapping glyphs (Arabic
    // joins, marks) combine as "over" so that a seam never doubles up.
    std::vector<uint8_t> coverage(size_t(width) * size_t(height), 0);
    if (font) {
        for (const PlacedGlyph& glyph : layout.glyphs) {
            const GlyphBitmap& bitmap = font->glyphBitmap(glyph.glyphId);
            if (bitmap.empty()) continue;
            const int x0 = int(std::lround(glyph.x * scale)) + bitmap.left;
            const int y0 = int(std::lround(glyph.y * scale)) - bitmap.top;
            // Clips to the image: with x0 = -3, a bitmap 10 wide and an image 5 wide, columns 3 to
            // 7 are drawn.
            const int colBegin = std::max(0, -x0), colEnd = std::min(bitmap.width, width - x0);
            const int rowBegin = std::max(0, -y0), rowEnd = std::min(bitmap.height, height - y0);
            for (int row = rowBegin; row < rowEnd; ++row) {
                const uint8_t* src = bitmap.coverage.data() + size_t(row) * size_t(bitmap.width);
                uint8_t* dst = coverage.data() + size_t(y0 + row) * size_t(width) + size_t(x0);
                for (int col = colBegin; col < colEnd; ++col) {
                    const unsigned s = src[col];
                    if (s == 0) continue;
                    const unsigned d = dst[col];
                    // Two half-covered pixels of 128 give 128 + 128 - 64 = 192; the result can't
                    // exceed 255.
                    dst[col] = uint8_t(d + s - (d * s + 127) / 255);
                }
            }
        }
    }

    image.width = width;
    image.height = height;
    image.pixels.resize(size_t(width) * size_t(height) * 4);
    uint8_t alpha[256];
    for (unsigned c = 0; c < 256; ++c) alpha[c] = uint8_t((c * color.a + 127) / 255);
    uint8_t* out = image.pixels.data();
    for (size_t i = 0; i < coverage.size(); ++i, out += 4) {
        out[0] = color.r;
        out[1] = color.g;
        out[2] = color.b;
        out[3] = alpha[coverage[i]];
    }
    return image;
}

}  // namespace

Image renderText(const TextLayout& layout, Color4B color) { return render(layout, 1.f, layout.font.get(), color); }

// The layout's glyph ids are looked up in this font, so both fonts must number their glyphs alike.
Image renderText(const TextLayout& layout, float scale, Font& glyphs, Color4B color) {
    if (!(scale > 0) || !std::isfinite(scale)) return Image{};
    return render(layout, scale, &glyphs, color);
}

}  // namespace engine
