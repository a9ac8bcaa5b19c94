#pragma once
// A backend that shows a frame of a chosen size inside another backend's
// frame: the engine and the game see `frameWidth` x `frameHeight` pixels
// (the screen of the device being played), the real backend shows that frame
// scaled uniformly to fit its own, centred, with bars in the clear colour on
// the sides that are left over. Touch positions are mapped back into the
// chosen frame; touches on the bars land on the nearest edge.
//
//     auto window = engine::Sdl2Backend::create(options);     // 1024 x 768
//     engine::ScaledBackend ipad(*window, 2048, 1536);         // the game sees 2048 x 1536
//     application.run(ipad);
//
// Time and sound are the inner backend's. The dots per inch grow with the
// scale, so that distances in inches stay what they are on the real screen.

#include <vector>

#include "engine/Backend.h"

namespace engine {

class ScaledBackend final : public Backend, private RenderDevice {
public:
    // `inner` must outlive this object.
    ScaledBackend(Backend& inner, int frameWidth, int frameHeight);

    RenderDevice& renderDevice() override { return *this; }
    AudioDevice& audioDevice() override { return inner_.audioDevice(); }
    void pollInput(std::vector<InputEvent>& out) override;
    double now() const override { return inner_.now(); }
    void waitForNextFrame(double frameInterval) override { inner_.waitForNextFrame(frameInterval); }
    float dpi() const override;
    // The inner backend's pixel scale times the fit of the moment (asked of
    // the inner device now, so it is right before the next frame begins).
    float pixelScale() const override;

    // Inner pixels per frame pixel, and where the frame's top-left corner
    // sits in the inner frame (as of the last frame begun).
    float scale() const { return scale_; }
    Vec2 offset() const { return offset_; }

private:
    // RenderDevice: everything goes to the inner device, positions scaled.
    TextureId createTexture(const Image& image) override;
    TextureId createTextureTaking(Image&& image) override;
    bool updateTexture(TextureId id, const Image& image) override;
    void destroyTexture(TextureId id) override;
    size_t residentTextureBytes() const override;
    int frameWidth() const override { return width_; }
    int frameHeight() const override { return height_; }
    void beginFrame(Color4B clearColor) override;
    void drawTriangles(TextureId texture, BlendMode blend, const ClipRect& clip, const Vertex* vertices,
                       int vertexCount, const int* indices, int indexCount) override;
    void endFrame() override;
    bool readPixels(Image& out) override;

    void updateMapping();

    Backend& inner_;
    int width_, height_;
    float scale_ = 1;
    Vec2 offset_;
    std::vector<Vertex> scratch_;
};

}  // namespace engine
