/*
 * Generates the showcase's artwork in code and writes it to a temporary folder that is deleted
 * with its owner. makeAssets draws small pictures on Canvas, then writeSheet trims, turns and
 * packs them into one PNG with a plist, writeBurst saves a particle picture and its settings, and
 * paintMap returns a large opaque landscape in memory. The folder must have been created first and
 * must outlive any use of the written files. Random details come from fixed seeds and coordinate
 * hashes, so repeated runs paint the same pictures. Failures travel back as false plus an error
 * text.
 */
#include "ShowcaseAssets.h"

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Canvas.h"
#include "engine/Log.h"

namespace showcase {

// ---- the folder ----

AssetFolder::~AssetFolder() {
    // The path is set only once create succeeds, so an object that never got a folder deletes
    // nothing.
    if (path_.empty()) return;
    std::error_code ignored;
    // The error_code overload reports a failed deletion through its argument, so it doesn't throw
    // out of the destructor.
    std::filesystem::remove_all(path_, ignored);
}

// Meant to be called once per object: a second success would replace path_, and the destructor
// removes only the folder it names last. On failure path_ keeps its earlier value.
bool AssetFolder::create(std::string& error) {
    // An unset and an empty TMPDIR both fall back to /tmp.
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/engine-showcase-XXXXXX";
    // mkdtemp replaces the X characters in place, so it needs a writable, null-terminated copy.
    // The buffer then holds the real folder name.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) {
        error = "can't make a temporary folder from " + pattern;
        return false;
    }
    path_ = buffer.data();
    return true;
}

namespace {

// ---- small helpers ----

float smooth(float e0, float e1, float x) {
    // e0 must be below e1, as their difference is the divisor. The cubic is flat at both ends, so
    // blends start and stop without a visible crease: smooth(90, 200, 145) is exactly 0.5, and
    // values outside the range stay at 0 or 1.
    const float t = std::clamp((x - e0) / (e1 - e0), 0.f, 1.f);
    return t * t * (3 - 2 * t);
}

// A repeatable pseudo-random sequence.
struct Lcg {
    uint32_t state;
    explicit Lcg(uint32_t seed) : state(seed) {}
    float next() {  // 0..1
        // Unsigned overflow wraps by definition, which gives the modulo of the generator for free.
        state = state * 1664525u + 1013904223u;
        // The low bits of such a generator are the least random, so they are dropped. The
        // remaining 24 bits fit a float exactly, and the result is at least 0 and below 1.
        return float(state >> 8) / float(1u << 24);
    }
    float range(float a, float b) { return a + (b - a) * next(); }
};

// Noise that depends only on the coordinates, unlike Lcg, whose values depend on how many were
// drawn before. Painting loops can therefore be reordered or cut short without changing the grain
// of a pixel.
uint32_t hash2(int x, int y) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// An opaque RGB picture painted with the same shapes as the canvas.
struct RgbPicture {
    int width, height;
    std::vector<float> px;  // r, g, b (0..1)
    RgbPicture(int w, int h) : width(w), height(h), px(size_t(w) * size_t(h) * 3) {}
    // Unlike blend and add, this doesn't check the position, so callers must stay inside the
    // picture.
    void set(int x, int y, const Rgba& c) {
        float* p = &px[(size_t(y) * size_t(width) + size_t(x)) * 3];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
    }
    void blend(int x, int y, const Rgba& c, float coverage) {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        const float a = std::clamp(c.a * coverage, 0.f, 1.f);
        float* p = &px[(size_t(y) * size_t(width) + size_t(x)) * 3];
        // The picture has no alpha, so painting over it is a plain step from the old colour
        // towards the new one. An opacity of 0.25 moves each channel a quarter of the way.
        p[0] += (c.r - p[0]) * a;
        p[1] += (c.g - p[1]) * a;
        p[2] += (c.b - p[2]) * a;
    }
    void add(int x, int y, const Rgba& c, float amount) {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        float* p = &px[(size_t(y) * size_t(width) + size_t(x)) * 3];
        // Adds light instead of covering, and stops at 1 so that a glow saturates to white rather
        // than running past the range.
        p[0] = std::min(1.f, p[0] + c.r * amount);
        p[1] = std::min(1.f, p[1] + c.g * amount);
        p[2] = std::min(1.f, p[2] + c.b * amount);
    }
    void fillShape(float x, float y, float w, float h, const Sdf& sdf, const Paint& paint) {
        // Truncating instead of flooring is enough here: the two differ only for negative values,
        // which the clamp to 0 absorbs. The spare pixels at both ends leave room for the soft
        // edge.
        const int x0 = std::max(0, int(x) - 1), y0 = std::max(0, int(y) - 1);
        const int x1 = std::min(width, int(x + w) + 2), y1 = std::min(height, int(y + h) + 2);
        for (int py = y0; py < y1; ++py)
            for (int px_ = x0; px_ < x1; ++px_) {
                const float fx = float(px_) + 0.5f, fy = float(py) + 0.5f;
                const float d = sdf(fx, fy);
                const float coverage = std::clamp(0.5f - d, 0.f, 1.f);
                if (coverage > 0) blend(px_, py, paint(fx, fy, d), coverage);
            }
    }
    engine::Image toImage() const {
        engine::Image image;
        image.width = width;
        image.height = height;
        image.format = engine::PixelFormat::RGB888;
        image.pixels.resize(px.size());
        for (size_t i = 0; i < px.size(); ++i)
            image.pixels[i] = uint8_t(std::lround(std::clamp(px[i], 0.f, 1.f) * 255.f));
        return image;
    }
};

// Taking the array by reference fixes its length, so an array of any other size doesn't compile.
Rgba fromBytes(const unsigned char (&c)[3]) { return rgb(c[0], c[1], c[2]); }

}  // namespace

