/*
 * Percent-encodes text byte by byte and builds a mailto: address from it, with line breaks in the
 * body normalised on the way.
 */
#include "host/desktop/MailtoAddress.h"

namespace host {

namespace {
bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

void appendEncoded(std::string& out, unsigned char c) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    if (isUnreserved(c)) {
        out.push_back(char(c));
    } else {
        out.push_back('%');
        // The high four bits come first: & is 0x26 and becomes %26, so it can't start a new field
        // in the address.
        out.push_back(HEX[c >> 4]);
        out.push_back(HEX[c & 0x0F]);
    }
}
}  // namespace

std::string percentEncode(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 3);
    for (char c : text) appendEncoded(out, static_cast<unsigned char>(c));
    return out;
}

std::string mailtoAddress(std::string_view subject, std::string_view body) {
    std::string out = "mailto:?subject=" + percentEncode(subject) + "&body=";
    out.reserve(out.size() + body.size() * 3);
    for (size_t i = 0; i < body.size(); ++i) {
        char c = body[i];
        if (c == '\r' || c == '\n') {
            // Skips the LF of a CR LF pair so that the pair counts once: a CR LF b gives a%0D%0Ab,
            // while LF CR gives two breaks.
            if (c == '\r' && i + 1 < body.size() && body[i + 1] == '\n') ++i;
            out += "%0D%0A";
        } else {
            appendEncoded(out, static_cast<unsigned char>(c));
        }
    }
    return out;
}

}  // namespace host
