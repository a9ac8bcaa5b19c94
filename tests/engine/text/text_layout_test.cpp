#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "TextTestSupport.h"
#include "engine/FontCache.h"
#include "engine/Log.h"
#include "engine/TextLayout.h"
#include "engine/TextRenderer.h"
#include "engine/TextUtf8.h"

using namespace engine;
using texttest::loadFont;

namespace {

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        serif = loadFont(cache, texttest::kSerif, 20);
        ASSERT_TRUE(serif);
    }

    float advanceOf(const std::string& text) { return layoutText(serif, text).lines.at(0).width; }

    FontCache cache;
    std::shared_ptr<Font> serif;
};

std::u32string lineText(const TextLayout& layout, size_t k) {
    const TextLine& line = layout.lines.at(k);
    return layout.text.substr(line.start, line.end - line.start);
}

// The glyphs showing the character at `cluster` (a cluster may have more than one).
std::vector<const PlacedGlyph*> glyphsOf(const TextLayout& layout, uint32_t cluster) {
    std::vector<const PlacedGlyph*> found;
    for (const PlacedGlyph& g : layout.glyphs)
        if (g.cluster == cluster) found.push_back(&g);
    return found;
}

// The x of the glyph showing the character at `index` (a mark shares its
// base letter's cluster, so this is the cluster that holds the character).
float xOf(const TextLayout& layout, uint32_t index) {
    const PlacedGlyph* best = nullptr;
    for (const PlacedGlyph& g : layout.glyphs)
        if (g.cluster <= index && (!best || g.cluster > best->cluster)) best = &g;
    EXPECT_TRUE(best) << "no glyph for character " << index;
    return best ? best->x : NAN;
}

// Index of the character `c` in the laid-out text (the n-th occurrence).
uint32_t indexOf(const TextLayout& layout, char32_t c, size_t n = 0) {
    size_t pos = layout.text.find(c);
    while (pos != std::u32string::npos && n-- > 0) pos = layout.text.find(c, pos + 1);
    EXPECT_NE(pos, std::u32string::npos);
    return uint32_t(pos);
}

}  // namespace

TEST_F(TextLayoutTest, SingleLineIsOneTightLine) {
    TextLayout layout = layoutText(serif, "Score: 5000");
    ASSERT_EQ(layout.lines.size(), 1u);
    const TextLine& line = layout.lines[0];
    EXPECT_GT(line.width, 50);
    EXPECT_EQ(layout.size.width, std::ceil(line.width));
    EXPECT_EQ(layout.size.height, layout.lineHeight);
    EXPECT_EQ(line.x, 0);
    EXPECT_EQ(line.top, 0);
    EXPECT_EQ(line.baseline, layout.ascent);
    EXPECT_EQ(layout.glyphs.size(), 11u);
    EXPECT_GE(layout.lineHeight, 20);
    EXPECT_EQ(layout.lineHeight, layout.ascent + layout.descent + serif->metrics().lineGap);
    // Glyphs run left to right in text order, advancing by their advances.
    for (size_t i = 1; i < layout.glyphs.size(); ++i) {
        EXPECT_EQ(layout.glyphs[i].cluster, i);
        EXPECT_FLOAT_EQ(layout.glyphs[i].x, layout.glyphs[i - 1].x + layout.glyphs[i - 1].advance);
        EXPECT_EQ(layout.glyphs[i].y, line.baseline);
    }
    EXPECT_EQ(measureText(serif, "Score: 5000"), layout.size);
}

