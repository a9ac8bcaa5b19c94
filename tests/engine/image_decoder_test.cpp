// PNG, JPEG, TIFF and wrapper decoding. Test pictures are written here with
// libpng, libjpeg and zlib themselves, so every variant is a real file.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <span>
// clang-format off
#include <jpeglib.h>
// clang-format on
#include <png.h>
#include <zlib.h>

#include "engine/Image.h"
#include "engine/ImageDecoder.h"
#include "engine/Log.h"
#include "engine/headless/AllocationCount.h"
#include "image_test_support.h"

using engine::Image;
using engine::PixelBuffer;
using engine::PixelFormat;
using testsupport::corpus;
using testsupport::Rgba;
using testsupport::rgbaAt;

namespace {

// The defaults describe a 1x1 8-bit RGBA picture, so a test sets only what differs. The case table
// fills this struct by position, so the order of the fields matters. There must be one row per
// line of the picture, each long enough for its width, since libpng gets bare pointers without
// lengths.
struct PngPicture {
    int width = 1, height = 1;
    int colorType = PNG_COLOR_TYPE_RGBA;
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<std::vector<uint8_t>> rows;  // as libpng takes them (packed, big-endian 16-bit)
    std::vector<png_color> palette;
    std::vector<uint8_t> paletteAlpha;        // tRNS for palettes
    std::optional<png_color_16> transparent;  // tRNS for grey / RGB
};

// libpng calls this for each piece of output. The io pointer is the vector that writePng
// registered, so the file grows in memory in the order it is written.
void appendToVector(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// The picture is taken by value because libpng wants non-const row and palette pointers.
// Everything that belongs in front of the pixels has to be set before png_write_info, which writes
// those chunks out.
std::vector<uint8_t> writePng(PngPicture picture) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, appendToVector, nullptr);
    png_set_IHDR(png, info, picture.width, picture.height, picture.bitDepth, picture.colorType,
                 picture.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!picture.palette.empty()) png_set_PLTE(png, info, picture.palette.data(), int(picture.palette.size()));
    // For a palette, tRNS holds one alpha per entry, starting at entry 0. Entries beyond the end
    // of the list are opaque.
    if (!picture.paletteAlpha.empty())
        png_set_tRNS(png, info, picture.paletteAlpha.data(), int(picture.paletteAlpha.size()), nullptr);
    // For grey and RGB, tRNS is a single colour key instead, so the alpha list is null and its
    // count zero.
    if (picture.transparent) png_set_tRNS(png, info, nullptr, 0, &*picture.transparent);
    png_write_info(png, info);
    std::vector<png_bytep> rows;
    for (auto& r : picture.rows) rows.push_back(r.data());
    // png_write_image runs all the Adam7 passes itself, so the rows are given once, whole, for
    // interlaced pictures too.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// The pixels must hold w * h * components bytes without padding between rows. The colour space
// describes the input, and libjpeg chooses the stored one from it.
std::vector<uint8_t> writeJpeg(int w, int h, int components, J_COLOR_SPACE space, const std::vector<uint8_t>& pixels,
                               int quality = 95, bool progressive = false) {
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    // The error manager has to be in place before jpeg_create_compress, which may already report
    // an error through it.
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    // With a null buffer and a zero size, libjpeg allocates the memory and grows it as needed. The
    // pointer and size are final only after jpeg_finish_compress, and the buffer is then ours to
    // free.
    jpeg_mem_dest(&c, &mem, &size);
    c.image_width = JDIMENSION(w);
    c.image_height = JDIMENSION(h);
    c.input_components = components;
    c.in_color_space = space;
    // jpeg_set_defaults reads in_color_space, so that must be set first. It also resets the
    // quality and the scan script, so both are chosen after it.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    if (progressive) jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        // The cast only satisfies the C signature, as the rows are input. jpeg_write_scanlines
        // advances next_scanline, which both ends the loop and selects the next row.
        JSAMPROW row = const_cast<JSAMPROW>(pixels.data() + size_t(c.next_scanline) * size_t(w * components));
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::vector<uint8_t> out(mem, mem + size);
    std::free(mem);
    return out;
}

// A window size of 15 bits gives a zlib wrapper, and adding 16 to it, for 31, asks zlib for a gzip
// wrapper.
std::vector<uint8_t> deflateBytes(const std::vector<uint8_t>& in, bool gzip) {
    z_stream zs{};
    deflateInit2(&zs, 9, Z_DEFLATED, gzip ? 31 : 15, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the worst-case size, so a single deflate call with Z_FINISH can write the
    // whole stream. The vector is then cut down to what was really produced.
    std::vector<uint8_t> out(deflateBound(&zs, uLong(in.size())) + 32);
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = uInt(in.size());
    zs.next_out = out.data();
    zs.avail_out = uInt(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

// Red rises from left to right, green from top to bottom, and blue stays at 128. With a width of
// 64, x = 1 gives 4 and x = 63 gives 255. Both sides must be at least 2, because the divisors are
// w - 1 and h - 1. Gentle slopes like these keep the loss from JPEG small.
std::vector<uint8_t> smoothRgb(int w, int h) {
    std::vector<uint8_t> p;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            p.push_back(uint8_t(x * 255 / (w - 1)));
            p.push_back(uint8_t(y * 255 / (h - 1)));
            p.push_back(uint8_t(128));
        }
    return p;
}

// Only the common length is compared, and empty input gives 0, so a caller that cares about the
// size checks it separately.
int maxDifference(std::span<const uint8_t> a, std::span<const uint8_t> b) {
    int worst = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
    return worst;
}

}  // namespace

// Each case pairs a PNG variant with the exact format and bytes expected. Pictures without any
// transparency become RGB888, and those with an alpha channel, palette alpha or a colour key
// become RGBA8888.
TEST(PngDecoder, ExpandsPalettesGreyAnd16BitTo8BitRgbOrRgba) {
    struct Case {
        const char* what;
        PngPicture picture;
        PixelFormat format;
        PixelBuffer pixels;
    };
    png_color_16 greyKey{};
    greyKey.gray = 7;
    std::vector<Case> cases;
    // The row holds the indices 1 and 0, so the second palette entry comes out first.
    cases.push_back({"palette",
                     {2, 1, PNG_COLOR_TYPE_PALETTE, 8, false, {{1, 0}}, {{10, 20, 30}, {40, 50, 60}}, {}, {}},
                     PixelFormat::RGB888,
                     {40, 50, 60, 10, 20, 30}});
    // Four-bit pixels are packed with the high half first, so 0x01 is index 0 followed by index 1.
    // Their alphas are 0 and 200.
    cases.push_back({"palette with alpha",
                     {2, 1, PNG_COLOR_TYPE_PALETTE, 4, false, {{0x01}}, {{10, 20, 30}, {40, 50, 60}}, {0, 200}, {}},
                     PixelFormat::RGBA8888,
                     {10, 20, 30, 0, 40, 50, 60, 200}});
    // 0xA0 is 1010 0000 in binary. The top three bits are the pixels 1, 0, 1, which widen to 255,
    // 0, 255, and the rest is padding.
    cases.push_back({"grey 1 bit",
                     {3, 1, PNG_COLOR_TYPE_GRAY, 1, false, {{0xA0}}, {}, {}, {}},
                     PixelFormat::RGB888,
                     {255, 255, 255, 0, 0, 0, 255, 255, 255}});
    // 0x8080 becomes 128 whether the low byte is dropped or the value is scaled by 255/65535, so
    // the case doesn't depend on the method.
    cases.push_back({"grey 16 bit",
                     {2, 1, PNG_COLOR_TYPE_GRAY, 16, false, {{0xFF, 0xFF, 0x80, 0x80}}, {}, {}, {}},
                     PixelFormat::RGB888,
                     {255, 255, 255, 128, 128, 128}});
    // Grey 7 equals the key and gets alpha 0, while 9 doesn't and stays opaque. The colour of the
    // keyed pixel is kept.
    cases.push_back({"grey with colour key",
                     {2, 1, PNG_COLOR_TYPE_GRAY, 8, false, {{7, 9}}, {}, {}, greyKey},
                     PixelFormat::RGBA8888,
                     {7, 7, 7, 0, 9, 9, 9, 255}});
    cases.push_back({"grey and alpha",
                     {1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, {{90, 30}}, {}, {}, {}},
                     PixelFormat::RGBA8888,
                     {90, 90, 90, 30}});
    // 0x1234 is 4660, and 4660 / 257 is about 18.1, so scaling gives 0x12 just as taking the high
    // byte does.
    cases.push_back({"rgb 16 bit",
                     {1, 1, PNG_COLOR_TYPE_RGB, 16, false, {{0x12, 0x34, 0xFF, 0xFF, 0x00, 0x00}}, {}, {}, {}},
                     PixelFormat::RGB888,
                     {0x12, 255, 0}});
    for (const Case& c : cases) {
        auto img = engine::decodePng(writePng(c.picture), c.what);
        ASSERT_TRUE(img) << c.what;
        EXPECT_EQ(img->format, c.format) << c.what;
        EXPECT_EQ(img->pixels, c.pixels) << c.what;
    }
}

// Nine by seven isn't a multiple of the 8x8 Adam7 pattern, so the passes end in partial blocks.
// Every pixel carries values made from its own x and y, so one put in the wrong place breaks the
// comparison.
TEST(PngDecoder, ReadsInterlacedPicturesWhole) {
    PngPicture picture;
    picture.width = 9;
    picture.height = 7;
    picture.interlaced = true;
    PixelBuffer expected;
    for (int y = 0; y < picture.height; ++y) {
        std::vector<uint8_t> row;
        for (int x = 0; x < picture.width; ++x)
            for (uint8_t v : {uint8_t(x * 20), uint8_t(y * 30), uint8_t(x + y), uint8_t(255 - x)}) row.push_back(v);
        expected.insert(expected.end(), row.begin(), row.end());
        picture.rows.push_back(row);
    }
    auto img = engine::decodeImage(writePng(picture), "interlaced.png");
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, 9);
    EXPECT_EQ(img->height, 7);
    EXPECT_EQ(img->pixels, expected);
}

TEST(PngDecoder, RefusesTruncatedCorruptAndOversizedFiles) {
    testsupport::QuietLog quiet;
    PngPicture picture;
    picture.width = 16;
    picture.height = 16;
    // Sixteen RGBA pixels make the 64 bytes of a row.
    picture.rows.assign(16, std::vector<uint8_t>(64, 0x5A));
    const std::vector<uint8_t> good = writePng(picture);

    engine::LogCapture log;
    std::vector<uint8_t> truncated(good.begin(), good.begin() + long(good.size() / 2));
    EXPECT_FALSE(engine::decodeImage(truncated, "truncated.png"));
    EXPECT_TRUE(log.contains("truncated.png"));

    std::vector<uint8_t> badCrc = good;
    // Offset 20 is the top byte of the height, after 8 bytes of signature, 8 of chunk length and
    // type, and 4 of width.
    badCrc[20] ^= 0xFF;  // inside IHDR, which its CRC protects
    EXPECT_FALSE(engine::decodeImage(badCrc, "crc.png"));

    // IHDR claiming 100000 x 100000 (with a valid CRC): refused before any allocation.
    std::vector<uint8_t> huge = good;
    // The width sits at offset 16 and the height at 20, both big-endian, so the shifts run 24, 16,
    // 8, 0.
    for (int i = 0; i < 2; ++i) {
        const uint32_t v = 100000;
        for (int b = 0; b < 4; ++b) huge[size_t(16 + 4 * i + b)] = uint8_t(v >> (24 - 8 * b));
    }
    // A chunk's CRC covers its type and data but not its length. For IHDR that is 4 + 13 = 17
    // bytes from offset 12, with the CRC stored at 29. Left stale, it would get the file refused
    // for the checksum and the size would never be tested.
    const uLong crc = crc32(0, huge.data() + 12, 17);
    for (int b = 0; b < 4; ++b) huge[size_t(29 + b)] = uint8_t(crc >> (24 - 8 * b));
    log.clear();
    EXPECT_FALSE(engine::decodeImage(huge, "huge.png"));
    EXPECT_TRUE(log.contains("huge.png"));
}

// Pixels are only allocated when the compressed rows can hold them: a
// header alone is refused, the flattest picture (near deflate's best
// ratio) is not.
TEST(PngDecoder, AllocatesOnlyWhatTheCompressedRowsCanHold) {
    testsupport::QuietLog quiet;
    PngPicture flat;
    flat.width = flat.height = 2048;
    flat.colorType = PNG_COLOR_TYPE_RGB;
    flat.rows.assign(2048, std::vector<uint8_t>(2048 * 3, 0));
    const std::vector<uint8_t> good = writePng(flat);
    auto img = engine::decodePng(good, "flat.png");
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, 2048);

