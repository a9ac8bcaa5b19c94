/*
 * Turns a touch that begins and ends on a sprite into one call of its click listener. Entering the
 * stage registers a touch listener, which routes touches to the four handlers; began claims a
 * touch by the enabled flag and the hit test, and ended repeats only the hit test before
 * notifyClicked. The factories hand each new object and its init result to autoreleased, so a
 * failed init reaches the caller as null.
 */
#include "widgets/STTouchableSprite.h"

#include <cstdio>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"

using namespace engine;

STTouchableSprite* STTouchableSprite::create() {
    auto* s = new STTouchableSprite();
    return autoreleased(s, s->init());
}

STTouchableSprite* STTouchableSprite::create(const std::string& file) {
    auto* s = new STTouchableSprite();
    return autoreleased(s, s->initWithFile(file));
}

STTouchableSprite* STTouchableSprite::create(const std::string& file, const Rect& rect) {
    auto* s = new STTouchableSprite();
    return autoreleased(s, s->initWithFile(file, rect));
}

STTouchableSprite* STTouchableSprite::createWithTexture(Texture* texture) {
    auto* s = new STTouchableSprite();
    return autoreleased(s, s->initWithTexture(texture));
}

STTouchableSprite* STTouchableSprite::createWithTexture(Texture* texture, const Rect& rect) {
    auto* s = new STTouchableSprite();
    return autoreleased(s, s->initWithTexture(texture, rect));
}

STTouchableSprite* STTouchableSprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return nullptr;
    auto* s = new STTouchableSprite();
    return autoreleased(s, s->initWithSpriteFrame(frame));
}

STTouchableSprite* STTouchableSprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    if (!frame) {
        // The text is cut to fit: the prefix takes 25 characters and the terminator one, so at
        // most 230 characters of the name are logged.
        char message[256];
        std::snprintf(message, sizeof message, "Invalid spriteFrameName: %s", name.c_str());
        logAssert(message, "Classes/widgets/STTouchableSprite.cpp", "createWithSpriteFrameName", __LINE__);
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

bool STTouchableSprite::isHitSprite(const Touch* touch) const {
    if (!touch) return false;
    const Vec2 world = touch->getLocation();
    // The bounding box is measured in the parent's space, so the parent converts the point, not
    // the sprite itself. A sprite without a parent is tested with the world point unchanged.
    const Vec2 inParent = getParent() ? getParent()->convertToNodeSpace(world) : world;
    return getBoundingBox().containsPoint(inParent);
}

bool STTouchableSprite::onTouchBegan(Touch* touch, Event*) { return enabled_ && isHitSprite(touch); }

void STTouchableSprite::onTouchMoved(Touch*, Event*) {}

void STTouchableSprite::onTouchEnded(Touch* touch, Event*) {
    if (isHitSprite(touch)) notifyClicked();
}

void STTouchableSprite::onTouchCancelled(Touch*, Event*) {}

void STTouchableSprite::notifyClicked() {
    if (!clickListener_) return;
    NodeCallback listener = clickListener_;  // the listener may replace itself
    listener(this);
}

void STTouchableSprite::setOnClickedListener(NodeCallback listener) { clickListener_ = std::move(listener); }

void STTouchableSprite::onEnter() {
    Sprite::onEnter();
    registerTouchListener();
}

void STTouchableSprite::onExit() { Sprite::onExit(); }

void STTouchableSprite::registerTouchListener() {
    // One listener for the sprite's life on the stage: leaving the stage
    // pauses it and entering again resumes it; a cleanup removes it, and the
    // next entrance makes a new one.
    if (listener_ && listener_->isRegistered()) return;
    // Reached on the first entrance or once the old listener is no longer registered. The member
    // keeps a reference so that the next entrance can ask isRegistered(); adding a second listener
    // beside a live one would put the sprite in the dispatcher twice.
    listener_ = TouchListener::createForHandlers(this);
    Director::getInstance().eventDispatcher().addListener(listener_.get(), this);
}
