// Sprite-sheet descriptions. The strongest check: every frame cut out of its
// packed texture with rect / rotated / offset lands pixel for pixel on the
// original picture the packer was given.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "engine/ImageDecoder.h"
#include "engine/Log.h"
#include "engine/SpriteSheet.h"
#include "image_test_support.h"

using engine::Image;
using engine::SpriteFrameInfo;
using engine::SpriteSheetInfo;
using testsupport::corpus;
using testsupport::Rgba;
using testsupport::rgbaAt;

namespace {

// The texture pixel that holds pixel (u, v) of the trimmed picture, following
// the mapping documented in SpriteSheet.h.
Rgba framePixel(const Image& texture, const SpriteFrameInfo& f, int u, int v) {
    // Rect edges are floats, so each is rounded to the nearest whole pixel; plain truncation would
    // turn 53.999 into 53 and read the whole frame one pixel off.
    const int x0 = int(std::lround(f.rect.minX())), y0 = int(std::lround(f.rect.minY()));
    if (!f.rotated) return rgbaAt(texture, x0 + u, y0 + v);
    // A rotated picture lies on its side: u runs down the texture and v runs leftwards from the
    // right edge. maxX is one past the last column, hence the extra 1. For a rect at (54,32) of
    // 36x30, maxX is 90, so picture pixel (0,0) is read at (89,32) and the far corner (29,35) at
    // (54,61).
    const int maxX = int(std::lround(f.rect.maxX()));
    return rgbaAt(texture, maxX - 1 - v, y0 + u);
}

// Compares the frame, put back into its untrimmed picture, with `original`:
// alpha everywhere, colour where the pixel is visible. Returns the number of
// differing pixels.
int differencesFromOriginal(const Image& texture, const SpriteFrameInfo& f, const Image& original) {
    // trimmedSize() is the size of the upright picture, so nothing below needs a case for
    // rotation; framePixel deals with it.
    const int w = int(std::lround(f.trimmedSize().width)), h = int(std::lround(f.trimmedSize().height));
    // The offset is measured between the centres of the trimmed and the original picture, so half
    // the leftover space comes first. A 30x36 picture with offset (0,1) in a 50x50 original starts
    // at left (50-30)/2+0 = 10 and top (50-36)/2-1 = 6.
    const int left = int(std::lround((f.originalSize.width - float(w)) / 2 + f.offset.x));
    // The offset's y points up while image rows count downwards, so it is subtracted here.
    const int top = int(std::lround((f.originalSize.height - float(h)) / 2 - f.offset.y));
    int differences = 0;
    for (int y = 0; y < original.height; ++y)
        for (int x = 0; x < original.width; ++x) {
            const Rgba want = rgbaAt(original, x, y);
            const bool inside = x >= left && x < left + w && y >= top && y < top + h;
            // Outside the trimmed area the frame counts as transparent, so a visible pixel that
            // was trimmed away, or one missed through a wrong offset, is a difference.
            const Rgba got = inside ? framePixel(texture, f, x - left, y - top) : Rgba{0, 0, 0, 0};
            bool same = want.a == got.a;
            // The colour behind a fully transparent pixel can't be seen, so it may differ without
            // counting.
            if (same && want.a > 0) same = want.r == got.r && want.g == got.g && want.b == got.b;
            differences += !same;
        }
    return differences;
}

// Gives the first frame of that name, or null. The pointer leads into sheet.frames, so it holds
// only while the sheet lives and its frame list stays unchanged.
const SpriteFrameInfo* frameNamed(const SpriteSheetInfo& sheet, const std::string& name) {
    for (const auto& f : sheet.frames)
        if (f.name == name) return &f;
    return nullptr;
}

// maxX and maxY are one past the last pixel, so they may equal the texture size: a frame that ends
// on the border is still inside.
bool inside(const engine::Rect& r, engine::Size texture) {
    return r.minX() >= 0 && r.minY() >= 0 && r.maxX() <= texture.width && r.maxY() <= texture.height;
}

// The comparisons are strict so that neighbours may share an edge: an area ending at x 2 and one
// starting at x 2 don't overlap, because 2 < 2 is false.
bool overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

// Every stored area lies in the texture and no two share a pixel.
void expectPackedCleanly(const SpriteSheetInfo& sheet) {
    // A failed ASSERT leaves only this helper; the failure is recorded, but the calling test
    // carries on.
    ASSERT_GT(sheet.textureSize.width, 0);
    for (size_t i = 0; i < sheet.frames.size(); ++i) {
        EXPECT_TRUE(inside(sheet.frames[i].rect, sheet.textureSize)) << sheet.frames[i].name;
        // Starting at i + 1 compares each pair once and keeps a frame from being tested against
        // itself, which would count as an overlap.
        for (size_t j = i + 1; j < sheet.frames.size(); ++j)
            EXPECT_FALSE(overlap(sheet.frames[i].rect, sheet.frames[j].rect))
                << sheet.frames[i].name << " / " << sheet.frames[j].name;
    }
}

// A trimmed picture reaches (nearly: these packers round trimmed sizes up to
// even numbers, leaving up to 2 transparent pixels) every edge of its area:
// checks that a stored area sits on its picture, neither shifted nor turned.
void expectPictureFillsItsArea(const Image& texture, const SpriteFrameInfo& f) {
    const int w = int(f.trimmedSize().width), h = int(f.trimmedSize().height);
    // The bounds start inside out, so a picture of at least 3x3 without a visible pixel fails all
    // four checks: left stays at w and right at -1.
    int left = w, right = -1, top = h, bottom = -1;
    for (int v = 0; v < h; ++v)
        for (int u = 0; u < w; ++u)
            if (framePixel(texture, f, u, v).a > 0) {
                left = std::min(left, u);
                right = std::max(right, u);
                top = std::min(top, v);
                bottom = std::max(bottom, v);
            }
    EXPECT_LE(left, 2) << f.name;
    EXPECT_LE(top, 2) << f.name;
    // The last column is w - 1, so w - 3 allows the same two blank columns here as the limit of 2
    // does on the left. With a width of 30, column 27 or a later one must be visible.
    EXPECT_GE(right, w - 3) << f.name;
    EXPECT_GE(bottom, h - 3) << f.name;
}

}  // namespace

