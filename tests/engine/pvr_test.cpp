// PVR v2 and v3: the real files of the corpus against their reference
// pictures, and headers built here for the cases no real file shows.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

#include "engine/Image.h"
#include "engine/ImageDecoder.h"
#include "engine/Log.h"
#include "image_test_support.h"

using engine::Image;
using engine::PixelBuffer;
using engine::PixelFormat;
using testsupport::corpus;
using testsupport::putLe32;

namespace {

// Share of pixels whose alpha agrees within `tolerance`, and whose colour
// agrees too where both are opaque (the colour of transparent pixels is
// undefined).
double agreement(const Image& a, const Image& b, int tolerance) {
    // Both pictures are brought to 4 bytes a pixel first, so pictures of different formats can be
    // compared byte by byte.
    const Image x = engine::toRGBA8888(a), y = engine::toRGBA8888(b);
    // Pictures of different sizes have no share in common; returning here also keeps the loop from
    // indexing past the smaller one.
    if (x.width != y.width || x.height != y.height) return 0;
    size_t good = 0, count = size_t(x.width) * size_t(x.height);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = &x.pixels[i * 4];
        const uint8_t* q = &y.pixels[i * 4];
        bool ok = std::abs(p[3] - q[3]) <= tolerance;
        // Colour counts only where both alphas are 255. A pixel with any other alpha is good on
        // its alpha alone, so callers can leave pixels out of the colour check by setting their
        // alphas equal and below 255.
        if (p[3] == 255 && q[3] == 255)
            for (int c = 0; c < 3; ++c) ok = ok && std::abs(p[c] - q[c]) <= tolerance;
        good += ok;
    }
    return double(good) / double(count);
}

// The fields of a PVR v3 file, written out by bytes(). A test changes what it needs and keeps the
// rest. The defaults describe a 2x2 picture with four 8-bit channels, but `data` starts empty, so
// a readable file needs 2 * 2 * 4 = 16 bytes put there.
struct V3 {
    uint32_t width = 2, height = 2;
    std::string letters = "rgba";
    std::array<uint8_t, 4> bits = {8, 8, 8, 8};
    uint32_t flags = 0, channelType = 0, depth = 1, surfaces = 1, faces = 1, mips = 1;
    uint64_t compressedFormat = ~uint64_t(0);  // set to use an enumerated (compressed) format
    std::vector<uint8_t> metadata;
    std::vector<uint8_t> data;
    // Written little-endian, this gives the bytes 'P', 'V', 'R', 3.
    uint32_t magic = 0x03525650;
    // Wider than the 32-bit field it feeds, so -1 can mark "not set" while any 32-bit size, even
    // 0xFFFFFFF0, can still be claimed.
    int64_t metadataSizeField = -1;  // -1: the size of metadata

    // Writes thirteen 32-bit words, a 52-byte header, then the metadata, then the pixels. The
    // order of the calls is the file layout, so they can't be rearranged.
    std::vector<uint8_t> bytes() const {
        std::vector<uint8_t> out;
        putLe32(out, magic);
        putLe32(out, flags);
        // The low half holds the channel letters and the high half their bit counts, first channel
        // in the lowest byte. "bgr" with 5, 6, 5, 0 gives 0x00726762 below and 0x00050605 above. A
        // letter that isn't there is written as 0.
        uint64_t format = 0;
        for (size_t i = 0; i < 4; ++i) {
            format |= uint64_t(i < letters.size() ? uint8_t(letters[i]) : 0) << (8 * i);
            format |= uint64_t(bits[i]) << (32 + 8 * i);
        }
        // An enumerated format is a small number, so its high half is zero. That replaces the
        // letters and bit counts altogether.
        if (compressedFormat != ~uint64_t(0)) format = compressedFormat;
        putLe32(out, uint32_t(format));
        putLe32(out, uint32_t(format >> 32));
        putLe32(out, 0);  // colour space
        putLe32(out, channelType);
        // Height goes before width. Swapping these two lines would go unnoticed with square
        // pictures.
        putLe32(out, height);
        putLe32(out, width);
        putLe32(out, depth);
        putLe32(out, surfaces);
        putLe32(out, faces);
        putLe32(out, mips);
        putLe32(out, metadataSizeField < 0 ? uint32_t(metadata.size()) : uint32_t(metadataSizeField));
        out.insert(out.end(), metadata.begin(), metadata.end());
        out.insert(out.end(), data.begin(), data.end());
        return out;
    }
};

