/*
 * Describes shapes as distance closures and rasterises them into a float buffer. Each sdf captures
 * its geometry by value, so it can outlive the call that built it. fillShape samples it at pixel
 * centres, turns distance into coverage, asks the paint for a colour and hands both to blend,
 * which composites over what is already there, so call order is layer order. fillAll overwrites
 * instead. toImage undoes the premultiplication at the very end, and rotateClockwise works on
 * finished images only.
 */
#include "Canvas.h"

#include <cstdint>
#include <limits>
#include <utility>

namespace showcase {

Sdf circleSdf(float cx, float cy, float r) {
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}

Sdf ellipseSdf(float cx, float cy, float rx, float ry) {
    // A good-enough distance: the field of the unit circle scaled by the
    // smaller radius (exact for circles, smooth for thin ellipses).
    return [=](float x, float y) {
        const float nx = (x - cx) / rx, ny = (y - cy) / ry;
        const float k = std::hypot(nx, ny);
        return (k - 1.f) * std::min(rx, ry);
    };
}

Sdf roundedBoxSdf(float x, float y, float w, float h, float radius) {
    // The box is shrunk by the radius on each side and the radius is taken off the distance again,
    // which rounds the corners. With w 100 and radius 10, hx is 40, so a point 55 right of the
    // centre gives 15 - 10 = 5 pixels outside. The radius must not exceed half the shorter side.
    const float cx = x + w / 2, cy = y + h / 2, hx = w / 2 - radius, hy = h / 2 - radius;
    return [=](float px, float py) {
        const float qx = std::fabs(px - cx) - hx, qy = std::fabs(py - cy) - hy;
        const float outside = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f));
        return outside + std::min(std::max(qx, qy), 0.f) - radius;
    };
}

Sdf ringSdf(float cx, float cy, float outer, float inner) {
    const float mid = (outer + inner) / 2, half = (outer - inner) / 2;
    return [=](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - mid) - half; };
}

Sdf polygonSdf(std::vector<Point> pts) {
    return [pts = std::move(pts)](float x, float y) {
        float best = std::numeric_limits<float>::max();
        bool inside = false;
        const size_t n = pts.size();
        // j trails i and starts at the last point, so the closing edge is included. An empty list
        // skips the loop and leaves every point far outside.
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const Point& a = pts[i];
            const Point& b = pts[j];
            const float ex = b.x - a.x, ey = b.y - a.y;
            const float wx = x - a.x, wy = y - a.y;
            const float len2 = ex * ex + ey * ey;
            // Repeated points give a zero-length edge, which is measured as a single point instead
            // of dividing by zero.
            const float t = len2 > 0 ? std::clamp((wx * ex + wy * ey) / len2, 0.f, 1.f) : 0.f;
            const float dx = wx - ex * t, dy = wy - ey * t;
            best = std::min(best, dx * dx + dy * dy);
            // Even-odd rule: each edge crossed to the right of the point flips the state. The
            // first test guarantees a.y differs from b.y before the division, and counts a shared
            // corner once.
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
        }
        const float d = std::sqrt(best);
        return inside ? -d : d;
    };
}

std::vector<Point> starPoints(float cx, float cy, float outer, float inner, int spikes) {
    std::vector<Point> pts;
    for (int i = 0; i < spikes * 2; ++i) {
        const float r = i % 2 == 0 ? outer : inner;
        const float angle = float(M_PI) * float(i) / float(spikes) - float(M_PI) / 2;
        pts.push_back({cx + r * std::cos(angle), cy + r * std::sin(angle)});
    }
    return pts;
}

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(size_t(width) * size_t(height) * 4, 0.f) {}

void Canvas::blend(int x, int y, const Rgba& c, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const float a = std::clamp(c.a * coverage, 0.f, 1.f);
    if (a <= 0) return;
    float* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    const float keep = 1.f - a;
    // Source-over with premultiplied values: half-covered opaque white on an empty pixel stores
    // 0.5 in all four channels.
    p[0] = c.r * a + p[0] * keep;
    p[1] = c.g * a + p[1] * keep;
    p[2] = c.b * a + p[2] * keep;
    p[3] = a + p[3] * keep;
}

void Canvas::fillShape(float x, float y, float w, float h, const Sdf& sdf, const Paint& paint) {
    // One extra pixel on each side catches soft edges that spill past the box.
    const int x0 = std::max(0, int(std::floor(x)) - 1), y0 = std::max(0, int(std::floor(y)) - 1);
    const int x1 = std::min(width_, int(std::ceil(x + w)) + 1), y1 = std::min(height_, int(std::ceil(y + h)) + 1);
    for (int py = y0; py < y1; ++py)
        for (int px = x0; px < x1; ++px) {
            const float fx = float(px) + 0.5f, fy = float(py) + 0.5f;
            const float d = sdf(fx, fy);
            // Full at half a pixel inside, 0.5 on the outline, nothing from half a pixel outside.
            const float coverage = std::clamp(0.5f - d, 0.f, 1.f);
            if (coverage > 0) blend(px, py, paint(fx, fy, d), coverage);
        }
}

void Canvas::fillShape(float x, float y, float w, float h, const Sdf& sdf, const Rgba& colour) {
    fillShape(x, y, w, h, sdf, [colour](float, float, float) { return colour; });
}

void Canvas::fillAll(const std::function<Rgba(int x, int y)>& colourAt) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const Rgba c = colourAt(x, y);
            float* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
            p[0] = c.r * c.a;
            p[1] = c.g * c.a;
            p[2] = c.b * c.a;
            p[3] = c.a;
        }
}

engine::Image Canvas::toImage() const {
    engine::Image image;
    image.width = width_;
    image.height = height_;
    image.format = engine::PixelFormat::RGBA8888;
    image.pixels.resize(size_t(width_) * size_t(height_) * 4);
    auto byte = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    for (size_t i = 0; i < size_t(width_) * size_t(height_); ++i) {
        const float* p = &pixels_[i * 4];
        const float a = p[3];
        uint8_t* q = &image.pixels[i * 4];
        // An untouched pixel has no colour to recover, and dividing by its alpha would fail.
        if (a <= 0) {
            q[0] = q[1] = q[2] = q[3] = 0;
            continue;
        }
        q[0] = byte(p[0] / a);
        q[1] = byte(p[1] / a);
        q[2] = byte(p[2] / a);
        q[3] = byte(a);
    }
    return image;
}

engine::Image rotateClockwise(const engine::Image& in) {
    engine::Image out;
    out.width = in.height;
    out.height = in.width;
    out.format = in.format;
    out.pixels.resize(in.pixels.size());
    for (int v = 0; v < in.height; ++v)
        for (int u = 0; u < in.width; ++u) {
            const uint8_t* s = &in.pixels[(size_t(v) * size_t(in.width) + size_t(u)) * 4];
            // The top row becomes the right column: in a 3 by 2 picture, pixel (0,0) lands at
            // (1,0) of a 2 by 3 one. Pixels must be four bytes.
            const int x = in.height - 1 - v, y = u;
            uint8_t* d = &out.pixels[(size_t(y) * size_t(out.width) + size_t(x)) * 4];
            std::copy(s, s + 4, d);
        }
    return out;
}

}  // namespace showcase
