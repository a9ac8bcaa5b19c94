/*
 * Owns the running scene and drives the program frame by frame. Each mainLoopStep() works out the
 * time step, dispatches polled input, updates timers and any scene transition, applies a requested
 * scene change, draws, and then drains the autorelease pool. A scene change asked for while a
 * scene is running is only recorded and takes effect later in the loop, so replaceScene() does not
 * tear a scene down inside the caller's own callback. The single instance is made on first use,
 * and reset() takes it apart in a fixed order.
 */
#include "engine/Director.h"

#include <algorithm>

#include "engine/Application.h"
#include "engine/AutoreleasePool.h"
#include "engine/Backend.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace engine {

namespace {
Director* g_instance = nullptr;
// A frame that took longer than this (a stalled machine, a debugger) counts
// as this long, so that timers do not fire in a burst.
constexpr double kMaxDelta = 0.25;

std::vector<void (*)()>& resetHooks() {
    // A function-local static, so that hooks can be added from static initialisers in other source
    // files whatever order those run in.
    static std::vector<void (*)()> hooks;
    return hooks;
}

void runResetHooks() {
    for (auto* hook : resetHooks()) hook();
    AutoreleasePool::framePool().drain();
}
}  // namespace

void Director::addResetHook(void (*hook)()) {
    auto& hooks = resetHooks();
    if (hook && std::find(hooks.begin(), hooks.end(), hook) == hooks.end()) hooks.push_back(hook);
}

Director& Director::getInstance() {
    if (!g_instance) g_instance = new Director();
    return *g_instance;
}

Director* Director::instanceIfAny() { return g_instance; }

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>(*scheduler_)),
      dispatcher_(std::make_unique<EventDispatcher>()) {
    input_.reserve(32);
    ActionManager* actions = actionManager_.get();
    // The action manager is not an Object; it is keyed by a null target.
    scheduler_->scheduleUpdate([actions](float dt) { actions->update(dt); }, nullptr, Scheduler::PRIORITY_SYSTEM);
}

Director::~Director() = default;

void Director::reset() {
    if (!g_instance) {
        AutoreleasePool::framePool().drain();
        runResetHooks();
        return;
    }
    Director* d = g_instance;
    d->purge();
    // Drop everything while the runner still exists (destructors of nodes
    // held by callbacks come back to it), then the runner itself.
    d->dispatcher_->removeAllListeners();
    d->actionManager_->removeAllActions();
    d->scheduler_->unscheduleAll();
    AutoreleasePool::framePool().drain();
    // Destructors run by the drain may have added listeners, actions or timers again, so all three
    // are emptied once more.
    d->dispatcher_->removeAllListeners();
    d->actionManager_->removeAllActions();
    d->scheduler_->unscheduleAll();
    runResetHooks();
    // Cleared before the delete, so that code reached from the destructor sees null from
    // instanceIfAny() and not a half-destroyed object.
    g_instance = nullptr;
    delete d;
    AutoreleasePool::framePool().drain();
}

void Director::setBackend(Backend* backend) {
    backend_ = backend;
    if (!backend_) return;
    RenderDevice& device = backend_->renderDevice();
    view_.setFrameSize(Size(float(device.frameWidth()), float(device.frameHeight())));
    view_.setDpi(backend_->dpi());
    // Starts the clock here, so the first step doesn't count the time before the backend was set.
    lastTime_ = backend_->now();
}

void Director::setAnimationInterval(double seconds) {
    if (seconds <= 0) {
        logLine("engine", "Director: ignoring a frame interval of %g s", seconds);
        return;
    }
    frameInterval_ = seconds;
}

void Director::startAnimation() {
    if (!animating_) nextDeltaZero_ = true;  // no jump after a pause in drawing
    animating_ = true;
}

// ---- scenes ----

void Director::runScene(Scene* scene) {
    if (!scene) {
        ENGINE_ASSERT_LOG("Director::runScene: scene must not be null");
        return;
    }
    if (running_ || hasPending_) {
        replaceScene(scene);
        return;
    }
    running_ = scene;
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene, SceneTransition transition, float duration) {
    if (!scene) {
        ENGINE_ASSERT_LOG("Director::replaceScene: scene must not be null");
        return;
    }
    if (!running_ && !hasPending_) {
        runScene(scene);
        return;
    }
    pending_ = scene;  // a later request in the same frame wins
    pendingTransition_ = transition;
    pendingDuration_ = duration;
    hasPending_ = true;
}

void Director::applyPendingScene() {
    if (!hasPending_) return;
    if (outgoing_) finishTransition();  // a new change cuts the running transition short
    // Take the request into locals and clear it first: the scene callbacks below may call
    // replaceScene(), and that request must survive for the next frame.
    RefPtr<Scene> next = pending_;
    const SceneTransition transition = pendingTransition_;
    const double duration = pendingDuration_;
    pending_ = nullptr;
    hasPending_ = false;
    if (next == running_) return;

    RefPtr<Scene> old = running_;
    if (transition == SceneTransition::None || duration <= 0 || !old) {
        if (old) {
            old->onExitTransitionDidStart();
            old->onExit();
            old->cleanup();
        }
        running_ = next;
        next->onEnter();
        next->onEnterTransitionDidFinish();
        return;
    }

    // Slide in from the right: both scenes move left by one screen width.
    outgoing_ = old;
    running_ = next;
    transitionDuration_ = duration;
    transitionElapsed_ = 0;
    // Cancels live touches and ignores touches and keys until the transition ends.
    dispatcher_->setInputEnabled(false);
    old->onExitTransitionDidStart();
    next->setPosition(getWinSize().width, 0);
    next->onEnter();
}

