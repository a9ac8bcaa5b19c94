/*
 * Manages cairo image surfaces and moves pictures between memory and files. Operations that make a
 * new picture draw through a Painter with the SOURCE operator, so alpha is copied rather than
 * blended. Operations that read pixels go through PixelView, which sees 32-bit premultiplied words
 * with alpha in the top byte. PNG output first converts these to straight alpha, while JPEG output
 * takes the colour bytes directly. The file writers create missing folders and treat a failed
 * close as a failed write.
 */
#include "Surface.h"

#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace assetgen {

// Sizes below one are raised to one, so a request for 0x5 yields a 1x5 picture. Cairo reports
// failure through an error surface rather than a null pointer, hence the status check.
Surface::Surface(int width, int height)
    : s_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, width), std::max(1, height))) {
    if (cairo_surface_status(s_) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot create a picture of " + std::to_string(width) + "x" + std::to_string(height));
}

Surface::~Surface() {
    if (s_) cairo_surface_destroy(s_);
}

// The old surface is released and the source left null, so one owner remains. Without the
// self-assignment test the object would destroy its own picture and end up empty.
Surface& Surface::operator=(Surface&& o) noexcept {
    if (this != &o) {
        if (s_) cairo_surface_destroy(s_);
        s_ = o.s_;
        o.s_ = nullptr;
    }
    return *this;
}

int Surface::width() const { return s_ ? cairo_image_surface_get_width(s_) : 0; }
int Surface::height() const { return s_ ? cairo_image_surface_get_height(s_) : 0; }

// A deep copy with pixels of its own, made explicit because the copy constructor is deleted. The
// painter is still alive at the return, but its context holds its own reference to the cairo
// surface, so moving the result out is fine.
Surface Surface::clone() const {
    Surface out(width(), height());
    Painter p(out);
    cairo_set_source_surface(p, s_, 0, 0);
    cairo_set_operator(p, CAIRO_OPERATOR_SOURCE);
    cairo_paint(p);
    return out;
}

Surface resized(const Surface& src, int w, int h) {
    Surface out(w, h);
    Painter p(out);
    // The scale must be set before the source, because cairo fixes the source's position with the
    // transform in force at that moment. Going from 200 to 50 pixels wide gives a factor of 0.25.
    cairo_scale(p, static_cast<double>(w) / src.width(), static_cast<double>(h) / src.height());
    cairo_set_source_surface(p, src.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(p), CAIRO_FILTER_GOOD);
    // Edge pixels are repeated beyond the border. Otherwise the filter would mix in transparent
    // pixels there and leave the picture's rim half see-through.
    cairo_pattern_set_extend(cairo_get_source(p), CAIRO_EXTEND_PAD);
    cairo_set_operator(p, CAIRO_OPERATOR_SOURCE);
    cairo_paint(p);
    return out;
}

Surface cropped(const Surface& src, IntRect r) {
    Surface out(r.w, r.h);
    Painter p(out);
    // The negative offset brings the rectangle's corner to the origin: with r.x = 10 and r.y = 20,
    // source pixel (10,20) lands on (0,0). Any part of r outside the source comes out transparent.
    cairo_set_source_surface(p, src.get(), -r.x, -r.y);
    cairo_set_operator(p, CAIRO_OPERATOR_SOURCE);
    cairo_paint(p);
    return out;
}

namespace {
// A borrowed, read-only look at a surface's memory; it must not outlive the surface, and drawing
// done afterwards needs a new view.
struct PixelView {
    const unsigned char* data;
    int stride, w, h;
    explicit PixelView(const Surface& s) {
        // Cairo may still hold pending drawing; the flush brings it into memory before the pointer
        // is used.
        cairo_surface_flush(s.get());
        data = cairo_image_surface_get_data(s.get());
        stride = cairo_image_surface_get_stride(s.get());
        w = s.width();
        h = s.height();
    }
    // The stride counts bytes and may exceed w * 4, so rows have to be found through it.
    // Coordinates are not checked. Reading whole native words puts alpha in the top byte on either
    // byte order.
    std::uint32_t at(int x, int y) const {
        return *reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride + x * 4);
    }
};
}  // namespace

IntRect alphaBounds(const Surface& src, int threshold) {
    PixelView v(src);
    // The bounds start inverted, so the first hit sets all four and an untouched x1 of -1 means
    // that no pixel passed.
    int x0 = v.w, y0 = v.h, x1 = -1, y1 = -1;
    for (int y = 0; y < v.h; ++y)
        for (int x = 0; x < v.w; ++x)
            if (static_cast<int>(v.at(x, y) >> 24) > threshold) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) return {};
    // Both ends are inclusive, hence the +1: columns 3 to 7 give a width of 5.
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// Measures coverage in units of opaque pixels: an opaque 10x10 picture gives 100, and the same
// picture at alpha 51 gives 20.
double alphaSum(const Surface& src) {
    PixelView v(src);
    double sum = 0;
    for (int y = 0; y < v.h; ++y)
        for (int x = 0; x < v.w; ++x) sum += (v.at(x, y) >> 24) / 255.0;
    return sum;
}

