#pragma once
// Engine-internal: a font file in memory, opened once by FreeType (for glyph
// outlines and bitmaps) and by HarfBuzz (for shaping), and the per-size
// objects a Font is made of.

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_BITMAP_H
#include <hb.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Font.h"

namespace engine::text {

struct FreeTypeLibrary {
    FT_Library library = nullptr;
    FreeTypeLibrary();
    ~FreeTypeLibrary();
    FreeTypeLibrary(const FreeTypeLibrary&) = delete;
    FreeTypeLibrary& operator=(const FreeTypeLibrary&) = delete;
};

// One face of one font file. The file's bytes live here, so they outlive
// both the FreeType face and the HarfBuzz blob that read from them.
class FontFace {
public:
    // Null, with `error` set, when the file can't be read or is not a
    // usable scalable font face.
    static std::shared_ptr<FontFace> load(std::shared_ptr<FreeTypeLibrary> library, const std::string& path,
                                          int faceIndex, size_t maxBytes, std::string& error);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& path() const { return path_; }
    int faceIndex() const { return faceIndex_; }
    FT_Face ftFace() const { return ft_; }
    hb_face_t* hbFace() const { return hb_; }

private:
    FontFace() = default;

    std::shared_ptr<FreeTypeLibrary> library_;
    std::string path_;
    int faceIndex_ = 0;
    std::vector<unsigned char> bytes_;
    FT_Face ft_ = nullptr;
    hb_blob_t* blob_ = nullptr;
    hb_face_t* hb_ = nullptr;
};

}  // namespace engine::text

namespace engine {

struct Font::Impl {
    std::shared_ptr<text::FontFace> face;
    FT_Size size = nullptr;       // this font's size object on the shared FreeType face
    hb_font_t* hbFont = nullptr;  // scaled so that positions come out in 1/64 pixel
    int pixelSize = 0;
    FontMetrics metrics;
    std::unordered_map<uint32_t, GlyphBitmap> glyphs;
    size_t glyphBytes = 0;

    // Glyph bitmaps kept per font before the cache starts over.
    static constexpr size_t kGlyphCacheBudgetBytes = size_t(16) << 20;

    ~Impl();
};

}  // namespace engine
