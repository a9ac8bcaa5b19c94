/*
 * Actions that change what a sprite shows, over time or at once. Animate maps the action's
 * progress, 0 to 1 over all loops, to a frame and sets it only when it differs from the last one;
 * the flips just set a flag. On a node that is not a sprite they log and do nothing.
 */
#include "engine/SpriteActions.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/Sprite.h"

namespace engine {

namespace {
Sprite* asSprite(Node* target, const char* action) {
    auto* sprite = dynamic_cast<Sprite*>(target);
    if (target && !sprite) logLine("sprite", "%s runs only on sprites; ignored on this node", action);
    return sprite;
}
}  // namespace

// ---- Animate ----

Animate* Animate::create(Animation* animation) {
    if (!animation) {
        logLine("sprite", "Animate: no animation given");
        return nullptr;
    }
    auto* a = new Animate();
    a->animation_ = animation;
    return autoreleased(a, a->initWithDuration(animation->getDuration() * float(animation->getLoops())));
}

Sprite* Animate::sprite() const { return dynamic_cast<Sprite*>(target_); }

// A wrong target is logged once here; later updates use sprite(), which is silent. If the sprite
// shows nothing yet, original_ stays null and stop() leaves the last frame in place.
void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    shown_ = -1;
    original_ = nullptr;
    Sprite* s = asSprite(target, "Animate");
    if (s && animation_->getRestoreOriginalFrame()) original_ = s->getSpriteFrame();
}

void Animate::stop() {
    if (Sprite* s = sprite(); s && original_) s->setSpriteFrame(original_.get());
    original_ = nullptr;
    ActionInterval::stop();
}

void Animate::update(float t) {
    Sprite* s = sprite();
    const auto& frames = animation_->getFrames();
    if (!s || frames.empty()) return;
    int index = int(frames.size()) - 1;
    const float total = animation_->getTotalDelayUnits();
    // At t = 1 the floor below would wrap round to the first frame, so the end keeps the last one.
    if (t < 1 && total > 0) {
        // Where in its loop the animation is, in delay units. The slack keeps
        // float rounding of t from showing a frame one step late.
        const double loops = double(animation_->getLoops());
        const double slack = 1e-5 * loops + 1e-9;
        const double progress = double(t) * loops;
        const double loop = std::floor(progress + slack);
        // With 2 loops over 4 frames of 1 unit, t = 0.625 gives progress 1.25, loop 1 and just
        // over 1 unit: frame 1. When the slack lifts loop above progress, fmax turns the negative
        // remainder into 0, the next loop's first frame.
        const double units = std::fmax(0.0, progress - loop) * total + slack * total;
        double start = 0;
        index = 0;
        for (size_t i = 0; i < frames.size(); ++i) {
            if (start > units) break;
            index = int(i);
            start += frames[i].delayUnits;
        }
    }
    if (index != shown_) {
        shown_ = index;
        s->setSpriteFrame(frames[size_t(index)].frame.get());
    }
}

// ---- flips ----

FlipX* FlipX::create(bool flipped) {
    auto* a = new FlipX();
    a->flipped_ = flipped;
    return autoreleased(a, true);
}

void FlipX::update(float) {
    if (Sprite* s = asSprite(target_, "FlipX")) s->setFlippedX(flipped_);
}

FlipY* FlipY::create(bool flipped) {
    auto* a = new FlipY();
    a->flipped_ = flipped;
    return autoreleased(a, true);
}

void FlipY::update(float) {
    if (Sprite* s = asSprite(target_, "FlipY")) s->setFlippedY(flipped_);
}

}  // namespace engine
