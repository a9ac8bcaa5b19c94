/*
 * A button with a checked state that flips when a touch that began on it also ends on it. While
 * s_b_DelayEnable is set, onTouchBegan refuses new touches; a hit sets it, and both the end and
 * the cancelling of the touch schedule resumeEnable after CLICK_INTERVAL.
 */
#include "widgets/STToggleButton.h"

#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"

using namespace engine;

STToggleButton* STToggleButton::create(SpriteFrame* normal, SpriteFrame* selected, NodeCallback callback) {
    auto* t = new STToggleButton();
    return autoreleased(t, t->initWithSpriteFrames(normal, selected, nullptr, std::move(callback)));
}

STToggleButton* STToggleButton::createWithSpriteFrameName(const std::string& normal, const std::string& selected,
                                                          NodeCallback callback) {
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    SpriteFrame* normalFrame = cache.getSpriteFrameByName(normal);
    if (!normalFrame) logLine("widgets", "STToggleButton: no sprite frame named \"%s\"", normal.c_str());
    SpriteFrame* selectedFrame = selected.empty() ? nullptr : cache.getSpriteFrameByName(selected);
    return create(normalFrame, selectedFrame, std::move(callback));
}

void STToggleButton::setChecked(bool checked) {
    if (checked == checked_) return;
    // The state changes before the frame is checked, so a toggle lacking a frame still flips and
    // merely keeps its old picture.
    checked_ = checked;
    SpriteFrame* frame = checked ? selected_.get() : normal_.get();
    if (!frame) {
        logLine("widgets", "STToggleButton::setChecked: the toggle has no %s frame", checked ? "selected" : "normal");
        return;
    }
    showFrame(frame);
}

// Only onTouchBegan reads this flag, so a touch already under way can still toggle the button
// after it is disabled.
void STToggleButton::setEnabled(bool enabled) { enabled_ = enabled; }

bool STToggleButton::onTouchBegan(Touch* touch, Event*) {
    if (!enabled_ || s_b_DelayEnable) return false;
    s_b_DelayEnable = isHitSprite(touch);
    return s_b_DelayEnable;
}

void STToggleButton::onTouchMoved(Touch*, Event*) {}

void STToggleButton::onTouchEnded(Touch* touch, Event*) {
    if (isHitSprite(touch)) {
        // Flipped before the notice, so the new state is in place when the callback runs.
        setChecked(!checked_);
        notifyClicked();
    }
    // Also runs when the finger lifts outside the button, because onTouchBegan has set the flag by
    // then.
    scheduleResume();
}

void STToggleButton::onTouchCancelled(Touch*, Event*) { scheduleResume(); }

void STToggleButton::scheduleResume() { scheduleOnce(&STButton::resumeEnable, CLICK_INTERVAL); }
