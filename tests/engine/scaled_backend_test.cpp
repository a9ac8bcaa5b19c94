// A chosen frame shown scaled inside another backend's frame: drawing and
// touches mapped both ways, bars left clear, density scaled.

#include <gtest/gtest.h>

#include "engine/ScaledBackend.h"
#include "engine/headless/HeadlessBackend.h"

namespace {

using engine::InputEvent;
using engine::Vertex;

void drawQuad(engine::RenderDevice& device, float x0, float y0, float x1, float y1, engine::ClipRect clip = {}) {
    const engine::Color4B c{255, 255, 255, 255};
    Vertex v[4] = {{x0, y0, c, 0, 0}, {x1, y0, c, 1, 0}, {x1, y1, c, 1, 1}, {x0, y1, c, 0, 1}};
    int indices[6] = {0, 1, 2, 0, 2, 3};
    device.beginFrame({0, 0, 0, 255});
    device.drawTriangles(0, engine::BlendMode::Normal, clip, v, 4, indices, 6);
    device.endFrame();
}

TEST(ScaledBackend, ALargerFrameIsShownHalfSize) {
    engine::HeadlessBackend window(1024, 768, 160);
    engine::ScaledBackend ipad(window, 2048, 1536);
    EXPECT_EQ(ipad.renderDevice().frameWidth(), 2048);
    EXPECT_EQ(ipad.renderDevice().frameHeight(), 1536);
    EXPECT_FLOAT_EQ(ipad.scale(), 0.5f);
    EXPECT_FLOAT_EQ(ipad.dpi(), 320.f);

    drawQuad(ipad.renderDevice(), 0, 0, 2048, 1536);
    const auto& calls = window.renderer().lastFrame();
    ASSERT_EQ(calls.size(), 1u);
    const auto& v = window.renderer().lastFrameVertices();
    EXPECT_FLOAT_EQ(v[2].x, 1024);
    EXPECT_FLOAT_EQ(v[2].y, 768);
    EXPECT_TRUE(calls[0].clip.enabled);  // kept inside the shown frame
    EXPECT_EQ(calls[0].clip.w, 1024);
    EXPECT_EQ(calls[0].clip.h, 768);

    window.pushTouch(InputEvent::Type::TouchBegan, 0, {512, 384});
    window.pushKey(true, engine::KEY_BACK);
    std::vector<InputEvent> input;
    ipad.pollInput(input);
    ASSERT_EQ(input.size(), 2u);
    EXPECT_EQ(input[0].position, engine::Vec2(1024, 768));
    EXPECT_EQ(input[1].keyCode, engine::KEY_BACK);
}

TEST(ScaledBackend, AnotherAspectRatioIsCentredBetweenBars) {
    engine::HeadlessBackend window(1024, 768, 160);
    engine::ScaledBackend wide(window, 1920, 1080);  // 16:9 in a 4:3 window
    const float s = 1024.f / 1920.f;
    EXPECT_FLOAT_EQ(wide.scale(), s);
    EXPECT_FLOAT_EQ(wide.offset().x, 0);
    EXPECT_FLOAT_EQ(wide.offset().y, (768 - 1080 * s) / 2);

    // A clip of the caller's is scaled and moved with the frame.
    drawQuad(wide.renderDevice(), 0, 0, 1920, 1080, {0, 0, 960, 540, true});
    const auto& call = window.renderer().lastFrame().at(0);
    EXPECT_EQ(call.clip.x, 0);
    EXPECT_EQ(call.clip.y, 96);
    EXPECT_EQ(call.clip.w, 512);
    EXPECT_EQ(call.clip.h, 288);

    // Touches in the bars land on the frame's nearest edge.
    window.pushTouch(InputEvent::Type::TouchBegan, 0, {512, 10});
    window.pushTouch(InputEvent::Type::TouchMoved, 0, {512, 96 + 288});
    std::vector<InputEvent> input;
    wide.pollInput(input);
    ASSERT_EQ(input.size(), 2u);
    EXPECT_FLOAT_EQ(input[0].position.y, 0);
    EXPECT_FLOAT_EQ(input[1].position.x, 960);
    EXPECT_NEAR(input[1].position.y, 540, 0.01);
}

}  // namespace

namespace {

// Labels rasterise for the pixels a frame pixel really covers: the scale of
// the fit, asked of the window as it is now, nested scalings multiplied.
TEST(ScaledBackend, PixelScaleIsTheFitOfTheMomentTimesTheInnerOnes) {
    engine::HeadlessBackend window(2048, 1536, 160);
    engine::ScaledBackend game(window, 1024, 768);
    EXPECT_FLOAT_EQ(window.pixelScale(), 1.f);
    EXPECT_FLOAT_EQ(game.pixelScale(), 2.f);
    engine::ScaledBackend inner(game, 512, 512);  // fits 768 high in the 1024 x 768 frame
    EXPECT_FLOAT_EQ(inner.pixelScale(), 1.5f * 2.f);
    engine::HeadlessBackend small(800, 300, 160);
    engine::ScaledBackend shrunk(small, 1024, 768);
    EXPECT_FLOAT_EQ(shrunk.pixelScale(), 300.f / 768.f);
}

}  // namespace
