#pragma once
// A sprite that reports a tap to a click listener: the base of the game's
// buttons, toggles, item pictures and hidden objects.
//
// While it is on the stage the sprite has one single-touch listener at its
// scene-graph priority (the node drawn in front is asked first) that
// swallows the touches it claims and calls the four virtual handlers below,
// so a subclass only overrides the handlers.
//
// Click: the touch must begin on the sprite (while it is enabled) and end on
// it; it may leave and come back in between, and there is no limit of
// distance or time. The enabled flag is not looked at again when the touch
// ends.
//
//     auto* logo = STTouchableSprite::createWithSpriteFrameName("ui01_logo.png");
//     logo->setOnClickedListener(this, &HomeLayer::onLogoClicked);   // void onLogoClicked(engine::Node*)

#include <string>

#include "engine/Event.h"
#include "engine/EventListener.h"
#include "engine/NodeCallback.h"
#include "engine/RefPtr.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

class STTouchableSprite : public engine::Sprite {
public:
    // Each initialises the sprite the way engine::Sprite does for that
    // source; null (the half-built object destroyed) when that fails.
    static STTouchableSprite* create();
    static STTouchableSprite* create(const std::string& file);
    static STTouchableSprite* create(const std::string& file, const engine::Rect& rect);
    static STTouchableSprite* createWithTexture(engine::Texture* texture);
    static STTouchableSprite* createWithTexture(engine::Texture* texture, const engine::Rect& rect);
    // Null for a null frame.
    static STTouchableSprite* createWithSpriteFrame(engine::SpriteFrame* frame);
    // Looks the frame up in the sprite-frame cache; a missing name logs
    // "Invalid spriteFrameName: <name>" as an assertion line and gives null.
    static STTouchableSprite* createWithSpriteFrameName(const std::string& name);

    // Whether the touch's location lies in the bounding box (in the parent's
    // space; edges count as inside).
    bool isHitSprite(const engine::Touch* touch) const;

    // ---- touch handlers (true from began claims the touch) ----
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    // Replaces the click listener; it is called with this sprite. An empty
    // callback (or a null target or member) means no listener.
    virtual void setOnClickedListener(engine::NodeCallback listener);
    template <class T, class A>
    void setOnClickedListener(T* target, void (T::*operation)(A*)) {
        setOnClickedListener(engine::nodeCallback(target, operation));
    }
    bool hasClickListener() const { return bool(clickListener_); }

    virtual bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    // Stored and reported only: dispatch order is the scene graph's.
    virtual void setTouchPriority(int priority) {
        if (priority != touchPriority_) touchPriority_ = priority;
    }
    virtual int getTouchPriority() const { return touchPriority_; }

    void onEnter() override;
    void onExit() override;

protected:
    STTouchableSprite() = default;
    // Calls the click listener with this sprite, when there is one.
    void notifyClicked();

    bool enabled_ = true;
    engine::NodeCallback clickListener_;
    int touchPriority_ = 0;

private:
    void registerTouchListener();
    engine::RefPtr<engine::TouchListener> listener_;
};
