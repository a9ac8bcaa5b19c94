/*
 * Converts between stored character data and values, so that decodeXMLText gives back what
 * encodeXMLText was given. Decoding scans left to right and hands each '&' to decodeReference,
 * which either appends one decoded character and returns the length it consumed, or returns 0 so
 * that the '&' is copied as plain text. Encoding goes byte by byte, after one look at the whole
 * value to see whether it is nothing but white space.
 */
#include "utilities/STXMLText.h"

#include <cstdint>

namespace namespaceST {

namespace {

void appendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // U+20AC takes this branch and becomes the three bytes E2 82 AC.
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

int digitValue(char c, int base) {
    int v = -1;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') v = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F') v = c - 'A' + 10;
    return v < base ? v : -1;
}

// The length of the reference at the start of `s` ("&...;"), with its
// decoded text in `out`; 0 when `s` does not start with one.
size_t decodeReference(std::string_view s, std::string& out) {
    static constexpr struct {
        std::string_view name;
        char c;
    } kEntities[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
    for (const auto& e : kEntities)
        if (s.substr(0, e.name.size()) == e.name) {
            out += e.c;
            return e.name.size();
        }
    if (s.size() < 3 || s[1] != '#') return 0;
    // Only a lowercase x selects hexadecimal; "&#X41;" is tried as decimal, finds no digit and
    // stays undecoded.
    const int base = s[2] == 'x' ? 16 : 10;
    size_t i = base == 16 ? 3 : 2;
    const size_t first = i;
    uint32_t code = 0;
    for (; i < s.size() && digitValue(s[i], base) >= 0; ++i) {
        code = code * uint32_t(base) + uint32_t(digitValue(s[i], base));
        // Checked after every digit, so the next multiplication starts from at most 0x10FFFF and
        // can't overflow 32 bits, however long the number is.
        if (code > 0x10FFFF) return 0;
    }
    if (i == first || i >= s.size() || s[i] != ';') return 0;
    if (code >= 0xD800 && code <= 0xDFFF) return 0;  // a surrogate is no character
    appendUtf8(out, code);
    return i + 1;
}

}  // namespace

std::string decodeXMLText(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    for (size_t i = 0; i < raw.size();) {
        if (raw[i] == '&') {
            // The scan resumes behind the reference, so decoded text is not decoded again:
            // "&amp;lt;" gives "&lt;", not "<".
            if (size_t n = decodeReference(raw.substr(i), out)) {
                i += n;
                continue;
            }
        }
        out += raw[i++];
    }
    return out;
}

std::string encodeXMLText(std::string_view value) {
    // The parser's white space is isspace()'s (CR is always a reference).
    const bool onlySpace = !value.empty() && value.find_first_not_of(" \t\n\v\f") == std::string_view::npos;
    std::string out;
    out.reserve(value.size() + 16);
    for (char c : value) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '\r': out += "&#13;"; break;
            case '\0': out += "&#0;"; break;
            // A value of two spaces becomes "&#32;&#32;", while the space in "a b" stays raw.
            case ' ': out += onlySpace ? "&#32;" : " "; break;
            case '\t': out += onlySpace ? "&#9;" : "\t"; break;
            case '\n': out += onlySpace ? "&#10;" : "\n"; break;
            case '\v': out += onlySpace ? "&#11;" : "\v"; break;
            case '\f': out += onlySpace ? "&#12;" : "\f"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace namespaceST