// The same idea for PVR v2, whose header is also thirteen 32-bit words, or 52 bytes, but starts
// with its own length and has the magic near its end. The default type 0x12 takes 4 bytes a pixel,
// so the 2x2 default needs 16 bytes in `data`.
struct V2 {
    uint32_t type = 0x12, width = 2, height = 2, mips = 0, extraFlags = 0, surfaces = 1;
    std::vector<uint8_t> data;
    int64_t dataLength = -1;  // -1: the size of data

    std::vector<uint8_t> bytes() const {
        std::vector<uint8_t> out;
        putLe32(out, 52);
        putLe32(out, height);
        putLe32(out, width);
        putLe32(out, mips);
        // Type and flags share one word: the type sits in the low byte, and the flags used here,
        // 0x200 and 0x10000, lie above it.
        putLe32(out, type | extraFlags);
        putLe32(out, dataLength < 0 ? uint32_t(data.size()) : uint32_t(dataLength));
        putLe32(out, 0);                              // bpp
        for (int i = 0; i < 4; ++i) putLe32(out, 0);  // masks
        out.insert(out.end(), {'P', 'V', 'R', '!'});
        putLe32(out, surfaces);
        out.insert(out.end(), data.begin(), data.end());
        return out;
    }
};

// Gives 1, 8, 15 and so on, wrapping at 256: index 36 holds 253 and index 37 holds 4. As 7 is odd,
// 256 bytes in a row all differ, so shifted or missing data changes the picture.
std::vector<uint8_t> counting(size_t n) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = uint8_t(i * 7 + 1);
    return v;
}

}  // namespace

