// Text on pictures: shaped by pango (so Arabic joins and runs right to left),
// drawn by cairo, with the game's own three faces loaded from their files.
#pragma once

#include "Languages.h"

#include <cairo.h>

#include <filesystem>
#include <string>

namespace assetgen {

struct FontFiles {
    std::filesystem::path latin;   // Latin and Cyrillic
    std::filesystem::path arabic;  // Arabic
    std::filesystem::path cjk;     // Chinese, Japanese, Korean
    // The Debian faces, or those found in a folder given on the command line.
    static FontFiles locate(const std::filesystem::path& folder);
    const std::filesystem::path& forScript(Script s) const;
};

struct TextStyle {
    double size = 32;                       // pixel height of the em
    double r = 1, g = 1, b = 1, a = 1;      // fill
    double outline = 0;                     // stroke width, 0 for none
    double or_ = 0.2, og = 0.1, ob = 0.05;  // stroke colour
    double shadow = 0;                      // drop-shadow offset, 0 for none
    bool bold = true;
};

// Loads the faces once for the whole process; call before any drawing.
void initText(const FontFiles& fonts);

// Draws one line (or several, at \n) centred on (cx, cy), shrinking the size
// until it fits maxWidth. Returns the size used.
double drawText(cairo_t* cr, const std::string& text, const std::string& lang, double cx, double cy, double maxWidth,
                TextStyle style);
// Width and height of a text at a size.
void measureText(const std::string& text, const std::string& lang, double size, bool bold, double& w, double& h);

}  // namespace assetgen
