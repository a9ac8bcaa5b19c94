/*
 * Cuts triangles to a rectangle by trimming a small polygon against one edge after another.
 * Triangles already inside keep their indices, those beyond a single edge are dropped early, and
 * the rest go through four cuts and come back as a fan of appended vertices. The output starts
 * with a full copy of the input vertices, which is what keeps the original indices valid.
 */
#include "Sdl2TriangleClip.h"

#include <cmath>
#include <cstdint>

namespace engine::sdl2 {

namespace {

bool inside(const Vertex& v, const ClipBounds& b) { return v.x >= b.x0 && v.x <= b.x1 && v.y >= b.y0 && v.y <= b.y1; }

// Rounds to the nearest value instead of truncating: 10 to 20 at t = 0.25 is 12.5 and gives 13.
// With t from 0 to 1 the result stays within a byte.
uint8_t lerpByte(uint8_t a, uint8_t b, float t) { return uint8_t(std::lround(float(a) + (float(b) - float(a)) * t)); }

Vertex lerp(const Vertex& a, const Vertex& b, float t) {
    Vertex v;
    v.x = a.x + (b.x - a.x) * t;
    v.y = a.y + (b.y - a.y) * t;
    v.u = a.u + (b.u - a.u) * t;
    v.v = a.v + (b.v - a.v) * t;
    v.color = {lerpByte(a.color.r, b.color.r, t), lerpByte(a.color.g, b.color.g, t),
               lerpByte(a.color.b, b.color.b, t), lerpByte(a.color.a, b.color.a, t)};
    return v;
}

// A convex polygon of at most 3 + 4 corners (one more per cut edge).
struct Polygon {
    Vertex v[8];
    int n = 0;
};

// Keeps the part of `in` where side(vertex) >= 0; side is linear in x and y.
// New corners are put exactly on the edge (snap), so that rounding never
// leaves one a hair outside.
template <class Side, class Snap>
void cut(const Polygon& in, Polygon& out, Side side, Snap snap) {
    // The caller swaps two polygons back and forth, so the target still holds corners of an
    // earlier cut.
    out.n = 0;
    for (int i = 0; i < in.n; ++i) {
        const Vertex& a = in.v[i];
        const Vertex& b = in.v[(i + 1) % in.n];
        const float sa = side(a), sb = side(b);
        if (sa >= 0) out.v[out.n++] = a;
        if ((sa >= 0) != (sb >= 0)) {
            // The signs differ here, so the divisor isn't zero: sa = -2 and sb = 6 give t = -2 /
            // -8 = 0.25. A corner exactly on the edge whose successor is outside is written twice,
            // which merely yields a triangle without area.
            out.v[out.n] = lerp(a, b, sa / (sa - sb));
            snap(out.v[out.n++]);
        }
    }
}

}  // namespace

bool allInside(const Vertex* vertices, int vertexCount, const ClipBounds& bounds) {
    for (int i = 0; i < vertexCount; ++i)
        if (!inside(vertices[i], bounds)) return false;
    return true;
}

void clipTriangles(const Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                   const ClipBounds& b, std::vector<Vertex>& outVertices, std::vector<int>& outIndices) {
    // The inputs must not point into the output vectors, which are overwritten here before the
    // triangles are read.
    outVertices.assign(vertices, vertices + vertexCount);
    outIndices.clear();
    const int count = indices ? indexCount : vertexCount;
    for (int t = 0; t + 2 < count; t += 3) {
        const int i0 = indices ? indices[t] : t, i1 = indices ? indices[t + 1] : t + 1,
                  i2 = indices ? indices[t + 2] : t + 2;
        if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount) continue;
        const Vertex& a = vertices[i0];
        const Vertex& c = vertices[i1];
        const Vertex& d = vertices[i2];
        if (inside(a, b) && inside(c, b) && inside(d, b)) {
            outIndices.insert(outIndices.end(), {i0, i1, i2});
            continue;
        }
        if ((a.x < b.x0 && c.x < b.x0 && d.x < b.x0) || (a.x > b.x1 && c.x > b.x1 && d.x > b.x1) ||
            (a.y < b.y0 && c.y < b.y0 && d.y < b.y0) || (a.y > b.y1 && c.y > b.y1 && d.y > b.y1))
            continue;  // wholly outside
        Polygon p, q;
        p.v[0] = a;
        p.v[1] = c;
        p.v[2] = d;
        p.n = 3;
        // Each side function is the distance inward from its edge, negative outside. The cuts
        // alternate between p and q, so after an even number of them the result is in p; adding or
        // removing one moves it.
        cut(p, q, [&](const Vertex& v) { return v.x - b.x0; }, [&](Vertex& v) { v.x = b.x0; });
        cut(q, p, [&](const Vertex& v) { return b.x1 - v.x; }, [&](Vertex& v) { v.x = b.x1; });
        cut(p, q, [&](const Vertex& v) { return v.y - b.y0; }, [&](Vertex& v) { v.y = b.y0; });
        cut(q, p, [&](const Vertex& v) { return b.y1 - v.y; }, [&](Vertex& v) { v.y = b.y1; });
        // A triangle that passes a corner of the rectangle diagonally escapes the early test above
        // and ends up with no corners here.
        if (p.n < 3) continue;
        const int first = int(outVertices.size());
        outVertices.insert(outVertices.end(), p.v, p.v + p.n);
        // The polygon is convex, so a fan from its first corner covers it: 5 corners give 3
        // triangles, (0,1,2), (0,2,3) and (0,3,4), counted from first.
        for (int k = 1; k + 1 < p.n; ++k) outIndices.insert(outIndices.end(), {first, first + k, first + k + 1});
    }
}

}  // namespace engine::sdl2
