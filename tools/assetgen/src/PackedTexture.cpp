#include "PackedTexture.h"

#include <zlib.h>

#include <stdexcept>

namespace assetgen {

namespace {
void putLe32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
}  // namespace

std::vector<std::uint8_t> encodePvr(const Surface& picture, PvrFormat format) {
    const std::vector<std::uint8_t> rgba = straightRgba(picture);
    const auto w = static_cast<std::uint32_t>(picture.width());
    const auto h = static_cast<std::uint32_t>(picture.height());
    std::vector<std::uint8_t> out;
    out.reserve(52 + rgba.size());
    putLe32(out, 0x03525650u);  // "PVR\3"
    putLe32(out, 0);            // flags: colours are not premultiplied
    // Pixel format: channel names in the low four bytes, bit counts in the high four.
    const std::uint8_t bits = format == PvrFormat::Rgba8888 ? 8 : 4;
    for (char c : {'r', 'g', 'b', 'a'}) out.push_back(static_cast<std::uint8_t>(c));
    for (int i = 0; i < 4; ++i) out.push_back(bits);
    putLe32(out, 0);  // colour space: linear RGB
    putLe32(out, 0);  // channel type: unsigned byte, normalised
    putLe32(out, h);
    putLe32(out, w);
    putLe32(out, 1);  // depth
    putLe32(out, 1);  // surfaces
    putLe32(out, 1);  // faces
    putLe32(out, 1);  // mipmaps
    putLe32(out, 0);  // metadata size
    if (format == PvrFormat::Rgba8888) {
        out.insert(out.end(), rgba.begin(), rgba.end());
    } else {
        // 16-bit words, little endian: red in the top nibble, alpha in the bottom.
        for (std::size_t i = 0; i < rgba.size(); i += 4) {
            auto q = [&](std::size_t k) { return static_cast<unsigned>((rgba[i + k] * 15 + 127) / 255); };
            unsigned v = (q(0) << 12) | (q(1) << 8) | (q(2) << 4) | q(3);
            out.push_back(static_cast<std::uint8_t>(v & 255));
            out.push_back(static_cast<std::uint8_t>(v >> 8));
        }
    }
    return out;
}

std::vector<std::uint8_t> wrapCcz(const std::vector<std::uint8_t>& payload) {
    uLongf bound = compressBound(static_cast<uLong>(payload.size()));
    std::vector<std::uint8_t> out(16 + bound);
    const char magic[4] = {'C', 'C', 'Z', '!'};
    for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(magic[i]);
    out[4] = 0;
    out[5] = 0;  // compression type 0: zlib (big-endian u16)
    out[6] = 0;
    out[7] = 2;                               // version 2
    out[8] = out[9] = out[10] = out[11] = 0;  // reserved
    const auto len = static_cast<std::uint32_t>(payload.size());
    out[12] = static_cast<std::uint8_t>(len >> 24);
    out[13] = static_cast<std::uint8_t>(len >> 16);
    out[14] = static_cast<std::uint8_t>(len >> 8);
    out[15] = static_cast<std::uint8_t>(len);
    if (compress2(out.data() + 16, &bound, payload.data(), static_cast<uLong>(payload.size()), 6) != Z_OK)
        throw std::runtime_error("zlib could not compress a texture");
    out.resize(16 + bound);
    return out;
}

void writePvrCcz(const Surface& picture, const std::filesystem::path& path, PvrFormat format) {
    writeFile(path, wrapCcz(encodePvr(picture, format)));
}

}  // namespace assetgen
