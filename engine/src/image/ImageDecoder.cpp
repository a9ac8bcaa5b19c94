#include "engine/ImageDecoder.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "ByteSource.h"
#include "CczContainer.h"
#include "FileBytes.h"
#include "PvrReader.h"
#include "engine/Compression.h"
#include "engine/Log.h"

namespace engine {

namespace {

enum class Kind { Unknown, Png, Jpeg, Pvr, Ccz, Gzip, Zlib, Tiff };

Kind sniff(std::span<const uint8_t> b) {
    if (b.size() >= 8 && std::memcmp(b.data(), "\x89PNG\r\n\x1a\n", 8) == 0) return Kind::Png;
    if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return Kind::Jpeg;
    if (isCczData(b)) return Kind::Ccz;
    if (isPvrHeader(b.first(std::min<size_t>(b.size(), 52)))) return Kind::Pvr;
    if (isGzipData(b)) return Kind::Gzip;
    if (b.size() >= 4 && ((b[0] == 'M' && b[1] == 'M' && b[2] == 0 && b[3] == 42) ||
                          (b[0] == 'I' && b[1] == 'I' && b[2] == 42 && b[3] == 0)))
        return Kind::Tiff;
    if (isZlibData(b)) return Kind::Zlib;
    return Kind::Unknown;
}

bool endsWith(std::string_view s, std::string_view suffix) {
    if (s.size() < suffix.size()) return false;
    for (size_t i = 0; i < suffix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - suffix.size() + i])) != suffix[i]) return false;
    return true;
}

Kind fromName(std::string_view name) {
    if (endsWith(name, ".png")) return Kind::Png;
    if (endsWith(name, ".jpg") || endsWith(name, ".jpeg")) return Kind::Jpeg;
    if (endsWith(name, ".ccz")) return Kind::Ccz;
    if (endsWith(name, ".pvr")) return Kind::Pvr;
    if (endsWith(name, ".gz")) return Kind::Gzip;
    if (endsWith(name, ".tif") || endsWith(name, ".tiff")) return Kind::Tiff;
    return Kind::Unknown;
}

// "a/b.pvr.gz" -> "a/b.pvr": the name of what a wrapper holds.
std::string innerName(std::string_view name) {
    size_t dot = name.find_last_of('.');
    size_t slash = name.find_last_of('/');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return std::string(name);
    return std::string(name.substr(0, dot));
}

// `name` names the data in log lines; `hint` is the name whose extension
// tells the format when the magic bytes don't (the name without the
// wrapper's extension, for what a wrapper holds).
std::optional<Image> decodeAny(std::span<const uint8_t> bytes, std::string_view name, std::string_view hint, int depth);

// The content of a compressed wrapper: a PVR is read straight from the
// inflating stream into its Image; anything else is inflated whole first.
std::optional<Image> decodeWrapped(InflateSource& source, std::string_view name, int depth) {
    if (isPvrHeader(source.prefix(52))) return readPvr(source, name);
    std::vector<uint8_t> content;
    if (!readRest(source, content)) {
        logLine("image", "Can't read %s: %s", std::string(name).c_str(), source.error().c_str());
        return std::nullopt;
    }
    return decodeAny(content, name, innerName(name), depth + 1);
}

std::optional<Image> decodeCcz(std::span<const uint8_t> bytes, std::string_view name, int depth) {
    auto payload = openCcz(bytes, name);
    if (!payload) return std::nullopt;
    InflateSource source(payload->stream(), 15, payload->declaredSize());
    return decodeWrapped(source, name, depth);
}

std::optional<Image> decodeGzip(std::span<const uint8_t> bytes, std::string_view name, int depth) {
    // The trailer holds the length modulo 2^32; zlib checks it at the end,
    // and InflateSource checks the stream ends exactly there.
    if (bytes.size() < 18) {
        logLine("image", "Can't read %s: the gzip data is truncated", std::string(name).c_str());
        return std::nullopt;
    }
    const uint8_t* t = bytes.data() + bytes.size() - 4;
    const size_t declared = uint32_t(t[0]) | uint32_t(t[1]) << 8 | uint32_t(t[2]) << 16 | uint32_t(t[3]) << 24;
    if (declared == 0 || declared > kMaxInflatedBytes || declared > bytes.size() * 1032) {
        // Not a usable hint (empty, huge, or a multi-member stream): inflate with a bound instead.
        auto content = inflateGzip(bytes, name);
        if (!content) return std::nullopt;
        return decodeAny(*content, name, innerName(name), depth + 1);
    }
    InflateSource source(bytes, 31, declared);
    return decodeWrapped(source, name, depth);
}

std::optional<Image> decodeAny(std::span<const uint8_t> bytes, std::string_view name, std::string_view hint,
                               int depth) {
    const std::string n = name.empty() ? "(data)" : std::string(name);
    if (bytes.empty()) {
        logLine("image", "Can't read %s: the data is empty", n.c_str());
        return std::nullopt;
    }
    Kind kind = sniff(bytes);
    if (kind == Kind::Unknown) kind = fromName(hint);
    const bool wrapper = kind == Kind::Ccz || kind == Kind::Gzip || kind == Kind::Zlib;
    if (wrapper && depth > 0) {
        logLine("image", "Can't read %s: a compressed container inside another one", n.c_str());
        return std::nullopt;
    }
    switch (kind) {
        case Kind::Png: return decodePng(bytes, name);
        case Kind::Jpeg: return decodeJpeg(bytes, name);
        case Kind::Pvr: return decodePvr(bytes, name);
        case Kind::Tiff: return decodeTiff(bytes, name);
        case Kind::Ccz: return decodeCcz(bytes, name, depth);
        case Kind::Gzip: return decodeGzip(bytes, name, depth);
        case Kind::Zlib: {
            auto content = inflateZlib(bytes, name);
            if (!content) return std::nullopt;
            return decodeAny(*content, name, innerName(name), depth + 1);
        }
        case Kind::Unknown: break;
    }
    logLine("image", "Can't read %s: not a picture format we know (%zu bytes starting %02x %02x %02x %02x)", n.c_str(),
            bytes.size(), bytes[0], bytes.size() > 1 ? bytes[1] : 0, bytes.size() > 2 ? bytes[2] : 0,
            bytes.size() > 3 ? bytes[3] : 0);
    return std::nullopt;
}

}  // namespace

std::optional<Image> decodePvr(std::span<const uint8_t> bytes, std::string_view name) {
    MemorySource source(bytes);
    return readPvr(source, name);
}

std::optional<Image> decodeImage(std::span<const uint8_t> bytes, std::string_view nameHint) {
    return decodeAny(bytes, nameHint, nameHint, 0);
}

std::optional<Image> loadImageFile(const std::string& path) {
    // Compressed files are bounded by what they may inflate to, so the file
    // limit only keeps absurd files out of memory.
    auto bytes = readFileBytes(path, kMaxImageBytes, "picture");
    if (!bytes) return std::nullopt;
    return decodeImage(*bytes, path);
}

}  // namespace engine
