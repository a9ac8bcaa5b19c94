#include "engine/Image.h"

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "engine/Log.h"

namespace engine {

int bytesPerPixel(PixelFormat format) {
    switch (format) {
        case PixelFormat::RGBA8888: return 4;
        case PixelFormat::RGB888: return 3;
        case PixelFormat::RGBA4444:
        case PixelFormat::RGBA5551:
        case PixelFormat::RGB565:
        case PixelFormat::AI88: return 2;
        case PixelFormat::A8:
        case PixelFormat::I8: return 1;
    }
    return 4;
}

const char* pixelFormatName(PixelFormat format) {
    switch (format) {
        case PixelFormat::RGBA8888: return "RGBA8888";
        case PixelFormat::RGB888: return "RGB888";
        case PixelFormat::RGBA4444: return "RGBA4444";
        case PixelFormat::RGBA5551: return "RGBA5551";
        case PixelFormat::RGB565: return "RGB565";
        case PixelFormat::A8: return "A8";
        case PixelFormat::I8: return "I8";
        case PixelFormat::AI88: return "AI88";
    }
    return "unknown";
}

namespace {

// 16-bit formats hold each pixel as a little-endian 16-bit word, the layout
// that GL's packed pixel types expect on our targets.
inline uint16_t word16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint8_t expand4(unsigned v) { return uint8_t(v * 17); }
inline uint8_t expand5(unsigned v) { return uint8_t((v << 3) | (v >> 2)); }
inline uint8_t expand6(unsigned v) { return uint8_t((v << 2) | (v >> 4)); }

}  // namespace

// A8 becomes white with that alpha (an alpha-only texture is tinted by the
// vertex colour); I8 becomes opaque grey; AI88 grey with alpha.
Image toRGBA8888(const Image& image) {
    if (image.format == PixelFormat::RGBA8888) return image;
    Image out;
    out.width = image.width;
    out.height = image.height;
    out.format = PixelFormat::RGBA8888;
    out.premultipliedAlpha = image.premultipliedAlpha;
    const size_t count = size_t(std::max(image.width, 0)) * size_t(std::max(image.height, 0));
    const int inBpp = bytesPerPixel(image.format);
    if (image.pixels.size() < count * size_t(inBpp)) {
        logLine("image", "Can't convert a %s image of %dx%d: it holds %zu bytes, not %zu",
                pixelFormatName(image.format), image.width, image.height, image.pixels.size(), count * size_t(inBpp));
        return {};
    }
    out.pixels.resize(count * 4);
    const uint8_t* s = image.pixels.data();
    uint8_t* d = out.pixels.data();
    for (size_t i = 0; i < count; ++i, s += inBpp, d += 4) {
        switch (image.format) {
            case PixelFormat::RGB888:
                d[0] = s[0];
                d[1] = s[1];
                d[2] = s[2];
                d[3] = 255;
                break;
            case PixelFormat::RGBA4444: {
                unsigned v = word16(s);
                d[0] = expand4(v >> 12);
                d[1] = expand4((v >> 8) & 15);
                d[2] = expand4((v >> 4) & 15);
                d[3] = expand4(v & 15);
                break;
            }
            case PixelFormat::RGBA5551: {
                unsigned v = word16(s);
                d[0] = expand5(v >> 11);
                d[1] = expand5((v >> 6) & 31);
                d[2] = expand5((v >> 1) & 31);
                d[3] = (v & 1) ? 255 : 0;
                break;
            }
            case PixelFormat::RGB565: {
                unsigned v = word16(s);
                d[0] = expand5(v >> 11);
                d[1] = expand6((v >> 5) & 63);
                d[2] = expand5(v & 31);
                d[3] = 255;
                break;
            }
            case PixelFormat::A8:
                d[0] = d[1] = d[2] = 255;
                d[3] = s[0];
                break;
            case PixelFormat::I8:
                d[0] = d[1] = d[2] = s[0];
                d[3] = 255;
                break;
            case PixelFormat::AI88:
                d[0] = d[1] = d[2] = s[0];
                d[3] = s[1];
                break;
            case PixelFormat::RGBA8888: std::memcpy(d, s, 4); break;
        }
    }
    return out;
}

namespace {

struct PngWriteError {
    std::jmp_buf jump;
    char message[200] = {};
};

void pngWriteErrorFn(png_structp png, png_const_charp message) {
    auto* err = static_cast<PngWriteError*>(png_get_error_ptr(png));
    std::snprintf(err->message, sizeof err->message, "%s", message ? message : "libpng error");
    std::longjmp(err->jump, 1);
}
void pngWriteWarningFn(png_structp, png_const_charp) {}

// Everything that setjmp must not see change lives behind this pointer.
struct PngWriteJob {
    const Image* image = nullptr;
    FILE* file = nullptr;
    std::vector<png_bytep> rows;
};

bool writePngRows(PngWriteJob& job, PngWriteError& err) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &err, pngWriteErrorFn, pngWriteWarningFn);
    if (!png) {
        std::snprintf(err.message, sizeof err.message, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        std::snprintf(err.message, sizeof err.message, "out of memory");
        return false;
    }
    if (setjmp(err.jump)) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    const Image& img = *job.image;
    png_init_io(png, job.file);
    png_set_IHDR(png, info, png_uint_32(img.width), png_uint_32(img.height), 8,
                 img.format == PixelFormat::RGB888 ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, job.rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// PNG holds straight alpha, so premultiplied pixels are divided back out.
void unpremultiply(Image& img) {
    for (size_t i = 0; i + 3 < img.pixels.size(); i += 4) {
        unsigned a = img.pixels[i + 3];
        if (a == 0 || a == 255) continue;
        for (int c = 0; c < 3; ++c) img.pixels[i + c] = uint8_t(std::min(255u, (img.pixels[i + c] * 255u + a / 2) / a));
    }
    img.premultipliedAlpha = false;
}

}  // namespace

// Writes "<path>.tmp" and renames it over `path`, so that a failure never
// leaves a half-written picture behind. Formats other than RGBA8888 and
// RGB888 are converted to RGBA8888 first.
bool savePng(const Image& image, const std::string& path) {
    if (image.empty() || image.width > 1000000 || image.height > 1000000) {
        logLine("image", "Can't save %s: the image is empty", path.c_str());
        return false;
    }
    Image converted;
    const Image* src = &image;
    if (image.format != PixelFormat::RGBA8888 && image.format != PixelFormat::RGB888) {
        converted = toRGBA8888(image);
        if (converted.empty()) return false;
        src = &converted;
    }
    if (src->premultipliedAlpha && src->format == PixelFormat::RGBA8888) {
        if (src != &converted) converted = *src;
        unpremultiply(converted);
        src = &converted;
    }
    const size_t stride = size_t(src->width) * size_t(bytesPerPixel(src->format));
    if (src->pixels.size() < stride * size_t(src->height)) {
        logLine("image", "Can't save %s: the image holds %zu bytes, not %zu", path.c_str(), src->pixels.size(),
                stride * size_t(src->height));
        return false;
    }
    const std::string tmp = path + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        logLine("image", "Can't save %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    PngWriteJob job;
    job.image = src;
    job.file = f;
    job.rows.resize(size_t(src->height));
    for (int y = 0; y < src->height; ++y)
        job.rows[size_t(y)] = const_cast<png_bytep>(src->pixels.data() + size_t(y) * stride);
    PngWriteError err;
    bool ok = writePngRows(job, err);
    if (std::fflush(f) != 0) ok = false;
    if (std::fclose(f) != 0) ok = false;
    if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::snprintf(err.message, sizeof err.message, "%s", std::strerror(errno));
        ok = false;
    }
    if (!ok) {
        std::remove(tmp.c_str());
        logLine("image", "Can't save %s: %s", path.c_str(), err.message[0] ? err.message : "write error");
    }
    return ok;
}

}  // namespace engine
