#pragma once
// One picture inside a texture: which area of the texture holds it, whether
// it is stored turned, and how it sits in the picture it was cut from.
//
// Every value is in texture pixels with the conventions of sprite sheets
// (SpriteSheet.h):
//   rect          the stored area of the texture, origin at the texture's
//                 top-left corner, y down. A rotated frame is stored turned
//                 90 degrees clockwise, so its area is the picture's size
//                 swapped.
//   offset        the trimmed picture's centre minus the original picture's
//                 centre, y up.
//   originalSize  the untrimmed picture's size: the content size of a sprite
//                 showing the frame (divided by the content scale factor).
// The point forms (getRect, getOffset, getOriginalSize) divide by the
// content scale factor of the frame's texture.
//
//     // The whole of a picture, as a frame of its own:
//     auto* frame = engine::SpriteFrame::createWithTexture(texture, engine::Rect(0, 0, 64, 32));
//     engine::SpriteFrameCache::getInstance().addSpriteFrame(frame, "bar.png");

#include <string>

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "engine/Texture.h"
#include "engine/Types.h"

namespace engine {

class SpriteFrame : public Object {
public:
    // An untrimmed, unrotated frame (offset 0, original size = rect's size).
    // Null when the texture is null or the rect is empty or reaches outside
    // the texture (logged).
    static SpriteFrame* createWithTexture(Texture* texture, const Rect& rectInPixels);
    static SpriteFrame* createWithTexture(Texture* texture, const Rect& rectInPixels, bool rotated,
                                          const Vec2& offsetInPixels, const Size& originalSizeInPixels);
    // The same with the texture loaded through the texture cache.
    static SpriteFrame* create(const std::string& textureFile, const Rect& rectInPixels);
    static SpriteFrame* create(const std::string& textureFile, const Rect& rectInPixels, bool rotated,
                               const Vec2& offsetInPixels, const Size& originalSizeInPixels);

    Texture* getTexture() const { return texture_.get(); }
    const Rect& getRectInPixels() const { return rect_; }
    bool isRotated() const { return rotated_; }
    const Vec2& getOffsetInPixels() const { return offset_; }
    const Size& getOriginalSizeInPixels() const { return originalSize_; }
    // The trimmed picture's own size (the rect's size, swapped when rotated).
    Size getTrimmedSizeInPixels() const { return rotated_ ? Size(rect_.size.height, rect_.size.width) : rect_.size; }

    Rect getRect() const;
    Vec2 getOffset() const;
    Size getOriginalSize() const;

    // A frame with the same values (autoreleased).
    SpriteFrame* clone() const;

private:
    SpriteFrame() = default;
    bool init(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize);
    float scale() const;

    RefPtr<Texture> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

}  // namespace engine
