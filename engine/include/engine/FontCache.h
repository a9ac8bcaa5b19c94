#pragma once
// Loads font files (TrueType, OpenType and collections) once per (file path,
// face index) and hands out one shared Font per pixel size. A missing,
// unreadable or corrupt file gives null and a log line
// "Can't load font file: <path> (<reason>)"; nothing crashes.
//
//     auto font = engine::FontCache::instance().font(fullPath, 45);
//     if (!font) return false;  // the log already says why
//
// Paths are used as given: resolving "fonts/Lucida Bright.ttf" along the
// search paths is the file utilities' job.

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "engine/Font.h"

namespace engine {

namespace text {
class FontFace;
struct FreeTypeLibrary;
}  // namespace text

class FontCache {
public:
    // Font files larger than this are refused rather than read into memory.
    static constexpr size_t kMaxFontFileBytes = size_t(256) << 20;
    static constexpr int kMinPixelSize = 1;
    static constexpr int kMaxPixelSize = 1024;

    FontCache();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // The process-wide cache.
    static FontCache& instance();

    // The face `faceIndex` of the font file at `path` at `pixelSize` pixels
    // per em; null with a log line when the file can't be used or the size
    // is outside [kMinPixelSize, kMaxPixelSize]. Fonts stay valid for as long
    // as someone holds them, even after clear() or the cache's destruction.
    std::shared_ptr<Font> font(const std::string& path, int pixelSize, int faceIndex = 0);

    // Number of faces (files and face indices) loaded, and of sized fonts.
    size_t faceCount() const { return faces_.size(); }
    size_t fontCount() const { return fonts_.size(); }

    // Forgets every face and font; holders keep theirs.
    void clear();

private:
    std::shared_ptr<text::FontFace> face(const std::string& path, int faceIndex);

    std::shared_ptr<text::FreeTypeLibrary> library_;
    std::map<std::pair<std::string, int>, std::shared_ptr<text::FontFace>> faces_;
    std::map<std::tuple<std::string, int, int>, std::shared_ptr<Font>> fonts_;
};

}  // namespace engine