    // The same header with a single tiny IDAT: 12 MiB of pixels from 60 bytes.
    std::vector<uint8_t> cut(good.begin(), good.begin() + 33);
    // The 33 bytes kept above are the signature (8) and the whole IHDR chunk (25), so the decoder
    // sees a valid header for 2048 x 2048 pixels. The length field here says 8, the number of
    // bytes after the type.
    const uint8_t idat[] = {0, 0, 0, 8, 'I', 'D', 'A', 'T', 0x78, 0x9C, 0x63, 0x60, 0, 0, 0, 2};
    cut.insert(cut.end(), std::begin(idat), std::end(idat));
    // The new chunk starts at 33, so its type is at 37, and the type plus 8 data bytes make 12.
    const uLong crc = crc32(0, cut.data() + 37, 12);
    for (int b = 0; b < 4; ++b) cut.push_back(uint8_t(crc >> (24 - 8 * b)));
    engine::LogCapture log;
    // Counting starts only once the input and the log capture exist, and stops before the log is
    // searched, so the largest block belongs to the decode call.
    engine::allocations::start();
    EXPECT_FALSE(engine::decodePng(cut, "cut.png"));
    engine::allocations::stop();
    EXPECT_TRUE(log.contains("cut.png: PNG error: the file is too short to hold its pixels"));
    // The limit is 64 KiB, far below the 12,582,912 bytes the pixels would need.
    EXPECT_LT(engine::allocations::largest, size_t(1) << 16);
}

