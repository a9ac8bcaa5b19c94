#pragma once
// Cutting triangles to a rectangle before SDL's software renderer sees them.
//
// SDL 2.26's software renderer maps the texture wrongly on a textured
// triangle that reaches past the top or right edge of the target or past the
// clip rectangle: it squeezes the triangle's whole texture area into the part
// that shows. Triangles that lie wholly inside are drawn right, so the
// software path cuts every triangle that pokes out to the rectangle first
// (positions, colours and texture coordinates interpolated linearly, as the
// rasteriser itself interpolates them) and draws the pieces instead.

#include <vector>

#include "engine/RenderDevice.h"

namespace engine::sdl2 {

struct ClipBounds {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // frame pixels; x0 <= x < x1 shows
};

// True when every vertex lies inside the bounds (edges included).
bool allInside(const Vertex* vertices, int vertexCount, const ClipBounds& bounds);

// Writes the triangles of (vertices, indices) cut to the bounds into `outVertices`
// and `outIndices` (cleared first; their capacity is kept). Triangles wholly
// inside keep their vertices; the others become fans of new vertices; those
// wholly outside vanish. `indices` may be null: the vertices then form
// triangles three by three.
void clipTriangles(const Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                   const ClipBounds& bounds, std::vector<Vertex>& outVertices, std::vector<int>& outIndices);

}  // namespace engine::sdl2