TEST(PvrV2, CorpusFilesMatchTheirReferencePicture) {
    const auto reference = engine::loadImageFile(corpus("pvr/glview-v2/logo.png"));
    const auto opaqueReference = engine::loadImageFile(corpus("pvr/glview-v2/logo-opaque.png"));
    // The cases below keep pointers into these two optionals, so both must hold a picture and stay
    // in place until the loop ends.
    ASSERT_TRUE(reference && opaqueReference);
    struct Case {
        const char* file;
        PixelFormat format;
        // For RGBA4444 a 4-bit channel moves in steps of 255 / 15 = 17, so a rounded value is at
        // most 8.5 away from the original, hence the 9. The 8-bit files must match exactly.
        int tolerance;
        const Image* reference;
        bool colourOnly;
    };
    // The opaque reference has a few pixels of alpha 225-254 where its PVR has 255.
    const Case cases[] = {{"logo-RGBA8888.pvr", PixelFormat::RGBA8888, 0, &*reference, false},
                          {"logo-RGBA8888-opaque.pvr", PixelFormat::RGBA8888, 0, &*opaqueReference, true},
                          {"logo-RGBA4444.pvr", PixelFormat::RGBA4444, 9, &*reference, false}};
    for (const Case& c : cases) {
        auto img = engine::loadImageFile(corpus(std::string("pvr/glview-v2/") + c.file));
        ASSERT_TRUE(img) << c.file;
        EXPECT_EQ(img->format, c.format) << c.file;
        EXPECT_EQ(img->width, 128);
        EXPECT_EQ(img->height, 128);
        // Exactly one picture's worth of bytes.
        EXPECT_EQ(img->byteSize(), 128u * 128u * size_t(engine::bytesPerPixel(c.format)));
        // Only the small "PVR" caption (about 1% of the pixels) differs from the reference.
        Image decoded = engine::toRGBA8888(*img), expected = *c.reference;
        // Setting both alphas to 255 makes agreement() compare the colour of every pixel and takes
        // the differing alphas out of the result.
        if (c.colourOnly)
            for (Image* i : {&decoded, &expected})
                for (size_t a = 3; a < i->pixels.size(); a += 4) i->pixels[a] = 255;
        // Of 16384 pixels, at most 245 may differ.
        EXPECT_GT(agreement(decoded, expected, c.tolerance), 0.985) << c.file;
    }
    // RGB565 has no alpha: compare colours where the reference is opaque.
    auto rgb565 = engine::loadImageFile(corpus("pvr/glview-v2/logo-RGB565.pvr"));
    ASSERT_TRUE(rgb565);
    EXPECT_EQ(rgb565->format, PixelFormat::RGB565);
    Image opaque = *reference;
    // Pixels that aren't fully opaque get alpha 0, and the loop below copies these alphas to the
    // decoded picture. In agreement() such pixels match on alpha and skip the colour check, so
    // only the opaque part is really compared.
    for (size_t i = 3; i < opaque.pixels.size(); i += 4)
        if (opaque.pixels[i] != 255) opaque.pixels[i] = 0;
    Image opaque565 = engine::toRGBA8888(*rgb565);
    for (size_t i = 3; i < opaque565.pixels.size(); i += 4) opaque565.pixels[i] = opaque.pixels[i];
    // A 5-bit channel moves in steps of about 8.2, which the tolerance of 8 roughly covers.
    EXPECT_GT(agreement(opaque565, opaque, 8), 0.985);
}

TEST(PvrV2, CompressedFilesAreRefusedNamingTheirFormat) {
    testsupport::QuietLog quiet;
    // One capture serves both files, because the two expected messages differ and can't stand in
    // for each other.
    engine::LogCapture log;
    EXPECT_FALSE(engine::loadImageFile(corpus("pvr/glview-v2/logo-RGBA4.pvr")));
    EXPECT_TRUE(log.contains("PVRTC 4bpp is not supported"));
    EXPECT_FALSE(engine::loadImageFile(corpus("pvr/glview-v2/logo-RGB2.pvr")));
    EXPECT_TRUE(log.contains("PVRTC 2bpp is not supported"));
}

TEST(PvrV3, CorpusFilesReadWithTheirFlagsAndAgree) {
    auto rgba4444 = engine::loadImageFile(corpus("pvr/tacent-v3/R4G4B4A4+B4A4R4G4_UNORM_lRGB_RGBA_TP.pvr"));
    auto rgb565 = engine::loadImageFile(corpus("pvr/tacent-v3/R5G6B5+G3B5R5G3_UNORM_lRGB_RGB_T.pvr"));
    ASSERT_TRUE(rgba4444);
    ASSERT_TRUE(rgb565);
    EXPECT_EQ(rgba4444->format, PixelFormat::RGBA4444);
    // The two files differ in this flag, so both outcomes are covered.
    EXPECT_TRUE(rgba4444->premultipliedAlpha);
    EXPECT_EQ(rgb565->format, PixelFormat::RGB565);
    EXPECT_FALSE(rgb565->premultipliedAlpha);
    for (const Image* img : {&*rgba4444, &*rgb565}) {
        EXPECT_EQ(img->width, 1280);  // the header stores the height first
        EXPECT_EQ(img->height, 720);
        // Two bytes a pixel in either format.
        EXPECT_EQ(img->byteSize(), 1280u * 720u * 2u);
    }
    // Same picture in two formats: where the 4444 one is opaque the colours agree
    // within the coarser format's step.
    Image a = engine::toRGBA8888(*rgba4444), b = engine::toRGBA8888(*rgb565);
    size_t compared = 0, close = 0;
    for (size_t i = 0; i < a.pixels.size(); i += 4) {
        if (a.pixels[i + 3] != 255) continue;
        ++compared;
        bool ok = true;
        for (int c = 0; c < 3; ++c) ok = ok && std::abs(a.pixels[i + c] - b.pixels[i + c]) <= 17;
        close += ok;
    }
    // There are four bytes a pixel, so an eighth of the byte count is half the pixels: more than
    // 460800 of 921600 must be opaque. Without this, the next check would pass with nothing
    // compared.
    EXPECT_GT(compared, a.pixels.size() / 8);
    EXPECT_EQ(close, compared);
    // The rainbow bar runs red -> green -> blue from left to right (channel order).
    auto at = [&](int x, int y) { return testsupport::rgbaAt(b, x, y); };
    EXPECT_GT(at(5, 315).r, 200);
    EXPECT_GT(at(200, 315).g, 200);
    EXPECT_GT(at(400, 315).b, 200);
}

