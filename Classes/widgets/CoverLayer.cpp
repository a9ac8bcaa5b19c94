/*
 * Sets up a modal colour layer and takes it down again. Set-up pushes the cover onto the shared
 * BackStack and registers its touch and key listeners; dismissal goes through onKeyBackClicked(),
 * which acts only while this cover is the top.
 */
#include "widgets/CoverLayer.h"

#include "engine/Backend.h"
#include "engine/Director.h"
#include "engine/EventListener.h"
#include "engine/FadeActions.h"
#include "engine/Log.h"
#include "engine/RefPtr.h"
#include "widgets/BackStack.h"

using namespace engine;

CoverLayer* CoverLayer::create() {
    auto* cover = new CoverLayer();
    return autoreleased(cover, cover->init());
}

CoverLayer* CoverLayer::createWithColor(const Color4B& color) {
    auto* cover = new CoverLayer();
    return autoreleased(cover, cover->initWithColor(color));
}

bool CoverLayer::init() {
    if (!initWithColor({0, 0, 0, VEIL_START_ALPHA})) return false;
    runAction(FadeTo::create(VEIL_FADE_SECONDS, VEIL_END_ALPHA));
    return true;
}

bool CoverLayer::initWithColor(const Color4B& color) {
    if (!ColorLayer::initWithColor(color)) return false;
    // Pushed only after the base set-up succeeds, so a failure there leaves no entry behind.
    BackStack::sharedBackStack()->pushBackLayer(this);
    setTag(COVER_TAG);

    EventDispatcher& dispatcher = Director::getInstance().eventDispatcher();
    auto* touches = TouchListener::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    dispatcher.addListener(touches, this);

    auto* keys = KeyListener::create();
    keys->onKeyReleased = [this](int keyCode, Event* event) {
        if (keyCode != KEY_BACK) return;
        // Dismissal makes the cover beneath the new top; if the event went on, the same key
        // release could close that one too.
        event->stopPropagation();
        onKeyBackClicked();
    };
    dispatcher.addListener(keys, this);
    return true;
}

bool CoverLayer::onTouchBegan(Touch*, Event*) {
    if (getChildrenCount() == 0) logLine("widgets", "CoverLayer::onTouchBegan: the cover has no children");
    return true;
}

void CoverLayer::onKeyBackClicked() {
    BackStack* stack = BackStack::sharedBackStack();
    // This also makes a second call harmless, since the first has already popped the cover.
    if (stack->getTopBackLayer() != this) return;
    RefPtr<CoverLayer> self(this);  // alive through the callback and the removal
    // Popping before the callback means a cover opened by the callback lands on top and is not the
    // one popped.
    stack->popBackLayer();
    if (closeCallback_) {
        engine::NodeCallback callback = closeCallback_;  // the callback may replace it
        callback(this);
    }
    removeFromParent(true);
}
