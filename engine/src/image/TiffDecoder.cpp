// Baseline TIFF, as particle editors embed it: the first image of the file,
// uncompressed, chunky (interleaved) samples of 8 bits, grey or RGB with an
// optional alpha. Anything else is refused with a line that says what it was.

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/ImageDecoder.h"
#include "engine/Log.h"

namespace engine {

namespace {

// Reads numbers from the file in the byte order its header declares. has() is the one range test;
// u16, u32 and at index the span directly, so a position must be checked before they are called.
// The class keeps a view, so the file bytes must outlive it.
class TiffBytes {
public:
    TiffBytes(std::span<const uint8_t> b, bool bigEndian) : b_(b), be_(bigEndian) {}
    // Subtracts instead of adding, so pos + n can't wrap around. With 100 bytes, pos 96 and n 4
    // pass, while pos 97 and n 4 fail because only 3 remain. The left test runs first and keeps
    // the subtraction from going below zero.
    bool has(uint64_t pos, uint64_t n) const { return pos <= b_.size() && n <= b_.size() - pos; }
    uint16_t u16(size_t p) const { return be_ ? uint16_t(b_[p] << 8 | b_[p + 1]) : uint16_t(b_[p + 1] << 8 | b_[p]); }
    uint32_t u32(size_t p) const {
        return be_ ? uint32_t(b_[p]) << 24 | uint32_t(b_[p + 1]) << 16 | uint32_t(b_[p + 2]) << 8 | b_[p + 3]
                   : uint32_t(b_[p + 3]) << 24 | uint32_t(b_[p + 2]) << 16 | uint32_t(b_[p + 1]) << 8 | b_[p];
    }
    const uint8_t* at(size_t p) const { return b_.data() + p; }

private:
    std::span<const uint8_t> b_;
    bool be_;
};

// One directory entry as entryAt fills it in. It may be used only after entryAt returned true,
// since a refused entry can be left partly filled.
struct Entry {
    uint16_t type = 0;
    uint32_t count = 0;
    size_t valuePos = 0;  // where the values are (inline or at the offset)
};

// Zero marks an unknown type; entryAt refuses it because the extent of its values can't be worked
// out.
size_t typeSize(uint16_t type) {
    switch (type) {
        case 1:
        case 2:
        case 6:
        case 7: return 1;  // byte, ascii, sbyte, undefined
        case 3:
        case 8: return 2;  // short, sshort
        case 4:
        case 9:
        case 11: return 4;  // long, slong, float
        case 5:
        case 10:
        case 12: return 8;  // rational, srational, double
        default: return 0;
    }
}

// Serves the refusal message only; a name here doesn't make a compression supported.
const char* compressionName(uint32_t c) {
    switch (c) {
        case 2: return "CCITT RLE";
        case 3: return "CCITT fax 3";
        case 4: return "CCITT fax 4";
        case 5: return "LZW";
        case 6:
        case 7: return "JPEG";
        case 8:
        case 32946: return "Deflate";
        case 32773: return "PackBits";
        default: return "unknown";
    }
}

}  // namespace

std::optional<Image> decodeTiff(std::span<const uint8_t> bytes, std::string_view name) {
    const std::string n = name.empty() ? "(data)" : std::string(name);
    // Logs the reason and yields nullopt, so each refusal is a single return statement.
    auto fail = [&](const std::string& why) {
        logLine("image", "Can't read %s: TIFF %s", n.c_str(), why.c_str());
        return std::nullopt;
    };
    if (bytes.size() < 8) return fail("file is truncated");
    bool bigEndian;
    if (bytes[0] == 'M' && bytes[1] == 'M') bigEndian = true;
    else if (bytes[0] == 'I' && bytes[1] == 'I') bigEndian = false;
    else return fail("byte-order mark is missing");
    TiffBytes t(bytes, bigEndian);
    if (t.u16(2) != 42) return fail("version is not 42 (BigTIFF and others are not supported)");
    const uint32_t ifd = t.u32(4);
    if (!t.has(ifd, 2)) return fail("directory lies outside the file");
    const uint16_t entries = t.u16(ifd);
    // Checking the whole table once lets entryAt read every 12-byte entry without further tests.
    // With the directory at 8 and 10 entries, bytes 10 to 129 must exist.
    if (!t.has(uint64_t(ifd) + 2, uint64_t(entries) * 12)) return fail("directory is truncated");

    // The first entry with the tag decides. False means absent, but also an unknown type or values
    // outside the file, so callers can't tell these apart.
    auto entryAt = [&](uint16_t tag, Entry& e) {
        for (uint16_t i = 0; i < entries; ++i) {
            size_t p = ifd + 2 + size_t(i) * 12;
            if (t.u16(p) != tag) continue;
            e.type = t.u16(p + 2);
            e.count = t.u32(p + 4);
            uint64_t bytesNeeded = uint64_t(typeSize(e.type)) * e.count;
            // Values of up to 4 bytes sit in the entry itself, larger ones at the offset stored
            // there. Two shorts take 4 bytes and are inline; three take 6 and are not.
            e.valuePos = bytesNeeded <= 4 ? p + 8 : t.u32(p + 8);
            if (typeSize(e.type) == 0 || !t.has(e.valuePos, bytesNeeded)) return false;
            return true;
        }
        return false;
    };
    // Needs an entry that entryAt accepted and i below its count. Types other than short and long
    // are read as one byte per index, which stays in the checked range because no known type is
    // smaller.
    auto valueOf = [&](const Entry& e, uint32_t i) -> uint32_t {
        return e.type == 3   ? t.u16(e.valuePos + size_t(i) * 2)
               : e.type == 4 ? t.u32(e.valuePos + size_t(i) * 4)
                             : *t.at(e.valuePos + i);
    };
    // ok is only ever cleared, so one test after a run of calls catches a failure in any of them.
    auto single = [&](uint16_t tag, uint32_t fallback, bool& ok) -> uint32_t {
        Entry e;
        if (!entryAt(tag, e)) return fallback;
        if (e.count < 1 || (e.type != 1 && e.type != 3 && e.type != 4)) {
            ok = false;
            return 0;
        }
        return valueOf(e, 0);
    };

    bool ok = true;
    const uint32_t width = single(256, 0, ok);
    const uint32_t height = single(257, 0, ok);
    const uint32_t compression = single(259, 1, ok);
    const uint32_t photometric = single(262, 2, ok);
    const uint32_t samples = single(277, 1, ok);
    const uint32_t planar = single(284, 1, ok);
    // The fallback stands for a picture held in one strip; it is cut down to the height further
    // on.
    const uint32_t rowsPerStripTag = single(278, 0xFFFFFFFFu, ok);
    if (!ok) return fail("has a malformed tag");
    if (width == 0 || height == 0) return fail("picture has no size");
    if (width > uint32_t(kMaxImageSide) || height > uint32_t(kMaxImageSide))
        return fail("picture is " + std::to_string(width) + "x" + std::to_string(height) + ", more than the limit");
    if (compression != 1)
        return fail(std::string("compression ") + compressionName(compression) + " (" + std::to_string(compression) +
                    ") is not supported, only uncompressed");
    if (planar != 1) return fail("planar sample layout is not supported");
    Entry bitsEntry;
    if (entryAt(258, bitsEntry)) {
        for (uint32_t i = 0; i < bitsEntry.count && i < samples; ++i)
            if (valueOf(bitsEntry, i) != 8) return fail("samples that are not 8 bits are not supported");
    } else {
        // TIFF's default for a missing tag is 1 bit per sample, hence a refusal and not an assumed
        // 8.
        return fail("samples of 1 bit are not supported");
    }
    bool premultiplied = false;
    Entry extra;
    if (entryAt(338, extra) && extra.count >= 1) premultiplied = valueOf(extra, 0) == 1;

    // The choice of format also limits samples to 1 to 4 before the stride is computed from it.
    PixelFormat format;
    bool invert = false;
    if (photometric == 2 && samples == 3) format = PixelFormat::RGB888;
    else if (photometric == 2 && samples == 4) format = PixelFormat::RGBA8888;
    else if ((photometric == 0 || photometric == 1) && samples == 1) {
        format = PixelFormat::I8;
        // Photometric 0 stores white as 0, so a stored 0 has to become 255 after the copy.
        invert = photometric == 0;
    } else if ((photometric == 0 || photometric == 1) && samples == 2) {
        format = PixelFormat::AI88;
        invert = photometric == 0;
    } else
        return fail("colour model " + std::to_string(photometric) + " with " + std::to_string(samples) +
                    " samples is not supported");

    Entry offsets, counts;
    if (!entryAt(273, offsets) || !entryAt(279, counts) || offsets.count == 0 || offsets.count != counts.count)
        return fail("strip table is missing or malformed");
    const size_t stride = size_t(width) * samples;
    if (stride * height > kMaxImageBytes) return fail("picture is larger than the pixel limit");
    const uint32_t rowsPerStrip = std::min(rowsPerStripTag == 0 ? height : rowsPerStripTag, height);
    // Rounds up so that a short last strip counts. Height 10 with 4 rows per strip gives 13 / 4 =
    // 3 strips, and stripRows gives the last one 10 - 8 = 2 rows.
    const uint64_t strips = (uint64_t(height) + rowsPerStrip - 1) / rowsPerStrip;
    if (offsets.count < strips) return fail("has fewer strips than its rows need");

    // Every strip is checked before the pixels are allocated, so the
    // allocation is bounded by the data the file really holds.
    auto stripRows = [&](uint32_t s) { return std::min(rowsPerStrip, height - s * rowsPerStrip); };
    for (uint32_t s = 0; s < strips; ++s) {
        const uint32_t declared = valueOf(counts, s);
        // A strip may declare more than its rows need; only the needed bytes are copied later.
        if (declared < stride * stripRows(s)) return fail("strip holds fewer bytes than its rows need");
        if (!t.has(valueOf(offsets, s), declared)) return fail("strip data is truncated");
    }

    Image img;
    img.width = int(width);
    img.height = int(height);
    img.format = format;
    // Formats without alpha drop the flag even when the extra-sample tag is present.
    img.premultipliedAlpha = premultiplied && (format == PixelFormat::RGBA8888 || format == PixelFormat::AI88);
    img.pixels.resize(stride * height);  // not zeroed: the strips checked above cover every row
    for (uint32_t s = 0; s < strips; ++s)
        std::memcpy(img.pixels.data() + size_t(s) * rowsPerStrip * stride, t.at(valueOf(offsets, s)),
                    stride * stripRows(s));
    // Steps by whole pixels, so only the grey byte changes and the alpha of AI88 keeps its value.
    if (invert)
        for (size_t i = 0; i < img.pixels.size(); i += samples) img.pixels[i] = uint8_t(255 - img.pixels[i]);
    return img;
}

}  // namespace engine
