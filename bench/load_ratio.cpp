// Picture loading through the engine's decoders versus the bare libraries on
// the same bytes: a 2048x1536 JPEG against plain libjpeg-turbo, and 2048x2048
// .pvr.ccz textures (RGBA8888 and RGBA4444) against plain zlib inflate of the
// container's stream. The inputs are made here from synthetic pixels, so the
// benchmark needs no files.
//
// Each pair runs alternately in the same loop; the counters give the mean
// and the best time of each side and their ratios (engine / plain). The goal
// is a ratio of at most 1.10.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdio>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "PlainDecode.h"
#include "engine/ImageDecoder.h"

namespace {

// State of a linear congruential generator that wraps modulo 2^32. Its fixed start makes the
// inputs the same in each run, but the pictures share it: changing how often or in what order
// noise() is called changes the pixels made afterwards.
uint32_t g_seed = 12345;
uint8_t noise() {
    g_seed = g_seed * 1664525u + 1013904223u;
    return uint8_t(g_seed >> 24);
}

// A photograph-like picture: gradients, soft waves and a little grain.
std::vector<uint8_t> photoPixels(int w, int h) {
    std::vector<uint8_t> p(size_t(w) * size_t(h) * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* q = &p[(size_t(y) * size_t(w) + size_t(x)) * 3];
            const double wave = std::sin(x * 0.013) * std::cos(y * 0.017);
            // wave lies in [-1, 1], so the sum can leave the byte range. At x = 2047, w = 2048 the
            // ramp gives 254, a crest adds up to 40 and the grain up to 7: about 301, which a bare
            // cast would wrap to 45, a dark speck in a bright area.
            q[0] = uint8_t(std::clamp(int(x * 255 / w + wave * 40) + (noise() & 7), 0, 255));
            q[1] = uint8_t(std::clamp(int(y * 255 / h - wave * 30) + (noise() & 7), 0, 255));
            q[2] = uint8_t(std::clamp(int(128 + wave * 90) + (noise() & 7), 0, 255));
        }
    return p;
}

// A sprite sheet: round sprites with shaded colours on a transparent ground.
std::vector<uint8_t> sheetPixels(int w, int h) {
    std::vector<uint8_t> p(size_t(w) * size_t(h) * 4, 0);
    const int cell = 96;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Offsets from the cell's centre run from -48 to 47, so discs of radius 44 keep a
            // clear gap between neighbours. 2048 is no multiple of 96, so the last column and row
            // of cells are cut off.
            const int cx = x % cell - cell / 2, cy = y % cell - cell / 2;
            const int r2 = cx * cx + cy * cy;
            if (r2 > 44 * 44) continue;
            uint8_t* q = &p[(size_t(y) * size_t(w) + size_t(x)) * 4];
            const int id = (x / cell) * 7 + (y / cell) * 13;
            q[0] = uint8_t((id * 37 + cx * 2) & 255);
            q[1] = uint8_t((id * 91 + cy * 2) & 255);
            q[2] = uint8_t((255 - r2 / 8) & 255);
            q[3] = uint8_t(r2 > 42 * 42 ? 128 + (noise() & 63) : 255);
            // About 48 in 256 pixels get their two lowest red bits disturbed, which breaks up
            // exact repeats for deflate. The 4444 version loses this, as it keeps just the top
            // four bits.
            if (noise() < 48) q[0] = uint8_t(q[0] ^ (noise() & 3));
        }
    return p;
}

// Red goes to the top nibble and alpha to the lowest, stored low byte first: 12 34 56 FF (hex)
// becomes 0x135F, written as 5F 13. Low nibbles are cut off, not rounded. The input length must be
// a multiple of 4.
std::vector<uint8_t> to4444(const std::vector<uint8_t>& rgba) {
    std::vector<uint8_t> out(rgba.size() / 2);
    for (size_t i = 0, j = 0; i < rgba.size(); i += 4, j += 2) {
        const unsigned v = unsigned(rgba[i] >> 4) << 12 | unsigned(rgba[i + 1] >> 4) << 8 |
                           unsigned(rgba[i + 2] >> 4) << 4 | unsigned(rgba[i + 3] >> 4);
        out[j] = uint8_t(v);
        out[j + 1] = uint8_t(v >> 8);
    }
    return out;
}

std::vector<uint8_t> encodeJpeg(int w, int h, const std::vector<uint8_t>& rgb) {
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    // Given a null buffer and size 0, the library allocates and grows the output itself. mem and
    // size are final only after jpeg_finish_compress, and the buffer is then the caller's to free.
    jpeg_mem_dest(&c, &mem, &size);
    c.image_width = JDIMENSION(w);
    c.image_height = JDIMENSION(h);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set before, and they include a quality, so
    // the 90 has to come after.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 90, TRUE);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(&rgb[size_t(c.next_scanline) * size_t(w) * 3]);
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::vector<uint8_t> out(mem, mem + size);
    std::free(mem);
    return out;
}

// Low byte first, for the PVR header: 0x03525650 goes out as 50 56 52 03. The CCZ header's sizes
// use be32, high byte first.
void le32(std::vector<uint8_t>& v, uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(uint8_t(x >> (8 * i)));
}
void be32(std::vector<uint8_t>& v, uint32_t x) {
    for (int i = 3; i >= 0; --i) v.push_back(uint8_t(x >> (8 * i)));
}

