// The desktop window on a real X screen (Xvfb): fullscreen covers the whole
// screen, a window larger than the screen opens fitted to it, the fullscreen
// keys, resizing, and focus as background. The cases that need a screen run
// when ZANDREL_TEST_SCREEN names its size ("1280x1024"); ctest starts them
// under xvfb-run for two screens (see tests/CMakeLists.txt).

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/ScaledBackend.h"
#include "engine/sdl2/Sdl2Backend.h"
#include "engine/sdl2/Sdl2RenderDevice.h"
#include "engine/sdl2/WindowGeometry.h"

namespace {

using engine::WindowSize;

TEST(WindowGeometry, AWindowLargerThanTheScreenShrinksKeepingItsShape) {
    struct Case {
        WindowSize wanted, area, expected;
    };
    const Case cases[] = {
        {{1024, 768}, {1920, 1040}, {1024, 768}},    // fits: unchanged
        {{2436, 1125}, {1280, 960}, {1280, 591}},    // too wide
        {{1024, 2048}, {1920, 1000}, {500, 1000}},   // too tall
        {{4000, 4000}, {1000, 500}, {500, 500}},     // both
        {{1920, 1080}, {1920, 1080}, {1920, 1080}},  // exactly the area
        {{800, 600}, {0, 0}, {800, 600}},            // area unknown
        {{16384, 1}, {100, 100}, {100, 1}},          // a side never goes below one pixel
    };
    for (const Case& c : cases) {
        const WindowSize got = engine::fitInside(c.wanted, c.area);
        EXPECT_EQ(got, c.expected) << c.wanted.width << "x" << c.wanted.height << " in " << c.area.width << "x"
                                   << c.area.height << " gave " << got.width << "x" << got.height;
        EXPECT_LE(got.width, std::max(c.area.width, c.wanted.width));
    }
}

class RealScreen : public ::testing::Test {
protected:
    // One connection to the X server for all cases: opening and closing it
    // for each window in quick succession is refused now and then by Xvfb.
    static void SetUpTestSuite() {
        if (std::getenv("ZANDREL_TEST_SCREEN")) videoUp = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    static void TearDownTestSuite() {
        if (videoUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoUp = false;
    }
    void SetUp() override {
        const char* screen = std::getenv("ZANDREL_TEST_SCREEN");
        if (!screen || std::sscanf(screen, "%dx%d", &screenW, &screenH) != 2)
            GTEST_SKIP() << "runs under xvfb-run with ZANDREL_TEST_SCREEN set";
        ASSERT_TRUE(videoUp) << SDL_GetError();
    }
    static inline bool videoUp = false;
    std::unique_ptr<engine::Sdl2Backend> open(int w, int h, bool fullscreen, bool focusMeansBackground = true) {
        engine::Sdl2Options options;
        options.focusMeansBackground = focusMeansBackground;
        options.width = w;
        options.height = h;
        options.fullscreen = fullscreen;
        options.audio = false;
        options.resizable = options.fitToScreen = options.fullscreenKeys = true;
        return engine::Sdl2Backend::create(options);
    }
    // Lets the X server and SDL settle (a window changes size a little after it is asked to).
    static void settle(engine::Backend& backend, std::vector<engine::InputEvent>* events = nullptr) {
        std::vector<engine::InputEvent> ignored;
        for (int i = 0; i < 20; ++i) {
            backend.pollInput(events ? *events : ignored);
            SDL_Delay(10);
        }
    }
    static void pushKey(SDL_Keycode key, uint16_t mod, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }
    static void pushWindowEvent(uint8_t event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        SDL_PushEvent(&e);
    }
    int screenW = 0, screenH = 0;
};

// One frame of a ScaledBackend filled edge to edge in red, read back.
engine::Image drawRedFrame(engine::Sdl2Backend& window, engine::ScaledBackend& scaled, int frameW, int frameH) {
    window.sdlRenderDevice().setKeepFrameCopy(true);
    const engine::Color4B red{255, 0, 0, 255};
    engine::Vertex v[4] = {{0, 0, red, 0, 0},
                           {float(frameW), 0, red, 0, 0},
                           {float(frameW), float(frameH), red, 0, 0},
                           {0, float(frameH), red, 0, 0}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    engine::RenderDevice& device = scaled.renderDevice();
    for (int i = 0; i < 2; ++i) {  // the first frame after a change of size may be lost
        device.beginFrame({0, 0, 255, 255});
        device.drawTriangles(0, engine::BlendMode::Normal, {}, v, 4, indices, 6);
        device.endFrame();
    }
    engine::Image image;
    EXPECT_TRUE(window.sdlRenderDevice().readPixels(image));
    return image;
}

engine::Color4B pixel(const engine::Image& image, int x, int y) {
    const uint8_t* p = &image.pixels[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

TEST_F(RealScreen, FullscreenCoversTheWholeScreenWithAFrameOfTheScreensSize) {
    auto window = open(1024, 768, true);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->screenWidth(), screenW);
    EXPECT_EQ(window->screenHeight(), screenH);
    settle(*window);
    EXPECT_TRUE(window->isFullscreen());
    engine::RenderDevice& device = window->renderDevice();
    EXPECT_EQ(device.frameWidth(), screenW);
    EXPECT_EQ(device.frameHeight(), screenH);

    // The frame the game lays itself out for is the screen: drawn edge to
    // edge, every corner of the screen shows it (no 1024 x 768 box).
    engine::ScaledBackend scaled(*window, screenW, screenH);
    const engine::Image image = drawRedFrame(*window, scaled, screenW, screenH);
    ASSERT_EQ(image.width, screenW);
    ASSERT_EQ(image.height, screenH);
    const engine::Color4B red{255, 0, 0, 255};
    for (auto [x, y] :
         {std::pair{0, 0}, {screenW - 1, 0}, {0, screenH - 1}, {screenW - 1, screenH - 1}, {screenW / 2, screenH / 2}})
        EXPECT_EQ(pixel(image, x, y), red) << x << "," << y;
    EXPECT_FLOAT_EQ(scaled.pixelScale(), 1.f);
}

TEST_F(RealScreen, AFrameLargerThanTheScreenOpensAWindowThatFits) {
    auto window = open(2436, 1125, false);
    ASSERT_TRUE(window);
    settle(*window);
    engine::RenderDevice& device = window->renderDevice();
    EXPECT_LE(device.frameWidth(), screenW);
    EXPECT_LE(device.frameHeight(), screenH);
    EXPECT_NEAR(double(device.frameWidth()) / device.frameHeight(), 2436.0 / 1125.0, 0.01);

    // The whole 2436 x 1125 frame is shown, scaled down.
    engine::ScaledBackend scaled(*window, 2436, 1125);
    const engine::Image image = drawRedFrame(*window, scaled, 2436, 1125);
    const engine::Color4B red{255, 0, 0, 255};
    // (Near either side: the fit leaves less than a pixel over, and the
    // software renderer rounds the edges of its triangles.)
    EXPECT_EQ(pixel(image, 3, image.height / 2), red);
    EXPECT_EQ(pixel(image, image.width - 4, image.height / 2), red);
    EXPECT_LT(scaled.pixelScale(), 1.f);
}

TEST_F(RealScreen, F11AndAltEnterToggleFullscreenAndAreNotGameKeys) {
    auto window = open(640, 480, false);
    ASSERT_TRUE(window);
    settle(*window);
    ASSERT_FALSE(window->isFullscreen());
    struct Step {
        SDL_Keycode key;
        uint16_t mod;
        bool fullscreenAfter;
    };
    for (const Step& step : {Step{SDLK_F11, 0, true}, Step{SDLK_F11, 0, false}, Step{SDLK_RETURN, KMOD_LALT, true},
                             Step{SDLK_KP_ENTER, KMOD_RALT, false}}) {
        std::vector<engine::InputEvent> events;
        pushKey(step.key, step.mod, true);
        pushKey(step.key, step.mod, false);
        settle(*window, &events);
        EXPECT_EQ(window->isFullscreen(), step.fullscreenAfter) << SDL_GetKeyName(step.key);
        for (const engine::InputEvent& e : events)
            EXPECT_NE(e.type, engine::InputEvent::Type::KeyPressed) << SDL_GetKeyName(step.key);
    }
    // Leaving fullscreen gives back the window's size, which is what is kept.
    const engine::Sdl2WindowState state = window->windowState();
    EXPECT_FALSE(state.fullscreen);
    EXPECT_EQ(state.width, 640);
    EXPECT_EQ(state.height, 480);

    // Enter without Alt is the game's.
    std::vector<engine::InputEvent> events;
    pushKey(SDLK_RETURN, 0, true);
    settle(*window, &events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].keyCode, engine::KEY_ENTER);
    EXPECT_FALSE(window->isFullscreen());
}

TEST_F(RealScreen, AResizedWindowShowsTheSameFrameScaledAndCentredAndKeepsItsSize) {
    auto window = open(800, 600, false);
    ASSERT_TRUE(window);
    settle(*window);
    engine::ScaledBackend scaled(*window, 800, 600);
    EXPECT_FLOAT_EQ(scaled.pixelScale(), 1.f);
    SDL_Window* sdlWindow = SDL_GetWindowFromID(1);
    if (!sdlWindow) sdlWindow = SDL_GL_GetCurrentWindow();
    ASSERT_NE(sdlWindow, nullptr);
    SDL_SetWindowSize(sdlWindow, 1000, 500);
    settle(*window);
    EXPECT_EQ(window->renderDevice().frameWidth(), 1000);
    EXPECT_EQ(window->renderDevice().frameHeight(), 500);
    EXPECT_FLOAT_EQ(scaled.pixelScale(), 500.f / 600.f);
    const engine::Image image = drawRedFrame(*window, scaled, 800, 600);
    EXPECT_FLOAT_EQ(scaled.offset().x, (1000 - 800 * 500.f / 600.f) / 2);
    const engine::Color4B red{255, 0, 0, 255}, bar{0, 0, 255, 255};
    EXPECT_EQ(pixel(image, 500, 250), red);
    EXPECT_EQ(pixel(image, 10, 250), bar);  // the bars left and right
    EXPECT_EQ(pixel(image, 990, 250), bar);
    EXPECT_EQ(window->windowState().width, 1000);
    EXPECT_EQ(window->windowState().height, 500);
}

// A page's canvas (focusMeansBackground false) goes to the background only
// when it is hidden: a tap elsewhere on the page is no reason to pause.
TEST_F(RealScreen, LosingTheFocusOrMinimisingIsTheBackgroundOnce) {
    using T = engine::InputEvent::Type;
    struct Step {
        std::vector<uint8_t> sdl;
        std::vector<T> engine;
    };
    struct Mode {
        bool focusMeansBackground;
        std::vector<Step> steps;
    };
    const Mode modes[] = {
        {true,
         {
             {{SDL_WINDOWEVENT_FOCUS_LOST}, {T::EnterBackground}},
             {{SDL_WINDOWEVENT_FOCUS_GAINED}, {T::EnterForeground}},
             {{SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED}, {T::EnterBackground}},
             {{SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_GAINED}, {T::EnterForeground}},
         }},
        {false,
         {
             {{SDL_WINDOWEVENT_FOCUS_LOST}, {}},
             {{SDL_WINDOWEVENT_FOCUS_GAINED}, {}},
             {{SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_HIDDEN}, {T::EnterBackground}},
             {{SDL_WINDOWEVENT_FOCUS_GAINED}, {}},
             {{SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_FOCUS_GAINED}, {T::EnterForeground}},
         }},
    };
    for (const Mode& mode : modes) {
        auto window = open(320, 240, false, mode.focusMeansBackground);
        ASSERT_TRUE(window);
        settle(*window);
        for (const Step& step : mode.steps) {
            for (uint8_t e : step.sdl) pushWindowEvent(e);
            std::vector<engine::InputEvent> events;
            window->pollInput(events);
            std::vector<T> types;
            for (const auto& e : events)
                if (e.type == T::EnterBackground || e.type == T::EnterForeground) types.push_back(e.type);
            EXPECT_EQ(types, step.engine) << int(step.sdl[0]) << " focusMeansBackground " << mode.focusMeansBackground;
        }
    }
}

}  // namespace
