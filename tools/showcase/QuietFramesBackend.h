#pragma once
// A backend that passes everything to another one but can leave the frames
// undrawn: the scene runs as usual (timers, actions, visits, uploads), only
// the triangles are not rasterised. A screenshot "after 3 seconds" of
// simulated time then costs one drawn frame instead of 180 on the software
// renderer.

#include "engine/Backend.h"
#include "engine/RenderDevice.h"

namespace showcase {

class QuietFramesBackend final : public engine::Backend, private engine::RenderDevice {
public:
    explicit QuietFramesBackend(engine::Backend& inner) : inner_(inner) {}

    // While false, frames are not drawn (the last drawn frame stays readable).
    void setDrawing(bool drawing) { drawing_ = drawing; }

    engine::RenderDevice& renderDevice() override { return *this; }
    engine::AudioDevice& audioDevice() override { return inner_.audioDevice(); }
    void pollInput(std::vector<engine::InputEvent>& out) override { inner_.pollInput(out); }
    double now() const override { return inner_.now(); }
    void waitForNextFrame(double frameInterval) override { inner_.waitForNextFrame(frameInterval); }
    float dpi() const override { return inner_.dpi(); }

private:
    engine::RenderDevice& device() { return inner_.renderDevice(); }
    const engine::RenderDevice& device() const { return inner_.renderDevice(); }

    engine::TextureId createTexture(const engine::Image& image) override { return device().createTexture(image); }
    bool updateTexture(engine::TextureId id, const engine::Image& image) override {
        return device().updateTexture(id, image);
    }
    void destroyTexture(engine::TextureId id) override { device().destroyTexture(id); }
    size_t residentTextureBytes() const override { return device().residentTextureBytes(); }
    int frameWidth() const override { return device().frameWidth(); }
    int frameHeight() const override { return device().frameHeight(); }
    void beginFrame(engine::Color4B clear) override {
        if (drawing_) device().beginFrame(clear);
    }
    void drawTriangles(engine::TextureId texture, engine::BlendMode blend, const engine::ClipRect& clip,
                       const engine::Vertex* vertices, int vertexCount, const int* indices, int indexCount) override {
        if (drawing_) device().drawTriangles(texture, blend, clip, vertices, vertexCount, indices, indexCount);
    }
    void endFrame() override {
        if (drawing_) device().endFrame();
    }
    bool readPixels(engine::Image& out) override { return device().readPixels(out); }

    engine::Backend& inner_;
    bool drawing_ = true;
};

}  // namespace showcase
