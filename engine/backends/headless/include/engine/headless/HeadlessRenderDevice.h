#pragma once
// A render device that keeps textures in memory and records what each frame
// drew (one record per run: texture, blend mode, clip, vertex and index
// counts, and the vertices themselves). It does not rasterise: readPixels
// gives a frame-sized picture in the clear colour.

#include <map>
#include <vector>

#include "engine/RenderDevice.h"

namespace engine {

class HeadlessRenderDevice : public RenderDevice {
public:
    struct DrawCall {
        TextureId texture = 0;
        BlendMode blend = BlendMode::Normal;
        ClipRect clip;
        int vertexCount = 0;
        int indexCount = 0;
        int firstVertex = 0;  // into frameVertices()
    };

    HeadlessRenderDevice(int frameWidth, int frameHeight);

    TextureId createTexture(const Image& image) override;
    TextureId createTextureTaking(Image&& image) override;
    bool updateTexture(TextureId id, const Image& image) override;
    void destroyTexture(TextureId id) override;
    size_t residentTextureBytes() const override;

    int frameWidth() const override { return width_; }
    int frameHeight() const override { return height_; }
    void setFrameSize(int width, int height);

    void beginFrame(Color4B clearColor) override;
    void drawTriangles(TextureId texture, BlendMode blend, const ClipRect& clip, const Vertex* vertices,
                       int vertexCount, const int* indices, int indexCount) override;
    void endFrame() override;
    bool readPixels(Image& out) override;

    // The last finished frame.
    const std::vector<DrawCall>& lastFrame() const { return last_; }
    const std::vector<Vertex>& lastFrameVertices() const { return lastVertices_; }
    Color4B lastClearColor() const { return lastClear_; }
    // Frames finished, and runs submitted over all frames.
    uint64_t framesDrawn() const { return frames_; }
    uint64_t totalDrawCalls() const { return totalCalls_; }

    size_t textureCount() const { return textures_.size(); }
    // Successful createTexture and updateTexture calls so far (uploads).
    uint64_t textureUploads() const { return uploads_; }
    bool hasTexture(TextureId id) const { return textures_.count(id) != 0; }
    // The pixels of a live texture, or null.
    const Image* texture(TextureId id) const;

private:
    int width_, height_;
    std::map<TextureId, Image> textures_;
    TextureId nextId_ = 1;
    std::vector<DrawCall> current_, last_;
    std::vector<Vertex> currentVertices_, lastVertices_;
    Color4B clear_{0, 0, 0, 255}, lastClear_{0, 0, 0, 255};
    bool inFrame_ = false;
    uint64_t frames_ = 0;
    uint64_t totalCalls_ = 0;
    uint64_t uploads_ = 0;
};

}  // namespace engine
