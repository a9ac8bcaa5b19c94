#include "engine/FadeActions.h"

#include <cmath>

#include "engine/Node.h"

namespace engine {

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* a = new FadeTo();
    a->to_ = opacity;
    return autoreleased(a, a->initWithDuration(duration));
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_) return;
    const float value = t >= 1 ? float(to_) : float(from_) + (float(to_) - float(from_)) * t;
    target_->setOpacity(uint8_t(std::lround(value)));
}

FadeIn* FadeIn::create(float duration) {
    auto* a = new FadeIn();
    a->to_ = 255;
    return autoreleased(a, a->initWithDuration(duration));
}

FadeOut* FadeOut::create(float duration) {
    auto* a = new FadeOut();
    a->to_ = 0;
    return autoreleased(a, a->initWithDuration(duration));
}

}  // namespace engine
