/*
 * Runs small hand-made pixel buffers through the engine's format table, its conversion to RGBA8888
 * and its PNG writer, and compares the bytes that come out. The conversion cases build a 1x1
 * picture with oneByOne and read the result back with rgbaAt. The PNG cases save into a TempDir
 * and load the file again, so writer and loader are tested as a pair. Where a refusal is expected
 * to be logged, the LogCapture is created before the failing call.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Image.h"
#include "engine/ImageDecoder.h"
#include "engine/Log.h"
#include "image_test_support.h"

using engine::Image;
using engine::PixelFormat;
using testsupport::Rgba;
using testsupport::rgbaAt;

namespace {

// The byte count is not checked against the format, so a test can build a picture that is too
// short on purpose.
Image oneByOne(PixelFormat format, std::vector<uint8_t> bytes) {
    Image img;
    img.width = 1;
    img.height = 1;
    img.format = format;
    img.pixels.assign(bytes.begin(), bytes.end());
    return img;
}

}  // namespace

TEST(Image, BytesPerPixelAndNames) {
    struct Case {
        PixelFormat f;
        int bpp;
        const char* name;
    };
    // Each name is both the expected text and the label printed when the size check fails.
    const Case cases[] = {{PixelFormat::RGBA8888, 4, "RGBA8888"},
                          {PixelFormat::RGB888, 3, "RGB888"},
                          {PixelFormat::RGBA4444, 2, "RGBA4444"},
                          {PixelFormat::RGBA5551, 2, "RGBA5551"},
                          {PixelFormat::RGB565, 2, "RGB565"},
                          {PixelFormat::A8, 1, "A8"},
                          {PixelFormat::I8, 1, "I8"},
                          {PixelFormat::AI88, 2, "AI88"}};
    for (const Case& c : cases) {
        EXPECT_EQ(engine::bytesPerPixel(c.f), c.bpp) << c.name;
        EXPECT_STREQ(engine::pixelFormatName(c.f), c.name);
    }
}

// 16-bit formats are little-endian words with the first channel in the top bits.
TEST(Image, ToRGBA8888ExpandsEveryFormat) {
    struct Case {
        PixelFormat f;
        std::vector<uint8_t> bytes;
        Rgba expected;
    };
    // Narrow channels are stretched to the full range: the digits 8, C, 4, F of 0x8C4F are doubled
    // to 0x88, 0xCC, 0x44, 0xFF. Formats without alpha come out opaque, and A8 becomes white with
    // its byte as the alpha.
    const Case cases[] = {
        {PixelFormat::RGB888, {10, 20, 30}, {10, 20, 30, 255}},
        {PixelFormat::RGBA4444, {0x4F, 0x8C}, {0x88, 0xCC, 0x44, 0xFF}},  // 0x8C4F
        {PixelFormat::RGBA5551, {0x01, 0xF8}, {255, 0, 0, 255}},          // 0xF801: red, alpha bit
        {PixelFormat::RGBA5551, {0x3E, 0x00}, {0, 0, 255, 0}},            // 0x003E: blue, no alpha
        {PixelFormat::RGB565, {0xE0, 0x07}, {0, 255, 0, 255}},            // 0x07E0: green
        {PixelFormat::RGB565, {0x1F, 0x00}, {0, 0, 255, 255}},
        {PixelFormat::A8, {77}, {255, 255, 255, 77}},
        {PixelFormat::I8, {77}, {77, 77, 77, 255}},
        {PixelFormat::AI88, {200, 9}, {200, 200, 200, 9}},
        {PixelFormat::RGBA8888, {1, 2, 3, 4}, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        Image out = engine::toRGBA8888(oneByOne(c.f, c.bytes));
        ASSERT_EQ(out.format, PixelFormat::RGBA8888);
        // Has to stop the test on a mismatch, because rgbaAt reads four bytes without a bounds
        // check.
        ASSERT_EQ(out.pixels.size(), 4u);
        EXPECT_EQ(rgbaAt(out, 0, 0), c.expected) << engine::pixelFormatName(c.f);
    }
}

TEST(Image, ToRGBA8888RefusesAnImageShorterThanItsSize) {
    testsupport::QuietLog quiet;
    engine::LogCapture log;
    // One RGB888 pixel needs three bytes, so this picture is one byte short.
    Image img = oneByOne(PixelFormat::RGB888, {1, 2});
    EXPECT_TRUE(engine::toRGBA8888(img).empty());
    EXPECT_TRUE(log.contains("Can't convert"));
}

TEST(Image, SavePngRoundTripsRgbaRgbAndConvertedFormats) {
    testsupport::TempDir dir;
    Image rgba;
    rgba.width = 3;
    rgba.height = 2;
    // The format stays at the Image default, which must be RGBA8888 for these 3 x 2 x 4 = 24 bytes
    // to fit. The third pixel is blue with alpha 0: its colour has to survive the trip too.
    rgba.pixels = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    ASSERT_TRUE(engine::savePng(rgba, dir.file("rgba.png")));
    auto back = engine::loadImageFile(dir.file("rgba.png"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->format, PixelFormat::RGBA8888);
    EXPECT_EQ(back->pixels, rgba.pixels);

    Image rgb;
    rgb.width = 2;
    rgb.height = 1;
    rgb.format = PixelFormat::RGB888;
    rgb.pixels = {9, 8, 7, 6, 5, 4};
    ASSERT_TRUE(engine::savePng(rgb, dir.file("rgb.png")));
    back = engine::loadImageFile(dir.file("rgb.png"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->format, PixelFormat::RGB888);
    EXPECT_EQ(back->pixels, rgb.pixels);

    // The same word as in the conversion test; it is expected back in its RGBA8888 expansion, not
    // in its packed form.
    Image packed = oneByOne(PixelFormat::RGBA4444, {0x4F, 0x8C});
    ASSERT_TRUE(engine::savePng(packed, dir.file("packed.png")));
    back = engine::loadImageFile(dir.file("packed.png"));
    ASSERT_TRUE(back);
    EXPECT_EQ(rgbaAt(*back, 0, 0), (Rgba{0x88, 0xCC, 0x44, 0xFF}));
    EXPECT_FALSE(std::filesystem::exists(dir.file("packed.png.tmp")));
}

TEST(Image, SavePngWritesStraightAlphaForPremultipliedPixels) {
    testsupport::TempDir dir;
    // Dividing the alpha out gives 64 * 255 / 128 = 127.5, rounded to 128, and 32 * 255 / 128 =
    // 63.75, rounded to 64. The alpha itself stays 128.
    Image img = oneByOne(PixelFormat::RGBA8888, {64, 32, 0, 128});
    img.premultipliedAlpha = true;
    ASSERT_TRUE(engine::savePng(img, dir.file("p.png")));
    auto back = engine::loadImageFile(dir.file("p.png"));
    ASSERT_TRUE(back);
    EXPECT_EQ(rgbaAt(*back, 0, 0), (Rgba{128, 64, 0, 128}));
}

TEST(Image, SavePngFailureLeavesNoFileAndLogs) {
    testsupport::QuietLog quiet;
    testsupport::TempDir dir;
    engine::LogCapture log;
    Image img = oneByOne(PixelFormat::RGBA8888, {1, 2, 3, 4});
    EXPECT_FALSE(engine::savePng(img, dir.file("missing-folder/x.png")));
    EXPECT_TRUE(log.contains("Can't save"));
    EXPECT_FALSE(engine::savePng(Image{}, dir.file("empty.png")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("empty.png")));
    // An existing picture is only replaced once the new one is complete.
    ASSERT_TRUE(engine::savePng(img, dir.file("keep.png")));
    Image broken = img;
    // Two bytes where the 1x1 RGBA8888 picture needs four, so this save has to fail while keep.png
    // already holds a good picture.
    broken.pixels.resize(2);
    EXPECT_FALSE(engine::savePng(broken, dir.file("keep.png")));
    auto kept = engine::loadImageFile(dir.file("keep.png"));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->pixels, img.pixels);
}
