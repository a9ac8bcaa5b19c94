/*
 * Describes one picture inside a texture: its stored rectangle, whether it is turned, and its
 * place in the untrimmed original. The fields are kept in pixels, while getRect(), getOffset() and
 * getOriginalSize() convert to points. The factories all end in init(), which checks its input
 * before storing it, and clone() passes the pixel values straight back in.
 */
#include "engine/SpriteFrame.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/TextureCache.h"

namespace engine {

namespace {
// Packers place frames on whole pixels; a little slack forgives rounding.
constexpr float kEdgeSlack = 0.01f;
}  // namespace

SpriteFrame* SpriteFrame::createWithTexture(Texture* texture, const Rect& rect) {
    return createWithTexture(texture, rect, false, Vec2(), rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                            const Size& originalSize) {
    auto* frame = new SpriteFrame();
    return autoreleased(frame, frame->init(texture, rect, rotated, offset, originalSize));
}

SpriteFrame* SpriteFrame::create(const std::string& textureFile, const Rect& rect) {
    // A texture that fails to load arrives at init() as null, and is logged and refused there.
    return createWithTexture(TextureCache::getInstance().addImage(textureFile), rect);
}

SpriteFrame* SpriteFrame::create(const std::string& textureFile, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize) {
    return createWithTexture(TextureCache::getInstance().addImage(textureFile), rect, rotated, offset, originalSize);
}

bool SpriteFrame::init(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize) {
    if (!texture) {
        logLine("sprite", "Can't make a sprite frame without a texture");
        return false;
    }
    // NaN compares false with everything, so it would slip through the size and bounds tests
    // below.
    const bool finite = std::isfinite(rect.origin.x) && std::isfinite(rect.origin.y) &&
                        std::isfinite(rect.size.width) && std::isfinite(rect.size.height) && std::isfinite(offset.x) &&
                        std::isfinite(offset.y) && std::isfinite(originalSize.width) &&
                        std::isfinite(originalSize.height);
    if (!finite || rect.size.width <= 0 || rect.size.height <= 0) {
        logLine("sprite", "Can't make a sprite frame of texture %s: the rectangle is empty",
                texture->getName().c_str());
        return false;
    }
    const float w = float(texture->getPixelsWide()), h = float(texture->getPixelsHigh());
    // Both sides are in pixels, and rect is the area as stored, so a turned frame needs no swap
    // here.
    if (rect.minX() < -kEdgeSlack || rect.minY() < -kEdgeSlack || rect.maxX() > w + kEdgeSlack ||
        rect.maxY() > h + kEdgeSlack) {
        logLine("sprite", "Can't make a sprite frame of texture %s: {{%g,%g},{%g,%g}} reaches outside its %gx%g pixels",
                texture->getName().c_str(), double(rect.origin.x), double(rect.origin.y), double(rect.size.width),
                double(rect.size.height), double(w), double(h));
        return false;
    }
    texture_ = texture;
    rect_ = rect;
    rotated_ = rotated;
    offset_ = offset;
    // This takes no arguments, so rect_ and rotated_ must be set first.
    const Size trimmed = getTrimmedSizeInPixels();
    // A frame is never smaller than its own pixels.
    originalSize_ = Size(std::fmax(originalSize.width, trimmed.width), std::fmax(originalSize.height, trimmed.height));
    return true;
}

// Pixels per point, the same ratio as Sprite::textureScale(). The two must agree, or a frame taken
// from a sprite and set again would change size.
float SpriteFrame::scale() const {
    const Size points = texture_->getContentSize();
    return points.width > 0 ? float(texture_->getPixelsWide()) / points.width : 1.f;
}

// With 200 pixels over 100 points the scale is 2, and pixels (20,40) 60x80 come out as (10,20)
// 30x40.
Rect SpriteFrame::getRect() const {
    const float s = scale();
    return Rect(rect_.origin / s, rect_.size * (1 / s));
}

Vec2 SpriteFrame::getOffset() const { return offset_ / scale(); }

Size SpriteFrame::getOriginalSize() const { return originalSize_ * (1 / scale()); }

SpriteFrame* SpriteFrame::clone() const {
    return createWithTexture(texture_.get(), rect_, rotated_, offset_, originalSize_);
}

}  // namespace engine
