/*
 * Builds hidden-object sprites from cached frames and routes the touches they claim through the
 * layer to the scroll view, then to the base class. A find runs from disabling the sprite, through
 * its exit animation, to the layer's removal callback.
 */
#include "game/map/GameMapSprite.h"

#include <cstdio>

#include "engine/CompositeActions.h"
#include "engine/FadeActions.h"
#include "engine/InstantActions.h"
#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TransformActions.h"
#include "game/map/GameMapLayer.h"

using namespace engine;

GameMapSprite* GameMapSprite::createWithSpriteFrameName(const std::string& frameName, GameMapLayer* layer) {
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
    if (!frame) {
        char message[256];
        std::snprintf(message, sizeof message, "Invalid spriteFrameName: %s", frameName.c_str());
        logAssert(message, "Classes/game/map/GameMapSprite", "createWithSpriteFrameName", 21);
        return nullptr;
    }
    auto* sprite = new GameMapSprite(layer);
    return autoreleased(sprite, sprite->initWithSpriteFrame(frame));
}

// Disabling comes first so that onTouchBegan refuses new touches while the sprite is still visible
// and fading.
void GameMapSprite::fadeoutAndRemove() {
    setEnabled(false);
    GameMapLayer* layer = layer_;
    // Scaling and fading run side by side; the callback waits for both. It captures the layer
    // pointer, not the sprite, which arrives as the node argument.
    runAction(
        Sequence::create({Spawn::create({ScaleBy::create(FOUND_SECONDS, FOUND_SCALE), FadeOut::create(FOUND_SECONDS)}),
                          CallFuncN::create([layer](Node* node) {
                              if (layer) layer->removeHiddObject(node);
                          })}));
}

bool GameMapSprite::onTouchBegan(Touch* touch, Event*) { return isEnabled() && isHitSprite(touch) && isTarget_; }

void GameMapSprite::onTouchMoved(Touch* touch, Event*) {
    if (layer_) layer_->spreadTouch(false, touch, false);
}

void GameMapSprite::onTouchEnded(Touch* touch, Event* event) {
    if (layer_) {
        // The skip request must precede spreadTouch: the view's end handler reads the flag and
        // then clears it.
        if (isHitSprite(touch)) layer_->skipErrorTip();
        layer_->spreadTouch(true, touch, false);
    }
    STTouchableSprite::onTouchEnded(touch, event);
}

void GameMapSprite::onTouchCancelled(Touch* touch, Event* event) {
    if (layer_) layer_->spreadTouch(true, touch, true);
    STTouchableSprite::onTouchCancelled(touch, event);
}
