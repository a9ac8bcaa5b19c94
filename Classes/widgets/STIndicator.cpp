/*
 * Builds a row of page dots from two frames and moves the highlight by swapping the frames of two
 * sprites. The factories for names, textures and image files reduce their input to a pair of
 * frames and end in the frame factory, so a missing picture arrives as a null frame, which
 * initWithCapacity rejects. The dots and the current index made there are what onTurnPage later
 * works on.
 */
#include "widgets/STIndicator.h"

#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

using namespace engine;

STIndicator* STIndicator::create(unsigned count, SpriteFrame* normal, SpriteFrame* focus) {
    auto* indicator = new STIndicator(normal, focus);
    return autoreleased(indicator, indicator->initWithCapacity(count));
}

STIndicator* STIndicator::create(unsigned count, const std::string& normalFrameName,
                                 const std::string& focusFrameName) {
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    return create(count, cache.getSpriteFrameByName(normalFrameName), cache.getSpriteFrameByName(focusFrameName));
}

SpriteFrame* STIndicator::wholeTexture(Texture* texture) {
    if (!texture) return nullptr;
    const Size pixels = texture->getContentSizeInPixels();
    return SpriteFrame::createWithTexture(texture, Rect(0, 0, pixels.width, pixels.height));
}

STIndicator* STIndicator::create(unsigned count, Texture* normal, Texture* focus) {
    return create(count, wholeTexture(normal), wholeTexture(focus));
}

STIndicator* STIndicator::createWithImageFiles(unsigned count, const std::string& normalFile,
                                               const std::string& focusFile) {
    TextureCache& cache = TextureCache::getInstance();
    Texture* normal = cache.addImage(normalFile);
    Texture* focus = cache.addImage(focusFile);
    // The casts select the frame overload, since a bare nullptr would fit several. One missing
    // file is enough to give up both frames.
    if (!normal || !focus) return create(count, static_cast<SpriteFrame*>(nullptr), static_cast<SpriteFrame*>(nullptr));
    return create(count, normal, focus);
}

bool STIndicator::initWithCapacity(unsigned count) {
    if (!initWithColorAndSize({0, 0, 0, 0}, 0, 0)) return false;
    if (!normal_ || !focus_) {
        logLine("widgets", "STIndicator: a dot frame is missing");
        return false;
    }
    dots_.clear();
    current_ = 0;
    Size dot;
    for (unsigned i = 0; i < count; ++i) {
        Sprite* sprite = Sprite::createWithSpriteFrame(i == current_ ? focus_.get() : normal_.get());
        if (!sprite) return false;
        dot = sprite->getContentSize();
        addChild(sprite);
        dots_.emplace_back(sprite);
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition(float(i) * (dot.width + DOT_SPACING), 0);
    }
    // No gap follows the last dot: 3 dots of width 20 give (20 + 10) * 2 + 20 = 80. Without dots,
    // the unsigned count - 1 would wrap round, hence the guard.
    if (count > 0) setContentSize({(dot.width + DOT_SPACING) * float(count - 1) + dot.width, dot.height});
    return true;
}

void STIndicator::onTurnPage(unsigned index) {
    if (index == current_ || index >= dots_.size()) return;
    // The old dot is reset before current_ moves, because current_ is the only record of which dot
    // is lit.
    if (current_ < dots_.size()) dots_[current_]->setSpriteFrame(normal_.get());
    current_ = index;
    dots_[current_]->setSpriteFrame(focus_.get());
}
