/*
 * Keeps texture images in a map by id and records draw runs in two sets of buffers. beginFrame
 * empties the current set, drawTriangles appends to it and endFrame swaps it with the last one, so
 * readers of the last frame see only finished frames. Texture calls work inside or outside a
 * frame.
 */
#include "engine/headless/HeadlessRenderDevice.h"

#include <utility>

#include "engine/Log.h"

namespace engine {

// A size below 1 becomes 1 here, while setFrameSize ignores it and keeps the old size; either way
// readPixels has at least one pixel to fill.
HeadlessRenderDevice::HeadlessRenderDevice(int frameWidth, int frameHeight)
    : width_(frameWidth > 0 ? frameWidth : 1), height_(frameHeight > 0 ? frameHeight : 1) {}

void HeadlessRenderDevice::setFrameSize(int width, int height) {
    if (width > 0 && height > 0) {
        width_ = width;
        height_ = height;
    }
}

namespace {

bool consistent(const Image& image) {
    // Each factor is widened before multiplying so that large sizes don't overflow int. A 2 x 2
    // RGBA8888 image must hold exactly 16 bytes.
    if (!image.empty() &&
        image.pixels.size() == size_t(image.width) * size_t(image.height) * size_t(bytesPerPixel(image.format)))
        return true;
    logLine("render", "Can't create a texture from an empty or inconsistent image");
    return false;
}

}  // namespace

TextureId HeadlessRenderDevice::createTexture(const Image& image) {
    // Checked before the copy, so a bad image costs no copy and is logged once.
    return consistent(image) ? createTextureTaking(Image(image)) : 0;
}

TextureId HeadlessRenderDevice::createTextureTaking(Image&& image) {
    if (!consistent(image)) return 0;
    // Ids count up from 1 and destroyTexture doesn't give them back, which leaves 0 free to mean
    // failure.
    const TextureId id = nextId_++;
    textures_.emplace(id, std::move(image));
    ++uploads_;
    return id;
}

bool HeadlessRenderDevice::updateTexture(TextureId id, const Image& image) {
    auto it = textures_.find(id);
    if (it == textures_.end()) return false;
    const Image& old = it->second;
    // An update replaces pixels only: size, format and byte count must match, and a refused one
    // leaves the texture and the upload count alone.
    if (old.width != image.width || old.height != image.height || old.format != image.format ||
        old.pixels.size() != image.pixels.size())
        return false;
    it->second = image;
    ++uploads_;
    return true;
}

void HeadlessRenderDevice::destroyTexture(TextureId id) { textures_.erase(id); }

size_t HeadlessRenderDevice::residentTextureBytes() const {
    size_t total = 0;
    for (auto& [id, image] : textures_) total += image.byteSize();
    return total;
}

const Image* HeadlessRenderDevice::texture(TextureId id) const {
    auto it = textures_.find(id);
    return it == textures_.end() ? nullptr : &it->second;
}

void HeadlessRenderDevice::beginFrame(Color4B clearColor) {
    current_.clear();
    currentVertices_.clear();
    clear_ = clearColor;
    inFrame_ = true;
}

void HeadlessRenderDevice::drawTriangles(TextureId texture, BlendMode blend, const ClipRect& clip,
                                         const Vertex* vertices, int vertexCount, const int* indices, int indexCount) {
    if (!inFrame_) {
        logLine("render", "drawTriangles outside a frame");
        return;
    }
    if (!vertices || !indices || vertexCount <= 0 || indexCount <= 0) return;
    DrawCall call;
    call.texture = texture;
    call.blend = blend;
    call.clip = clip;
    call.vertexCount = vertexCount;
    call.indexCount = indexCount;
    // Taken before the vertices are appended: after a first run of 4 vertices, the second starts
    // at 4. The indices themselves aren't kept, only their count.
    call.firstVertex = int(currentVertices_.size());
    currentVertices_.insert(currentVertices_.end(), vertices, vertices + vertexCount);
    current_.push_back(call);
    ++totalCalls_;
}

void HeadlessRenderDevice::endFrame() {
    if (!inFrame_) return;
    inFrame_ = false;
    // Swapping keeps both buffers' capacity for later frames. The older frame now sits in the
    // current buffers until beginFrame clears them.
    current_.swap(last_);
    currentVertices_.swap(lastVertices_);
    lastClear_ = clear_;
    ++frames_;
}

bool HeadlessRenderDevice::readPixels(Image& out) {
    out.width = width_;
    out.height = height_;
    out.format = PixelFormat::RGBA8888;
    out.premultipliedAlpha = false;
    out.pixels.assign(size_t(width_) * size_t(height_) * 4, 0);
    for (size_t i = 0; i < out.pixels.size(); i += 4) {
        out.pixels[i] = lastClear_.r;
        out.pixels[i + 1] = lastClear_.g;
        out.pixels[i + 2] = lastClear_.b;
        out.pixels[i + 3] = lastClear_.a;
    }
    return true;
}

}  // namespace engine