// ---- the landscape ----

engine::Image paintMap() {
    // Layers are painted from back to front, and each pass covers the one before: sky, mountains
    // and meadow first, then sun, clouds, lake, road, trees and frame. Moving a pass changes what
    // hides what. The positions are fixed pixel values and don't scale with the map size.
    const int W = kMapWidth, H = kMapHeight;
    RgbPicture pic(W, H);
    const Rgba skyTop = fromBytes(kSkyTop), horizon = rgb(250, 196, 150), meadow = fromBytes(kMeadow);
    const Rgba farRock = rgb(112, 108, 168), farHaze = rgb(196, 160, 176), snow = rgb(244, 244, 252);
    const Rgba hill = rgb(66, 124, 82), hillDark = rgb(44, 92, 64);

    // One ridge height per column, in pixels from the top, so a smaller value is a higher ridge.
    // They are worked out once because the pixel loop, the glow, the road and the trees all look
    // them up.
    std::vector<float> far(static_cast<size_t>(W)), near(static_cast<size_t>(W));
    for (int x = 0; x < W; ++x) {
        const float fx = float(x);
        // Three sines of different length give an uneven ridge, and three bell curves raise peaks
        // around x 560, 1180 and 1820. They are subtracted because y grows downwards.
        far[size_t(x)] = 800 + 60 * std::sin(fx * 0.0031f + 1.2f) + 40 * std::sin(fx * 0.0077f + 0.4f) +
                         16 * std::sin(fx * 0.021f) - 230 * std::exp(-std::pow((fx - 560) / 240, 2.f)) -
                         170 * std::exp(-std::pow((fx - 1180) / 190, 2.f)) -
                         120 * std::exp(-std::pow((fx - 1820) / 210, 2.f));
        near[size_t(x)] =
            1010 + 46 * std::sin(fx * 0.0042f + 2.f) + 28 * std::sin(fx * 0.011f + 0.7f) + 9 * std::sin(fx * 0.037f);
    }
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const float fy = float(y);
            Rgba c;
            if (fy < near[size_t(x)]) {
                // The two weights add up to 1 at row 980, where the horizon colour is reached. At
                // row 490 the first term gives 0.45 and the second nothing, so the last stretch
                // above the hills warms faster.
                c = mix(skyTop, horizon, smooth(0, 980, fy) * 0.9f + smooth(700, 980, fy) * 0.1f);
                if (fy >= far[size_t(x)]) {
                    const float depth = (fy - far[size_t(x)]) / 260.f;
                    // Slopes that face the sun (on the right) are lighter.
                    const size_t l = size_t(std::max(x - 40, 0)), r = size_t(std::min(x + 40, W - 1));
                    const float slope = std::clamp((far[r] - far[l]) * 0.004f, -0.12f, 0.12f);
                    const float fade = 1.f - std::clamp(depth, 0.f, 1.f);
                    c = shade(mix(farRock, farHaze, std::clamp(depth, 0.f, 1.f) * 0.7f), 1.f - slope * fade);
                    // Only ground above roughly row 660 gets snow, which limits it to the peaks.
                    // It is solid on the ridge line and gives way to rock 18 pixels further down,
                    // and the sine makes the lower limit wavy.
                    if (fy < 660 + 12 * std::sin(float(x) * 0.05f))
                        c = mix(snow, c, smooth(0, 18, fy - far[size_t(x)]));
                    if (std::fabs(fy - far[size_t(x)]) < 1.2f) c = mix(c, snow, 0.4f);
                }
            } else {
                const float below = fy - near[size_t(x)];
                // The hill band ends in hillDark after 90 pixels, and the meadow blend below
                // starts from the same colour, so the two meet without a step. Changing one of the
                // 90s means changing both.
                if (below < 90) {
                    c = mix(hill, hillDark, below / 90.f);
                } else {
                    // The inner sine shifts the stripes up and down along x, so they read as
                    // rolling ground instead of straight lines. Brightness varies by at most 6
                    // percent either way, plus up to 4 percent of grain.
                    const float stripe = 0.06f * std::sin(fy * 0.06f + 3 * std::sin(float(x) * 0.006f));
                    const float grain = float(hash2(x, y) & 255) / 255.f * 0.04f;
                    c = shade(mix(hillDark, meadow, smooth(90, 200, below)), 1.f + stripe + grain);
                }
            }
            pic.set(x, y, c);
        }

    // The sun and its glow.
    const float sunX = 1560, sunY = 430;
    // The loops cover just the square that a radius of 400 around the sun can reach, clipped at
    // the top. The ridge is indexed directly by x, so the map must be at least 1960 pixels wide.
    for (int y = 0; y < 900; ++y)
        for (int x = 1160; x < 1960; ++x) {
            const float r = std::hypot(float(x) - sunX, float(y) - sunY);
            // The glow stops at the mountains, which stay in front of it. The r test also keeps
            // the base of the power below from going negative and growing again outside the
            // circle.
            if (float(y) < far[size_t(x)] && r < 400)
                pic.add(x, y, rgb(255, 200, 140), 0.35f * std::pow(1 - r / 400, 2.f));
        }
    // Here -d / 90 runs from 0 at the rim to 1 at the centre, so the palest colour is at the edge,
    // where the disc meets its glow.
    pic.fillShape(sunX - 92, sunY - 92, 184, 184, circleSdf(sunX, sunY, 90),
                  [](float, float, float d) { return mix(rgb(255, 250, 220), rgb(255, 220, 140), -d / 90); });

    // Clouds: soft clusters of ellipses.
    Lcg random(7);
    for (int i = 0; i < 9; ++i) {
        // Each variable is initialised in its own step, so the draws happen in written order. As
        // arguments of one call their order would be up to the compiler.
        const float cx = random.range(80, 1960), cy = random.range(120, 480), size = random.range(50, 110);
        for (int k = 0; k < 6; ++k) {
            const float ex = cx + random.range(-1.6f, 1.6f) * size, ey = cy + random.range(-0.3f, 0.3f) * size;
            const float rx = size * random.range(0.7f, 1.2f), ry = size * random.range(0.4f, 0.6f);
            pic.fillShape(ex - rx, ey - ry, 2 * rx, 2 * ry, ellipseSdf(ex, ey, rx, ry), [=](float, float py, float) {
                // Opacity falls from 0.8 at the top of a puff to 0.3 at its bottom. Overlapping
                // puffs add up, which makes the middle of a cloud denser than its fringe.
                return Rgba{1, 1, 1, 0.55f - 0.25f * std::clamp((py - ey) / ry, -1.f, 1.f)};
            });
        }
    }

    // A lake with its reflections.
    const float lakeX = 640, lakeY = 1150, lakeRx = 400, lakeRy = 64;
    // The ellipse distance is scaled by the smaller radius, 64. The shore test d > -3 is therefore
    // 3 pixels deep at the top and bottom but about 19 at the left and right ends, where 400
    // pixels span the same range.
    pic.fillShape(lakeX - lakeRx, lakeY - lakeRy, 2 * lakeRx, 2 * lakeRy, ellipseSdf(lakeX, lakeY, lakeRx, lakeRy),
                  [=](float px, float py, float d) {
                      const float wave = 0.5f + 0.5f * std::sin(py * 0.9f + std::sin(px * 0.02f) * 2);
                      Rgba water = mix(rgb(70, 120, 190), rgb(130, 180, 230), (py - (lakeY - lakeRy)) / (2 * lakeRy));
                      water = mix(water, rgb(210, 230, 250), wave * 0.25f);
                      return d > -3 ? mix(water, rgb(40, 70, 60), 0.6f) : water;
                  });

    // A winding road from the foot of the picture up to the hills.
    for (int y = int(near[1400]) + 10; y < H; ++y) {
        const float t = (float(y) - 1040) / float(H - 1040);
        const float centre = 1400 - 380 * std::pow(t, 1.3f) + 50 * std::sin(float(y) * 0.015f);
        // The square makes the road widen faster towards the viewer: half its width is 6 at the
        // far end, 28.5 halfway down and 96 at the foot.
        const float half = 6 + 90 * t * t;
        // Two columns beyond each side take in the partly covered edge pixels. Columns outside the
        // map are dropped by blend.
        for (int x = int(centre - half - 2); x <= int(centre + half + 2); ++x) {
            const float coverage = std::clamp(half + 0.5f - std::fabs(float(x) + 0.5f - centre), 0.f, 1.f);
            const float grain = float(hash2(x, y) & 63) / 63.f * 0.08f;
            pic.blend(x, y, shade(rgb(200, 174, 124), 0.96f + grain), coverage);
        }
    }

    // Trees, further ones smaller, painted back to front.
    struct Tree {
        float x, y, size;
    };
    std::vector<Tree> trees;
    for (int i = 0; i < 46; ++i) {
        const float x = random.range(20, float(W) - 20);
        // Trees stand 8 to 460 pixels below the near ridge, never on the sky. The clamp keeps the
        // column lookup valid whatever x is drawn.
        const float y = near[size_t(std::clamp(int(x), 0, W - 1))] + random.range(8, 460);
        // Compares with an ellipse larger than the lake, 440 by 124, so that trunks keep clear of
        // the shore. A rejected tree is not drawn again, so there may be fewer than 46.
        if (std::hypot((x - lakeX) / (lakeRx + 40), (y - lakeY) / (lakeRy + 60)) < 1) continue;
        // The height on the picture stands for nearness: a foot at row 1100 gives size 0.7, and s
        // below becomes 42 pixels.
        trees.push_back({x, y, 0.5f + (y - 1000) / 500.f});
    }
    // A smaller y is further away, so sorting by it lets near trees cover far ones.
    std::sort(trees.begin(), trees.end(), [](const Tree& a, const Tree& b) { return a.y < b.y; });
    for (const Tree& t : trees) {
        const float s = 60 * t.size;
        // The trunk goes first so that the lowest tier of branches hides its top.
        pic.fillShape(t.x - s * 0.08f, t.y - s * 0.3f, s * 0.16f, s * 0.35f,
                      roundedBoxSdf(t.x - s * 0.07f, t.y - s * 0.3f, s * 0.14f, s * 0.32f, 1),
                      [](float, float, float) { return rgb(96, 64, 40); });
        for (int layer = 0; layer < 3; ++layer) {
            // Tiers go from top to bottom, each wider than the last and overlapping it. In units
            // of s above the foot they span 1.25 to 0.55, 1.0 to 0.33 and 0.75 to 0.11.
            const float top = t.y - s * (1.25f - 0.25f * float(layer)), base = t.y - s * (0.55f - 0.22f * float(layer));
            const float half = s * (0.32f + 0.08f * float(layer));
            pic.fillShape(t.x - half, top, 2 * half, base - top,
                          polygonSdf({{t.x, top}, {t.x + half, base}, {t.x - half, base}}),
                          [=](float px, float, float) {
                              return mix(rgb(40, 110, 60), rgb(24, 72, 44), (px - (t.x - half)) / (2 * half));
                          });
        }
    }

    // A wooden frame marks the picture's edges (the scroll view's limits).
    const float border = 14;
    const Sdf inner = roundedBoxSdf(border, border, float(W) - 2 * border, float(H) - 2 * border, 10);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // Skips the large middle, where the frame can't reach: it is 14 pixels wide, and its
            // rounded inner corners extend only a few pixels further.
            if (x > 30 && x < W - 30 && y > 30 && y < H - 30) continue;
            const float d = inner(float(x) + 0.5f, float(y) + 0.5f);
            // The distance is used the other way round from fillShape: the shape is the opening,
            // and wood is painted where the point lies outside it.
            if (d > -0.5f) {
                // Dividing x by 3 gives three neighbouring columns the same noise value, which
                // draws short horizontal fibres instead of single dots.
                const float grain = 0.85f + 0.15f * std::sin(float(x + y) * 0.3f) * float((hash2(x / 3, y) & 7)) / 7.f;
                pic.blend(x, y, shade(rgb(120, 78, 44), grain), std::clamp(d + 0.5f, 0.f, 1.f));
            }
        }
    return pic.toImage();
}

