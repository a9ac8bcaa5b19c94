/*
 * Turns a finger's position on a track into a value within a range, and draws that value as a
 * thumb position and a cut progress picture. Touch handlers map the location through
 * valueForLocation() and pass it to setValue(), which clamps it, calls layout() and then notifies
 * the owner if the value changed. layout() moves the thumb and has cutProgress() shorten the
 * progress sprite. The handlers share one held touch in touch_, and a second finger is refused
 * until letGo() clears it.
 */
#include "engine/ControlSlider.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"

namespace engine {

namespace {
constexpr Color3B HELD_TINT{128, 128, 128};
}

ControlSlider* ControlSlider::create(Sprite* background, Sprite* progress, Sprite* thumb) {
    auto* s = new ControlSlider();
    return autoreleased(s, s->initWithSprites(background, progress, thumb));
}

ControlSlider* ControlSlider::create(const std::string& backgroundFile, const std::string& progressFile,
                                     const std::string& thumbFile) {
    return create(Sprite::create(backgroundFile), Sprite::create(progressFile), Sprite::create(thumbFile));
}

bool ControlSlider::initWithSprites(Sprite* background, Sprite* progress, Sprite* thumb) {
    if (!background || !progress || !thumb) {
        ENGINE_LOG("ControlSlider: the track, progress and thumb sprites are all needed");
        return false;
    }
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    background_ = background;
    progress_ = progress;
    thumb_ = thumb;
    // cutProgress() replaces the sprite's frame with narrower pieces, so the whole frame is kept
    // here and each cut is measured from it, not from the previous piece.
    progressFrame_ = progress->getSpriteFrame();

    const Size track = background->getContentSize();
    const Size knob = thumb->getContentSize();
    const Size size(std::max(track.width * background->getScaleX(), knob.width * thumb->getScaleX()),
                    std::max(track.height * background->getScaleY(), knob.height * thumb->getScaleY()));
    setContentSize(size);

    for (Sprite* s : {background, progress, thumb})
        if (s->getParent()) s->removeFromParent(false);
    background->setAnchorPoint(Vec2(0.5f, 0.5f));
    background->setPosition(Vec2(size.width / 2, size.height / 2));
    addChild(background);
    // Anchored at its left edge, so that shortening the picture moves its right end only.
    progress->setAnchorPoint(Vec2(0, 0.5f));
    progress->setPosition(Vec2((size.width - track.width * background->getScaleX()) / 2, size.height / 2));
    addChild(progress);
    thumb->setAnchorPoint(Vec2(0.5f, 0.5f));
    thumb->setPosition(Vec2(0, size.height / 2));
    addChild(thumb);

    minimum_ = 0;
    maximum_ = 1;
    value_ = 0;
    layout();
    return true;
}

// ---- value ----

void ControlSlider::setValue(float value) {
    value = std::clamp(value, minimum_, maximum_);
    const bool changed = value != value_;
    value_ = value;
    // Runs even when the value is unchanged, because the range setters come through here and a new
    // range moves the thumb.
    layout();
    if (changed && valueChanged_) {
        // The callback may drop the last outside count on the slider or replace valueChanged_, so
        // the slider and a copy of the callback are held for the call.
        RefPtr<ControlSlider> keep(this);
        NodeCallback callback = valueChanged_;
        callback(this);
    }
}

void ControlSlider::setMinimumValue(float value) {
    minimum_ = value;
    // std::clamp needs its low bound at or below the high one. A minimum of 5 against a maximum of
    // 1 gives a range of 5 to 6, and the value is then clamped into it.
    if (minimum_ >= maximum_) maximum_ = minimum_ + 1;
    setValue(value_);
}

void ControlSlider::setMaximumValue(float value) {
    maximum_ = value;
    if (maximum_ <= minimum_) minimum_ = maximum_ - 1;
    setValue(value_);
}

float ControlSlider::trackWidth() const {
    return background_ ? background_->getContentSize().width * background_->getScaleX() : 0;
}

float ControlSlider::trackLeft() const { return (getContentSize().width - trackWidth()) / 2; }

float ControlSlider::valueForLocation(const Vec2& location) const {
    const float width = trackWidth();
    if (width <= 0) return minimum_;
    // With a 200 wide track starting at 0 and a range of 0 to 10, x = 50 gives 0.25 and so 2.5;
    // positions past either end stick to that end.
    const float fraction = std::clamp((location.x - trackLeft()) / width, 0.0f, 1.0f);
    return minimum_ + fraction * (maximum_ - minimum_);
}

void ControlSlider::layout() {
    if (!background_ || !thumb_) return;
    const float fraction = maximum_ > minimum_ ? (value_ - minimum_) / (maximum_ - minimum_) : 0;
    const float x = fraction * trackWidth();
    thumb_->setPosition(Vec2(trackLeft() + x, thumb_->getPosition().y));
    // x is in the slider's units but the cut is in the sprite's own unscaled units: 100 units at
    // scale 2 need 50 units of picture.
    const float progressScale = progress_ && progress_->getScaleX() != 0 ? progress_->getScaleX() : 1;
    cutProgress(x / progressScale);
}

void ControlSlider::cutProgress(float width) {
    SpriteFrame* frame = progressFrame_.get();
    if (!progress_ || !frame) return;
    const Size picture = frame->getOriginalSize();
    if (picture.width <= 0) return;
    width = std::clamp(width, 0.0f, picture.width);
    if (width >= picture.width) {
        if (!progress_->isFrameDisplayed(frame)) progress_->setSpriteFrame(frame);
        return;
    }
    // Work in texture pixels: where the stored (trimmed) pixels sit in the
    // picture, and how much of them lies left of the cut.
    const Size original = frame->getOriginalSizeInPixels();
    const float toPixels = original.width / picture.width;
    const float cut = width * toPixels;
    const Rect stored = frame->getRectInPixels();
    const Size trimmed = frame->getTrimmedSizeInPixels();
    const Vec2 offset = frame->getOffsetInPixels();
    // The offset is between the centres of the picture and the trimmed area. A 100 wide picture
    // trimmed to 80 with offset 5 has its stored pixels start at 15; a cut at 50 then shows 35 of
    // them.
    const float left = (original.width - trimmed.width) / 2 + offset.x;
    const float shown = std::clamp(cut - left, 0.0f, trimmed.width);
    if (shown <= 0) {
        progress_->setTextureRect(Rect(0, 0, 0, 0), false, Size(width, picture.height));
        return;
    }
    // A rotated frame keeps the picture's x along the stored area's y, from
    // its top.
    const Rect part = frame->isRotated() ? Rect(stored.origin.x, stored.origin.y, stored.size.width, shown)
                                         : Rect(stored.origin.x, stored.origin.y, shown, stored.size.height);
    // Centre of the shown strip relative to the centre of the cut picture: 15 + 17.5 - 25 = 7.5 in
    // the same example.
    const Vec2 partOffset(left + shown / 2 - cut / 2, offset.y);
    SpriteFrame* piece = SpriteFrame::createWithTexture(frame->getTexture(), part, frame->isRotated(), partOffset,
                                                        Size(cut, original.height));
    if (piece) progress_->setSpriteFrame(piece);
}

// ---- enabled ----

void ControlSlider::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (thumb_) thumb_->setOpacity(enabled ? 255 : 128);
}

