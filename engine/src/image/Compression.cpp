/*
 * Recognises and unpacks CCZ, gzip and zlib data held in memory. A CCZ goes through openCcz(),
 * which checks the header, decrypting a copy first for "CCZp", and then through an InflateSource
 * that must yield exactly the declared size. Bare gzip and zlib data go through inflateAll(),
 * which grows its buffer up to the caller's limit. The key table is expanded once when a key is
 * set and shared under a mutex, so the key must be in place before an encrypted file is opened.
 * Unpacking failures are logged with the data's name and returned as an empty optional.
 */
#include "engine/Compression.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "ByteSource.h"
#include "CczContainer.h"
#include "engine/Log.h"

namespace engine {

namespace {

inline uint32_t be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
inline uint16_t be16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }
inline uint32_t le32(const uint8_t* p) {
    return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}
inline void putLe32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

// Deflate cannot expand data by more than about 1032:1.
constexpr size_t kMaxDeflateRatio = 1032;

// ---- content protection ------------------------------------------------------
// "CCZp" files are XOR-ed with a 1024-word key stream made from the 128-bit
// key by six rounds of a block-mixing function over a zeroed table. The first
// 512 words of the data after byte 12 are all encrypted; after that only every
// 64th word. The reserved header field holds the XOR of the first 128
// decrypted words, which tells a wrong key from a right one.

constexpr size_t kStreamWords = 1024;
constexpr size_t kFullyEncryptedWords = 512;
constexpr size_t kSparseStep = 64;
constexpr size_t kChecksumWords = 128;
using KeyStream = std::array<uint32_t, kStreamWords>;

// Every word is mixed with its right neighbour and with the word updated just before it, so the
// table must be walked in order and in place. It is treated as a ring: z starts as the last word,
// and the last word's neighbour is the first.
std::shared_ptr<const KeyStream> makeKeyStream(const CczKey& key) {
    auto stream = std::make_shared<KeyStream>();
    KeyStream& s = *stream;
    s.fill(0);
    uint32_t sum = 0;
    uint32_t z = s[kStreamWords - 1];
    for (int round = 0; round < 6; ++round) {
        sum += 0x9e3779b9u;
        // Shifts the order of the key words per round. In the first round e is 2, so table words
        // 0, 1, 2, 3 use key words 2, 3, 0, 1.
        const uint32_t e = (sum >> 2) & 3;
        for (size_t p = 0; p < kStreamWords; ++p) {
            const uint32_t y = s[(p + 1) % kStreamWords];
            const uint32_t mix = (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (key[(p & 3) ^ e] ^ z));
            s[p] += mix;
            z = s[p];
        }
    }
    return stream;
}

// Guards only the pointer; the table behind it is const and can be read without the lock.
std::mutex g_keyMutex;
std::shared_ptr<const KeyStream> g_keyStream;

// Hands out a shared reference, so a decryption under way keeps its table when the key is replaced
// or cleared meanwhile.
std::shared_ptr<const KeyStream> currentKeyStream() {
    std::lock_guard<std::mutex> lock(g_keyMutex);
    return g_keyStream;
}

// Works in place on little-endian words whatever the host's byte order. XOR is its own inverse, so
// a second call with the same table would restore the encrypted bytes.
void decryptWords(uint8_t* data, size_t words, const KeyStream& ks) {
    size_t k = 0;
    size_t i = 0;
    for (; i < words && i < kFullyEncryptedWords; ++i) {
        putLe32(data + 4 * i, le32(data + 4 * i) ^ ks[k]);
        k = (k + 1) % kStreamWords;
    }
    // The key index moves by one per decrypted word, not per word skipped: word 512 takes ks[512],
    // word 576 takes ks[513].
    for (; i < words; i += kSparseStep) {
        putLe32(data + 4 * i, le32(data + 4 * i) ^ ks[k]);
        k = (k + 1) % kStreamWords;
    }
}

std::string nameOf(std::string_view name) { return name.empty() ? std::string("(data)") : std::string(name); }

// Inflates a whole stream whose final size isn't known for certain. A sizeHint of 0 means no hint,
// and the first buffer is then based on four times the input.
std::optional<std::vector<uint8_t>> inflateAll(std::span<const uint8_t> bytes, int windowBits, std::string_view name,
                                               size_t maxBytes, size_t sizeHint) {
    z_stream zs{};
    zs.next_in = const_cast<Bytef*>(bytes.data());
    zs.avail_in = uInt(std::min<size_t>(bytes.size(), 0xFFFFFFFFu));
    if (inflateInit2(&zs, windowBits) != Z_OK) {
        logLine("image", "Can't inflate %s: zlib failed to start", nameOf(name).c_str());
        return std::nullopt;
    }
    std::vector<uint8_t> out;
    // A first buffer of at least 4 KiB, but never beyond the caller's limit
    // (which may be smaller: std::clamp needs its low bound below its high).
    size_t capacity = std::min(std::max<size_t>(sizeHint ? sizeHint : bytes.size() * 4, 4096), maxBytes);
    out.resize(capacity);
    size_t have = 0;
    std::string error;
    for (;;) {
        if (have == out.size()) {
            if (out.size() >= maxBytes) {
                error = "inflates to more than " + std::to_string(maxBytes) + " bytes";
                break;
            }
            // Doubling keeps the number of copies small, and the cap lets the last step land
            // exactly on maxBytes.
            out.resize(std::min(maxBytes, out.size() * 2));
        }
        zs.next_out = out.data() + have;
        // avail_out is a 32-bit field, so a larger buffer is filled in steps of at most 1 GiB.
        zs.avail_out = uInt(std::min<size_t>(out.size() - have, 1u << 30));
        const uInt before = zs.avail_out;
        int rc = inflate(&zs, Z_NO_FLUSH);
        have += before - zs.avail_out;
        if (rc == Z_STREAM_END) break;
        // No output and no stream end means zlib can't go on; without this exit the loop would
        // spin forever.
        if (rc == Z_BUF_ERROR && before == zs.avail_out) {
            error = zs.avail_in == 0 ? "compressed data is truncated" : "compressed data is corrupt";
            break;
        }
        if (rc != Z_OK && rc != Z_BUF_ERROR) {
            error = std::string("compressed data is corrupt (") + (zs.msg ? zs.msg : "zlib error") + ")";
            break;
        }
    }
    // Every way out of the loop is a break, so zlib's state is released on success and failure
    // alike.
    inflateEnd(&zs);
    if (!error.empty()) {
        logLine("image", "Can't inflate %s: %s", nameOf(name).c_str(), error.c_str());
        return std::nullopt;
    }
    // Cuts off the unused tail, since the buffer is usually larger than the data.
    out.resize(have);
    out.shrink_to_fit();
    return out;
}

}  // namespace