// Each row stores one pixel with its channels in some order and expects it in the order of the
// engine's format with the same number of bits. The bytes differ within a row, or a single field
// is filled, so a channel put in the wrong place shows.
TEST(PvrV3, ReordersChannelsIntoTheFormatOfTheSameSize) {
    struct Case {
        const char* what;
        std::string letters;
        std::array<uint8_t, 4> bits;
        std::vector<uint8_t> pixel;  // one pixel as stored
        PixelFormat format;
        // In the engine's own layout, 16-bit formats again as little-endian words. For argb1555,
        // 0xFC00 holds alpha 1 and red 31; with alpha moved to the lowest bit that is 0xF801,
        // stored as 01 F8.
        PixelBuffer expected;
    };
    const Case cases[] = {
        {"rgba8888", "rgba", {8, 8, 8, 8}, {1, 2, 3, 4}, PixelFormat::RGBA8888, {1, 2, 3, 4}},
        {"bgra8888", "bgra", {8, 8, 8, 8}, {1, 2, 3, 4}, PixelFormat::RGBA8888, {3, 2, 1, 4}},
        {"argb8888", "argb", {8, 8, 8, 8}, {1, 2, 3, 4}, PixelFormat::RGBA8888, {2, 3, 4, 1}},
        {"rgb888", "rgb", {8, 8, 8, 0}, {5, 6, 7}, PixelFormat::RGB888, {5, 6, 7}},
        {"bgr888", "bgr", {8, 8, 8, 0}, {5, 6, 7}, PixelFormat::RGB888, {7, 6, 5}},
        {"a8", "a", {8, 0, 0, 0}, {9}, PixelFormat::A8, {9}},
        {"l8", "l", {8, 0, 0, 0}, {9}, PixelFormat::I8, {9}},
        {"la88", "la", {8, 8, 0, 0}, {9, 10}, PixelFormat::AI88, {9, 10}},
        {"al88", "al", {8, 8, 0, 0}, {9, 10}, PixelFormat::AI88, {10, 9}},
        // 16-bit words, little-endian, first channel in the top bits.
        {"rgba4444", "rgba", {4, 4, 4, 4}, {0x34, 0x12}, PixelFormat::RGBA4444, {0x34, 0x12}},
        {"argb4444", "argb", {4, 4, 4, 4}, {0x34, 0x12}, PixelFormat::RGBA4444, {0x41, 0x23}},  // 0x1234 -> 0x2341
        {"bgra4444", "bgra", {4, 4, 4, 4}, {0x34, 0x12}, PixelFormat::RGBA4444, {0x14, 0x32}},  // 0x1234 -> 0x3214
        {"rgba5551", "rgba", {5, 5, 5, 1}, {0x01, 0xF8}, PixelFormat::RGBA5551, {0x01, 0xF8}},
        {"argb1555", "argb", {1, 5, 5, 5}, {0x00, 0xFC}, PixelFormat::RGBA5551, {0x01, 0xF8}},  // alpha + red
        {"rgb565", "rgb", {5, 6, 5, 0}, {0xE0, 0x07}, PixelFormat::RGB565, {0xE0, 0x07}},
        {"bgr565", "bgr", {5, 6, 5, 0}, {0x1F, 0x00}, PixelFormat::RGB565, {0x00, 0xF8}},  // red
    };
    for (const Case& c : cases) {
        // A new picture for each row, so no field is left over from the row before. At 1x1 there
        // is no question of row order, which leaves the channels as the thing tested.
        V3 picture;
        picture.width = 1;
        picture.height = 1;
        picture.letters = c.letters;
        picture.bits = c.bits;
        picture.data = c.pixel;
        // The name here has no file ending, so the picture has to be recognised by its bytes.
        auto img = engine::decodeImage(picture.bytes(), c.what);
        ASSERT_TRUE(img) << c.what;
        EXPECT_EQ(img->format, c.format) << c.what;
        EXPECT_EQ(img->pixels, c.expected) << c.what;
    }
}

