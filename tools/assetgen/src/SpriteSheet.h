// A sprite sheet: named frames packed on shelves into one texture, written as
// a property list (format 2, untrimmed, unrotated frames) and its .pvr.ccz.
#pragma once

#include "Surface.h"

#include <filesystem>
#include <string>
#include <vector>

namespace assetgen {

class SpriteSheet {
public:
    void add(std::string frameName, Surface picture);
    bool empty() const { return frames_.empty(); }
    const Surface* find(const std::string& frameName) const;

    // Writes dir/base.plist and dir/base.pvr.ccz; when looseDir is not empty,
    // every frame also goes there as its own PNG.
    void write(const std::filesystem::path& dir, const std::string& base,
               const std::filesystem::path& looseDir = {}) const;

private:
    struct Frame {
        std::string name;
        Surface picture;
        int x = 0, y = 0;
    };
    std::vector<Frame> frames_;
};

}  // namespace assetgen