TEST(SpriteSheet, BraceStringsAreParsedStrictly) {
    EXPECT_EQ(engine::parsePointString("{15,42}"), engine::Vec2(15, 42));
    // Spaces around braces and numbers are accepted, and so are signs, exponents and a leading
    // decimal point.
    EXPECT_EQ(engine::parsePointString(" { -5 , 40.5 } "), engine::Vec2(-5, 40.5f));
    EXPECT_EQ(engine::parsePointString("{+1e1,.5}"), engine::Vec2(10, 0.5f));
    EXPECT_EQ(engine::parseSizeString("{160,160}"), engine::Size(160, 160));
    EXPECT_EQ(engine::parseRectString("{{436,0},{67,89}}"), engine::Rect(436, 0, 67, 89));
    EXPECT_EQ(engine::parseRectString("{{17, 63}, {67, 89}}"), engine::Rect(17, 63, 67, 89));
    // Besides wrong braces and counts, this list holds inf, nan and hexadecimal, which the C
    // library's strtof would accept; the parser has to refuse them itself.
    for (const char* bad : {"", "{}", "{1}", "{1,2", "1,2", "{1,2}x", "{1,,2}", "{1,2,3}", "{inf,2}", "{nan,1}",
                            "{0x10,1}", "{1e,2}", "{-,2}", "{{1,2},{3,4}}", "{1.2.3,4}"})
        EXPECT_FALSE(engine::parsePointString(bad)) << bad;
    // A rect needs two complete pairs with a comma between them and nothing left over; a lone
    // point is not taken for a rect.
    for (const char* bad : {"{1,2}", "{{1,2},{3,4}", "{{1,2}{3,4}}", "{{1,2},{3,4}}}", "{{1,2},{3}}"})
        EXPECT_FALSE(engine::parseRectString(bad)) << bad;
}

