#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/ImageDecoder.h"
#include "engine/Log.h"

namespace engine {

namespace {

// Deflate cannot expand data by more than about 1032:1.
constexpr size_t kMaxDeflateRatio = 1032;
// No single allocation of libpng's may pass a file's limit: 1 MiB (rows and
// zlib state are small) plus what deflate can make of the file's bytes
// (chunk buffers are at most the file, decompressed text and profiles at
// most that), and never more than this.
constexpr size_t kMaxPngAllocation = size_t(64) << 20;
constexpr png_uint_32 kMaxAncillaryChunks = 128;

// libpng reports errors by longjmp; everything the jump must find intact
// lives in this struct, which outlives the setjmp frame.
struct PngReadJob {
    std::jmp_buf jump;
    char message[200] = {};
    std::span<const uint8_t> bytes;
    size_t pos = 0;
    Image image;
    std::vector<png_bytep> rows;
    size_t allocationLimit = 0;
};

void errorFn(png_structp png, png_const_charp message) {
    auto* job = static_cast<PngReadJob*>(png_get_error_ptr(png));
    std::snprintf(job->message, sizeof job->message, "%s", message ? message : "libpng error");
    std::longjmp(job->jump, 1);
}
void warningFn(png_structp, png_const_charp) {}

// libpng sizes some buffers from declared chunk lengths and only warns when
// one is too large, so every allocation it makes is bounded here: a refused
// one reads as "out of memory" and the chunk or the file is dropped.
png_voidp mallocFn(png_structp png, png_alloc_size_t size) {
    auto* job = static_cast<PngReadJob*>(png_get_mem_ptr(png));
    if (size > job->allocationLimit) return nullptr;
    return std::malloc(size);
}
void freeFn(png_structp, png_voidp p) { std::free(p); }

// The smallest inflated size of the picture's rows (without filter bytes,
// so also a bound for interlaced files).
uint64_t leastRawBytes(png_uint_32 width, png_uint_32 height, int bitDepth, int colorType) {
    int samples = 1;
    switch (colorType) {
        case PNG_COLOR_TYPE_GRAY_ALPHA: samples = 2; break;
        case PNG_COLOR_TYPE_RGB: samples = 3; break;
        case PNG_COLOR_TYPE_RGB_ALPHA: samples = 4; break;
        default: break;
    }
    const uint64_t rowBits = uint64_t(width) * uint64_t(samples) * uint64_t(bitDepth);
    return (rowBits + 7) / 8 * height;
}

void readFn(png_structp png, png_bytep out, png_size_t length) {
    auto* job = static_cast<PngReadJob*>(png_get_io_ptr(png));
    if (length > job->bytes.size() - job->pos) png_error(png, "the file is truncated");
    std::memcpy(out, job->bytes.data() + job->pos, length);
    job->pos += length;
}

// Returns false with job.message set; job.image holds the result on success.
bool runPngRead(PngReadJob& job) {
    job.allocationLimit = std::min(kMaxPngAllocation, (size_t(1) << 20) + job.bytes.size() * kMaxDeflateRatio);
    png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &job, errorFn, warningFn, &job, mallocFn, freeFn);
    if (!png) {
        std::snprintf(job.message, sizeof job.message, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        std::snprintf(job.message, sizeof job.message, "out of memory");
        return false;
    }
    if (setjmp(job.jump)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
    png_set_chunk_malloc_max(png, job.allocationLimit);
    png_set_chunk_cache_max(png, kMaxAncillaryChunks);
    png_set_read_fn(png, &job, readFn);
    png_read_info(png, info);

    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);
    // png_read_info stops at the first IDAT: the compressed rows are at most
    // what is left of the file, and they can't inflate beyond deflate's ratio.
    const uint64_t compressed = job.bytes.size() - job.pos;
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (bitDepth == 16) png_set_scale_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    const png_byte channels = png_get_channels(png, info);
    if (channels != 3 && channels != 4) png_error(png, "unexpected channel count after expansion");
    const size_t stride = size_t(width) * channels;
    if (stride * height > kMaxImageBytes) png_error(png, "the picture is larger than the pixel limit");
    if (png_get_rowbytes(png, info) != stride) png_error(png, "unexpected row size after expansion");
    if (leastRawBytes(width, height, bitDepth, colorType) > compressed * kMaxDeflateRatio + 4096)
        png_error(png, "the file is too short to hold its pixels");

    job.image.width = int(width);
    job.image.height = int(height);
    job.image.format = channels == 4 ? PixelFormat::RGBA8888 : PixelFormat::RGB888;
    job.image.pixels.resize(stride * height);  // not zeroed: png_read_image fills every row, or fails
    job.rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) job.rows[y] = job.image.pixels.data() + size_t(y) * stride;
    png_read_image(png, job.rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

std::optional<Image> decodePng(std::span<const uint8_t> bytes, std::string_view name) {
    const std::string n = name.empty() ? "(data)" : std::string(name);
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
        logLine("image", "Can't read %s: not a PNG file", n.c_str());
        return std::nullopt;
    }
    auto job = std::make_unique<PngReadJob>();
    job->bytes = bytes;
    if (!runPngRead(*job)) {
        logLine("image", "Can't read %s: PNG error: %s", n.c_str(), job->message);
        return std::nullopt;
    }
    return std::move(job->image);
}

}  // namespace engine
