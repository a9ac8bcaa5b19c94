#pragma once
// A horizontal slider made of three sprites: the track (background), the
// filled part (progress) and the thumb.
//
// Layout: the slider's content size is the larger of the track's and the
// thumb's sizes in each direction; the track is centred in it, the progress
// sprite starts at the track's left end (anchor (0, 0.5)) and the thumb's
// centre sits fraction * track width right of it, where fraction =
// (value - minimum) / (maximum - minimum). The progress sprite shows the left part of its
// picture up to the thumb (its texture rectangle is cut, so a bar that
// stretches is never squeezed), never more than its whole picture. The
// slider's anchor point is its centre and it honours it.
//
// Value: always within [minimumValue, maximumValue] (0 and 1 by default).
// Every change of the value, from code or from a finger, calls the
// value-changed callback with the slider.
//
// Touches (one single-touch listener at the slider's scene-graph priority,
// swallowing what it claims): an enabled slider on the stage claims a touch
// that begins on its bounding box widened by half a thumb on each side; the
// value jumps to the finger at once (so a tap on the track moves the thumb
// there), follows it while it moves (the finger's x clamped to the track)
// and takes its last position when it ends. The thumb is tinted grey while
// held. Subclasses override the virtual touch handlers and call these (a
// slider that reports on release runs its own code after onTouchEnded).
//
//     auto* music = ControlSlider::create(Sprite::createWithSpriteFrameName("ui07_line.png"),
//                                         Sprite::createWithSpriteFrameName("ui07_bar.png"),
//                                         Sprite::createWithSpriteFrameName("ui07_button.png"));
//     music->setMinimumValue(0);
//     music->setMaximumValue(1.0f);
//     music->setValue(0.8f);

#include <string>

#include "engine/EventListener.h"
#include "engine/Node.h"
#include "engine/NodeCallback.h"
#include "engine/RefPtr.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Touch.h"

namespace engine {

class Event;

class ControlSlider : public Node {
public:
    // Null (logged) when a sprite is missing.
    static ControlSlider* create(Sprite* background, Sprite* progress, Sprite* thumb);
    // The sprites from image files.
    static ControlSlider* create(const std::string& backgroundFile, const std::string& progressFile,
                                 const std::string& thumbFile);

    virtual bool initWithSprites(Sprite* background, Sprite* progress, Sprite* thumb);

    // ---- value ----
    void setValue(float value);
    float getValue() const { return value_; }
    // Setting a minimum at or above the maximum moves the maximum to
    // minimum + 1 (and the other way round); the value is clamped again.
    void setMinimumValue(float value);
    void setMaximumValue(float value);
    float getMinimumValue() const { return minimum_; }
    float getMaximumValue() const { return maximum_; }

    void setValueChangedCallback(NodeCallback callback) { valueChanged_ = std::move(callback); }

    // A disabled slider claims no touches; its thumb is drawn half
    // transparent.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // A finger holds the thumb.
    bool isSelected() const { return bool(touch_); }
    // The slider's own listener (on by default); a subclass that registers
    // a listener of its own switches it off.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }

    Sprite* getBackgroundSprite() const { return background_.get(); }
    Sprite* getProgressSprite() const { return progress_.get(); }
    Sprite* getThumbSprite() const { return thumb_.get(); }

    // Whether the touch lies on the slider's area (see the top of the file).
    bool isTouchInside(const Touch* touch) const;
    // The value at a point of the slider's own space.
    float valueForLocation(const Vec2& location) const;

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    void onEnter() override;
    void onExit() override;

protected:
    ControlSlider() = default;
    // Puts the thumb and the progress cut where the value says.
    void layout();

private:
    void registerTouchListener();
    void letGo();
    float trackWidth() const;
    float trackLeft() const;
    void cutProgress(float width);

    RefPtr<Sprite> background_, progress_, thumb_;
    RefPtr<SpriteFrame> progressFrame_;  // the progress sprite's whole picture
    float minimum_ = 0, maximum_ = 1, value_ = 0;
    bool enabled_ = true;
    bool touchEnabled_ = true;
    NodeCallback valueChanged_;
    RefPtr<TouchListener> listener_;
    RefPtr<Touch> touch_;
};

}  // namespace engine
