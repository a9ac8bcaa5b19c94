#pragma once
// The scene runner: owns the running scene, the scheduler, the action
// manager, the event dispatcher and the view, and runs the main loop.
//
// One frame (mainLoopStep):
//   1. wait for the frame (the headless backend just advances its clock);
//   2. poll input and dispatch it (touches and keys converted to design
//      space; background, foreground and quit go to the application);
//   3. unless drawing is stopped: the scheduler (actions, per-frame
//      updates, timers), the scene transition, a pending scene change, then
//      visit and draw the scene(s) into the draw list and submit it;
//   4. drain the frame's autorelease pool.
//
// Scene changes: runScene() enters the first scene at once; replaceScene()
// takes effect in the frame's step 3, after the scheduler. A plain replace
// calls, in this order: old onExitTransitionDidStart, old onExit, old
// cleanup, new onEnter, new onEnterTransitionDidFinish. The slide-in
// transition calls old onExitTransitionDidStart and new onEnter when it
// starts, moves the new scene in from the right and the old one out to the
// left over its duration, then calls old onExit, new
// onEnterTransitionDidFinish and old cleanup. Touches and keys are off while
// a transition runs.

#include <cstdint>
#include <memory>

#include "engine/ActionManager.h"
#include "engine/Backend.h"
#include "engine/DrawList.h"
#include "engine/EventDispatcher.h"
#include "engine/RefPtr.h"
#include "engine/Scheduler.h"
#include "engine/View.h"

namespace engine {

class Backend;
class Scene;

enum class SceneTransition {
    None,
    SlideInFromRight,
};

class Director {
public:
    // The process-wide runner, made on first use.
    static Director& getInstance();
    // The runner if it exists (destructors use this: they must not make one).
    static Director* instanceIfAny();
    // Tears everything down: exits and cleans up the scenes, drops every
    // timer, action and listener, drains the pools. The next getInstance()
    // makes a fresh runner. Tests call it between cases.
    static void reset();
    // Runs `hook` near the end of every later reset(), once the scenes and
    // pools are gone but while the backend still exists: caches of device
    // resources (textures) empty themselves there. A hook added twice runs once.
    static void addResetHook(void (*hook)());

    // The platform. The view takes the frame size and dpi from it.
    void setBackend(Backend* backend);
    Backend* getBackend() const { return backend_; }
    // The backend's devices, or null before a backend is set.
    RenderDevice* renderDevice() const { return backend_ ? &backend_->renderDevice() : nullptr; }
    AudioDevice* audioDevice() const { return backend_ ? &backend_->audioDevice() : nullptr; }

    Scheduler& scheduler() { return *scheduler_; }
    ActionManager& actionManager() { return *actionManager_; }
    EventDispatcher& eventDispatcher() { return *dispatcher_; }
    View& view() { return view_; }
    const View& view() const { return view_; }

    // ---- scenes ----
    void runScene(Scene* scene);
    void replaceScene(Scene* scene, SceneTransition transition = SceneTransition::None, float duration = 0.5f);
    // The scene on the stage (during a transition: the incoming one).
    Scene* runningScene() const { return running_.get(); }
    bool isInTransition() const { return bool(outgoing_); }

    // ---- loop ----
    // One frame; false once the runner has ended.
    bool mainLoopStep();
    // Loops until end() or a Quit event; returns 0.
    int run();
    int run(Backend& backend) {
        setBackend(&backend);
        return run();
    }
    // Ends the loop after the current frame (the scene exits and is cleaned up).
    void end() { endRequested_ = true; }
    bool hasEnded() const { return ended_; }

    // Stop / start drawing: while stopped, input is still polled (so that
    // the application hears it come back to the foreground), but no timer,
    // action or drawing runs.
    void stopAnimation() { animating_ = false; }
    void startAnimation();
    bool isAnimating() const { return animating_; }

    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return frameInterval_; }
    // The dt of the current frame.
    float getDeltaTime() const { return float(dt_); }
    // Fixed step: every frame's dt is exactly the frame interval, whatever the
    // backend's clock says (the frame after drawing restarts is still 0). A
    // window still paces the frames in real time; scripted and recorded runs
    // use this so that a window, the offscreen surface and the headless
    // backend play the same frames. Off by default: a window's dt follows its
    // real clock.
    void setFixedStep(bool fixed) { fixedStep_ = fixed; }
    bool isFixedStep() const { return fixedStep_; }
    // Frames run so far (frame N is the N-th call of mainLoopStep).
    uint64_t frameCount() const { return scheduler_->currentFrame(); }

    // ---- view shortcuts ----
    Size getWinSize() const { return view_.getDesignResolutionSize(); }
    Size getVisibleSize() const { return view_.getVisibleSize(); }
    Vec2 getVisibleOrigin() const { return view_.getVisibleOrigin(); }
    void setContentScaleFactor(float factor) { contentScale_ = factor > 0 ? factor : 1; }
    float getContentScaleFactor() const { return contentScale_; }
    void setClearColor(Color4B color) { clearColor_ = color; }

    // The last frame's draw list (for tests and tools).
    const DrawList& drawList() const { return drawList_; }

    ~Director();

private:
    Director();
    void dispatchInput();
    void advanceTransition(double dt);
    void finishTransition();
    void applyPendingScene();
    void drawFrame();
    void purge();

    Backend* backend_ = nullptr;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> dispatcher_;
    View view_;
    DrawList drawList_;
    std::vector<InputEvent> input_;

    RefPtr<Scene> running_;
    RefPtr<Scene> pending_;
    SceneTransition pendingTransition_ = SceneTransition::None;
    float pendingDuration_ = 0;
    bool hasPending_ = false;
    RefPtr<Scene> outgoing_;  // the old scene while a transition runs
    double transitionDuration_ = 0;
    double transitionElapsed_ = 0;

    double frameInterval_ = 1.0 / 60.0;
    double lastTime_ = 0;
    double dt_ = 0;
    bool nextDeltaZero_ = false;
    bool fixedStep_ = false;
    bool animating_ = true;
    bool endRequested_ = false;
    bool ended_ = false;
    float contentScale_ = 1;
    Color4B clearColor_{0, 0, 0, 255};
};

}  // namespace engine