// The four formats of one packer, each against the original pictures.
TEST(SpriteSheet, EveryFormatCutsFramesThatMatchTheOriginalPictures) {
    std::map<std::string, Image> originals;
    for (const char* name : {"file1.png", "file2.png", "file3.png"}) {
        auto img = engine::loadImageFile(corpus(std::string("spritesheet-plist/plistdumper/") + name));
        ASSERT_TRUE(img) << name;
        originals[name] = engine::toRGBA8888(*img);
    }
    for (int format = 0; format <= 3; ++format) {
        const std::string base = corpus("spritesheet-plist/plistdumper/v" + std::to_string(format));
        auto sheet = engine::loadSpriteSheetFile(base + ".plist");
        ASSERT_TRUE(sheet) << format;
        EXPECT_EQ(sheet->format, format);
        EXPECT_EQ(sheet->textureName, "v" + std::to_string(format) + ".png");
        ASSERT_EQ(sheet->frames.size(), 3u);
        EXPECT_EQ(sheet->frames[0].name, "file1.png");
        auto texture = engine::loadImageFile(base + ".png");
        ASSERT_TRUE(texture);
        const Image rgba = engine::toRGBA8888(*texture);
        for (const SpriteFrameInfo& f : sheet->frames) {
            // Formats 0 and 1 must mark no frame as rotated, formats 2 and 3 exactly file3.png, so
            // the comparison below goes through both branches of framePixel.
            EXPECT_EQ(f.rotated, format >= 2 && f.name == "file3.png") << format << " " << f.name;
            EXPECT_TRUE(inside(f.rect, sheet->textureSize)) << format << " " << f.name;
            EXPECT_EQ(differencesFromOriginal(rgba, f, originals[f.name]), 0) << "format " << format << " " << f.name;
        }
    }
    // The rotated frame's stored area is the picture's size turned.
    auto v2 = engine::loadSpriteSheetFile(corpus("spritesheet-plist/plistdumper/v2.plist"));
    ASSERT_TRUE(v2);
    const SpriteFrameInfo* f3 = frameNamed(*v2, "file3.png");
    ASSERT_TRUE(f3);
    // The rect has the extent found in the texture, 36 wide and 30 high, and trimmedSize() swaps
    // it back to the upright 30x36.
    EXPECT_EQ(f3->rect, engine::Rect(54, 32, 36, 30));
    EXPECT_EQ(f3->trimmedSize(), engine::Size(30, 36));
    EXPECT_EQ(f3->offset, engine::Vec2(0, 1));
    EXPECT_EQ(f3->originalSize, engine::Size(50, 50));
}

TEST(SpriteSheet, RealSheetsWithManyRotatedFramesStayInsideTheirTexture) {
    auto v2 = engine::loadSpriteSheetFile(corpus("spritesheet-plist/untp/v2.plist"));
    ASSERT_TRUE(v2);
    EXPECT_EQ(v2->frames.size(), 20u);
    int rotated = 0;
    for (const auto& f : v2->frames) rotated += f.rotated;
    EXPECT_EQ(rotated, 12);
    expectPackedCleanly(*v2);
    auto texture = engine::loadImageFile(corpus("spritesheet-plist/untp/v2.png"));
    ASSERT_TRUE(texture);
    // The packing check trusts the size given in the sheet description; this ties that size to the
    // real image.
    EXPECT_EQ(engine::Size(float(texture->width), float(texture->height)), v2->textureSize);
    const Image rgba = engine::toRGBA8888(*texture);
    // This check works from the packed texture alone, without original pictures to compare with.
    for (const auto& f : v2->frames) expectPictureFillsItsArea(rgba, f);

    // Format 3 over a .pvr.ccz texture.
    auto normal = engine::loadSpriteSheetFile(corpus("pvr/untp-ccz/normal.plist"));
    ASSERT_TRUE(normal);
    EXPECT_EQ(normal->textureName, "normal.pvr.ccz");
    EXPECT_EQ(normal->frames.size(), 20u);
    expectPackedCleanly(*normal);
    // The texture name carries no folder, so the sheet's own folder is put in front of it.
    auto ccz = engine::loadImageFile(corpus("pvr/untp-ccz/" + normal->textureName));
    ASSERT_TRUE(ccz);
    for (const auto& f : normal->frames) expectPictureFillsItsArea(*ccz, f);
}

