#pragma once
// PVR version 2 and 3 files with uncompressed pixels.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "ByteSource.h"
#include "engine/Image.h"

namespace engine {

// True when the first bytes are a PVR v3 header (either byte order) or a v2
// header ("PVR!" at offset 44); needs up to 52 bytes.
bool isPvrHeader(std::span<const uint8_t> head);

// Reads a whole PVR file from the start of `source`; the top mipmap level of
// the first surface is read straight into the Image's buffer.
std::optional<Image> readPvr(ByteSource& source, std::string_view name);

}  // namespace engine
