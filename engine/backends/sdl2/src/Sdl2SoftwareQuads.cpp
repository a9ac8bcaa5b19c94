/*
 * Rewrites a triangle list so that two triangles forming an upright, single-coloured rectangle
 * come out in one fixed corner order, while other triangles keep theirs. The list is walked once:
 * six indices that share a diagonal are tested as a rectangle, and when the test fails only the
 * first three are passed on and the walk resumes at the next three. Triangles with an index
 * outside the vertex array are dropped. The result is the longest bounding-box side among the
 * triangles passed on unpaired, 0 when there are none.
 */
#include "engine/sdl2/Sdl2SoftwareQuads.h"

#include <algorithm>

namespace engine::sdl2 {

namespace {

// An upright quad: its x and y ranges, the texture coordinates at their
// ends (u following x, v following y), and which input vertex sits at each
// corner.
struct Upright {
    float x0, x1, y0, y1;
    float u0, u1, v0, v1;  // u at x0 and x1, v at y0 and y1
    int corner[4];         // top-left, top-right, bottom-left, bottom-right (frame space, y down)
};

// Succeeds when the four vertices sit on the four corners of a rectangle, share one colour, and
// have u depending on x alone and v on y alone. Mirrored textures pass, rotated ones don't. On
// false, q may be half filled.
bool upright(const Vertex* const (&c)[4], const int (&ids)[4], Upright& q) {
    q.x0 = q.x1 = c[0]->x;
    q.y0 = q.y1 = c[0]->y;
    for (int i = 1; i < 4; ++i) {
        q.x0 = std::min(q.x0, c[i]->x);
        q.x1 = std::max(q.x1, c[i]->x);
        q.y0 = std::min(q.y0, c[i]->y);
        q.y1 = std::max(q.y1, c[i]->y);
    }
    // Without a real width and height a vertex could count as both left and right. The negated
    // form also refuses NaN.
    if (!(q.x0 < q.x1) || !(q.y0 < q.y1)) return false;
    bool seenU[2] = {false, false}, seenV[2] = {false, false};
    int found = 0;
    for (int i = 0; i < 4; ++i) {
        const Vertex& v = *c[i];
        if (!(v.color == c[0]->color)) return false;
        const bool atX0 = v.x == q.x0, atY0 = v.y == q.y0;
        if ((!atX0 && v.x != q.x1) || (!atY0 && v.y != q.y1)) return false;
        // Right adds 1 and bottom adds 2, so a vertex at (x1, y0) gets slot 1, top-right.
        const int slot = (atX0 ? 0 : 1) + (atY0 ? 0 : 2);
        if (found & (1 << slot)) return false;
        found |= 1 << slot;
        q.corner[slot] = ids[i];
        // q starts uninitialised, so the seen flag guards the first read of each side's
        // coordinate.
        float& u = atX0 ? q.u0 : q.u1;
        if (seenU[atX0 ? 0 : 1] && u != v.u) return false;
        u = v.u;
        seenU[atX0 ? 0 : 1] = true;
        float& t = atY0 ? q.v0 : q.v1;
        if (seenV[atY0 ? 0 : 1] && t != v.v) return false;
        t = v.v;
        seenV[atY0 ? 0 : 1] = true;
    }
    return found == 0xF;
}

}  // namespace

float prepareSoftwareQuads(const Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                           std::vector<int>& outIndices) {
    outIndices.clear();
    float largest = 0;
    const int count = indices ? indexCount : vertexCount - vertexCount % 3;
    auto index = [&](int k) { return indices ? indices[k] : k; };
    auto valid = [&](int i) { return i >= 0 && i < vertexCount; };
    int t = 0;
    while (t + 2 < count) {
        const int a = index(t), c1 = index(t + 1), c2 = index(t + 2);
        if (!valid(a) || !valid(c1) || !valid(c2)) {
            t += 3;  // SDL would refuse the whole call for it
            continue;
        }
        // Matches a fan such as 0,1,2, 0,2,3. Unindexed input never matches, since its indices
        // don't repeat.
        if (t + 5 < count && index(t + 3) == a && index(t + 4) == c2 && valid(index(t + 5))) {
            const int d = index(t + 5);
            const Vertex* const corners[4] = {&vertices[a], &vertices[c1], &vertices[c2], &vertices[d]};
            const int ids[4] = {a, c1, c2, d};
            Upright q;
            if (upright(corners, ids, q)) {
                // With vertex 0 at the bottom-left, 1 top-left, 2 top-right and 3 bottom-right,
                // 0,1,2, 0,2,3 becomes 1,2,3, 1,3,0.
                const int tl = q.corner[0], tr = q.corner[1], bl = q.corner[2], br = q.corner[3];
                outIndices.insert(outIndices.end(), {tl, tr, br, tl, br, bl});
                t += 6;
                continue;
            }
        }
        outIndices.insert(outIndices.end(), {a, c1, c2});
        const Vertex &p = vertices[a], &q = vertices[c1], &r = vertices[c2];
        largest = std::max({largest, std::max({p.x, q.x, r.x}) - std::min({p.x, q.x, r.x}),
                            std::max({p.y, q.y, r.y}) - std::min({p.y, q.y, r.y})});
        t += 3;
    }
    return largest;
}

}  // namespace engine::sdl2
