/*
 * Plays the part of a host and a user for the engine singletons. The constructor resets them and
 * connects a fresh backend; input helpers then convert design points to frame pixels, queue events
 * and step the main loop so that handlers run before the helper returns. An observer on the event
 * dispatcher collects custom events with their frame number.
 */
#include "engine/headless/HeadlessRunner.h"

#include <cmath>

#include "engine/AutoreleasePool.h"
#include "engine/Scene.h"

namespace engine {

// The pool is drained last, so that objects the two resets leave in it go too.
void HeadlessRunner::resetGlobals() {
    Director::reset();
    Application::reset();
    AutoreleasePool::framePool().drain();
}

HeadlessRunner::HeadlessRunner(const HeadlessConfig& config) : config_(config) {
    resetGlobals();
    if (config_.quietLog) setLogToStderr(false);
    log_ = std::make_unique<LogCapture>();
    backend_ = std::make_unique<HeadlessBackend>(config_.frameWidth, config_.frameHeight, config_.dpi);

    Application& app = Application::getInstance();
    app.setPlatform(config_.platform);
    app.setLanguageCode(config_.language);

    Director& d = Director::getInstance();
    d.setBackend(backend_.get());
    d.setAnimationInterval(config_.frameInterval);
    d.view().setDesignResolutionSize(config_.designWidth, config_.designHeight, config_.policy);
    // The lambda captures this, so it must not be called once the runner is gone. The data pointer
    // is stored as it is; what it points to may have died by the time a test reads the record.
    d.eventDispatcher().setCustomEventObserver([this](const std::string& name, void* data) {
        customEvents_.push_back({name, data, Director::getInstance().frameCount()});
    });
}

HeadlessRunner::~HeadlessRunner() {
    // The director was given a bare pointer to the backend, so the reset runs here, while the
    // member still exists. The log capture goes after it and can still see lines logged during the
    // reset.
    resetGlobals();
    log_.reset();
    if (config_.quietLog) setLogToStderr(true);
}

bool HeadlessRunner::launch(ApplicationDelegate& delegate) {
    Application& app = Application::getInstance();
    app.setDelegate(&delegate);
    return app.launch(*backend_);
}

void HeadlessRunner::runScene(Scene* scene) { director().runScene(scene); }

Scene* HeadlessRunner::runningScene() const { return Director::getInstance().runningScene(); }

// Stops early once the main loop reports that it is done, so fewer frames than asked may run.
void HeadlessRunner::runFrames(int frames) {
    for (int i = 0; i < frames; ++i)
        if (!director().mainLoopStep()) break;
}

void HeadlessRunner::runSeconds(double seconds) {
    // Rounded because the quotient can fall just short of a whole number, and truncation would
    // lose a frame. Half a second at 1/60 gives 30 frames; the director's present interval counts,
    // not the configured one.
    runFrames(int(std::lround(seconds / director().getAnimationInterval())));
}

uint64_t HeadlessRunner::frame() const { return Director::getInstance().frameCount(); }

Vec2 HeadlessRunner::designToFrame(Vec2 point) const { return Director::getInstance().view().designToFrame(point); }

void HeadlessRunner::queueTouch(InputEvent::Type type, int finger, Vec2 designPoint) {
    backend_->pushTouch(type, finger, designToFrame(designPoint));
}

void HeadlessRunner::tap(Vec2 point, int finger) {
    touchDown(finger, point);
    touchUp(finger, point);
}

void HeadlessRunner::touchDown(int finger, Vec2 point) {
    queueTouch(InputEvent::Type::TouchBegan, finger, point);
    runFrames(1);
}

void HeadlessRunner::touchMove(int finger, Vec2 point) {
    queueTouch(InputEvent::Type::TouchMoved, finger, point);
    runFrames(1);
}

void HeadlessRunner::touchUp(int finger, Vec2 point) {
    queueTouch(InputEvent::Type::TouchEnded, finger, point);
    runFrames(1);
}

void HeadlessRunner::touchCancel(int finger, Vec2 point) {
    queueTouch(InputEvent::Type::TouchCancelled, finger, point);
    runFrames(1);
}

// Three points at 4 frames per segment take 10 frames: one down, eight moves, one up. A single
// point makes no moves and acts as a tap.
void HeadlessRunner::drag(const std::vector<Vec2>& path, int framesPerSegment, int finger) {
    if (path.empty()) return;
    if (framesPerSegment < 1) framesPerSegment = 1;
    touchDown(finger, path.front());
    for (size_t i = 1; i < path.size(); ++i) {
        const Vec2 a = path[i - 1], b = path[i];
        // Starts at 1 since the segment's start was already reported; the last step has factor 1
        // and lands on its end.
        for (int k = 1; k <= framesPerSegment; ++k)
            touchMove(finger, a + (b - a) * (float(k) / float(framesPerSegment)));
    }
    touchUp(finger, path.back());
}

void HeadlessRunner::pinch(Vec2 center, float fromDistance, float toDistance, int frames) {
    if (frames < 1) frames = 1;
    // Finger 0 is left of the centre and finger 1 right, each by half the distance: 100 apart
    // means 50 to either side.
    auto at = [&](float distance, int finger) { return center + Vec2(finger == 0 ? -distance / 2 : distance / 2, 0); };
    // Both fingers are queued before the frame runs, so they go down, and later move and lift, in
    // the same frame.
    queueTouch(InputEvent::Type::TouchBegan, 0, at(fromDistance, 0));
    queueTouch(InputEvent::Type::TouchBegan, 1, at(fromDistance, 1));
    runFrames(1);
    for (int k = 1; k <= frames; ++k) {
        // From 100 to 200 over 10 frames the distances are 110, 120 and so on up to 200. With the
        // down and up frames that makes 12.
        const float d = fromDistance + (toDistance - fromDistance) * (float(k) / float(frames));
        queueTouch(InputEvent::Type::TouchMoved, 0, at(d, 0));
        queueTouch(InputEvent::Type::TouchMoved, 1, at(d, 1));
        runFrames(1);
    }
    queueTouch(InputEvent::Type::TouchEnded, 0, at(toDistance, 0));
    queueTouch(InputEvent::Type::TouchEnded, 1, at(toDistance, 1));
    runFrames(1);
}

void HeadlessRunner::pressKey(int keyCode) {
    backend_->pushKey(true, keyCode);
    runFrames(1);
    backend_->pushKey(false, keyCode);
    runFrames(1);
}

void HeadlessRunner::enterBackground() {
    backend_->pushSimple(InputEvent::Type::EnterBackground);
    runFrames(1);
}

void HeadlessRunner::enterForeground() {
    backend_->pushSimple(InputEvent::Type::EnterForeground);
    runFrames(1);
}

size_t HeadlessRunner::customEventCount(const std::string& name) const {
    size_t n = 0;
    for (auto& e : customEvents_)
        if (e.name == name) ++n;
    return n;
}

}  // namespace engine