TEST_F(TextLayoutTest, ExplicitLineBreaks) {
    struct Case {
        const char* text;
        std::vector<std::u32string> lines;
    };
    const Case cases[] = {
        {"one\ntwo\nthree", {U"one", U"two", U"three"}},
        {"one\r\ntwo\rthree", {U"one", U"two", U"three"}},
        {"a\n\nb", {U"a", U"", U"b"}},
        {"ends\n", {U"ends", U""}},
        {"\n", {U"", U""}},
        {"tab\there", {U"tab here"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextLayout layout = layoutText(serif, c.text);
        ASSERT_EQ(layout.lines.size(), c.lines.size());
        for (size_t k = 0; k < c.lines.size(); ++k) {
            EXPECT_EQ(lineText(layout, k), c.lines[k]);
            EXPECT_EQ(layout.lines[k].top, float(k) * layout.lineHeight);
            EXPECT_EQ(layout.lines[k].baseline, layout.lines[k].top + layout.ascent);
            if (c.lines[k].empty()) {
                EXPECT_EQ(layout.lines[k].width, 0);
            }
        }
        EXPECT_EQ(layout.size.height, float(c.lines.size()) * layout.lineHeight);
    }
    TextLayout empty = layoutText(serif, "");
    EXPECT_TRUE(empty.lines.empty());
    EXPECT_EQ(empty.size, Size(0, 0));
}

TEST_F(TextLayoutTest, WrapsAtSpacesWithinTheBoxWidth) {
    const std::string text = "Do you really want to quit the game? Your progress will be kept.";
    TextLayout layout = layoutText(serif, text, {{150, 0}});
    ASSERT_GT(layout.lines.size(), 2u);
    EXPECT_EQ(layout.size.width, 150);
    EXPECT_EQ(layout.size.height, float(layout.lines.size()) * layout.lineHeight);
    std::u32string joined;
    for (size_t k = 0; k < layout.lines.size(); ++k) {
        SCOPED_TRACE(k);
        const TextLine& line = layout.lines[k];
        EXPECT_LE(line.width, 150);
        EXPECT_GT(line.width, 0);
        joined += lineText(layout, k);
        if (k + 1 < layout.lines.size()) {
            EXPECT_EQ(layout.text[line.end - 1], U' ');  // broken after a space...
            // ...and greedily: the next word would not have fitted.
            const std::u32string next = lineText(layout, k + 1);
            const std::u32string withNext = lineText(layout, k) + next.substr(0, next.find(U' '));
            EXPECT_GT(advanceOf(encodeUtf8(withNext)), 150);
        }
        // Trailing spaces take no room.
        EXPECT_NEAR(line.width, advanceOf(encodeUtf8(lineText(layout, k))), 0.01);
    }
    EXPECT_EQ(encodeUtf8(joined), text);
    // The same text without a box stays on one line.
    EXPECT_EQ(layoutText(serif, text).lines.size(), 1u);
}

TEST_F(TextLayoutTest, TightSizeTakesInInkHangingOverTheLineEnds) {
    // DejaVu's "j" reaches left of its origin; "a" and "b" stay right of theirs.
    TextLayout plain = layoutText(serif, "ab");
    EXPECT_EQ(plain.lines[0].x, 0);
    EXPECT_GE(plain.inkBounds.minX(), 0);
    TextLayout hanging = layoutText(serif, "jab");
    const float overhang = -layoutText(serif, "j", {{100, 0}}).inkBounds.minX();
    ASSERT_GT(overhang, 0);
    EXPECT_EQ(hanging.lines[0].x, std::ceil(overhang));
    EXPECT_GE(hanging.inkBounds.minX(), 0);
    EXPECT_LE(hanging.inkBounds.maxX(), hanging.size.width);
    EXPECT_EQ(hanging.size.width, std::ceil(hanging.lines[0].x + hanging.lines[0].width));
    // Ink lies between the line's top and bottom, around the baseline.
    EXPECT_LT(hanging.inkBounds.minY(), hanging.lines[0].baseline);
    EXPECT_GT(hanging.inkBounds.maxY(), hanging.lines[0].baseline);  // the tail of the j
    EXPECT_GE(hanging.inkBounds.minY(), 0);
    EXPECT_LE(hanging.inkBounds.maxY(), hanging.size.height);
    // Spaces have no ink.
    EXPECT_EQ(layoutText(serif, "   ").inkBounds, Rect());
    // Every pixel the renderer puts down lies within the image, and the
    // image edges carry it: rendering loses nothing of a tight layout.
    Image image = renderText(hanging);
    int leftmost = image.width;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.pixels[(size_t(y) * size_t(image.width) + size_t(x)) * 4 + 3]) leftmost = std::min(leftmost, x);
    EXPECT_LE(leftmost, 1);
}

TEST_F(TextLayoutTest, TrailingSpacesTakeNoRoom) {
    EXPECT_FLOAT_EQ(advanceOf("abc   "), advanceOf("abc"));
    EXPECT_GT(advanceOf("   abc"), advanceOf("abc"));
}

TEST_F(TextLayoutTest, OverlongWordIsBrokenBetweenCharacters) {
    TextLayout layout = layoutText(serif, "Incomprehensibilities everywhere", {{60, 0}});
    ASSERT_GE(layout.lines.size(), 4u);
    std::u32string joined;
    for (size_t k = 0; k < layout.lines.size(); ++k) {
        EXPECT_LE(layout.lines[k].width, 60);
        EXPECT_GT(layout.lines[k].glyphCount, 0u);
        joined += lineText(layout, k);
    }
    EXPECT_EQ(joined, U"Incomprehensibilities everywhere");
    // A box narrower than one character: one character per line, none lost.
    TextLayout narrow = layoutText(serif, "WWW", {{3, 0}});
    ASSERT_EQ(narrow.lines.size(), 3u);
    for (const TextLine& line : narrow.lines) EXPECT_EQ(line.end - line.start, 1u);
}

TEST_F(TextLayoutTest, HorizontalAndVerticalAlignmentInTheBox) {
    const Size box(300, 100);
    struct Case {
        TextHAlign h;
        TextVAlign v;
    };
    for (TextHAlign h : {TextHAlign::Left, TextHAlign::Center, TextHAlign::Right}) {
        for (TextVAlign v : {TextVAlign::Top, TextVAlign::Center, TextVAlign::Bottom}) {
            SCOPED_TRACE(int(h) * 10 + int(v));
            TextLayout layout = layoutText(serif, "Hint\nPause menu", {box, h, v});
            ASSERT_EQ(layout.lines.size(), 2u);
            EXPECT_EQ(layout.size, box);
            const float textHeight = 2 * layout.lineHeight;
            const float top = v == TextVAlign::Top      ? 0
                              : v == TextVAlign::Center ? (100 - textHeight) / 2
                                                        : 100 - textHeight;
            EXPECT_NEAR(layout.lines[0].top, top, 0.5);
            EXPECT_EQ(layout.lines[1].top, layout.lines[0].top + layout.lineHeight);
            for (const TextLine& line : layout.lines) {
                const float x = h == TextHAlign::Left     ? 0
                                : h == TextHAlign::Center ? (300 - line.width) / 2
                                                          : 300 - line.width;
                EXPECT_NEAR(line.x, x, 0.01);
                EXPECT_NEAR(layout.glyphs[line.firstGlyph].x, x, 1.0);  // first glyph sits at the line's edge
            }
        }
    }
}

TEST_F(TextLayoutTest, BoxWithoutHeightFollowsTheTextAndBoxWithoutWidthTheWidestLine) {
    TextLayout fixedWidth = layoutText(serif, "a\nb", {{200, 0}, TextHAlign::Center, TextVAlign::Bottom});
    EXPECT_EQ(fixedWidth.size, Size(200, 2 * fixedWidth.lineHeight));
    EXPECT_EQ(fixedWidth.lines[0].top, 0);  // no height: vertical alignment has nothing to do
    TextLayout fixedHeight = layoutText(serif, "wide line\nx", {{0, 90}, TextHAlign::Right, TextVAlign::Center});
    const TextLine& wide = fixedHeight.lines[0];
    const TextLine& narrow = fixedHeight.lines[1];
    EXPECT_EQ(fixedHeight.size.width, std::ceil(wide.width));
    EXPECT_EQ(fixedHeight.size.height, 90);
    EXPECT_EQ(wide.x, 0);
    EXPECT_NEAR(narrow.x + narrow.width, wide.x + wide.width, 0.01);  // right edges agree
    // Strange boxes (negative, not a number) count as no box.
    TextLayout odd = layoutText(serif, "x", {{-5, NAN}});
    EXPECT_EQ(odd.size, layoutText(serif, "x").size);
}

TEST_F(TextLayoutTest, TextTallerThanTheBoxOverflowsAsAligned) {
    const std::string text = "1\n2\n3\n4";
    const Size box(100, 30);
    TextLayout top = layoutText(serif, text, {box, TextHAlign::Left, TextVAlign::Top});
    TextLayout center = layoutText(serif, text, {box, TextHAlign::Left, TextVAlign::Center});
    TextLayout bottom = layoutText(serif, text, {box, TextHAlign::Left, TextVAlign::Bottom});
    for (const TextLayout* l : {&top, &center, &bottom}) {
        EXPECT_EQ(l->lines.size(), 4u);
        EXPECT_EQ(l->size, box);
    }
    const float textHeight = 4 * top.lineHeight;
    EXPECT_EQ(top.lines[0].top, 0);
    EXPECT_NEAR(center.lines[0].top, (30 - textHeight) / 2, 0.5);
    EXPECT_EQ(bottom.lines[3].top + bottom.lineHeight, 30);
}

TEST_F(TextLayoutTest, InvalidUtf8IsReplacedNotFatal) {
    LogCapture capture;
    setLogToStderr(false);
    TextLayout layout = layoutText(serif, std::string("ok \xff\xfe \xc3(\xed\xa0\x80 end\xe2\x82", 17));
    setLogToStderr(true);
    EXPECT_TRUE(capture.contains("invalid UTF-8"));
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_EQ(layout.text.substr(0, 3), U"ok ");
    EXPECT_NE(layout.text.find(kReplacementCharacter), std::u32string::npos);
    EXPECT_EQ(layout.text.back(), kReplacementCharacter);
    EXPECT_FALSE(renderText(layout).empty());
    // Control characters and a NUL inside the text show nothing.
    TextLayout controls = layoutText(serif, std::string("a\0b\x07"
                                                        "c",
                                                        5));
    EXPECT_EQ(controls.text, U"abc");
}

TEST_F(TextLayoutTest, LongMixedTextWrapsWithoutLosingCharacters) {
    // Latin, Arabic, digits, ideographs and Hangul, most of them missing from
    // this font (they show its missing glyph), wrapped in a narrow box.
    const std::u32string pieces[] = {U"Level ", U"سلام عليكم ", U"120 ", U"隠された", U"안녕 ", U"(ok) ", U"كلمة"};
    std::u32string text;
    for (int i = 0; text.size() < 1500; ++i) text += pieces[(i * 5) % 7];
    TextLayout layout = layoutText(serif, encodeUtf8(text), {{120, 0}, TextHAlign::Center});
    EXPECT_EQ(layout.text, text);
    ASSERT_GT(layout.lines.size(), 20u);
    std::u32string joined;
    for (size_t k = 0; k < layout.lines.size(); ++k) {
        const TextLine& line = layout.lines[k];
        joined += lineText(layout, k);
        if (line.end - line.start > 1) {
            EXPECT_LE(line.width, 120 + 0.5) << k;
        }
        for (size_t g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g) {
            EXPECT_GE(layout.glyphs[g].cluster, line.start);
            EXPECT_LT(layout.glyphs[g].cluster, line.end);
            EXPECT_EQ(layout.glyphs[g].line, k);
        }
    }
    EXPECT_EQ(joined, text);
    EXPECT_FALSE(renderText(layout).empty());
}

TEST_F(TextLayoutTest, NullFontGivesAnEmptyLayoutAndALogLine) {
    LogCapture capture;
    setLogToStderr(false);
    TextLayout layout = layoutText(nullptr, "text", {{40, 20}});
    setLogToStderr(true);
    EXPECT_TRUE(layout.empty());
    EXPECT_EQ(layout.size, Size(40, 20));
    EXPECT_TRUE(capture.contains("without a font"));
    EXPECT_TRUE(renderText(layout).empty() || renderText(layout).width == 40);
}

// --- Arabic: direction, reordering and joining --------------------------------

class ArabicLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        font = loadFont(cache, texttest::kArabic, 32);
        ASSERT_TRUE(font);
    }
    FontCache cache;
    std::shared_ptr<Font> font;
};

