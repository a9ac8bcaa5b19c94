/*
 * Builds the bar and runs the life of a hint: spending it, recharging the button and showing that
 * none is left. Both factories end in init(); a resumed game also sets up a recharge there that is
 * held until the game goes on. A click on the hint button starts a progress run on the grey
 * overlay, and the end of that run calls hintFull(), which frees the button. charging_ decides
 * whether the scene's pause and resume calls have any effect, and chargePaused_ remembers a hold
 * across entering the stage. The hint count is read once at construction and stored again after
 * each hint spent.
 */
#include "game/ui/GameUILayer.h"

#include <cmath>

#include "DisplayProfile.h"
#include "engine/CompositeActions.h"
#include "engine/Director.h"
#include "engine/InstantActions.h"
#include "engine/ProgressActions.h"
#include "engine/SpriteFrameCache.h"
#include "game/map/NamesList.h"
#include "game/ui/STLILayer.h"
#include "host/AnalyticsEvents.h"
#include "host/STSystemFunction.h"
#include "scenes/GameScene.h"
#include "utilities/AudioHelper.h"
#include "utilities/PersistentRecords.h"
#include "widgets/STButton.h"

using namespace engine;

namespace {
constexpr const char* kHintFrame = "ui04_hint.png";
constexpr const char* kHintSpentFrame = "ui04_hint_u.png";

// In the badge's own coordinates, for placing its children, so the badge's anchor and position
// play no part.
Vec2 badgeCentre(const Sprite* badge) {
    const Size& s = badge->getContentSize();
    return {s.width / 2, s.height / 2};
}
}  // namespace

GameUILayer::GameUILayer(GameScene* scene, bool charging, float percentage)
    : scene_(scene), charging_(charging), resumedChargePercentage_(percentage) {
    // Read before init(), which chooses the button's frame and the badge's content from it.
    hintQuantity_ = PersistentRecords::getHintQuantity();
}

GameUILayer* GameUILayer::create(GameScene* scene) {
    auto* bar = new GameUILayer(scene, false, 0.f);
    return autoreleased(bar, bar->init());
}

// Passes charging as true even for 0 per cent. That makes init() call recreateHintCharging(),
// which clears the flag again when no time is left.
GameUILayer* GameUILayer::recovery(GameScene* scene, float percentage) {
    // A snapshot's share is 0..100; anything else (not a number included)
    // is read as the nearest sensible value rather than a recharge that
    // never ends or runs backwards.
    if (!(percentage > 0.f)) percentage = 0.f;
    if (percentage > 100.f) percentage = 100.f;
    auto* bar = new GameUILayer(scene, true, percentage);
    return autoreleased(bar, bar->init());
}

