/*
 * Moves a progress timer's percentage in a straight line over the action's duration. Starting sets
 * from_, and update then blends from there to to_; on other nodes both leave the target alone.
 */
#include "engine/ProgressActions.h"

#include "engine/Log.h"
#include "engine/ProgressTimer.h"

namespace engine {

ProgressTo* ProgressTo::create(float duration, float percentage) {
    auto* a = new ProgressTo();
    a->to_ = percentage;
    return autoreleased(a, a->initWithDuration(duration));
}

ProgressTimer* ProgressTo::timer() const { return dynamic_cast<ProgressTimer*>(target_); }

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (ProgressTimer* p = timer()) from_ = p->getPercentage();
    else if (target) logLine("sprite", "A progress action runs only on progress timers; ignored on this node");
}

void ProgressTo::update(float t) {
    // The end value is set directly, so rounding in the blend can't leave the timer just short of
    // it.
    if (ProgressTimer* p = timer()) p->setPercentage(t >= 1 ? to_ : from_ + (to_ - from_) * t);
}

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    auto* a = new ProgressFromTo();
    a->start_ = fromPercentage;
    a->to_ = toPercentage;
    return autoreleased(a, a->initWithDuration(duration));
}

void ProgressFromTo::startWithTarget(Node* target) {
    ProgressTo::startWithTarget(target);
    // Has to follow the base call, which sets from_ to the timer's current percentage.
    from_ = start_;
}

}  // namespace engine