bool isCczData(std::span<const uint8_t> b) {
    return b.size() >= 4 && b[0] == 'C' && b[1] == 'C' && b[2] == 'Z' && (b[3] == '!' || b[3] == 'p');
}
bool isGzipData(std::span<const uint8_t> b) { return b.size() >= 3 && b[0] == 0x1F && b[1] == 0x8B && b[2] == 8; }
bool isZlibData(std::span<const uint8_t> b) {
    // The low nibble must name deflate, the high nibble a window of at most 32 KiB, and both bytes
    // as a big-endian number must divide by 31: 0x78 0x9C gives 30876, which is 31 * 996.
    return b.size() >= 2 && (b[0] & 0x0F) == 8 && (b[0] >> 4) <= 7 && (unsigned(b[0]) * 256 + b[1]) % 31 == 0;
}

void setCczKey(const CczKey& key) {
    // Expanded before the lock is taken, so other threads wait only for the pointer swap.
    auto stream = makeKeyStream(key);
    std::lock_guard<std::mutex> lock(g_keyMutex);
    g_keyStream = std::move(stream);
}

// Accepts 32 hex digits with whitespace anywhere among them. On false the key set earlier stays in
// force.
bool setCczKeyHex(std::string_view hex) {
    std::string digits;
    for (char c : hex) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
        digits += c;
    }
    if (digits.size() != 32) return false;
    CczKey key{};
    // Eight digits make one word, most significant first, so "00000001" becomes 1. The checks
    // above leave stoul nothing to throw on.
    for (size_t i = 0; i < 4; ++i) key[i] = uint32_t(std::stoul(digits.substr(i * 8, 8), nullptr, 16));
    setCczKey(key);
    return true;
}

void clearCczKey() {
    std::lock_guard<std::mutex> lock(g_keyMutex);
    g_keyStream.reset();
}

bool hasCczKey() {
    std::lock_guard<std::mutex> lock(g_keyMutex);
    return g_keyStream != nullptr;
}

