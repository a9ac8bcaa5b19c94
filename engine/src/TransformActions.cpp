/*
 * Moves and scales a node over time by interpolating from a start value to an end value. Start
 * values are read from the target in startWithTarget(), not in create(), so an action begins from
 * wherever the node is by then. The base startWithTarget() must run first, since MoveTo and
 * ScaleBy derive their remaining values from what it records.
 */
#include "engine/TransformActions.h"

#include "engine/Node.h"

namespace engine {

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* a = new MoveBy();
    a->delta_ = delta;
    return autoreleased(a, a->initWithDuration(duration));
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (target_) target_->setPosition(t >= 1 ? start_ + delta_ : start_ + delta_ * t);
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* a = new MoveTo();
    a->end_ = position;
    return autoreleased(a, a->initWithDuration(duration));
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Turns the goal into an offset, so MoveBy::update() does the rest: from x 10 to 30 the delta
    // is 20, and t 0.5 gives 20.
    delta_ = end_ - start_;
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* a = new ScaleTo();
    a->endX_ = scaleX;
    a->endY_ = scaleY;
    return autoreleased(a, a->initWithDuration(duration));
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    // Sets the end values directly, so rounding can't leave the node slightly off.
    if (t >= 1) {
        target_->setScale(endX_, endY_);
    } else {
        target_->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
    }
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    auto* a = new ScaleBy();
    a->factorX_ = factorX;
    a->factorY_ = factorY;
    return autoreleased(a, a->initWithDuration(duration));
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // From scale 2 with factor 3 the end is 6.
    endX_ = startX_ * factorX_;
    endY_ = startY_ * factorY_;
}

}  // namespace engine
