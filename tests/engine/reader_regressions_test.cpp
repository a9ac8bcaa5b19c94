// Small hostile files that once crashed a reader, made it allocate from a
// size nobody checked, or read them wrongly (tests/data/regressions/). Each
// must now be refused or read with the behaviour named in its case, with
// one log line for a refusal and no large allocation made on its word.

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "engine/ImageDecoder.h"
#include "engine/Log.h"
#include "engine/Plist.h"
#include "engine/TiledMapInfo.h"
#include "engine/headless/AllocationCount.h"
#include "image_test_support.h"

using engine::TiledMapInfo;

namespace {

std::string regression(const std::string& relative) { return std::string(TEST_DATA_DIR) + "/regressions/" + relative; }

// Our own buffers (pixels, tile ids) come from operator new; none of these
// files holds data that could justify a buffer of 1 MiB.
constexpr size_t kLargestFair = size_t(1) << 20;

TEST(ReaderRegressions, HostileFilesAreRefusedWithOneLineAndNoBigAllocation) {
    testsupport::QuietLog quiet;
    const auto plist = [](const std::string& path) { return bool(engine::loadPlistFile(path)); };
    const auto image = [](const std::string& path) { return bool(engine::loadImageFile(path)); };
    struct Case {
        const char* file;
        std::function<bool(const std::string&)> load;
        const char* reason;
    };
    const Case cases[] = {
        // A string or key holding U+0000 used to abort the process inside libplist.
        {"plist/bplist-utf16-string-with-nul.bplist", plist, "holds the character U+0000"},
        {"plist/bplist-utf16-key-with-nul.bplist", plist, "holds the character U+0000"},
        {"plist/bplist-fuzzer-found.min.bplist", plist, "holds the character U+0000"},
        // A text chunk declaring 2 GiB was allocated; now refused by the
        // bounded allocator, and the file is truncated anyway.
        {"image/png-text-chunk-2GiB.png", image, "PNG error: the file is truncated"},
        {"image/png-text-chunk-fuzzer-found.min.png", image, "PNG error"},
        // 256 MiB of pixels for a picture whose data is 12 bytes.
        {"image/png-ihdr-8192x8192-no-data.png", image, "too short to hold its pixels"},
        {"image/tiff-16384x16384-no-strips.tiff", image, "strip data is truncated"},
        {"image/jpeg-libjpeg-alloc.min.jpg", image, "JPEG error"},
        {"image/jpeg-pixel-buffer.min.jpg", image, "JPEG error"},
        // Cut in the middle of its scan, then EOI: not drawn with the rest made up.
        {"image/jpeg-cut-mid-scan-then-EOI.jpg", image, "the data ends before the picture does"},
        // 0xFFFFFFFF mipmaps wrapped to none, so the size check passed.
        {"image/pvr2-mipmaps-0xffffffff.pvr", image, "declares 4294967296 mipmap levels"},
        {"image/pvr2-same-mipmaps-0-refused.pvr", image, "declares 0 data bytes"},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        engine::allocations::start();
        const bool loaded = c.load(regression(c.file));
        engine::allocations::stop();
        EXPECT_FALSE(loaded) << c.file;
        EXPECT_EQ(log.lines().size(), 1u) << c.file;
        EXPECT_TRUE(log.contains(c.reason)) << c.file << ": " << (log.lines().empty() ? "" : log.lines()[0]);
        EXPECT_LT(engine::allocations::largest, kLargestFair) << c.file;
    }
}

// Layers that claim 16 Mi tiles each and bring one: nothing is reserved or
// zero-filled on their word, and a failed layer keeps no memory.
TEST(ReaderRegressions, MapLayersAllocateWhatTheirDataHolds) {
    testsupport::QuietLog quiet;
    for (const char* file : {"tmx/tmx-200-layers-reserve-13GB.tmx", "tmx/tmx-360-zlib-layers-15s.tmx"}) {
        engine::LogCapture log;
        engine::allocations::start();
        auto map = TiledMapInfo::load(regression(file));
        engine::allocations::stop();
        ASSERT_TRUE(map) << file;
        EXPECT_GE(map->layers().size(), 200u) << file;
        for (const auto& layer : map->layers()) {
            EXPECT_FALSE(layer.hasData) << file;
            EXPECT_EQ(layer.gids.capacity(), 0u) << file;
        }
        EXPECT_LT(engine::allocations::largest, kLargestFair) << file;
        EXPECT_TRUE(log.contains("its tiles are not read")) << file;
    }
}

// A tile id of INT_MAX overflowed the tile count (the sanitizer build
// stops on that); the count is now capped.
TEST(ReaderRegressions, AHugeTileIdIsCountedWithoutOverflow) {
    auto map = TiledMapInfo::load(regression("tmx/tmx-tile-id-INT_MAX-ubsan.tmx"));
    ASSERT_TRUE(map);
    ASSERT_EQ(map->tilesets().size(), 1u);
    EXPECT_EQ(map->tilesets()[0].tileCount, INT_MAX);
}

}  // namespace
