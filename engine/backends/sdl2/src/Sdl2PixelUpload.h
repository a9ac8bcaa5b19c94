#pragma once
// How the engine's pixel formats meet SDL's: the SDL format with the same
// memory layout, and the conversion to RGBA8888 for what a renderer can't store.

#include <cstddef>
#include <cstdint>

#include "engine/Image.h"

namespace engine::sdl2 {

// The SDL pixel format laid out like `format` in memory, or
// SDL_PIXELFORMAT_UNKNOWN for the formats SDL has no equivalent of (A8, I8,
// AI88). RGBA8888 and RGB888 are byte orders (r first); the 16-bit formats
// are 16-bit values in the machine's byte order, r in the top bits.
uint32_t sdlFormatOf(PixelFormat format);

// Whether the format carries alpha (premultiplied alpha only matters there).
bool hasAlpha(PixelFormat format);

// Converts `image` to RGBA8888 (bytes r, g, b, a; rows tightly packed) into
// `out`; premultiplied alpha is divided out, so the result is straight alpha.
// False when SDL can't convert it (`out` then holds undefined bytes).
bool convertToRgba8888(const Image& image, PixelBuffer& out);

}  // namespace engine::sdl2