// The JPEG step loses detail, so it is compared with a tolerance. The PNG step is lossless, so
// saving and loading again must give back the decoded pixels exactly. Both baseline and
// progressive files go through the same checks.
TEST(JpegDecoder, DecodesToRgb888AndRoundTripsThroughSavePng) {
    const int w = 64, h = 48;
    const std::vector<uint8_t> source = smoothRgb(w, h);
    for (bool progressive : {false, true}) {
        auto img = engine::decodeImage(writeJpeg(w, h, 3, JCS_RGB, source, 95, progressive), "smooth.jpg");
        ASSERT_TRUE(img);
        EXPECT_EQ(img->format, PixelFormat::RGB888);
        EXPECT_EQ(img->width, w);
        EXPECT_EQ(img->height, h);
        EXPECT_LE(maxDifference(img->pixels, source), 12);

        testsupport::TempDir dir;
        ASSERT_TRUE(engine::savePng(*img, dir.file("again.png")));
        auto again = engine::loadImageFile(dir.file("again.png"));
        ASSERT_TRUE(again);
        EXPECT_EQ(again->format, PixelFormat::RGB888);
        EXPECT_EQ(again->pixels, img->pixels);
    }
}

TEST(JpegDecoder, GreyAndAdobeCmykBecomeRgb) {
    std::vector<uint8_t> grey(32 * 8);
    // Every row is the same ramp from 0 to 248 in steps of 8. Grey expands to three equal
    // channels, so pixel i of the source is found at i * 3.
    for (size_t i = 0; i < grey.size(); ++i) grey[i] = uint8_t((i % 32) * 8);
    auto g = engine::decodeJpeg(writeJpeg(32, 8, 1, JCS_GRAYSCALE, grey), "grey.jpg");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->format, PixelFormat::RGB888);
    for (size_t i = 0; i < grey.size(); ++i) {
        EXPECT_EQ(g->pixels[i * 3], g->pixels[i * 3 + 1]);
        EXPECT_NEAR(int(g->pixels[i * 3]), int(grey[i]), 6);
    }
    // Adobe writes CMYK inverted: (r, g, b, 255) is the colour (r, g, b) with no black.
    std::vector<uint8_t> cmyk;
    for (int i = 0; i < 16 * 16; ++i)
        for (uint8_t v : {uint8_t(200), uint8_t(100), uint8_t(50), uint8_t(255)}) cmyk.push_back(v);
    auto c = engine::decodeJpeg(writeJpeg(16, 16, 4, JCS_CMYK, cmyk), "cmyk.jpg");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->format, PixelFormat::RGB888);
    // The picture is one flat colour, so its first pixel stands for the rest, within a small loss.
    EXPECT_NEAR(int(c->pixels[0]), 200, 4);
    EXPECT_NEAR(int(c->pixels[1]), 100, 4);
    EXPECT_NEAR(int(c->pixels[2]), 50, 4);
}