std::vector<std::uint8_t> straightRgba(const Surface& src) {
    PixelView v(src);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(v.w) * v.h * 4);
    for (int y = 0; y < v.h; ++y)
        for (int x = 0; x < v.w; ++x) {
            std::uint32_t px = v.at(x, y);
            unsigned a = px >> 24, r = (px >> 16) & 255, g = (px >> 8) & 255, b = px & 255;
            std::uint8_t* o = &out[(static_cast<std::size_t>(y) * v.w + x) * 4];
            if (a) {
                // Undoes the premultiplication with rounding: r = 64 at a = 128 gives (16320 + 64)
                // / 128 = 128. The clamp handles a channel above its alpha: 11 at alpha 10 gives
                // 281, which would wrap to 25 in a byte.
                o[0] = static_cast<std::uint8_t>(std::min(255u, (r * 255 + a / 2) / a));
                o[1] = static_cast<std::uint8_t>(std::min(255u, (g * 255 + a / 2) / a));
                o[2] = static_cast<std::uint8_t>(std::min(255u, (b * 255 + a / 2) / a));
            } else {
                o[0] = o[1] = o[2] = 0;
            }
            o[3] = static_cast<std::uint8_t>(a);
        }
    // Bleed colour into the transparent border, two pixels deep.
    std::vector<std::uint8_t> coloured(static_cast<std::size_t>(v.w) * v.h);
    // Tracks which pixels have a usable colour, separately from alpha. Filled border pixels are
    // marked here but keep alpha 0, which lets the second pass build on the first.
    for (std::size_t i = 0; i < coloured.size(); ++i) coloured[i] = out[i * 4 + 3] != 0;
    struct Update {
        std::size_t i;
        std::uint8_t r, g, b;
    };
    // Results are held back until the scan ends, so a pass sees only colours that existed before
    // it. Writing at once would smear colour right and down along the scan.
    std::vector<Update> updates;
    for (int pass = 0; pass < 2; ++pass) {
        updates.clear();
        for (int y = 0; y < v.h; ++y) {
            const std::uint8_t* row = &coloured[static_cast<std::size_t>(y) * v.w];
            const std::uint8_t* up = y > 0 ? row - v.w : nullptr;
            const std::uint8_t* down = y + 1 < v.h ? row + v.w : nullptr;
            for (int x = 0; x < v.w; ++x) {
                if (row[x]) continue;
                // An edge neighbour is required, though the average below also takes diagonal
                // ones. That neighbour guarantees n is at least 1 for the division. A pixel
                // touched only at a corner has to wait for the next pass.
                bool near = (x > 0 && row[x - 1]) || (x + 1 < v.w && row[x + 1]) || (up && up[x]) || (down && down[x]);
                if (!near) continue;
                unsigned sr = 0, sg = 0, sb = 0, n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= v.w || ny >= v.h) continue;
                        std::size_t j = static_cast<std::size_t>(ny) * v.w + nx;
                        if (!coloured[j]) continue;
                        sr += out[j * 4];
                        sg += out[j * 4 + 1];
                        sb += out[j * 4 + 2];
                        ++n;
                    }
                updates.push_back({static_cast<std::size_t>(y) * v.w + x, static_cast<std::uint8_t>(sr / n),
                                   static_cast<std::uint8_t>(sg / n), static_cast<std::uint8_t>(sb / n)});
            }
        }
        for (const Update& u : updates) {
            out[u.i * 4] = u.r;
            out[u.i * 4 + 1] = u.g;
            out[u.i * 4 + 2] = u.b;
            coloured[u.i] = 1;
        }
    }
    return out;
}

namespace {
// Owns the C file handle so that it is closed when an exception unwinds. On the normal path
// close() must be called, since the destructor cannot report an error.
struct File {
    std::FILE* f;
    explicit File(const std::filesystem::path& p) {
        std::filesystem::create_directories(p.parent_path());
        f = std::fopen(p.c_str(), "wb");
        if (!f) throw std::runtime_error("cannot write " + p.string());
    }
    ~File() {
        if (f) std::fclose(f);
    }
    void close(const std::filesystem::path& p) {
        int rc = std::fclose(f);
        // Cleared before the throw; otherwise the destructor would close the same handle again.
        f = nullptr;
        if (rc != 0) throw std::runtime_error("cannot write " + p.string());
    }
};
}  // namespace

void writePng(const Surface& src, const std::filesystem::path& path) {
    std::vector<std::uint8_t> rgba = straightRgba(src);
    const int w = src.width(), h = src.height();
    File file(path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng could not start for " + path.string());
    }
    // Libpng reports errors by jumping back here, which then becomes an exception. The pixel
    // buffer and the file are created before this point, so the throw destroys them properly.
    // Objects with destructors must not be created between here and the last png call, because a
    // jump would skip them.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng failed writing " + path.string());
    }
    png_init_io(png, file.f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) png_write_row(png, &rgba[static_cast<std::size_t>(y) * w * 4]);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    file.close(path);
}

void writeJpeg(const Surface& src, const std::filesystem::path& path, int quality) {
    PixelView v(src);
    File file(path);
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file.f);
    cinfo.image_width = static_cast<JDIMENSION>(v.w);
    cinfo.image_height = static_cast<JDIMENSION>(v.h);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set first. Quality and coding
    // options follow, as this call would reset them.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    // Computes Huffman tables for this picture, which gives a smaller file with the same pixels at
    // the cost of extra work.
    cinfo.optimize_coding = TRUE;
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(static_cast<std::size_t>(v.w) * 3);
    // The library advances next_scanline as it takes a row, so the loop has no counter of its own
    // and one row buffer is enough.
    while (cinfo.next_scanline < cinfo.image_height) {
        int y = static_cast<int>(cinfo.next_scanline);
        for (int x = 0; x < v.w; ++x) {
            std::uint32_t px = v.at(x, y);  // opaque pictures: premultiplied equals straight
            row[x * 3] = static_cast<unsigned char>((px >> 16) & 255);
            row[x * 3 + 1] = static_cast<unsigned char>((px >> 8) & 255);
            row[x * 3 + 2] = static_cast<unsigned char>(px & 255);
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    // Writes out the remaining compressed data, so it has to come before the file is closed.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    file.close(path);
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so testing the stream afterwards catches a failed open, write or
    // flush with one check.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    writeFile(path, std::string(bytes.begin(), bytes.end()));
}

}  // namespace assetgen
