#pragma once
// The raw floor the frame benchmarks measure the engine against: a backend
// that gives every texture the engine makes a twin of its own (the same
// pixels in the same SDL format), a copy of one frame's triangles out of the
// draw list, and the loop a program without the engine would write to draw
// them straight through SDL_RenderGeometry.

#include <SDL.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/sdl2/Sdl2Backend.h"
#include "engine/sdl2/Sdl2RenderDevice.h"
#include "engine/sdl2/Sdl2SoftwareQuads.h"

namespace bench {

using namespace engine;

inline constexpr Color4B kClear{0, 0, 0, 255};

// The engine's backend, with a twin of every texture made for the raw loop:
// the same pixels in the same SDL format, linear filtering, blended.
class TwinTextureBackend final : public Backend, private RenderDevice {
public:
    explicit TwinTextureBackend(Sdl2Backend& inner) : inner_(inner), device_(inner.sdlRenderDevice()) {}
    ~TwinTextureBackend() override {
        for (auto& [id, texture] : twins_) SDL_DestroyTexture(texture);
    }

    SDL_Texture* twin(TextureId id) const {
        auto it = twins_.find(id);
        return it == twins_.end() ? nullptr : it->second;
    }

    RenderDevice& renderDevice() override { return *this; }
    AudioDevice& audioDevice() override { return inner_.audioDevice(); }
    void pollInput(std::vector<InputEvent>& out) override { inner_.pollInput(out); }
    double now() const override { return inner_.now(); }
    void waitForNextFrame(double interval) override { inner_.waitForNextFrame(interval); }
    float dpi() const override { return inner_.dpi(); }

private:
    TextureId createTexture(const Image& image) override {
        const TextureId id = device_.createTexture(image);
        if (id == 0) return 0;
        // The device keeps RGBA8888 as it is and widens RGB888 to it; so do the twins.
        SDL_Texture* t = SDL_CreateTexture(device_.sdlRenderer(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                           image.width, image.height);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        twins_[id] = t;
        upload(t, image);
        return id;
    }
    bool updateTexture(TextureId id, const Image& image) override {
        if (!device_.updateTexture(id, image)) return false;
        if (SDL_Texture* t = twin(id)) upload(t, image);
        return true;
    }
    void destroyTexture(TextureId id) override {
        device_.destroyTexture(id);
        if (SDL_Texture* t = twin(id)) SDL_DestroyTexture(t);
        twins_.erase(id);
    }
    void upload(SDL_Texture* t, const Image& image) {
        if (image.format == PixelFormat::RGBA8888) {
            SDL_UpdateTexture(t, nullptr, image.pixels.data(), image.width * 4);
        } else if (image.format == PixelFormat::RGB888) {
            std::vector<uint8_t> rgba(size_t(image.width) * size_t(image.height) * 4);
            SDL_ConvertPixels(image.width, image.height, SDL_PIXELFORMAT_RGB24, image.pixels.data(), image.width * 3,
                              SDL_PIXELFORMAT_RGBA32, rgba.data(), image.width * 4);
            SDL_UpdateTexture(t, nullptr, rgba.data(), image.width * 4);
        } else {
            logLine("bench", "twin textures take RGBA8888 and RGB888 only");
        }
    }
    size_t residentTextureBytes() const override { return device_.residentTextureBytes(); }
    int frameWidth() const override { return device_.frameWidth(); }
    int frameHeight() const override { return device_.frameHeight(); }
    void beginFrame(Color4B clear) override { device_.beginFrame(clear); }
    void drawTriangles(TextureId texture, BlendMode blend, const ClipRect& clip, const Vertex* vertices,
                       int vertexCount, const int* indices, int indexCount) override {
        device_.drawTriangles(texture, blend, clip, vertices, vertexCount, indices, indexCount);
    }
    void endFrame() override { device_.endFrame(); }
    bool readPixels(Image& out) override { return device_.readPixels(out); }

    Sdl2Backend& inner_;
    Sdl2RenderDevice& device_;
    std::unordered_map<TextureId, SDL_Texture*> twins_;
};

inline SDL_BlendMode sdlBlend(BlendMode blend) {
    switch (blend) {
        case BlendMode::None: return SDL_BLENDMODE_NONE;
        case BlendMode::Normal: return SDL_BLENDMODE_BLEND;
        case BlendMode::Additive: return SDL_BLENDMODE_ADD;
        case BlendMode::Multiply: return SDL_BLENDMODE_MOD;
    }
    return SDL_BLENDMODE_BLEND;
}

// One frame's triangles, copied out of the engine's draw list, with each
// run's quads in the corner order SDL's software renderer copies exactly (as
// a raw program would write them in the first place; the engine's device
// reorders them inside its frame time).
struct Captured {
    std::vector<DrawList::Run> runs;
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    std::vector<int> scratch;
    void take(const DrawList& list) {
        runs = list.runs();
        vertices.assign(list.vertices().begin(), list.vertices().end());
        indices.clear();
        for (DrawList::Run& run : runs) {
            sdl2::prepareSoftwareQuads(list.vertices().data() + run.firstVertex, run.vertexCount,
                                       list.indices(run).data(), run.indexCount, scratch);
            run.firstIndex = int(indices.size());
            run.indexCount = int(scratch.size());
            indices.insert(indices.end(), scratch.begin(), scratch.end());
        }
    }
};

// The raw loop: clear, then per run the clip, the blend mode and one
// SDL_RenderGeometry call, then flush (the offscreen surface holds the frame).
inline void rawFrame(SDL_Renderer* renderer, const TwinTextureBackend& twins, const Captured& frame) {
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, kClear.r, kClear.g, kClear.b, kClear.a);
    SDL_RenderClear(renderer);
    bool clipped = false;
    for (const DrawList::Run& run : frame.runs) {
        if (run.indexCount == 0) continue;
        if (run.clip.enabled) {
            const SDL_Rect rect{run.clip.x, run.clip.y, run.clip.w, run.clip.h};
            SDL_RenderSetClipRect(renderer, &rect);
            clipped = true;
        } else if (clipped) {
            SDL_RenderSetClipRect(renderer, nullptr);
            clipped = false;
        }
        SDL_Texture* texture = twins.twin(run.texture);
        if (texture) SDL_SetTextureBlendMode(texture, sdlBlend(run.blend));
        SDL_RenderGeometry(renderer, texture,
                           reinterpret_cast<const SDL_Vertex*>(frame.vertices.data() + run.firstVertex),
                           run.vertexCount, frame.indices.data() + run.firstIndex, run.indexCount);
    }
    SDL_RenderFlush(renderer);
}

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace bench
