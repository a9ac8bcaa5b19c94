/*
 * Maps code points to glyph ids through HarfBuzz and renders glyph ids to 8-bit coverage through
 * FreeType. Each font keeps its rendered glyphs in a map with a running byte count, and empties
 * the whole map once the budget is passed. The FreeType face is shared by fonts of different
 * sizes, so a font must activate its own size object before loading a glyph.
 */
#include "engine/Font.h"

#include <algorithm>
#include <cstdlib>

#include "text/FontFace.h"

namespace engine {

namespace {

// A glyph bitmap bigger than this (a broken font, or a huge size) is not kept.
constexpr size_t kMaxGlyphPixels = size_t(4096) * 4096;

// Copies any FreeType bitmap into 8-bit coverage, top row first.
bool toCoverage(FT_Library library, const FT_Bitmap& source, GlyphBitmap& out) {
    // A glyph without ink, such as a space, is a success with an empty bitmap.
    if (source.width == 0 || source.rows == 0) return true;
    if (size_t(source.width) * source.rows > kMaxGlyphPixels) return false;
    FT_Bitmap gray;
    FT_Bitmap_Init(&gray);
    const FT_Bitmap* bitmap = &source;
    if (source.pixel_mode != FT_PIXEL_MODE_GRAY) {
        if (FT_Bitmap_Convert(library, &source, &gray, 1) != 0) {
            FT_Bitmap_Done(library, &gray);
            return false;
        }
        bitmap = &gray;
    }
    // Stretches the source's gray levels to 0..255. A converted one-bit bitmap has 2 levels, so
    // its 1 becomes 1 * 255 / 1 = 255; with 16 levels, 5 becomes 5 * 255 / 15 = 85.
    const int levels = bitmap->num_grays > 1 ? bitmap->num_grays - 1 : 1;
    out.width = int(bitmap->width);
    out.height = int(bitmap->rows);
    out.coverage.resize(size_t(out.width) * size_t(out.height));
    const int pitch = bitmap->pitch;
    for (int row = 0; row < out.height; ++row) {
        // A negative pitch means the rows are stored bottom up.
        const unsigned char* src = pitch >= 0 ? bitmap->buffer + size_t(row) * size_t(pitch)
                                              : bitmap->buffer + size_t(out.height - 1 - row) * size_t(-pitch);
        uint8_t* dst = out.coverage.data() + size_t(row) * size_t(out.width);
        for (int x = 0; x < out.width; ++x)
            dst[x] = levels == 255 ? src[x] : uint8_t(std::min(255, src[x] * 255 / levels));
    }
    FT_Bitmap_Done(library, &gray);
    return true;
}

}  // namespace

// This body runs before the members are destroyed, so the face is still alive when its size object
// is freed.
Font::Impl::~Impl() {
    if (hbFont) hb_font_destroy(hbFont);
    if (size) FT_Done_Size(size);
}

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Font::~Font() = default;

const std::string& Font::path() const { return impl_->face->path(); }
int Font::faceIndex() const { return impl_->face->faceIndex(); }
int Font::pixelSize() const { return impl_->pixelSize; }
const FontMetrics& Font::metrics() const { return impl_->metrics; }

uint32_t Font::glyphIndex(char32_t codepoint) const {
    hb_codepoint_t glyph = 0;
    // Glyph 0 is the font's "missing glyph" entry.
    if (!hb_font_get_nominal_glyph(impl_->hbFont, hb_codepoint_t(codepoint), &glyph)) return 0;
    return glyph;
}

const GlyphBitmap& Font::glyphBitmap(uint32_t glyphId) {
    Impl& d = *impl_;
    auto found = d.glyphs.find(glyphId);
    if (found != d.glyphs.end()) return found->second;
    // Clearing invalidates references returned earlier, so callers must not hold one across a call
    // for another glyph. The check comes before the insert, so the total can pass the budget by
    // one glyph.
    if (d.glyphBytes > Impl::kGlyphCacheBudgetBytes) clearGlyphCache();

    GlyphBitmap bitmap;
    FT_Face face = d.face->ftFace();
    FT_Library library = face->glyph->library;
    FT_Activate_Size(d.size);
    // Outlines only: some CJK fonts carry one-bit bitmaps for small sizes,
    // which would look ragged next to anti-aliased text.
    FT_Error error = FT_Load_Glyph(face, glyphId, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP);
    // The second try allows embedded bitmaps, for glyphs that have no usable outline.
    if (error != 0) error = FT_Load_Glyph(face, glyphId, FT_LOAD_TARGET_LIGHT);
    if (error == 0 && face->glyph->format != FT_GLYPH_FORMAT_BITMAP)
        error = FT_Render_Glyph(face->glyph, FT_RENDER_MODE_LIGHT);
    if (error == 0 && toCoverage(library, face->glyph->bitmap, bitmap)) {
        bitmap.left = face->glyph->bitmap_left;
        bitmap.top = face->glyph->bitmap_top;
    } else {
        // A failed glyph is cached as an empty one, so it isn't rendered again on every use.
        bitmap = GlyphBitmap{};
    }
    d.glyphBytes += bitmap.coverage.size() + sizeof(GlyphBitmap);
    return d.glyphs.emplace(glyphId, std::move(bitmap)).first->second;
}

size_t Font::cachedGlyphCount() const { return impl_->glyphs.size(); }
size_t Font::cachedGlyphBytes() const { return impl_->glyphBytes; }

void Font::clearGlyphCache() {
    impl_->glyphs.clear();
    impl_->glyphBytes = 0;
}

}  // namespace engine
