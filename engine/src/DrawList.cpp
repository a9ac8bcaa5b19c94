/*
 * Collects a frame's triangles in drawing order and hands them to the render device in runs that
 * share texture, blend mode and clip. begin() resets the list, drawing calls convert design
 * coordinates to frame pixels and append to the open run or a new one, and submit() replays the
 * runs in order. Indices count from a run's first vertex, which lets runs made only of quads share
 * one generated index table and store none of their own.
 */
#include "engine/DrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/View.h"

namespace engine {

void DrawList::begin(const View& view) {
    begin(view.getScaleX(), view.getScaleY(), view.getFrameSize().height);
    // The other overload sets this to scaleX, so the view's own value has to be stored after it.
    screenPixelsPerUnit_ = view.getScreenPixelsPerUnit();
}

void DrawList::begin(float scaleX, float scaleY, float frameHeight) {
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    frameHeight_ = frameHeight;
    screenPixelsPerUnit_ = scaleX;
    // Only the counts go back to zero; the buffers keep their size for the next frame.
    vertexCount_ = 0;
    indexCount_ = 0;
    runs_.clear();
    openRun_ = false;
    if (!clips_.empty()) {
        ENGINE_ASSERT_LOG("DrawList: a clip was pushed and never popped");
        clips_.clear();
        clipChanged();
    }
}

DrawList::Run& DrawList::newRun(TextureId texture, BlendMode blend) {
    const ClipRect& clip = currentClip();
    Run run;
    run.texture = texture;
    run.blend = blend;
    run.clip = clip;
    run.firstVertex = int(vertexCount_);
    run.firstIndex = int(indexCount_);
    runs_.push_back(run);
    openRun_ = true;
    return runs_.back();
}

void DrawList::growVertices(size_t n) {
    // Doubling keeps regrowth rare, and the middle term covers one large request: 250 vertices
    // used of 256 plus 300 more gives 550, not 512.
    vertices_.resize(std::max({vertices_.size() * 2, vertexCount_ + n, size_t(256)}));
}

void DrawList::growIndices(size_t n) { indices_.resize(std::max({indices_.size() * 2, indexCount_ + n, size_t(384)})); }

void DrawList::addTriangles(TextureId texture, BlendMode blend, const Vertex* vertices, int vertexCount,
                            const int* indices, int indexCount) {
    if (!vertices || vertexCount <= 0 || !indices || indexCount <= 0 || clippedAway()) return;
    for (int i = 0; i < indexCount; ++i)
        if (indices[i] < 0 || indices[i] >= vertexCount) {
            ENGINE_ASSERT_LOG("DrawList::addTriangles: index out of range");
            return;
        }
    Run& run = runFor(texture, blend);
    if (run.quadsOnly) {
        // From now on the run keeps its own indices, starting with its
        // quads' (it is the last run: its indices go at the end).
        run.quadsOnly = false;
        run.firstIndex = int(indexCount_);
        // run.indexCount already includes six per quad, so it isn't raised here: 8 vertices are
        // two quads, written as 12 indices with bases 0 and 4.
        for (int base = 0; base < run.vertexCount; base += 4) writeQuadIndices(appendIndices(6), base);
    }
    const int base = run.vertexCount;
    Vertex* out = appendVertices(size_t(vertexCount));
    for (int i = 0; i < vertexCount; ++i) {
        const Vertex& v = vertices[i];
        out[i] = toFrame(v.x, v.y, v.color, v.u, v.v);
    }
    int* index = appendIndices(size_t(indexCount));
    for (int i = 0; i < indexCount; ++i) index[i] = base + indices[i];
    run.vertexCount += vertexCount;
    run.indexCount += indexCount;
}

void DrawList::pushClip(const Rect& worldRect) {
    // Design space (y up) to frame pixels (y down), whole pixels that cover
    // the rectangle.
    const float x0 = std::floor(worldRect.minX() * scaleX_ + 1e-3f);
    const float x1 = std::ceil(worldRect.maxX() * scaleX_ - 1e-3f);
    // The flip in numbers: in a 600 high frame at scale 1, a rectangle from y 100 to 300 covers
    // rows 300 to 500. The small tolerance keeps rounding errors from adding a pixel, so 500.0004
    // isn't raised to 501.
    const float y0 = std::floor(frameHeight_ - worldRect.maxY() * scaleY_ + 1e-3f);
    const float y1 = std::ceil(frameHeight_ - worldRect.minY() * scaleY_ - 1e-3f);
    ClipRect c;
    c.enabled = true;
    c.x = int(x0);
    c.y = int(y0);
    c.w = std::max(0, int(x1 - x0));
    c.h = std::max(0, int(y1 - y0));
    if (!clips_.empty()) {
        // The top of the stack already includes the clips beneath it, so cutting against it alone
        // is enough. x 0 to 100 with 60 to 160 leaves 60 to 100; disjoint clips leave a width or
        // height of 0.
        const ClipRect& o = clips_.back();
        const int ix0 = std::max(c.x, o.x), iy0 = std::max(c.y, o.y);
        const int ix1 = std::min(c.x + c.w, o.x + o.w), iy1 = std::min(c.y + c.h, o.y + o.h);
        c.x = ix0;
        c.y = iy0;
        c.w = std::max(0, ix1 - ix0);
        c.h = std::max(0, iy1 - iy0);
    }
    clips_.push_back(c);
    clipChanged();
}

void DrawList::popClip() {
    if (clips_.empty()) {
        ENGINE_ASSERT_LOG("DrawList::popClip without a clip");
        return;
    }
    clips_.pop_back();
    clipChanged();
}

void DrawList::clipChanged() {
    const ClipRect& c = currentClip();
    clippedAway_ = c.enabled && (c.w <= 0 || c.h <= 0);
    openRun_ = false;  // runFor() compares the clip again
}

std::span<const int> DrawList::indices(const Run& run) const {
    if (!run.quadsOnly) return {indices_.data() + run.firstIndex, size_t(run.indexCount)};
    const size_t count = size_t(run.indexCount);
    if (quadIndices_.size() < count) {
        size_t i = quadIndices_.size();
        quadIndices_.resize(std::max(count, quadIndices_.size() * 2));
        // Starts at the first missing entry and writes whole quads: i = 12 is the third quad,
        // whose vertices begin at 8.
        for (; i < quadIndices_.size(); i += 6) writeQuadIndices(quadIndices_.data() + i, int(i / 6 * 4));
    }
    return {quadIndices_.data(), count};
}

void DrawList::submit(RenderDevice& device) const {
    for (const Run& run : runs_) {
        if (run.indexCount == 0) continue;
        device.drawTriangles(run.texture, run.blend, run.clip, vertices_.data() + run.firstVertex, run.vertexCount,
                             indices(run).data(), run.indexCount);
    }
}

}  // namespace engine
