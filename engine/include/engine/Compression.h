#pragma once
// Compressed containers: zlib and gzip streams, and the "CCZ!" container
// that packers wrap textures in.
//
// CCZ layout (all header fields big-endian):
//   0  "CCZ!"                 (or "CCZp" for the encrypted variant)
//   4  u16 compression type   (0 = zlib; nothing else is supported)
//   6  u16 version            (up to 2)
//   8  u32 reserved           ("CCZp": checksum of the decrypted data)
//   12 u32 uncompressed length
//   16 zlib stream
// The declared length is bounded by kMaxInflatedBytes, must be plausible for
// the size of the compressed data, and must equal what the stream inflates
// to. In "CCZp" files everything from byte 12 on is encrypted, so nothing
// past the version field is trusted before decryption; they are refused
// unless a key has been set with setCczKey. The key is a setting of the
// program (it belongs to whoever packed the textures), never built in; it is
// kept in memory only and never logged.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

inline constexpr size_t kMaxInflatedBytes = size_t(256) << 20;  // 256 MiB

bool isCczData(std::span<const uint8_t> bytes);   // "CCZ!" or "CCZp"
bool isGzipData(std::span<const uint8_t> bytes);  // 1F 8B
bool isZlibData(std::span<const uint8_t> bytes);  // a valid zlib header (78 xx, ...)

// Inflates a whole zlib (wrapped) or gzip stream into memory; output larger
// than `maxBytes` is refused. `name` only names the data in log lines.
std::optional<std::vector<uint8_t>> inflateZlib(std::span<const uint8_t> bytes, std::string_view name,
                                                size_t maxBytes = kMaxInflatedBytes);
std::optional<std::vector<uint8_t>> inflateGzip(std::span<const uint8_t> bytes, std::string_view name,
                                                size_t maxBytes = kMaxInflatedBytes);

// Unpacks a CCZ container (plain or, with a key set, encrypted) into memory.
std::optional<std::vector<uint8_t>> unpackCcz(std::span<const uint8_t> bytes, std::string_view name);

// The content-protection key for "CCZp" files: four 32-bit parts.
using CczKey = std::array<uint32_t, 4>;
void setCczKey(const CczKey& key);
// Accepts the key as the 32 hexadecimal digits that packers show (white
// space ignored); false, and nothing changes, when the text is not a key.
bool setCczKeyHex(std::string_view hex);
void clearCczKey();
bool hasCczKey();

}  // namespace engine
