// A cairo image surface with value semantics of a unique owner, plus the
// picture operations the generator needs: scaling, cropping, straight-alpha
// pixel access, PNG and JPEG files.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace assetgen {

struct IntRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
};

class Surface {
public:
    Surface() = default;
    Surface(int width, int height);
    explicit Surface(cairo_surface_t* adopt) : s_(adopt) {}
    ~Surface();
    Surface(Surface&& o) noexcept : s_(o.s_) { o.s_ = nullptr; }
    Surface& operator=(Surface&& o) noexcept;
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    cairo_surface_t* get() const { return s_; }
    bool valid() const { return s_ != nullptr; }
    int width() const;
    int height() const;
    Surface clone() const;

private:
    cairo_surface_t* s_ = nullptr;
};

// A drawing context on a surface, destroyed with the object.
class Painter {
public:
    explicit Painter(const Surface& s) : cr_(cairo_create(s.get())) {}
    ~Painter() { cairo_destroy(cr_); }
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;
    cairo_t* operator*() const { return cr_; }
    operator cairo_t*() const { return cr_; }

private:
    cairo_t* cr_;
};

// Scales a picture to exactly w x h with a good (box) filter.
Surface resized(const Surface& src, int w, int h);
// Copies a rectangle out of a picture.
Surface cropped(const Surface& src, IntRect r);
// The smallest rectangle holding every pixel whose alpha exceeds the threshold.
IntRect alphaBounds(const Surface& src, int threshold = 8);
// Straight (not premultiplied) RGBA bytes, rows top first. Fully transparent
// pixels take the colour of an opaque neighbour so filtering shows no dark fringe.
std::vector<std::uint8_t> straightRgba(const Surface& src);
// Sum of alpha (0..1) over all pixels.
double alphaSum(const Surface& src);

void writePng(const Surface& src, const std::filesystem::path& path);
void writeJpeg(const Surface& src, const std::filesystem::path& path, int quality = 88);

// Writes bytes to a file, creating its folders; throws on failure.
void writeFile(const std::filesystem::path& path, const std::string& bytes);
void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace assetgen
