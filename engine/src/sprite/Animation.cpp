/*
 * Builds an animation as a list of sprite frames, each with a delay in units, plus a running total
 * of those units. The other ways to add a frame end in addSpriteFrame, which keeps list and total
 * in step.
 */
#include "engine/Animation.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/TextureCache.h"

namespace engine {

Animation* Animation::create() { return autoreleased(new Animation(), true); }

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops) {
    Animation* a = create();
    for (SpriteFrame* f : frames) a->addSpriteFrame(f);
    a->setDelayPerUnit(delayPerUnit);
    a->setLoops(loops);
    return a;
}

void Animation::addSpriteFrame(SpriteFrame* frame, float delayUnits) {
    if (!frame) {
        logLine("sprite", "Animation: a null sprite frame is skipped");
        return;
    }
    // Written as a negated comparison so that NaN is caught along with negatives. One such value
    // would otherwise spoil totalUnits_ for good.
    if (!(delayUnits >= 0) || !std::isfinite(delayUnits)) delayUnits = 0;
    frames_.push_back({frame, delayUnits});
    totalUnits_ += delayUnits;
}

bool Animation::addSpriteFrameWithFile(const std::string& file) {
    Texture* texture = TextureCache::getInstance().addImage(file);
    if (!texture) return false;
    return addSpriteFrameWithTexture(texture, Rect(Vec2(), texture->getContentSizeInPixels()));
}

bool Animation::addSpriteFrameWithTexture(Texture* texture, const Rect& rectInPixels) {
    SpriteFrame* frame = SpriteFrame::createWithTexture(texture, rectInPixels);
    if (!frame) return false;
    addSpriteFrame(frame);
    return true;
}

// Copies field by field, so a new field must be added here too. The list bypasses addSpriteFrame,
// hence the separate copy of the total.
Animation* Animation::clone() const {
    Animation* a = create();
    a->frames_ = frames_;
    a->totalUnits_ = totalUnits_;
    a->delayPerUnit_ = delayPerUnit_;
    a->loops_ = loops_;
    a->restoreOriginalFrame_ = restoreOriginalFrame_;
    return a;
}

}  // namespace engine