TEST(JpegDecoder, RefusesTruncatedAndCorruptData) {
    testsupport::QuietLog quiet;
    const auto good = writeJpeg(64, 48, 3, JCS_RGB, smoothRgb(64, 48));
    engine::LogCapture log;
    std::vector<uint8_t> truncated(good.begin(), good.begin() + long(good.size() * 2 / 3));
    EXPECT_FALSE(engine::decodeImage(truncated, "cut.jpg"));
    EXPECT_TRUE(log.contains("cut.jpg"));
    std::vector<uint8_t> garbage = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x02, 0x12, 0x34, 0x56};
    EXPECT_FALSE(engine::decodeImage(garbage, "garbage.jpg"));
    EXPECT_TRUE(log.contains("garbage.jpg: JPEG error"));
}

// Huffman data spends at least a bit per block: a file whose data can't
// hold its picture is refused before anything is allocated for it, while
// the flattest real picture (the best ratio there is) still reads.
TEST(JpegDecoder, RefusesDataTooShortForItsPictureBeforeAllocating) {
    testsupport::QuietLog quiet;
    const int side = 1024;
    const std::vector<uint8_t> flat(size_t(side) * side * 3, 0x80);
    for (bool progressive : {false, true}) {
        const auto good = writeJpeg(side, side, 3, JCS_RGB, flat, 75, progressive);
        auto img = engine::decodeJpeg(good, "flat.jpg");
        ASSERT_TRUE(img) << progressive;
        EXPECT_EQ(img->width, side);

        // Cut right after the first scan's header.
        size_t sos = 2;
        // Steps from segment to segment, beginning after the two-byte SOI, until the start-of-scan
        // marker. A segment's big-endian length counts its own two bytes but not the marker, so
        // the next one is 2 + length further on. A first segment of length 16 moves the position
        // from 2 to 20. The bound keeps all four bytes read here inside the file.
        while (sos + 4 < good.size() && !(good[sos] == 0xFF && good[sos + 1] == 0xDA))
            sos += 2 + size_t(good[sos + 2] << 8 | good[sos + 3]);
        ASSERT_LT(sos + 4, good.size());
        // This keeps everything up to the end of the scan header and not one byte of Huffman data,
        // so the picture's size is known but nothing can fill it.
        const std::vector<uint8_t> headers(good.begin(),
                                           good.begin() + long(sos + 2 + (good[sos + 2] << 8 | good[sos + 3])));
        engine::LogCapture log;
        engine::allocations::start();
        EXPECT_FALSE(engine::decodeJpeg(headers, "headers.jpg")) << progressive;
        engine::allocations::stop();
        EXPECT_TRUE(log.contains("headers.jpg: JPEG error: the file is too short to hold its pixels")) << progressive;
        // The full picture would take 3 MiB (1024 * 1024 * 3), so a block under 64 KiB means the
        // refusal came before the pixels were allocated.
        EXPECT_LT(engine::allocations::largest, size_t(1) << 16) << progressive;
    }
}