// ---- the sheet's pictures ----

namespace {

struct Picture {
    std::string name;
    engine::Image image;  // untrimmed, RGBA8888
};

// Returns a paint that holds copies of its arguments. Measured along the diagonal, the brightness
// is 1.25 one radius towards the top left, 1.0 at the centre and 0.75 one radius towards the
// bottom right.
Paint shaded(const Rgba& base, float cx, float cy, float radius) {
    return [=](float x, float y, float d) {
        // Light from the top left, a dark rim at the edge.
        const float light = 1.25f - 0.5f * std::clamp(((x - cx) + (y - cy)) / (2 * radius) + 0.5f, 0.f, 1.f);
        Rgba c = shade(base, light);
        // The rim is shaded from the base colour, not from the lit one, so the outline has the
        // same tone all the way round.
        if (d > -2.2f) c = shade(base, 0.55f);
        return c;
    };
}

engine::Image star(const Rgba& colour) {
    Canvas c(64, 64);
    // The centre sits 2 pixels low because a five-pointed star reaches 29 up but only about 23.5
    // down. It then fills rows 5 to 57.5.
    c.fillShape(0, 0, 64, 64, polygonSdf(starPoints(32, 34, 29, 12.5f, 5)), shaded(colour, 32, 34, 29));
    c.fillShape(20, 18, 12, 9, ellipseSdf(26, 22, 5, 3), Rgba{1, 1, 1, 0.5f});
    return c.toImage();
}

engine::Image gem(const Rgba& colour) {
    Canvas c(64, 64);
    const std::vector<Point> outline = {{16, 14}, {48, 14}, {60, 28}, {32, 60}, {4, 28}};
    c.fillShape(0, 0, 64, 64, polygonSdf(outline), [=](float x, float y, float d) {
        Rgba base = colour;
        // Flat facets instead of a gradient: three above the widest line at y 28, split at x 24
        // and 40, and two below it that meet at the tip's x of 32.
        if (y < 28) base = shade(colour, x < 24 ? 1.35f : x > 40 ? 0.95f : 1.2f);
        else base = shade(colour, x < 32 ? 0.9f : 0.7f);
        return d > -2 ? shade(colour, 0.5f) : base;
    });
    c.fillShape(14, 14, 14, 8, polygonSdf({{18, 16}, {28, 16}, {24, 22}, {14, 22}}), Rgba{1, 1, 1, 0.6f});
    return c.toImage();
}

engine::Image orb(const Rgba& colour) {
    Canvas c(64, 64);
    c.fillShape(6, 6, 52, 52, circleSdf(32, 32, 24), [=](float x, float y, float d) {
        // Distance is measured from a point up and to the left of the orb's centre, which places
        // the bright spot there and the dark side opposite. At the far rim r is still only about
        // 0.87.
        const float r = std::hypot(x - 25, y - 24) / 40;
        Rgba base = mix(shade(colour, 1.6f), shade(colour, 0.55f), r);
        return d > -1.5f ? shade(colour, 0.45f) : base;
    });
    c.fillShape(14, 14, 20, 14, ellipseSdf(24, 21, 8, 5), Rgba{1, 1, 1, 0.7f});
    return c.toImage();
}

engine::Image heart(const Rgba& colour) {
    Canvas c(64, 64);
    std::vector<Point> pts;
    for (int i = 0; i < 96; ++i) {
        const float t = float(i) / 96 * 2 * float(M_PI);
        const float x = 16 * std::pow(std::sin(t), 3.f);
        const float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        // The curve is defined with y upwards, so it is subtracted here to put the lobes on top.
        // The factor 1.7 stretches it to about 54 pixels wide, from 4.8 to 59.2.
        pts.push_back({32 + x * 1.7f, 30 - y * 1.7f});
    }
    c.fillShape(0, 0, 64, 64, polygonSdf(pts), shaded(colour, 32, 32, 28));
    c.fillShape(14, 12, 14, 10, ellipseSdf(22, 18, 6, 4), Rgba{1, 1, 1, 0.55f});
    return c.toImage();
}

// Tall and off-centre: the packer trims it (a non-zero offset) and stores it turned.
engine::Image leaf() {
    Canvas c(64, 64);
    std::vector<Point> pts;
    for (int i = 0; i < 64; ++i) {
        const float t = float(i) / 64 * 2 * float(M_PI);
        // The sine is weighted by the cosine, which makes the outline slightly wider in the lower
        // half than in the upper. Rows run from 5 to 59, and columns from about 27 to 53.
        pts.push_back({40 + 13 * std::sin(t) * (1 - 0.2f * std::cos(t)), 32 - 27 * std::cos(t)});
    }
    c.fillShape(0, 0, 64, 64, polygonSdf(pts), [](float x, float, float d) {
        return d > -1.8f ? rgb(30, 90, 30) : mix(rgb(140, 210, 80), rgb(60, 150, 50), (x - 27) / 26);
    });
    c.fillShape(38, 6, 4, 54, roundedBoxSdf(39, 8, 2, 50, 1), rgb(40, 110, 40, 0.9f));
    return c.toImage();
}

engine::Image flower() {
    Canvas c(64, 64);
    for (int i = 0; i < 6; ++i) {
        const float a = float(i) * float(M_PI) / 3;
        const float px = 32 + 15 * std::cos(a), py = 32 + 15 * std::sin(a);
        // Petal centres are 15 pixels apart and each radius is 11, so every petal overlaps the one
        // before. The centre disc comes last to cover the place where they meet.
        c.fillShape(px - 12, py - 12, 24, 24, circleSdf(px, py, 11), shaded(rgb(250, 250, 255), px, py, 11));
    }
    c.fillShape(20, 20, 24, 24, circleSdf(32, 32, 10), shaded(rgb(255, 200, 40), 32, 32, 10));
    return c.toImage();
}

// A coin turning about its vertical axis: frame i shows it at i/8 of a half turn.
engine::Image coin(int i) {
    Canvas c(64, 64);
    const float turn = float(i) * float(M_PI) / float(kCoinFrames);
    const float k = std::cos(turn);
    // Edge-on the cosine is close to 0 and the ellipse would vanish, while its distance function
    // divides by rx. The minimum of 3 keeps a visible sliver. At 60 degrees the half width is 26 *
    // 0.5 = 13.
    const float rx = std::max(3.f, 26 * std::fabs(k)), ry = 26;
    const Rgba gold = rgb(250, 196, 60), edge = rgb(170, 110, 20);
    // The edge shows as a darker ellipse just beside the face.
    const float side = 4 * std::sin(turn);
    // Painted before the face, so only the part that sticks out sideways remains visible: nothing
    // when the coin faces the viewer, and up to 4 pixels when it is edge-on.
    c.fillShape(0, 0, 64, 64, ellipseSdf(32 + side, 32, rx, ry), edge);
    c.fillShape(0, 0, 64, 64, ellipseSdf(32, 32, rx, ry), [=](float, float y, float d) {
        const float light = 1.2f - 0.35f * (y - 6) / 52;
        return d > -2.5f ? shade(gold, 0.75f) : shade(gold, light);
    });
    // Beyond about 72 degrees the face is too narrow to show a star.
    if (std::fabs(k) > 0.3f) {
        // The emblem, squeezed like the face.
        const auto pts = starPoints(0, 0, 14, 6, 5);
        std::vector<Point> squeezed;
        for (const Point& p : pts) squeezed.push_back({32 + p.x * std::fabs(k), 33 + p.y});
        c.fillShape(0, 0, 64, 64, polygonSdf(squeezed), shade(gold, 0.7f));
    }
    return c.toImage();
}

engine::Image button(const Rgba& top, const Rgba& bottom) {
    Canvas c(220, 60);
    // The shadow ends at row 59 and the body painted over it at row 55, so a strip of 4 pixels
    // shows below the button.
    c.fillShape(0, 0, 220, 60, roundedBoxSdf(1, 3, 218, 56, 16), Rgba{0, 0, 0, 0.35f});  // shadow
    c.fillShape(0, 0, 220, 60, roundedBoxSdf(1, 1, 218, 54, 16), [=](float, float y, float d) {
        Rgba body = mix(top, bottom, (y - 1) / 54);
        // The rim is tested before the highlight, so the outline stays dark along the top edge as
        // well.
        if (d > -2) body = shade(bottom, 0.7f);
        else if (y < 6) body = mix(body, Rgba{1, 1, 1, 1}, 0.35f);
        return body;
    });
    return c.toImage();
}

// A rounded bar; `rim` > 0 draws an edge of that colour around it.
engine::Image bar(int w, int h, float radius, const Rgba& left, const Rgba& right, bool gloss,
                  Rgba rim = {0, 0, 0, 0}) {
    Canvas c(w, h);
    c.fillShape(0, 0, float(w), float(h), roundedBoxSdf(0, 0, float(w), float(h), radius),
                [=](float x, float y, float d) {
                    Rgba body = mix(left, right, x / float(w));
                    // The upper 45 percent is lightened: seven rows of a 16-pixel bar, fourteen of
                    // a 32-pixel one.
                    if (gloss && y < float(h) * 0.45f) body = mix(body, Rgba{1, 1, 1, 1}, 0.28f);
                    // Comes after the gloss so that the rim replaces it. The default rim is fully
                    // transparent, which turns the edge off.
                    if (rim.a > 0 && d > -1.5f) body = rim;
                    return body;
                });
    return c.toImage();
}

engine::Image ring(int size, const Rgba& from, const Rgba& to, Rgba rim = {0, 0, 0, 0}) {
    Canvas c(size, size);
    const float centre = float(size) / 2;
    // For size 124 the band lies between radius 44 and 60. The distance is near 0 on both of its
    // borders, so a rim is drawn on the inside and the outside alike.
    c.fillShape(0, 0, float(size), float(size), ringSdf(centre, centre, centre - 2, centre - 18),
                [=](float x, float y, float d) {
                    if (rim.a > 0 && d > -1.5f) return rim;
                    // 0 at twelve o'clock, growing clockwise, as the timer sweeps.
                    float turn = std::atan2(x - centre, centre - y) / (2 * float(M_PI));
                    if (turn < 0) turn += 1;
                    return mix(from, to, turn);
                });
    return c.toImage();
}

engine::Image thumb() {
    Canvas c(44, 44);
    c.fillShape(0, 0, 44, 44, circleSdf(22, 24, 19), Rgba{0, 0, 0, 0.35f});
    c.fillShape(0, 0, 44, 44, circleSdf(22, 21, 18), [](float x, float y, float d) {
        Rgba body = mix(rgb(255, 255, 255), rgb(190, 196, 214), std::hypot(x - 17, y - 15) / 30);
        return d > -2 ? rgb(120, 126, 150) : body;
    });
    return c.toImage();
}

engine::Image spark() {
    Canvas c(32, 32);
    c.fillShape(0, 0, 32, 32, circleSdf(16, 16, 15.5f), [](float x, float y, float) {
        const float r = std::hypot(x - 16, y - 16) / 15.5f;
        // Only the alpha changes: about 0.33 halfway out. Soft edge pixels are painted slightly
        // beyond the radius, where 1 - r is negative, so it is held at 0 before the power.
        return Rgba{1, 1, 1, std::pow(std::max(0.f, 1 - r), 1.6f)};
    });
    return c.toImage();
}

// These names become the frame keys in the plist, and makeAssets picks the shape frames by their
// beginnings, so renaming a picture can drop it from that list.
std::vector<Picture> sheetPictures() {
    std::vector<Picture> p;
    p.push_back({"star_gold.png", star(rgb(250, 200, 40))});
    p.push_back({"star_red.png", star(rgb(236, 70, 60))});
    p.push_back({"gem_blue.png", gem(rgb(60, 140, 250))});
    p.push_back({"gem_green.png", gem(rgb(60, 210, 120))});
    p.push_back({"orb_purple.png", orb(rgb(160, 90, 220))});
    p.push_back({"heart_pink.png", heart(rgb(250, 100, 160))});
    p.push_back({"leaf.png", leaf()});
    p.push_back({"flower.png", flower()});
    for (int i = 0; i < kCoinFrames; ++i) p.push_back({coinFrameName(i), coin(i)});
    p.push_back({"button.png", button(rgb(84, 146, 236), rgb(40, 84, 180))});
    p.push_back({"button_selected.png", button(rgb(255, 184, 80), rgb(214, 112, 30))});
    p.push_back({"button_disabled.png", button(rgb(150, 154, 166), rgb(104, 108, 120))});
    p.push_back({"slider_track.png", bar(320, 16, 8, rgb(20, 22, 32), rgb(24, 26, 38), false, rgb(84, 92, 124))});
    p.push_back({"slider_progress.png", bar(320, 16, 8, rgb(80, 200, 120), rgb(250, 220, 80), true)});
    p.push_back({"slider_thumb.png", thumb()});
    p.push_back({"bar_back.png", bar(320, 32, 12, rgb(20, 22, 32), rgb(24, 26, 38), false, rgb(84, 92, 124))});
    p.push_back({"bar_fill.png", bar(320, 32, 12, rgb(70, 190, 255), rgb(40, 110, 230), true)});
    p.push_back({"radial_back.png", ring(124, rgb(20, 22, 32), rgb(24, 26, 38), rgb(84, 92, 124))});
    p.push_back({"radial_fill.png", ring(124, rgb(255, 220, 90), rgb(250, 110, 60))});
    p.push_back({"cell.png", bar(352, 52, 10, rgb(58, 64, 88), rgb(66, 72, 98), false)});
    return p;
}

// ---- packing ----

struct Placed {
    std::string name;
    engine::Image stored;                            // trimmed, turned when `rotated`
    int trimX = 0, trimY = 0, trimW = 0, trimH = 0;  // in the untrimmed picture, y down
    int width = 0, height = 0;                       // untrimmed size
    bool rotated = false;
    int x = 0, y = 0;  // place in the sheet
};

// The rectangle must lie inside the source, which must have four bytes per pixel. Nothing is
// clipped here.
engine::Image crop(const engine::Image& in, int x0, int y0, int w, int h) {
    engine::Image out;
    out.width = w;
    out.height = h;
    out.pixels.resize(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        std::copy_n(&in.pixels[(size_t(y0 + y) * size_t(in.width) + size_t(x0)) * 4], size_t(w) * 4,
                    &out.pixels[size_t(y) * size_t(w) * 4]);
    return out;
}

// Finds the smallest box that holds every pixel with any alpha at all, so faint edge pixels are
// kept. The box is always recorded as it lies in the unturned picture, even when the stored pixels
// are rotated afterwards.
Placed trim(const Picture& picture) {
    const engine::Image& im = picture.image;
    int x0 = im.width, y0 = im.height, x1 = -1, y1 = -1;
    for (int y = 0; y < im.height; ++y)
        for (int x = 0; x < im.width; ++x)
            if (im.pixels[(size_t(y) * size_t(im.width) + size_t(x)) * 4 + 3] != 0) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    Placed p;
    p.name = picture.name;
    p.width = im.width;
    p.height = im.height;
    if (x1 < 0) x0 = y0 = x1 = y1 = 0;  // fully transparent: keep one pixel
    p.trimX = x0;
    p.trimY = y0;
    // Both limits are inclusive, hence the + 1. An empty picture has all four at 0 and comes out
    // as 1 by 1.
    p.trimW = x1 - x0 + 1;
    p.trimH = y1 - y0 + 1;
    p.stored = crop(im, x0, y0, p.trimW, p.trimH);
    // Tall pictures lie on their side in the sheet, as packers store them.
    if (p.trimH > p.trimW + 8) {
        p.stored = rotateClockwise(p.stored);
        p.rotated = true;
    }
    return p;
}

// Both values arrive as double, as %g requires, so whole numbers can be passed without a cast.
// They print as 24 rather than 24.0, while halves such as 12.5 keep their fraction. Text beyond
// the buffer is cut off.
std::string fmt(const char* format, double a, double b) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, format, a, b);
    return buffer;
}

