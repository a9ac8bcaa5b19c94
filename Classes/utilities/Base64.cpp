/*
 * Converts bytes to standard Base64 text and back. Encoding packs three bytes into 24 bits and
 * writes them as four 6-bit characters, padding the last group with "="; decoding reverses this
 * and stops quietly at the first character it can't use.
 */
#include "utilities/Base64.h"

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int valueOf(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    // Marks a character outside the alphabet; decoding stops on it.
    return -1;
}

}  // namespace

std::string base64_encode(const unsigned char* bytes, std::size_t length) {
    std::string out;
    if (!bytes || length == 0) return out;
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((length + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= length; i += 3) {
        unsigned v = unsigned(bytes[i]) << 16 | unsigned(bytes[i + 1]) << 8 | bytes[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    if (std::size_t rest = length - i; rest > 0) {
        // A missing second byte counts as zero bits. "Ma" gives "TWE=", and "M" alone gives
        // "TQ==".
        unsigned v = unsigned(bytes[i]) << 16 | (rest == 2 ? unsigned(bytes[i + 1]) << 8 : 0u);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string base64_encode(const std::string& bytes) {
    return base64_encode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

std::string base64_decode(const std::string& text) {
    std::string out;
    int group[4];
    int count = 0;
    for (unsigned char c : text) {
        int v = c == '=' ? -1 : valueOf(c);
        if (v < 0) break;  // "=" or a character outside the alphabet ends the decoding
        group[count++] = v;
        if (count == 4) {
            out += char((group[0] << 2) | (group[1] >> 4));
            out += char(((group[1] & 15) << 4) | (group[2] >> 2));
            out += char(((group[2] & 3) << 6) | group[3]);
            count = 0;
        }
    }
    // An unfinished group still holds bytes: "TWE=" leaves 19, 22, 4, which give 77 and 97, "Ma".
    // A single leftover character has only 6 bits and is dropped.
    if (count >= 2) out += char((group[0] << 2) | (group[1] >> 4));
    if (count == 3) out += char(((group[1] & 15) << 4) | (group[2] >> 2));
    return out;
}
