#pragma once
// Lays out a UTF-8 text in one font: bidirectional reordering, shaping,
// line breaking and alignment inside a layout box. It only measures and
// places glyphs; renderText (TextRenderer.h) turns the result into pixels,
// and a build without a display can measure labels with the same code.
//
// Coordinates are pixels with the origin at the top-left corner of the
// layout and y pointing DOWN, like image rows (a label node flips them into
// the engine's y-up space).
//
// What the layout does:
// - One font for the whole text: characters it lacks show its missing glyph.
// - Invalid UTF-8 becomes U+FFFD. "\r\n", "\r" and "\n" end a line; a tab is
//   a space; other control characters are dropped.
// - Each paragraph (text between line ends) takes its direction from its
//   first strong character (Arabic or Hebrew text runs right to left; text
//   without any strong character runs left to right). Each line is
//   reordered for display, and every run of one script and one direction is
//   shaped on its own, so Arabic letters join and Latin digits inside Arabic
//   stay left to right.
// - With a box width, lines wrap after spaces, after hyphens and between
//   two CJK characters (ideographs, kana, Hangul), but not before closing
//   or after opening punctuation. A word wider than the box is broken
//   between characters as a last resort; a single character wider than the
//   box stands alone on its line. Spaces at the end of a line take no room.
// - Horizontal alignment is relative to the box (without a box width, to
//   the widest line), whatever the paragraph's direction: Left always means
//   the left edge of the box, also for Arabic.
// - Line height comes from the font (FontMetrics::lineHeight); a line's
//   baseline is its top plus the font's ascent.
// - Vertical alignment places the block of lines inside the box height
//   when the box has one. Text taller than the box is not cut: the lines
//   keep their places and overflow (below the box for Top, both ways for
//   Center, above it for Bottom). A rendered image is the layout's size, so
//   it shows only what lies inside the box.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Font.h"
#include "engine/Types.h"

namespace engine {

enum class TextHAlign : uint8_t { Left, Center, Right };
enum class TextVAlign : uint8_t { Top, Center, Bottom };

struct TextStyle {
    TextStyle() = default;
    TextStyle(Size dimensions_, TextHAlign hAlign_ = TextHAlign::Left, TextVAlign vAlign_ = TextVAlign::Top,
              std::string language_ = {})
        : dimensions(dimensions_), hAlign(hAlign_), vAlign(vAlign_), language(std::move(language_)) {}

    // The layout box. Width 0: no wrapping, the layout is as wide as its
    // widest line. Height 0: the layout is as tall as its lines.
    Size dimensions;
    TextHAlign hAlign = TextHAlign::Left;
    TextVAlign vAlign = TextVAlign::Top;
    // Optional BCP 47 language tag for shaping ("ja", "zh-Hans", "ar"); it
    // picks the glyph forms that language prefers, where the font has them.
    std::string language;
};

struct PlacedGlyph {
    uint32_t glyphId = 0;
    uint32_t cluster = 0;  // index into TextLayout::text of the first character it shows
    float x = 0;           // glyph origin (pen position on the baseline)
    float y = 0;           // the baseline, y down
    float advance = 0;
    uint32_t line = 0;
    bool rightToLeft = false;  // direction of the run it was shaped in
};

struct TextLine {
    size_t start = 0;  // [start, end) in TextLayout::text; trailing spaces included,
    size_t end = 0;    // the line break itself excluded
    float x = 0;       // left edge of the line after alignment
    float width = 0;   // advance width, trailing spaces excluded
    float top = 0;     // top of the line box, y down
    float baseline = 0;
    bool rightToLeft = false;  // direction of its paragraph
    size_t firstGlyph = 0;     // its glyphs, left to right: glyphs[firstGlyph, +glyphCount)
    size_t glyphCount = 0;
};

struct TextLayout {
    std::shared_ptr<Font> font;
    std::u32string text;  // the text as laid out, after the clean-up above
    // The layout's size: the box where it has one, else the tight size of
    // the text: as wide as the widest line, widened (and the text moved
    // right) where glyph ink hangs over a line's ends, rounded up to whole
    // pixels; as tall as lines × lineHeight.
    Size size;
    // The union of the glyphs' ink boxes (from the font's outlines, without
    // rendering), empty when nothing shows. It may reach outside `size` when
    // a box is too small or ink rises above the ascent.
    Rect inkBounds;
    float lineHeight = 0;
    float ascent = 0;
    float descent = 0;
    std::vector<TextLine> lines;      // an empty text has none; "a\n" has two
    std::vector<PlacedGlyph> glyphs;  // line by line, left to right

    bool empty() const { return glyphs.empty(); }
};

// Lays out `utf8` in `font`. A null font gives an empty layout with a log line.
TextLayout layoutText(const std::shared_ptr<Font>& font, std::string_view utf8, const TextStyle& style = {});

// The size layoutText would give, for measuring without keeping the glyphs.
Size measureText(const std::shared_ptr<Font>& font, std::string_view utf8, const TextStyle& style = {});

}  // namespace engine
