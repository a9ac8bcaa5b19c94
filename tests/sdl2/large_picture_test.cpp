// A large picture (2048 x 1536, the size of a background) drawn smaller
// through the draw list onto the software renderer shows each texel where it
// belongs, wherever the quad lies: inside the frame, past its edges, or cut
// by a clip rectangle. (SDL's general triangle filler maps such a picture
// wrongly; the device hands upright quads over in the order SDL copies.)

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/DrawList.h"
#include "engine/sdl2/Sdl2Backend.h"
#include "engine/sdl2/Sdl2RenderDevice.h"

namespace {

using engine::AffineTransform;
using engine::BlendMode;
using engine::Color4B;
using engine::DrawList;
using engine::Image;
using engine::Rect;

constexpr int kFrameW = 1024, kFrameH = 768;
constexpr int kPictureW = 2048, kPictureH = 1536;

class LargePictureOffscreen : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Sdl2Options options;
        options.offscreen = true;
        options.audio = false;
        options.width = kFrameW;
        options.height = kFrameH;
        backend_ = engine::Sdl2Backend::create(options);
        ASSERT_TRUE(backend_);
        device_ = &backend_->sdlRenderDevice();
        // Red grows to the right, green downwards: a pixel tells where in the
        // picture it came from (to within 8 columns and 6 rows).
        Image picture;
        picture.width = kPictureW;
        picture.height = kPictureH;
        picture.pixels.resize(size_t(kPictureW) * kPictureH * 4);
        for (int y = 0; y < kPictureH; ++y)
            for (int x = 0; x < kPictureW; ++x) {
                uint8_t* p = &picture.pixels[(size_t(y) * kPictureW + size_t(x)) * 4];
                p[0] = uint8_t(x / 8);
                p[1] = uint8_t(y / 6);
                p[2] = 200;
                p[3] = 255;
            }
        texture_ = device_->createTexture(picture);
        ASSERT_NE(texture_, 0u);
    }

    // The picture at `scale`, its top-left corner at frame pixel (x, y).
    void draw(float x, float y, float scale, const Rect* clip = nullptr) {
        DrawList list;
        list.begin(1, 1, kFrameH);  // design units are frame pixels, y up
        if (clip) list.pushClip(*clip);
        const AffineTransform m{scale, 0, 0, scale, x, kFrameH - y - kPictureH * scale};
        list.addQuad(texture_, BlendMode::Normal, m, Rect(0, 0, kPictureW, kPictureH), {}, Color4B{255, 255, 255, 255});
        if (clip) list.popClip();
        device_->beginFrame({0, 0, 0, 255});
        list.submit(*device_);
        device_->endFrame();
    }

    // Pixels inside [left, right) x [top, bottom) show the picture at (x, y,
    // scale); the others the clear colour. How SDL rounds the edges of a
    // scaled copy is its own affair: the pixels next to an edge are not looked at.
    void expectPicture(float x, float y, float scale, int left, int top, int right, int bottom) {
        Image frame;
        ASSERT_TRUE(device_->readPixels(frame));
        int wrong = 0;
        for (int py = 0; py < kFrameH; ++py)
            for (int px = 0; px < kFrameW; ++px) {
                const uint8_t* p = &frame.pixels[(size_t(py) * kFrameW + size_t(px)) * 4];
                const bool in = px >= left && px < right && py >= top && py < bottom;
                const bool edge =
                    (px >= left - 1 && px <= right &&
                     (py == top - 1 || py == top || py == bottom - 1 || py == bottom)) ||
                    (py >= top - 1 && py <= bottom && (px == left - 1 || px == left || px == right - 1 || px == right));
                if (edge) continue;
                const int r = in ? int((float(px) + 0.5f - x) / scale) / 8 : 0;
                const int g = in ? int((float(py) + 0.5f - y) / scale) / 6 : 0;
                if (std::abs(p[0] - r) > 2 || std::abs(p[1] - g) > 2 || p[2] != (in ? 200 : 0)) {
                    if (wrong++ < 3)
                        ADD_FAILURE() << "pixel " << px << ", " << py << " is " << int(p[0]) << " " << int(p[1]) << " "
                                      << int(p[2]) << ", expected about " << r << " " << g;
                }
            }
        EXPECT_EQ(wrong, 0);
    }

    std::unique_ptr<engine::Sdl2Backend> backend_;
    engine::Sdl2RenderDevice* device_ = nullptr;
    engine::TextureId texture_ = 0;
};

TEST_F(LargePictureOffscreen, DrawnSmallerItLandsWhereItShould) {
    struct Case {
        float x, y, scale;
    };
    // Inside; past the top and the right; past the left and the bottom; all
    // four edges; a quarter of the size.
    const Case cases[] = {{24, 0, 0.488f}, {24, -294, 0.5f}, {-300, 200, 0.5f}, {-100, -100, 0.6f}, {100, 50, 0.25f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "picture at " << c.x << ", " << c.y << " scale " << c.scale);
        draw(c.x, c.y, c.scale);
        const float w = kPictureW * c.scale, h = kPictureH * c.scale;
        expectPicture(c.x, c.y, c.scale, std::max(0, int(std::ceil(c.x - 0.5f))),
                      std::max(0, int(std::ceil(c.y - 0.5f))), std::min(kFrameW, int(std::ceil(c.x + w - 0.5f))),
                      std::min(kFrameH, int(std::ceil(c.y + h - 0.5f))));
        EXPECT_EQ(device_->drawCallsLastFrame(), 1);
    }
}

TEST_F(LargePictureOffscreen, ClipRectangleCutsIt) {
    const Rect clip(200, 300, 400, 200);  // design space: frame x 200..600, y 268..468
    draw(-100, -50, 0.5f, &clip);
    expectPicture(-100, -50, 0.5f, 200, 268, 600, 468);
}

}  // namespace