bool GameUILayer::init() {
    if (!scene_ || !Layer::init()) return false;
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint({0, 0});
    setPosition(Director::getInstance().getVisibleOrigin());

    bar_ = Sprite::createWithSpriteFrameName("ui04_bar.png");
    if (!bar_) return false;
    bar_->setAnchorPoint({0, 0});
    bar_->setPosition(0, 0);
    addChild(bar_, BAR_Z_ORDER);
    // Gives the layer the bar's size, because onBarTouchBegan() tests the layer's bounding box. A
    // larger box would swallow touches meant for the level map.
    setContentSize(bar_->getContentSize());

    pauseButton_ = STButton::createWithSpriteFrameName("ui04_pause.png", this, &GameUILayer::onPauseClicked);
    if (!pauseButton_) return false;
    pauseButton_->setPosition(AppGlobal::byProfile(127.f, 63.f), AppGlobal::byProfile(86.f, 43.f));
    bar_->addChild(pauseButton_, BUTTON_Z_ORDER);

    // With no hints left the button is grey but stays enabled: a click on it then pauses the game.
    hintButton_ = STButton::createWithSpriteFrameName(hintQuantity_ > 0 ? kHintFrame : kHintSpentFrame, this,
                                                      &GameUILayer::onHintClicked);
    if (!hintButton_) return false;
    const Vec2 hintAt(AppGlobal::byProfile(1928.f, 964.f), AppGlobal::byProfile(86.f, 43.f));
    hintButton_->setPosition(hintAt);
    bar_->addChild(hintButton_, BUTTON_Z_ORDER);

    // The overlay uses the same grey picture as a spent button and lies above the hint button, so
    // the normal picture comes into view as it shrinks.
    Sprite* grey = Sprite::createWithSpriteFrameName(kHintSpentFrame);
    if (!grey) return false;
    chargeOverlay_ = ProgressTimer::create(grey);
    if (!chargeOverlay_) return false;
    chargeOverlay_->setType(ProgressType::Bar);
    // Midpoint y 1 fixes the top edge, and the change rate {0, 1} lets only the height vary: at 40
    // per cent the top two fifths are still grey.
    chargeOverlay_->setMidpoint({0, 1});
    chargeOverlay_->setBarChangeRate({0, 1});
    chargeOverlay_->setPercentage(100);
    chargeOverlay_->setPosition(hintAt);
    chargeOverlay_->setTag(CHARGE_OVERLAY_TAG);
    chargeOverlay_->setVisible(false);
    bar_->addChild(chargeOverlay_, OVERLAY_Z_ORDER);

    badge_ = Sprite::createWithSpriteFrameName("ui04_number.png");
    if (!badge_) return false;
    badge_->setAnchorPoint({0, 0});
    badge_->setPosition(AppGlobal::byProfile(1888.f, 944.f), AppGlobal::byProfile(120.f, 60.f));
    bar_->addChild(badge_, BADGE_Z_ORDER);

    numberLabel_ = Label::create("", FONT_FILE, AppGlobal::byProfile(55.f, 27.f), {0, 0}, TextHAlign::Center);
    // A label can exist without a usable font; it could show no number, so the whole bar fails.
    if (!numberLabel_ || !numberLabel_->hasFont()) return false;
    numberLabel_->setPosition(badgeCentre(badge_) +
                              Vec2(AppGlobal::byProfile(-1.1f, -0.55f), AppGlobal::byProfile(3.5f, 1.75f)));
    badge_->addChild(numberLabel_);
    if (hintQuantity_ > 0) {
        numberLabel_->setString(std::to_string(hintQuantity_));
    } else {
        Sprite* plus = Sprite::createWithSpriteFrameName("ui04_plus.png");
        if (!plus) return false;
        plus->setPosition(badgeCentre(badge_));
        // The tag lets showExhausted() find this plus sign and not add a second one.
        badge_->addChild(plus, 0, PLUS_SIGN_TAG);
    }

    // Must come after the button and the overlay are made, since it changes both.
    if (charging_) recreateHintCharging();

    itemList_ = STLILayer::create(scene_);
    if (!itemList_) return false;
    bar_->addChild(itemList_, LIST_Z_ORDER);

    clockLabel_ = Label::create("", FONT_FILE, AppGlobal::byProfile(50.f, 25.f), {0, 0}, TextHAlign::Center);
    if (!clockLabel_ || !clockLabel_->hasFont()) return false;
    clockLabel_->setPosition(bar_->getContentSize().width / 2, AppGlobal::byProfile(200.f, 100.f));
    bar_->addChild(clockLabel_, CLOCK_Z_ORDER);

    // Touches on the bar that no button or page takes stop here: the level
    // map beneath never sees them.
    touchListener_ = TouchListener::create();
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = [this](Touch* touch, Event* event) { return onBarTouchBegan(touch, event); };
    Director::getInstance().eventDispatcher().addListener(touchListener_.get(), this);
    return true;
}

// The bounding box is in the parent's coordinates, so the touch is converted to that space first.
// True claims the touch, which the listener then swallows; false lets it travel on to the nodes
// beneath.
bool GameUILayer::onBarTouchBegan(Touch* touch, Event*) {
    Node* parent = getParent();
    const Vec2 at = parent ? parent->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
    return getBoundingBox().containsPoint(at);
}

void GameUILayer::onEnter() {
    Layer::onEnter();
    // Entering the stage resumed the overlay's run; a resumed game starts
    // paused, and its recharge waits for the game to go on.
    if (charging_ && chargePaused_) chargeOverlay_->pause();
}

void GameUILayer::refreshContent(int index) {
    if (itemList_) itemList_->refresh(index);
}

unsigned GameUILayer::getRandomIdxInPage() { return itemList_ ? itemList_->getRandomIndexInPage() : 0; }

void GameUILayer::updateGameTime(const std::string& text) {
    if (clockLabel_) clockLabel_->setString(text);
}

void GameUILayer::onPauseClicked(Node*) {
    AudioHelper::getInstance()->playSound("sounds/tap_button.mp3");
    scene_->pauseGame();
    host::STSystemFunction().sendEvent(host::AnalyticsEvent::GAME_PAUSE, "");
}