// Data that stops at a marker in the middle of a scan (here the EOI a
// careless cut leaves) is a truncated picture, not one to fill in.
TEST(JpegDecoder, AScanCutShortByAMarkerIsRefused) {
    testsupport::QuietLog quiet;
    for (bool progressive : {false, true}) {
        auto cut = writeJpeg(64, 48, 3, JCS_RGB, smoothRgb(64, 48), 95, progressive);
        // Halfway through the first scan's data (which ends at the next marker).
        size_t sos = 2;
        while (!(cut[sos] == 0xFF && cut[sos + 1] == 0xDA)) sos += 2 + size_t(cut[sos + 2] << 8 | cut[sos + 3]);
        // The compressed data starts right behind the scan header, whose length field again counts
        // itself but not the marker.
        const size_t data = sos + 2 + size_t(cut[sos + 2] << 8 | cut[sos + 3]);
        // Inside a scan, 0xFF followed by 0 is an ordinary data byte, and 0xFF followed by 0xD0 to
        // 0xD7 is a restart marker. Neither ends the scan, so the search goes on past both.
        size_t end = data;
        while (!(cut[end] == 0xFF && cut[end + 1] != 0 && (cut[end + 1] < 0xD0 || cut[end + 1] > 0xD7))) ++end;
        // Keeps the first half of the scan: with 1000 bytes of data, 500 remain. In a progressive
        // file the later scans go as well.
        cut.resize(data + (end - data) / 2);
        cut.insert(cut.end(), {0xFF, 0xD9});
        engine::LogCapture log;
        EXPECT_FALSE(engine::decodeJpeg(cut, "cut-eoi.jpg")) << progressive;
        EXPECT_TRUE(log.contains("cut-eoi.jpg: JPEG error: the data ends before the picture does")) << progressive;
    }
}

// Unlike the pictures built above, this one comes from the test corpus on disk, so it also covers
// the path from loadImageFile to the JPEG decoder.
TEST(JpegDecoder, ReadsARealFile) {
    auto img = engine::loadImageFile(corpus("tmx/baylej-tmx/bg.jpg"));
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, 896);
    EXPECT_EQ(img->height, 576);
    EXPECT_EQ(img->format, PixelFormat::RGB888);
}