TEST_F(ArabicLayoutTest, RunsRightToLeft) {
    TextLayout layout = layoutText(font, "ابحث عن");
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_TRUE(layout.lines[0].rightToLeft);
    // The first character of the text is drawn rightmost, the last leftmost.
    float rightmost = -1e9f, leftmost = 1e9f;
    for (const PlacedGlyph& g : layout.glyphs) {
        EXPECT_TRUE(g.rightToLeft);
        rightmost = std::max(rightmost, g.x);
        leftmost = std::min(leftmost, g.x);
    }
    EXPECT_EQ(xOf(layout, 0), rightmost);
    EXPECT_EQ(xOf(layout, uint32_t(layout.text.size() - 1)), leftmost);
    // The first word stands right of the second.
    EXPECT_GT(xOf(layout, 3), xOf(layout, 5));
    // "Left" is the box's left edge, also for right-to-left text.
    TextLayout left = layoutText(font, "ابحث عن", {{400, 0}, TextHAlign::Left});
    EXPECT_EQ(left.lines[0].x, 0);
    TextLayout right = layoutText(font, "ابحث عن", {{400, 0}, TextHAlign::Right});
    EXPECT_NEAR(right.lines[0].x + right.lines[0].width, 400, 0.01);
}

TEST_F(ArabicLayoutTest, LettersTakeTheirJoinedForms) {
    // Beh, seen, meem: each joins on both sides inside a word.
    const std::u32string letters = U"بسم";
    TextLayout word = layoutText(font, encodeUtf8(letters));
    ASSERT_GE(word.glyphs.size(), 1u);
    int differing = 0;
    for (size_t i = 0; i < letters.size(); ++i) {
        TextLayout alone = layoutText(font, encodeUtf8(letters.substr(i, 1)));
        ASSERT_EQ(alone.glyphs.size(), 1u);
        // Alone, a letter is its isolated form: the font's plain glyph for it.
        EXPECT_EQ(alone.glyphs[0].glyphId, font->glyphIndex(letters[i]));
        auto joined = glyphsOf(word, uint32_t(i));
        if (joined.empty() || joined.front()->glyphId != alone.glyphs[0].glyphId) ++differing;
    }
    EXPECT_EQ(differing, 3) << "initial, medial and final forms all differ from the isolated ones";
    // Joining also changes the ink: the joined word is narrower than its letters side by side.
    float separate = 0;
    for (char32_t c : letters) separate += layoutText(font, encodeUtf8(std::u32string(1, c))).lines[0].width;
    EXPECT_LT(word.lines[0].width, separate);
}