TEST(PvrV3, OrientationMetadataFlipsRowsAndMipLevelsAreSkipped) {
    V3 picture;
    picture.width = 1;
    picture.height = 2;
    picture.letters = "l";
    picture.bits = {8, 0, 0, 0};
    // The v3 count includes the top level. The levels take 2 and 1 bytes, and the 99 of the second
    // one must not appear in the result.
    picture.mips = 2;  // 1x2 then 1x1
    picture.data = {10, 20, 99};
    auto plain = engine::decodeImage(picture.bytes(), "plain.pvr");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->pixels, (PixelBuffer{10, 20}));
    // "PVR\3", key 3 (orientation), 3 bytes: x, y (1 = rows run upwards), z.
    for (uint32_t v : {0x03525650u, 3u, 3u}) putLe32(picture.metadata, v);
    // With these three bytes the block is 15 long. bytes() writes that size by itself, since
    // metadataSizeField is still -1, and the same picture is encoded again with nothing else
    // changed.
    picture.metadata.insert(picture.metadata.end(), {0, 1, 0});
    auto flipped = engine::decodeImage(picture.bytes(), "flipped.pvr");
    ASSERT_TRUE(flipped);
    EXPECT_EQ(flipped->pixels, (PixelBuffer{20, 10}));
}

TEST(PvrV2, ReadsEveryUncompressedType) {
    struct Case {
        uint32_t type;
        PixelFormat format;
        std::vector<uint8_t> pixel;
        PixelBuffer expected;
    };
    // Most types keep their bytes as stored. 0x1A is the exception: its first and third bytes
    // change places, so 1, 2, 3, 4 becomes 3, 2, 1, 4.
    const Case cases[] = {
        {0x10, PixelFormat::RGBA4444, {0x34, 0x12}, {0x34, 0x12}},
        {0x11, PixelFormat::RGBA5551, {1, 2}, {1, 2}},
        {0x12, PixelFormat::RGBA8888, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {0x13, PixelFormat::RGB565, {1, 2}, {1, 2}},
        {0x15, PixelFormat::RGB888, {1, 2, 3}, {1, 2, 3}},
        {0x16, PixelFormat::I8, {7}, {7}},
        {0x17, PixelFormat::AI88, {7, 8}, {7, 8}},
        {0x1A, PixelFormat::RGBA8888, {1, 2, 3, 4}, {3, 2, 1, 4}},
        {0x1B, PixelFormat::A8, {7}, {7}},
    };
    for (const Case& c : cases) {
        V2 picture;
        picture.type = c.type;
        picture.width = picture.height = 1;
        picture.data = c.pixel;
        auto img = engine::decodeImage(picture.bytes(), "v2.pvr");
        ASSERT_TRUE(img) << c.type;
        EXPECT_EQ(img->format, c.format) << c.type;
        EXPECT_EQ(img->pixels, c.expected) << c.type;
    }
    // The height keeps its default of 2, so at one byte a pixel the two bytes are two rows, and a
    // flip swaps them.
    V2 flipped;
    flipped.type = 0x16;
    flipped.width = 1;
    flipped.extraFlags = 0x10000;
    flipped.data = {1, 2};
    auto img = engine::decodeImage(flipped.bytes(), "flip.pvr");
    ASSERT_TRUE(img);
    EXPECT_EQ(img->pixels, (PixelBuffer{2, 1}));
}

// Every hostile or broken header is refused with a line naming the file,
// before anything is allocated from its sizes.
TEST(Pvr, RefusesBrokenAndHostileHeaders) {
    testsupport::QuietLog quiet;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* logged;
    };
    std::vector<Case> cases;
    // Starts from a complete 2x2 picture with its 16 bytes, applies the one change, then writes it
    // out. As the rest of the file is in order, the logged reason must come from that change.
    auto v3 = [](auto change) {
        V3 s;
        s.data = counting(16);
        change(s);
        return s.bytes();
    };
    auto v2 = [](auto change) {
        V2 s;
        s.data = counting(16);
        change(s);
        return s.bytes();
    };

    cases.push_back({"truncated header",
                     [&] {
                         // Cut after writing, because no field of V3 can shorten the header: 30 of
                         // its 52 bytes remain.
                         auto b = v3([](V3&) {});
                         b.resize(30);
                         return b;
                     }(),
                     "no PVR header"});
    cases.push_back({"bad magic", v3([](V3& s) { s.magic = 0x03525651; }), "not a PVR file"});
    cases.push_back({"byte-swapped v3", v3([](V3& s) { s.magic = 0x50565203; }), "big-endian PVR v3"});
    cases.push_back({"zero width", v3([](V3& s) { s.width = 0; }), "is 0x2 pixels"});
    // 2^30 * 2^30 is 2^60 pixels, a product that would wrap to 0 in 32 bits, so the limit has to
    // be checked in wider arithmetic.
    cases.push_back({"huge size", v3([](V3& s) { s.width = s.height = 1u << 30; }), "more than the limit"});
    cases.push_back({"pixels cut short", v3([](V3& s) { s.data.resize(15); }), "only 15 follow"});
    // Levels of 2x2 and 1x1 need 16 + 4 = 20 bytes, and 16 are there.
    cases.push_back({"mip levels missing", v3([](V3& s) { s.mips = 2; }), "only 16 follow"});
    cases.push_back({"too many mip levels", v3([](V3& s) { s.mips = 40; }), "mipmap levels"});
    // The 4 metadata bytes are the last in the file and must not be counted as pixels.
    cases.push_back({"no pixels after the metadata", v3([](V3& s) {
                         s.metadata.resize(4);
                         s.data.clear();
                     }),
                     "only 0 follow"});
    // Added to the 52 header bytes in 32 bits, this size would wrap to 36 and look as if it fitted
    // in the file.
    cases.push_back({"huge metadata", v3([](V3& s) { s.metadataSizeField = 0xFFFFFFF0; }), "metadata bytes"});
    cases.push_back({"huge depth", v3([](V3& s) { s.depth = 0xFFFFFFFF; }), "layers"});
    // Neither number is extreme by itself; their product is 16 million.
    cases.push_back({"huge surfaces times faces", v3([](V3& s) {
                         s.surfaces = 4000;
                         s.faces = 4000;
                     }),
                     "layers"});
    cases.push_back({"ETC1", v3([](V3& s) { s.compressedFormat = 6; }), "ETC1 is not supported"});
    cases.push_back({"ASTC", v3([](V3& s) { s.compressedFormat = 30; }), "ASTC is not supported"});
    cases.push_back({"float channels", v3([](V3& s) { s.channelType = 12; }), "channel type float"});
    cases.push_back({"odd channels", v3([](V3& s) { s.letters = "rgbx"; }), "'rgbx' 8.8.8.8 is not supported"});
    // The widths add up to a whole byte, so it is the combination that is refused, not a size that
    // doesn't fill bytes.
    cases.push_back({"odd bit widths", v3([](V3& s) {
                         s.bits = {3, 3, 2, 0};
                         s.letters = "rgb";
                     }),
                     "'rgb' 3.3.2"});
    cases.push_back({"v2 header length",
                     [&] {
                         auto b = v2([](V2&) {});
                         // The header length is the first word, little-endian, so changing its low
                         // byte turns 52 into 44.
                         b[0] = 44;
                         return b;
                     }(),
                     "header length 44"});
    cases.push_back({"v2 unknown type", v2([](V2& s) { s.type = 0x77; }), "unknown PVR v2 pixel type 0x77"});
    cases.push_back({"v2 DXT5", v2([](V2& s) { s.type = 0x24; }), "DXT5 is not supported"});
    cases.push_back({"v2 data cut short",
                     [&] {
                         auto b = v2([](V2&) {});
                         b.resize(b.size() - 1);
                         return b;
                     }(),
                     "only 15 follow"});
    cases.push_back(
        {"v2 declared data beyond the file", v2([](V2& s) { s.dataLength = 0x7FFFFFFF; }), "follow its header"});
    // In v2 the count leaves out the top level, so 1 already means two levels, 16 + 4 = 20 bytes.
    // The v3 case above needs mips = 2 for the same layout.
    cases.push_back({"v2 mips beyond the data", v2([](V2& s) { s.mips = 1; }), "need 20"});
    cases.push_back({"v2 twiddled", v2([](V2& s) { s.extraFlags = 0x200; }), "twiddled"});
    cases.push_back({"v2 surfaces", v2([](V2& s) { s.surfaces = 100000; }), "surfaces"});
    for (const Case& c : cases) {
        engine::LogCapture log;
        // Calls the PVR decoder directly, so that even bytes without a PVR magic reach it and get
        // its own message.
        EXPECT_FALSE(engine::decodePvr(c.bytes, "broken.pvr")) << c.what;
        EXPECT_TRUE(log.contains("broken.pvr")) << c.what;
        EXPECT_TRUE(log.contains(c.logged)) << c.what << ": " << (log.lines().empty() ? "" : log.lines()[0]);
    }
}

