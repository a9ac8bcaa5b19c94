#pragma once
// A picture uploaded to the render device of the scene runner.
//
// A Texture is a counted Object: it keeps the device texture alive for as
// long as somebody holds it (the texture cache, a sprite, a sprite frame)
// and destroys it when the last count goes. No copy of the pixels stays in
// memory after the upload; byteSize() is what the pixels take in their own
// format (an RGB888 JPEG counts 3 bytes per pixel, an RGBA4444 PVR 2).
//
// Sizes: the pixel size is the picture's; the content size is the size in
// points that a sprite showing the whole texture has, the pixel size divided
// by the scene runner's content scale factor (1 unless the game sets it).
//
// The device is the one of Director::getInstance().getBackend(). When the
// scene runner is reset (Director::reset), the engine's picture caches let go
// of their textures while the device still exists; a texture that somebody
// else still holds after that is cut off from the device: it reads as
// invalid (id 0), draws nothing and never touches the old device again.
//
//     engine::Image image = ...;
//     engine::RefPtr<engine::Texture> texture = engine::Texture::createWithImage(image, "generated");
//     if (!texture) return false;  // no device, or the upload failed (logged)

#include <cstddef>
#include <memory>
#include <string>

#include "engine/Image.h"
#include "engine/Object.h"
#include "engine/RenderDevice.h"
#include "engine/Types.h"

namespace engine {

class Texture : public Object {
public:
    // Uploads the image (autoreleased result); null with a log line when
    // there is no render device, the image is empty or the device refuses it.
    // `name` labels the texture in log lines and in the cache's report.
    static Texture* createWithImage(const Image& image, const std::string& name = {});
    // The same for an image the caller is done with: the device may keep
    // its pixel buffer rather than a copy (see RenderDevice::createTextureTaking).
    static Texture* createWithImage(Image&& image, const std::string& name = {});

    ~Texture() override;

    // The device's id; 0 once the texture is cut off from its device.
    // (Inline: every drawing node asks once per frame.)
    TextureId id() const { return lease_ && lease_->device ? id_ : 0; }
    bool isValid() const { return id() != 0; }

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSizeInPixels() const { return Size(float(width_), float(height_)); }
    // The pixel size divided by the content scale factor at the upload.
    Size getContentSize() const;
    PixelFormat getPixelFormat() const { return format_; }
    bool hasPremultipliedAlpha() const { return premultiplied_; }
    // Bytes of pixels the texture holds: width * height * bytes per pixel.
    size_t byteSize() const;
    const std::string& getName() const { return name_; }

    // Replaces the pixels with an image of the same size and format (labels
    // that redraw their text); false with a log line otherwise.
    bool updateWithImage(const Image& image);

    // For the engine's reset: forgets every device without destroying
    // anything on it (the textures still alive turn invalid).
    static void detachAllFromDevices();

    // The tie to a device, shared by the textures made on it: the device
    // is forgotten when it goes away.
    struct DeviceLease {
        RenderDevice* device = nullptr;
    };

private:
    Texture() = default;
    // `taken` is `image` when the device may take its pixels.
    static Texture* create(const Image& image, Image* taken, const std::string& name);

    std::shared_ptr<DeviceLease> lease_;
    TextureId id_ = 0;
    int width_ = 0, height_ = 0;
    PixelFormat format_ = PixelFormat::RGBA8888;
    bool premultiplied_ = false;
    float contentScale_ = 1;
    std::string name_;
};

}  // namespace engine