TEST_F(ArabicLayoutTest, LatinDigitsInsideArabicStayLeftToRight) {
    TextLayout layout = layoutText(font, "لديك 120 تلميحاً");
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_TRUE(layout.lines[0].rightToLeft);
    const uint32_t one = indexOf(layout, U'1'), two = indexOf(layout, U'2'), zero = indexOf(layout, U'0');
    EXPECT_LT(xOf(layout, one), xOf(layout, two));
    EXPECT_LT(xOf(layout, two), xOf(layout, zero));
    EXPECT_FALSE(glyphsOf(layout, one).front()->rightToLeft);
    // The first Arabic word is right of the number, the last one left of it.
    EXPECT_GT(xOf(layout, 0), xOf(layout, zero));
    EXPECT_LT(xOf(layout, uint32_t(layout.text.size() - 1)), xOf(layout, one));
}

TEST_F(ArabicLayoutTest, ArabicInsideALatinParagraph) {
    TextLayout layout = layoutText(font, "Level سلام end");
    EXPECT_FALSE(layout.lines[0].rightToLeft);  // the first strong character is Latin
    const uint32_t seen = indexOf(layout, U'س'), meem = indexOf(layout, U'م');
    EXPECT_GT(xOf(layout, seen), xOf(layout, meem));                      // the word itself runs right to left
    EXPECT_GT(xOf(layout, seen), xOf(layout, 0));                         // after "Level"
    EXPECT_LT(xOf(layout, seen), xOf(layout, indexOf(layout, U'e', 2)));  // before "end"
}

