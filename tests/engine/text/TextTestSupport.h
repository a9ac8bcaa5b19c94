/*
 * Gives the text tests their font paths, a loader that reports a missing font, a scratch directory
 * per process and a PNG encoder with no library behind it. The encoder turns pixel rows into one
 * byte stream, wraps it in zlib framing and then in checksummed chunks, building the whole file in
 * memory before it is written.
 */
#pragma once
// Fonts the text tests use (installed by the set-up's Debian packages) and a
// minimal PNG writer, so that rendered samples can be looked at.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/FontCache.h"
#include "engine/Image.h"

namespace texttest {

inline const std::string kSerif = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
inline const std::string kArabic = "/usr/share/fonts/opentype/fonts-hosny-amiri/Amiri-Regular.ttf";
inline const std::string kCjk = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc";

// A font from a cache of the test's own; fails the test when the font is missing.
inline std::shared_ptr<engine::Font> loadFont(engine::FontCache& cache, const std::string& path, int size) {
    auto font = cache.font(path, size);
    // The check is non-fatal, so a null pointer still reaches the caller, which has to assert
    // before using it.
    EXPECT_TRUE(font) << "font not installed? " << path;
    return font;
}

inline std::filesystem::path tempDir(const std::string& name) {
    // The process id keeps test runs in parallel apart. Within one process the same name gives the
    // same directory, and removing it is left to the caller.
    auto dir = std::filesystem::temp_directory_path() / ("zandrel-text-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

// Writes an RGBA8888 image as PNG with stored (uncompressed) deflate blocks.
inline bool writePng(const engine::Image& image, const std::string& path) {
    auto crcTable = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    auto be32 = [](std::vector<uint8_t>& v, uint32_t x) {
        for (int s = 24; s >= 0; s -= 8) v.push_back(uint8_t(x >> s));
    };
    std::vector<uint8_t> raw;
    for (int y = 0; y < image.height; ++y) {
        // Each PNG row starts with a filter byte; 0 means the pixels follow unchanged.
        raw.push_back(0);
        const uint8_t* row = image.pixels.data() + size_t(y) * size_t(image.width) * 4;
        raw.insert(raw.end(), row, row + size_t(image.width) * 4);
    }
    std::vector<uint8_t> z = {0x78, 0x01};
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    // A stored block's length has 16 bits, so longer data is split. A 100 x 200 image has 200 rows
    // of 401 bytes, 80200 in all: one block of 65535, then a final one of 14665. The pos == 0 test
    // still emits a final block when there are no rows.
    for (size_t pos = 0; pos < raw.size() || pos == 0; pos += 65535) {
        const size_t len = std::min<size_t>(65535, raw.size() - pos);
        z.push_back(pos + len >= raw.size() ? 1 : 0);
        z.push_back(uint8_t(len));
        z.push_back(uint8_t(len >> 8));
        z.push_back(uint8_t(~len));
        z.push_back(uint8_t(~len >> 8));
        z.insert(z.end(), raw.begin() + long(pos), raw.begin() + long(pos + len));
        if (raw.empty()) break;
    }
    be32(z, (b << 16) | a);
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    auto chunk = [&](const char* type, const std::vector<uint8_t>& data) {
        be32(png, uint32_t(data.size()));
        // Taken after the length is written, because the CRC covers the type and data only.
        const size_t start = png.size();
        png.insert(png.end(), type, type + 4);
        png.insert(png.end(), data.begin(), data.end());
        uint32_t c = 0xFFFFFFFFu;
        for (size_t i = start; i < png.size(); ++i) c = crcTable[(c ^ png[i]) & 0xFF] ^ (c >> 8);
        be32(png, c ^ 0xFFFFFFFFu);
    };
    std::vector<uint8_t> header;
    be32(header, uint32_t(image.width));
    be32(header, uint32_t(image.height));
    header.insert(header.end(), {8, 6, 0, 0, 0});
    chunk("IHDR", header);
    chunk("IDAT", z);
    chunk("IEND", {});
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    return bool(out);
}

}  // namespace texttest