// ---- touches ----

bool ControlSlider::isTouchInside(const Touch* touch) const {
    if (!touch || !getParent()) return false;
    const Vec2 p = getParent()->convertToNodeSpace(touch->getLocation());
    Rect box = getBoundingBox();
    const float knob = thumb_ ? thumb_->getContentSize().width * thumb_->getScaleX() * getScaleX() : 0;
    // The thumb's centre reaches the track's ends, so half a thumb is added on each side to let it
    // be grabbed there.
    box.origin.x -= knob / 2;
    box.size.width += knob;
    return box.containsPoint(p);
}

bool ControlSlider::onTouchBegan(Touch* touch, Event*) {
    if (touch_ || !enabled_ || !isRunning()) return false;
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    if (!isTouchInside(touch)) return false;
    touch_ = touch;
    if (thumb_) thumb_->setColor(HELD_TINT);
    setValue(valueForLocation(convertTouchToNodeSpace(touch)));
    return true;
}

void ControlSlider::onTouchMoved(Touch* touch, Event*) {
    if (!touch_ || touch != touch_.get()) return;
    setValue(valueForLocation(convertTouchToNodeSpace(touch)));
}

void ControlSlider::onTouchEnded(Touch* touch, Event*) {
    if (!touch_ || touch != touch_.get()) return;
    // letGo() still uses the slider after the callback in setValue() may have released it.
    RefPtr<ControlSlider> keep(this);
    setValue(valueForLocation(convertTouchToNodeSpace(touch)));
    letGo();
}

void ControlSlider::onTouchCancelled(Touch* touch, Event*) {
    if (!touch_ || touch != touch_.get()) return;
    letGo();
}

void ControlSlider::letGo() {
    touch_ = nullptr;
    if (thumb_) thumb_->setColor(Color3B::white());
}

// ---- listener and stage ----

void ControlSlider::registerTouchListener() {
    if (!touchEnabled_ || (listener_ && listener_->isRegistered())) return;
    listener_ = TouchListener::createForHandlers(this);
    Director::getInstance().eventDispatcher().addListener(listener_.get(), this);
}

void ControlSlider::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    if (enabled) {
        if (isRunning()) registerTouchListener();
    } else if (listener_) {
        if (Director* d = Director::instanceIfAny()) d->eventDispatcher().removeListener(listener_.get());
        listener_ = nullptr;
        // With the listener gone no end or cancel will arrive, so the held touch is dropped here.
        letGo();
    }
}

void ControlSlider::onEnter() {
    Node::onEnter();
    registerTouchListener();
}

void ControlSlider::onExit() {
    // A touch left in touch_ would make onTouchBegan() refuse later ones after the slider returns
    // to the stage.
    letGo();
    Node::onExit();
}

}  // namespace engine
