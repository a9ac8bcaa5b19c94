/*
 * Keeps time and input in the caller's hands: pushed events wait in one queue until a poll appends
 * them in push order, and the clock moves only when a frame is waited for.
 */
#include "engine/headless/HeadlessBackend.h"

namespace engine {

HeadlessBackend::HeadlessBackend(int frameWidth, int frameHeight, float dpi)
    : render_(frameWidth, frameHeight), dpi_(dpi) {
    queue_.reserve(32);
}

void HeadlessBackend::pollInput(std::vector<InputEvent>& out) {
    out.insert(out.end(), queue_.begin(), queue_.end());
    queue_.clear();
}

double HeadlessBackend::now() const { return base_ + double(steps_) * interval_; }

void HeadlessBackend::waitForNextFrame(double frameInterval) {
    // The time reached becomes the new base before the steps restart, so the clock never jumps: 60
    // steps of 1/60 then one of 1/30 give about 1.033.
    if (frameInterval != interval_) {
        base_ = now();
        steps_ = 0;
        interval_ = frameInterval;
    }
    ++steps_;
    ++framesWaited_;
}

void HeadlessBackend::pushTouch(InputEvent::Type type, int touchId, Vec2 framePixels) {
    InputEvent e;
    e.type = type;
    e.touchId = touchId;
    e.position = framePixels;
    queue_.push_back(e);
}

void HeadlessBackend::pushKey(bool pressed, int keyCode) {
    InputEvent e;
    e.type = pressed ? InputEvent::Type::KeyPressed : InputEvent::Type::KeyReleased;
    e.keyCode = keyCode;
    queue_.push_back(e);
}

void HeadlessBackend::pushSimple(InputEvent::Type type) {
    InputEvent e;
    e.type = type;
    queue_.push_back(e);
}

}  // namespace engine
