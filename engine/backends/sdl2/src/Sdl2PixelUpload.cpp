/*
 * Maps the engine's pixel formats to SDL's and converts images to straight-alpha RGBA bytes for
 * textures that can't take them as they are. convertToRgba8888() expands the one- and two-byte
 * formats itself, leaves the others to SDL, and divides out premultiplied alpha last.
 */
#include "Sdl2PixelUpload.h"

#include <SDL.h>

namespace engine::sdl2 {

uint32_t sdlFormatOf(PixelFormat format) {
    switch (format) {
        case PixelFormat::RGBA8888: return SDL_PIXELFORMAT_RGBA32;
        case PixelFormat::RGB888: return SDL_PIXELFORMAT_RGB24;
        case PixelFormat::RGBA4444: return SDL_PIXELFORMAT_RGBA4444;
        case PixelFormat::RGBA5551: return SDL_PIXELFORMAT_RGBA5551;
        case PixelFormat::RGB565: return SDL_PIXELFORMAT_RGB565;
        case PixelFormat::A8:
        case PixelFormat::I8:
        case PixelFormat::AI88: return SDL_PIXELFORMAT_UNKNOWN;
    }
    // Reached only by a value outside the enum; it is treated like a format SDL lacks.
    return SDL_PIXELFORMAT_UNKNOWN;
}

bool hasAlpha(PixelFormat format) {
    switch (format) {
        case PixelFormat::RGBA8888:
        case PixelFormat::RGBA4444:
        case PixelFormat::RGBA5551:
        case PixelFormat::A8:
        case PixelFormat::AI88: return true;
        case PixelFormat::RGB888:
        case PixelFormat::RGB565:
        case PixelFormat::I8: return false;
    }
    return false;
}

namespace {

// Divides colour by alpha, rounding to nearest: a 64 at alpha 128 becomes (16320 + 64) / 128 =
// 128. Alpha 0 is skipped because it can't be a divisor, and 255 because nothing would change.
void unpremultiply(PixelBuffer& rgba) {
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        unsigned a = rgba[i + 3];
        if (a == 0 || a == 255) continue;
        for (size_t c = 0; c < 3; ++c) {
            unsigned v = (rgba[i + c] * 255u + a / 2) / a;
            // A colour above its alpha isn't valid premultiplied data and would overflow the byte:
            // 200 at alpha 100 gives 510, held at 255.
            rgba[i + c] = uint8_t(v > 255 ? 255 : v);
        }
    }
}

}  // namespace

// The image must already hold the bytes its size and format promise, because the loops read
// without checking.
bool convertToRgba8888(const Image& image, PixelBuffer& out) {
    const size_t count = size_t(image.width) * size_t(image.height);
    out.resize(count * 4);
    const uint8_t* src = image.pixels.data();
    uint8_t* dst = out.data();
    switch (image.format) {
        case PixelFormat::A8:
            for (size_t i = 0; i < count; ++i, dst += 4) {
                // Coverage without colour becomes white, so the vertex colour alone tints it.
                dst[0] = dst[1] = dst[2] = 255;
                dst[3] = src[i];
            }
            break;
        case PixelFormat::I8:
            for (size_t i = 0; i < count; ++i, dst += 4) {
                dst[0] = dst[1] = dst[2] = src[i];
                dst[3] = 255;
            }
            break;
        case PixelFormat::AI88:  // luminance byte, then alpha byte
            for (size_t i = 0; i < count; ++i, dst += 4) {
                dst[0] = dst[1] = dst[2] = src[2 * i];
                dst[3] = src[2 * i + 1];
            }
            break;
        default: {
            const int bpp = bytesPerPixel(image.format);
            // Both pitches are the plain row width, so neither side has padding between rows.
            if (SDL_ConvertPixels(image.width, image.height, sdlFormatOf(image.format), src, image.width * bpp,
                                  SDL_PIXELFORMAT_RGBA32, dst, image.width * 4) != 0)
                return false;
        }
    }
    if (image.premultipliedAlpha && hasAlpha(image.format)) unpremultiply(out);
    return true;
}

}  // namespace engine::sdl2
