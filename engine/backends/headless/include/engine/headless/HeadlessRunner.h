#pragma once
// The fixture of every screen test: a fresh engine on the headless backend
// with a chosen frame and design size, and a player's hands (taps, drags,
// pinches, keys) in design space.
//
//     TEST(Home, BackKeyOpensTheExitDialog) {
//         engine::HeadlessRunner run({.frameWidth = 1024, .frameHeight = 768});
//         run.runScene(HomeLayer::scene(false));
//         run.runFrames(1);
//         run.pressBack();
//         EXPECT_NE(run.runningScene()->getChildByTag(40), nullptr);
//     }
//
// Construction and destruction reset every piece of global engine state
// (scene runner, scheduler, actions, listeners, autorelease pools,
// application settings), so tests are independent of each other.
//
// Each input helper queues the backend events and runs the frames it needs;
// after it returns, the handlers have run. Times are whole frames.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/View.h"
#include "engine/headless/HeadlessBackend.h"

namespace engine {

class Scene;

struct HeadlessConfig {
    int frameWidth = 1024;
    int frameHeight = 768;
    float designWidth = 1024;
    float designHeight = 768;
    ResolutionPolicy policy = ResolutionPolicy::FixedWidth;
    float dpi = 160;
    double frameInterval = 1.0 / 60.0;
    Platform platform = Platform::Desktop;
    std::string language = "en";
    // Keep engine log lines off standard error while the runner lives (the
    // capture still sees them).
    bool quietLog = true;
};

struct CustomEventRecord {
    std::string name;
    void* userData = nullptr;
    uint64_t frame = 0;
};

class HeadlessRunner {
public:
    explicit HeadlessRunner(const HeadlessConfig& config = {});
    ~HeadlessRunner();
    HeadlessRunner(const HeadlessRunner&) = delete;
    HeadlessRunner& operator=(const HeadlessRunner&) = delete;

    Director& director() { return Director::getInstance(); }
    HeadlessBackend& backend() { return *backend_; }
    HeadlessRenderDevice& renderer() { return backend_->renderer(); }
    RecordingAudioDevice& audio() { return backend_->audio(); }
    LogCapture& log() { return *log_; }
    const HeadlessConfig& config() const { return config_; }

    // Runs the launch of an application delegate (as the desktop host would).
    bool launch(ApplicationDelegate& delegate);
    void runScene(Scene* scene);
    Scene* runningScene() const;

    void runFrames(int frames);
    // Whole frames: round(seconds / frame interval).
    void runSeconds(double seconds);
    uint64_t frame() const;

    // ---- touches (design space) ----
    // Down, one frame, up, one frame.
    void tap(Vec2 point, int finger = 0);
    // Each runs one frame.
    void touchDown(int finger, Vec2 point);
    void touchMove(int finger, Vec2 point);
    void touchUp(int finger, Vec2 point);
    void touchCancel(int finger, Vec2 point);
    // Down at the first point, moves along the path (framesPerSegment moves
    // per segment, one frame each), up at the last point.
    void drag(const std::vector<Vec2>& path, int framesPerSegment = 4, int finger = 0);
    // Two fingers (0 and 1) on a horizontal line through `center`, moving
    // from `fromDistance` apart to `toDistance` apart over `frames` moves.
    void pinch(Vec2 center, float fromDistance, float toDistance, int frames = 10);

    // ---- keys ----
    // Pressed, one frame, released, one frame.
    void pressKey(int keyCode);
    void pressBack() { pressKey(KEY_BACK); }

    // ---- application life cycle ----
    void enterBackground();  // one frame
    void enterForeground();  // one frame

    // Every custom event dispatched while the runner lives, in order.
    const std::vector<CustomEventRecord>& customEvents() const { return customEvents_; }
    size_t customEventCount(const std::string& name) const;

    // Frame pixels (y down) of a design point, as the backend would report it.
    Vec2 designToFrame(Vec2 point) const;

private:
    void queueTouch(InputEvent::Type type, int finger, Vec2 designPoint);
    static void resetGlobals();

    HeadlessConfig config_;
    std::unique_ptr<HeadlessBackend> backend_;
    std::unique_ptr<LogCapture> log_;
    std::vector<CustomEventRecord> customEvents_;
};

}  // namespace engine
