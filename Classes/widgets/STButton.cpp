/*
 * Runs a push button's pictures and its claim on touches. The create functions all end in
 * initWithSpriteFrames(), which requires a normal frame and treats the other two as optional. A
 * touch that hits an enabled button takes the static press flag and shows the pressed picture;
 * moving updates the picture, and ending, cancelling or leaving the stage frees the flag. The
 * click itself is left to STTouchableSprite.
 */
#include "widgets/STButton.h"

#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"

using namespace engine;

bool STButton::s_b_DelayEnable = false;

namespace {
SpriteFrame* frameNamed(const std::string& name) {
    // An empty name means the picture is left out on purpose, so the cache is not asked for it.
    if (name.empty()) return nullptr;
    return SpriteFrameCache::getInstance().getSpriteFrameByName(name);
}
}  // namespace

STButton* STButton::createWithSpriteFrame(SpriteFrame* normal, SpriteFrame* selected, SpriteFrame* disabled,
                                          NodeCallback callback) {
    auto* b = new STButton();
    return autoreleased(b, b->initWithSpriteFrames(normal, selected, disabled, std::move(callback)));
}

STButton* STButton::createWithSpriteFrame(SpriteFrame* normal, SpriteFrame* selected, NodeCallback callback) {
    return createWithSpriteFrame(normal, selected, nullptr, std::move(callback));
}

STButton* STButton::createWithSpriteFrame(SpriteFrame* normal, NodeCallback callback) {
    return createWithSpriteFrame(normal, nullptr, nullptr, std::move(callback));
}

STButton* STButton::createWithSpriteFrameName(const std::string& normal, const std::string& selected,
                                              const std::string& disabled, NodeCallback callback) {
    // The normal name is always looked up; a missing one fails the set-up.
    SpriteFrame* normalFrame = SpriteFrameCache::getInstance().getSpriteFrameByName(normal);
    // Only logged here; the null frame then makes initWithSpriteFrames() return false.
    if (!normalFrame) logLine("widgets", "STButton: no sprite frame named \"%s\"", normal.c_str());
    auto* b = new STButton();
    return autoreleased(
        b, b->initWithSpriteFrames(normalFrame, frameNamed(selected), frameNamed(disabled), std::move(callback)));
}

STButton* STButton::createWithSpriteFrameName(const std::string& normal, const std::string& selected,
                                              NodeCallback callback) {
    return createWithSpriteFrameName(normal, selected, "", std::move(callback));
}

STButton* STButton::createWithSpriteFrameName(const std::string& normal, NodeCallback callback) {
    return createWithSpriteFrameName(normal, "", "", std::move(callback));
}

bool STButton::initWithSpriteFrames(SpriteFrame* normal, SpriteFrame* selected, SpriteFrame* disabled,
                                    NodeCallback callback) {
    if (!normal || !initWithSpriteFrame(normal)) return false;
    normal_ = normal;
    selected_ = selected;
    disabled_ = disabled;
    setOnClickedListener(std::move(callback));
    return true;
}

void STButton::showFrame(SpriteFrame* frame) {
    // A null frame keeps the current picture, so callers can pass an optional frame unchecked.
    if (frame && !isFrameDisplayed(frame)) setSpriteFrame(frame);
}

SpriteFrame* STButton::restingFrame() const {
    // Reads the current state, so a button disabled in mid-press comes to rest on its disabled
    // picture when the touch ends.
    if (!enabled_ && disabled_) return disabled_.get();
    return normal_.get();
}

void STButton::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // Without a disabled frame only the flag changes and the picture stays as it is.
    if (disabled_) showFrame(enabled ? normal_.get() : disabled_.get());
}

void STButton::resumeEnable(float) { s_b_DelayEnable = false; }

bool STButton::onTouchBegan(Touch* touch, Event*) {
    // Refusing while the flag is set keeps a second finger from pressing another button until the
    // first touch is over.
    if (!enabled_ || s_b_DelayEnable) return false;
    if (!isHitSprite(touch)) {
        s_b_DelayEnable = false;
        return false;
    }
    s_b_DelayEnable = true;
    showFrame(selected_.get());
    return true;
}

void STButton::onTouchMoved(Touch* touch, Event*) {
    if (!selected_) return;
    // Sliding off the button shows the resting picture and sliding back shows the pressed one,
    // while the touch stays claimed throughout.
    showFrame(isHitSprite(touch) ? selected_.get() : restingFrame());
}

void STButton::onTouchEnded(Touch* touch, Event* event) {
    if (selected_) showFrame(restingFrame());
    // The flag is still set while the base class handles the end of the touch, so no other button
    // can claim a touch until that returns.
    STTouchableSprite::onTouchEnded(touch, event);
    s_b_DelayEnable = false;
}

void STButton::onTouchCancelled(Touch*, Event*) {
    if (selected_) showFrame(restingFrame());
    s_b_DelayEnable = false;
}

void STButton::onExit() {
    STTouchableSprite::onExit();
    // A button removed in mid-press may get no end or cancel call; without this the flag would
    // stay set and block every push and toggle button.
    s_b_DelayEnable = false;
}