bool writeText(const std::string& path, const std::string& text, std::string& error) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    // Closing flushes the buffered text, so a disk that fills up at the last moment is noticed by
    // the check below.
    out.close();
    if (!out) {
        error = "can't write " + path;
        return false;
    }
    return true;
}

// Packs the pictures in shelves of a 1024-pixel-wide sheet, with 2 pixels of
// air around each, and writes the PNG and its description (format 2).
bool writeSheet(const AssetFolder& folder, const std::vector<Picture>& pictures, ShowcaseAssets& out,
                std::string& error) {
    std::vector<Placed> placed;
    for (const Picture& p : pictures) placed.push_back(trim(p));
    // The sort moves indexes, not pictures, so the plist keeps the order in which they were made.
    // Tall pictures go first so that a shelf holds similar heights and wastes little space. Equal
    // heights keep their order, which makes the layout repeatable.
    std::vector<size_t> order(placed.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return placed[a].stored.height > placed[b].stored.height; });
    const int sheetW = 1024, pad = 2;
    int x = pad, y = pad, shelf = 0;
    for (size_t i : order) {
        Placed& p = placed[i];
        // Counts the gap on the right too. Of pictures 320 wide, three fit at x 2, 324 and 646,
        // and a fourth at 968 would end at 1290, so it starts a new shelf. A picture must be at
        // most 1020 wide, as the new shelf isn't tested again.
        if (x + p.stored.width + pad > sheetW) {
            x = pad;
            y += shelf + pad;
            shelf = 0;
        }
        p.x = x;
        p.y = y;
        x += p.stored.width + pad;
        // The last shelf has no wrap after it, so its height is added when the sheet height is
        // worked out.
        shelf = std::max(shelf, p.stored.height);
    }
    // Adds the bottom gap and rounds up to a multiple of 4: 252 stays 252, and 253 becomes 256.
    const int sheetH = (y + shelf + pad + 3) / 4 * 4;

    engine::Image sheet;
    sheet.width = sheetW;
    sheet.height = sheetH;
    // The sheet starts fully transparent, so the gaps between pictures hold no colour.
    sheet.pixels.assign(size_t(sheetW) * size_t(sheetH) * 4, 0);
    for (const Placed& p : placed)
        for (int row = 0; row < p.stored.height; ++row)
            std::copy_n(&p.stored.pixels[size_t(row) * size_t(p.stored.width) * 4], size_t(p.stored.width) * 4,
                        &sheet.pixels[(size_t(p.y + row) * size_t(sheetW) + size_t(p.x)) * 4]);
    out.sheetTexture = folder.file("showcase.png");
    if (!engine::savePng(sheet, out.sheetTexture)) {
        error = "can't write " + out.sheetTexture;
        return false;
    }

    std::ostringstream plist;
    plist << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
             "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
             "<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n";
    for (const Placed& p : placed) {
        // Offset: trimmed centre minus untrimmed centre, y up.
        const double offX = p.trimX + p.trimW / 2.0 - p.width / 2.0;
        const double offY = p.height / 2.0 - (p.trimY + p.trimH / 2.0);
        // The frame size is the unturned trimW by trimH, even when the pixels lie sideways. The
        // rotated flag tells a reader to swap the two. Names are written as they are, so they must
        // not contain characters that XML reserves.
        plist << "    <key>" << p.name << "</key>\n    <dict>\n"
              << "      <key>frame</key><string>{" << fmt("{%g,%g}", p.x, p.y) << ","
              << fmt("{%g,%g}", p.trimW, p.trimH) << "}</string>\n"
              << "      <key>offset</key><string>" << fmt("{%g,%g}", offX, offY) << "</string>\n"
              << "      <key>rotated</key>" << (p.rotated ? "<true/>" : "<false/>") << "\n"
              << "      <key>sourceColorRect</key><string>{" << fmt("{%g,%g}", p.trimX, p.trimY) << ","
              << fmt("{%g,%g}", p.trimW, p.trimH) << "}</string>\n"
              << "      <key>sourceSize</key><string>" << fmt("{%g,%g}", p.width, p.height) << "</string>\n"
              << "    </dict>\n";
    }
    plist << "  </dict>\n  <key>metadata</key>\n  <dict>\n"
          << "    <key>format</key><integer>2</integer>\n"
          << "    <key>realTextureFileName</key><string>showcase.png</string>\n"
          << "    <key>size</key><string>" << fmt("{%g,%g}", sheetW, sheetH) << "</string>\n"
          << "    <key>textureFileName</key><string>showcase.png</string>\n"
          << "  </dict>\n</dict>\n</plist>\n";
    out.sheetPlist = folder.file("showcase.plist");
    return writeText(out.sheetPlist, plist.str(), error);
}

