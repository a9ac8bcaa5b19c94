// The backend in window mode on SDL's "dummy" video driver (windows that
// show nowhere): the frame, reading it back, the real clock.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>

#include "engine/Log.h"
#include "engine/sdl2/Sdl2Backend.h"
#include "engine/sdl2/Sdl2RenderDevice.h"

namespace {

std::unique_ptr<engine::Sdl2Backend> openWindow(int w, int h) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    engine::Sdl2Options options;
    options.width = w;
    options.height = h;
    options.audio = false;
    return engine::Sdl2Backend::create(options);
}

TEST(WindowBackend, FrameIsTheWindowsDrawableAndCanBeKeptForReading) {
    auto backend = openWindow(120, 80);
    if (!backend) GTEST_SKIP() << "no video driver here";
    engine::Sdl2RenderDevice& device = backend->sdlRenderDevice();
    EXPECT_FALSE(backend->offscreen());
    EXPECT_EQ(device.frameWidth(), 120);
    EXPECT_EQ(device.frameHeight(), 80);
    EXPECT_GT(backend->dpi(), 0.f);

    engine::Vertex v[3] = {
        {0, 0, {255, 0, 0, 255}, 0, 0}, {120, 0, {255, 0, 0, 255}, 0, 0}, {0, 80, {255, 0, 0, 255}, 0, 0}};
    device.beginFrame({0, 0, 255, 255});
    device.drawTriangles(0, engine::BlendMode::Normal, {}, v, 3, nullptr, 0);
    device.endFrame();
    engine::Image image;
    {
        engine::setLogToStderr(false);
        engine::LogCapture log;
        EXPECT_FALSE(device.readPixels(image));  // a presented window frame is gone
        EXPECT_EQ(log.lines().size(), 1u);
        engine::setLogToStderr(true);
    }

    device.setKeepFrameCopy(true);
    device.beginFrame({0, 0, 255, 255});
    device.drawTriangles(0, engine::BlendMode::Normal, {}, v, 3, nullptr, 0);
    device.endFrame();
    ASSERT_TRUE(device.readPixels(image));
    ASSERT_EQ(image.width, 120);
    ASSERT_EQ(image.height, 80);
    auto at = [&](int x, int y) {
        const uint8_t* p = &image.pixels[(size_t(y) * 120 + size_t(x)) * 4];
        return engine::Color4B{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(at(10, 10), (engine::Color4B{255, 0, 0, 255}));
    EXPECT_EQ(at(110, 70), (engine::Color4B{0, 0, 255, 255}));
}

TEST(WindowBackend, WaitForNextFrameNeverReturnsBeforeTheFrameIsDue) {
    auto backend = openWindow(32, 32);
    if (!backend) GTEST_SKIP() << "no video driver here";
    // The schedule runs from the backend's start in whole intervals, so after
    // n waits at least n intervals have passed, however long each frame took.
    const double interval = 1.0 / 200;
    for (int n = 1; n <= 20; ++n) {
        if (n % 5 == 0) SDL_Delay(2);  // a frame with some work in it
        backend->waitForNextFrame(interval);
        ASSERT_GE(backend->now(), n * interval - 1e-6) << n;
    }
}

}  // namespace
