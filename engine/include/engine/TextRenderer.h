#pragma once
// Turns a TextLayout into pixels: an RGBA8888 image of the layout's size
// (rounded up to whole pixels) with straight alpha, in which every pixel has
// the text colour and the glyphs' anti-aliased coverage, times the colour's
// alpha, as its alpha. White text (the default) is what a label node tints
// with its own colour. Glyph bitmaps are cached by the font, so rendering
// the same text again costs only the blending.
//
//     auto layout = engine::layoutText(font, "Score: 5000", {{300, 0}, engine::TextHAlign::Center});
//     engine::Image image = engine::renderText(layout);

#include "engine/Image.h"
#include "engine/TextLayout.h"
#include "engine/Types.h"

namespace engine {

// Images larger than this on either side, or in area, are refused (empty
// image and a log line): no texture could hold them.
constexpr int kMaxTextImageSide = 8192;
constexpr long kMaxTextImagePixels = 16L << 20;

// An empty layout size gives an empty image (0 × 0). Ink that falls outside
// the layout's rectangle is cut off.
Image renderText(const TextLayout& layout, Color4B color = {255, 255, 255, 255});

// The same layout drawn `scale` times larger, for a screen that shows it
// larger: the picture is ceil(size x scale) pixels, every glyph sits at its
// position times `scale`, and its bitmap comes from `glyphs`, the layout's
// face at about scale times its pixel size. The lines and places stay those
// of the layout; only the detail of the glyphs grows.
Image renderText(const TextLayout& layout, float scale, Font& glyphs, Color4B color = {255, 255, 255, 255});

}  // namespace engine
