#pragma once
// One frame's worth of triangles, gathered while the scene is visited and
// handed to the render device in runs. Consecutive triangles that share the
// texture, the blend mode and the clip rectangle form one run (one draw
// call); anything else starts a new run, so drawing order is kept exactly.
//
// Drawing nodes give vertices in design space (y up, already through their
// node-to-world transform, which addQuad applies for them); the list converts
// them to frame pixels (y down). Buffers are kept from frame to frame, so a
// steady frame allocates nothing.
//
//     void MyNode::draw(DrawList& list, const AffineTransform& world) {
//         list.addQuad(textureId, BlendMode::Normal, world,
//                      Rect(0, 0, width, height), {0, 0, 1, 1}, color);
//     }

#include <cstddef>
#include <span>
#include <vector>

#include "engine/RenderDevice.h"
#include "engine/Types.h"

namespace engine {

class View;

// Texture coordinates of a quad: (u0, v0) at the top-left corner of the
// picture, (u1, v1) at the bottom-right (image rows run top to bottom).
struct TexRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

class DrawList {
public:
    struct Run {
        TextureId texture = 0;
        BlendMode blend = BlendMode::Normal;
        ClipRect clip;
        int firstVertex = 0, vertexCount = 0;
        int firstIndex = 0, indexCount = 0;
        // Only quads so far: the indices are the same for every such run
        // (0 1 2 0 2 3, then the same four on), so they are not written per
        // quad but taken from one shared list (firstIndex is then unused).
        bool quadsOnly = true;
    };

    // Empties the list (keeping its buffers) and takes the view's mapping.
    void begin(const View& view);
    // Same, with an explicit mapping: frame pixels per design unit and the
    // frame height (for the y flip); screen pixels per design unit (what
    // labels rasterise for) is then scaleX.
    void begin(float scaleX, float scaleY, float frameHeight);
    // Screen pixels per design unit of this frame (View::getScreenPixelsPerUnit).
    float screenPixelsPerUnit() const { return screenPixelsPerUnit_; }

    // A rectangle of the node's own space, through `nodeToWorld`; the colour
    // is applied to all four corners. Corners: lower left, lower right,
    // upper right, upper left.
    // (Inline: it is the innermost drawing loop of every sprite.)
    [[gnu::always_inline]] void addQuad(TextureId texture, BlendMode blend, const AffineTransform& m, const Rect& r,
                                        const TexRect& t, Color4B color) {
        if (clippedAway_) return;
        Run& run = runFor(texture, blend);
        writeQuad(run, m.apply({r.minX(), r.minY()}), m.apply({r.maxX(), r.minY()}), m.apply({r.maxX(), r.maxY()}),
                  m.apply({r.minX(), r.maxY()}), t, color);
    }
    // The same for the rectangle from the node's origin to (width, height),
    // a sprite's quad: the corners skip the products with zero (each comes
    // out as through the one above, but for the sign of a zero).
    [[gnu::always_inline]] void addQuad(TextureId texture, BlendMode blend, const AffineTransform& m, const Size& s,
                                        const TexRect& t, Color4B color) {
        if (clippedAway_) return;
        Run& run = runFor(texture, blend);  // first: the corners need not be kept across a new run's call
        const float aw = m.a * s.width, bw = m.b * s.width, ch = m.c * s.height, dh = m.d * s.height;
        writeQuad(run, {m.tx, m.ty}, {aw + m.tx, bw + m.ty}, {aw + ch + m.tx, bw + dh + m.ty}, {ch + m.tx, dh + m.ty},
                  t, color);
    }
    // Triangles with vertices in design space; indices refer to `vertices`.
    void addTriangles(TextureId texture, BlendMode blend, const Vertex* vertices, int vertexCount, const int* indices,
                      int indexCount);

    // Clipping: a rectangle of design space (for a rotated node pass the
    // box of its transformed rectangle). Clips nest by intersection.
    void pushClip(const Rect& worldRect);
    void popClip();
    const ClipRect& currentClip() const { return clips_.empty() ? noClip_ : clips_.back(); }

    // Sends every run to the device (between its beginFrame and endFrame).
    void submit(RenderDevice& device) const;

    const std::vector<Run>& runs() const { return runs_; }
    std::span<const Vertex> vertices() const { return {vertices_.data(), vertexCount_}; }  // frame pixels
    // A run's indices, relative to its first vertex.
    std::span<const int> indices(const Run& run) const;

    // A quad's two triangles over its corners base .. base + 3, in the order
    // writeQuad lays them out (lower left, lower right, upper right, upper left).
    static void writeQuadIndices(int* index, int base) {
        index[0] = base;
        index[1] = base + 1;
        index[2] = base + 2;
        index[3] = base;
        index[4] = base + 2;
        index[5] = base + 3;
    }

private:
    // The quad's corners (design space) into the frame's buffers, in `run`.
    [[gnu::always_inline]] void writeQuad(Run& run, Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, const TexRect& t,
                                          Color4B color) {
        const int base = run.vertexCount;
        // Written in place into buffers kept from frame to frame.
        Vertex* out = appendVertices(4);
        out[0] = toFrame(p0.x, p0.y, color, t.u0, t.v1);
        out[1] = toFrame(p1.x, p1.y, color, t.u1, t.v1);
        out[2] = toFrame(p2.x, p2.y, color, t.u1, t.v0);
        out[3] = toFrame(p3.x, p3.y, color, t.u0, t.v0);
        if (!run.quadsOnly) writeQuadIndices(appendIndices(6), base);
        run.vertexCount += 4;
        run.indexCount += 6;
    }
    // The last run when it matches (the usual case), else a new one.
    // openRun_ says that the last run was made under the current clip (no
    // clip was pushed or popped since), so only texture and blend mode need
    // a look.
    Run& runFor(TextureId texture, BlendMode blend) {
        if (!runs_.empty()) {
            Run& last = runs_.back();
            if (last.texture == texture && last.blend == blend && (openRun_ || last.clip == currentClip())) {
                openRun_ = true;
                return last;
            }
        }
        return newRun(texture, blend);
    }
    void clipChanged();
    Run& newRun(TextureId texture, BlendMode blend);
    // Room for `n` more vertices (indices) at the end of the frame's list.
    // The buffers only grow (to the largest frame seen); within them the
    // list is the first vertexCount_ (indexCount_) entries.
    Vertex* appendVertices(size_t n) {
        if (vertices_.size() - vertexCount_ < n) growVertices(n);
        Vertex* out = vertices_.data() + vertexCount_;
        vertexCount_ += n;
        return out;
    }
    int* appendIndices(size_t n) {
        if (indices_.size() - indexCount_ < n) growIndices(n);
        int* out = indices_.data() + indexCount_;
        indexCount_ += n;
        return out;
    }
    void growVertices(size_t n);
    void growIndices(size_t n);
    bool clippedAway() const { return clippedAway_; }
    Vertex toFrame(float x, float y, Color4B color, float u, float v) const {
        return {x * scaleX_, frameHeight_ - y * scaleY_, color, u, v};
    }

    float scaleX_ = 1, scaleY_ = 1, frameHeight_ = 0;
    float screenPixelsPerUnit_ = 1;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    // The shared indices of quads-only runs, as many as the longest such
    // run has needed (made when they are asked for, kept between frames).
    mutable std::vector<int> quadIndices_;
    size_t vertexCount_ = 0, indexCount_ = 0;
    std::vector<Run> runs_;
    std::vector<ClipRect> clips_;
    ClipRect noClip_;
    bool openRun_ = false;
    bool clippedAway_ = false;  // the current clip is empty: nothing is added
};

}  // namespace engine
