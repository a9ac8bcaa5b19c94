#pragma once
// What the engine needs from a backend to draw: textures made from images,
// and batches of textured, coloured triangles grouped by texture, blend mode
// and clip rectangle. Vertices are in frame pixels with the origin at the top
// left and y pointing down (the backend's space); the engine's scene runner
// converts from design space before submitting.

#include <cstddef>
#include <cstdint>

#include "engine/Image.h"
#include "engine/Types.h"

namespace engine {

// Laid out exactly like SDL_Vertex (position, colour, texture coordinate) so
// that a backend can submit the engine's vertex arrays without conversion.
struct Vertex {
    float x, y;
    Color4B color;
    float u, v;
};
static_assert(sizeof(Vertex) == 20, "Vertex must match the backend's vertex layout");

enum class BlendMode : uint8_t {
    None,      // opaque copy
    Normal,    // straight alpha: src*a + dst*(1-a)
    Additive,  // src*a + dst
    Multiply,  // src * dst
};

using TextureId = uint32_t;  // 0 means "no texture" (plain coloured triangles)

struct ClipRect {
    int x = 0, y = 0, w = 0, h = 0;  // frame pixels, top-left origin
    bool enabled = false;
    bool operator==(const ClipRect&) const = default;
};

class RenderDevice {
public:
    virtual ~RenderDevice() = default;

    // Uploads an image; returns 0 with a log line when it can't.
    virtual TextureId createTexture(const Image& image) = 0;
    // The same for an image the caller has no more use for: a device that
    // keeps textures in memory as images may keep this one's buffer instead
    // of a copy. Whatever the outcome, `image` may be left without pixels.
    virtual TextureId createTextureTaking(Image&& image) { return createTexture(image); }
    // Replaces the pixels of a texture of the same size and format.
    virtual bool updateTexture(TextureId id, const Image& image) = 0;
    virtual void destroyTexture(TextureId id) = 0;
    // Bytes held by live textures, as the backend stores them.
    virtual size_t residentTextureBytes() const = 0;

    // Frame size in pixels.
    virtual int frameWidth() const = 0;
    virtual int frameHeight() const = 0;

    virtual void beginFrame(Color4B clearColor) = 0;
    // One run of triangles sharing texture, blend mode and clip rectangle.
    virtual void drawTriangles(TextureId texture, BlendMode blend, const ClipRect& clip, const Vertex* vertices,
                               int vertexCount, const int* indices, int indexCount) = 0;
    virtual void endFrame() = 0;

    // Reads back the last finished frame as RGBA8888 (for screenshots).
    virtual bool readPixels(Image& out) = 0;
};

}  // namespace engine
