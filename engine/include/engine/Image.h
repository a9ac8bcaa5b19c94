#pragma once
// Decoded pixels in memory, as the decoders produce them and as textures are
// made from them. Pixel rows run top to bottom; alpha is straight (not
// premultiplied) unless `premultipliedAlpha` says otherwise.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class PixelFormat : uint8_t {
    RGBA8888,  // 4 bytes: r, g, b, a
    RGB888,    // 3 bytes
    RGBA4444,  // 16-bit, r in the top nibble
    RGBA5551,  // 16-bit
    RGB565,    // 16-bit
    A8,        // alpha only
    I8,        // luminance only
    AI88,      // luminance + alpha
};

int bytesPerPixel(PixelFormat format);
const char* pixelFormatName(PixelFormat format);

struct Image {
    int width = 0;
    int height = 0;
    PixelFormat format = PixelFormat::RGBA8888;
    bool premultipliedAlpha = false;
    std::vector<uint8_t> pixels;  // width * height * bytesPerPixel(format), tightly packed

    bool empty() const { return width <= 0 || height <= 0 || pixels.empty(); }
    size_t byteSize() const { return pixels.size(); }
};

// Converts any format to RGBA8888 (a copy); RGBA8888 input is returned as is.
Image toRGBA8888(const Image& image);

// Writes an RGBA8888 or RGB888 image as PNG; false with a log line on failure.
bool savePng(const Image& image, const std::string& path);

}  // namespace engine