// An older packer writes a rotated frame's stored area, not its picture size, and
// names its texture only under metadata.target.
TEST(SpriteSheet, OlderWriterRotatedRectsAndTextureName) {
    auto sheet = engine::loadSpriteSheetFile(corpus("spritesheet-plist/glview/lostgarden.plist"));
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->textureName, "lostgarden.png");
    EXPECT_EQ(sheet->format, 3);
    EXPECT_EQ(sheet->frames.size(), 17u);
    expectPackedCleanly(*sheet);
    const SpriteFrameInfo* tree = frameNamed(*sheet, "Tree Short.png");
    ASSERT_TRUE(tree);
    EXPECT_TRUE(tree->rotated);
    // These are already the turned extents. Swapping them once more on loading would give 99x107
    // here and break both this check and the next.
    EXPECT_EQ(tree->rect, engine::Rect(0, 413, 107, 99));
    EXPECT_EQ(tree->trimmedSize(), engine::Size(99, 107));
    const SpriteFrameInfo* boy = frameNamed(*sheet, "Character Boy.png");
    ASSERT_TRUE(boy);
    // A negative y places the trimmed picture below the centre of the original, here by 22 pixels.
    EXPECT_EQ(boy->offset, engine::Vec2(0, -22));
    EXPECT_EQ(boy->originalSize, engine::Size(101, 171));
}

TEST(SpriteSheet, OlderFormatsAndKeyOrders) {
    auto v0 = engine::loadSpriteSheetFile(corpus("spritesheet-plist/untp/v0.plist"));  // byte-order mark, tabs
    ASSERT_TRUE(v0);
    EXPECT_EQ(v0->format, 0);
    EXPECT_EQ(v0->frames.size(), 10u);
    // A folder in a frame's name is part of the name and is kept.
    EXPECT_EQ(v0->frames[0].name, "testAnimationResource/1.png");
    EXPECT_EQ(v0->frames[1].rect, engine::Rect(203, 0, 186, 252));
    expectPackedCleanly(*v0);
    auto v1 = engine::loadSpriteSheetFile(corpus("spritesheet-plist/untp/v1.plist"));
    ASSERT_TRUE(v1);
    EXPECT_EQ(v1->format, 1);
    EXPECT_EQ(v1->frames.size(), 20u);
    EXPECT_EQ(v1->frames[0].offset, engine::Vec2(15, 42));
    EXPECT_EQ(v1->frames[1].offset, engine::Vec2(-5, 40));
    expectPackedCleanly(*v1);
}

namespace {
// Parses the body of a plist dictionary as a sheet. Bad XML and a refused sheet both give an empty
// result, so tests that care about the reason look in the log as well.
std::optional<SpriteSheetInfo> sheetFromText(const std::string& dict, const std::string& name = "dir/sheet.plist") {
    const std::string text = "<plist version=\"1.0\"><dict>" + dict + "</dict></plist>";
    auto root = engine::parsePlist(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), name);
    if (!root) return std::nullopt;
    return engine::parseSpriteSheet(*root, name);
}
}  // namespace

TEST(SpriteSheet, InfersTheFormatAndDerivesTheTextureName) {
    // With no metadata, the keys of the frame alone decide: textureRect means format 3, while
    // frame with sourceSize, further down, means format 1.
    auto s = sheetFromText(
        "<key>frames</key><dict><key>a.png</key><dict><key>textureRect</key><string>{{1,2},{3,4}}</string>"
        "<key>textureRotated</key><true/><key>spriteSourceSize</key><string>{5,6}</string>"
        "<key>spriteSize</key><string>{3,4}</string><key>aliases</key><array><string>b.png</string></array>"
        "</dict></dict>");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->format, 3);
    // The texture name comes from the sheet's own name, without its folder and with the ending
    // replaced: dir/sheet.plist gives sheet.png.
    EXPECT_EQ(s->textureName, "sheet.png");
    ASSERT_EQ(s->frames.size(), 1u);
    EXPECT_EQ(s->frames[0].rect, engine::Rect(1, 2, 4, 3));  // picture 3x4 stored turned
    EXPECT_EQ(s->frames[0].aliases, std::vector<std::string>{"b.png"});
    // The frame gives no offset, which counts as zero and not as an error.
    EXPECT_EQ(s->frames[0].offset, engine::Vec2(0, 0));
    auto f1 = sheetFromText(
        "<key>frames</key><dict><key>a</key><dict><key>frame</key><string>{{0,0},{2,2}}</string>"
        "<key>sourceSize</key><string>{2,2}</string></dict></dict>",
        "other");
    ASSERT_TRUE(f1);
    EXPECT_EQ(f1->format, 1);
    // A sheet name without an ending simply gets .png added.
    EXPECT_EQ(f1->textureName, "other.png");
}

