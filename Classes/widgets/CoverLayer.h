#pragma once
// A modal panel's base: a full-screen colour layer that swallows every touch
// that reaches it (its own children, drawn above it, are asked first) and
// answers the back key through the process-wide BackStack.
//
//     auto* panel = MyPanel::create();           // its init() calls CoverLayer::init() first
//     panel->setCloseCallback(this, &MyScreen::onPanelClosed);
//     addChild(panel, 2147483647);
//
// Dismissal (the back key, or a panel's own close button calling
// onKeyBackClicked()) acts only on the top of the back stack: the cover is
// popped, its close callback runs, and it is removed with cleanup.

#include "engine/ColorLayer.h"
#include "engine/Event.h"
#include "engine/NodeCallback.h"
#include "engine/Touch.h"

class CoverLayer : public engine::ColorLayer {
public:
    // Every cover carries this tag from its set-up on (-827414119 as a
    // signed tag); screens that look for one cover in particular overwrite it.
    static constexpr int COVER_TAG = static_cast<int>(0xCEAEA999u);
    static constexpr uint8_t VEIL_START_ALPHA = 80;
    static constexpr uint8_t VEIL_END_ALPHA = 180;
    static constexpr float VEIL_FADE_SECONDS = 0.4f;

    // The default set-up: a black veil fading from alpha 80 to 180 in 0.4 s.
    static CoverLayer* create();
    // The given colour and no fade.
    static CoverLayer* createWithColor(const engine::Color4B& color);

    // Colour layer covering the screen, pushed onto the back stack, tagged,
    // touch and back-key listeners registered. False (and nothing pushed or
    // registered) when the colour layer can't be set up.
    bool initWithColor(const engine::Color4B& color) override;
    // Dismisses the cover when it is the top of the back stack; otherwise
    // does nothing.
    virtual void onKeyBackClicked();

    // The default set-up; subclasses call it first from their own.
    bool init() override;
    // Claims every touch (the listener swallows it).
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);

    // Replaces the close callback, which is called with the cover; a pair
    // with a null target or a null member (an empty callback) disables it.
    template <class T, class A>
    void setCloseCallback(T* target, void (T::*callback)(A*)) {
        setCloseCallback(engine::nodeCallback(target, callback));
    }
    void setCloseCallback(engine::NodeCallback callback) { closeCallback_ = std::move(callback); }

protected:
    CoverLayer() = default;

private:
    engine::NodeCallback closeCallback_;
};