// For a plain "CCZ!" the payload refers to `bytes` itself, which must then outlive it; for "CCZp"
// it owns a decrypted copy.
std::optional<CczPayload> openCcz(std::span<const uint8_t> bytes, std::string_view name) {
    const std::string n = nameOf(name);
    // The 16-byte minimum also keeps the header reads and the size subtractions below in range.
    if (bytes.size() < 16 || !isCczData(bytes)) {
        logLine("image", "Can't read %s: not a CCZ container (%zu bytes, no \"CCZ!\" header)", n.c_str(), bytes.size());
        return std::nullopt;
    }
    CczPayload payload;
    payload.input_ = bytes;
    const uint8_t* head = bytes.data();
    if (bytes[3] == 'p') {
        auto ks = currentKeyStream();
        if (!ks) {
            logLine("image", "Can't read %s: it is an encrypted CCZ (\"CCZp\") and no content-protection key is set",
                    n.c_str());
            return std::nullopt;
        }
        payload.decrypted_.assign(bytes.begin(), bytes.end());
        uint8_t* data = payload.decrypted_.data() + 12;
        // Encryption starts at byte 12, so word 0 is the declared size. Up to three bytes left
        // over at the end stay as they are.
        const size_t words = (bytes.size() - 12) / 4;
        decryptWords(data, words, *ks);
        uint32_t checksum = 0;
        for (size_t i = 0; i < std::min(words, kChecksumWords); ++i) checksum ^= le32(data + 4 * i);
        // The stored checksum sits before the encrypted part and is big-endian, unlike the words
        // it covers.
        if (checksum != be32(bytes.data() + 8)) {
            payload.decrypted_.clear();
            logLine("image", "Can't read %s: the content-protection key does not fit this file", n.c_str());
            return std::nullopt;
        }
        // The declared size can be read only from the decrypted copy.
        head = payload.decrypted_.data();
    }
    const uint16_t compression = be16(head + 4);
    const uint16_t version = be16(head + 6);
    const uint32_t declared = be32(head + 12);
    if (compression != 0) {
        const char* names[] = {"zlib", "bzip2", "gzip", "none"};
        logLine("image", "Can't read %s: CCZ compression %s (%u) is not supported, only zlib", n.c_str(),
                compression < 4 ? names[compression] : "unknown", unsigned(compression));
        return std::nullopt;
    }
    if (version > 2) {
        logLine("image", "Can't read %s: CCZ version %u is not supported", n.c_str(), unsigned(version));
        return std::nullopt;
    }
    if (declared == 0) {
        logLine("image", "Can't read %s: the CCZ declares an empty content", n.c_str());
        return std::nullopt;
    }
    if (declared > kMaxInflatedBytes) {
        logLine("image", "Can't read %s: the CCZ declares %u bytes, more than the limit of %zu", n.c_str(), declared,
                kMaxInflatedBytes);
        return std::nullopt;
    }
    // The 64 spare bytes leave room for tiny streams: 10 compressed bytes may declare up to 10384.
    if (declared > (bytes.size() - 16) * kMaxDeflateRatio + 64) {
        logLine("image", "Can't read %s: the CCZ declares %u bytes, more than %zu compressed bytes can hold", n.c_str(),
                declared, bytes.size() - 16);
        return std::nullopt;
    }
    payload.declared_ = declared;
    return payload;
}

std::optional<std::vector<uint8_t>> unpackCcz(std::span<const uint8_t> bytes, std::string_view name) {
    auto payload = openCcz(bytes, name);
    if (!payload) return std::nullopt;
    // The source reads straight from the payload, so `payload` has to live until readRest() is
    // done.
    InflateSource source(payload->stream(), 15, payload->declaredSize());
    std::vector<uint8_t> out;
    if (!readRest(source, out)) {
        logLine("image", "Can't read %s: %s", nameOf(name).c_str(), source.error().c_str());
        return std::nullopt;
    }
    return out;
}

std::optional<std::vector<uint8_t>> inflateZlib(std::span<const uint8_t> bytes, std::string_view name,
                                                size_t maxBytes) {
    // A zlib stream doesn't record its inflated length, hence no hint.
    return inflateAll(bytes, 15, name, maxBytes, 0);
}

std::optional<std::vector<uint8_t>> inflateGzip(std::span<const uint8_t> bytes, std::string_view name,
                                                size_t maxBytes) {
    // The trailer's length (modulo 2^32) is only a hint for the first buffer;
    // zlib checks it against what the stream really held.
    size_t hint = bytes.size() >= 18 ? le32(bytes.data() + bytes.size() - 4) : 0;
    // An impossible hint is dropped rather than treated as an error; inflateAll() then picks its
    // own starting size.
    if (hint > maxBytes || hint > bytes.size() * kMaxDeflateRatio) hint = 0;
    return inflateAll(bytes, 31, name, maxBytes, hint);
}

}  // namespace engine
