#pragma once
// Turns the bytes of a picture file into an Image.
//
// Formats and what they decode to:
//   PNG   -> RGBA8888 when the file has any alpha (alpha channel or a tRNS
//            chunk), else RGB888. Palettes, grey, grey+alpha, bit depths 1-16
//            and interlacing are all expanded to 8 bits per channel.
//   JPEG  -> RGB888 always (grey and CMYK/YCCK files too). A JPEG never has
//            alpha, and 3 bytes per pixel keep texture memory honest. A
//            scan cut short (the file ends, or a marker such as EOI comes
//            in the middle of it) is refused; so is Huffman-coded data too
//            short for a bit per block, before anything is allocated
//            (arithmetic coding has no such floor: the pixel limit bounds it).
//   PVR   -> version 2 and version 3 files with uncompressed pixels, in their
//            own pixel format (RGBA4444 stays 2 bytes per pixel). Channel
//            orders we don't hold natively (BGRA8888, ARGB4444, ...) are
//            reordered into the matching format of the same size. PVRTC, ETC,
//            DXT and other compressed formats are refused with a log line
//            that names the format.
//   TIFF  -> baseline, uncompressed, 8 bits per sample: RGBA8888, RGB888, I8
//            or AI88 (enough for the textures particle designers embed).
//   CCZ   -> the zlib container with the "CCZ!" header; its content is
//            decoded by sniffing (usually a PVR, decoded straight into the
//            Image's buffer without an intermediate copy). "CCZp" (encrypted)
//            needs a key set through setCczKey (Compression.h).
//   gzip  -> ".pvr.gz" and other gzip-wrapped pictures; zlib streams too.
//
// Everything is bounded: a side longer than kMaxImageSide, pixel data larger
// than kMaxImageBytes, declared sizes that the data cannot back, truncated or
// corrupt input: refused with a line in the engine's log naming the file and
// the reason, never a crash and never an allocation taken from an unchecked
// size.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/Image.h"

namespace engine {

inline constexpr int kMaxImageSide = 16384;
inline constexpr size_t kMaxImageBytes = size_t(256) << 20;  // 256 MiB of pixels

// Sniffs the magic bytes; when they are not recognised, falls back on the
// extension of `nameHint` (".png", ".jpg", ".jpeg", ".pvr", ".ccz", ".gz",
// ".tif", ".tiff"). `nameHint` also names the picture in log lines.
std::optional<Image> decodeImage(std::span<const uint8_t> bytes, std::string_view nameHint);

// Reads the whole file (bounded) and decodes it.
std::optional<Image> loadImageFile(const std::string& path);

// The decoders behind decodeImage, for callers that know the format.
std::optional<Image> decodePng(std::span<const uint8_t> bytes, std::string_view name);
std::optional<Image> decodeJpeg(std::span<const uint8_t> bytes, std::string_view name);
std::optional<Image> decodePvr(std::span<const uint8_t> bytes, std::string_view name);
std::optional<Image> decodeTiff(std::span<const uint8_t> bytes, std::string_view name);

}  // namespace engine