// A short, bright burst: every particle is born in the first 0.2 seconds and
// flies out in all directions, falling as it fades.
bool writeBurst(const AssetFolder& folder, ShowcaseAssets& out, std::string& error) {
    // The picture goes into the same folder as the plist, which refers to it by its bare file
    // name.
    if (!engine::savePng(spark(), folder.file("spark.png"))) {
        error = "can't write " + folder.file("spark.png");
        return false;
    }
    struct Entry {
        const char* key;
        double value;
    };
    // Some values depend on each other. 1100 particles a second for 0.2 seconds make 220, the
    // maximum, so the limit doesn't cut the burst short. An angle of 90 with a variance of 180
    // covers the full circle, and the final alpha of 0 lets particles fade out.
    const Entry entries[] = {
        {"emitterType", 0},
        {"maxParticles", 220},
        {"duration", 0.2},
        {"emissionRate", 1100},
        {"angle", 90},
        {"angleVariance", 180},
        {"particleLifespan", 1.1},
        {"particleLifespanVariance", 0.35},
        {"sourcePositionx", 0},
        {"sourcePositiony", 0},
        {"sourcePositionVariancex", 6},
        {"sourcePositionVariancey", 6},
        {"gravityx", 0},
        {"gravityy", -260},
        {"speed", 230},
        {"speedVariance", 90},
        {"radialAcceleration", -40},
        {"radialAccelVariance", 0},
        {"tangentialAcceleration", 0},
        {"tangentialAccelVariance", 30},
        {"startParticleSize", 30},
        {"startParticleSizeVariance", 10},
        {"finishParticleSize", 6},
        {"finishParticleSizeVariance", 2},
        {"rotationStart", 0},
        {"rotationStartVariance", 0},
        {"rotationEnd", 0},
        {"rotationEndVariance", 0},
        {"startColorRed", 1},
        {"startColorGreen", 0.78},
        {"startColorBlue", 0.3},
        {"startColorAlpha", 1},
        {"startColorVarianceRed", 0},
        {"startColorVarianceGreen", 0.2},
        {"startColorVarianceBlue", 0.25},
        {"startColorVarianceAlpha", 0},
        {"finishColorRed", 1},
        {"finishColorGreen", 0.25},
        {"finishColorBlue", 0.45},
        {"finishColorAlpha", 0},
        {"finishColorVarianceRed", 0},
        {"finishColorVarianceGreen", 0},
        {"finishColorVarianceBlue", 0.2},
        {"finishColorVarianceAlpha", 0},
        {"blendFuncSource", 770},
        {"blendFuncDestination", 1},
    };
    std::ostringstream plist;
    plist << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    // Every value is written as a real, including whole ones such as the particle limit.
    for (const Entry& e : entries) plist << "  <key>" << e.key << "</key><real>" << e.value << "</real>\n";
    plist << "  <key>textureFileName</key><string>spark.png</string>\n</dict>\n</plist>\n";
    out.burstPlist = folder.file("burst.plist");
    return writeText(out.burstPlist, plist.str(), error);
}

}  // namespace

std::string coinFrameName(int i) { return "coin_" + std::to_string(i) + ".png"; }

bool makeAssets(const AssetFolder& folder, ShowcaseAssets& out, std::string& error) {
    const std::vector<Picture> pictures = sheetPictures();
    for (const Picture& p : pictures)
        if (p.name.rfind("star", 0) == 0 || p.name.rfind("gem", 0) == 0 || p.name.rfind("orb", 0) == 0 ||
            p.name.rfind("heart", 0) == 0 || p.name == "leaf.png" || p.name == "flower.png")
            out.shapeFrames.push_back(p.name);
    // Stops at the first failure and leaves out partly filled, so its paths count only when the
    // result is true. The map is painted last and is skipped when a file can't be written.
    if (!writeSheet(folder, pictures, out, error)) return false;
    if (!writeBurst(folder, out, error)) return false;
    out.map = paintMap();
    return true;
}

}  // namespace showcase
