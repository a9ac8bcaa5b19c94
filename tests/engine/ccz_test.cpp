// The CCZ container (plain and encrypted) and gzip-wrapped PVR files.

#include <gtest/gtest.h>

#include <zlib.h>

#include <string>

#include "engine/Compression.h"
#include "engine/ImageDecoder.h"
#include "engine/Log.h"
#include "image_test_support.h"

using engine::Image;
using engine::PixelFormat;
using testsupport::corpus;
using testsupport::readBytes;

namespace {

const std::string kNormal = "pvr/untp-ccz/normal.pvr.ccz";
const std::string kProtected = "pvr/untp-ccz/protection.pvr.ccz";

// The key is process-wide state: every test that sets one clears it again.
struct KeyGuard {
    // A destructor does the clearing, so it also happens when a failed ASSERT leaves the test
    // early.
    ~KeyGuard() { engine::clearCczKey(); }
};

// Overwrites four bytes at the given offset, highest byte first: 1148132 becomes 00 11 84 E4. A
// buffer too short for all four is left untouched.
void setBe32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    if (b.size() < at + 4) return;
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (24 - 8 * i));
}

// Packs everything in one deflate call, which works because the output buffer is sized for the
// worst case. The window value 31 is 15 bits of window plus 16, zlib's way of asking for a gzip
// wrapper instead of its own.
std::vector<uint8_t> gzipBytes(const std::vector<uint8_t>& in) {
    z_stream zs{};
    deflateInit2(&zs, 6, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
    // deflateBound takes the stream's settings into account, so it is asked only after the stream
    // is initialised.
    std::vector<uint8_t> out(deflateBound(&zs, uLong(in.size())) + 32);
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = uInt(in.size());
    zs.next_out = out.data();
    zs.avail_out = uInt(out.size());
    deflate(&zs, Z_FINISH);
    // total_out belongs to the stream, so the buffer is trimmed to it before deflateEnd.
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

}  // namespace

TEST(Ccz, DecodesTheCorpusTextureStraightFromTheStream) {
    const auto bytes = readBytes(corpus(kNormal));
    ASSERT_TRUE(engine::isCczData(bytes));
    auto img = engine::decodeImage(bytes, kNormal);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->format, PixelFormat::RGBA8888);
    EXPECT_EQ(img->width, 254);
    EXPECT_EQ(img->height, 1130);
    // The same as unpacking the container and decoding the PVR inside.
    auto unpacked = engine::unpackCcz(bytes, kNormal);
    ASSERT_TRUE(unpacked);
    // A 52-byte PVR header plus 254 x 1130 pixels of 4 bytes: 52 + 1148080 = 1148132.
    EXPECT_EQ(unpacked->size(), 1148132u);
    auto inner = engine::decodePvr(*unpacked, "normal.pvr");
    ASSERT_TRUE(inner);
    // Two routes must agree to the byte: decoding while inflating, and inflating everything before
    // decoding.
    EXPECT_EQ(inner->pixels, img->pixels);
}

TEST(Ccz, EncryptedFileNeedsTheRightKey) {
    testsupport::QuietLog quiet;
    KeyGuard guard;
    // The first attempt must fail for want of a key, so one left over from elsewhere is dropped.
    engine::clearCczKey();
    const auto bytes = readBytes(corpus(kProtected));
    engine::LogCapture log;
    EXPECT_FALSE(engine::decodeImage(bytes, kProtected));
    EXPECT_TRUE(log.contains("encrypted CCZ (\"CCZp\") and no content-protection key is set"));

    // Well formed but wrong: the setter accepts any 32 digits, and the mismatch only shows when a
    // file is decoded with them.
    ASSERT_TRUE(engine::setCczKeyHex("00000000 00000000 00000000 00000001"));
    EXPECT_FALSE(engine::decodeImage(bytes, kProtected));
    EXPECT_TRUE(log.contains("the content-protection key does not fit this file"));

    const auto keyText = readBytes(corpus("pvr/untp-ccz/key.txt"));
    // The right key replaces the wrong one directly, with no clearing in between.
    ASSERT_TRUE(engine::setCczKeyHex(std::string(keyText.begin(), keyText.end())));
    EXPECT_TRUE(engine::hasCczKey());
    auto img = engine::decodeImage(bytes, kProtected);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, 254);
    EXPECT_EQ(img->height, 1130);
    // Nothing of the key reaches the log.
    for (const std::string& line : log.lines()) EXPECT_EQ(line.find("7773cde6"), std::string::npos) << line;

    // A plain container still reads while a key is set.
    EXPECT_TRUE(engine::decodeImage(readBytes(corpus(kNormal)), kNormal));
}

