#pragma once
// Getting quads into the shape SDL's software renderer draws right.
//
// SDL's software path draws a pair of triangles that forms an upright,
// single-coloured rectangle as a scaled copy of a rectangle of the texture
// (exact, clipped properly, and the fastest thing it does), but only when the
// pair starts at the rectangle's top-left corner and runs top-right,
// bottom-right, top-left, bottom-right, bottom-left. Any other pair goes
// through its general triangle filler, which maps textures of about 2048
// pixels and up wrongly when they are drawn smaller, and which fills a
// rectangle more slowly.
//
// The quads of the engine's draw list come as lower-left, lower-right,
// upper-right, upper-left in design space: in frame pixels (y down) that
// starts at the bottom-left corner, which SDL does not take. So the software
// device hands SDL the indices of every upright single-coloured quad in the
// order it wants; the vertices themselves are not touched. Other triangles
// (turned sprites, fans, particles with several colours) keep their order.

#include <vector>

#include "engine/RenderDevice.h"

namespace engine::sdl2 {

// Writes the indices of (vertices, indices) into `outIndices` (cleared first;
// its capacity is kept, so a steady frame allocates nothing), with every
// upright quad reordered as above. A quad is six indices a b c a c d over
// four corners with two distinct x and two distinct y, u following x and v
// following y, and one colour. `indices` may be null: the vertices then form
// triangles three by three. Triangles with an index out of range are dropped.
//
// Returns the largest width or height, in pixels, of the triangles that are
// not upright quads (0 when there are none): those are the ones SDL's general
// filler draws, and only they can be too large for it.
float prepareSoftwareQuads(const Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                           std::vector<int>& outIndices);

}  // namespace engine::sdl2
