/*
 * Adds a release notice to the engine's slider: the base class finishes the touch first, so the
 * listener finds the final value already set.
 */
#include "widgets/STSlider.h"

using namespace engine;

STSlider* STSlider::create(Sprite* background, Sprite* progress, Sprite* thumb) {
    return create(background, progress, thumb, NodeCallback{});
}

STSlider* STSlider::create(Sprite* background, Sprite* progress, Sprite* thumb, NodeCallback listener) {
    auto* slider = new STSlider();
    if (!slider->initWithSprites(background, progress, thumb)) {
        slider->release();
        return nullptr;
    }
    slider->setTarget(std::move(listener));
    slider->autorelease();
    return slider;
}

void STSlider::onTouchEnded(Touch* touch, Event* event) {
    ControlSlider::onTouchEnded(touch, event);
    // An empty callback, as the three-argument create passes, means that nobody is told.
    if (listener_) {
        NodeCallback listener = listener_;  // the listener may replace itself
        listener(this);
    }
}