TEST_F(ArabicLayoutTest, WrappedArabicKeepsEveryLineRightToLeft) {
    const std::string text = "هل تريد حقاً الخروج من اللعبة؟ سيتم حفظ تقدمك";
    TextLayout layout = layoutText(font, text, {{200, 0}, TextHAlign::Right});
    ASSERT_GT(layout.lines.size(), 1u);
    for (const TextLine& line : layout.lines) {
        EXPECT_TRUE(line.rightToLeft);
        EXPECT_LE(line.width, 200);
        EXPECT_NEAR(line.x + line.width, 200, 0.01);
        // The line's first character is its rightmost glyph.
        float rightmost = -1e9f;
        for (size_t g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g)
            rightmost = std::max(rightmost, layout.glyphs[g].x);
        EXPECT_EQ(xOf(layout, uint32_t(line.start)), rightmost);
    }
}

// --- CJK and Hangul ---------------------------------------------------------

class CjkLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        font = loadFont(cache, texttest::kCjk, 24);
        ASSERT_TRUE(font);
    }
    FontCache cache;
    std::shared_ptr<Font> font;
};

TEST_F(CjkLayoutTest, WrapsBetweenCharacters) {
    const std::string text = "这是一个没有空格的中文句子用于测试换行";  // 19 ideographs, no spaces
    TextLayout one = layoutText(font, text);
    ASSERT_EQ(one.lines.size(), 1u);
    const float total = one.lines[0].width;
    TextLayout layout = layoutText(font, text, {{100, 0}});
    const float perCharacter = total / 19;  // ideographs are all one em wide
    EXPECT_EQ(perCharacter, 24);
    EXPECT_EQ(layout.lines.size(), 5u);  // 4 per line
    std::u32string joined;
    for (size_t k = 0; k < layout.lines.size(); ++k) {
        EXPECT_LE(layout.lines[k].width, 100);
        joined += lineText(layout, k);
        if (k + 1 < layout.lines.size()) {
            EXPECT_EQ(lineText(layout, k).size(), 4u);  // 4 × 24 px fit, 5 don't
        }
    }
    EXPECT_EQ(encodeUtf8(joined), text);
}

