#include "engine/Texture.h"

#include <utility>
#include <vector>

#include "engine/Director.h"
#include "engine/Log.h"
#include "sprite/PictureCaches.h"

namespace engine {

// The tie between textures and the device they live on. Every texture made
// on a device shares its lease; detaching clears the device pointer, after
// which those textures no longer reach it.
namespace {
struct Leases {
    std::shared_ptr<Texture::DeviceLease> current;         // of the device in use
    std::vector<std::weak_ptr<Texture::DeviceLease>> all;  // every lease still held by a texture
};

// Never destroyed: textures may outlive static destruction order.
Leases& leases() {
    static Leases* instance = new Leases();
    return *instance;
}
}  // namespace

Texture* Texture::createWithImage(const Image& image, const std::string& name) { return create(image, nullptr, name); }

Texture* Texture::createWithImage(Image&& image, const std::string& name) { return create(image, &image, name); }

Texture* Texture::create(const Image& image, Image* taken, const std::string& name) {
    picture::ensureResetHook();
    const char* label = name.empty() ? "(image)" : name.c_str();
    Director* director = Director::instanceIfAny();
    RenderDevice* device = director ? director->renderDevice() : nullptr;
    if (!device) {
        logLine("texture", "Can't make texture %s: there is no render device", label);
        return nullptr;
    }
    if (image.empty()) {
        logLine("texture", "Can't make texture %s from an empty image", label);
        return nullptr;
    }
    Leases& l = leases();
    if (!l.current || l.current->device != device) {
        // A new device (a new backend): textures of an older one keep theirs.
        std::erase_if(l.all, [](const std::weak_ptr<DeviceLease>& w) { return w.expired(); });
        l.current = std::make_shared<DeviceLease>();
        l.current->device = device;
        l.all.push_back(l.current);
    }
    // What the texture keeps of the image, before the device may take its pixels.
    const int width = image.width, height = image.height;
    const PixelFormat format = image.format;
    const bool premultiplied = image.premultipliedAlpha;
    const TextureId id = taken ? device->createTextureTaking(std::move(*taken)) : device->createTexture(image);
    if (id == 0) {
        logLine("texture", "Can't make texture %s: the device refused the %dx%d %s image", label, width, height,
                pixelFormatName(format));
        return nullptr;
    }
    auto* texture = new Texture();
    texture->lease_ = l.current;
    texture->id_ = id;
    texture->width_ = width;
    texture->height_ = height;
    texture->format_ = format;
    texture->premultiplied_ = premultiplied;
    texture->contentScale_ = director->getContentScaleFactor();
    texture->name_ = name;
    return autoreleased(texture, true);
}

Texture::~Texture() {
    if (lease_ && lease_->device && id_ != 0) lease_->device->destroyTexture(id_);
}

Size Texture::getContentSize() const { return Size(float(width_) / contentScale_, float(height_) / contentScale_); }

size_t Texture::byteSize() const { return size_t(width_) * size_t(height_) * size_t(bytesPerPixel(format_)); }

bool Texture::updateWithImage(const Image& image) {
    const char* label = name_.empty() ? "(image)" : name_.c_str();
    if (!isValid()) {
        logLine("texture", "Can't update texture %s: it has no device any more", label);
        return false;
    }
    if (image.width != width_ || image.height != height_ || image.format != format_) {
        logLine("texture", "Can't update the %dx%d %s texture %s with a %dx%d %s image", width_, height_,
                pixelFormatName(format_), label, image.width, image.height, pixelFormatName(image.format));
        return false;
    }
    if (!lease_->device->updateTexture(id_, image)) {
        logLine("texture", "Can't update texture %s: the device refused the pixels", label);
        return false;
    }
    premultiplied_ = image.premultipliedAlpha;
    return true;
}

void Texture::detachAllFromDevices() {
    Leases& l = leases();
    for (auto& weak : l.all)
        if (auto lease = weak.lock()) lease->device = nullptr;
    l.all.clear();
    l.current.reset();
}

}  // namespace engine
