/*
 * Turns the raw bytes of a document into UTF-8 for the XML parser. The encoding is chosen from the
 * first two to four bytes. UTF-16 and UTF-32 then go through decodeUnits, which reads one code
 * point at a time, checks it and appends its UTF-8 form, while other input is copied unchanged
 * apart from its mark. The first malformed character ends the work with a reason.
 */
#include "TextEncoding.h"

namespace engine {

namespace {

// Relies on the caller to pass a valid code point, as it checks nothing. U+00E9 takes the two-byte
// branch and becomes C3 A9.
void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

enum class Encoding { Utf8, Utf16LE, Utf16BE, Utf32LE, Utf32BE };

std::optional<std::string> decodeUnits(std::span<const uint8_t> b, Encoding enc, std::string& error) {
    const size_t unit = (enc == Encoding::Utf32LE || enc == Encoding::Utf32BE) ? 4 : 2;
    // With whole units assured here, read() can take a full unit at each step of the loop.
    if (b.size() % unit != 0) {
        error = "the text ends in the middle of a character";
        return std::nullopt;
    }
    // Puts units together byte by byte, so neither the alignment of the buffer nor the byte order
    // of the machine matters.
    auto read = [&](size_t i) -> uint32_t {
        const uint8_t* p = b.data() + i;
        switch (enc) {
            case Encoding::Utf16LE: return uint32_t(p[0] | p[1] << 8);
            case Encoding::Utf16BE: return uint32_t(p[0] << 8 | p[1]);
            case Encoding::Utf32LE:
                // Widened before shifting, because a byte promoted to int and shifted by 24 can
                // reach the sign bit.
                return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
            default: return uint32_t(p[3]) | uint32_t(p[2]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[0]) << 24;
        }
    };
    std::string out;
    out.reserve(b.size() / unit + 16);
    for (size_t i = 0; i < b.size(); i += unit) {
        uint32_t cp = read(i);
        if (unit == 2 && cp >= 0xD800 && cp <= 0xDBFF) {
            // A high surrogate at the very end gets 0 as its partner, which fails the range test
            // without reading past the buffer.
            uint32_t lo = i + 2 < b.size() ? read(i + 2) : 0;
            if (lo < 0xDC00 || lo > 0xDFFF) {
                error = "unpaired UTF-16 surrogate at byte " + std::to_string(i);
                return std::nullopt;
            }
            // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600. The
            // extra step of 2 skips the low half.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
            i += 2;
        } else if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
            error = "invalid character at byte " + std::to_string(i);
            return std::nullopt;
        }
        appendUtf8(out, cp);
    }
    return out;
}

// One copy of the whole buffer (a byte iterator range would copy byte by byte).
std::string asText(std::span<const uint8_t> b) {
    return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

}  // namespace

std::optional<std::string> xmlTextToUtf8(std::span<const uint8_t> b, std::string& error) {
    auto starts = [&](std::initializer_list<uint8_t> p) {
        if (b.size() < p.size()) return false;
        size_t i = 0;
        for (uint8_t c : p)
            if (b[i++] != c) return false;
        return true;
    };
    if (starts({0xEF, 0xBB, 0xBF})) return asText(b.subspan(3));
    // The order of the tests matters: the UTF-32LE mark begins with the UTF-16LE mark FF FE, so
    // the longer one must come first. The same holds below for 3C 00 00 00 and 3C 00.
    if (starts({0xFF, 0xFE, 0x00, 0x00})) return decodeUnits(b.subspan(4), Encoding::Utf32LE, error);
    if (starts({0x00, 0x00, 0xFE, 0xFF})) return decodeUnits(b.subspan(4), Encoding::Utf32BE, error);
    if (starts({0xFF, 0xFE})) return decodeUnits(b.subspan(2), Encoding::Utf16LE, error);
    if (starts({0xFE, 0xFF})) return decodeUnits(b.subspan(2), Encoding::Utf16BE, error);
    if (starts({0x3C, 0x00, 0x00, 0x00})) return decodeUnits(b, Encoding::Utf32LE, error);
    if (starts({0x00, 0x00, 0x00, 0x3C})) return decodeUnits(b, Encoding::Utf32BE, error);
    if (starts({0x3C, 0x00})) return decodeUnits(b, Encoding::Utf16LE, error);
    if (starts({0x00, 0x3C})) return decodeUnits(b, Encoding::Utf16BE, error);
    return asText(b);
}

}  // namespace engine
