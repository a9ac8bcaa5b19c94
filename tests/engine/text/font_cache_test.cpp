/*
 * Tests how the font cache shares, refuses and releases fonts, using real font files and damaged
 * copies of them. Successful loads are checked through the face and font counts, pointer equality
 * and rendered glyphs; failed ones through a null result together with the captured log line. The
 * damaged files are written to a temporary directory, and each is opened through a new cache so
 * that no earlier result can answer for it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TextTestSupport.h"
#include "engine/FontCache.h"
#include "engine/Log.h"
#include "engine/TextLayout.h"
#include "engine/TextRenderer.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Log lines of the failing cases are expected; keep them off the console.
struct QuietLog {
    QuietLog() { setLogToStderr(false); }
    // Turns console logging on whatever it was before, so these objects should not be nested: the
    // inner one would end the silence early.
    ~QuietLog() { setLogToStderr(true); }
};

std::vector<char> readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeAll(const fs::path& path, const std::vector<char>& bytes) {
    // The stream closes when the function returns, so the bytes are written out before a test
    // opens the file as a font.
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

}  // namespace

TEST(FontCache, LoadsEachFaceOnceAndEachSizeOnce) {
    FontCache cache;
    auto a = cache.font(texttest::kSerif, 22);
    auto b = cache.font(texttest::kSerif, 22);
    auto c = cache.font(texttest::kSerif, 45);
    ASSERT_TRUE(a && c);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // Three requests at two sizes share one face, while each distinct size counts as a font of its
    // own.
    EXPECT_EQ(cache.faceCount(), 1u);
    EXPECT_EQ(cache.fontCount(), 2u);
    EXPECT_EQ(a->path(), texttest::kSerif);
    EXPECT_EQ(a->pixelSize(), 22);
    EXPECT_EQ(c->pixelSize(), 45);
    // Metrics follow the size.
    EXPECT_GT(c->metrics().lineHeight, 2 * a->metrics().lineHeight - 2);
    EXPECT_GT(a->metrics().ascent, a->metrics().descent);
    EXPECT_TRUE(a->hasGlyph(U'A'));
    EXPECT_TRUE(a->hasGlyph(U'Ж'));
    EXPECT_FALSE(a->hasGlyph(U'漢'));
    // Two sizes on one face render independently.
    const GlyphBitmap small = a->glyphBitmap(a->glyphIndex(U'A'));
    const GlyphBitmap large = c->glyphBitmap(c->glyphIndex(U'A'));
    // The sizes differ by a factor of about two (45 to 22); asking for only one and a half leaves
    // room for rounding to whole pixels.
    EXPECT_GT(large.height, small.height * 3 / 2);
    // Asks for the small glyph again after the large one was drawn from the same face. A size left
    // behind by the other font would show here as a changed height.
    EXPECT_EQ(a->glyphBitmap(a->glyphIndex(U'A')).height, small.height);
}

TEST(FontCache, FacesOfACollection) {
    FontCache cache;
    auto first = cache.font(texttest::kCjk, 24, 0);
    auto second = cache.font(texttest::kCjk, 24, 1);
    ASSERT_TRUE(first && second);
    // Faces are counted by file and index together, so one collection file gives two.
    EXPECT_EQ(cache.faceCount(), 2u);
    EXPECT_EQ(second->faceIndex(), 1);
    EXPECT_TRUE(second->hasGlyph(U'한'));

    QuietLog quiet;
    LogCapture capture;
    EXPECT_FALSE(cache.font(texttest::kCjk, 24, 99));
    EXPECT_FALSE(cache.font(texttest::kCjk, 24, -1));
    EXPECT_TRUE(capture.contains("Can't load font file: " + texttest::kCjk + ", face 99"));
}

TEST(FontCache, MissingFileFailsWithALogLine) {
    FontCache cache;
    QuietLog quiet;
    LogCapture capture;
    EXPECT_FALSE(cache.font("fonts/Lucida Bright.ttf", 22));
    // Fatal, since the next lines index the first entry.
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0], "Can't load font file: fonts/Lucida Bright.ttf (no such file)");
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test.
    EXPECT_EQ(capture.tagged()[0].rfind("[text] ", 0), 0u);
    EXPECT_EQ(cache.faceCount(), 0u);
}

TEST(FontCache, BadFilesFailCleanly) {
    const fs::path dir = texttest::tempDir("fonts");
    const std::vector<char> real = readAll(texttest::kSerif);
    // Also guards the code below, which takes the first 12 bytes and overwrites up to byte 399
    // without checking the size.
    ASSERT_GT(real.size(), 10000u);
    struct Case {
        const char* name;
        std::vector<char> bytes;
    };
    std::vector<char> garbage(5000);
    // Computed rather than random, so a failure can be repeated: i = 1 gives 7919 >> 3 = 989,
    // stored as its low byte, 221.
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = char((i * 7919u) >> 3);
    std::vector<char> headerOnly(real.begin(), real.begin() + 12);
    std::vector<char> badTables = real;
    // The first 12 bytes stay intact, so the file still begins like a real font and the damage is
    // met only after the header.
    for (size_t i = 12; i < 400; ++i) badTables[i] = char(0xFF);  // table directory destroyed
    const Case cases[] = {
        {"empty.ttf", {}},
        {"garbage.ttf", garbage},
        {"text.ttf", {'h', 'e', 'l', 'l', 'o'}},
        {"header-only.ttf", headerOnly},
        {"bad-tables.ttf", badTables},
    };
    QuietLog quiet;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = dir / c.name;
        writeAll(path, c.bytes);
        FontCache cache;
        // Made anew for each case, so a message logged for one file can't satisfy the check for
        // the next.
        LogCapture capture;
        EXPECT_FALSE(cache.font(path.string(), 22));
        EXPECT_TRUE(capture.contains("Can't load font file: " + path.string()));
    }
    // A directory is not a font either.
    FontCache cache;
    LogCapture capture;
    EXPECT_FALSE(cache.font(dir.string(), 22));
    EXPECT_TRUE(capture.contains("not a regular file"));
    fs::remove_all(dir);
}

TEST(FontCache, TruncatedFontNeverCrashes) {
    // Cut at several places: the face may load or not, but laying out and
    // rendering with whatever loads must stay safe.
    const fs::path dir = texttest::tempDir("truncated");
    const std::vector<char> real = readAll(texttest::kSerif);
    QuietLog quiet;
    // The explicit size_t gives the braced list a single element type, which the loop needs to
    // deduce it.
    for (size_t cut : {size_t(2000), real.size() / 3, real.size() / 2, real.size() - 1000}) {
        SCOPED_TRACE(cut);
        const fs::path path = dir / ("cut-" + std::to_string(cut) + ".ttf");
        writeAll(path, std::vector<char>(real.begin(), real.begin() + long(cut)));
        FontCache cache;
        auto font = cache.font(path.string(), 22);
        if (!font) continue;
        TextLayout layout = layoutText(font, "Truncated font ÄÖÜ", {{80, 0}});
        Image image = renderText(layout);
        // The width comes from the box, not from the glyphs, so it holds however many outlines the
        // cut has destroyed.
        EXPECT_EQ(image.width, 80);
    }
    fs::remove_all(dir);
}

TEST(FontCache, SizesOutsideTheRangeAreRefused) {
    FontCache cache;
    QuietLog quiet;
    // Zero, a negative size and the first value above the maximum; the calls after the loop show
    // that both limits themselves are accepted.
    for (int size : {0, -3, FontCache::kMaxPixelSize + 1}) {
        LogCapture capture;
        EXPECT_FALSE(cache.font(texttest::kSerif, size)) << size;
        EXPECT_TRUE(capture.contains("Can't use font size")) << size;
    }
    EXPECT_TRUE(cache.font(texttest::kSerif, FontCache::kMinPixelSize));
    EXPECT_TRUE(cache.font(texttest::kSerif, FontCache::kMaxPixelSize));
}

TEST(FontCache, FontsOutliveTheCache) {
    std::shared_ptr<Font> font;
    {
        FontCache cache;
        font = cache.font(texttest::kSerif, 30);
        ASSERT_TRUE(font);
        // Cleared first and then destroyed at the end of the block, so the rendering below relies
        // on what the font itself keeps alive.
        cache.clear();
        EXPECT_EQ(cache.faceCount(), 0u);
        EXPECT_EQ(cache.fontCount(), 0u);
    }
    Image image = renderText(layoutText(font, "still here"));
    EXPECT_FALSE(image.empty());
}

TEST(FontCache, ProcessWideInstanceIsShared) {
    EXPECT_EQ(&FontCache::instance(), &FontCache::instance());
    auto font = FontCache::instance().font(texttest::kSerif, 27);
    // Without this check, two failed loads would compare equal as null pointers and the next line
    // would pass.
    EXPECT_TRUE(font);
    EXPECT_EQ(FontCache::instance().font(texttest::kSerif, 27), font);
}
