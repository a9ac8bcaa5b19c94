/*
 * Presents a frame of fixed logical size on top of another backend whose frame may have a
 * different size. The logical frame is scaled evenly to fit and centred, with bars on the two
 * sides left over. One scale and offset serve both directions: vertices and clips are mapped
 * outwards when drawing, touches are mapped back when polling. They are worked out at construction
 * and again at each beginFrame(), so input polled in between uses the last frame's mapping.
 */
#include "engine/ScaledBackend.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

ScaledBackend::ScaledBackend(Backend& inner, int frameWidth, int frameHeight)
    : inner_(inner), width_(std::max(1, frameWidth)), height_(std::max(1, frameHeight)) {
    updateMapping();
}

// A logical 400x300 frame on a 1000x600 device gets the smaller of 2.5 and 2 as its scale, and an
// offset of (100, 0).
void ScaledBackend::updateMapping() {
    RenderDevice& device = inner_.renderDevice();
    const float w = float(device.frameWidth()), h = float(device.frameHeight());
    scale_ = std::min(w / float(width_), h / float(height_));
    // A device frame without area would give scale 0, and the scale is a divisor in dpi() and
    // pollInput().
    if (!(scale_ > 0)) scale_ = 1;
    offset_ = {(w - float(width_) * scale_) * 0.5f, (h - float(height_) * scale_) * 0.5f};
}

float ScaledBackend::dpi() const { return inner_.dpi() / scale_; }

float ScaledBackend::pixelScale() const {
    // Works from the device's present size rather than scale_, so a resize shows here before the
    // next beginFrame().
    RenderDevice& device = inner_.renderDevice();
    const float fit =
        std::min(float(device.frameWidth()) / float(width_), float(device.frameHeight()) / float(height_));
    return fit > 0 ? fit * inner_.pixelScale() : inner_.pixelScale();
}

void ScaledBackend::pollInput(std::vector<InputEvent>& out) {
    // Events already in the list are left alone; mapping them again would shift them twice.
    const size_t first = out.size();
    inner_.pollInput(out);
    for (size_t i = first; i < out.size(); ++i) {
        InputEvent& e = out[i];
        switch (e.type) {
            case InputEvent::Type::TouchBegan:
            case InputEvent::Type::TouchMoved:
            case InputEvent::Type::TouchEnded:
            case InputEvent::Type::TouchCancelled:
                // With scale 2 and offset (100, 0), x 300 becomes 100. A touch on a bar, say x 50,
                // gives -25 and is pulled to the edge at 0.
                e.position = {std::clamp((e.position.x - offset_.x) / scale_, 0.f, float(width_)),
                              std::clamp((e.position.y - offset_.y) / scale_, 0.f, float(height_))};
                break;
            default: break;
        }
    }
}

TextureId ScaledBackend::createTexture(const Image& image) { return inner_.renderDevice().createTexture(image); }
TextureId ScaledBackend::createTextureTaking(Image&& image) {
    return inner_.renderDevice().createTextureTaking(std::move(image));
}
bool ScaledBackend::updateTexture(TextureId id, const Image& image) {
    return inner_.renderDevice().updateTexture(id, image);
}
void ScaledBackend::destroyTexture(TextureId id) { inner_.renderDevice().destroyTexture(id); }
size_t ScaledBackend::residentTextureBytes() const { return inner_.renderDevice().residentTextureBytes(); }

void ScaledBackend::beginFrame(Color4B clearColor) {
    updateMapping();  // a window may have changed its size
    inner_.renderDevice().beginFrame(clearColor);
}

void ScaledBackend::drawTriangles(TextureId texture, BlendMode blend, const ClipRect& clip, const Vertex* vertices,
                                  int vertexCount, const int* indices, int indexCount) {
    if (vertexCount <= 0 || !vertices) return;
    // The caller's vertices are const, so they are mapped in a copy whose storage is reused
    // between calls.
    scratch_.assign(vertices, vertices + vertexCount);
    for (Vertex& v : scratch_) {
        v.x = v.x * scale_ + offset_.x;
        v.y = v.y * scale_ + offset_.y;
    }
    // Drawing stays inside the frame's rectangle: a clip of its own when the
    // caller has none, the caller's clip scaled otherwise.
    ClipRect c;
    c.enabled = true;
    if (clip.enabled) {
        const float x0 = float(clip.x) * scale_ + offset_.x, y0 = float(clip.y) * scale_ + offset_.y;
        const float x1 = float(clip.x + clip.w) * scale_ + offset_.x, y1 = float(clip.y + clip.h) * scale_ + offset_.y;
        // Corners are rounded outwards so that no partly covered pixel is lost: edges at 1.5 and
        // 3.2 give x 1 and width 3.
        c.x = int(std::floor(x0));
        c.y = int(std::floor(y0));
        c.w = int(std::ceil(x1)) - c.x;
        c.h = int(std::ceil(y1)) - c.y;
    } else {
        c.x = int(std::floor(offset_.x));
        c.y = int(std::floor(offset_.y));
        c.w = int(std::ceil(offset_.x + float(width_) * scale_)) - c.x;
        c.h = int(std::ceil(offset_.y + float(height_) * scale_)) - c.y;
    }
    inner_.renderDevice().drawTriangles(texture, blend, c, scratch_.data(), vertexCount, indices, indexCount);
}

void ScaledBackend::endFrame() { inner_.renderDevice().endFrame(); }

bool ScaledBackend::readPixels(Image& out) { return inner_.renderDevice().readPixels(out); }

}  // namespace engine
