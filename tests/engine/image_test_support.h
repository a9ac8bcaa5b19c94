#pragma once
// Helpers shared by the picture and property-list tests.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/Image.h"
#include "engine/ImageDecoder.h"
#include "engine/Log.h"

namespace testsupport {

inline std::string corpus(const std::string& relative) { return std::string(CORPUS_DIR) + "/" + relative; }

inline std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Rgba {
    uint8_t r, g, b, a;
    bool operator==(const Rgba&) const = default;
};

// One pixel of an RGBA8888 image.
inline Rgba rgbaAt(const engine::Image& img, int x, int y) {
    const uint8_t* p = img.pixels.data() + (size_t(y) * size_t(img.width) + size_t(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
}

inline void putLe32(std::vector<uint8_t>& v, uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(uint8_t(x >> (8 * i)));
}
inline void putBe32(std::vector<uint8_t>& v, uint32_t x) {
    for (int i = 3; i >= 0; --i) v.push_back(uint8_t(x >> (8 * i)));
}
inline void putBe16(std::vector<uint8_t>& v, uint16_t x) {
    v.push_back(uint8_t(x >> 8));
    v.push_back(uint8_t(x));
}

// Keeps the expected refusals of a test off standard error (captures still
// see every line).
struct QuietLog {
    QuietLog() { engine::setLogToStderr(false); }
    ~QuietLog() { engine::setLogToStderr(true); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;
};

// A scratch folder for files a test writes, removed with its contents.
class TempDir {
public:
    TempDir() {
        char name[] = "/tmp/engine-test-XXXXXX";
        const char* made = mkdtemp(name);
        path_ = made ? made : "";
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// A reader allocates its picture's pixels from the header and fills them
// from the data after it, so a file cut short must be refused, or read as
// the whole file is (a PNG's rows may all be there before its end), never
// handed out with bytes the reader did not write (those hold whatever the
// allocator gave, 0xbe under the address sanitizer, not the whole file's
// pixels). Cuts: `spread` lengths spread over the file, and each of its
// last 48 bytes.
inline void expectCutsRefusedOrReadWhole(const std::vector<uint8_t>& file, const std::string& name,
                                         size_t spread = 256) {
    QuietLog quiet;
    const auto whole = engine::decodeImage(file, name);
    ASSERT_TRUE(whole) << name;
    std::vector<size_t> cuts;
    for (size_t i = 0; i < spread; ++i) cuts.push_back(file.size() * i / spread);
    for (size_t back = std::min<size_t>(48, file.size()); back > 0; --back) cuts.push_back(file.size() - back);
    for (size_t cut : cuts) {
        const std::vector<uint8_t> part(file.begin(), file.begin() + std::ptrdiff_t(cut));
        const auto read = engine::decodeImage(part, name);
        if (!read) continue;
        EXPECT_EQ(read->width, whole->width) << name << " cut to " << cut << " bytes";
        EXPECT_EQ(read->height, whole->height) << name << " cut to " << cut << " bytes";
        EXPECT_EQ(read->format, whole->format) << name << " cut to " << cut << " bytes";
        EXPECT_TRUE(read->pixels == whole->pixels) << name << " cut to " << cut << " of " << file.size() << " bytes";
    }
}

}  // namespace testsupport
