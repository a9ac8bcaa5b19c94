#pragma once
// The engine's slider that tells a listener its value when the finger is
// lifted (dragging itself reports nothing). The value range, the value and
// the dragging are the engine slider's; callers set minimum, maximum and
// value themselves.
//
//     auto* music = STSlider::create(Sprite::createWithSpriteFrameName("ui07_line.png"),
//                                    Sprite::createWithSpriteFrameName("ui07_bar.png"),
//                                    Sprite::createWithSpriteFrameName("ui07_button.png"),
//                                    this, &SettingsLayer::onSliderChanged);
//     music->setMinimumValue(0);
//     music->setMaximumValue(1.0f);
//     music->setValue(AudioHelper::getInstance()->getMusicVolume());

#include "engine/ControlSlider.h"
#include "engine/NodeCallback.h"

class STSlider : public engine::ControlSlider {
public:
    // No listener. Null when a sprite is missing.
    static STSlider* create(engine::Sprite* background, engine::Sprite* progress, engine::Sprite* thumb);
    static STSlider* create(engine::Sprite* background, engine::Sprite* progress, engine::Sprite* thumb,
                            engine::NodeCallback listener);
    template <class T, class A>
    static STSlider* create(engine::Sprite* background, engine::Sprite* progress, engine::Sprite* thumb, T* target,
                            void (T::*operation)(A*)) {
        return create(background, progress, thumb, engine::nodeCallback(target, operation));
    }

    // Replaces the listener, called with the slider when a touch ends.
    template <class T, class A>
    void setTarget(T* target, void (T::*operation)(A*)) {
        setTarget(engine::nodeCallback(target, operation));
    }
    void setTarget(engine::NodeCallback listener) { listener_ = std::move(listener); }

    // The engine slider's end of touch (the final value), then the listener.
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

protected:
    STSlider() = default;

private:
    engine::NodeCallback listener_;
};
