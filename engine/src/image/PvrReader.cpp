/*
 * Turns a PVR v2 or v3 texture into one Image holding its top mipmap level. readPvr drives the
 * work: it takes the header from a ByteSource, has parseV2 or parseV3 fill a Parsed, checks the
 * declared sizes against what the source holds, then reads metadata and pixels in stream order.
 * Pixels arrive in the file's channel order, and reorder and flipRows rework them inside the
 * Image. chooseFormat and reorder depend on each other: the first accepts channels in an order
 * other than ours, the second permutes them without changing the pixel size.
 */
#include "PvrReader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "engine/ImageDecoder.h"
#include "engine/Log.h"

namespace engine {

namespace {

constexpr uint32_t kV3Magic = 0x03525650;         // "PVR\3" read little-endian
constexpr uint32_t kV3MagicSwapped = 0x50565203;  // the same written big-endian
// Both versions have a header of this length; in v3 the metadata comes between it and the pixels.
constexpr size_t kHeaderSize = 52;
constexpr uint32_t kMaxSurfaces = 4096;  // depth x surfaces x faces

// Assembles the value byte by byte, so the pointer needs no alignment and the host's byte order
// doesn't matter. The casts come before the shifts because a byte would otherwise promote to int,
// and a top byte of 0x80 or more would be shifted into the sign bit.
inline uint32_t le32(const uint8_t* p) {
    return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}
inline uint64_t le64(const uint8_t* p) { return uint64_t(le32(p + 4)) << 32 | le32(p); }

// The copy also gives the log calls a terminated string, which a string_view doesn't promise.
std::string quoted(std::string_view name) { return name.empty() ? std::string("(data)") : std::string(name); }

// ---- how the file's pixels map onto one of our formats -------------------------

// A channel of the source pixel: its letter and width. Channels are listed in
// the file's order: for 8-bit channels that is the byte order; for packed
// 16-bit pixels the first channel sits in the most significant bits.
struct Channel {
    char letter;
    int bits;
};

// `format` is what the Image will be labelled with, `channels` what the file really stores. They
// may differ in order: BGRA data has format RGBA8888 and channels b, g, r, a until reorder has
// run.
struct Layout {
    PixelFormat format = PixelFormat::RGBA8888;
    std::vector<Channel> channels;  // as stored
};

// Bit positions of each letter in our packed formats.
struct PackedTarget {
    PixelFormat format;
    std::array<Channel, 4> fields;  // most significant first
    // How many of `fields` are real. RGB565 uses three; its fourth entry is a zero-width filler
    // that no search may reach.
    int count;
};
constexpr PackedTarget kPackedTargets[] = {
    {PixelFormat::RGBA4444, {{{'r', 4}, {'g', 4}, {'b', 4}, {'a', 4}}}, 4},
    {PixelFormat::RGBA5551, {{{'r', 5}, {'g', 5}, {'b', 5}, {'a', 1}}}, 4},
    {PixelFormat::RGB565, {{{'r', 5}, {'g', 6}, {'b', 5}, {'a', 0}}}, 3},
};

// Builds the text for a refusal: channels r5, g6, b5 come out as 'rgb' 5.6.5.
std::string describe(const std::vector<Channel>& channels) {
    std::string letters, bits;
    for (const Channel& c : channels) {
        letters += c.letter;
        if (!bits.empty()) bits += '.';
        bits += std::to_string(c.bits);
    }
    return "'" + letters + "' " + bits;
}

// Finds our format for a channel list; false when there is none of the same size.
bool chooseFormat(const std::vector<Channel>& channels, PixelFormat& out) {
    std::string letters;
    int total = 0;
    bool all8 = true;
    for (const Channel& c : channels) {
        letters += c.letter;
        total += c.bits;
        all8 = all8 && c.bits == 8;
    }
    std::string sorted = letters;
    std::sort(sorted.begin(), sorted.end());
    // The sorted letters must match a whole word, so "bgra" and "argb" both become "abgr" and are
    // accepted, while a missing or repeated letter is refused.
    if (all8) {
        if (sorted == "abgr") {
            out = PixelFormat::RGBA8888;
            return true;
        }
        if (sorted == "bgr") {
            out = PixelFormat::RGB888;
            return true;
        }
        if (letters == "a") {
            out = PixelFormat::A8;
            return true;
        }
        // Luminance and intensity share one format; canonical later folds the two letters
        // together.
        if (letters == "l" || letters == "i") {
            out = PixelFormat::I8;
            return true;
        }
        if (sorted == "al" || sorted == "ai") {
            out = PixelFormat::AI88;
            return true;
        }
        return false;
    }
    if (total != 16) return false;
    for (const PackedTarget& t : kPackedTargets) {
        if (int(channels.size()) != t.count) continue;
        bool fits = true;
        for (const Channel& c : channels) {
            auto it = std::find_if(t.fields.begin(), t.fields.begin() + t.count,
                                   [&](const Channel& f) { return f.letter == c.letter; });
            // The letter must exist in the target with exactly the same width: a1 r5 g5 b5 fits
            // RGBA5551 although alpha is stored first, but r5 g5 b6 doesn't fit RGB565, whose
            // green needs 6 bits.
            fits = fits && it != t.fields.begin() + t.count && it->bits == c.bits;
        }
        if (fits) {
            out = t.format;
            return true;
        }
    }
    return false;
}

// The order of our own formats, for comparing against the file's.
std::vector<Channel> nativeChannels(PixelFormat f) {
    switch (f) {
        case PixelFormat::RGBA8888: return {{'r', 8}, {'g', 8}, {'b', 8}, {'a', 8}};
        case PixelFormat::RGB888: return {{'r', 8}, {'g', 8}, {'b', 8}};
        case PixelFormat::RGBA4444: return {{'r', 4}, {'g', 4}, {'b', 4}, {'a', 4}};
        case PixelFormat::RGBA5551: return {{'r', 5}, {'g', 5}, {'b', 5}, {'a', 1}};
        case PixelFormat::RGB565: return {{'r', 5}, {'g', 6}, {'b', 5}};
        case PixelFormat::A8: return {{'a', 8}};
        case PixelFormat::I8: return {{'l', 8}};
        case PixelFormat::AI88: return {{'l', 8}, {'a', 8}};
    }
    return {};
}

// nativeChannels spells the grey channel 'l' only, so a file's 'i' has to be translated before any
// comparison with it.
char canonical(char c) { return c == 'i' ? 'l' : c; }

// Reorders pixels in place from the file's channel order into ours (the
// formats have the same size, so no second buffer is needed).
void reorder(Image& img, const std::vector<Channel>& from) {
    const std::vector<Channel> to = nativeChannels(img.format);
    bool same = from.size() == to.size();
    for (size_t i = 0; same && i < from.size(); ++i)
        same = canonical(from[i].letter) == to[i].letter && from[i].bits == to[i].bits;
    // Files already in our order cost no pass over the pixels.
    if (same) return;
    const size_t bpp = size_t(bytesPerPixel(img.format));
    const size_t count = img.pixels.size() / bpp;
    uint8_t* p = img.pixels.data();
    if (from[0].bits == 8) {
        // src[i] is the byte in the file's pixel that supplies our byte i. For b, g, r, a going to
        // r, g, b, a it is {2, 1, 0, 3}, so the first output byte comes from the third stored one.
        std::array<size_t, 4> src{};
        for (size_t i = 0; i < to.size(); ++i)
            for (size_t j = 0; j < from.size(); ++j)
                if (canonical(from[j].letter) == to[i].letter) src[i] = j;
        uint8_t tmp[4];
        for (size_t i = 0; i < count; ++i, p += bpp) {
            // The pixel is copied out first because source and destination are the same bytes:
            // writing red over p[0] would lose the blue still needed for p[2].
            std::memcpy(tmp, p, bpp);
            for (size_t c = 0; c < bpp; ++c) p[c] = tmp[src[c]];
        }
        return;
    }
    // Packed 16-bit: move each field from its shift in the file to ours.
    struct Move {
        int fromShift, toShift;
        uint16_t mask;
    };
    std::vector<Move> moves;
    // Channels are listed from the top bits down, so subtracting each width from 16 leaves that
    // field's shift. For a1 r5 g5 b5 the file's shifts are 15, 10, 5, 0, and the matching shifts
    // in RGBA5551 are 0, 11, 6, 1.
    int fromShift = 16;
    for (const Channel& c : from) {
        fromShift -= c.bits;
        int toShift = 16;
        for (const Channel& t : to) {
            toShift -= t.bits;
            if (t.letter == canonical(c.letter)) break;
        }
        moves.push_back({fromShift, toShift, uint16_t((1u << c.bits) - 1)});
    }
    for (size_t i = 0; i < count; ++i, p += 2) {
        // The 16-bit value is little-endian in the file and is written back the same way. With a1
        // r5 g5 b5, 0xFC00 (alpha 1, red 31) becomes 0xF801.
        unsigned v = unsigned(p[0] | (p[1] << 8));
        unsigned out = 0;
        for (const Move& m : moves) out |= ((v >> m.fromShift) & m.mask) << m.toShift;
        p[0] = uint8_t(out);
        p[1] = uint8_t(out >> 8);
    }
}

// Swaps rows from the outside in through a one-row buffer. With an odd height the middle row stays
// where it is, and a single row is left untouched. Rows are taken to be tightly packed, which is
// how readPvr fills the Image.
void flipRows(Image& img) {
    const size_t stride = size_t(img.width) * size_t(bytesPerPixel(img.format));
    std::vector<uint8_t> row(stride);
    for (int top = 0, bottom = img.height - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = img.pixels.data() + size_t(top) * stride;
        uint8_t* b = img.pixels.data() + size_t(bottom) * stride;
        std::memcpy(row.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, row.data(), stride);
    }
}

// ---- format names for the refusals ---------------------------------------------

const char* v2TypeName(uint32_t t) {
    switch (t) {
        case 0x00: return "ARGB4444 (MGL)";
        case 0x01: return "ARGB1555 (MGL)";
        case 0x02: return "RGB565 (MGL)";
        case 0x03: return "RGB555 (MGL)";
        case 0x04: return "RGB888 (MGL)";
        case 0x05: return "ARGB8888 (MGL)";
        case 0x06: return "ARGB8332 (MGL)";
        case 0x07: return "I8 (MGL)";
        case 0x08: return "AI88 (MGL)";
        case 0x09: return "1 bpp (MGL)";
        case 0x0A:
        case 0x0B: return "YUV (MGL)";
        case 0x0C: return "PVRTC 2bpp (MGL)";
        case 0x0D: return "PVRTC 4bpp (MGL)";
        case 0x14: return "RGB555";
        case 0x18: return "PVRTC 2bpp";
        case 0x19: return "PVRTC 4bpp";
        case 0x1C: return "PVRTC-II 4bpp";
        case 0x1D: return "PVRTC-II 2bpp";
        case 0x20: return "DXT1";
        case 0x21: return "DXT2";
        case 0x22: return "DXT3";
        case 0x23: return "DXT4";
        case 0x24: return "DXT5";
        case 0x36: return "ETC1";
        default: return nullptr;
    }
}

// The id is the index into the table, so the order of the entries matters. The 27 names cover ids
// 0 to 26, and the ASTC range takes over at 27; null means an id with no name.
const char* v3CompressedName(uint32_t id) {
    static const char* const names[] = {"PVRTC 2bpp RGB",
                                        "PVRTC 2bpp RGBA",
                                        "PVRTC 4bpp RGB",
                                        "PVRTC 4bpp RGBA",
                                        "PVRTC-II 2bpp",
                                        "PVRTC-II 4bpp",
                                        "ETC1",
                                        "DXT1",
                                        "DXT2",
                                        "DXT3",
                                        "DXT4",
                                        "DXT5",
                                        "BC4",
                                        "BC5",
                                        "BC6",
                                        "BC7",
                                        "UYVY",
                                        "YUY2",
                                        "1 bpp",
                                        "R9G9B9E5",
                                        "RGBG8888",
                                        "GRGB8888",
                                        "ETC2 RGB",
                                        "ETC2 RGBA",
                                        "ETC2 RGB A1",
                                        "EAC R11",
                                        "EAC RG11"};
    if (id < std::size(names)) return names[id];
    if (id >= 27 && id <= 40) return "ASTC";
    return nullptr;
}

// Indexed by the header's value, and used just for the refusal text; a value of 13 or more reads
// as "unknown".
const char* v3ChannelTypeName(uint32_t t) {
    static const char* const names[] = {"unsigned byte (normalised)",
                                        "signed byte (normalised)",
                                        "unsigned byte",
                                        "signed byte",
                                        "unsigned short (normalised)",
                                        "signed short (normalised)",
                                        "unsigned short",
                                        "signed short",
                                        "unsigned int (normalised)",
                                        "signed int (normalised)",
                                        "unsigned int",
                                        "signed int",
                                        "float"};
    return t < std::size(names) ? names[t] : "unknown";
}

// ---- sizes -----------------------------------------------------------------------

// Bytes of all mipmap levels from `levels` levels of w x h x bpp, times
// `layers`; false when that cannot be held (overflow).
bool mipChainBytes(uint32_t w, uint32_t h, size_t bpp, uint32_t levels, uint64_t layers, uint64_t& out) {
    uint64_t total = 0;
    for (uint32_t l = 0; l < levels; ++l) {
        uint64_t lw = std::max<uint64_t>(1, w >> std::min<uint32_t>(l, 31));
        uint64_t lh = std::max<uint64_t>(1, h >> std::min<uint32_t>(l, 31));
        total += lw * lh * bpp;
    }
    return !__builtin_mul_overflow(total, layers, &out);
}

// Counts the halvings of the longer side down to 1, plus the top level: 5x3 goes 5, 2, 1 and so
// allows 3 levels, 1x1 allows 1.
uint32_t maxMipLevels(uint32_t w, uint32_t h) {
    uint32_t m = std::max(w, h), levels = 1;
    while (m > 1) {
        m >>= 1;
        ++levels;
    }
    return levels;
}

// What both header versions are reduced to, so that readPvr needs no version-specific code after
// parsing. `flip` comes from the flags in v2, but in v3 from the metadata, which is read later.
struct Parsed {
    uint32_t width = 0, height = 0;
    Layout layout;
    bool premultiplied = false;
    bool flip = false;
    size_t dataOffset = 0;      // header plus metadata
    uint64_t requiredData = 0;  // every declared level and surface
    // May exceed requiredData in v2. In v3 the two are equal, as parseV3 takes no data length from
    // the header.
    uint64_t declaredData = 0;  // what the header says the data holds (v2)
    size_t metadataSize = 0;
};

// Has to pass before the level and byte counts are computed from the sides, and before readPvr
// casts them to int. The comparison is done unsigned, so a side above INT_MAX is caught instead of
// turning negative.
bool checkSize(uint32_t w, uint32_t h, const std::string& n) {
    if (w == 0 || h == 0) {
        logLine("image", "Can't read %s: the PVR is %ux%u pixels", n.c_str(), w, h);
        return false;
    }
    if (w > uint32_t(kMaxImageSide) || h > uint32_t(kMaxImageSide)) {
        logLine("image", "Can't read %s: the PVR is %ux%u pixels, more than the limit of %d a side", n.c_str(), w, h,
                kMaxImageSide);
        return false;
    }
    return true;
}

// Height is stored before width. The pixel type is the low byte of the flags, and the other flag
// bits are tested separately further down.
bool parseV2(const uint8_t* h, Parsed& p, const std::string& n) {
    const uint32_t headerLength = le32(h + 0);
    p.height = le32(h + 4);
    p.width = le32(h + 8);
    const uint32_t mipmaps = le32(h + 12);  // levels below the top one
    const uint32_t flags = le32(h + 16);
    const uint32_t dataLength = le32(h + 20);
    // A count of zero is taken as one surface, otherwise the required size would come out as zero.
    const uint32_t surfaces = std::max<uint32_t>(1, le32(h + 48));
    const uint32_t type = flags & 0xFF;
    if (headerLength != kHeaderSize) {
        logLine("image", "Can't read %s: PVR v2 header length %u, expected 52", n.c_str(), headerLength);
        return false;
    }
    switch (type) {
        case 0x10: p.layout = {PixelFormat::RGBA4444, {{'r', 4}, {'g', 4}, {'b', 4}, {'a', 4}}}; break;
        case 0x11: p.layout = {PixelFormat::RGBA5551, {{'r', 5}, {'g', 5}, {'b', 5}, {'a', 1}}}; break;
        case 0x12: p.layout = {PixelFormat::RGBA8888, {{'r', 8}, {'g', 8}, {'b', 8}, {'a', 8}}}; break;
        case 0x13: p.layout = {PixelFormat::RGB565, {{'r', 5}, {'g', 6}, {'b', 5}}}; break;
        case 0x15: p.layout = {PixelFormat::RGB888, {{'r', 8}, {'g', 8}, {'b', 8}}}; break;
        case 0x16: p.layout = {PixelFormat::I8, {{'l', 8}}}; break;
        case 0x17: p.layout = {PixelFormat::AI88, {{'l', 8}, {'a', 8}}}; break;
        // Stored as BGRA; the differing channel list is what makes reorder swap red and blue.
        case 0x1A: p.layout = {PixelFormat::RGBA8888, {{'b', 8}, {'g', 8}, {'r', 8}, {'a', 8}}}; break;
        case 0x1B: p.layout = {PixelFormat::A8, {{'a', 8}}}; break;
        default: {
            const char* name = v2TypeName(type);
            if (name)
                logLine("image", "Can't read %s: PVR pixel format %s is not supported (only uncompressed formats)",
                        n.c_str(), name);
            else logLine("image", "Can't read %s: unknown PVR v2 pixel type 0x%02x", n.c_str(), type);
            return false;
        }
    }
    if (!checkSize(p.width, p.height, n)) return false;
    if (flags & 0x200) {
        logLine("image", "Can't read %s: twiddled PVR pixel data is not supported", n.c_str());
        return false;
    }
    if (surfaces > kMaxSurfaces) {
        logLine("image", "Can't read %s: the PVR declares %u surfaces", n.c_str(), surfaces);
        return false;
    }
    // In 64 bits: a count of 0xFFFFFFFF must not wrap to no level at all.
    if (uint64_t(mipmaps) + 1 > maxMipLevels(p.width, p.height)) {
        logLine("image", "Can't read %s: the PVR declares %llu mipmap levels for %ux%u pixels", n.c_str(),
                static_cast<unsigned long long>(mipmaps) + 1, p.width, p.height);
        return false;
    }
    p.flip = (flags & 0x10000) != 0;
    p.dataOffset = kHeaderSize;
    p.declaredData = dataLength;
    const size_t bpp = size_t(bytesPerPixel(p.layout.format));
    if (!mipChainBytes(p.width, p.height, bpp, mipmaps + 1, surfaces, p.requiredData)) return false;
    // The header must be consistent with itself before it is compared with the file. A 4x4 RGB565
    // picture with 2 extra levels needs 32 + 8 + 2 = 42 bytes, so a declared length of 40 is
    // refused; a larger one passes here and is checked against the source in readPvr.
    if (p.requiredData > dataLength) {
        logLine("image", "Can't read %s: the PVR declares %u data bytes, but its %u mipmap levels need %llu", n.c_str(),
                dataLength, mipmaps + 1, static_cast<unsigned long long>(p.requiredData));
        return false;
    }
    return true;
}

bool parseV3(const uint8_t* h, Parsed& p, const std::string& n) {
    const uint32_t flags = le32(h + 4);
    const uint64_t pixelFormat = le64(h + 8);
    const uint32_t channelType = le32(h + 20);
    p.height = le32(h + 24);
    p.width = le32(h + 28);
    // Zero counts mean one, here and in the next three fields. Unlike v2, `levels` includes the
    // top level.
    const uint32_t depth = std::max<uint32_t>(1, le32(h + 32));
    const uint32_t surfaces = std::max<uint32_t>(1, le32(h + 36));
    const uint32_t faces = std::max<uint32_t>(1, le32(h + 40));
    const uint32_t levels = std::max<uint32_t>(1, le32(h + 44));
    p.metadataSize = le32(h + 48);
    // With the upper half zero there are no channel widths, and the lower half is the id of a
    // predefined format instead of four letters.
    if ((pixelFormat >> 32) == 0) {
        const char* name = v3CompressedName(uint32_t(pixelFormat));
        if (name)
            logLine("image", "Can't read %s: PVR pixel format %s is not supported (only uncompressed formats)",
                    n.c_str(), name);
        else logLine("image", "Can't read %s: unknown PVR v3 pixel format %u", n.c_str(), unsigned(pixelFormat));
        return false;
    }
    // Byte i holds the letter of channel i and byte 4 + i its width. 0x0808080861626772 therefore
    // reads as r, g, b, a with 8 bits each.
    for (int i = 0; i < 4; ++i) {
        char letter = char((pixelFormat >> (8 * i)) & 0xFF);
        int bits = int((pixelFormat >> (32 + 8 * i)) & 0xFF);
        // Skips unused slots, such as the fourth one of an RGB format. A slot with just one half
        // zero is kept on purpose, so that the check below refuses it.
        if (letter == 0 && bits == 0) continue;
        p.layout.channels.push_back({char(std::tolower(static_cast<unsigned char>(letter))), bits});
    }
    const std::string what = describe(p.layout.channels);
    bool lettersKnown = !p.layout.channels.empty();
    for (const Channel& c : p.layout.channels)
        lettersKnown =
            lettersKnown && std::string_view("rgbali").find(c.letter) != std::string_view::npos && c.bits > 0;
    if (!lettersKnown || !chooseFormat(p.layout.channels, p.layout.format)) {
        logLine("image", "Can't read %s: PVR pixel format %s is not supported", n.c_str(), what.c_str());
        return false;
    }
    // Accepts the four unsigned byte and short types, normalised or not; signed, int and float
    // data would need converting, not just reordering.
    if (channelType != 0 && channelType != 2 && channelType != 4 && channelType != 6) {
        logLine("image", "Can't read %s: PVR channel type %s is not supported", n.c_str(),
                v3ChannelTypeName(channelType));
        return false;
    }
    if (!checkSize(p.width, p.height, n)) return false;
    uint64_t layers = 0;
    // The product of two 32-bit counts always fits in 64 bits, but multiplying by the third may
    // not, hence the checked multiplication for `faces` alone.
    if (__builtin_mul_overflow(uint64_t(depth) * surfaces, faces, &layers) || depth > kMaxSurfaces ||
        surfaces > kMaxSurfaces || faces > kMaxSurfaces || layers > kMaxSurfaces) {
        logLine("image", "Can't read %s: the PVR declares %u x %u x %u layers", n.c_str(), depth, surfaces, faces);
        return false;
    }
    if (levels > maxMipLevels(p.width, p.height)) {
        logLine("image", "Can't read %s: the PVR declares %u mipmap levels for %ux%u pixels", n.c_str(), levels,
                p.width, p.height);
        return false;
    }
    p.premultiplied = (flags & 0x02) != 0;
    p.dataOffset = kHeaderSize + p.metadataSize;
    const size_t bpp = size_t(bytesPerPixel(p.layout.format));
    if (!mipChainBytes(p.width, p.height, bpp, levels, layers, p.requiredData)) return false;
    // Setting it to the computed size lets readPvr apply one check to both versions.
    p.declaredData = p.requiredData;
    return true;
}

// Metadata entries: fourCC, key, size, data. Key 3 of "PVR\3" is the
// orientation; a non-zero second byte means rows run bottom to top.
void readOrientation(const std::vector<uint8_t>& meta, Parsed& p) {
    size_t pos = 0;
    while (meta.size() - pos >= 12) {
        const uint32_t fourCC = le32(meta.data() + pos);
        const uint32_t key = le32(meta.data() + pos + 4);
        const uint32_t size = le32(meta.data() + pos + 8);
        pos += 12;
        if (size > meta.size() - pos) break;
        if (fourCC == kV3Magic && key == 3 && size >= 2) p.flip = meta[pos + 1] != 0;
        pos += size;
    }
}

}  // namespace

// v3 is recognised by its first four bytes, v2 by the tag at offset 44. The big-endian magic
// counts as a match too, so that readPvr can refuse such a file with a precise reason.
bool isPvrHeader(std::span<const uint8_t> head) {
    if (head.size() >= 4) {
        uint32_t v = le32(head.data());
        if (v == kV3Magic || v == kV3MagicSwapped) return true;
    }
    return head.size() >= 48 && std::memcmp(head.data() + 44, "PVR!", 4) == 0;
}

// The source is read strictly forward: header, metadata, then pixels. That lets the same code
// serve data in memory and a stream still being inflated.
std::optional<Image> readPvr(ByteSource& source, std::string_view name) {
    const std::string n = quoted(name);
    std::array<uint8_t, kHeaderSize> header{};
    auto head = source.prefix(kHeaderSize);
    if (head.size() < kHeaderSize || !isPvrHeader(head)) {
        logLine("image", "Can't read %s: not a PVR file (%zu bytes, no PVR header)", n.c_str(), source.size());
        return std::nullopt;
    }
    if (!source.read(header.data(), kHeaderSize)) {
        logLine("image", "Can't read %s: %s", n.c_str(), source.error().c_str());
        return std::nullopt;
    }
    Parsed p;
    const uint32_t magic = le32(header.data());
    if (magic == kV3MagicSwapped) {
        logLine("image", "Can't read %s: big-endian PVR v3 files are not supported", n.c_str());
        return std::nullopt;
    }
    const bool v3 = magic == kV3Magic;
    if (!(v3 ? parseV3(header.data(), p, n) : parseV2(header.data(), p, n))) return std::nullopt;

    const size_t available = source.size();
    // Must come before the check on pixel data. Its subtraction is unsigned: with 100 bytes
    // available and 60 of metadata, 100 - 112 would wrap to a huge number and let nearly any
    // declared size through.
    if (p.metadataSize > available - kHeaderSize) {
        logLine("image", "Can't read %s: the PVR declares %zu metadata bytes, but the file has %zu after its header",
                n.c_str(), p.metadataSize, available - kHeaderSize);
        return std::nullopt;
    }
    if (p.declaredData > available - p.dataOffset) {
        logLine("image", "Can't read %s: the PVR declares %llu bytes of pixel data, but only %zu follow its header",
                n.c_str(), static_cast<unsigned long long>(p.declaredData), available - p.dataOffset);
        return std::nullopt;
    }
    // The metadata has to be consumed even when it holds no orientation, because the pixels start
    // right after it in the stream. The check above keeps this allocation within the source's
    // size.
    if (p.metadataSize) {
        std::vector<uint8_t> meta(p.metadataSize);
        if (!source.read(meta.data(), meta.size())) {
            logLine("image", "Can't read %s: %s", n.c_str(), source.error().c_str());
            return std::nullopt;
        }
        readOrientation(meta, p);
    }

    Image img;
    img.width = int(p.width);
    img.height = int(p.height);
    img.format = p.layout.format;
    img.premultipliedAlpha = p.premultiplied;
    // Just the top level of the first surface is kept: 256x128 in RGBA4444 takes 65536 bytes
    // however many levels follow. Those levels still had to fit in the checks above.
    const size_t bytes = size_t(p.width) * p.height * size_t(bytesPerPixel(img.format));
    if (bytes > kMaxImageBytes) {
        logLine("image", "Can't read %s: %ux%u pixels need %zu bytes, more than the limit of %zu", n.c_str(), p.width,
                p.height, bytes, kMaxImageBytes);
        return std::nullopt;
    }
    if (bytes > available - p.dataOffset) {
        logLine("image", "Can't read %s: %ux%u pixels need %zu bytes, but only %zu follow its header", n.c_str(),
                p.width, p.height, bytes, available - p.dataOffset);
        return std::nullopt;
    }
    img.pixels.resize(bytes);  // not zeroed: the read fills it, or the image is dropped
    // finish() runs only once the pixels have been read, and its failure drops the picture even
    // though they all arrived. Either way error() supplies the text.
    if (!source.read(img.pixels.data(), bytes) || !source.finish()) {
        logLine("image", "Can't read %s: %s", n.c_str(), source.error().c_str());
        return std::nullopt;
    }
    // Needs the channels as stored, not those of img.format, and comes after a complete read
    // because it rewrites the buffer in place.
    reorder(img, p.layout.channels);
    if (p.flip) flipRows(img);
    return img;
}

}  // namespace engine