// The contents decide first, so a PNG named .jpg still reads as a PNG. The name counts only when
// no magic matches.
TEST(ImageDecoder, SniffsMagicBeforeTheNameAndFallsBackOnTheName) {
    testsupport::QuietLog quiet;
    PngPicture picture;
    picture.rows = {{1, 2, 3, 4}};
    auto png = writePng(picture);
    auto img = engine::decodeImage(png, "misnamed.jpg");
    ASSERT_TRUE(img);
    EXPECT_EQ(img->pixels, (PixelBuffer{1, 2, 3, 4}));

    engine::LogCapture log;
    // These five bytes match no known magic. With .png the name picks the PNG decoder, which
    // reports the error, while .bin leads nowhere and gives the general message.
    const std::vector<uint8_t> junk = {'h', 'e', 'l', 'l', 'o'};
    EXPECT_FALSE(engine::decodeImage(junk, "notes.png"));
    EXPECT_TRUE(log.contains("notes.png: not a PNG file"));
    EXPECT_FALSE(engine::decodeImage(junk, "notes.bin"));
    EXPECT_TRUE(log.contains("notes.bin: not a picture format we know"));
    // Empty data gets a message of its own, even though the name would have selected the PNG
    // decoder.
    EXPECT_FALSE(engine::decodeImage({}, "empty.png"));
    EXPECT_TRUE(log.contains("empty.png: the data is empty"));
    EXPECT_FALSE(engine::loadImageFile("/nonexistent/picture.png"));
    EXPECT_TRUE(log.contains("/nonexistent/picture.png"));
}

// One layer of gzip or zlib is removed before the picture inside is recognised. A second layer is
// refused with its own message instead of being unwrapped in turn.
TEST(ImageDecoder, UnwrapsGzipAndZlibButNotTwice) {
    testsupport::QuietLog quiet;
    PngPicture picture;
    picture.rows = {{9, 8, 7, 6}};
    const auto png = writePng(picture);
    for (bool gzip : {true, false}) {
        auto img = engine::decodeImage(deflateBytes(png, gzip), gzip ? "x.png.gz" : "x.png.z");
        ASSERT_TRUE(img) << gzip;
        EXPECT_EQ(img->pixels, (PixelBuffer{9, 8, 7, 6}));
    }
    engine::LogCapture log;
    EXPECT_FALSE(engine::decodeImage(deflateBytes(deflateBytes(png, true), true), "twice.png.gz.gz"));
    EXPECT_TRUE(log.contains("inside another one"));
    auto cut = deflateBytes(png, true);
    // A gzip file ends with 8 bytes of checksum and length, so cutting 10 also takes the last 2
    // bytes of the deflate stream.
    cut.resize(cut.size() - 10);
    EXPECT_FALSE(engine::decodeImage(cut, "cut.png.gz"));
}