// The pixels are read straight into the picture's buffer: a file cut short
// anywhere (header, metadata, top level, lower mipmap levels) is refused or
// read whole (see expectCutsRefusedOrReadWhole).
TEST(Pvr, ACutFileIsRefusedOrReadWhole) {
    V3 v3;
    v3.width = 16;
    v3.height = 16;
    v3.mips = 3;
    for (uint32_t v : {0x03525650u, 3u, 3u}) putLe32(v3.metadata, v);
    v3.metadata.insert(v3.metadata.end(), {0, 1, 0});  // rows run upwards
    // Three levels of 1024, 256 and 64 bytes. With the 52-byte header and 15 bytes of metadata the
    // file is 1411 bytes long, so cuts can fall in every part.
    v3.data = counting(16 * 16 * 4 + 8 * 8 * 4 + 4 * 4 * 4);
    testsupport::expectCutsRefusedOrReadWhole(v3.bytes(), "flipped.pvr");
    V2 v2;
    v2.type = 0x13;  // RGB565
    // Wider than high, with no metadata and no lower levels: a cut lands either in the 52-byte
    // header or in the 1024 bytes of pixels.
    v2.width = 32;
    v2.height = 16;
    v2.data = counting(32 * 16 * 2);
    testsupport::expectCutsRefusedOrReadWhole(v2.bytes(), "rgb565.pvr");
}
