// The colour emoji artwork (SVG bodies on a 128-unit square) and the emoji
// characters behind the icon names, read once and shared read-only by all
// threads. Drawing uses one parsed SVG handle per icon and thread.
#pragma once

#include <cairo.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>

namespace assetgen {

struct Box {
    double x = 0, y = 0, w = 0, h = 0;
};

class EmojiArt {
public:
    // npmDir holds node_modules/@iconify-json/noto.
    explicit EmojiArt(const std::filesystem::path& npmDir);

    bool has(const std::string& icon) const { return bodies_.count(icon) != 0; }
    // The emoji text of an icon ("" when unknown), for looking up its names.
    std::string character(const std::string& icon) const;
    // Tight bounds of the drawn shape, in the icon's 128-unit square.
    Box bounds(const std::string& icon) const;
    // Draws the icon so that its tight bounds fill the rectangle (the caller
    // keeps the aspect ratio by using bounds()).
    void draw(cairo_t* cr, const std::string& icon, double x, double y, double w, double h) const;
    // Draws the icon centred in a box, as large as fits, aspect kept.
    void drawFit(cairo_t* cr, const std::string& icon, double x, double y, double w, double h) const;

    const std::string& licenseText() const { return license_; }

private:
    std::string svgDocument(const std::string& icon) const;
    std::unordered_map<std::string, std::string> bodies_;
    std::unordered_map<std::string, std::string> chars_;
    std::string license_;
    mutable std::mutex boundsMutex_;
    mutable std::map<std::string, Box> boundsCache_;
};

}  // namespace assetgen
