#pragma once
// Everything the showcase shows is made here at start-up, so that it needs
// no generated resources:
//  - a 2048 x 1536 landscape, kept in memory (the scroll view's picture);
//  - a sprite sheet, packed here with trimmed and rotated frames and written
//    as a PNG and a property list into a temporary folder: shapes for the
//    batch, the frames of a spinning coin, and the controls' pieces;
//  - a particle description (and its spark picture) in the same folder.
// The fonts come from the system (Debian's DejaVu, Amiri and WenQuanYi).
//
// The folder is removed when the AssetFolder goes.

#include <string>
#include <vector>

#include "engine/Image.h"

namespace showcase {

inline constexpr const char* kLatinFont = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
inline constexpr const char* kArabicFont = "/usr/share/fonts/opentype/fonts-hosny-amiri/Amiri-Regular.ttf";
inline constexpr const char* kCjkFont = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc";

inline constexpr int kMapWidth = 2048;
inline constexpr int kMapHeight = 1536;
inline constexpr int kCoinFrames = 8;

// A private temporary folder, removed with everything in it on destruction.
class AssetFolder {
public:
    AssetFolder() = default;
    ~AssetFolder();
    AssetFolder(const AssetFolder&) = delete;
    AssetFolder& operator=(const AssetFolder&) = delete;

    // Makes the folder under $TMPDIR (or /tmp); false with `error` set.
    bool create(std::string& error);
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

struct ShowcaseAssets {
    engine::Image map;       // the landscape, RGB888
    std::string sheetPlist;  // full paths in the asset folder
    std::string sheetTexture;
    std::string burstPlist;
    std::vector<std::string> shapeFrames;  // frame names of the batch's shapes
};

// The colours the landscape is painted with where nothing else lies over
// it (the screenshot test looks for them).
inline constexpr unsigned char kSkyTop[3] = {38, 64, 140};
inline constexpr unsigned char kMeadow[3] = {92, 158, 70};

// Paints the landscape.
engine::Image paintMap();

// Writes the sheet and the particle description into `folder` and paints the
// map; false with `error` set when a file can't be written.
bool makeAssets(const AssetFolder& folder, ShowcaseAssets& out, std::string& error);

// The frame name of coin picture `i` (0 .. kCoinFrames - 1).
std::string coinFrameName(int i);

}  // namespace showcase