TEST(Ccz, KeyTextMustBe32HexDigits) {
    KeyGuard guard;
    engine::clearCczKey();
    // In turn: nothing, 4 digits, 31 digits, 33 digits, and the right length with two characters
    // that aren't hex.
    for (const char* bad : {"", "1234", "7773cde6c377ab1aa14f8d0f7121604", "7773cde6c377ab1aa14f8d0f712160466",
                            "zz73cde6c377ab1aa14f8d0f71216046"})
        EXPECT_FALSE(engine::setCczKeyHex(bad)) << bad;
    // Refused text must leave no key behind, not even a partial one.
    EXPECT_FALSE(engine::hasCczKey());
    // Upper case, spaces and a line break are accepted, since only the digits count: four groups
    // of 8 make 32.
    EXPECT_TRUE(engine::setCczKeyHex("7773CDE6 c377ab1a\na14f8d0f 71216046"));
    EXPECT_TRUE(engine::hasCczKey());
}

// Header cases built from the real file; none of them may allocate what a
// lying length asks for, and each names the file in its refusal.
TEST(Ccz, RefusesBrokenAndHostileHeaders) {
    testsupport::QuietLog quiet;
    const auto good = readBytes(corpus(kNormal));
    // The size is pinned because a message below depends on it: 235361 less the 16-byte container
    // header is 235345 compressed bytes.
    ASSERT_EQ(good.size(), 235361u);
    const uint32_t length = 1148132;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* logged;
    };
    // Each case changes its own copy, so damage from one never reaches the next.
    auto patched = [&](auto change) {
        auto b = good;
        change(b);
        return b;
    };
    // The declared length sits at offset 12. 0x7FFFFFFF trips the fixed limit, while 250 MiB gets
    // past that and fails on plausibility: deflate expands at most about 1032 to 1, so 235345
    // bytes give roughly 243 million, short of the 262144000 claimed. One byte too many leaves the
    // stream ending early, and one too few leaves output over after the declared end.
    const Case cases[] = {
        {"shorter than its header", std::vector<uint8_t>(good.begin(), good.begin() + 10), "not a CCZ container"},
        {"length beyond the limit", patched([](auto& b) { setBe32(b, 12, 0x7FFFFFFF); }), "more than the limit"},
        {"length the data can't hold", patched([](auto& b) { setBe32(b, 12, 250u << 20); }),
         "more than 235345 compressed bytes can hold"},
        {"empty content", patched([](auto& b) { setBe32(b, 12, 0); }), "empty content"},
        {"length one too long", patched([&](auto& b) { setBe32(b, 12, length + 1); }),
         "inflates to 1148132 bytes, not the declared 1148133"},
        {"length one too short", patched([&](auto& b) { setBe32(b, 12, length - 1); }), "follow its header"},
        {"bzip2", patched([](auto& b) {
             // Byte 5 is the low half of the big-endian compression type, so this makes it 1.
             if (b.size() > 16) b[5] = 1;
         }),
         "compression bzip2 (1) is not supported"},
        {"version 3", patched([](auto& b) {
             // Byte 7 is the low half of the version number.
             if (b.size() > 16) b[7] = 3;
         }),
         "CCZ version 3 is not supported"},
        {"truncated stream", std::vector<uint8_t>(good.begin(), good.begin() + long(good.size() / 2)), "truncated"},
        {"corrupt stream", patched([](auto& b) {
             // The header stays intact and 100 bytes inside the stream are flipped, so the refusal
             // has to come from inflating. XOR with a nonzero value changes every byte it touches.
             for (size_t i = 5000; i < 5100 && i < b.size(); ++i) b[i] ^= 0x5A;
         }),
         "corrupt"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case, so a message logged by an earlier one can't satisfy the
        // checks.
        engine::LogCapture log;
        EXPECT_FALSE(engine::decodeImage(c.bytes, "broken.pvr.ccz")) << c.what;
        EXPECT_TRUE(log.contains("broken.pvr.ccz")) << c.what;
        EXPECT_TRUE(log.contains(c.logged)) << c.what << ": " << (log.lines().empty() ? "" : log.lines().back());
        // The unpacking route is tried as well, since decodeImage reads from the stream and could
        // refuse what this one lets through.
        EXPECT_FALSE(engine::unpackCcz(c.bytes, "broken.pvr.ccz")) << c.what;
    }
}

TEST(Ccz, GzipWrappedPvrDecodesLikeTheContainer) {
    testsupport::QuietLog quiet;
    const auto ccz = readBytes(corpus(kNormal));
    auto pvr = engine::unpackCcz(ccz, kNormal);
    ASSERT_TRUE(pvr);
    const auto gz = gzipBytes(*pvr);
    auto fromGzip = engine::decodeImage(gz, "normal.pvr.gz");
    auto fromCcz = engine::decodeImage(ccz, kNormal);
    ASSERT_TRUE(fromGzip && fromCcz);
    EXPECT_EQ(fromGzip->pixels, fromCcz->pixels);
    auto inflated = engine::inflateGzip(gz, "normal.pvr.gz");
    ASSERT_TRUE(inflated);
    // Comparing the whole PVR also covers its header, which the pixel comparison above can't see.
    EXPECT_EQ(*inflated, *pvr);

    engine::LogCapture log;
    auto cut = gz;
    // 100 bytes take away the 8-byte gzip trailer and 92 bytes of the deflate data before it.
    cut.resize(gz.size() - 100);
    EXPECT_FALSE(engine::decodeImage(cut, "cut.pvr.gz"));
    EXPECT_TRUE(log.contains("cut.pvr.gz"));
    // The stream is intact this time, so only the limit can refuse it: 1148132 bytes against 1000.
    EXPECT_FALSE(engine::inflateGzip(gz, "small limit", 1000));
    EXPECT_TRUE(log.contains("inflates to more than 1000 bytes"));
}

