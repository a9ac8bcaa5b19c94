#include <cstddef>
#include <cstdio>
// jpeglib.h needs size_t and FILE declared first.
#include <jerror.h>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/ImageDecoder.h"
#include "engine/Log.h"

namespace engine {

namespace {

// libjpeg reports errors by longjmp; the state the jump must find intact
// lives here, outside the setjmp frame's locals.
struct JpegReadJob {
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr err{};
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX] = {};
    bool truncated = false;
    Image image;
    std::vector<uint8_t> cmykRow;
};

void errorExit(j_common_ptr cinfo) {
    auto* job = static_cast<JpegReadJob*>(cinfo->client_data);
    (*cinfo->err->format_message)(cinfo, job->message);
    std::longjmp(job->jump, 1);
}

// Warnings are dropped, except the two that say the data ended early (at
// the end of the file, or at a marker such as EOI in the middle of a scan):
// a truncated picture is refused rather than shown with the rest made up.
void emitMessage(j_common_ptr cinfo, int level) {
    auto* job = static_cast<JpegReadJob*>(cinfo->client_data);
    if (level < 0) {
        if (cinfo->err->msg_code == JWRN_JPEG_EOF || cinfo->err->msg_code == JWRN_HIT_MARKER) job->truncated = true;
        cinfo->err->num_warnings++;
    }
}

// Huffman-coded scans spend at least one bit on every block they cover, and
// a valid file has at least one scan that covers a whole component (in a
// progressive file a DC scan comes first). So the data left after the
// headers must hold a bit per block of the smallest component; a file that
// can't is refused before libjpeg allocates for the whole picture.
// Arithmetic coding has no such floor and is bounded by the pixel limit only.
const char* implausibleSize(const jpeg_decompress_struct& cinfo) {
    if (cinfo.arith_code) return nullptr;
    if (cinfo.progressive_mode && cinfo.Ss != 0) return "its first scan is not a DC scan";
    uint64_t fewest = UINT64_MAX;
    for (int c = 0; c < cinfo.num_components; ++c) {
        const jpeg_component_info& comp = cinfo.comp_info[c];
        fewest = std::min(fewest, uint64_t(comp.width_in_blocks) * comp.height_in_blocks);
    }
    if (uint64_t(cinfo.src->bytes_in_buffer) * 8 < fewest) return "the file is too short to hold its pixels";
    return nullptr;
}

// Adobe writes CMYK inverted; YCCK arrives here already converted to that.
void cmykToRgb(const uint8_t* cmyk, uint8_t* rgb, size_t count, bool inverted) {
    for (size_t i = 0; i < count; ++i, cmyk += 4, rgb += 3) {
        unsigned c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        rgb[0] = uint8_t((c * k + 127) / 255);
        rgb[1] = uint8_t((m * k + 127) / 255);
        rgb[2] = uint8_t((y * k + 127) / 255);
    }
}

bool runJpegRead(JpegReadJob& job, std::span<const uint8_t> bytes) {
    jpeg_decompress_struct& cinfo = job.cinfo;
    cinfo.client_data = &job;
    cinfo.err = jpeg_std_error(&job.err);
    job.err.error_exit = errorExit;
    job.err.emit_message = emitMessage;
    if (setjmp(job.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.mem->max_memory_to_use = long(kMaxImageBytes) * 3;
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    if (cinfo.image_width == 0 || cinfo.image_height == 0 || cinfo.image_width > JDIMENSION(kMaxImageSide) ||
        cinfo.image_height > JDIMENSION(kMaxImageSide)) {
        std::snprintf(job.message, sizeof job.message, "%ux%u pixels is outside the limit of %d a side",
                      cinfo.image_width, cinfo.image_height, kMaxImageSide);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    if (const char* why = implausibleSize(cinfo)) {
        std::snprintf(job.message, sizeof job.message, "%s", why);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&cinfo);
    const size_t width = cinfo.output_width, height = cinfo.output_height;
    const size_t stride = width * 3;
    if (stride * height > kMaxImageBytes) {
        std::snprintf(job.message, sizeof job.message, "the picture is larger than the pixel limit");
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    job.image.width = int(width);
    job.image.height = int(height);
    job.image.format = PixelFormat::RGB888;
    job.image.pixels.resize(stride * height);  // not zeroed: every row is decoded, or the picture refused
    if (cmyk) job.cmykRow.resize(width * 4);
    // Rows are decoded straight into the Image, several per call.
    constexpr int kBatch = 16;
    JSAMPROW rows[kBatch];
    while (cinfo.output_scanline < cinfo.output_height) {
        const JDIMENSION first = cinfo.output_scanline;
        const int batch = cmyk ? 1 : int(std::min<JDIMENSION>(kBatch, cinfo.output_height - first));
        for (int i = 0; i < batch; ++i) rows[i] = job.image.pixels.data() + size_t(first + JDIMENSION(i)) * stride;
        if (cmyk) rows[0] = job.cmykRow.data();
        if (jpeg_read_scanlines(&cinfo, rows, JDIMENSION(batch)) == 0) break;
        if (cmyk)
            cmykToRgb(job.cmykRow.data(), job.image.pixels.data() + size_t(first) * stride, width,
                      cinfo.saw_Adobe_marker);
        if (job.truncated) break;
    }
    if (job.truncated || cinfo.output_scanline < cinfo.output_height) {
        std::snprintf(job.message, sizeof job.message, "the data ends before the picture does");
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_destroy_decompress(&cinfo);
    return true;
}

}  // namespace

std::optional<Image> decodeJpeg(std::span<const uint8_t> bytes, std::string_view name) {
    const std::string n = name.empty() ? "(data)" : std::string(name);
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) {
        logLine("image", "Can't read %s: not a JPEG file", n.c_str());
        return std::nullopt;
    }
    auto job = std::make_unique<JpegReadJob>();
    if (!runJpegRead(*job, bytes)) {
        logLine("image", "Can't read %s: JPEG error: %s", n.c_str(), job->message);
        return std::nullopt;
    }
    return std::move(job->image);
}

}  // namespace engine