TEST_F(CjkLayoutTest, ClosingPunctuationNeverStartsALine) {
    // At 24 px, four characters fit a 100 px box; the fifth is "。" and
    // must not begin the next line, so "文" goes down with it.
    TextLayout layout = layoutText(font, "日本語文。次の行", {{100, 0}});
    ASSERT_GE(layout.lines.size(), 2u);
    for (size_t k = 0; k < layout.lines.size(); ++k) {
        const std::u32string line = lineText(layout, k);
        EXPECT_NE(line.front(), U'。');
    }
    EXPECT_EQ(lineText(layout, 0), U"日本語");
}

// A centred text that wraps gets lines of about equal length instead of a
// full line over a lone character (a dialog's message); left-aligned text
// keeps breaking greedily. Either way no line is wider than the box and the
// number of lines stays the greedy one.
TEST_F(CjkLayoutTest, CentredTextWrapsIntoBalancedLines) {
    const std::string text = "先に前のレベルをクリアしてください";  // 17 characters, 24 px each
    const TextStyle left({300, 0}, TextHAlign::Left);
    const TextStyle centred({300, 0}, TextHAlign::Center);
    TextLayout greedy = layoutText(font, text, left);
    TextLayout balanced = layoutText(font, text, centred);
    ASSERT_EQ(greedy.lines.size(), 2u);
    EXPECT_EQ(lineText(greedy, 0).size(), 12u);  // 12 x 24 fit in 300, 5 are left over
    ASSERT_EQ(balanced.lines.size(), 2u);
    EXPECT_EQ(lineText(balanced, 0).size(), 9u);
    EXPECT_EQ(lineText(balanced, 1).size(), 8u);
    EXPECT_EQ(encodeUtf8(lineText(balanced, 0) + lineText(balanced, 1)), text);
    EXPECT_EQ(balanced.size.width, 300);  // the box keeps its width
    // One line stays one line.
    EXPECT_EQ(layoutText(font, "短い", centred).lines.size(), 1u);
}

TEST_F(CjkLayoutTest, HangulRendersNonEmptyGlyphs) {
    TextLayout layout = layoutText(font, "안녕하세요 친구");
    EXPECT_EQ(layout.glyphs.size(), 8u);
    for (const PlacedGlyph& g : layout.glyphs) {
        if (layout.text[g.cluster] == U' ') continue;
        EXPECT_NE(g.glyphId, 0u);
        const GlyphBitmap& bitmap = font->glyphBitmap(g.glyphId);
        EXPECT_FALSE(bitmap.empty());
        EXPECT_GT(*std::max_element(bitmap.coverage.begin(), bitmap.coverage.end()), 200);
    }
    // Korean wraps at its spaces when the words fit.
    TextLayout wrapped = layoutText(font, "안녕하세요 친구", {{130, 0}});
    ASSERT_EQ(wrapped.lines.size(), 2u);
    EXPECT_EQ(lineText(wrapped, 1), U"친구");
}

TEST_F(CjkLayoutTest, MixedLatinAndCjkBreaksAtEither) {
    TextLayout layout = layoutText(font, "Level 12：第十二关", {{110, 0}});
    ASSERT_GE(layout.lines.size(), 2u);
    for (const TextLine& line : layout.lines) EXPECT_LE(line.width, 110);
    EXPECT_EQ(lineText(layout, 0), U"Level ");  // "12：" is one unit: no break before "："
}
