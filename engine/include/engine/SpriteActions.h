#pragma once
// Actions that only make sense on sprites: playing an animation and setting
// the flips. On a node that is not a sprite they do nothing (logged).
//
//   Animate   shows the animation's frames over time: frame i from the time
//             its delay units start, all of it `loops` times. The first
//             frame shows from the action's first step; the last frame stays
//             at the end (or the frame from before, when the animation
//             restores its original frame).
//   FlipX     sets the sprite's horizontal flip (an instant action).
//   FlipY     sets the vertical flip.
//
//     // Flip, then play once: the sequence the game's animation loader builds.
//     sprite->runAction(engine::RepeatForever::create(engine::Sequence::create(
//         {engine::FlipX::create(true), engine::FlipY::create(false), engine::Animate::create(animation)})));
//
// Frame changes land on whole frames: at 60 frames a second, a delay of
// 0.1 s changes the picture every 6 frames, whatever the float rounding.

#include "engine/Action.h"
#include "engine/Animation.h"
#include "engine/RefPtr.h"

namespace engine {

class Sprite;

class Animate : public ActionInterval {
public:
    // Null for a null animation (logged). Lasts the animation's duration
    // times its loops.
    static Animate* create(Animation* animation);

    Animation* getAnimation() const { return animation_.get(); }
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    Sprite* sprite() const;

    RefPtr<Animation> animation_;
    RefPtr<SpriteFrame> original_;
    int shown_ = -1;  // index of the frame shown last, -1 before the first
};

class FlipX : public ActionInstant {
public:
    static FlipX* create(bool flipped);
    void update(float t) override;

private:
    bool flipped_ = false;
};

class FlipY : public ActionInstant {
public:
    static FlipY* create(bool flipped);
    void update(float t) override;

private:
    bool flipped_ = false;
};

}  // namespace engine
