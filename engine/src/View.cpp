#include "engine/View.h"

#include <cmath>

#include "engine/Log.h"

namespace engine {

namespace {
// The exact ceiling of a / b for positive a and b. The quotient a / b is
// rounded, so a whole result may come out a hair above (768.00000001) or
// below its true value; the remainder a - q * b, computed exactly with one
// rounding (fma), settles it. No tolerance: a frame of 10241 x 10231 shows
// 1023.0001 design units, which round up to 1024.
float ceilDivision(double a, double b) {
    double q = std::floor(a / b);
    if (std::fma(-q, b, a) < 0) q -= 1;              // the rounded quotient was too large
    else if (std::fma(-(q + 1), b, a) >= 0) q += 1;  // or too small
    return float(std::fma(-q, b, a) == 0 ? q : q + 1);
}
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
            designSize_ = {float(dw), ceilDivision(fh * dw, fw)};
            scaleX_ = scaleY_ = float(fw / dw);
            break;
        case ResolutionPolicy::FixedHeight:
            designSize_ = {ceilDivision(fw * dh, fh), float(dh)};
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