namespace {

// A one-directory TIFF: the given tags (type SHORT or LONG, one value each
// unless `values` has more), pixel data after the directory.
struct TiffTag {
    uint16_t tag;
    // Type 3 is SHORT, written as two bytes a value. The writer treats any other type as LONG,
    // with four.
    uint16_t type;
    // Values are held as 32 bits whatever the type, and narrowed only when written.
    std::vector<uint32_t> values;
};

// The file is laid out as an 8-byte header, the directory, the arrays too big for their entries,
// and then the pixels. The tags are taken by value because the strip offsets are rewritten on the
// way. The caller lists tags in ascending order, as TIFF requires, since they are written as
// given.
std::vector<uint8_t> writeTiff(bool bigEndian, std::vector<TiffTag> tags, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> out;
    auto u16 = [&](uint16_t v) {
        if (bigEndian) {
            out.push_back(uint8_t(v >> 8));
            out.push_back(uint8_t(v));
        } else {
            out.push_back(uint8_t(v));
            out.push_back(uint8_t(v >> 8));
        }
    };
    auto u32 = [&](uint32_t v) {
        if (bigEndian) testsupport::putBe32(out, v);
        else testsupport::putLe32(out, v);
    };
    // The byte-order mark is the same letter twice, so it reads alike in either order. All numbers
    // after it follow the chosen order.
    out.push_back(bigEndian ? 'M' : 'I');
    out.push_back(bigEndian ? 'M' : 'I');
    u16(42);
    // The directory begins at offset 8, directly behind the header.
    u32(8);
    // An entry count of 2 bytes, 12 bytes per tag, and 4 bytes for the offset of the next
    // directory. Nine tags give 2 + 108 + 4 = 114.
    const uint32_t dirSize = uint32_t(2 + tags.size() * 12 + 4);
    uint32_t extra = 8 + dirSize;  // arrays that don't fit in an entry go here
    std::vector<uint8_t> arrays;
    // The start of the pixels must be known before any entry is written, because the strip offsets
    // depend on it, so a first pass adds up the large arrays. In the ten-tag RGBA picture below,
    // the arrays start at 134 and take 8 + 12 + 12 bytes, which puts the pixels at 166.
    uint32_t dataOffset = extra;
    for (const TiffTag& t : tags)
        if (t.values.size() * (t.type == 3 ? 2 : 4) > 4)
            dataOffset += uint32_t(t.values.size() * (t.type == 3 ? 2 : 4));
    u16(uint16_t(tags.size()));
    for (TiffTag& t : tags) {
        if (t.tag == 273)
            for (auto& v : t.values) v += dataOffset;  // strip offsets are relative to the data here
        u16(t.tag);
        u16(t.type);
        u32(uint32_t(t.values.size()));
        const size_t bytes = t.values.size() * (t.type == 3 ? 2 : 4);
        // Up to four bytes of values are stored in the entry itself, from the left and padded with
        // zeros, so every entry keeps its 12 bytes. Larger lists are replaced by an offset.
        if (bytes <= 4) {
            size_t before = out.size();
            for (uint32_t v : t.values) t.type == 3 ? u16(uint16_t(v)) : u32(v);
            while (out.size() < before + 4) out.push_back(0);
        } else {
            // The array will land behind those already collected, so its offset has to be taken
            // before it is added.
            u32(extra + uint32_t(arrays.size()));
            // The u16 and u32 helpers always write to `out`. Swapping the two vectors sends the
            // values to `arrays` in the right byte order, and the second swap puts the directory
            // back as the target.
            std::swap(out, arrays);
            for (uint32_t v : t.values) t.type == 3 ? u16(uint16_t(v)) : u32(v);
            std::swap(out, arrays);
        }
    }
    // A next-directory offset of zero marks this directory as the last.
    u32(0);
    // The arrays must come before the pixels, as the offsets already written assume that order.
    out.insert(out.end(), arrays.begin(), arrays.end());
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

}  // namespace

// Grey TIFFs stay one byte per pixel as I8, where the PNG and JPEG decoders expand grey to RGB888.
TEST(TiffDecoder, ReadsUncompressedGreyAndRgbInBothByteOrders) {
    // 2x2 grey, little-endian, one strip.
    auto grey = writeTiff(false,
                          {{256, 3, {2}},
                           {257, 3, {2}},
                           {258, 3, {8}},
                           {259, 3, {1}},
                           {262, 3, {1}},
                           {273, 4, {0}},
                           {277, 3, {1}},
                           {278, 3, {2}},
                           {279, 4, {4}}},
                          {10, 20, 30, 40});
    auto g = engine::decodeImage(grey, "grey.tif");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->format, PixelFormat::I8);
    EXPECT_EQ(g->pixels, (PixelBuffer{10, 20, 30, 40}));

