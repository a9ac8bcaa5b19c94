/*
 * Draws a sprite partly, as a bar or a clockwise sector, according to a percentage.
 * visibleTriangles works out the shown part in fractions of the picture, from 0 to 1 with y
 * upwards. draw scales these triangles to the sprite's content size, and appendClipped cuts each
 * to the sprite's quad and adds vertices and indices for the draw list. The scratch vectors are
 * members that each draw refills, so their contents mean nothing between draws.
 */
#include "engine/ProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Log.h"

namespace engine {

namespace {

// NaN and infinity become 0; std::clamp alone would let NaN through.
float clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f; }

// The bar's rectangle in fractions of the picture.
Rect barRect(float alpha, Vec2 mid, Vec2 rate) {
    // A rate of 1 makes the side grow with alpha, and 0 keeps it at full length. With alpha 0.25,
    // mid (0, 0.5) and rate (1, 0), x runs from -0.125 to 0.125 and is then pushed to 0 to 0.25,
    // so the bar fills from the left.
    const Vec2 half((1 - rate.x + alpha * rate.x) * 0.5f, (1 - rate.y + alpha * rate.y) * 0.5f);
    Vec2 lo = mid - half, hi = mid + half;
    // Pushed back inside the picture along each axis.
    if (lo.x < 0) {
        hi.x -= lo.x;
        lo.x = 0;
    }
    if (hi.x > 1) {
        lo.x -= hi.x - 1;
        hi.x = 1;
    }
    if (lo.y < 0) {
        hi.y -= lo.y;
        lo.y = 0;
    }
    if (hi.y > 1) {
        lo.y -= hi.y - 1;
        hi.y = 1;
    }
    // No side is longer than 1, so a negative value at this point is only rounding left by the
    // push from the far edge.
    lo.x = std::max(lo.x, 0.f);
    lo.y = std::max(lo.y, 0.f);
    return Rect(lo, Size(hi.x - lo.x, hi.y - lo.y));
}

// Where the ray from c at `angle` (radians clockwise from straight up) leaves
// the unit square.
Vec2 exitPoint(Vec2 c, float angle) {
    // Sine goes with x and cosine with y because the angle starts at straight up and turns
    // clockwise.
    const float dx = std::sin(angle), dy = std::cos(angle);
    constexpr float kTiny = 1e-7f;
    float t = INFINITY;
    // The nearest edge in the ray's direction wins. Directions almost parallel to an edge are left
    // out to avoid dividing by next to nothing. From (0.5, 0.5) at angle 0, t is 0.5 and the exit
    // is (0.5, 1).
    if (dx > kTiny) t = std::min(t, (1 - c.x) / dx);
    if (dx < -kTiny) t = std::min(t, -c.x / dx);
    if (dy > kTiny) t = std::min(t, (1 - c.y) / dy);
    if (dy < -kTiny) t = std::min(t, -c.y / dy);
    if (!std::isfinite(t)) t = 0;
    return Vec2(std::clamp(c.x + dx * t, 0.f, 1.f), std::clamp(c.y + dy * t, 0.f, 1.f));
}

// The clockwise sector of `alpha` turns around c, as a fan of triangles.
void radialFan(float alpha, Vec2 c, std::vector<Vec2>& out) {
    constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
    const float end = alpha * kTwoPi;
    struct Corner {
        Vec2 p;
        float angle;
    } corners[4];
    int n = 0;
    for (Vec2 k : {Vec2(1, 1), Vec2(1, 0), Vec2(0, 0), Vec2(0, 1)}) {
        // It would have no direction to sort by, and a triangle to it would have no area.
        if (k.distance(c) < 1e-6f) continue;  // the centre sits on this corner
        float a = std::atan2(k.x - c.x, k.y - c.y);
        // atan2 gives -pi to pi; the sweep needs 0 to a full turn.
        if (a < 0) a += kTwoPi;
        corners[n++] = {k, a};
    }
    for (int i = 1; i < n; ++i)  // at most four: insertion order by angle
        for (int j = i; j > 0 && corners[j].angle < corners[j - 1].angle; --j) std::swap(corners[j], corners[j - 1]);
    Vec2 previous = exitPoint(c, 0);
    constexpr float kSlack = 1e-5f;
    for (int i = 0; i < n; ++i) {
        // Only corners strictly inside the sweep split the fan; one at either end would add a
        // triangle without area. For a quarter turn around (0.5, 0.5), only (1, 1) lies inside,
        // which gives two triangles that meet along the line to it.
        if (corners[i].angle <= kSlack || corners[i].angle >= end - kSlack) continue;
        out.insert(out.end(), {c, previous, corners[i].p});
        previous = corners[i].p;
    }
    out.insert(out.end(), {c, previous, exitPoint(c, end)});
}

// Keeps the part of a convex polygon inside one half-plane of an
// axis-aligned edge: axis 0 is x, 1 is y; keep values >= edge (or <= when
// `below`).
void clipEdge(const std::vector<Vec2>& in, std::vector<Vec2>& out, int axis, float edge, bool below) {
    // `in` and `out` must be different vectors, as this would otherwise wipe the input.
    out.clear();
    const size_t n = in.size();
    auto inside = [&](Vec2 p) {
        const float v = axis == 0 ? p.x : p.y;
        return below ? v <= edge : v >= edge;
    };
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = in[i], b = in[(i + 1) % n];
        const bool ia = inside(a), ib = inside(b);
        if (ia) out.push_back(a);
        // One end is inside and the other outside, so va and vb differ and the division below is
        // sound. With an edge at 0.5 between 0.2 and 0.8, t is 0.5.
        if (ia != ib) {
            const float va = axis == 0 ? a.x : a.y, vb = axis == 0 ? b.x : b.y;
            const float t = (edge - va) / (vb - va);
            out.push_back(a + (b - a) * t);
        }
    }
}

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* timer = new ProgressTimer();
    return autoreleased(timer, timer->initWithSprite(sprite));
}