// A PVR v3 file of the given pixels, deflated into a "CCZ!" container.
std::vector<uint8_t> makeCcz(int w, int h, const char* letters, const uint8_t bits[4], const std::vector<uint8_t>& px) {
    std::vector<uint8_t> pvr;
    le32(pvr, 0x03525650);
    le32(pvr, 0);
    // The 64-bit pixel format: channel letters in the low word, their bit counts in the high one.
    // The uint8_t casts stop a signed char from spreading its sign over the other channels.
    le32(pvr, uint32_t(uint8_t(letters[0]) | uint8_t(letters[1]) << 8 | uint8_t(letters[2]) << 16 |
                       uint8_t(letters[3]) << 24));
    le32(pvr, uint32_t(bits[0] | bits[1] << 8 | bits[2] << 16 | bits[3] << 24));
    le32(pvr, 0);
    le32(pvr, 0);
    le32(pvr, uint32_t(h));
    le32(pvr, uint32_t(w));
    for (uint32_t v : {1u, 1u, 1u, 1u, 0u}) le32(pvr, v);
    pvr.insert(pvr.end(), px.begin(), px.end());
    // compress2 takes packedSize as the room available and overwrites it with the bytes written,
    // so just that front part of the vector is copied below.
    uLongf packedSize = compressBound(uLong(pvr.size()));
    std::vector<uint8_t> packed(packedSize);
    compress2(packed.data(), &packedSize, pvr.data(), uLong(pvr.size()), 9);
    std::vector<uint8_t> ccz = {'C', 'C', 'Z', '!', 0, 0, 0, 2};
    be32(ccz, 0);
    // The unpacked size counts the 52-byte PVR header too: 2048 * 2048 * 4 + 52 = 16777268 for the
    // 8888 sheet.
    be32(ccz, uint32_t(pvr.size()));
    ccz.insert(ccz.end(), packed.begin(), packed.begin() + long(packedSize));
    return ccz;
}

struct Inputs {
    std::vector<uint8_t> jpeg, ccz8888, ccz4444;
    Inputs() {
        jpeg = encodeJpeg(2048, 1536, photoPixels(2048, 1536));
        const auto sheet = sheetPixels(2048, 2048);
        const uint8_t b8[4] = {8, 8, 8, 8}, b4[4] = {4, 4, 4, 4};
        ccz8888 = makeCcz(2048, 2048, "rgba", b8, sheet);
        ccz4444 = makeCcz(2048, 2048, "rgba", b4, to4444(sheet));
    }
};

// Built on first use, all three inputs at once. The benchmarks call it before runPair, so this
// work isn't timed, and the references their lambdas capture stay valid.
const Inputs& inputs() {
    static const Inputs in;
    return in;
}

// A failed decode aborts the run, since its short time would otherwise count as a fast one.
size_t engineDecode(const std::vector<uint8_t>& bytes, const char* name) {
    auto img = engine::decodeImage(bytes, name);
    if (!img) std::abort();
    benchmark::DoNotOptimize(img->pixels.data());
    return img->pixels.size();
}

// Both sides run in every iteration, so the time the benchmark library prints is their sum; the
// comparison is in the counters.
template <typename Engine, typename Plain>
void runPair(benchmark::State& state, Engine engineSide, Plain plainSide, size_t inputBytes) {
    using Clock = std::chrono::steady_clock;
    double engineTotal = 0, plainTotal = 0, engineBest = 1e30, plainBest = 1e30;
    int64_t n = 0;
    for (auto _ : state) {
        // Alternate which side goes first, so that neither profits from the
        // other having warmed the caches.
        const bool engineFirst = (n & 1) == 0;
        auto t0 = Clock::now();
        engineFirst ? engineSide() : plainSide();
        auto t1 = Clock::now();
        engineFirst ? plainSide() : engineSide();
        auto t2 = Clock::now();
        const double first = std::chrono::duration<double, std::milli>(t1 - t0).count();
        const double second = std::chrono::duration<double, std::milli>(t2 - t1).count();
        const double e = engineFirst ? first : second;
        const double p = engineFirst ? second : first;
        engineTotal += e;
        plainTotal += p;
        engineBest = std::min(engineBest, e);
        plainBest = std::min(plainBest, p);
        ++n;
    }
    if (n == 0) return;
    state.counters["engine_ms"] = engineTotal / double(n);
    state.counters["plain_ms"] = plainTotal / double(n);
    // Both totals cover the same n iterations, so this equals the ratio of the means. The two best
    // times may come from different iterations.
    state.counters["ratio"] = engineTotal / plainTotal;
    state.counters["ratio_best"] = engineBest / plainBest;
    state.counters["input_KiB"] = double(inputBytes) / 1024.0;
}

void BM_Jpeg2048x1536(benchmark::State& state) {
    const auto& in = inputs().jpeg;
    runPair(
        state, [&] { engineDecode(in, "bench.jpg"); }, [&] { bench::plainJpeg(in); }, in.size());
}

void BM_PvrCcz2048_RGBA8888(benchmark::State& state) {
    const auto& in = inputs().ccz8888;
    runPair(
        state, [&] { engineDecode(in, "bench-8888.pvr.ccz"); }, [&] { bench::plainInflate(in); }, in.size());
}

void BM_PvrCcz2048_RGBA4444(benchmark::State& state) {
    const auto& in = inputs().ccz4444;
    runPair(
        state, [&] { engineDecode(in, "bench-4444.pvr.ccz"); }, [&] { bench::plainInflate(in); }, in.size());
}

}  // namespace

BENCHMARK(BM_Jpeg2048x1536)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PvrCcz2048_RGBA8888)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PvrCcz2048_RGBA4444)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