void Director::advanceTransition(double dt) {
    if (!outgoing_) return;
    transitionElapsed_ += dt;
    // Summed frame times can fall a hair short of the duration; without this slack a slide of 0.5
    // s at 60 steps a second could need a 31st frame.
    const double tol = 1e-6 * std::max(1.0, transitionDuration_);
    if (transitionElapsed_ + tol >= transitionDuration_) {
        finishTransition();
        return;
    }
    // Halfway across an 800 wide screen the new scene is at 400 and the old one at -400, edge to
    // edge.
    const float p = float(transitionElapsed_ / transitionDuration_);
    const float w = getWinSize().width;
    running_->setPosition(w * (1 - p), 0);
    outgoing_->setPosition(-w * p, 0);
}

void Director::finishTransition() {
    // Moved to a local, so that outgoing_ is already null when the callbacks below run and the old
    // scene stays alive until its cleanup() is done.
    RefPtr<Scene> old = std::move(outgoing_);
    outgoing_ = nullptr;
    running_->setPosition(0, 0);
    old->setPosition(0, 0);
    old->onExit();
    running_->onEnterTransitionDidFinish();
    old->cleanup();
    dispatcher_->setInputEnabled(true);
}

// ---- loop ----

void Director::dispatchInput() {
    if (!backend_) return;
    input_.clear();
    backend_->pollInput(input_);
    using T = InputEvent::Type;
    for (const InputEvent& e : input_) {
        switch (e.type) {
            case T::TouchBegan:
                dispatcher_->dispatchTouch(TouchEvent::Phase::Began, e.touchId, view_.frameToDesign(e.position));
                break;
            case T::TouchMoved:
                dispatcher_->dispatchTouch(TouchEvent::Phase::Moved, e.touchId, view_.frameToDesign(e.position));
                break;
            case T::TouchEnded:
                dispatcher_->dispatchTouch(TouchEvent::Phase::Ended, e.touchId, view_.frameToDesign(e.position));
                break;
            case T::TouchCancelled:
                dispatcher_->dispatchTouch(TouchEvent::Phase::Cancelled, e.touchId, view_.frameToDesign(e.position));
                break;
            case T::KeyPressed: dispatcher_->dispatchKey(e.keyCode, true); break;
            case T::KeyReleased: dispatcher_->dispatchKey(e.keyCode, false); break;
            case T::EnterBackground: Application::getInstance().didEnterBackground(); break;
            case T::EnterForeground: Application::getInstance().willEnterForeground(); break;
            case T::Quit: end(); break;
        }
    }
}

void Director::drawFrame() {
    if (!backend_) return;
    view_.setPixelScale(backend_->pixelScale());  // a window may have been resized
    drawList_.begin(view_);
    const AffineTransform identity;
    // Drawn first, so the outgoing scene lies beneath the incoming one.
    if (outgoing_) outgoing_->visit(drawList_, identity);
    if (running_) running_->visit(drawList_, identity);
    RenderDevice& device = backend_->renderDevice();
    device.beginFrame(clearColor_);
    drawList_.submit(device);
    device.endFrame();
}

bool Director::mainLoopStep() {
    if (ended_) return false;
    double dt = frameInterval_;
    if (backend_) {
        backend_->waitForNextFrame(frameInterval_);
        const double now = backend_->now();
        dt = fixedStep_ ? frameInterval_ : now - lastTime_;
        lastTime_ = now;
    }
    // The first step after drawing resumes counts as zero time; lastTime_ was still updated above,
    // so the pause isn't added to the next step either.
    if (nextDeltaZero_) {
        dt = 0;
        nextDeltaZero_ = false;
    }
    // An interval above kMaxDelta raises the limit: at 0.5 s per frame a step of 0.5 passes uncut,
    // while at 1/60 s a 3 s stall counts as 0.25. A clock that runs backwards gives 0.
    dt_ = std::clamp(dt, 0.0, std::max(kMaxDelta, frameInterval_));

    scheduler_->beginFrame();
    dispatchInput();
    // Input is polled and the pool drained even while animation is stopped.
    if (animating_ && !endRequested_) {
        scheduler_->update(dt_);
        advanceTransition(dt_);
        // Comes after advanceTransition(), so a slide that starts here is drawn once at its
        // starting position before time moves it.
        applyPendingScene();
        drawFrame();
    }
    AutoreleasePool::framePool().drain();
    if (endRequested_) {
        purge();
        ended_ = true;
        return false;
    }
    return true;
}

int Director::run() {
    while (mainLoopStep()) {}
    return 0;
}

// Ends both scenes without waiting for a transition. Each is moved out of its member first, so
// callbacks don't find it there, and the local reference keeps it alive until cleanup() returns.
void Director::purge() {
    pending_ = nullptr;
    hasPending_ = false;
    if (outgoing_) {
        RefPtr<Scene> old = std::move(outgoing_);
        outgoing_ = nullptr;
        old->onExit();
        old->cleanup();
        dispatcher_->setInputEnabled(true);
    }
    if (running_) {
        RefPtr<Scene> scene = std::move(running_);
        running_ = nullptr;
        if (scene->isRunning()) {
            scene->onExitTransitionDidStart();
            scene->onExit();
        }
        scene->cleanup();
    }
    AutoreleasePool::framePool().drain();
}

}  // namespace engine