ProgressTimer::ProgressTimer() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (!sprite) {
        logLine("sprite", "Can't make a progress timer without a sprite");
        return false;
    }
    if (!Node::init()) return false;
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    // A null sprite is allowed here: the content size becomes empty and draw() returns early.
    sprite_ = sprite;
    setContentSize(sprite ? sprite->getContentSize() : Size());
}

void ProgressTimer::setPercentage(float percentage) {
    percentage_ = std::isfinite(percentage) ? std::clamp(percentage, 0.f, 100.f) : 0.f;
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) { midpoint_ = Vec2(clamp01(midpoint.x), clamp01(midpoint.y)); }

void ProgressTimer::setBarChangeRate(const Vec2& rate) { barChangeRate_ = Vec2(clamp01(rate.x), clamp01(rate.y)); }

void ProgressTimer::visibleTriangles(std::vector<Vec2>& out) const {
    out.clear();
    const float alpha = percentage_ / 100.f;
    if (alpha <= 0) return;
    if (type_ == ProgressType::Bar) {
        // A reversed bar grows from the opposite point, so a midpoint at the left edge fills from
        // the right.
        const Vec2 mid = reverse_ ? Vec2(1 - midpoint_.x, 1 - midpoint_.y) : midpoint_;
        const Rect r = barRect(alpha, mid, barChangeRate_);
        if (r.size.width <= 0 || r.size.height <= 0) return;
        const Vec2 p0(r.minX(), r.minY()), p1(r.maxX(), r.minY()), p2(r.maxX(), r.maxY()), p3(r.minX(), r.maxY());
        out.insert(out.end(), {p0, p1, p2, p0, p2, p3});
        return;
    }
    if (alpha >= 1) {
        // The whole picture (no fan needed).
        out.insert(out.end(), {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 0), Vec2(1, 1), Vec2(0, 1)});
        return;
    }
    // Counter-clockwise is clockwise in the picture mirrored left to right.
    const Vec2 c = reverse_ ? Vec2(1 - midpoint_.x, midpoint_.y) : midpoint_;
    radialFan(alpha, c, out);
    if (reverse_)
        for (Vec2& p : out) p.x = 1 - p.x;
}

void ProgressTimer::appendClipped(const Vec2* triangle, const Rect& quad, const SpriteQuad& spriteQuad,
                                  const AffineTransform& nodeToWorld, Color4B color) {
    // The four cuts pass the polygon back and forth between the two buffers, and the even number
    // of them leaves the result in clipA_.
    clipA_.assign(triangle, triangle + 3);
    clipEdge(clipA_, clipB_, 0, quad.minX(), false);
    clipEdge(clipB_, clipA_, 0, quad.maxX(), true);
    clipEdge(clipA_, clipB_, 1, quad.minY(), false);
    clipEdge(clipB_, clipA_, 1, quad.maxY(), true);
    if (clipA_.size() < 3) return;
    // Indices count from the start of the shared vertex list, so they are offset by what earlier
    // triangles added.
    const int base = int(vertices_.size());
    for (const Vec2& p : clipA_) {
        float u, v;
        spriteQuad.texCoordAt(p, u, v);
        const Vec2 w = nodeToWorld.apply(p);
        vertices_.push_back(Vertex{w.x, w.y, color, u, v});
    }
    // The clipped shape stays convex, so a fan from its first corner covers it: five corners give
    // (0,1,2), (0,2,3) and (0,3,4).
    for (int i = 1; i + 1 < int(clipA_.size()); ++i) indices_.insert(indices_.end(), {base, base + i, base + i + 1});
}

void ProgressTimer::draw(DrawList& list, const AffineTransform& nodeToWorld) {
    Sprite* s = sprite_.get();
    if (!s || percentage_ <= 0) return;
    // The timer's and the sprite's opacity multiply: 200 and 128 give 100. The colours below
    // combine the same way.
    const unsigned alpha = unsigned(getDisplayedOpacity()) * s->getOpacity() / 255;
    if (alpha == 0) return;
    TextureId id = 0;
    if (Texture* t = s->getTexture()) {
        id = t->id();
        if (id == 0) return;  // cut off from its device
    }
    const SpriteQuad& quad = s->getQuad();
    if (quad.empty()) return;
    const Color3B mine = getDisplayedColor(), theirs = s->getColor();
    const Color4B color{uint8_t(mine.r * theirs.r / 255), uint8_t(mine.g * theirs.g / 255),
                        uint8_t(mine.b * theirs.b / 255), uint8_t(alpha)};

    visibleTriangles(fractions_);
    // Fractions refer to the full content size, while the quad may cover only part of it. That is
    // why the triangles are clipped to the quad rather than stretched over it.
    const Size size = s->getContentSize();
    const Rect quadRect = quad.nodeRect();
    vertices_.clear();
    indices_.clear();
    for (size_t i = 0; i + 2 < fractions_.size(); i += 3) {
        const Vec2 triangle[3] = {Vec2(fractions_[i].x * size.width, fractions_[i].y * size.height),
                                  Vec2(fractions_[i + 1].x * size.width, fractions_[i + 1].y * size.height),
                                  Vec2(fractions_[i + 2].x * size.width, fractions_[i + 2].y * size.height)};
        appendClipped(triangle, quadRect, quad, nodeToWorld, color);
    }
    // Happens when the visible part lies wholly outside the quad.
    if (indices_.empty()) return;
    list.addTriangles(id, s->getBlendMode(), vertices_.data(), int(vertices_.size()), indices_.data(),
                      int(indices_.size()));
}

}  // namespace engine