// Limits below the first buffer's 4 KiB (std::clamp's precondition was
// broken there): output up to the limit reads, one byte more is refused.
TEST(Ccz, InflateLimitsSmallerThanTheFirstBuffer) {
    testsupport::QuietLog quiet;
    std::vector<uint8_t> plain(100);
    for (size_t i = 0; i < plain.size(); ++i) plain[i] = uint8_t(i * 7);
    std::vector<uint8_t> packed(compressBound(uLong(plain.size())));
    uLongf packedSize = uLongf(packed.size());
    // packedSize goes in as the buffer's capacity and comes out as the bytes written, hence the
    // resize that follows.
    ASSERT_EQ(compress2(packed.data(), &packedSize, plain.data(), uLong(plain.size()), 9), Z_OK);
    packed.resize(packedSize);
    // 100 is an exact fit, 101 has one byte to spare, 4095 lies just under the first buffer's size
    // and 5000 above it.
    for (size_t limit : {size_t(100), size_t(101), size_t(4095), size_t(5000)}) {
        auto out = engine::inflateZlib(packed, "small", limit);
        ASSERT_TRUE(out) << limit;
        EXPECT_EQ(*out, plain) << limit;
    }
    // Zero is a real limit here and doesn't mean unlimited; 99 misses the content by a single
    // byte.
    for (size_t limit : {size_t(0), size_t(1), size_t(99)}) {
        engine::LogCapture log;
        EXPECT_FALSE(engine::inflateZlib(packed, "small", limit)) << limit;
        EXPECT_TRUE(log.contains("inflates to more than " + std::to_string(limit) + " bytes")) << limit;
    }
}

// A v3 file with metadata (31 bytes, so the pixels start at offset 83) read
// through the container: the header, the metadata and the pixels come out of
// the inflating stream in pieces.
TEST(Ccz, PackedFileWithMetadataDecodesLikeTheLooseFile) {
    const auto loose = readBytes(corpus("pvr/tacent-v3/R4G4B4A4+B4A4R4G4_UNORM_lRGB_RGBA_TP.pvr"));
    // 52 bytes of header and 31 of metadata make 83, so a larger file is sure to have something
    // after them.
    ASSERT_GT(loose.size(), 83u);
    uLongf packedSize = compressBound(uLong(loose.size()));
    std::vector<uint8_t> packed(packedSize);
    ASSERT_EQ(compress2(packed.data(), &packedSize, loose.data(), uLong(loose.size()), 6), Z_OK);
    // The 16-byte header is built by hand: the magic, compression type 0 for zlib, version 2, then
    // four zero bytes and the unpacked length, both big-endian.
    std::vector<uint8_t> ccz = {'C', 'C', 'Z', '!', 0, 0, 0, 2};
    testsupport::putBe32(ccz, 0);
    testsupport::putBe32(ccz, uint32_t(loose.size()));
    // Only the bytes compress2 wrote are copied; the vector still has its worst-case size.
    ccz.insert(ccz.end(), packed.begin(), packed.begin() + long(packedSize));

    auto direct = engine::decodeImage(loose, "loose.pvr");
    auto viaCcz = engine::decodeImage(ccz, "packed.pvr.ccz");
    auto viaGzip = engine::decodeImage(gzipBytes(loose), "packed.pvr.gz");
    ASSERT_TRUE(direct && viaCcz && viaGzip);
    EXPECT_EQ(viaCcz->format, PixelFormat::RGBA4444);
    EXPECT_TRUE(viaCcz->premultipliedAlpha);
    // The loose file is the reference for both wrappers, so a slip in skipping the metadata would
    // shift the pixels and show here.
    EXPECT_EQ(viaCcz->pixels, direct->pixels);
    EXPECT_EQ(viaGzip->pixels, direct->pixels);
}

// The PVR inside is inflated straight into the picture's buffer, sized from
// the header: a stream cut short leaves the rest unwritten, so it must be
// refused (see expectCutsRefusedOrReadWhole).
TEST(Ccz, ACutContainerIsRefusedOrReadWhole) {
    const auto ccz = readBytes(corpus(kNormal));
    // A cut within the last four bytes costs only the zlib checksum, with all the content still
    // present, so a complete picture remains a possible outcome.
    testsupport::expectCutsRefusedOrReadWhole(ccz, kNormal, 48);
    auto pvr = engine::unpackCcz(ccz, kNormal);
    ASSERT_TRUE(pvr);
    // The same PVR in a gzip wrapper has no declared length in front, so a cut has to be noticed
    // from the stream itself.
    testsupport::expectCutsRefusedOrReadWhole(gzipBytes(*pvr), "normal.pvr.gz", 48);
}
