#pragma once
// Textures and triangle batches on an SDL renderer. Each drawTriangles call is
// one SDL_RenderGeometry call with the engine's vertex array passed straight
// through. Textures hold straight alpha (SDL's "blend" mode); formats the
// renderer stores natively are uploaded as they are, the others are converted
// to RGBA8888 on upload. Textures are filtered linearly. On the software
// renderer, the indices of upright quads are handed over in the order SDL
// copies exactly (Sdl2SoftwareQuads.h).

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/RenderDevice.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine {

class Sdl2RenderDevice final : public RenderDevice {
public:
    // Draws with `renderer` (not owned). `offscreenTarget` is the surface a
    // software renderer draws into, or null for a window.
    Sdl2RenderDevice(SDL_Renderer* renderer, SDL_Surface* offscreenTarget);
    ~Sdl2RenderDevice() override;  // destroys the textures that are still alive

    Sdl2RenderDevice(const Sdl2RenderDevice&) = delete;
    Sdl2RenderDevice& operator=(const Sdl2RenderDevice&) = delete;

    TextureId createTexture(const Image& image) override;
    bool updateTexture(TextureId id, const Image& image) override;
    void destroyTexture(TextureId id) override;
    size_t residentTextureBytes() const override { return residentBytes_; }

    int frameWidth() const override;
    int frameHeight() const override;

    void beginFrame(Color4B clearColor) override;
    void drawTriangles(TextureId texture, BlendMode blend, const ClipRect& clip, const Vertex* vertices,
                       int vertexCount, const int* indices, int indexCount) override;
    void endFrame() override;

    // Offscreen: the surface as the last frame left it. Window: the copy kept
    // by endFrame when setKeepFrameCopy(true) is on (the window's buffer is
    // not readable once presented); false with a log line otherwise.
    bool readPixels(Image& out) override;

    // Window mode: read every finished frame back before presenting it, so that
    // readPixels works (costly; for screenshots and checks only).
    void setKeepFrameCopy(bool keep) { keepFrameCopy_ = keep; }

    // SDL_RenderGeometry calls: in the frame being drawn, in the last finished
    // frame, and since the device was made.
    int drawCallsThisFrame() const { return drawCallsThisFrame_; }
    int drawCallsLastFrame() const { return drawCallsLastFrame_; }
    uint64_t totalDrawCalls() const { return totalDrawCalls_; }

    // Whether textures of this format are stored as they are (else as RGBA8888).
    bool storesNatively(PixelFormat format) const;
    // Bytes one texture holds as stored (0 for an unknown id).
    size_t textureBytes(TextureId id) const;
    const std::string& rendererName() const { return rendererName_; }
    SDL_Renderer* sdlRenderer() const { return renderer_; }

private:
    struct Texture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        PixelFormat format = PixelFormat::RGBA8888;  // of the images it takes
        bool premultiplied = false;
        bool native = false;  // stored as `format`, not converted
        size_t bytes = 0;
        int blend = -1;  // SDL blend mode last set
    };
    bool upload(Texture& texture, const Image& image);
    void applyClip(const ClipRect& clip);
    void logOnce(const std::string& message);
    SDL_Texture* whiteTexture();
    // The software renderer's path for large textured triangles: false when
    // none needs cutting (the caller draws them as they are).
    bool drawCut(SDL_Texture* texture, const Vertex* vertices, int vertexCount, const int* indices, int indexCount);

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* target_ = nullptr;
    std::string rendererName_;
    std::vector<uint32_t> nativeFormats_;  // SDL pixel formats the renderer stores
    int maxTextureWidth_ = 0, maxTextureHeight_ = 0;
    bool software_ = false;
    SDL_Texture* white_ = nullptr;  // 1x1, for untextured triangles in other than normal blending
    int whiteBlend_ = -1;

    std::unordered_map<TextureId, Texture> textures_;
    TextureId nextId_ = 1;
    size_t residentBytes_ = 0;

    ClipRect clip_;                     // clip rectangle last given to SDL
    int drawBlend_ = -1;                // SDL draw blend mode last set (untextured triangles)
    std::vector<int> softwareIndices_;  // software renderer: see Sdl2SoftwareQuads.h
    int drawCallsThisFrame_ = 0;
    int drawCallsLastFrame_ = 0;
    uint64_t totalDrawCalls_ = 0;

    bool keepFrameCopy_ = false;
    Image frameCopy_;
    std::vector<Vertex> softwareScratch_;     // large triangles cut up for the software renderer
    std::unordered_set<std::string> logged_;  // messages already logged
};

}  // namespace engine