// With no hint left, a click pauses the game instead. Otherwise the checks come before anything is
// spent, and hintCharging() disables the button, so one recharge can't cost two hints.
void GameUILayer::onHintClicked(Node*) {
    if (hintQuantity_ <= 0) {
        AudioHelper::getInstance()->playSound("sounds/tap_button.mp3");
        scene_->pauseGame();
        host::STSystemFunction().sendEvent(host::AnalyticsEvent::GAME_HINT_INVALID, "");
        return;
    }
    // The last object is fading out: there is nothing left to point at, and
    // a stored hint must not be spent on nothing.
    const NamesList* left = scene_->getHiddObjs();
    if (!left || left->empty()) return;
    AudioHelper::getInstance()->playSound("sounds/hint.mp3");
    scene_->onTips();
    if (itemList_) itemList_->turnToFirstPage();
    hintCharging();
    host::STSystemFunction().sendEvent(host::AnalyticsEvent::GAME_HINT, "");
    // The count was above 0 on entry, so it can't go negative and the cast is exact. It is stored
    // at once, so leaving the game does not give the hint back. From 3 the badge shows 2 and the
    // recharge runs on; from 1 the code below takes over.
    --hintQuantity_;
    PersistentRecords::setHintQuantity(static_cast<unsigned>(hintQuantity_));
    if (hintQuantity_ > 0) {
        numberLabel_->setString(std::to_string(hintQuantity_));
        return;
    }
    showExhausted();
    // The grey button must answer at once (it opens the pause panel), so the
    // recharge just started ends here, its run with it.
    chargeOverlay_->stopAllActions();
    // Called by hand, because the stopped run no longer reaches its closing callback.
    hintFull(chargeOverlay_);
}

// Sets both the picture on show and the one the button keeps as its normal state. If the grey
// frame is missing the button keeps its picture, but the badge still changes.
void GameUILayer::showExhausted() {
    SpriteFrame* grey = SpriteFrameCache::getInstance().getSpriteFrameByName(kHintSpentFrame);
    if (grey) {
        hintButton_->setSpriteFrame(grey);
        hintButton_->setNormalSpriteFrame(grey);
    }
    if (!badge_->getChildByTag(PLUS_SIGN_TAG)) {
        if (Sprite* plus = Sprite::createWithSpriteFrameName("ui04_plus.png")) {
            plus->setPosition(badgeCentre(badge_));
            badge_->addChild(plus, 0, PLUS_SIGN_TAG);
        }
    }
    numberLabel_->setString("");
}

void GameUILayer::hintCharging() {
    hintButton_->setEnabled(false);
    chargeOverlay_->setVisible(true);
    charging_ = true;
    chargePaused_ = false;
    // Without this an earlier run could go on and its callback would end the new recharge too
    // soon.
    chargeOverlay_->stopAllActions();
    chargeOverlay_->setPercentage(100);
    // The share falls evenly to 0 and then the callback runs: with 30 s of recharge, 12 s after
    // the hint it stands at 60.
    chargeOverlay_->runAction(Sequence::create({ProgressFromTo::create(scene_->getHintRechargeTime(), 100, 0),
                                                CallFuncN::create([this](Node* overlay) { hintFull(overlay); })}));
}

void GameUILayer::recreateHintCharging() {
    // Time in proportion to the share, so the overlay shrinks at its usual speed: 50 per cent of
    // 30 s leaves 15 s.
    const float remaining = resumedChargePercentage_ * 0.01f * scene_->getHintRechargeTime();
    if (!(remaining > 0.f)) {
        // Nothing left to recharge: the button is ready.
        charging_ = false;
        return;
    }
    hintButton_->setEnabled(false);
    chargeOverlay_->setVisible(true);
    chargeOverlay_->stopAllActions();
    chargeOverlay_->setPercentage(resumedChargePercentage_);
    chargeOverlay_->runAction(Sequence::create({ProgressFromTo::create(remaining, resumedChargePercentage_, 0),
                                                CallFuncN::create([this](Node* overlay) { hintFull(overlay); })}));
    // A resumed game starts paused; its resumption resumes the recharge.
    chargeOverlay_->pause();
    // Tells onEnter() to hold the run again, since entering the stage resumes it.
    chargePaused_ = true;
    charging_ = true;
}

// The common end of a recharge, reached from the run's callback or directly from onHintClicked().
// With charging_ cleared, later pause and resume calls do nothing.
void GameUILayer::hintFull(Node* overlay) {
    if (overlay) overlay->setVisible(false);
    hintButton_->setEnabled(true);
    charging_ = false;
    chargePaused_ = false;
}

// Ignored when idle, so that no hold is recorded for a recharge that does not exist.
void GameUILayer::pauseHintCharging() {
    if (!charging_) return;
    chargeOverlay_->pause();
    chargePaused_ = true;
}

void GameUILayer::resumeHintCharging() {
    if (!charging_) return;
    chargeOverlay_->resume();
    // Cleared so that a later entry to the stage does not hold the run again.
    chargePaused_ = false;
}

// The flag has to be asked first: init() leaves the idle overlay at 100, which would read as a
// full recharge. The result fits recovery(): 60 saved here becomes 18 s of a 30 s recharge.
float GameUILayer::getHintChargingPercentage() { return charging_ ? chargeOverlay_->getPercentage() : 0.f; }