TEST(SpriteSheet, BadFramesAreSkippedAndBadSheetsRefused) {
    testsupport::QuietLog quiet;
    // The capture has to exist before the first parse, because the checks below search for what
    // parsing logs.
    engine::LogCapture log;
    auto s = sheetFromText(
        "<key>metadata</key><dict><key>format</key><integer>2</integer><key>size</key><string>{8,8}</string></dict>"
        "<key>frames</key><dict>"
        "<key>good</key><dict><key>frame</key><string>{{0,0},{2,2}}</string><key>sourceSize</key><string>{2,2}</"
        "string></dict>"
        "<key>bad "
        "rect</key><dict><key>frame</key><string>{{0,0},{2}}</string><key>sourceSize</key><string>{2,2}</string></dict>"
        "<key>negative</key><dict><key>frame</key><string>{{0,0},{-2,2}}</string><key>sourceSize</key><string>{2,2}</"
        "string></dict>"
        "<key>no size</key><dict><key>frame</key><string>{{0,0},{2,2}}</string></dict>"
        "<key>not a dict</key><string>x</string>"
        "<key>outside</key><dict><key>frame</key><string>{{7,7},{2,2}}</string><key>sourceSize</key><string>{2,2}</"
        "string></dict>"
        "</dict>");
    ASSERT_TRUE(s);
    ASSERT_EQ(s->frames.size(), 2u);
    EXPECT_EQ(s->frames[0].name, "good");
    // This frame reaches from 7 to 9 in an 8x8 texture. That is only logged and the frame is kept,
    // unlike the four whose data can't be read.
    EXPECT_EQ(s->frames[1].name, "outside");
    EXPECT_TRUE(log.contains("frame \"bad rect\" skipped: \"frame\" is not of the form {{x,y},{w,h}}"));
    EXPECT_TRUE(log.contains("frame \"negative\" skipped"));
    EXPECT_TRUE(log.contains("frame \"no size\" skipped: \"sourceSize\" is missing"));
    EXPECT_TRUE(log.contains("frame \"not a dict\" skipped"));
    EXPECT_TRUE(log.contains("frame \"outside\" reaches outside the 8x8 texture"));

    // The frame list is empty, so the refusal comes from the format number and not from a bad
    // frame.
    EXPECT_FALSE(
        sheetFromText("<key>metadata</key><dict><key>format</key><integer>7</integer></dict>"
                      "<key>frames</key><dict/>"));
    EXPECT_TRUE(log.contains("format 7 is not supported"));
    // Frames listed, none of them readable: a failure, not an empty sheet.
    log.clear();
    // Entry a is not a dictionary and the rect of b lacks its height, so nothing is left. Above, a
    // single good frame was enough to keep the sheet.
    EXPECT_FALSE(sheetFromText(
        "<key>metadata</key><dict><key>format</key><integer>2</integer></dict><key>frames</key><dict>"
        "<key>a</key><string>x</string><key>b</key><dict><key>frame</key><string>{{0,0},{2}}</string></dict>"
        "</dict>"));
    EXPECT_TRUE(log.contains("none of its 2 frames can be read"));
    EXPECT_FALSE(sheetFromText("<key>nothing</key><true/>"));
    EXPECT_TRUE(log.contains("no \"frames\" dictionary"));
    EXPECT_FALSE(engine::loadSpriteSheetFile(corpus("plist/rust-plist/xml_error.plist")));
}
