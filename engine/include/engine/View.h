#pragma once
// The screen as the engine sees it: the frame in pixels, the design
// resolution the game lays itself out in, and the mapping between them.
//
// Fixed-width policy: the whole design width is visible; the visible height
// follows the frame's aspect ratio, ceil(frame height * design width / frame
// width) (1024 wide on a 3:2 frame: 682.67 -> 683). The design size becomes
// (design width, visible height), the visible origin is (0, 0) and one design
// unit is frame width / design width pixels in both directions. Fixed height
// is the same turned by 90 degrees; exact fit stretches each axis.
//
// Design space has y up with the origin at the bottom left of the frame;
// frame pixels have y down with the origin at the top left.

#include "engine/Types.h"

namespace engine {

enum class ResolutionPolicy {
    ExactFit,    // each axis stretched on its own
    FixedWidth,  // the game's policy
    FixedHeight,
};

class View {
public:
    void setFrameSize(const Size& pixels);
    const Size& getFrameSize() const { return frameSize_; }

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // The design size after the policy (with fixed width: the visible height).
    const Size& getDesignResolutionSize() const { return designSize_; }
    // The size as it was asked for (1024 x 768 stays 1024 x 768 on a 16:9
    // frame, where the adjusted size is 1024 x 576).
    const Size& getRequestedDesignSize() const { return requestedDesign_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    Size getVisibleSize() const { return designSize_; }
    Vec2 getVisibleOrigin() const { return {}; }
    Rect getVisibleRect() const { return {getVisibleOrigin(), getVisibleSize()}; }

    // Frame pixels per design unit.
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    // Screen pixels per frame pixel (Backend::pixelScale, taken each frame),
    // and screen pixels per design unit: the scale text is rasterised at.
    void setPixelScale(float scale) { pixelScale_ = scale > 0 ? scale : 1; }
    float getPixelScale() const { return pixelScale_; }
    float getScreenPixelsPerUnit() const { return scaleX_ * pixelScale_; }

    // Dots per inch of the screen (from the backend unless set).
    float getDpi() const { return dpi_; }
    void setDpi(float dpi) { dpi_ = dpi; }

    Vec2 designToFrame(const Vec2& design) const {
        return {design.x * scaleX_, frameSize_.height - design.y * scaleY_};
    }
    Vec2 frameToDesign(const Vec2& pixel) const { return {pixel.x / scaleX_, (frameSize_.height - pixel.y) / scaleY_}; }

private:
    void apply();

    Size frameSize_{1024, 768};
    Size requestedDesign_{1024, 768};
    Size designSize_{1024, 768};
    ResolutionPolicy policy_ = ResolutionPolicy::ExactFit;
    float scaleX_ = 1, scaleY_ = 1;
    float dpi_ = 160;
    float pixelScale_ = 1;
};

}  // namespace engine
