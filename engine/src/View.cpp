#include "engine/View.h"

#include <cmath>

#include "engine/Log.h"

namespace engine {

namespace {
// Rounds up, but a value that is a whole number up to rounding stays put
// (768.00000001 is 768, not 769).
float ceilTolerant(double v) { return float(std::ceil(v - 1e-4)); }
}  // namespace

void View::setFrameSize(const Size& pixels) {
    if (pixels.width <= 0 || pixels.height <= 0) {
        logLine("engine", "View: ignoring a frame size of %.0f x %.0f", pixels.width, pixels.height);
        return;
    }
    frameSize_ = pixels;
    apply();
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0 || height <= 0) {
        logLine("engine", "View: ignoring a design resolution of %.0f x %.0f", width, height);
        return;
    }
    requestedDesign_ = {width, height};
    policy_ = policy;
    apply();
}

void View::apply() {
    const double fw = frameSize_.width, fh = frameSize_.height;
    const double dw = requestedDesign_.width, dh = requestedDesign_.height;
    switch (policy_) {
        case ResolutionPolicy::FixedWidth:
            designSize_ = {float(dw), ceilTolerant(fh * dw / fw)};
            scaleX_ = scaleY_ = float(fw / dw);
            break;
        case ResolutionPolicy::FixedHeight:
            designSize_ = {ceilTolerant(fw * dh / fh), float(dh)};
            scaleX_ = scaleY_ = float(fh / dh);
            break;
        case ResolutionPolicy::ExactFit:
            designSize_ = requestedDesign_;
            scaleX_ = float(fw / dw);
            scaleY_ = float(fh / dh);
            break;
    }
}

}  // namespace engine
