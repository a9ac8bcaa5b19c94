#pragma once
// What a program without the engine does with the game's pictures: decode a
// JPEG, or inflate a "CCZ!" container, straight into a buffer of its own.
// The ratio benchmarks measure the engine's readers against these.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdio>

#include <jpeglib.h>
#include <zlib.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace bench {

// Decodes to RGB; gives the decoded size.
inline size_t plainJpeg(const std::vector<uint8_t>& bytes) {
    jpeg_decompress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_decompress(&c);
    jpeg_mem_src(&c, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&c, TRUE);
    c.out_color_space = JCS_RGB;
    jpeg_start_decompress(&c);
    const size_t stride = size_t(c.output_width) * 3;
    std::unique_ptr<uint8_t[]> pixels(new uint8_t[stride * c.output_height]);
    while (c.output_scanline < c.output_height) {
        JSAMPROW row = pixels.get() + size_t(c.output_scanline) * stride;
        jpeg_read_scanlines(&c, &row, 1);
    }
    jpeg_finish_decompress(&c);
    jpeg_destroy_decompress(&c);
    benchmark::DoNotOptimize(pixels.get());
    return stride * c.output_height;
}

// Inflates the body of a "CCZ!" file (16-byte header, big-endian size at 12);
// gives the inflated size, 0 for a file shorter than its header.
inline size_t plainInflate(const std::vector<uint8_t>& ccz) {
    if (ccz.size() < 16) return 0;
    const size_t size = size_t(ccz[12]) << 24 | size_t(ccz[13]) << 16 | size_t(ccz[14]) << 8 | ccz[15];
    std::unique_ptr<uint8_t[]> out(new uint8_t[size]);
    z_stream zs{};
    inflateInit(&zs);
    zs.next_in = const_cast<Bytef*>(ccz.data() + 16);
    zs.avail_in = uInt(ccz.size() - 16);
    zs.next_out = out.get();
    zs.avail_out = uInt(size);
    inflate(&zs, Z_FINISH);
    inflateEnd(&zs);
    benchmark::DoNotOptimize(out.get());
    return size;
}

}  // namespace bench
