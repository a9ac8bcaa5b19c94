// The SDL renderer device drawing into an offscreen surface (software
// renderer, no display), checked by reading the pixels back.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/sdl2/Sdl2Backend.h"
#include "engine/sdl2/Sdl2RenderDevice.h"

namespace {

using engine::BlendMode;
using engine::ClipRect;
using engine::Color4B;
using engine::Image;
using engine::PixelFormat;
using engine::Vertex;

// Side of the square frame in pixels. The quads and sample points in the fixture's tests are plain
// numbers chosen for 64 (the left half ends at x = 32, a far corner is read at 60, 60), so another
// size means working them out again.
constexpr int kSize = 64;

// Gives each test a backend and device of its own, so texture bytes and draw call totals start
// from zero every time. The helpers don't open or close a frame: a test calls beginFrame, draws
// with quad() or drawTriangles(), calls endFrame, and only then reads with frame() and looks up
// pixels with at().
class OffscreenRender : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Sdl2Options options;
        options.offscreen = true;
        options.audio = false;
        options.width = kSize;
        options.height = kSize;
        backend = engine::Sdl2Backend::create(options);
        // A fatal failure in SetUp keeps gtest from running the test body, so no test gets to use
        // a null `device`.
        ASSERT_TRUE(backend);
        device = &backend->sdlRenderDevice();
    }

    // Two triangles covering the rectangle, texture coordinates 0..1 across it.
    void quad(engine::TextureId texture, BlendMode blend, float x0, float y0, float x1, float y1, Color4B color,
              ClipRect clip = {}) {
        // The corners go round from the top left with y downwards, and both triangles share the
        // diagonal 0-2. All four vertices carry the same colour, so the tint is flat.
        Vertex v[4] = {{x0, y0, color, 0, 0}, {x1, y0, color, 1, 0}, {x1, y1, color, 1, 1}, {x0, y1, color, 0, 1}};
        int indices[6] = {0, 1, 2, 0, 2, 3};
        device->drawTriangles(texture, blend, clip, v, 4, indices, 6);
    }

    // Reads the frame back and checks the shape that at() relies on. These are EXPECTs because
    // gtest's ASSERT macros only work in functions that return void.
    Image frame() {
        Image image;
        EXPECT_TRUE(device->readPixels(image));
        EXPECT_EQ(image.width, kSize);
        EXPECT_EQ(image.height, kSize);
        EXPECT_EQ(image.format, PixelFormat::RGBA8888);
        return image;
    }

    // Expects tightly packed RGBA rows, top row first, and a point inside the image. In a 64 pixel
    // wide frame (5, 5) starts at byte (5 * 64 + 5) * 4 = 1300.
    static Color4B at(const Image& image, int x, int y) {
        const uint8_t* p = &image.pixels[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    // `pixel` holds the raw bytes of one pixel and is repeated w * h times, so its length must
    // suit `format`: a 4x4 RGB565 image takes two bytes per pixel and ends up with 32.
    static Image solid(PixelFormat format, int w, int h, std::vector<uint8_t> pixel) {
        Image image;
        image.width = w;
        image.height = h;
        image.format = format;
        for (int i = 0; i < w * h; ++i) image.pixels.insert(image.pixels.end(), pixel.begin(), pixel.end());
        return image;
    }

    // Turns a packed 16-bit pixel into the two bytes that solid() repeats. On a little-endian
    // machine 0xF800 becomes 00 F8.
    static std::vector<uint8_t> u16(uint16_t v) {
        std::vector<uint8_t> bytes(2);
        std::memcpy(bytes.data(), &v, 2);  // the machine's byte order
        return bytes;
    }

    // Owns the device; `device` below only points to it and must not be used once the backend is
    // gone.
    std::unique_ptr<engine::Sdl2Backend> backend;
    engine::Sdl2RenderDevice* device = nullptr;
};

// Colour channels within a small tolerance (blending rounds either way).
#define EXPECT_RGB_NEAR(actual, er, eg, eb, tol)        \
    do {                                                \
        const Color4B c_ = (actual);                    \
        EXPECT_NEAR(int(c_.r), (er), (tol)) << "red";   \
        EXPECT_NEAR(int(c_.g), (eg), (tol)) << "green"; \
        EXPECT_NEAR(int(c_.b), (eb), (tol)) << "blue";  \
    } while (0)

TEST_F(OffscreenRender, ClearsAndDrawsUntexturedTriangles) {
    EXPECT_EQ(device->frameWidth(), kSize);
    EXPECT_EQ(device->frameHeight(), kSize);
    device->beginFrame({10, 20, 30, 255});
    // Texture 0 stands for no texture: the vertex colour is drawn by itself and the texture
    // coordinates don't matter.
    quad(0, BlendMode::Normal, 0, 0, 32, 64, {255, 0, 0, 255});  // left half red
    // A single triangle without indices: lower right corner, green.
    Vertex tri[3] = {
        {64, 32, {0, 255, 0, 255}, 0, 0}, {64, 64, {0, 255, 0, 255}, 0, 0}, {32, 64, {0, 255, 0, 255}, 0, 0}};
    device->drawTriangles(0, BlendMode::Normal, {}, tri, 3, nullptr, 0);
    device->endFrame();

    Image image = frame();
    EXPECT_EQ(at(image, 5, 5), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(at(image, 30, 60), (Color4B{255, 0, 0, 255}));
    // The slanted edge of the green triangle runs from (64, 32) to (32, 64), where x + y = 96.
    // Here the sum is 120, inside; at (40, 40) below it is 80, outside.
    EXPECT_EQ(at(image, 60, 60), (Color4B{0, 255, 0, 255}));
    EXPECT_EQ(at(image, 40, 10), (Color4B{10, 20, 30, 255}));  // untouched: the clear colour
    EXPECT_EQ(at(image, 40, 40), (Color4B{10, 20, 30, 255}));  // above the green diagonal
}

TEST_F(OffscreenRender, DrawsTexturesModulatedByVertexColour) {
    // 16x16 texture: quadrants red, green, blue, white (top left, top right, bottom left, bottom right).
    Image image;
    // The format isn't set, so the four bytes per pixel appended below rely on Image starting out
    // as RGBA8888.
    image.width = image.height = 16;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool right = x >= 8, bottom = y >= 8;
            Color4B c = !bottom ? (right ? Color4B{0, 255, 0, 255} : Color4B{255, 0, 0, 255})
                                : (right ? Color4B{255, 255, 255, 255} : Color4B{0, 0, 255, 255});
            image.pixels.insert(image.pixels.end(), {c.r, c.g, c.b, c.a});
        }
    const auto texture = device->createTexture(image);
    ASSERT_NE(texture, 0u);

    device->beginFrame({0, 0, 0, 255});
    quad(texture, BlendMode::Normal, 0, 0, 32, 32, {255, 255, 255, 255});
    quad(texture, BlendMode::Normal, 32, 32, 64, 64, {255, 128, 0, 255});  // tinted
    device->endFrame();

    Image out = frame();
    // 16 texels over 32 pixels make each texel two pixels wide, with the quadrants meeting at
    // pixel 16. Pixels 6 and 26 fall on texels 3 and 13, far enough from that seam for texture
    // filtering not to mix two colours.
    EXPECT_RGB_NEAR(at(out, 6, 6), 255, 0, 0, 2);
    EXPECT_RGB_NEAR(at(out, 26, 6), 0, 255, 0, 2);
    EXPECT_RGB_NEAR(at(out, 6, 26), 0, 0, 255, 2);
    EXPECT_RGB_NEAR(at(out, 26, 26), 255, 255, 255, 2);
    EXPECT_RGB_NEAR(at(out, 58, 58), 255, 128, 0, 2);  // white texel times the vertex colour
    EXPECT_RGB_NEAR(at(out, 38, 38), 255, 0, 0, 2);    // red texel: the green and blue of the tint find nothing
    EXPECT_RGB_NEAR(at(out, 48, 10), 0, 0, 0, 0);
}

// One draw over mid grey and the colour it must give. Normal with alpha 128 gives red (200 * 128 +
// 100 * 127) / 255 = 150 and green 100 * 127 / 255 = 50. Additive adds the source times its alpha:
// 100 + 50 * 128 / 255 = 125. Multiply scales the background: 100 * 128 / 255 = 50. None writes
// the source colour without applying its alpha.
struct BlendCase {
    const char* name;
    BlendMode blend;
    bool textured;
    Color4B source;  // vertex colour (times a white texture when textured)
    int r, g, b;     // expected over the background (100, 100, 100)
};

TEST_F(OffscreenRender, BlendModesOverAKnownBackground) {
    const BlendCase cases[] = {
        {"normal, half alpha", BlendMode::Normal, false, {200, 0, 0, 128}, 150, 50, 50},
        {"normal, textured", BlendMode::Normal, true, {200, 0, 0, 128}, 150, 50, 50},
        {"normal, opaque", BlendMode::Normal, false, {0, 0, 255, 255}, 0, 0, 255},
        {"additive", BlendMode::Additive, false, {100, 50, 0, 255}, 200, 150, 100},
        {"additive, half alpha", BlendMode::Additive, false, {100, 50, 0, 128}, 150, 125, 100},
        {"additive, textured", BlendMode::Additive, true, {100, 50, 0, 255}, 200, 150, 100},
        {"additive, saturates", BlendMode::Additive, false, {255, 255, 255, 255}, 255, 255, 255},
        {"multiply", BlendMode::Multiply, false, {128, 255, 0, 255}, 50, 100, 0},
        {"multiply, textured", BlendMode::Multiply, true, {128, 255, 0, 255}, 50, 100, 0},
        {"none copies", BlendMode::None, false, {200, 0, 0, 128}, 200, 0, 0},
        {"none copies, textured", BlendMode::None, true, {200, 0, 0, 128}, 200, 0, 0},
    };
    // White leaves the vertex colour unchanged when multiplied, so a textured row expects the same
    // result as its untextured twin.
    const auto white = device->createTexture(solid(PixelFormat::RGBA8888, 4, 4, {255, 255, 255, 255}));
    ASSERT_NE(white, 0u);
    for (const BlendCase& c : cases) {
        SCOPED_TRACE(c.name);
        device->beginFrame({100, 100, 100, 255});
        quad(c.textured ? white : 0, c.blend, 16, 16, 48, 48, c.source);
        device->endFrame();
        Image out = frame();
        EXPECT_RGB_NEAR(at(out, 32, 32), c.r, c.g, c.b, 2);
        // Outside the quad's 16..48 square the background must stay exact, whatever the blend
        // mode, hence no tolerance.
        EXPECT_RGB_NEAR(at(out, 4, 4), 100, 100, 100, 0);
    }
}

TEST_F(OffscreenRender, ClipRectangleClipsAndIsLiftedAgain) {
    device->beginFrame({0, 0, 0, 255});
    // The right and bottom edges are exclusive: x = 16, width 20 covers columns 16..35, and y = 8,
    // height 10 covers rows 8..17. The checks below read the corner pixels just inside and the
    // neighbours just outside.
    quad(0, BlendMode::Normal, 0, 0, 64, 64, {255, 0, 0, 255}, ClipRect{16, 8, 20, 10, true});
    quad(0, BlendMode::Normal, 0, 56, 64, 64, {0, 255, 0, 255});                             // no clip: full width
    // An enabled clip of zero size differs from the default ClipRect, which doesn't clip. If the
    // two were confused, this last quad would paint the whole frame blue and the checks below
    // would fail.
    quad(0, BlendMode::Normal, 0, 0, 64, 64, {0, 0, 255, 255}, ClipRect{0, 0, 0, 0, true});  // empty: nothing
    device->endFrame();
    Image out = frame();
    EXPECT_EQ(at(out, 16, 8), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(at(out, 35, 17), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(at(out, 15, 8), (Color4B{0, 0, 0, 255}));
    EXPECT_EQ(at(out, 36, 17), (Color4B{0, 0, 0, 255}));
    EXPECT_EQ(at(out, 20, 18), (Color4B{0, 0, 0, 255}));
    EXPECT_EQ(at(out, 20, 7), (Color4B{0, 0, 0, 255}));
    EXPECT_EQ(at(out, 2, 60), (Color4B{0, 255, 0, 255}));
    EXPECT_EQ(at(out, 62, 60), (Color4B{0, 255, 0, 255}));

    // A clip left on at the end of a frame does not limit the next frame's clear.
    device->beginFrame({0, 0, 0, 255});
    quad(0, BlendMode::Normal, 0, 0, 64, 64, {255, 0, 0, 255}, ClipRect{0, 0, 8, 8, true});
    device->endFrame();
    device->beginFrame({9, 9, 9, 255});
    device->endFrame();
    out = frame();
    // One point inside the old 8x8 clip and one outside it. Had the clip still limited the clear,
    // only the first would have changed to 9.
    EXPECT_EQ(at(out, 2, 2), (Color4B{9, 9, 9, 255}));
    EXPECT_EQ(at(out, 40, 40), (Color4B{9, 9, 9, 255}));
}

// One pixel in a given format and the colour it must show. Over black, Normal blending leaves the
// colour times its alpha, so the expected values are already scaled by alpha.
struct FormatCase {
    const char* name;
    PixelFormat format;
    std::vector<uint8_t> pixel;
    bool premultiplied;
    int r, g, b;  // expected drawn (Normal blend) over black
};

TEST_F(OffscreenRender, EveryPixelFormatUploadsAndDraws) {
    // Both half-transparent RGBA8888 rows end at 128: the plain one as 255 * 128 / 255, the
    // premultiplied one because its 128 is already scaled; applying alpha again would give 64. In
    // RGBA5551 the lowest bit is alpha, so 0x003F is opaque blue and 0x003E the same blue,
    // invisible. A8 draws as white with the given alpha, I8 as opaque grey, and AI88 holds the
    // grey first, then alpha.
    const FormatCase cases[] = {
        {"RGBA8888", PixelFormat::RGBA8888, {255, 0, 0, 128}, false, 128, 0, 0},
        {"RGBA8888 premultiplied", PixelFormat::RGBA8888, {128, 0, 0, 128}, true, 128, 0, 0},
        {"RGB888", PixelFormat::RGB888, {10, 200, 30}, false, 10, 200, 30},
        // r = 15, g = 8, b = 0, a = 15: (255, 136, 0)
        {"RGBA4444 opaque", PixelFormat::RGBA4444, u16(0xF80F), false, 255, 136, 0},
        // r = 15, g = 15, b = 15, a = 8 (136): half-covered white
        {"RGBA4444 translucent", PixelFormat::RGBA4444, u16(0xFFF8), false, 136, 136, 136},
        {"RGB565 magenta", PixelFormat::RGB565, u16(0xF81F), false, 255, 0, 255},
        {"RGB565 green", PixelFormat::RGB565, u16(0x07E0), false, 0, 255, 0},
        {"RGBA5551 blue, opaque", PixelFormat::RGBA5551, u16(0x003F), false, 0, 0, 255},
        {"RGBA5551 blue, transparent", PixelFormat::RGBA5551, u16(0x003E), false, 0, 0, 0},
        {"A8", PixelFormat::A8, {128}, false, 128, 128, 128},
        {"I8", PixelFormat::I8, {77}, false, 77, 77, 77},
        {"AI88", PixelFormat::AI88, {200, 255}, false, 200, 200, 200},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        Image image = solid(c.format, 8, 8, c.pixel);
        image.premultipliedAlpha = c.premultiplied;
        const auto texture = device->createTexture(image);
        ASSERT_NE(texture, 0u);
        device->beginFrame({0, 0, 0, 255});
        quad(texture, BlendMode::Normal, 0, 0, 64, 64, {255, 255, 255, 255});
        device->endFrame();
        EXPECT_RGB_NEAR(at(frame(), 32, 32), c.r, c.g, c.b, 2);
        // Freed on each pass, so the zero total after the loop shows that every format gives back
        // as many bytes as it was counted for, including those stored expanded.
        device->destroyTexture(texture);
    }
    EXPECT_EQ(device->residentTextureBytes(), 0u);
}

TEST_F(OffscreenRender, UpdateTextureReplacesPixelsOfTheSameShape) {
    const auto texture = device->createTexture(solid(PixelFormat::RGB565, 4, 4, u16(0xF800)));  // red
    ASSERT_NE(texture, 0u);
    // The texture started out red, so blue on screen can only come from the update.
    EXPECT_TRUE(device->updateTexture(texture, solid(PixelFormat::RGB565, 4, 4, u16(0x001F))));  // blue
    device->beginFrame({0, 0, 0, 255});
    quad(texture, BlendMode::Normal, 0, 0, 64, 64, {255, 255, 255, 255});
    device->endFrame();
    EXPECT_RGB_NEAR(at(frame(), 32, 32), 0, 0, 255, 1);

    // The refusals below are expected, so their messages are kept off stderr and collected in
    // `log` instead. The switch isn't tied to the fixture and has to be turned back on at the end.
    engine::setLogToStderr(false);
    engine::LogCapture log;
    EXPECT_FALSE(device->updateTexture(texture, solid(PixelFormat::RGB565, 4, 2, u16(0))));          // size
    EXPECT_FALSE(device->updateTexture(texture, solid(PixelFormat::RGBA8888, 4, 4, {0, 0, 0, 0})));  // format
    Image shortImage = solid(PixelFormat::RGB565, 4, 4, u16(0));
    // A 4x4 RGB565 image needs 32 bytes. Size and format still match the texture, which leaves the
    // short pixel data as the only reason to refuse.
    shortImage.pixels.resize(10);
    EXPECT_FALSE(device->updateTexture(texture, shortImage));
    EXPECT_FALSE(device->updateTexture(texture + 100, solid(PixelFormat::RGB565, 4, 4, u16(0))));
    // One line for each of the four refused updates.
    EXPECT_EQ(log.lines().size(), 4u);
    engine::setLogToStderr(true);
}

TEST_F(OffscreenRender, BadImagesMakeNoTexture) {
    engine::setLogToStderr(false);
    engine::LogCapture log;
    Image empty;
    EXPECT_EQ(device->createTexture(empty), 0u);
    Image truncated = solid(PixelFormat::RGBA8888, 8, 8, {1, 2, 3, 4});
    // One byte short of 8 * 8 * 4 = 256, the smallest possible shortfall; the log text checked
    // below names the 255 bytes.
    truncated.pixels.resize(8 * 8 * 4 - 1);
    EXPECT_EQ(device->createTexture(truncated), 0u);
    Image negative = solid(PixelFormat::A8, 2, 2, {0});
    // Changed only after solid() has filled in the pixels, so the image has data and just its
    // width is impossible.
    negative.width = -2;
    EXPECT_EQ(device->createTexture(negative), 0u);
    EXPECT_EQ(log.lines().size(), 3u);
    EXPECT_TRUE(log.contains("8x8 RGBA8888 image of 255 bytes"));
    EXPECT_EQ(device->residentTextureBytes(), 0u);
    engine::setLogToStderr(true);
}

TEST_F(OffscreenRender, ResidentBytesFollowStoredTextures) {
    const auto rgba = device->createTexture(solid(PixelFormat::RGBA8888, 10, 10, {1, 2, 3, 4}));
    const auto rgb565 = device->createTexture(solid(PixelFormat::RGB565, 10, 10, u16(0x1234)));
    const auto alpha = device->createTexture(solid(PixelFormat::A8, 10, 10, {9}));
    ASSERT_NE(rgba, 0u);
    ASSERT_NE(rgb565, 0u);
    ASSERT_NE(alpha, 0u);
    // 10 * 10 pixels at four bytes each. With 200 for RGB565 at two bytes and 400 for A8 expanded
    // from one byte to four, the total below comes to 1000.
    EXPECT_EQ(device->textureBytes(rgba), 400u);
    // The software renderer stores RGB565 as it is; A8 has no SDL format and is expanded.
    EXPECT_TRUE(device->storesNatively(PixelFormat::RGB565));
    EXPECT_EQ(device->textureBytes(rgb565), 200u);
    EXPECT_FALSE(device->storesNatively(PixelFormat::A8));
    EXPECT_EQ(device->textureBytes(alpha), 400u);
    EXPECT_EQ(device->residentTextureBytes(), 1000u);

    device->destroyTexture(rgb565);
    EXPECT_EQ(device->residentTextureBytes(), 800u);
    device->destroyTexture(rgb565);  // twice: nothing more
    // An id that createTexture didn't hand out here is ignored, like the second destroy above.
    device->destroyTexture(12345);
    EXPECT_EQ(device->residentTextureBytes(), 800u);
    device->destroyTexture(rgba);
    device->destroyTexture(alpha);
    EXPECT_EQ(device->residentTextureBytes(), 0u);
}

TEST_F(OffscreenRender, CountsOneDrawCallPerSubmittedBatch) {
    const auto texture = device->createTexture(solid(PixelFormat::RGBA8888, 2, 2, {255, 255, 255, 255}));
    device->beginFrame({0, 0, 0, 255});
    quad(0, BlendMode::Normal, 0, 0, 10, 10, {255, 0, 0, 255});
    quad(texture, BlendMode::Additive, 0, 0, 10, 10, {255, 0, 0, 255});
    quad(texture, BlendMode::Normal, 0, 0, 10, 10, {255, 0, 0, 255}, ClipRect{0, 0, 5, 5, true});
    // The count goes by drawTriangles calls, not triangles: three quads are six triangles but
    // three calls. It can be read while the frame is still open.
    EXPECT_EQ(device->drawCallsThisFrame(), 3);

    // Batches that can't show anything don't reach SDL and aren't counted.
    engine::setLogToStderr(false);
    engine::LogCapture log;
    quad(texture + 50, BlendMode::Normal, 0, 0, 10, 10, {255, 0, 0, 255});
    quad(texture + 50, BlendMode::Normal, 0, 0, 10, 10, {255, 0, 0, 255});
    // A batch without vertices is dropped silently; the single log line expected below belongs to
    // the unknown texture.
    device->drawTriangles(0, BlendMode::Normal, {}, nullptr, 0, nullptr, 0);
    EXPECT_EQ(log.lines().size(), 1u);  // the missing texture is reported once
    engine::setLogToStderr(true);
    device->endFrame();
    EXPECT_EQ(device->drawCallsLastFrame(), 3);

    device->beginFrame({0, 0, 0, 255});
    EXPECT_EQ(device->drawCallsThisFrame(), 0);
    quad(0, BlendMode::Normal, 0, 0, 10, 10, {255, 0, 0, 255});
    device->endFrame();
    EXPECT_EQ(device->drawCallsLastFrame(), 1);
    // The running total isn't reset by beginFrame: three calls in the first frame and one in the
    // second.
    EXPECT_EQ(device->totalDrawCalls(), 4u);
}

TEST(OffscreenBackend, VirtualClockMovesByWholeIntervalsWithoutSleeping) {
    engine::Sdl2Options options;
    options.offscreen = true;
    options.audio = false;
    auto backend = engine::Sdl2Backend::create(options);
    ASSERT_TRUE(backend);
    EXPECT_EQ(backend->now(), 0.0);
    // 180 intervals of 1/60 s add up to 3 s. 1/60 has no exact binary form, so the sum is compared
    // with a small tolerance.
    for (int i = 0; i < 180; ++i) backend->waitForNextFrame(1.0 / 60);
    EXPECT_NEAR(backend->now(), 3.0, 1e-9);
    // A zero or negative interval must leave the clock where it is, never turn it back.
    backend->waitForNextFrame(0);
    backend->waitForNextFrame(-1);
    EXPECT_NEAR(backend->now(), 3.0, 1e-9);
    EXPECT_EQ(backend->dpi(), engine::Sdl2Backend::kDefaultDpi);
    // No size was set in the options, so this pins down the default frame.
    EXPECT_EQ(backend->renderDevice().frameWidth(), 1024);
    EXPECT_EQ(backend->renderDevice().frameHeight(), 768);
}

TEST(OffscreenBackend, RefusesImpossibleFrameSizes) {
    engine::setLogToStderr(false);
    engine::LogCapture log;
    // Each pair has a single bad side: a zero width, a negative height, and a width that is too
    // large beside a height that is fine. Each must be refused with one log line.
    for (auto [w, h] : {std::pair{0, 10}, std::pair{10, -1}, std::pair{100000, 10}}) {
        engine::Sdl2Options options;
        options.offscreen = true;
        options.audio = false;
        options.width = w;
        options.height = h;
        EXPECT_FALSE(engine::Sdl2Backend::create(options));
    }
    EXPECT_EQ(log.lines().size(), 3u);
    engine::setLogToStderr(true);
}

}  // namespace

// A picture drawn at its own size over a large frame (the loading screen's
// background): the software renderer gets it in pieces and shows every
// quarter of the picture where it belongs.
TEST(OffscreenRenderLarge, AFullFramePictureDrawsWholeAndInPlace) {
    // These have to be compile-time constants: they are used as floats inside the braces of `v`
    // below, where converting an ordinary int would be a narrowing error.
    constexpr int W = 1024, H = 768;
    engine::Sdl2Options options;
    options.offscreen = true;
    options.audio = false;
    options.width = W;
    options.height = H;
    auto backend = engine::Sdl2Backend::create(options);
    ASSERT_TRUE(backend);
    engine::Sdl2RenderDevice& device = backend->sdlRenderDevice();

    // Four quarters of four colours.
    Image picture;
    picture.width = W;
    picture.height = H;
    const Color4B quarters[4] = {{200, 30, 30, 255}, {30, 200, 30, 255}, {30, 30, 200, 255}, {220, 220, 40, 255}};
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // The lower half adds 2 and the right half adds 1, so the colours go top left, top
            // right, bottom left, bottom right. The check at the end uses the same formula, which
            // works because the picture is drawn one texel to one pixel.
            const Color4B& c = quarters[(y >= H / 2 ? 2 : 0) + (x >= W / 2 ? 1 : 0)];
            picture.pixels.insert(picture.pixels.end(), {c.r, c.g, c.b, c.a});
        }
    const engine::TextureId texture = device.createTexture(picture);
    ASSERT_NE(texture, 0u);

    const Color4B white{255, 255, 255, 255};
    Vertex v[4] = {{0, 0, white, 0, 0}, {W, 0, white, 1, 0}, {W, H, white, 1, 1}, {0, H, white, 0, 1}};
    int indices[6] = {0, 1, 2, 0, 2, 3};
    device.beginFrame({0, 0, 0, 255});
    device.drawTriangles(texture, BlendMode::Normal, {}, v, 4, indices, 6);
    device.endFrame();

    Image shown;
    ASSERT_TRUE(device.readPixels(shown));
    auto at = [&](int x, int y) {
        const uint8_t* p = &shown.pixels[(size_t(y) * size_t(shown.width) + size_t(x)) * 4];
        return Color4B{p[0], p[1], p[2], p[3]};
    };
    // 25 points: near the outer edges, at a quarter of the way, and two pixels to either side of
    // the middle. For the width these are 1, 256, 510, 514 and 1022. The points around the middle
    // would show a piece that is shifted by a few pixels, while staying clear of the seam itself.
    for (int y : {1, H / 4, H / 2 - 2, H / 2 + 2, H - 2})
        for (int x : {1, W / 4, W / 2 - 2, W / 2 + 2, W - 2}) {
            const Color4B want = quarters[(y >= H / 2 ? 2 : 0) + (x >= W / 2 ? 1 : 0)];
            const Color4B got = at(x, y);
            EXPECT_NEAR(got.r, want.r, 2) << x << "," << y;
            EXPECT_NEAR(got.g, want.g, 2) << x << "," << y;
            EXPECT_NEAR(got.b, want.b, 2) << x << "," << y;
        }
}
