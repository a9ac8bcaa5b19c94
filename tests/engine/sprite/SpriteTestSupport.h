#pragma once
// Helpers of the picture tests: pictures whose every pixel names its own
// place, files written into a scratch folder, and reading a drawn quad back
// out of the draw list.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "../../support/TempDir.h"
#include "engine/DrawList.h"
#include "engine/Image.h"
#include "engine/ImageDecoder.h"

namespace spritetest {

inline std::string corpus(const std::string& relative) { return std::string(CORPUS_DIR) + "/" + relative; }

// RGBA8888; pixel (x, y) (y down) is (x, y, tag, 255), so a sampled texel
// tells where it came from.
inline engine::Image placeImage(int width, int height, uint8_t tag = 7) {
    engine::Image image;
    image.width = width;
    image.height = height;
    image.format = engine::PixelFormat::RGBA8888;
    image.pixels.resize(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = image.pixels.data() + (size_t(y) * size_t(width) + size_t(x)) * 4;
            p[0] = uint8_t(x);
            p[1] = uint8_t(y);
            p[2] = tag;
            p[3] = 255;
        }
    return image;
}

inline engine::Image solidImage(int width, int height, engine::PixelFormat format, uint8_t value) {
    engine::Image image;
    image.width = width;
    image.height = height;
    image.format = format;
    image.pixels.assign(size_t(width) * size_t(height) * size_t(engine::bytesPerPixel(format)), value);
    return image;
}

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};

inline Rgba pixel(const engine::Image& rgba, int x, int y) {
    const uint8_t* p = rgba.pixels.data() + (size_t(y) * size_t(rgba.width) + size_t(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// The four vertices a quad left in the draw list, in the order addQuad wrote
// them, with the texture coordinate at any point of the frame (the quad is a
// parallelogram, so the coordinate is affine over it).
struct DrawnQuad {
    engine::Vertex v[4];

    // Frame pixels.
    float minX() const { return std::fmin(std::fmin(v[0].x, v[1].x), std::fmin(v[2].x, v[3].x)); }
    float maxX() const { return std::fmax(std::fmax(v[0].x, v[1].x), std::fmax(v[2].x, v[3].x)); }
    float minY() const { return std::fmin(std::fmin(v[0].y, v[1].y), std::fmin(v[2].y, v[3].y)); }
    float maxY() const { return std::fmax(std::fmax(v[0].y, v[1].y), std::fmax(v[2].y, v[3].y)); }

    // The vertex at a frame position, or null.
    const engine::Vertex* at(float x, float y, float tolerance = 1e-3f) const {
        for (const auto& q : v)
            if (std::fabs(q.x - x) <= tolerance && std::fabs(q.y - y) <= tolerance) return &q;
        return nullptr;
    }

    void texCoordAt(float x, float y, float& u, float& w) const {
        // p = v0 + a (v1 - v0) + b (v3 - v0)
        const float ex = v[1].x - v[0].x, ey = v[1].y - v[0].y;
        const float fx = v[3].x - v[0].x, fy = v[3].y - v[0].y;
        const float det = ex * fy - ey * fx;
        const float px = x - v[0].x, py = y - v[0].y;
        const float a = (px * fy - py * fx) / det;
        const float b = (ex * py - ey * px) / det;
        u = v[0].u + a * (v[1].u - v[0].u) + b * (v[3].u - v[0].u);
        w = v[0].v + a * (v[1].v - v[0].v) + b * (v[3].v - v[0].v);
    }
};

// The quad number `index` (0 = first) of the list, counted over all runs.
inline DrawnQuad quadAt(const engine::DrawList& list, size_t index) {
    DrawnQuad q{};
    const auto& vertices = list.vertices();
    if ((index + 1) * 4 > vertices.size()) {
        ADD_FAILURE() << "the draw list holds " << vertices.size() / 4 << " quads, not " << index + 1;
        return q;
    }
    for (int i = 0; i < 4; ++i) q.v[i] = vertices[index * 4 + size_t(i)];
    return q;
}

inline size_t quadCount(const engine::DrawList& list) { return list.vertices().size() / 4; }

}  // namespace spritetest