    // 1x3 RGB with alpha, big-endian, one strip per row, associated alpha.
    auto rgba = writeTiff(true,
                          {{256, 3, {1}},
                           {257, 3, {3}},
                           {258, 3, {8, 8, 8, 8}},
                           {259, 3, {1}},
                           {262, 3, {2}},
                           {273, 4, {0, 4, 8}},
                           {277, 3, {4}},
                           {278, 3, {1}},
                           {279, 4, {4, 4, 4}},
                           {338, 3, {1}}},
                          {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    auto c = engine::decodeImage(rgba, "rgba.tif");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->format, PixelFormat::RGBA8888);
    // Tag 338 with the value 1 declares associated alpha. That sets the flag, and the pixel bytes
    // come through unchanged.
    EXPECT_TRUE(c->premultipliedAlpha);
    // The three strips of 4 bytes, one per row, are joined in order into a single 12-byte buffer.
    EXPECT_EQ(c->pixels, (PixelBuffer{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
}

TEST(TiffDecoder, RefusesCompressionAndShortStrips) {
    testsupport::QuietLog quiet;
    engine::LogCapture log;
    // Tag 259 is the compression: 1 means none, and 5 is LZW, which the message names.
    auto lzw = writeTiff(false,
                         {{256, 3, {2}},
                          {257, 3, {2}},
                          {258, 3, {8}},
                          {259, 3, {5}},
                          {262, 3, {1}},
                          {273, 4, {0}},
                          {277, 3, {1}},
                          {279, 4, {4}}},
                         {1, 2, 3, 4});
    EXPECT_FALSE(engine::decodeImage(lzw, "lzw.tif"));
    EXPECT_TRUE(log.contains("compression LZW"));
    // The strip claims 400 bytes, but only 4 follow the directory. A 2x2 grey picture needs no
    // more than those 4, so the refusal rests on the claimed length.
    auto shortStrip = writeTiff(false,
                                {{256, 3, {2}},
                                 {257, 3, {2}},
                                 {258, 3, {8}},
                                 {259, 3, {1}},
                                 {262, 3, {1}},
                                 {273, 4, {0}},
                                 {277, 3, {1}},
                                 {279, 4, {400}}},
                                {1, 2, 3, 4});
    EXPECT_FALSE(engine::decodeImage(shortStrip, "short.tif"));
    EXPECT_TRUE(log.contains("short.tif: TIFF strip data is truncated"));
    // The sides are LONG here because 100000 doesn't fit in a SHORT, whose limit is 65535.
    auto huge = writeTiff(false,
                          {{256, 4, {100000}},
                           {257, 4, {100000}},
                           {258, 3, {8}},
                           {262, 3, {1}},
                           {273, 4, {0}},
                           {277, 3, {1}},
                           {279, 4, {4}}},
                          {1, 2, 3, 4});
    EXPECT_FALSE(engine::decodeImage(huge, "huge.tif"));
}

// Pictures of a few KiB with rows that don't repeat, cut at every point
// that matters (see expectCutsRefusedOrReadWhole).
TEST(ImageDecoder, ACutFileIsRefusedOrReadWhole) {
    // Combines a step of 60 per channel, a ramp that repeats after 97 pixels, and noise of 0 to 7
    // from the top three bits of the generator. The seed is fixed, so each run cuts the same
    // files. With four channels the sum can pass 255, and the cast simply wraps it.
    auto texture = [](int w, int h, int channels) {
        std::vector<uint8_t> p;
        uint32_t seed = 7;
        for (int i = 0; i < w * h * channels; ++i) {
            seed = seed * 1664525u + 1013904223u;
            p.push_back(uint8_t((i % channels) * 60 + (i / channels) % 97 + (seed >> 29)));
        }
        return p;
    };
    auto png = [&](int w, int h, bool interlaced) {
        PngPicture picture;
        picture.width = w;
        picture.height = h;
        picture.interlaced = interlaced;
        const auto bytes = texture(w, h, 4);
        for (int y = 0; y < h; ++y)
            picture.rows.emplace_back(bytes.begin() + y * w * 4, bytes.begin() + (y + 1) * w * 4);
        return writePng(picture);
    };
    const int w = 24, h = 16;
    testsupport::expectCutsRefusedOrReadWhole(png(w, h, false), "rows.png");
    testsupport::expectCutsRefusedOrReadWhole(png(w, h, true), "interlaced.png");
    // The cut falls in the gzip stream here, so the unwrapping step has to notice it as well as
    // the PNG decoder.
    testsupport::expectCutsRefusedOrReadWhole(deflateBytes(png(w, h, false), true), "rows.png.gz");
    testsupport::expectCutsRefusedOrReadWhole(writeJpeg(32, 24, 3, JCS_RGB, texture(32, 24, 3), 90), "baseline.jpg");
    testsupport::expectCutsRefusedOrReadWhole(writeJpeg(32, 24, 3, JCS_RGB, texture(32, 24, 3), 90, true),
                                              "progressive.jpg");
    testsupport::expectCutsRefusedOrReadWhole(writeJpeg(16, 16, 4, JCS_CMYK, texture(16, 16, 4), 90), "cmyk.jpg");
    // Two strips of 8 rows each, after the directory.
    testsupport::expectCutsRefusedOrReadWhole(writeTiff(false,
                                                        {{256, 3, {16}},
                                                         {257, 3, {16}},
                                                         {258, 3, {8, 8, 8}},
                                                         {259, 3, {1}},
                                                         {262, 3, {2}},
                                                         {273, 4, {0, 384}},
                                                         {277, 3, {3}},
                                                         {278, 3, {8}},
                                                         {279, 4, {384, 384}}},
                                                        texture(16, 16, 3)),
                                              "strips.tif");
}
