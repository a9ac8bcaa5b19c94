#pragma once
// A small anti-aliased painter for the showcase's generated pictures.
//
// Pixels are kept as premultiplied floats while painting and come out as a
// straight-alpha RGBA8888 engine::Image. Shapes are given by signed distance
// functions (negative inside, in pixels), so every edge gets one pixel of
// smooth coverage whatever the shape.
//
//     showcase::Canvas c(64, 64);
//     c.fillShape({0, 0, 64, 64}, showcase::circleSdf(32, 32, 28),
//                 [](float x, float y, float d) { return showcase::Rgba{1, 0.8f, 0.2f, 1}; });
//     engine::Image picture = c.toImage();

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/Image.h"

namespace showcase {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};

inline Rgba mix(const Rgba& a, const Rgba& b, float t) {
    t = std::clamp(t, 0.f, 1.f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
inline Rgba shade(const Rgba& c, float k) {  // k > 1 lightens, < 1 darkens
    return {std::clamp(c.r * k, 0.f, 1.f), std::clamp(c.g * k, 0.f, 1.f), std::clamp(c.b * k, 0.f, 1.f), c.a};
}
inline Rgba rgb(int r, int g, int b, float a = 1) { return {r / 255.f, g / 255.f, b / 255.f, a}; }

struct Point {
    float x = 0, y = 0;
};

// Signed distance in pixels (y down, pixel centres at +0.5).
using Sdf = std::function<float(float x, float y)>;
// The colour of a point of a shape; `d` is its signed distance (for rims and shading).
using Paint = std::function<Rgba(float x, float y, float d)>;

Sdf circleSdf(float cx, float cy, float r);
Sdf ellipseSdf(float cx, float cy, float rx, float ry);
Sdf roundedBoxSdf(float x, float y, float w, float h, float radius);
Sdf polygonSdf(std::vector<Point> points);
Sdf ringSdf(float cx, float cy, float outer, float inner);
// Points of a star with `spikes` tips, the first tip straight up.
std::vector<Point> starPoints(float cx, float cy, float outer, float inner, int spikes);

class Canvas {
public:
    Canvas(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    // Paints `colour` over the pixel with the given coverage (0..1).
    void blend(int x, int y, const Rgba& colour, float coverage);
    // Every pixel of the box (clipped to the canvas) whose centre lies in
    // or near the shape.
    void fillShape(float x, float y, float w, float h, const Sdf& sdf, const Paint& paint);
    void fillShape(float x, float y, float w, float h, const Sdf& sdf, const Rgba& colour);
    // Sets every pixel from a function (no blending).
    void fillAll(const std::function<Rgba(int x, int y)>& colourAt);

    engine::Image toImage() const;

private:
    int width_, height_;
    std::vector<float> pixels_;  // premultiplied r, g, b, a
};

// Turns a picture 90 degrees clockwise (the way sheets store rotated frames).
engine::Image rotateClockwise(const engine::Image& rgba);

}  // namespace showcase
