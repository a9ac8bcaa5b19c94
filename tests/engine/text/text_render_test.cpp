/*
 * Lays out short texts with real fonts, renders them to RGBA images and checks the pixels. The
 * path is the same throughout: a font comes from a cache, layoutText places its glyphs, and
 * renderText turns that layout into an image whose alpha is scanned for ink. Exact alpha, size and
 * colour are checked where they can be known beforehand; elsewhere it is enough that ink is
 * present, absent or the same as before.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "TextTestSupport.h"
#include "engine/FontCache.h"
#include "engine/Log.h"
#include "engine/TextLayout.h"
#include "engine/TextRenderer.h"

using namespace engine;
using texttest::loadFont;

namespace {

uint8_t alphaAt(const Image& image, int x, int y) {
    // Four bytes per pixel, alpha last. Nothing is range-checked, so x and y must lie inside the
    // image. In a 200 x 80 image, (199, 79) gives (79 * 200 + 199) * 4 + 3 = 63999, the last of
    // 64000 bytes.
    return image.pixels[(size_t(y) * size_t(image.width) + size_t(x)) * 4 + 3];
}

// Maximum alpha inside [x0, x1) x [y0, y1), clipped to the image.
int maxAlpha(const Image& image, int x0, int y0, int x1, int y1) {
    // A region that is empty or wholly off the image also gives 0, so a check for no ink means
    // something only once the image size has been asserted.
    int best = 0;
    for (int y = std::max(0, y0); y < std::min(image.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(image.width, x1); ++x)
            best = std::max(best, int(alphaAt(image, x, y)));
    return best;
}

}  // namespace

TEST(TextRenderer, InkWhereTheGlyphsAreAndNoneInAnEmptyCorner) {
    FontCache cache;
    auto font = loadFont(cache, texttest::kSerif, 32);
    ASSERT_TRUE(font);
    TextLayout layout = layoutText(font, "Hi", {{200, 80}, TextHAlign::Left, TextVAlign::Top});
    Image image = renderText(layout);
    ASSERT_EQ(image.width, 200);
    ASSERT_EQ(image.height, 80);
    EXPECT_EQ(image.format, PixelFormat::RGBA8888);
    EXPECT_FALSE(image.premultipliedAlpha);
    ASSERT_EQ(image.pixels.size(), size_t(200 * 80 * 4));

    // The stem of the "H" stands between the baseline and the cap height.
    const TextLine& line = layout.lines[0];
    const int baseline = int(line.baseline);
    // The second glyph's x closes the region on the right, and the baseline row itself is
    // excluded. 255 needs at least one pixel that the stem covers fully.
    EXPECT_EQ(maxAlpha(image, 0, baseline - 20, int(layout.glyphs[1].x), baseline), 255);
    // Right of the text and below the line: nothing.
    EXPECT_EQ(maxAlpha(image, int(line.width) + 4, 0, 200, 80), 0);
    // The cast drops the fraction: a line bottom at 36.4 becomes 36, a row the line still partly
    // covers, so the check starts at 37.
    EXPECT_EQ(maxAlpha(image, 0, int(line.top + layout.lineHeight) + 1, 200, 80), 0);
    EXPECT_EQ(alphaAt(image, 199, 79), 0);
    // White text: every pixel carries the colour, coverage is in alpha only.
    for (size_t i = 0; i < image.pixels.size(); i += 4) {
        // ASSERT stops at the first wrong pixel; EXPECT could report all 16000.
        ASSERT_EQ(image.pixels[i], 255);
        ASSERT_EQ(image.pixels[i + 1], 255);
        ASSERT_EQ(image.pixels[i + 2], 255);
    }
}

TEST(TextRenderer, TextColourAndItsAlphaAreApplied) {
    FontCache cache;
    auto font = loadFont(cache, texttest::kSerif, 24);
    ASSERT_TRUE(font);
    TextLayout layout = layoutText(font, "Colour");
    Image image = renderText(layout, {255, 252, 172, 128});
    ASSERT_FALSE(image.empty());
    int maxA = 0;
    for (size_t i = 0; i < image.pixels.size(); i += 4) {
        ASSERT_EQ(image.pixels[i], 255);
        ASSERT_EQ(image.pixels[i + 1], 252);
        ASSERT_EQ(image.pixels[i + 2], 172);
        maxA = std::max(maxA, int(image.pixels[i + 3]));
    }
    // The colour's alpha scales the coverage, so a fully covered pixel has 255 * 128 / 255 = 128
    // and none goes above it.
    EXPECT_EQ(maxA, 128);
}

TEST(TextRenderer, GlyphBitmapsAreCachedAndRenderingAgainGivesTheSamePixels) {
    FontCache cache;
    auto font = loadFont(cache, texttest::kSerif, 22);
    ASSERT_TRUE(font);
    TextLayout layout = layoutText(font, "abcabc");
    Image first = renderText(layout);
    // Six glyphs are placed but only three differ, and repeats share one cache entry.
    EXPECT_EQ(font->cachedGlyphCount(), 3u);
    const size_t bytes = font->cachedGlyphBytes();
    Image second = renderText(layout);
    EXPECT_EQ(font->cachedGlyphCount(), 3u);
    EXPECT_EQ(font->cachedGlyphBytes(), bytes);
    EXPECT_EQ(first.pixels, second.pixels);
    // With the cache emptied, the next render has to make its bitmaps anew, which shows that fresh
    // and cached ones give equal pixels.
    font->clearGlyphCache();
    EXPECT_EQ(font->cachedGlyphCount(), 0u);
    EXPECT_EQ(renderText(layout).pixels, first.pixels);
}

TEST(TextRenderer, EmptyAndOversizedLayoutsGiveEmptyImages) {
    FontCache cache;
    auto font = loadFont(cache, texttest::kSerif, 22);
    ASSERT_TRUE(font);
    EXPECT_TRUE(renderText(layoutText(font, "")).empty());
    EXPECT_TRUE(renderText(TextLayout{}).empty());
    // A box with no text is a blank image of the box's size.
    Image blank = renderText(layoutText(font, "", {{10, 6}}));
    // Must stop here on an empty image, for which maxAlpha would return 0 as well.
    ASSERT_EQ(blank.width, 10);
    EXPECT_EQ(maxAlpha(blank, 0, 0, 10, 6), 0);

    // The capture has to exist before the render to see its message. Logging to stderr is off only
    // around that call, to keep the expected complaint out of the test output. At four bytes a
    // pixel the image would take 40,000,000,000 bytes.
    LogCapture capture;
    setLogToStderr(false);
    Image huge = renderText(layoutText(font, "x", {{100000, 100000}}));
    setLogToStderr(true);
    EXPECT_TRUE(huge.empty());
    EXPECT_TRUE(capture.contains("too large to render"));
}

TEST(TextRenderer, InkOutsideTheBoxIsCutOff) {
    FontCache cache;
    auto font = loadFont(cache, texttest::kSerif, 30);
    ASSERT_TRUE(font);
    // Three lines in a box one line high, aligned to the bottom: the last
    // line shows, the others lie above the image.
    TextLayout layout = layoutText(font, "one\ntwo\nthree", {{120, 35}, TextHAlign::Left, TextVAlign::Bottom});
    ASSERT_EQ(layout.lines.size(), 3u);
    EXPECT_LT(layout.lines[0].top, 0);
    Image image = renderText(layout);
    EXPECT_EQ(image.height, 35);
    EXPECT_GT(maxAlpha(image, 0, 0, 120, 35), 0);
}

// One sample per script: every one must put ink down; with TEXT_SAMPLE_DIR
// set the images are also written there to be looked at.
TEST(TextRenderer, SamplesOfEveryScriptHaveInk) {
    struct Sample {
        const char* name;
        // Points at the shared font name, dereferenced when the sample is loaded.
        const std::string* font;
        const char* text;
        Size box;
        TextHAlign align;
    };
    const Sample samples[] = {
        {"latin", &texttest::kSerif, "Find the hidden objects! 120 s", {0, 0}, TextHAlign::Left},
        {"cyrillic", &texttest::kSerif, "Найдите все предметы", {0, 0}, TextHAlign::Left},
        {"arabic", &texttest::kArabic, "ابحث عن الأشياء المخفية 120", {0, 0}, TextHAlign::Left},
        {"arabic-wrapped",
         &texttest::kArabic,
         "هل تريد حقاً الخروج من اللعبة؟ سيتم حفظ تقدمك",
         {260, 160},
         TextHAlign::Center},
        {"arabic-digits", &texttest::kArabic, "لديك 25 تلميحاً من 100", {0, 0}, TextHAlign::Left},
        {"mixed", &texttest::kArabic, "Level 3: مرحبا بكم (Arabic) end", {0, 0}, TextHAlign::Left},
        {"latin-centred", &texttest::kSerif, "Do you really want to quit the game?", {240, 120}, TextHAlign::Center},
        {"japanese",
         &texttest::kCjk,
         "隠されたアイテムを探してください。時間は百二十秒です。",
         {300, 0},
         TextHAlign::Left},
        {"korean", &texttest::kCjk, "숨겨진 물건을 찾으세요", {0, 0}, TextHAlign::Left},
        {"chinese", &texttest::kCjk, "寻找隐藏的物品", {0, 0}, TextHAlign::Left},
    };
    FontCache cache;
    const char* dir = std::getenv("TEXT_SAMPLE_DIR");
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.name);
        auto font = loadFont(cache, *s.font, 32);
        ASSERT_TRUE(font);
        TextLayout layout = layoutText(font, s.text, {s.box, s.align, TextVAlign::Center});
        Image image = renderText(layout);
        ASSERT_FALSE(image.empty());
        // Below 255 because thin strokes may leave no pixel fully covered.
        EXPECT_GT(maxAlpha(image, 0, 0, image.width, image.height), 200);
        // Glyph 0 is the font's missing-character glyph. It often draws a box, which would pass
        // the ink check.
        for (const PlacedGlyph& g : layout.glyphs) EXPECT_NE(g.glyphId, 0u) << "missing glyph";
        if (dir) {
            // Dark background so that white text shows in a viewer.
            Image view = image;
            for (size_t i = 0; i < view.pixels.size(); i += 4) {
                const unsigned a = view.pixels[i + 3];
                // Blends white over grey 40: alpha 0 gives 40, 128 gives 147, 255 gives 255. Alpha
                // is read before the loop and made opaque after it.
                for (int c = 0; c < 3; ++c) view.pixels[i + size_t(c)] = uint8_t(40 + (215 * a) / 255);
                view.pixels[i + 3] = 255;
            }
            EXPECT_TRUE(texttest::writePng(view, std::string(dir) + "/" + s.name + ".png"));
        }
    }
}
