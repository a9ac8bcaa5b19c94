/*
 * Turns base64 text into bytes in one pass, gathering six bits per character and putting out a
 * byte whenever eight are there. Bad characters, misplaced padding or oversized output give
 * nothing.
 */
#include "Base64.h"

namespace engine {

namespace {
int sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
}  // namespace

std::optional<std::vector<uint8_t>> decodeBase64(std::string_view text, size_t maxBytes) {
    if (text.size() / 4 * 3 > maxBytes + 3) return std::nullopt;
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3 + 3);
    uint32_t acc = 0;
    int bits = 0, quad = 0, padding = 0;
    for (char c : text) {
        if (isSpace(c)) continue;
        if (c == '=') {
            ++padding;
            ++quad;
            continue;
        }
        const int v = sextet(c);
        if (v < 0 || padding) return std::nullopt;
        acc = (acc << 6) | uint32_t(v);
        bits += 6;
        ++quad;
        // "QQ" gathers 12 bits, 1040; shifting off the lowest four leaves 65, one byte.
        if (bits >= 8) {
            bits -= 8;
            out.push_back(uint8_t(acc >> bits));
            acc &= (1u << bits) - 1;
        }
    }
    // A single character beyond full groups of four carries six bits, too few for a byte.
    if (padding > 2 || (padding && quad % 4 != 0) || quad % 4 == 1) return std::nullopt;
    if (out.size() > maxBytes) return std::nullopt;
    return out;
}

}  // namespace engine
