// The packed texture container of the sprite sheets: a version 3 PVR picture
// (uncompressed RGBA8888 or RGBA4444, straight alpha) inside the "CCZ!" zlib
// container.
#pragma once

#include "Surface.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace assetgen {

enum class PvrFormat { Rgba8888, Rgba4444 };

// The PVR v3 file (52-byte header, no metadata, one surface, no mipmaps).
std::vector<std::uint8_t> encodePvr(const Surface& picture, PvrFormat format = PvrFormat::Rgba8888);
// The "CCZ!" container: 16-byte header (magic, u16 type 0 = zlib, u16 version 2,
// u32 reserved, u32 big-endian uncompressed length), then the zlib stream.
std::vector<std::uint8_t> wrapCcz(const std::vector<std::uint8_t>& payload);

void writePvrCcz(const Surface& picture, const std::filesystem::path& path, PvrFormat format = PvrFormat::Rgba8888);

}  // namespace assetgen
