#pragma once
// Decoded pixels in memory, as the decoders produce them and as textures are
// made from them. Pixel rows run top to bottom; alpha is straight (not
// premultiplied) unless `premultipliedAlpha` says otherwise.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>
#include <string>
#include <utility>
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

// An allocator like std::allocator (the memory comes from operator new),
// except that an element made without a value is default-initialised: for
// bytes that means left as they are, not zeroed. A decoder writes every
// byte of its picture itself, and zero-filling the buffer first costs a
// pass over tens of megabytes of fresh pages at a launch.
template <class T>
struct DefaultInitAllocator {
    using value_type = T;
    DefaultInitAllocator() = default;
    template <class U>
    DefaultInitAllocator(const DefaultInitAllocator<U>&) noexcept {}
    T* allocate(size_t n) { return std::allocator<T>().allocate(n); }
    void deallocate(T* p, size_t n) noexcept { std::allocator<T>().deallocate(p, n); }
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    template <class U>
    bool operator==(const DefaultInitAllocator<U>&) const noexcept {
        return true;
    }
};

// Pixel bytes. Unlike a std::vector<uint8_t>, resize(n) and PixelBuffer(n)
// leave the new bytes unwritten (indeterminate): whoever makes a buffer that
// way writes every byte, or throws the image away. For zeroed bytes:
// resize(n, 0), assign(n, 0).
//
// A copy is one memcpy: the standard library copies a vector with an
// allocator of its own byte by byte, several times slower on a picture.
class PixelBuffer : public std::vector<uint8_t, DefaultInitAllocator<uint8_t>> {
    using Base = std::vector<uint8_t, DefaultInitAllocator<uint8_t>>;

public:
    using Base::Base;
    PixelBuffer() = default;
    PixelBuffer(const PixelBuffer& other) : Base() { copyFrom(other); }
    PixelBuffer(PixelBuffer&&) = default;
    PixelBuffer& operator=(const PixelBuffer& other) {
        if (this != &other) copyFrom(other);
        return *this;
    }
    PixelBuffer& operator=(PixelBuffer&&) = default;
    PixelBuffer& operator=(std::initializer_list<uint8_t> bytes) {
        Base::operator=(bytes);
        return *this;
    }

private:
    void copyFrom(const PixelBuffer& other) {
        clear();  // a buffer that has to grow carries nothing over
        resize(other.size());
        if (!other.empty()) std::memcpy(data(), other.data(), other.size());
    }
};

int bytesPerPixel(PixelFormat format);
const char* pixelFormatName(PixelFormat format);

struct Image {
    int width = 0;
    int height = 0;
    PixelFormat format = PixelFormat::RGBA8888;
    bool premultipliedAlpha = false;
    PixelBuffer pixels;  // width * height * bytesPerPixel(format), tightly packed

    bool empty() const { return width <= 0 || height <= 0 || pixels.empty(); }
    size_t byteSize() const { return pixels.size(); }
};

// Converts any format to RGBA8888 (a copy); RGBA8888 input is returned as is.
Image toRGBA8888(const Image& image);

// Writes an RGBA8888 or RGB888 image as PNG; false with a log line on failure.
bool savePng(const Image& image, const std::string& path);

}  // namespace engine
